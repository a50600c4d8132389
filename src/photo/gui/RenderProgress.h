#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

#include <memory>

class QWidget;

// What the user sees while the finished picture is rendered and written. Input that
// arrives meanwhile is dropped, not held back to act once the work is done; the windows
// keep painting and the music timer keeps running; a small progress bar appears over
// `over` once the work takes longer than a moment.
class RenderProgress : public QObject {
public:
    explicit RenderProgress(QWidget* over);
    ~RenderProgress() override;
    RenderProgress(const RenderProgress&) = delete;
    RenderProgress& operator=(const RenderProgress&) = delete;

    // Called between pieces of work: `done` of `total` are finished.
    void Step(int done, int total);

    // Shown once the work has lasted this long.
    static constexpr int ShowAfterMs = 300;
    // Pending events are looked at no more often than this: each look may run a frame.
    static constexpr int EventsEveryMs = 40;

    // The bar's window, while shown (for tests).
    QWidget* Window() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void processPending();

    QPointer<QWidget> over_;
    QElapsedTimer clock_;
    qint64 lastEventsMs_ = 0;
    std::unique_ptr<QWidget> window_;
};
