#pragma once

#include <QLabel>

// A picture on a window that keeps its colours while the window is disabled (a tool window
// is open): QLabel would draw it greyed.
class PictureLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* event) override;
};
