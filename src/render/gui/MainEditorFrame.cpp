// The main window's frame handler: the window-side steps around the composed frame.
#include "ui/gui/MainEditor.h"

#include "app/gui/CursorTable.h"
#include "elements/PlacedElements.h"
#include "render/DrawingBuffer.h"
#include "render/FrameNeed.h"
#include "render/FrameRules.h"
#include "render/gui/FrameComposer.h"
#include "render/gui/GLFuncs.h"
#include "render/gui/GLPanel.h"
#include "retouch/PolygonTool.h"
#include "state/EditorState.h"
#include "view/ViewTransform.h"

#include <QLabel>
#include <QTimer>

#include <optional>

// Every tick keeps the state current (edge scroll, cursor, pick); a frame is drawn only when
// it would differ from the one on the panel, so an idle editor draws nothing, and a pulse
// alone draws at its own slower rate over the part of the frame kept from the last one.
void TMainEditor::Timer1Timer() {
    EditorState& s = state_;
    const uint32_t t0 = TickCount();

    // Near the panel's edges the polygon tool scrolls the photo on its own.
    if (!s.RenderingPicture && s.Tool.Mode() == PanelMode::Polygon) {
        const int w = Panel1->width(), h = Panel1->height();
        if (s.Pointer.X() >= 0 && s.Pointer.X() <= 25) s.View.SetScrollX(s.View.ScrollX() - 10);
        if (s.Pointer.Y() >= 0 && s.Pointer.Y() <= 25) s.View.SetScrollY(s.View.ScrollY() - 10);
        if (s.Pointer.X() >= w - 25 && s.Pointer.X() <= w) s.View.SetScrollX(s.View.ScrollX() + 10);
        if (s.Pointer.Y() >= h - 25 && s.Pointer.Y() <= h) s.View.SetScrollY(s.View.ScrollY() + 10);
    }

    // Over a corner of the outline just closed, the corner cursor says it can be dragged.
    const bool onCorner =
        s.Polygon.DraggedCorner() >= 0 || ClosedCornerAt(s, s.Pointer.X(), s.Pointer.Y()) >= 0;
    const int cursor = onCorner ? PanelCursorIndex(PanelMode::ElementCorner, 0)
                                : PanelCursorIndex(s.Tool.Mode(), s.Polygon.Subtract());
    if (Frame && Cursors && Panel1Window && cursor != Frame->CursorIndex) {
        Panel1Window->setCursor(Cursors->Cursor(cursor));
        Frame->CursorIndex = cursor;
    }

    // The view, the elements or the scroll may have moved under a still pointer.
    RefreshElementPick(s, s.View.PanelWidth(), s.View.PanelHeight());
    if (!Frame) return;

    Frame->UploadPendingTiles();
    if (s.RenderingPicture) {
        // A strip of the picture: always drawn, never shown; the panel needs a frame after.
        Frame->Compose(t0);
        s.Redraw.Mark();
    } else {
        // The window lost its picture, or its first swap at a new size may have shown only a
        // corner of the frame: the next frame is drawn and shown whole.
        const bool exposed = Panel1Window && Panel1Window->TakeExposed();
        if (TakeSwappedAtNewSize() || exposed) {
            s.Redraw.Mark();
            Frame->PanelLost();
        }
        const uint64_t digest = FrameDigest(s);
        const bool pulsing = FrameAnimates(s);
        if (!s.Redraw.Needed(digest, pulsing, t0)) {
            // A tick without a frame costs next to nothing: back to the shortest interval,
            // whatever the last (perhaps slow) frame set.
            if (Timer1->interval() != NextFrameInterval(0))
                Timer1->setInterval(NextFrameInterval(0));
            return;
        }
        Frame->Compose(t0, pulsing ? std::optional<uint64_t>(digest) : std::nullopt);
        s.Redraw.Presented(digest, t0);
    }

    const int32_t d = int32_t(TickCount() - t0);
    Label1->setText(QString::number(d));
    Timer1->setInterval(NextFrameInterval(d));
}
