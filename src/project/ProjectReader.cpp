/*
 * Reads a project file, a zip archive in the OpenRaster layout, into a ProjectDocument, or returns
 * only the merged picture's PNG bytes when the archive lacks the program's own description. The
 * public entry points check the file, then read() opens the archive and checks every entry name,
 * the mimetype signature and stack.xml's size before anything else. Every failure below is thrown
 * as a Failure and turned into a result with its error and detail in one place in read(). Each
 * entry's uncompressed size is checked against a limit derived from what it must hold before its
 * bytes are allocated, so a small file cannot ask for large memory.
 */
#include "project/ProjectReader.h"

#include "photo/codecs/PictureDecoder.h"
#include "photo/codecs/PngDecoder.h"
#include "project/ProjectFormat.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QXmlStreamReader>

#include <zip.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

namespace {

// Limits on what a file may claim, so that a small file never gets large memory.
constexpr uint64_t MaxFileBytes = uint64_t(512) << 20;
// The entry cap also bounds the loop in read() that checks every entry's name.
constexpr zip_int64_t MaxEntries = 10000;
constexpr uint64_t MaxTextBytes = uint64_t(16) << 20;
constexpr uint64_t MaxMergedBytes = uint64_t(256) << 20;
constexpr int MaxArtSide = 4096;
constexpr size_t MaxElements = 10000;

// A PNG of w x h pixels of `channels` bytes never needs more than its rows stored
// uncompressed, plus zlib's block headers and the chunks around them.
uint64_t pngBound(int64_t w, int64_t h, int channels) {
    const uint64_t raw = uint64_t(h) * (uint64_t(w) * uint64_t(channels) + 1);
    // For example, a 100 x 50 RGBA layer gives raw = 50 x 401 = 20050 bytes, plus 20 for zlib's
    // per-block overhead, plus one MiB of slack for the chunks: a limit of 1068646 bytes.
    return raw + raw / 1000 + (uint64_t(1) << 20);
}

// Thrown by every check in this file and caught only in read(), which turns it into the result.
struct Failure {
    ProjectError Error;
    std::string Detail;
};

// zip_discard closes the archive without writing anything back, as fits an archive opened
// read-only.
struct ZipCloser {
    void operator()(zip_t* z) const { zip_discard(z); }
};
using ZipPtr = std::unique_ptr<zip_t, ZipCloser>;
struct ZipFileCloser {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};

// Refuses absolute paths, backslashes, colons and any path segment that is exactly "..": "a/../b"
// and "a/.." are refused, while "a/..b" is allowed.
bool safeName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos ||
        name.find(':') != std::string::npos)
        return false;
    size_t start = 0;
    // The `<=` lets an empty last segment after a trailing slash be checked as well.
    while (start <= name.size()) {
        const size_t end = std::min(name.find('/', start), name.size());
        if (name.compare(start, end - start, "..") == 0) return false;
        start = end + 1;
    }
    return true;
}

// Owns the opened archive; in libzip, discarding the archive also frees the source it was opened
// from.
class Archive {
public:
    explicit Archive(zip_t* z) : zip_(z) {}

