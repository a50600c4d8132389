#pragma once

#include "elements/gui/ToolWindow.h"
#include "elements/NapisFit.h"

#include <QImage>

class QComboBox;
class QLineEdit;

// The text element editor: the text and its font.
class TNapisEditor : public ToolWindow {
    Q_OBJECT
public:
    TNapisEditor(EditorState& state, const IniFile& langIni, const ResourceModule& resources);

    void ComboBox1Change();
    void ButtonImage1Click(); // OK: the text becomes a new element

    QLabel* Image1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    TButtonImage *ButtonImage1 = nullptr, *ButtonImage2 = nullptr;
};

// Black text on a white side x side picture, as large as fits, centred; `extent` gets the
// text's width and height.
// `fontSize`, when given, gets the point size the text was drawn at.
QImage RenderNapis(const QString& text, const QString& family, TextExtent& extent, int side = 512,
                   int* fontSize = nullptr);
