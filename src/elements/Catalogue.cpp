/*
 * Loads the element catalogue from INI index files and PNG thumbnails. LoadCatalogue reads the
 * group names from the top index and calls loadGroup for each group. loadGroup reads that group's
 * data.ini, decodes each thumbnail through LoadCataloguePng into an ARGB32 image and keeps the
 * paths of thumbnails it could not read. The path helpers and GreyVersionOf tell later code where
 * full and grey pictures lie and which tool groups use a grey version.
 */
#include "elements/Catalogue.h"

#include "app/IniFile.h"
#include "photo/codecs/PngDecoder.h"

#include <algorithm>
#include <exception>
#include <filesystem>

namespace {

// Counts beyond this are a broken index file, not a catalogue.
constexpr int MaxCount = 10000;

int count(const IniFile& ini, const char* key) {
    // A negative or missing count reads as 0 and a huge one stops at MaxCount, so reserve and
    // assign never get an absurd size; NbPics=-3 gives 0 pictures and 50000 gives 10000.
    return std::clamp(ini.ReadInteger("data", key, 0), 0, MaxCount);
}

// A picture whose thumbnail cannot be read is left out; its path joins `skipped`.
void loadGroup(TElementGroup& group, const std::string& dir, std::vector<std::string>& skipped) {
    const std::string groupDir = dir + "/" + group.Name;
    const IniFile ini(groupDir + "/data.ini");
    const int pictures = count(ini, "NbPics");
    group.Pictures.clear();
    group.Pictures.reserve(size_t(pictures));
    group.FirstVisible = 0;
    for (int p = 1; p <= pictures; ++p) {
        TElementPicture picture;
        const std::string key = "pic" + std::to_string(p);
        picture.Name = ini.ReadString("pics", key);
        picture.Width = ini.ReadInteger("pics", key + "w", 512);
        picture.Height = ini.ReadInteger("pics", key + "h", 512);
        picture.TexturesReady = 0;
        picture.UseCount = 0;
        const std::string thumbPath = groupDir + "/small/" + picture.Name + "m.png";
        CataloguePicture thumb = LoadCataloguePng(thumbPath);
        // Skipping keeps the index keys of later pictures but moves each of them one place forward
        // in Pictures for every picture left out.
        if (thumb.Error != PictureError::None) {
            skipped.push_back(thumbPath);
            continue;
        }
        picture.Thumbnail = std::move(thumb.Picture);
        group.Pictures.push_back(std::move(picture));
    }
    // PictureCount counts the pictures actually kept: with NbPics=5 and one thumbnail unreadable
    // it is 4.
    group.PictureCount = int32_t(group.Pictures.size());
}

} // namespace

std::vector<std::string> LoadCatalogue(TCatalogue& catalogue, const std::string& indexPath) {
    const IniFile index(indexPath);
    std::vector<std::string> skipped;
    // Anything else that goes wrong (memory) ends the loading; what was read until then stays.
    try {
        const int groups = count(index, "NbGroups");
        // Every group is created up front, so an exception part way through leaves the remaining
        // groups empty and unnamed.
        catalogue.assign(size_t(groups), TElementGroup{});
        const std::string dir = std::filesystem::path(indexPath).parent_path().string();
        for (int g = 1; g <= groups; ++g) {
            TElementGroup& group = catalogue[size_t(g - 1)];
            group.Name = index.ReadString("groups", "group" + std::to_string(g));
            loadGroup(group, dir, skipped);
        }
    } catch (const std::exception&) {
    }
    return skipped;
}

CataloguePicture LoadCataloguePng(const std::string& path) {
    AlphaDecodeResult decoded = DecodePngWithAlpha(path);
    if (!decoded.Ok()) return {decoded.Error, {}};
    const Bitmap24& bitmap = decoded.Picture;
    QImage image(bitmap.Width, bitmap.Height, QImage::Format_ARGB32);
    if (image.isNull()) return {PictureError::FileFormat, {}};
    // Alpha is used only when it has exactly one byte per pixel; otherwise every pixel gets 255.
    const bool alpha = decoded.Alpha.size() == size_t(bitmap.Width) * size_t(bitmap.Height);
    for (int y = 0; y < bitmap.Height; ++y) {
        const uint8_t* bgr = bitmap.Bgr.data() + size_t(y) * bitmap.Width * 3;
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < bitmap.Width; ++x, bgr += 3) {
            const int a = alpha ? decoded.Alpha[size_t(y) * bitmap.Width + x] : 255;
            // Source rows are packed BGR, three bytes per pixel, so bytes 2, 1, 0 give red, green,
            // blue.
            line[x] = qRgba(bgr[2], bgr[1], bgr[0], a);
        }
    }
    return {PictureError::None, std::move(image)};
}

std::string BigPicturePath(const std::string& dataDir, const TElementGroup& group,
                           const TElementPicture& picture) {
    // Nothing is put between dataDir and the group name, so dataDir needs its trailing separator:
    // "cat/" with group "rims" and picture "a" gives cat/rims/big/a.png.
    return dataDir + group.Name + "/big/" + picture.Name + ".png";
}

std::string GrayPicturePath(const std::string& dataDir, const TElementGroup& group,
                            const TElementPicture& picture) {
    return dataDir + group.Name + "/gray/" + picture.Name + ".png";
}

GreyVersion GreyVersionOf(std::optional<ToolGroup> group) {
    if (!group) return GreyVersion::None;
    switch (*group) {
    case ToolGroup::Stickers:
        return GreyVersion::Required;
    case ToolGroup::Brows:
        return GreyVersion::IfShipped;
    default:
        return GreyVersion::None;
    }
}