    bool Has(const std::string& name) const {
        return zip_name_locate(zip_.get(), name.c_str(), 0) >= 0;
    }
    // The entry's bytes, refused when it claims more than `limit`.
    std::vector<uint8_t> Read(const std::string& name, uint64_t limit) const {
        const zip_int64_t index = zip_name_locate(zip_.get(), name.c_str(), 0);
        if (index < 0) throw Failure{ProjectError::Damaged, name + " is missing"};
        return ReadIndex(zip_uint64_t(index), name, limit);
    }
    std::vector<uint8_t> ReadIndex(zip_uint64_t index, const std::string& name,
                                   uint64_t limit) const {
        zip_stat_t stat;
        // The declared size is required, because it both sets the limit check and sizes the
        // buffer.
        if (zip_stat_index(zip_.get(), index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
            throw Failure{ProjectError::Damaged, name + " cannot be read"};
        // The check uses the size the entry claims, before any bytes are allocated or inflated.
        if (stat.size > limit)
            throw Failure{ProjectError::TooLarge, name + " is larger than its picture can need"};
        std::unique_ptr<zip_file_t, ZipFileCloser> file(zip_fopen_index(zip_.get(), index, 0));
        if (!file) throw Failure{ProjectError::Damaged, name + " cannot be read"};
        std::vector<uint8_t> bytes(size_t(stat.size));
        size_t done = 0;
        // zip_fread may return fewer bytes than asked for, so the loop reads until the buffer is
        // full; zero or an error before then means the entry's data is shorter than it claims or
        // is corrupt.
        while (done < bytes.size()) {
            const zip_int64_t n = zip_fread(file.get(), bytes.data() + done, bytes.size() - done);
            if (n <= 0) throw Failure{ProjectError::Damaged, name + " is damaged"};
            done += size_t(n);
        }
        return bytes;
    }

private:
    ZipPtr zip_;
};

struct StackSize {
    int64_t Width = 0, Height = 0;
};

// The first element must be an image with positive integer w and h; anything else stops the scan
// and is rejected.
StackSize parseStack(const std::vector<uint8_t>& xml) {
    QXmlStreamReader reader(
        QByteArray(reinterpret_cast<const char*>(xml.data()), qsizetype(xml.size())));
    StackSize size;
    bool image = false;
    // After the image element is accepted, the scan keeps going to the end so that malformed XML
    // later in the file still shows up in hasError.
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && !image) {
            if (reader.name() != QLatin1String("image")) break;
            image = true;
            bool okW = false, okH = false;
            size.Width = reader.attributes().value("w").toLongLong(&okW);
            size.Height = reader.attributes().value("h").toLongLong(&okH);
            if (!okW || !okH || size.Width <= 0 || size.Height <= 0) image = false;
            if (!image) break;
        }
    }
    if (!image || reader.hasError())
        throw Failure{ProjectError::Damaged, "stack.xml is not a valid layer stack"};
    return size;
}

double number(const QJsonValue& v, const std::string& what) {
    if (!v.isDouble() || !std::isfinite(v.toDouble()))
        throw Failure{ProjectError::Damaged, what + " is not a number"};
    return v.toDouble();
}

// Only whole numbers within [low, high] are accepted: 2.5 or 256 for a 0..255 field are both
// refused as out of range.
int64_t integer(const QJsonValue& v, int64_t low, int64_t high, const std::string& what) {
    const double d = number(v, what);
    if (d != std::floor(d) || d < double(low) || d > double(high))
        throw Failure{ProjectError::Damaged, what + " is out of range"};
    return int64_t(d);
}

TColourState colourOf(const QJsonValue& v, const std::string& what) {
    const QJsonObject o = v.toObject();
    const QJsonArray hue = o.value("hue").toArray();
    const QJsonArray marker = o.value("fieldMarker").toArray();
    // A value that is not an object becomes an empty object with empty arrays, so the size checks
    // would reject it in any case.
    if (!v.isObject() || hue.size() != 3 || marker.size() != 2)
        throw Failure{ProjectError::Damaged, what + " is not a colour"};
    TColourState c;
    c.Rgb = uint32_t(integer(o.value("rgb"), 0, 0xFFFFFF, what));
    c.HueRed = uint8_t(integer(hue[0], 0, 255, what));
    c.HueGreen = uint8_t(integer(hue[1], 0, 255, what));
    c.HueBlue = uint8_t(integer(hue[2], 0, 255, what));
    c.HueMarkerY = int32_t(integer(o.value("hueMarkerY"), -100000, 100000, what));
    c.FieldMarkerX = int32_t(integer(marker[0], -100000, 100000, what));
    c.FieldMarkerY = int32_t(integer(marker[1], -100000, 100000, what));
    return c;
}

