#pragma once

#include <QWindow>

// The drawing panel's own window: the GL surface lives on it. It hands its mouse events on
// as signals so the editor can route them.
class TGLPanel : public QWindow {
    Q_OBJECT
public:
    TGLPanel();
    ~TGLPanel() override;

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
};
