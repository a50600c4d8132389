// The main window's frame handler: the window-side steps around the composed frame.
#include "ui/MainEditor.h"

#include "app/CursorTable.h"
#include "render/FrameComposer.h"
#include "render/FrameRules.h"
#include "render/GLPanel.h"
#include "retouch/ViewTransform.h"
#include "state/EditorState.h"

#include <QLabel>
#include <QTimer>

void TMainEditor::Timer1Timer() {
    EditorState& s = state_;
    const uint32_t t0 = TickCount();

    // Near the panel's edges the polygon tool scrolls the photo on its own.
    if (!s.RenderingPicture && s.EditorMode == 12) {
        const int w = Panel1->width(), h = Panel1->height();
        if (s.LastMouseX >= 0 && s.LastMouseX <= 25) SetScrollX(s, s.ScrollX - 10);
        if (s.LastMouseY >= 0 && s.LastMouseY <= 25) SetScrollY(s, s.ScrollY - 10);
        if (s.LastMouseX >= w - 25 && s.LastMouseX <= w) SetScrollX(s, s.ScrollX + 10);
        if (s.LastMouseY >= h - 25 && s.LastMouseY <= h) SetScrollY(s, s.ScrollY + 10);
    }

    const int cursor = PanelCursorIndex(s.EditorMode, s.CommitSubtract);
    if (Frame && Cursors && Panel1Window && cursor != Frame->CursorIndex) {
        Panel1Window->setCursor(Cursors->Cursor(cursor));
        Frame->CursorIndex = cursor;
    }

    if (Frame) Frame->Compose(t0);

    const int32_t d = int32_t(TickCount() - t0);
    Label1->setText(QString::number(d));
    Timer1->setInterval(NextFrameInterval(d));
}