// A layer PNG of exactly w x h pixels as R, G, B, A rows; alpha 255 where the file has none.
std::vector<uint8_t> decodeLayer(const Archive& zip, const std::string& name, int w, int h,
                                 int channels) {
    // The limit comes from the expected size, so an oversized entry is refused before decoding;
    // the probe then rejects a PNG of the wrong size before a full decode.
    const std::vector<uint8_t> png = zip.Read(name, pngBound(w, h, channels));
    const PictureInfo info = ProbePngBytes(png.data(), png.size());
    if (!info.Ok()) throw Failure{ProjectError::Damaged, name + " is not a PNG picture"};
    if (info.Width != w || info.Height != h)
        throw Failure{ProjectError::Damaged, name + " is not the size of the picture"};
    const AlphaDecodeResult decoded = DecodePngBytesWithAlpha(png.data(), png.size());
    if (!decoded.Ok() || decoded.Picture.Width != w || decoded.Picture.Height != h)
        throw Failure{ProjectError::Damaged, name + " is damaged"};
    // The decoder gives B, G, R triples, which are reordered into R, G, B, A; a PNG without alpha
    // gets 255 for every pixel.
    const size_t count = size_t(w) * h;
    std::vector<uint8_t> rgba(count * 4);
    const uint8_t* bgr = decoded.Picture.Bgr.data();
    for (size_t i = 0; i < count; ++i) {
        rgba[i * 4] = bgr[i * 3 + 2];
        rgba[i * 4 + 1] = bgr[i * 3 + 1];
        rgba[i * 4 + 2] = bgr[i * 3];
        rgba[i * 4 + 3] = decoded.Alpha.empty() ? 255 : decoded.Alpha[i];
    }
    return rgba;
}

// An element's picture, as ARGB32.
QImage decodeArt(const Archive& zip, const std::string& name) {
    // Art names come from the description, not from the archive listing, so they are checked here
    // as well.
    if (!safeName(name)) throw Failure{ProjectError::Damaged, "a picture has an unsafe name"};
    // Art may be any size up to MaxArtSide square, so the limit assumes the largest RGBA picture
    // allowed.
    const std::vector<uint8_t> png = zip.Read(name, pngBound(MaxArtSide, MaxArtSide, 4));
    const PictureInfo info = ProbePngBytes(png.data(), png.size());
    if (!info.Ok() || info.Width > MaxArtSide || info.Height > MaxArtSide)
        throw Failure{ProjectError::Damaged, name + " is not a usable picture"};
    const AlphaDecodeResult decoded = DecodePngBytesWithAlpha(png.data(), png.size());
    if (!decoded.Ok()) throw Failure{ProjectError::Damaged, name + " is damaged"};
    const int w = decoded.Picture.Width, h = decoded.Picture.Height;
    QImage image(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const size_t i = size_t(y) * w + x;
            const uint8_t* p = decoded.Picture.Bgr.data() + i * 3;
            line[x] = qRgba(p[2], p[1], p[0], decoded.Alpha.empty() ? 255 : decoded.Alpha[i]);
        }
    }
    return image;
}

LayerPixels layerOf(const Archive& zip, const QJsonObject& layers, const char* key, int w, int h) {
    const QJsonValue v = layers.value(QLatin1String(key));
    if (!v.isObject())
        throw Failure{ProjectError::Damaged, std::string("the layer ") + key + " is missing"};
    const QJsonObject o = v.toObject();
    LayerPixels out;
    if (o.contains("uniform")) {
        // A uniform layer holds no pixels at all, even when a "png" key is also present.
        out.Uniform = uint32_t(integer(o.value("uniform"), 0, 0xFFFFFFFFll, key));
        return out;
    }
    const std::string name = o.value("png").toString().toStdString();
    if (!safeName(name))
        throw Failure{ProjectError::Damaged, std::string("the layer ") + key + " has no picture"};
    out.Rgba = decodeLayer(zip, name, w, h, 4);
    return out;
}

