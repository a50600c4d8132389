#pragma once

#include <QImage>
#include <QWidget>

class QTimer;
struct Program;

// The black full-screen backdrop: shows the intro, and one second after start creates the
// other windows. From then on it is an inert frame around the editor.
class TFormBack : public QWidget {
    Q_OBJECT
public:
    explicit TFormBack(Program& program);

    // Draws `text` 31x31 times in random colours over the backdrop.
    void DrawTextPattern(const QString& text);
    bool HasTextPattern() const { return !pattern_.isNull(); }

    QTimer* StartTimer = nullptr;

public slots:
    void StartTimerTimer();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void FormCreate();

    Program& program_;
    QImage intro_;
    QImage pattern_; // the hidden-word drawing, when there is one
};
