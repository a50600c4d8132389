/*
 * Checks that RasterElement draws an element's picture through the projective map set by its four
 * corners. Each case puts a grid or a ring picture on the same trapezoid and composites the
 * returned layer over white into a full-size RGB image. It then measures the dark ink with
 * shapefit: the grid's lines must stay straight and the ring must fit an ellipse, each with a
 * residual under 0.75.
 */
#include "project/VisibleStack.h"
#include "support/ShapeFits.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// An element's layer as the project file holds it keeps the panel's projective map: on a
// trapezoid the grid's lines stay straight and the ring is an ellipse.
TEST(VisibleStack, AnElementOnATrapezoidIsInPerspective) {
    const int w = 700, h = 600;
    const std::pair<const char*, QImage> cases[] = {{"grid", shapefit::GridPicture()},
                                                    {"ring", shapefit::RingPicture()}};
    for (const auto& [name, picture] : cases) {
        SCOPED_TRACE(name);
        auto art = std::make_shared<ElementArt>();
        art->Picture = picture;
        ProjectElement e;
        e.Element.Active = 1;
        e.Element.Alpha = 255;
        e.Element.ColourState.Rgb = 0xFFFFFF;
        e.Element.Art = art;
        const float xy[4][2] = {{250, 520}, {640, 470}, {520, 150}, {330, 170}};
        // The picture's unit square is tied corner by corner to the trapezoid: (0, 0) to (250,
        // 520), (1, 1) to (520, 150).
        const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (size_t k = 0; k < 4; ++k)
            e.Element.Corners[k] = {xy[k][0], xy[k][1], uv[k][0], uv[k][1]};
        // The layer covers only part of the panel, placed at layer.X and layer.Y, so its pixels
        // are offset when copied.
        const VisibleLayer layer = RasterElement(e, w, h, nullptr);
        ASSERT_FALSE(layer.Rgba.empty());
        // Over white, so that only the picture's ink is dark.
        std::vector<uint8_t> rgb(size_t(w) * h * 3, 255);
        for (int y = 0; y < layer.Height; ++y)
            for (int x = 0; x < layer.Width; ++x) {
                const uint8_t* p = layer.Rgba.data() + (size_t(y) * layer.Width + x) * 4;
                uint8_t* q = rgb.data() + (size_t(y + layer.Y) * w + x + layer.X) * 3;
                for (int c = 0; c < 3; ++c)
                    q[c] = uint8_t((p[c] * p[3] + 255 * (255 - p[3]) + 127) / 255);
            }
        const shapefit::Ink ink = shapefit::Ink::Of(rgb.data(), w, h, 3, false);
        const auto [residual, found] = name == std::string("grid")
                                           ? shapefit::GridStraightness(ink, e.Element.Corners)
                                           : shapefit::RingEllipseFit(ink, e.Element.Corners);
        EXPECT_LT(residual, 0.75) << found << " lines or points";
    }
}

} // namespace
