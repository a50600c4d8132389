#pragma once

#include <QObject>

class QLabel;
class TMainEditor;
struct EditorState;

// The brush size and softness sliders under the tool panel (Image3..Image6): dragging a
// track or its knob with the left button moves the knob and rebuilds the brush.
class BrushSliders : public QObject {
    Q_OBJECT
public:
    BrushSliders(TMainEditor& editor, EditorState& state);

    void Image3MouseMove(int x); // size track
    void Image5MouseMove(int x); // size knob
    void Image4MouseMove(int x); // softness track
    void Image6MouseMove(int x); // softness knob

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TMainEditor& editor_;
    EditorState& state_;
};
