/*
 * Builds an OpenRaster archive in memory from a captured project and writes it to disk.
 * WriteProjectBytes collects the zip entries in order. First come the stored mimetype and
 * stack.xml, which lists the visible layers that VisibleStack rebuilds. Then come one PNG per
 * visible layer, the thumbnail, the merged image, each editor layer and each element picture, all
 * queued on an EncodeQueue and encoded in parallel. Last comes the JSON description naming those
 * PNGs. The queued jobs read the document and locals by reference, so every input must stay alive
 * and unchanged until EncodeQueue::Run returns.
 */
#include "project/ProjectWriter.h"

#include "photo/codecs/AreaScaler.h"
#include "photo/codecs/PngEncoder.h"
#include "photo/FileReplacement.h"
#include "project/ProjectFormat.h"
#include "project/VisibleStack.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QXmlStreamWriter>

#include <zip.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <functional>
#include <future>
#include <map>
#include <thread>

namespace {

// One archive member. zipEntries hands Bytes to libzip without a copy, so they must stay alive
// until the archive is closed.
struct Entry {
    std::string Name;
    std::vector<uint8_t> Bytes;
    bool Compress = false; // PNG is compressed already
};

// PNG encoding is most of the work: it runs on as many threads as the machine has.
class EncodeQueue {
public:
    // Only queues the job. Nothing runs until Run, so whatever the closure captures by reference
    // has to outlive Run.
    void Add(std::string name, std::function<std::vector<uint8_t>()> encode) {
        jobs_.push_back({std::move(name), std::move(encode)});
    }
    // The entries in the order they were added; false when any encoding failed.
    bool Run(std::vector<Entry>& out) {
        // Results are indexed by job, so the output keeps the add order whichever thread finishes
        // first.
        std::vector<std::vector<uint8_t>> results(jobs_.size());
        std::atomic<size_t> next{0};
        auto work = [&] {
            // Each worker claims the next unclaimed index with an atomic increment, so every job
            // runs exactly once and the threads share the list until it is exhausted.
            for (size_t i = next++; i < jobs_.size(); i = next++)
                results[i] = jobs_[i].second();
        };
        // hardware_concurrency may report 0, and a short queue needs fewer threads, so the count
        // is clamped between 1 and the job count. For example, 3 jobs on 8 cores use 3 threads,
        // and an empty queue uses only the caller.
        const unsigned threads =
            std::max(1u, std::min(std::thread::hardware_concurrency(), unsigned(jobs_.size())));
        std::vector<std::thread> pool;
        for (unsigned t = 1; t < threads; ++t)
            pool.emplace_back(work);
        // The calling thread is one of the workers, which is why the pool starts at 1.
        work();
        for (std::thread& t : pool)
            t.join();
        for (size_t i = 0; i < jobs_.size(); ++i) {
            // An empty vector is the encoder's failure signal. Entries pushed before it stay in
            // out, but the caller discards everything on false.
            if (results[i].empty()) return false;
            out.push_back({jobs_[i].first, std::move(results[i]), false});
        }
        return true;
    }

private:
    std::vector<std::pair<std::string, std::function<std::vector<uint8_t>()>>> jobs_;
};

// rgb goes out as a 64-bit integer, so a 32-bit colour with its top bit set stays positive and
// exact as a JSON number.
QJsonObject colourJson(const TColourState& c) {
    return QJsonObject{{"rgb", qint64(c.Rgb)},
                       {"hue", QJsonArray{c.HueRed, c.HueGreen, c.HueBlue}},
                       {"hueMarkerY", c.HueMarkerY},
                       {"fieldMarker", QJsonArray{c.FieldMarkerX, c.FieldMarkerY}}};
}

// RGBA8888 keeps the bytes in R, G, B, A order in memory on any machine, which is the layout
// encodeImage declares as PngChannels::Rgba.
QImage argbOf(const QImage& picture) {
    return picture.convertToFormat(QImage::Format_RGBA8888);
}

std::vector<uint8_t> encodeImage(const QImage& rgba) {
    // bytesPerLine is the stride because QImage rows may be padded beyond width × 4.
    return EncodePng(rgba.constBits(), rgba.width(), rgba.height(), size_t(rgba.bytesPerLine()),
                     PngChannels::Rgba);
}

// The photo's alpha is the inverse of the selection's whenever the editor has settled it.
bool photoAlphaFollowsSelection(const ProjectDocument& doc) {
    const LayerPixels& photo = doc.Layer(ProjectLayer::Photo);
    const LayerPixels& selection = doc.Layer(ProjectLayer::Selection);
    const size_t count = size_t(doc.Width) * doc.Height;
    // Uniform layers read their word's top byte. For example, a selection alpha of 255 requires a
    // photo alpha of 0, and one mismatched pixel makes the writer store the photo's alpha as its
    // own PNG.
    for (size_t i = 0; i < count; ++i) {
        const uint8_t p = photo.Uniform ? uint8_t(*photo.Uniform >> 24) : photo.Rgba[i * 4 + 3];
        const uint8_t s =
            selection.Uniform ? uint8_t(*selection.Uniform >> 24) : selection.Rgba[i * 4 + 3];
        if (p != 255 - s) return false;
    }
    return true;
}

// The finished picture as R, G, B rows; the photo for a recovery copy.
std::vector<uint8_t> mergedRgb(const ProjectDocument& doc) {
    // A merged image of another size, or none, does not belong to this document, so the photo's
    // own colours are used.
    if (doc.Merged.Width != doc.Width || doc.Merged.Height != doc.Height)
        return VisiblePhotoRgb(doc);
    std::vector<uint8_t> rgb(doc.Merged.Bgr.size());
    // Reverses each B, G, R triple to R, G, B. The i + 2 bound stops at the last whole pixel.
    for (size_t i = 0; i + 2 < rgb.size(); i += 3) {
        rgb[i] = doc.Merged.Bgr[i + 2];
        rgb[i + 1] = doc.Merged.Bgr[i + 1];
        rgb[i + 2] = doc.Merged.Bgr[i];
    }
    return rgb;
}

std::vector<uint8_t> thumbnailPng(const std::vector<uint8_t>& rgb, int width, int height) {
    // The factor never exceeds 1, so a photo smaller than ThumbnailSide keeps its size. A 4000 ×
    // 3000 photo gets ThumbnailSide / 4000, which makes its width ThumbnailSide and its height
    // 0.75 × ThumbnailSide rounded. The max with 1 keeps a very thin photo at least one pixel
    // across.
    const double k = std::min(1.0, double(ThumbnailSide) / std::max(width, height));
    const int tw = std::max(1, int(std::lround(width * k))),
              th = std::max(1, int(std::lround(height * k)));
    AreaScaler scaler(width, height, tw, th);
    // The scaler averages whatever three bytes it is given: R, G, B in, R, G, B out.
    for (int y = 0; y < height; ++y)
        scaler.AddRow(rgb.data() + size_t(y) * width * 3);
    const Bitmap24 small = scaler.Take();
    return EncodePng(small.Bgr.data(), small.Width, small.Height, size_t(small.Width) * 3,
                     PngChannels::Rgb);
}

// Produces stack.xml with the image size and one layer element per visible layer, each at full
// opacity with normal source-over compositing.
QString stackXml(const ProjectDocument& doc, const std::vector<VisibleLayer>& above) {
    QString xml;
    QXmlStreamWriter w(&xml);
    w.setAutoFormatting(true);
    w.writeStartDocument();
    w.writeStartElement("image");
    w.writeAttribute("version", "0.0.5");
    w.writeAttribute("w", QString::number(doc.Width));
    w.writeAttribute("h", QString::number(doc.Height));
    w.writeAttribute("xres", "72");
    w.writeAttribute("yres", "72");
    w.writeStartElement("stack");
    auto layer = [&w](const QString& name, const QString& src, int x, int y) {
        w.writeStartElement("layer");
        w.writeAttribute("name", name);
        w.writeAttribute("src", src);
        w.writeAttribute("x", QString::number(x));
        w.writeAttribute("y", QString::number(y));
        w.writeAttribute("opacity", "1.0");
        w.writeAttribute("visibility", "visible");
        w.writeAttribute("composite-op", "svg:src-over");
        w.writeEndElement();
    };
    // The first layer is the top one.
    for (size_t i = above.size(); i-- > 0;)
        layer(QString::fromStdString(above[i].Name), QStringLiteral("data/layer%1.png").arg(i + 1),
              above[i].X, above[i].Y);
    // The photo is written last, so it is the bottom of the stack. The names data/layerN.png, with
    // N = index + 1, must match those WriteProjectBytes queues for the same vector.
    layer(QStringLiteral("Photo"), QString::fromLatin1(PhotoEntry), 0, 0);
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndDocument();
    return xml;
}

// art and grey are archive names or empty, and an empty name leaves its key out. Text elements
// also carry their string, font and size.
QJsonObject elementJson(const ProjectElement& pe, const QString& art, const QString& grey) {
    const TPlacedElement& e = pe.Element;
    QJsonArray corners;
    for (const TElementCorner& k : e.Corners)
        corners.append(QJsonArray{k.X, k.Y, k.U, k.V});
    // Each corner is written as [X, Y, U, V].
    QJsonObject o{{"layer", e.Layer},          {"group", e.GroupIndex},
                  {"picture", e.PictureIndex}, {"active", e.Active != 0},
                  {"alpha", e.Alpha},          {"colour", colourJson(e.ColourState)},
                  {"corners", corners},        {"showsGrey", pe.ShowsGrey}};
    if (!art.isEmpty()) o.insert("art", art);
    if (!grey.isEmpty()) o.insert("grey", grey);
    if (e.Art && e.Art->Text)
        o.insert("text", QJsonObject{{"string", e.Art->TextString},
                                     {"font", e.Art->Font},
                                     {"size", e.Art->FontSize}});
    return o;
}

// Zips the entries in their order. The archive is built in memory and handed back whole.
std::vector<uint8_t> zipEntries(const std::vector<Entry>& entries) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!buffer) return {};
    // Adds a reference so the buffer survives zip_close, which drops the archive's own reference.
    // Without it there would be nothing to read the finished archive back from.
    zip_source_keep(buffer);
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    if (!archive) {
        zip_source_free(buffer);
        return {};
    }
    bool ok = true;
    for (const Entry& entry : entries) {
        // With freep 0, libzip neither copies nor frees these bytes and reads them only at
        // zip_close.
        zip_source_t* data = zip_source_buffer(archive, entry.Bytes.data(), entry.Bytes.size(), 0);
        const zip_int64_t index =
            data ? zip_file_add(archive, entry.Name.c_str(), data, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            // A source that zip_file_add refused is still owned here, so it is freed here. An
            // added source belongs to the archive.
            if (data) zip_source_free(data);
            ok = false;
            break;
        }
        // The mimetype entry has Compress false, so it stays uncompressed, as the reader expects
        // of the first entry.
        zip_set_file_compression(archive, zip_uint64_t(index),
                                 entry.Compress ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0);
    }
    // zip_close writes the whole archive into the buffer. On any failure the archive is discarded,
    // the kept buffer is freed, and the result is empty.
    if (!ok || zip_close(archive) != 0) {
        zip_discard(archive);
        zip_source_free(buffer);
        return {};
    }
    std::vector<uint8_t> bytes;
    zip_stat_t stat;
    // Reads the finished archive back in one piece. A short read gives an empty result, the
    // failure value.
    if (zip_source_stat(buffer, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE) &&
        zip_source_open(buffer) == 0) {
        bytes.resize(size_t(stat.size));
        const zip_int64_t read = zip_source_read(buffer, bytes.data(), stat.size);
        if (read != zip_int64_t(stat.size)) bytes.clear();
        zip_source_close(buffer);
    }
    // Drops the reference taken by zip_source_keep.
    zip_source_free(buffer);
    return bytes;
}