void readElements(const Archive& zip, const QJsonArray& list, ProjectDocument& doc) {
    if (size_t(list.size()) > MaxElements)
        throw Failure{ProjectError::TooLarge, "there are too many elements"};
    // Pictures are cached by entry name, so a PNG that several elements use is decoded only once.
    std::map<std::string, QImage> pictures;
    // Art objects are shared between elements that have the same art and grey names.
    std::map<std::pair<std::string, std::string>, ElementArtPtr> arts;
    auto picture = [&](const std::string& name) {
        auto found = pictures.find(name);
        if (found == pictures.end()) found = pictures.emplace(name, decodeArt(zip, name)).first;
        return found->second;
    };
    int index = 0;
    for (const QJsonValue& v : list) {
        const std::string what = "element " + std::to_string(++index);
        if (!v.isObject()) throw Failure{ProjectError::Damaged, what + " is not described"};
        const QJsonObject o = v.toObject();
        ProjectElement pe;
        TPlacedElement& e = pe.Element;
        // Each numeric field is range-checked as it is read; "group" and "picture" also accept -1.
        e.Layer = int32_t(integer(o.value("layer"), 0, 3, what));
        e.GroupIndex = int32_t(integer(o.value("group"), -1, 3, what));
        e.PictureIndex = int32_t(integer(o.value("picture"), -1, 1000000, what));
        // A missing "active" counts as active, while a missing "showsGrey" counts as false.
        e.Active = o.value("active").toBool(true) ? 1 : 0;
        e.Alpha = uint8_t(integer(o.value("alpha"), 0, 255, what));
        e.ColourState = colourOf(o.value("colour"), what);
        pe.ShowsGrey = o.value("showsGrey").toBool(false);
        const QJsonArray corners = o.value("corners").toArray();
        if (corners.size() != 4)
            throw Failure{ProjectError::Damaged, what + " has no four corners"};
        for (int k = 0; k < 4; ++k) {
            const QJsonArray c = corners[k].toArray();
            if (c.size() != 4) throw Failure{ProjectError::Damaged, what + " has a broken corner"};
            const std::string corner = what + "'s corner";
            e.Corners[size_t(k)] = {float(number(c[0], corner)), float(number(c[1], corner)),
                                    float(number(c[2], corner)), float(number(c[3], corner))};
            // Each of X, Y, U and V must be finite and no larger than one million in magnitude.
            for (float f : {e.Corners[size_t(k)].X, e.Corners[size_t(k)].Y, e.Corners[size_t(k)].U,
                            e.Corners[size_t(k)].V})
                if (!std::isfinite(f) || std::fabs(f) > 1e6f)
                    throw Failure{ProjectError::Damaged, corner + " is out of range"};
        }
        const std::string artName = o.value("art").toString().toStdString();
        const std::string greyName = o.value("grey").toString().toStdString();
        const QJsonObject text = o.value("text").toObject();
        // An element with no art name keeps whatever art a default TPlacedElement has.
        if (!artName.empty()) {
            const auto key = std::make_pair(artName, greyName);
            auto found = arts.find(key);
            // Texts carry their words; every text has art of its own.
            if (found == arts.end() || !text.isEmpty()) {
                auto art = std::make_shared<ElementArt>();
                art->Picture = picture(artName);
                if (!greyName.empty()) art->Grey = picture(greyName);
                if (!text.isEmpty()) {
                    art->Text = true;
                    art->TextString = text.value("string").toString();
                    art->Font = text.value("font").toString();
                    art->FontSize = int(integer(text.value("size"), 0, 100000, what));
                }
                // insert_or_assign records the newest art under the pair, replacing any earlier
                // entry.
                found = arts.insert_or_assign(key, std::move(art)).first;
            }
            e.Art = found->second;
        }
        doc.Elements.push_back(std::move(pe));
    }
}

