/*
 * Builds the chooser window's fixed 320 x 240 layout: a background, six 96-pixel tiles in two rows
 * of three, a selection frame, a scroll track with its knob, three labels and OK and CANCEL
 * buttons skinned from one resource prefix. Of the buttons, only CANCEL is connected here; it
 * closes the window.
 */
#include "elements/ElementsChooser.h"

#include "ui/ButtonImage.h"
#include "ui/ResourceModule.h"

#include <QFont>
#include <QLabel>

TElementsChooser::TElementsChooser(EditorState& state, const IniFile& langIni,
                                   const ResourceModule& resources)
    : ToolWindow(state, langIni, resources, QStringLiteral("ElementsChooser"), 320, 240) {
    Image1 = addImage(0, 0, 320, 240);
    Image1->setPixmap(QPixmap::fromImage(resources_.Bitmap(QStringLiteral("FELGI_BACK"))));
    Image3 = addImage(8, 8, 96, 96);
    Image4 = addImage(104, 8, 96, 96);
    Image5 = addImage(200, 8, 96, 96);
    // The bottom row runs Image8, Image7, Image6 from left to right, the reverse of their
    // numbering.
    Image8 = addImage(8, 108, 96, 96);
    Image7 = addImage(104, 108, 96, 96);
    Image6 = addImage(200, 108, 96, 96);
    // Centring lets a picture smaller than 96 pixels sit in the middle of its tile.
    for (QLabel* tile : {Image3, Image4, Image5, Image8, Image7, Image6})
        tile->setAlignment(Qt::AlignCenter);
    Image10 = addImage(56, 64, 97, 97);
    Image10->setPixmap(QPixmap::fromImage(resources_.Png(QStringLiteral("FELGI_SELECTED"))));
    Image9 = addImage(302, 17, 12, 177);
    // Image2 starts at the top of Image9, with the same left edge and width, and is 21 of its 177
    // pixels high.
    Image2 = addImage(302, 17, 12, 21);
    Image2->setPixmap(QPixmap::fromImage(resources_.Png(QStringLiteral("FELGI_BAR"))));
    Label2 = addImage(296, 0, 25, 17);
    Label3 = addImage(295, 192, 25, 17);
    Label1 = addImage(248, 218, 49, 17);
    Label1->setAlignment(Qt::AlignCenter);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(12);
    font.setBold(true);
    Label1->setFont(font);
    ButtonImage1 = addButton(0, 212, 33, 33, "OK");
    ButtonImage2 = addButton(31, 212, 57, 25, "CANCEL");
    skinButtons(QStringLiteral("FELGI"));
    connect(ButtonImage2, &TButtonImage::OnClick, this, &ToolWindow::CloseWindow);
}
