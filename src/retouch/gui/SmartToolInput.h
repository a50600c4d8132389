#pragma once

#include "retouch/SmartTool.h"

#include <QObject>

#include <cstdint>
#include <memory>
#include <string_view>
#include <thread>
#include <vector>

class QTimer;
class TMainEditor;
struct EditorState;
struct PanelMouse;

// The smart tool on the drawing panel: a left drag outside the current rectangle (or with
// Shift or Ctrl held) draws a new rectangle; a left stroke inside it marks "belongs", a right
// stroke "does not belong". Each release computes on a worker thread; the result is
// committed as one undo step when it arrives, unless a newer press, Esc or an undo came
// first.
class SmartToolInput : public QObject {
    Q_OBJECT
public:
    SmartToolInput(TMainEditor& editor, EditorState& state, PanelMouse& mouse);
    ~SmartToolInput() override;

    // The next left drag draws a new rectangle (the tool's slot was clicked).
    void Restart();
    bool Busy() const { return running_ != nullptr; }
    // Stops the computation under way; the layer stays as it was.
    void Cancel();

    // Shows the text of a lang.ini key on the hint line.
    std::function<void(std::string_view key)> ShowHint;

signals:
    // A computation ended: its result was committed, refused or dropped.
    void Settled();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Run;
    enum class Gesture { None, Rectangle, Belongs, NotBelongs };

    void press(bool rightButton);
    void drag();
    void release();
    void start();
    void finish(const std::shared_ptr<Run>& run);
    void drawOverlay() const;
    PhotoPoint pointer() const;
    void reap();

    TMainEditor& editor_;
    EditorState& state_;
    SmartSession session_;
    Gesture gesture_ = Gesture::None;
    SmartCombine combine_ = SmartCombine::Replace;
    PhotoPoint anchor_{0, 0}, last_{0, 0};
    std::vector<PhotoPoint> stroke_; // the stroke being drawn, for the overlay
    int32_t strokeRadius_ = 8;
    std::shared_ptr<Run> running_;
    std::vector<std::thread> workers_;
    QTimer* progress_ = nullptr;
};
