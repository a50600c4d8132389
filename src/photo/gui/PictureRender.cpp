#include "photo/gui/PictureRender.h"

#include "elements/PlacedElements.h"
#include "photo/PictureCompose.h"
#include "photo/PictureStrips.h"
#include "render/DrawingBuffer.h"
#include "render/FrameRules.h"
#include "render/gui/GLFuncs.h"
#include "state/EditorState.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>

#include <algorithm>
#include <cmath>
#include <optional>
#include <thread>
#include <vector>

namespace {

// A rectangle of picture pixels, [X0, X1) x [Y0, Y1).
struct PixelBox {
    int X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
    bool Empty() const { return X0 >= X1 || Y0 >= Y1; }
};

PixelBox intersect(const PixelBox& a, const PixelBox& b) {
    return {std::max(a.X0, b.X0), std::max(a.Y0, b.Y0), std::min(a.X1, b.X1), std::min(a.Y1, b.Y1)};
}

// The smallest box holding both (either may be empty).
PixelBox joined(const PixelBox& a, const PixelBox& b) {
    if (a.Empty()) return b;
    if (b.Empty()) return a;
    return {std::min(a.X0, b.X0), std::min(a.Y0, b.Y0), std::max(a.X1, b.X1), std::max(a.Y1, b.Y1)};
}

// The layers can be composed on the CPU: every layer tile shows what its memory holds (the
// picture is the Finish group's, which draws no veil).
bool layersComposable(const EditorState& s) {
    if (!ComposeLayersOnCpu) return false;
    for (const TBuffor_Rysowania* layer : {s.Layers.Photo(), s.Layers.Lacquer(), s.Layers.Tint()}) {
        if (!layer) return false;
        for (const auto& row : layer->Dirty)
            if (std::any_of(std::begin(row), std::end(row), [](bool d) { return d; })) return false;
    }
    return true;
}

// The picture pixels each element may touch: the box round its corners, a pixel wider.
std::vector<PixelBox> elementBoxes(const EditorState& s) {
    std::vector<PixelBox> boxes;
    for (const TPlacedElement& e : s.Elements) {
        if (!e.Active) continue;
        float x0 = e.Corners[0].X, x1 = x0, y0 = e.Corners[0].Y, y1 = y0;
        for (const TElementCorner& k : e.Corners) {
            x0 = std::min(x0, k.X), x1 = std::max(x1, k.X);
            y0 = std::min(y0, k.Y), y1 = std::max(y1, k.Y);
        }
        const PixelBox box = intersect({int(std::floor(x0)) - 2, int(std::floor(y0)) - 2,
                                        int(std::ceil(x1)) + 2, int(std::ceil(y1)) + 2},
                                       {0, 0, s.PhotoWidth(), s.PhotoHeight()});
        if (!box.Empty()) boxes.push_back(box);
    }
    return boxes;
}

// The shown view kept aside while strips are drawn, and the flag that keeps handles and outlines
// out; everything goes back however the rendering ends.
class RenderingView {
public:
    explicit RenderingView(EditorState& s) : s_(s), shown_(s.View) {
        s.RenderingPicture = true;
        s.ReadBackColumns = EditorState::PanelColumns{StripLeft, StripWidth};
    }
    ~RenderingView() {
        s_.View = shown_;
        s_.RenderingPicture = false;
        s_.ReadBackColumns.reset();
    }

private:
    EditorState& s_;
    ViewState shown_;
};

// Drawn as the Finish group shows it, whichever group is showing: no veil, the lacquer and
// the photo's second pass drawn.
class FinishedPictureView {
public:
    explicit FinishedPictureView(EditorState& s) : s_(s), group_(s.Tool.Group()) {
        // In the selection group the photo's alpha waits for the group to be left.
        if (group_ == ToolGroup::Selection && s.Layers.Ready()) {
            s.Layers.Photo()->InvertAlphaFrom(*s.Layers.Selection());
            s.Layers.Photo()->UploadTiles(false);
        }
        s.Tool.SwitchGroup(ToolGroup::Finish);
    }
    ~FinishedPictureView() {
        if (group_) s_.Tool.SwitchGroup(*group_);
    }
    FinishedPictureView(const FinishedPictureView&) = delete;
    FinishedPictureView& operator=(const FinishedPictureView&) = delete;

private:
    EditorState& s_;
    std::optional<ToolGroup> group_;
};

// An offscreen colour buffer of the panel's size: what is drawn into it cannot be spoilt
// by a window that covers the panel or by a minimised editor.
class OffscreenTarget {
public:
    OffscreenTarget(QOpenGLFunctions& gl, int width, int height) : gl_(gl) {
        gl_.glGenFramebuffers(1, &fbo_);
        gl_.glGenRenderbuffers(1, &colour_);
        gl_.glBindRenderbuffer(GL_RENDERBUFFER, colour_);
        gl_.glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        Bind();
        gl_.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                      colour_);
        complete_ = gl_.glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    ~OffscreenTarget() {
        if (!MakeGLCurrent()) return;
        gl_.glBindFramebuffer(GL_FRAMEBUFFER, 0);
        gl_.glDeleteRenderbuffers(1, &colour_);
        gl_.glDeleteFramebuffers(1, &fbo_);
    }
    // Bound again before every use: code that runs between strips may have bound another.
    void Bind() { gl_.glBindFramebuffer(GL_FRAMEBUFFER, fbo_); }
    bool Complete() const { return complete_; }

private:
    QOpenGLFunctions& gl_;
    GLuint fbo_ = 0, colour_ = 0;
    bool complete_ = false;
};

} // namespace