// The description must have the right format string and a version no newer than
// ProjectFormatVersion; its size must equal stack.xml's, and every layer must have exactly that
// size.
ProjectDocument readOwnProject(const Archive& zip, const StackSize& stack) {
    const std::vector<uint8_t> json = zip.Read(DescriptionEntry, MaxTextBytes);
    QJsonParseError parseError;
    const QJsonDocument description = QJsonDocument::fromJson(
        QByteArray(reinterpret_cast<const char*>(json.data()), qsizetype(json.size())),
        &parseError);
    if (parseError.error != QJsonParseError::NoError || !description.isObject())
        throw Failure{ProjectError::Damaged, "the project's description is malformed"};
    const QJsonObject root = description.object();
    if (root.value("format").toString() != QLatin1String(DescriptionFormat))
        throw Failure{ProjectError::Damaged, "the project's description is of another kind"};
    const int64_t version = integer(root.value("version"), 1, 1000000, "the format version");
    if (version > ProjectFormatVersion) throw Failure{ProjectError::Newer, {}};

    ProjectDocument doc;
    const double w = number(root.value("width"), "the width"),
                 h = number(root.value("height"), "the height");
    if (w < 1 || h < 1 || w != std::floor(w) || h != std::floor(h))
        throw Failure{ProjectError::Damaged, "the picture's size is invalid"};
    // The size is checked against PictureSizeFits before any layer memory is allocated from it.
    if (!PictureSizeFits((long long)w, (long long)h)) throw Failure{ProjectError::TooLarge, {}};
    doc.Width = int32_t(w);
    doc.Height = int32_t(h);
    if (stack.Width != doc.Width || stack.Height != doc.Height)
        throw Failure{ProjectError::Damaged, "stack.xml and the description differ in size"};

    const QJsonObject layers = root.value("layers").toObject();
    // The photo, at index 0, is skipped here, and the other four layers are read in order; the
    // selection must be present before the photo's alpha can be derived from it.
    for (int i = 1; i < ProjectLayerCount; ++i)
        doc.Layers[size_t(i)] =
            layerOf(zip, layers, ProjectLayerName(ProjectLayer(i)), doc.Width, doc.Height);
    const QJsonObject photo = layers.value("photo").toObject();
    const std::string photoName = photo.value("png").toString().toStdString();
    if (!safeName(photoName)) throw Failure{ProjectError::Damaged, "the photo layer is missing"};
    LayerPixels& photoLayer = doc.Layer(ProjectLayer::Photo);
    // The photo's PNG has three channels, so its size limit is computed for RGB; its alpha comes
    // from elsewhere.
    photoLayer.Rgba = decodeLayer(zip, photoName, doc.Width, doc.Height, 3);
    const QJsonValue alpha = photo.value("alpha");
    const size_t count = size_t(doc.Width) * doc.Height;
    // The alpha is the inverse of the selection's: a selection alpha of 200 gives 55, and a
    // uniform word of 0x80FFFFFF gives 255 - 0x80 = 127, because alpha is the top byte.
    if (alpha.toString() == QLatin1String("inverse-selection")) {
        const LayerPixels& sel = doc.Layer(ProjectLayer::Selection);
        for (size_t i = 0; i < count; ++i)
            photoLayer.Rgba[i * 4 + 3] =
                uint8_t(255 - (sel.Uniform ? uint8_t(*sel.Uniform >> 24) : sel.Rgba[i * 4 + 3]));
    } else {
        const std::string alphaName = alpha.toString().toStdString();
        if (!safeName(alphaName))
            throw Failure{ProjectError::Damaged, "the photo's alpha is missing"};
        const std::vector<uint8_t> grey = decodeLayer(zip, alphaName, doc.Width, doc.Height, 1);
        // The alpha is taken from the first byte of each decoded pixel of a single-channel PNG.
        for (size_t i = 0; i < count; ++i)
            photoLayer.Rgba[i * 4 + 3] = grey[i * 4];
    }

    const QJsonObject levels = root.value("levels").toObject();
    doc.TintLevel = float(number(levels.value("tint"), "the tint level"));
    doc.PaintLevel = float(number(levels.value("paint"), "the paint level"));
    // Both levels must be in [0, 1]; colours and elements are then read in the order of the
    // fields.
    if (doc.TintLevel < 0 || doc.TintLevel > 1 || doc.PaintLevel < 0 || doc.PaintLevel > 1)
        throw Failure{ProjectError::Damaged, "a level is out of range"};
    doc.PaintConfined = root.value("paintConfined").toBool(false);
    const QJsonObject colours = root.value("colours").toObject();
    doc.PaintColour = colourOf(colours.value("paint"), "the paint colour");
    doc.TintColour = colourOf(colours.value("tint"), "the tint colour");
    doc.DefaultLayerColour = colourOf(colours.value("defaultLayer"), "the layer colour template");
    doc.DefaultElementColour =
        colourOf(colours.value("defaultElement"), "the element colour template");
    readElements(zip, root.value("elements").toArray(), doc);
    return doc;
}

