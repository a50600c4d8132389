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

    // Dragging the background moves the window; positions are the pointer's on the screen.
    void Image1MouseDown(QPoint globalPos);
    void Image1MouseMove(QPoint globalPos);
    void Image1MouseUp();
    bool DraggingWindow = false;
    int DragOriginX = 0, DragOriginY = 0; // pointer within the window when the drag began

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    QLabel* addImage(int x, int y, int w, int h);
    TButtonImage* addButton(int x, int y, int w, int h, const char* caption);
    void skinButtons(const QString& group);
    // Makes `background` the picture whose dragging moves the window.
    void dragWindowBy(QWidget* background);
    bool eventFilter(QObject* watched, QEvent* event) override;

    EditorState& state_;
    const IniFile& langIni_;
    const ResourceModule& resources_;

private:
    QWidget* dragBackground_ = nullptr;
    TButtonImage* cancel_ = nullptr; // what Esc presses
};