bool PrintToBMP(EditorState& state, const std::function<void()>& frame, Bitmap24& picture,
                const std::function<void(int done, int total)>& betweenStrips) {
    if (!state.View.HasPhoto()) return false;
    if (!MakeGLCurrent()) return false;
    QOpenGLFunctions* gl = QOpenGLContext::currentContext()->functions();
    const auto [panelWidth, panelHeight] = GLSurfaceSize();
    if (panelWidth < StripLeft + StripWidth || panelHeight <= 0) return false;

    OffscreenTarget target(*gl, panelWidth, panelHeight);
    if (!target.Complete()) return false;

    // The decode buffer, photo-sized and idle between opens, takes the picture: no fresh
    // pages to fault in. Every pixel of it is drawn by some strip.
    Bitmap24 result;
    result.Width = state.PhotoWidth();
    result.Height = state.PhotoHeight();
    result.Bgr = std::move(state.DecodeStorage);
    result.Bgr.resize(size_t(result.Width) * result.Height * 3);
    const auto giveBack = [&state, &result] { state.DecodeStorage = std::move(result.Bgr); };
    std::vector<uint8_t> strip(size_t(StripWidth) * 4 * panelHeight);
    const std::vector<PictureStrip> strips =
        PictureStrips(result.Width, result.Height, panelHeight);
    const FinishedPictureView finished(state);
    // With the layers composed here, GL draws only the boxes round the elements, over them.
    std::optional<std::vector<PixelBox>> drawnByGL;
    if (layersComposable(state)) {
        ComposeLayerPasses(*state.Layers.Photo(), *state.Layers.Lacquer(),
                           LevelAlpha(state.Layers.PaintLevel()), *state.Layers.Tint(),
                           LevelAlpha(state.Layers.TintLevel()), result,
                           int(std::max(1u, std::thread::hardware_concurrency())));
        drawnByGL = elementBoxes(state);
    }
    {
        RenderingView view(state);
        int done = 0;
        for (const PictureStrip& s : strips) {
            // The part of the strip GL draws and reads back: all of it, or the box round the
            // elements that meet it.
            const PixelBox whole =
                intersect({s.DestX, s.DestY, s.DestX + StripWidth, s.DestY + panelHeight},
                          {0, 0, result.Width, result.Height});
            PixelBox part = whole;
            if (drawnByGL) {
                part = {};
                for (const PixelBox& box : *drawnByGL)
                    part = joined(part, intersect(box, whole));
            }
            if (!part.Empty()) {
                state.View.ShowOneToOneFrom(s.ScrollX, s.ScrollY);
                if (!MakeGLCurrent()) return giveBack(), false;
                target.Bind();
                // One frame is enough: the framebuffer is ours and drawn at once. Only the
                // part that is read back is drawn; the scissor leaves those pixels as a full
                // frame makes them. Panel row 0 shows picture row DestY.
                const int left = StripLeft + part.X0 - s.DestX, width = part.X1 - part.X0;
                const int bottom = panelHeight - (part.Y1 - s.DestY), height = part.Y1 - part.Y0;
                glScissor(left, bottom, width, height);
                glEnable(GL_SCISSOR_TEST);
                frame();
                if (!MakeGLCurrent()) return giveBack(), false;
                target.Bind();
                glDisable(GL_SCISSOR_TEST);
                glReadBuffer(GL_COLOR_ATTACHMENT0);
                glPixelStorei(GL_PACK_ROW_LENGTH, StripWidth);
                glPixelStorei(GL_PACK_ALIGNMENT, 4);
                // RGBA as the framebuffer holds it: read back as a plain copy, into the
                // strip's rows where a whole strip would land.
                uint8_t* at = strip.data() + (size_t(bottom) * StripWidth + (left - StripLeft)) * 4;
                glReadPixels(left, bottom, width, height, GL_RGBA, GL_UNSIGNED_BYTE, at);
                glPixelStorei(GL_PACK_ROW_LENGTH, 0);
                CopyStripRgba(strip.data() + size_t(bottom) * StripWidth * 4, height, result,
                              s.DestX, part.Y0, part.X0 - s.DestX, width);
            }
            if (betweenStrips) betweenStrips(++done, int(strips.size()));
        }
        if (MakeGLCurrent()) gl->glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    picture = std::move(result);
    return true;
}

void ReturnPictureStorage(EditorState& state, Bitmap24& picture) {
    state.DecodeStorage = std::move(picture.Bgr);
    picture = {};
}
