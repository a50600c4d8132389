#pragma once

#include "elements/ToolWindow.h"

// The colour chooser: hue bar, colour field and swatch.
class TColorChooser : public ToolWindow {
    Q_OBJECT
public:
    TColorChooser(EditorState& state, const IniFile& langIni, const ResourceModule& resources);

    QLabel *Image1 = nullptr, *Image2 = nullptr, *Image3 = nullptr, *Image4 = nullptr,
           *Image5 = nullptr;
    QLabel* Label1 = nullptr;
    TButtonImage *ButtonImage1 = nullptr, *ButtonImage2 = nullptr;
};
