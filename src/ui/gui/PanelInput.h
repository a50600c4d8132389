#pragma once

#include "retouch/MouseRouting.h"

#include <QObject>

class QMouseEvent;
class TMainEditor;
struct EditorState;

// Feeds the drawing panel's mouse events into the mode routing.
class PanelInput : public QObject {
    Q_OBJECT
public:
    PanelInput(TMainEditor& editor, EditorState& state);

    PanelMouse Mouse;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool accepting() const;
    void endStep();
    void down(QMouseEvent* event);
    void move(QMouseEvent* event);

    TMainEditor& editor_;
    EditorState& state_;
    bool stepOpen_ = false;
};
