/*
 * Maps each project layer to the name the project file uses for it; a value outside the five gives
 * an empty string.
 */
#include "project/ProjectDocument.h"

const char* ProjectLayerName(ProjectLayer layer) {
    switch (layer) {
    case ProjectLayer::Photo:
        return "photo";
    case ProjectLayer::Selection:
        return "selection";
    case ProjectLayer::Tint:
        return "tint";
    case ProjectLayer::PaintArea:
        return "paint-area";
    case ProjectLayer::Lacquer:
        return "lacquer";
    }
    return "";
}
