#pragma once

#include "elements/ToolWindow.h"

class QComboBox;
class QLineEdit;

// The text element editor: the text and its font.
class TNapisEditor : public ToolWindow {
    Q_OBJECT
public:
    TNapisEditor(EditorState& state, const IniFile& langIni, const ResourceModule& resources);

    QLabel* Image1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    TButtonImage *ButtonImage1 = nullptr, *ButtonImage2 = nullptr;
};
