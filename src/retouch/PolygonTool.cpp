#include "retouch/PolygonTool.h"

#include "state/EditorState.h"

void BeginPolygon(EditorState& s, int32_t subtract) {
    if (s.PolyIdle) {
        s.PolyIdle = false;
        s.PolyCount = 0;
    }
    s.CommitSubtract = subtract;
    s.EditorMode = 12;
}

void AbandonPolygon(EditorState& s) {
    if (!s.PolyIdle) {
        s.PolyIdle = true;
        s.PolyCount = 0;
    }
}
