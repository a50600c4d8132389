#pragma once

#include <QWidget>

class IniFile;
class QLabel;
class ResourceModule;
class TButtonImage;
struct EditorState;

// Common frame of the three small tool windows: borderless, fixed size, a background
// picture, skinned image buttons. Created hidden.
class ToolWindow : public QWidget {
    Q_OBJECT
public:
    ToolWindow(EditorState& state, const IniFile& langIni, const ResourceModule& resources,
               const QString& title, int width, int height);

    // Closing the window, however it happens, hands control back to its opener.
    void CloseWindow();

protected:
    void closeEvent(QCloseEvent* event) override;
    QLabel* addImage(int x, int y, int w, int h);
    TButtonImage* addButton(int x, int y, int w, int h, const char* caption);
    void skinButtons(const QString& group);

    EditorState& state_;
    const IniFile& langIni_;
    const ResourceModule& resources_;
};
