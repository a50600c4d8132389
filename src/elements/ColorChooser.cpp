/*
 * Lays out the colour chooser in a fixed 300 by 300 window: backdrop and hue bar from bitmaps, two
 * pick markers from PNGs, a field image, a swatch label, and OK and Cancel buttons skinned as
 * COLOR. Only Cancel is connected here, and it closes the window.
 */
#include "elements/ColorChooser.h"

#include "ui/ButtonImage.h"
#include "ui/ResourceModule.h"

#include <QLabel>

TColorChooser::TColorChooser(EditorState& state, const IniFile& langIni,
                             const ResourceModule& resources)
    : ToolWindow(state, langIni, resources, QStringLiteral("ColorChooser"), 300, 300) {
    Image1 = addImage(0, 0, 300, 300);
    Image1->setPixmap(QPixmap::fromImage(resources_.Bitmap(QStringLiteral("COLOR_BACK"))));
    Image2 = addImage(257, 7, 36, 242);
    Image2->setPixmap(QPixmap::fromImage(resources_.Bitmap(QStringLiteral("COLOR_HUEBAR"))));
    Image4 = addImage(283, 8, 12, 10);
    Image3 = addImage(8, 8, 241, 240);
    Image5 = addImage(73, 32, 11, 11);
    Label1 = new QLabel(this);
    Label1->setGeometry(191, 256, 102, 37);
    Label1->setAutoFillBackground(true);
    ButtonImage1 = addButton(0, 262, 33, 25, "OK");
    ButtonImage2 = addButton(31, 262, 57, 25, "CANCEL");

    skinButtons(QStringLiteral("COLOR"));
    connect(ButtonImage2, &TButtonImage::OnClick, this, &ToolWindow::CloseWindow);
    // Image3 is 241 by 240, the colour field's size, and shows plain black until a hue is drawn
    // into it.
    QImage field(Image3->size(), QImage::Format_RGB888);
    field.fill(Qt::black);
    Image3->setPixmap(QPixmap::fromImage(field));
    Image4->setPixmap(QPixmap::fromImage(resources_.Png(QStringLiteral("RES_PICK_COLOR1"))));
    Image5->setPixmap(QPixmap::fromImage(resources_.Png(QStringLiteral("RES_PICK_COLOR2"))));
}
