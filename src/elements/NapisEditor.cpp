/*
 * Builds the text element editor, a 400 x 160 window. It holds a background, a single-line edit, a
 * combo of font families and skinned OK and CANCEL buttons. Of the buttons, only CANCEL is
 * connected here; it closes the window.
 */
#include "elements/NapisEditor.h"

#include "ui/ButtonImage.h"
#include "ui/ResourceModule.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>

TNapisEditor::TNapisEditor(EditorState& state, const IniFile& langIni,
                           const ResourceModule& resources)
    : ToolWindow(state, langIni, resources, QStringLiteral("NapisEditor"), 400, 160) {
    Image1 = addImage(0, 0, 400, 160);
    Image1->setPixmap(QPixmap::fromImage(resources_.Bitmap(QStringLiteral("NAPIS_BACK"))));

    QFont editFont(QStringLiteral("MS Sans Serif"));
    editFont.setPixelSize(19);
    // The edit starts holding abc, not empty, and the next lines cap it at 30 characters.
    Edit1 = new QLineEdit(QStringLiteral("abc"), this);
    Edit1->setGeometry(8, 24, 385, 32);
    Edit1->setMaxLength(30);
    Edit1->setFont(editFont);

    ComboBox1 = new QComboBox(this);
    ComboBox1->setGeometry(136, 100, 249, 32);
    ComboBox1->setFont(editFont);
    // The combo takes the family list exactly as the font database returns it, with index 0
    // selected at the start.
    ComboBox1->addItems(QFontDatabase::families());
    ComboBox1->setCurrentIndex(0);

    ButtonImage1 = addButton(9, 99, 38, 35, "OK");
    ButtonImage2 = addButton(47, 99, 58, 38, "CANCEL");
    skinButtons(QStringLiteral("NAPIS"));
    connect(ButtonImage2, &TButtonImage::OnClick, this, &ToolWindow::CloseWindow);
}
