#pragma once

#include "elements/ToolWindow.h"

// The element chooser: six thumbnail tiles with paging, OK places the chosen picture.
class TElementsChooser : public ToolWindow {
    Q_OBJECT
public:
    TElementsChooser(EditorState& state, const IniFile& langIni, const ResourceModule& resources);

    QLabel *Image1 = nullptr, *Image2 = nullptr, *Image3 = nullptr, *Image4 = nullptr,
           *Image5 = nullptr, *Image6 = nullptr, *Image7 = nullptr, *Image8 = nullptr,
           *Image9 = nullptr, *Image10 = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr;
    TButtonImage *ButtonImage1 = nullptr, *ButtonImage2 = nullptr;
};
