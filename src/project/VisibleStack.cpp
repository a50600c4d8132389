/*
 * Recreates on the CPU the layers the editor draws over the photo, for export as separate RGBA
 * images. VisibleLayersAbovePhoto returns them bottom first. The order is the paint layer at its
 * level, then elements of layers 1 and 3 clipped by the photo's alpha, then the tint at its level,
 * then elements of layers 0 and 2 unclipped. levelLayer builds full-size level layers.
 * RasterElement draws each element into a box around its corners, sampling its picture bilinearly
 * through a projective map or, when there is none, through triangles.
 */
#include "project/VisibleStack.h"

#include "elements/ElementGeometry.h"
#include "render/FrameRules.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace {

uint8_t byteOf(const LayerPixels& layer, size_t pixel, int channel) {
    // Channel c of a uniform layer is byte c of its word counted from the low end, so alpha is the
    // top byte.
    if (layer.Uniform) return uint8_t(*layer.Uniform >> (8 * channel));
    return layer.Rgba[pixel * 4 + size_t(channel)];
}

// a * b / 255, rounded.
uint8_t scale(uint32_t a, uint32_t b) {
    // For example, scale(200, 128) = (25600 + 127) / 255 = 100, and scale(255, b) is always b.
    return uint8_t((a * b + 127) / 255);
}

// A layer drawn with alpha `level` over the photo, its alpha further scaled by the selection
// where `clipped`.
VisibleLayer levelLayer(const ProjectDocument& doc, ProjectLayer which, const char* name,
                        uint8_t level, bool clipped) {
    VisibleLayer out;
    const LayerPixels& layer = doc.Layer(which);
    const LayerPixels& photo = doc.Layer(ProjectLayer::Photo);
    // A zero level or a fully transparent uniform layer draws nothing, so no buffer is allocated.
    if (level == 0 || (layer.Uniform && (*layer.Uniform >> 24) == 0)) return out;
    const size_t count = size_t(doc.Width) * doc.Height;
    out.Rgba.resize(count * 4);
    bool any = false;
    for (size_t i = 0; i < count; ++i) {
        uint8_t* px = out.Rgba.data() + i * 4;
        px[0] = byteOf(layer, i, 0);
        px[1] = byteOf(layer, i, 1);
        px[2] = byteOf(layer, i, 2);
        // For example, layer alpha 255 at level 128 gives 128. Clipped by a photo alpha of 64,
        // that becomes scale(128, 191) = 96.
        uint8_t alpha = scale(byteOf(layer, i, 3), level);
        // The photo's second pass covers what lies outside the selection by its own alpha.
        if (clipped) alpha = scale(alpha, 255u - byteOf(photo, i, 3));
        px[3] = alpha;
        any = any || alpha != 0;
    }
    // A layer whose pixels all ended transparent comes back empty, so the caller drops it.
    if (!any) return {};
    out.Name = name;
    out.Width = doc.Width;
    out.Height = doc.Height;
    return out;
}

// The picture as GL samples it: bilinear, edges clamped, texture row 0 the picture's bottom.
struct Sampler {
    // Held by reference, so the image must outlive the Sampler.
    const QImage& picture;
    bool mask;
    void sample(float u, float v, float rgba[4]) const {
        const int w = picture.width(), h = picture.height();
        // Texel centres sit at half steps. For example, u = 0.5 on a 4-wide picture gives fx =
        // 1.5, which mixes texels 1 and 2 equally.
        const float fx = u * float(w) - 0.5f;
        const float fy = (1.0f - v) * float(h) - 0.5f;
        const int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
        const float ax = fx - float(x0), ay = fy - float(y0);
        for (int c = 0; c < 4; ++c)
            rgba[c] = 0;
        for (int k = 0; k < 4; ++k) {
            const int x = std::clamp(x0 + (k & 1), 0, w - 1);
            const int y = std::clamp(y0 + (k >> 1), 0, h - 1);
            // Bit 0 of k picks the right neighbour and bit 1 the lower one. Each weight is the
            // product of the two axis fractions, so the four weights add up to 1.
            const float weight = ((k & 1) ? ax : 1 - ax) * ((k >> 1) ? ay : 1 - ay);
            const QRgb p = reinterpret_cast<const QRgb*>(picture.constScanLine(y))[x];
            float texel[4] = {float(qRed(p)), float(qGreen(p)), float(qBlue(p)), float(qAlpha(p))};
            if (mask) { // black lettering on white: white texels whose alpha is the ink
                // Alpha comes from blue: black ink with blue 0 gives alpha 255, and white gives 0.
                texel[3] = 255.0f - float(qBlue(p));
                texel[0] = texel[1] = texel[2] = 255.0f;
            }
            for (int c = 0; c < 4; ++c)
                rgba[c] += weight * texel[c];
        }
    }
};

