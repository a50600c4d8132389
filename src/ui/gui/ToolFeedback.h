#pragma once

#include <QObject>

#include <string_view>

class IniFile;
class QLabel;
class QMouseEvent;
class QTimer;
class TMainEditor;
struct EditorState;

// What the tools tell the user beside the picture: the brush size and softness next to
// their sliders, the strength while the level tools are chosen, and a short hint in the
// title bar when a press or a placed element will not show on the picture, and why (or
// cannot show in perspective).
class ToolFeedback : public QObject {
    Q_OBJECT
public:
    ToolFeedback(TMainEditor& editor, EditorState& state, const IniFile& langIni);

    // Shows the text of a lang.ini key on the hint line for a few seconds.
    void ShowHint(std::string_view key);
    // Shows a text made by the caller (one with a file's name in it).
    void ShowHintText(const QString& text);
    QLabel* HintLine = nullptr;
    QLabel* SizeValue = nullptr;
    QLabel* SoftnessValue = nullptr;
    QLabel* LevelValue = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refreshValues();
    void panelPressed(QMouseEvent* event);
    QString text(std::string_view key, int value) const;

    TMainEditor& editor_;
    EditorState& state_;
    const IniFile& langIni_;
    QTimer* hintTimer_ = nullptr;
    bool bentShown_ = false; // the hint on a quad that is not convex was shown for this drag
};
