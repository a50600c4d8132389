#pragma once

#include "elements/gui/ToolWindow.h"

struct TElementGroup;

// The element chooser: six thumbnail tiles with paging, OK places the chosen picture.
class TElementsChooser : public ToolWindow {
    Q_OBJECT
public:
    TElementsChooser(EditorState& state, const IniFile& langIni, const ResourceModule& resources);

    // Shows the active group from its stored first picture; runs on every opening.
    void LoadSettings();
    void ShowElements();

    void Image3MouseDown(QLabel* tile);
    void Label2MouseUp();        // up zone
    void Label3MouseUp();        // down zone
    void Image9MouseMove(int y); // y within the track, left button held
    void ButtonImage1Click();    // OK

    int32_t PageStart = 0;
    int32_t SelectedTile = 0;

    QLabel *Image1 = nullptr, *Image2 = nullptr, *Image3 = nullptr, *Image4 = nullptr,
           *Image5 = nullptr, *Image6 = nullptr, *Image7 = nullptr, *Image8 = nullptr,
           *Image9 = nullptr, *Image10 = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr;
    TButtonImage *ButtonImage1 = nullptr, *ButtonImage2 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    TElementGroup* activeGroup() const;
    void moveKnobToPage();
    QLabel* tileAt(QPoint windowPos) const;
};