std::vector<uint8_t> utf8(const QString& text) {
    const QByteArray b = text.toUtf8();
    return {b.begin(), b.end()};
}

} // namespace

std::vector<uint8_t> WriteProjectBytes(const ProjectDocument& doc) {
    // A zero-sized document, which is what capturing without a photo leaves, writes nothing.
    if (doc.Width <= 0 || doc.Height <= 0) return {};
    const int w = doc.Width, h = doc.Height;
    std::vector<Entry> entries;
    // The mimetype's bytes are stored without a terminator and come first in the archive.
    entries.push_back({"mimetype", {OraMimeType, OraMimeType + std::strlen(OraMimeType)}, false});

    // Bottom first. The same vector feeds stack.xml and the data/layerN.png jobs, so their names
    // and indices agree.
    const std::vector<VisibleLayer> above = VisibleLayersAbovePhoto(doc);
    entries.push_back({"stack.xml", utf8(stackXml(doc, above)), true});

    // Every picture is encoded at once on the worker threads.
    EncodeQueue queue;
    // photoRgb, merged, photoAlpha and artImages are locals captured by reference. They live until
    // the function returns, after Run.
    const std::vector<uint8_t> photoRgb = VisiblePhotoRgb(doc);
    queue.Add(PhotoEntry,
              [&] { return EncodePng(photoRgb.data(), w, h, size_t(w) * 3, PngChannels::Rgb); });
    for (size_t i = 0; i < above.size(); ++i)
        queue.Add("data/layer" + std::to_string(i + 1) + ".png", [&above, i] {
            const VisibleLayer& v = above[i];
            return EncodePng(v.Rgba.data(), v.Width, v.Height, size_t(v.Width) * 4,
                             PngChannels::Rgba);
        });
    // One merged buffer serves both the thumbnail and mergedimage.png.
    const std::vector<uint8_t> merged = mergedRgb(doc);
    queue.Add("Thumbnails/thumbnail.png", [&] { return thumbnailPng(merged, w, h); });
    queue.Add("mergedimage.png",
              [&] { return EncodePng(merged.data(), w, h, size_t(w) * 3, PngChannels::Rgb); });

    // The editor's own layers: the photo's colours are the visible photo's; its alpha is
    // stored only when it is not simply the selection's inverse.
    QJsonObject layers;
    const bool alphaFollows = photoAlphaFollowsSelection(doc);
    std::vector<uint8_t> photoAlpha;
    {
        // The editor's photo reuses the visible photo's PNG for its colours.
        QJsonObject photo{{"png", PhotoEntry}};
        if (alphaFollows) {
            photo.insert("alpha", "inverse-selection");
        } else {
            const LayerPixels& p = doc.Layer(ProjectLayer::Photo);
            // One grey byte per pixel, holding the photo layer's alpha.
            photoAlpha.resize(size_t(w) * h);
            for (size_t i = 0; i < photoAlpha.size(); ++i)
                photoAlpha[i] = p.Uniform ? uint8_t(*p.Uniform >> 24) : p.Rgba[i * 4 + 3];
            const std::string name = std::string(LayerFolder) + "photo-alpha.png";
            photo.insert("alpha", QString::fromStdString(name));
            // photoAlpha is declared outside this block so that it outlives Run.
            queue.Add(name, [&] {
                return EncodePng(photoAlpha.data(), w, h, size_t(w), PngChannels::Grey);
            });
        }
        layers.insert("photo", photo);
    }
    // Each later layer is stored either as its uniform word, with no PNG, or as an RGBA PNG under
    // LayerFolder named after the layer.
    for (int i = 1; i < ProjectLayerCount; ++i) {
        const auto which = ProjectLayer(i);
        const LayerPixels& layer = doc.Layer(which);
        const QString key = QString::fromLatin1(ProjectLayerName(which));
        if (layer.Uniform) {
            layers.insert(key, QJsonObject{{"uniform", qint64(*layer.Uniform)}});
            continue;
        }
        const std::string name = std::string(LayerFolder) + ProjectLayerName(which) + ".png";
        layers.insert(key, QJsonObject{{"png", QString::fromStdString(name)}});
        queue.Add(name, [&layer, w, h] {
            return EncodePng(layer.Rgba.data(), w, h, size_t(w) * 4, PngChannels::Rgba);
        });
    }

    // Each picture once, however many elements show it.
    std::map<const ElementArt*, std::pair<QString, QString>> artNames;
    QJsonArray elements;
    for (const ProjectElement& pe : doc.Elements) {
        const ElementArt* art = pe.Element.Art.get();
        // Pictures are keyed by pointer, so elements sharing one ElementArt share one archive
        // name. The stem counts the distinct pictures so far, so the third one gets ArtFolder
        // followed by "3". Elements without art or with a null picture get empty names.
        if (art && !art->Picture.isNull() && !artNames.count(art)) {
            const std::string stem = std::string(ArtFolder) + std::to_string(artNames.size() + 1);
            QString grey;
            if (!art->Grey.isNull()) grey = QString::fromStdString(stem + "-grey.png");
            artNames[art] = {QString::fromStdString(stem + ".png"), grey};
        }
        const auto found = art ? artNames.find(art) : artNames.end();
        elements.append(elementJson(pe, found == artNames.end() ? QString() : found->second.first,
                                    found == artNames.end() ? QString() : found->second.second));
    }
    // Conversions happen here on the calling thread. artImages is complete before any job takes a
    // reference into it and is not changed afterwards, so those references stay valid.
    std::vector<std::pair<std::string, QImage>> artImages;
    for (const auto& [art, names] : artNames) {
        artImages.emplace_back(names.first.toStdString(), argbOf(art->Picture));
        if (!names.second.isEmpty())
            artImages.emplace_back(names.second.toStdString(), argbOf(art->Grey));
    }
    for (const auto& art : artImages)
        queue.Add(art.first, [&image = art.second] { return encodeImage(image); });

    // Built before Run because it needs only the entry names, not the encoded bytes.
    const QJsonObject description{
        {"format", DescriptionFormat},
        {"version", ProjectFormatVersion},
        {"width", w},
        {"height", h},
        {"layers", layers},
        {"levels", QJsonObject{{"tint", double(doc.TintLevel)}, {"paint", double(doc.PaintLevel)}}},
        {"paintConfined", doc.PaintConfined},
        {"colours", QJsonObject{{"paint", colourJson(doc.PaintColour)},
                                {"tint", colourJson(doc.TintColour)},
                                {"defaultLayer", colourJson(doc.DefaultLayerColour)},
                                {"defaultElement", colourJson(doc.DefaultElementColour)}}},
        {"elements", elements}};

    // The description is appended after every PNG, so it is the last entry. A failed encoding
    // gives an empty result before anything is zipped.
    if (!queue.Run(entries)) return {};
    entries.push_back(
        {DescriptionEntry, utf8(QString::fromUtf8(QJsonDocument(description).toJson())), true});
    return zipEntries(entries);
}

bool WriteProjectFile(const ProjectDocument& doc, const std::string& path) {
    const std::vector<uint8_t> bytes = WriteProjectBytes(doc);
    if (bytes.empty()) return false;
    FileReplacement file(path);
    if (!file.File()) return false;
    // Comparing the written count with the size catches a short write, such as a full disk. Every
    // early return leaves the replacement uncommitted.
    if (std::fwrite(bytes.data(), 1, bytes.size(), file.File()) != bytes.size()) return false;
    return file.Commit();
}