// Photo pixel (x, y) of `out` takes the picture at texture point (u, v).
void shade(int x, int y, float u, float v, const Sampler& sampler, const float modulate[4],
           VisibleLayer& out, const LayerPixels* clip, int32_t photoWidth) {
    float rgba[4];
    sampler.sample(u, v, rgba);
    // Writes relative to the box's origin, while the clip layer is indexed in photo coordinates.
    uint8_t* px8 =
        out.Rgba.data() + (size_t(y - out.Y) * size_t(out.Width) + size_t(x - out.X)) * 4;
    // Colour and alpha are multiplied by the element's values. For example, texel red 255 with
    // element red 128 gives 128.
    float alpha = rgba[3] * modulate[3] / 255.0f;
    if (clip) {
        const size_t i = size_t(y) * size_t(photoWidth) + size_t(x);
        alpha = alpha * float(255u - byteOf(*clip, i, 3)) / 255.0f;
    }
    for (int ch = 0; ch < 3; ++ch)
        px8[ch] = uint8_t(std::lround(std::clamp(rgba[ch] * modulate[ch] / 255.0f, 0.0f, 255.0f)));
    px8[3] = uint8_t(std::lround(std::clamp(alpha, 0.0f, 255.0f)));
}

// A convex element by its projective map, as the panel draws it: pixel centres inside the
// quad take the picture where the map sends them.
void rasterProjective(const ElementCorners& corners, const ElementProjection& projection,
                      const Sampler& sampler, const float modulate[4], VisibleLayer& out,
                      const LayerPixels* clip, int32_t photoWidth) {
    std::array<PanelPoint, 4> c;
    for (size_t k = 0; k < 4; ++k)
        c[k] = {corners[k].X, corners[k].Y};
    // Multiplying each edge's orientation by the first corners' turn accepts either winding, and
    // it also keeps points that lie exactly on an edge.
    const float turn = Orientation(c[0], c[1], c[2]);
    for (int y = out.Y; y < out.Y + out.Height; ++y)
        for (int x = out.X; x < out.X + out.Width; ++x) {
            const PanelPoint p{float(x) + 0.5f, float(y) + 0.5f};
            bool inside = true;
            for (size_t k = 0; k < 4 && inside; ++k)
                inside = Orientation(c[k], c[(k + 1) % 4], p) * turn >= 0;
            if (!inside) continue;
            const auto uv = projection.TextureAt(p.X, p.Y);
            shade(x, y, float(uv[0]), float(uv[1]), sampler, modulate, out, clip, photoWidth);
        }
}

void rasterTriangle(const ElementVertex& a, const ElementVertex& b, const ElementVertex& c,
                    const Sampler& sampler, const float modulate[4], VisibleLayer& out,
                    const LayerPixels* clip, int32_t photoWidth) {
    const float area = (b.X - a.X) * (c.Y - a.Y) - (c.X - a.X) * (b.Y - a.Y);
    // area is twice the signed area. Near-degenerate triangles are skipped, since the weights
    // divide by it.
    if (std::fabs(area) < 1e-6f) return;
    // The triangle's bounding box is limited to the element's box.
    const int x0 = std::max(out.X, int(std::floor(std::min({a.X, b.X, c.X}))));
    const int x1 = std::min(out.X + out.Width - 1, int(std::ceil(std::max({a.X, b.X, c.X}))));
    const int y0 = std::max(out.Y, int(std::floor(std::min({a.Y, b.Y, c.Y}))));
    const int y1 = std::min(out.Y + out.Height - 1, int(std::ceil(std::max({a.Y, b.Y, c.Y}))));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const float px = float(x) + 0.5f, py = float(y) + 0.5f;
            // Barycentric weights from the signed sub-areas, with wc making the sum 1. Any
            // negative weight means the pixel centre lies outside the triangle.
            const float wa = ((b.X - px) * (c.Y - py) - (c.X - px) * (b.Y - py)) / area;
            const float wb = ((c.X - px) * (a.Y - py) - (a.X - px) * (c.Y - py)) / area;
            const float wc = 1.0f - wa - wb;
            if (wa < 0 || wb < 0 || wc < 0) continue;
            shade(x, y, wa * a.U + wb * b.U + wc * c.U, wa * a.V + wb * b.V + wc * c.V, sampler,
                  modulate, out, clip, photoWidth);
        }
}

const char* layerName(int32_t layer) {
    // Element layers 0, 1 and 2 have their own names, and any other value is "Text".
    switch (layer) {
    case 0:
        return "Rim";
    case 1:
        return "Sticker";
    case 2:
        return "Brow";
    default:
        return "Text";
    }
}

} // namespace

// The photo's colours without its alpha.
std::vector<uint8_t> VisiblePhotoRgb(const ProjectDocument& doc) {
    const LayerPixels& photo = doc.Layer(ProjectLayer::Photo);
    const size_t count = size_t(doc.Width) * doc.Height;
    std::vector<uint8_t> rgb(count * 3);
    for (size_t i = 0; i < count; ++i)
        for (int c = 0; c < 3; ++c)
            rgb[i * 3 + size_t(c)] = byteOf(photo, i, c);
    return rgb;
}