// All failures end up in the same result shape: the error, its detail, and empty values in the
// other fields.
ProjectReadResult read(const uint8_t* data, size_t size) {
    ProjectReadResult result;
    zip_error_t error;
    zip_error_init(&error);
    // With freep 0, libzip does not take ownership of `data`, so the caller's buffer must outlive
    // the archive.
    zip_source_t* source = zip_source_buffer_create(data, size, 0, &error);
    if (!source) return {ProjectError::NotOpenRaster, {}, false, {}, {}};
    zip_t* opened = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    zip_error_fini(&error);
    // If opening fails, the source still belongs to this function and is freed here; once opening
    // succeeds, it belongs to the archive.
    if (!opened) {
        zip_source_free(source);
        return {ProjectError::NotOpenRaster, {}, false, {}, {}};
    }
    // From here on the Archive discards the zip on every path, including thrown failures.
    const Archive zip(opened);
    try {
        const zip_int64_t entries = zip_get_num_entries(opened, 0);
        if (entries <= 0) throw Failure{ProjectError::NotOpenRaster, {}};
        if (entries > MaxEntries) throw Failure{ProjectError::TooLarge, "too many entries"};
        // Every entry name is checked up front, whether or not it is read later.
        for (zip_int64_t i = 0; i < entries; ++i) {
            const char* name = zip_get_name(opened, zip_uint64_t(i), 0);
            if (!name || !safeName(name))
                throw Failure{ProjectError::Damaged, "an entry has an unsafe name"};
        }
        // The format's signature: "mimetype" first, saying what the file is.
        const char* first = zip_get_name(opened, 0, 0);
        // The first entry must be named exactly "mimetype", and its content must be exactly the
        // OpenRaster MIME type.
        if (std::string(first) != "mimetype") throw Failure{ProjectError::NotOpenRaster, {}};
        const std::vector<uint8_t> mime = zip.ReadIndex(0, "mimetype", 256);
        if (std::string(mime.begin(), mime.end()) != OraMimeType)
            throw Failure{ProjectError::NotOpenRaster, {}};
        // stack.xml is required and checked even when the description is used, because its size
        // must match the description's.
        const StackSize stack = parseStack(zip.Read("stack.xml", MaxTextBytes));
        // Without the program's own description, the archive is treated as another program's
        // OpenRaster file, and only its merged picture is returned.
        if (zip.Has(DescriptionEntry)) {
            result.OwnProject = true;
            result.Document = readOwnProject(zip, stack);
        } else {
            result.MergedPng = zip.Read("mergedimage.png", MaxMergedBytes);
        }
    } catch (const Failure& f) {
        return {f.Error, f.Detail, false, {}, {}};
    }
    return result;
}

} // namespace

ProjectReadResult ReadProjectBytes(const uint8_t* data, size_t size) {
    // A null or empty buffer is refused before it reaches libzip.
    if (!data || size == 0) return {ProjectError::NotOpenRaster, {}, false, {}, {}};
    return read(data, size);
}

ProjectReadResult ReadProjectFile(const std::string& path) {
    std::error_code ec;
    // A path that is missing, not a regular file or cannot be sized is reported as Missing.
    if (!std::filesystem::is_regular_file(path, ec))
        return {ProjectError::Missing, {}, false, {}, {}};
    const uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) return {ProjectError::Missing, {}, false, {}, {}};
    // The size limit is checked before the whole file is read into memory.
    if (size > MaxFileBytes) return {ProjectError::TooLarge, {}, false, {}, {}};
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    if (!in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size())))
        return {ProjectError::NotOpenRaster, {}, false, {}, {}};
    return ReadProjectBytes(bytes.data(), bytes.size());
}

bool IsProjectFileName(const std::string& path) {
    // The check ignores case: "car.ORA" matches, and any path shorter than four characters does
    // not.
    if (path.size() < 4) return false;
    std::string ext = path.substr(path.size() - 4);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return ext == ".ora";
}
