#include "render/gui/BrushOutline.h"

#include "render/FrameNeed.h"
#include "state/EditorState.h"
#include "view/ViewTransform.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <numbers>

void DrawBrushOutline(const EditorState& s) {
    if (!BrushOutlineShown(s)) return;
    const PhotoPoint centre = PanelToZoomedPhoto(s, s.Pointer.X(), s.Pointer.Y());
    const float radius = PhotoToPanelLength(s, float(std::max(s.Brush.Size(), 1)));
    // Enough segments that no flat shows, whatever the size on screen.
    const int segments = std::clamp(int(radius), 16, 720);
    // Pixel centres: a ring through them lights whole pixels at the rasteriser.
    const float x0 = float(centre.X) + 0.5f, y0 = float(centre.Y) + 0.5f;
    for (const auto& [grey, r] :
         {std::pair{uint8_t(255), radius}, std::pair{uint8_t(0), radius + 1}}) {
        glColor4ub(grey, grey, grey, 255);
        glBegin(GL_LINE_LOOP);
        for (int i = 0; i < segments; ++i) {
            const float a = 2.0f * std::numbers::pi_v<float> * float(i) / float(segments);
            glVertex2f(x0 + r * std::cos(a), y0 + r * std::sin(a));
        }
        glEnd();
    }
}
