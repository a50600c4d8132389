#include "photo/gui/PictureRender.h"

#include "photo/PictureStrips.h"
#include "render/gui/GLFuncs.h"
#include "state/EditorState.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>

#include <vector>

namespace {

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
    {
        RenderingView view(state);
        int done = 0;
        for (const PictureStrip& s : strips) {
            state.View.ShowOneToOneFrom(s.ScrollX, s.ScrollY);
            if (!MakeGLCurrent()) return giveBack(), false;
            target.Bind();
            // One frame is enough: the framebuffer is ours and drawn at once. Only the
            // columns that are read back are drawn; the scissor leaves those pixels as a
            // full frame makes them.
            glScissor(StripLeft, 0, StripWidth, panelHeight);
            glEnable(GL_SCISSOR_TEST);
            frame();
            if (!MakeGLCurrent()) return giveBack(), false;
            target.Bind();
            glDisable(GL_SCISSOR_TEST);
            glReadBuffer(GL_COLOR_ATTACHMENT0);
            glPixelStorei(GL_PACK_ROW_LENGTH, 0);
            glPixelStorei(GL_PACK_ALIGNMENT, 4);
            // RGBA as the framebuffer holds it: read back as a plain copy.
            glReadPixels(StripLeft, 0, StripWidth, panelHeight, GL_RGBA, GL_UNSIGNED_BYTE,
                         strip.data());
            CopyStripRgba(strip.data(), panelHeight, result, s.DestX, s.DestY);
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
