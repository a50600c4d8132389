#pragma once

#include "elements/ElementArt.h"
#include "photo/codecs/PictureDecoder.h"
#include "state/ToolGroups.h"

#include <QImage>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// One picture of the element catalogue. The textures are made at its first placement and
// shared by every element placed from it.
struct TElementPicture {
    std::string Name;
    int32_t Width = 0; // the useful part, centred in the full picture
    int32_t Height = 0;
    int32_t BigWidth = 0; // the full picture's size, known after the first placement
    int32_t BigHeight = 0;
    uint8_t TexturesReady = 0;
    uint32_t Texture = 0;
    uint32_t GrayTexture = 0; // the grey version where the group has one, else Texture
    int32_t UseCount = 0;
    QImage Thumbnail;
    ElementArtPtr Art; // both pictures, kept with every element placed from it
};

struct TElementGroup {
    std::string Name; // folder name, used verbatim in the paths
    int32_t PictureCount = 0;
    int32_t FirstVisible = 0;
    std::vector<TElementPicture> Pictures;
};

// Groups by position: 0 rims, 1 stickers, 2 brows.
using TCatalogue = std::vector<TElementGroup>;

// Reads the index file at `indexPath`, its groups' index files and every thumbnail. A missing
// index file reads as empty; a picture whose thumbnail cannot be read is left out of its
// group, and the thumbnails' paths come back so the window can name them.
std::vector<std::string> LoadCatalogue(TCatalogue& catalogue, const std::string& indexPath);

// A PNG with its transparency; pictures without alpha come back opaque, so that every
// element texture has the same row order.
struct CataloguePicture {
    PictureError Error = PictureError::None;
    QImage Picture; // Format_ARGB32 when Error is None
};
CataloguePicture LoadCataloguePng(const std::string& path);

// Where a picture's full and grey versions lie under the catalogue folder `dataDir`
// (with its trailing separator).
std::string BigPicturePath(const std::string& dataDir, const TElementGroup& group,
                           const TElementPicture& picture);
std::string GrayPicturePath(const std::string& dataDir, const TElementGroup& group,
                            const TElementPicture& picture);

// Which tool groups recolour through a grey version of the picture: stickers always carry
// one; brows use theirs where the catalogue ships it, so older catalogues still place.
enum class GreyVersion { None, Required, IfShipped };
GreyVersion GreyVersionOf(std::optional<ToolGroup> group);
