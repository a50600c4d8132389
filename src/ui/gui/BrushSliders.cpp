/*
 * Drives the brush size and softness sliders. An event filter on the two tracks and their knobs
 * turns left-button drags into x positions. Each move hands the state and the track's extent to a
 * track helper, which updates the brush and returns the knob's new x. Knob drags are first turned
 * into track coordinates, so each slider has one path.
 */
#include "ui/gui/BrushSliders.h"

#include "retouch/Brush.h"
#include "state/EditorState.h"
#include "ui/gui/MainEditor.h"

#include <QLabel>
#include <QMouseEvent>

namespace {
// A track's horizontal extent in its parent's coordinates: left edge and width.
SliderGeometry track(const QLabel* image) {
    return {image->x(), image->width()};
}
} // namespace

BrushSliders::BrushSliders(TMainEditor& editor, EditorState& state)
    : QObject(&editor), editor_(editor), state_(state) {
    // The start brush: size 64, fully soft; the size knob shows where that size lies.
    state_.Brush.Rebuild();
    QLabel* knob = editor_.Image5;
    // Placing the knob from the rebuilt brush's size makes it match the state before any drag.
    knob->move(KnobForSize(track(editor_.Image3), state_.Brush.Size()), knob->y());
    for (QLabel* image : {editor_.Image3, editor_.Image4, editor_.Image5, editor_.Image6})
        image->installEventFilter(this);
}

void BrushSliders::Image3MouseMove(int x) {
    QLabel* knob = editor_.Image5;
    knob->move(SizeTrackMove(state_, track(editor_.Image3), x), knob->y());
}

void BrushSliders::Image5MouseMove(int x) {
    // x is relative to the knob. Adding the knob's offset from the track converts it, so x 5 on a
    // knob at 120 over a track at 100 gives 25.
    Image3MouseMove(x + editor_.Image5->x() - editor_.Image3->x());
}

void BrushSliders::Image4MouseMove(int x) {
    QLabel* knob = editor_.Image6;
    knob->move(SoftnessTrackMove(state_, track(editor_.Image4), x), knob->y());
}

void BrushSliders::Image6MouseMove(int x) {
    Image4MouseMove(x + editor_.Image6->x() - editor_.Image4->x());
}

bool BrushSliders::eventFilter(QObject* watched, QEvent* event) {
    // Taking the press keeps the following moves on the slider that was pressed.
    if (event->type() == QEvent::MouseButtonPress) return true;
    // Events other than presses and moves go on to the label unchanged.
    if (event->type() != QEvent::MouseMove) return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    // Moves without the left button held are left to the label.
    if (!(mouse->buttons() & Qt::LeftButton)) return false;
    const int x = mouse->position().toPoint().x();
    if (watched == editor_.Image3)
        Image3MouseMove(x);
    else if (watched == editor_.Image5)
        Image5MouseMove(x);
    else if (watched == editor_.Image4)
        Image4MouseMove(x);
    else if (watched == editor_.Image6)
        Image6MouseMove(x);
    // Handled moves are consumed, including those over a watched label that matches no branch.
    return true;
}