VisibleLayer RasterElement(const ProjectElement& element, int32_t photoWidth, int32_t photoHeight,
                           const LayerPixels* clip) {
    const TPlacedElement& e = element.Element;
    // An inactive element or one without art draws nothing, so it is dropped.
    if (!e.Art || !e.Active) return {};
    const QImage& source =
        element.ShowsGrey && !e.Art->Grey.isNull() ? e.Art->Grey : e.Art->Picture;
    if (source.isNull()) return {};
    // ARGB32, so the Sampler can read each pixel as a QRgb word from its scanline.
    const QImage picture = source.convertToFormat(QImage::Format_ARGB32);
    const QuadBounds b = CornerBounds(e.Corners);
    // Non-finite corners draw nothing, which keeps them out of the int conversions below.
    if (!std::isfinite(b.MinX) || !std::isfinite(b.MaxX) || !std::isfinite(b.MinY) ||
        !std::isfinite(b.MaxY))
        return {};
    VisibleLayer out;
    // Clamped as floats first: a corner far off the photo must not overflow an int.
    auto within = [](float v, int32_t limit) { return int32_t(std::clamp(v, 0.0f, float(limit))); };
    // For example, MinX −3.2 and MaxX 10.4 on an 8-wide photo give X = 0 and Width = min(12, 8) −
    // 0 = 8.
    out.X = within(std::floor(b.MinX), photoWidth);
    out.Y = within(std::floor(b.MinY), photoHeight);
    out.Width = within(std::ceil(b.MaxX) + 1, photoWidth) - out.X;
    out.Height = within(std::ceil(b.MaxY) + 1, photoHeight) - out.Y;
    if (out.Width <= 0 || out.Height <= 0) return {};
    out.Rgba.assign(size_t(out.Width) * out.Height * 4, 0);
    const uint32_t rgb = e.ColourState.Rgb;
    // The colour word's low byte scales channel 0, then the next byte channel 1, then the next
    // channel 2.
    const float modulate[4] = {float(rgb & 0xFF), float((rgb >> 8) & 0xFF),
                               float((rgb >> 16) & 0xFF), float(e.Alpha)};
    // Text art is sampled as a mask, so the element's colour tints the ink.
    const Sampler sampler{picture, e.Art->Text};
    out.Name = layerName(e.Layer);
    // With a projective map the quad is filled directly. Otherwise the element's triangles and the
    // fan of its mesh are drawn one by one.
    if (const std::optional<ElementProjection> projection = ProjectionOf(e.Corners)) {
        rasterProjective(e.Corners, *projection, sampler, modulate, out, clip, photoWidth);
        return out;
    }
    const ElementMesh mesh = ElementTriangles(e.Corners, 1.0f, 0.0f, 0.0f);
    for (size_t t = 0; t < mesh.Corners.size(); t += 3)
        rasterTriangle(mesh.Corners[t], mesh.Corners[t + 1], mesh.Corners[t + 2], sampler, modulate,
                       out, clip, photoWidth);
    for (size_t t = 1; t + 1 < mesh.Fan.size(); ++t)
        rasterTriangle(mesh.Fan[0], mesh.Fan[t], mesh.Fan[t + 1], sampler, modulate, out, clip,
                       photoWidth);
    return out;
}

std::vector<VisibleLayer> VisibleLayersAbovePhoto(const ProjectDocument& doc) {
    std::vector<VisibleLayer> layers;
    auto add = [&layers](VisibleLayer layer) {
        if (!layer.Rgba.empty()) layers.push_back(std::move(layer));
    };
    const LayerPixels* photo = &doc.Layer(ProjectLayer::Photo);
    // Paint comes from the Lacquer layer at the paint level, clipped by the photo's alpha.
    add(levelLayer(doc, ProjectLayer::Lacquer, "Paint", LevelAlpha(doc.PaintLevel), true));
    auto elementsOf = [&](int32_t layer, const LayerPixels* clip) {
        int number = 0;
        for (const ProjectElement& e : doc.Elements)
            if (e.Element.Layer == layer) {
                VisibleLayer v = RasterElement(e, doc.Width, doc.Height, clip);
                // The number counts every element of this layer in list order, including ones that
                // draw nothing, so the names can skip numbers.
                v.Name += ' ' + std::to_string(++number);
                add(std::move(v));
            }
    };
    // Element layers 1 and 3 lie under the tint and are clipped by the photo's alpha. Layers 0 and
    // 2, drawn after the tint, are not clipped.
    elementsOf(1, photo);
    elementsOf(3, photo);
    add(levelLayer(doc, ProjectLayer::Tint, "Window tint", LevelAlpha(doc.TintLevel), false));
    elementsOf(0, nullptr);
    elementsOf(2, nullptr);
    return layers;
}
