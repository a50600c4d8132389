#pragma once

#include <QWindow>

// The drawing panel's own window: the GL surface lives on it. It hands its mouse events on
// as signals so the editor can route them.
class TGLPanel : public QWindow {
    Q_OBJECT
public:
    TGLPanel();
    ~TGLPanel() override;

    // True once after the window was exposed or resized: what it showed may be gone, so the
    // frame timer must draw even though nothing in the editor changed.
    bool TakeExposed() {
        const bool exposed = exposed_;
        exposed_ = false;
        return exposed;
    }

signals:
    void MouseDown(QMouseEvent* event);
    void MouseMove(QMouseEvent* event);
    void MouseUp(QMouseEvent* event);
    void DblClick(QMouseEvent* event);

protected:
    void mousePressEvent(QMouseEvent* event) override { emit MouseDown(event); }
    void mouseMoveEvent(QMouseEvent* event) override { emit MouseMove(event); }
    void mouseReleaseEvent(QMouseEvent* event) override { emit MouseUp(event); }
    void mouseDoubleClickEvent(QMouseEvent* event) override { emit DblClick(event); }
    void exposeEvent(QExposeEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool exposed_ = true;
};
