/*
 * Lets the user pick a colour for the record that TargetColour and ColourTarget name: the hue bar
 * sets ChooserHue, RenderColors turns that hue into the pixel field, and the field marker picks
 * the swatch from it. LoadSettings copies the record's colour, hue and marker positions into the
 * window; presses and moves on the bar, the field or their markers arrive through eventFilter and
 * move the markers. OK packs swatch, hue and marker offsets into a TColourState and applies it,
 * while CANCEL only closes. field_ is filled by RenderColors and read by the field handlers.
 */
#include "elements/gui/ColorChooser.h"

#include "app/LangText.h"
#include "elements/Catalogue.h"
#include "state/EditorState.h"
#include "ui/gui/ButtonImage.h"
#include "ui/gui/ResourceModule.h"

#include <QLabel>
#include <QMouseEvent>

#include <algorithm>

TColorChooser::TColorChooser(EditorState& state, const IniFile& langIni,
                             const ResourceModule& resources)
    : ToolWindow(state, langIni, resources, QString::fromStdString(LangText(langIni, "OknoKolor")),
                 300, 300) {
    Image1 = addImage(0, 0, 300, 300);
    const qreal ratio = devicePixelRatioF();
    Image1->setPixmap(
        QPixmap::fromImage(resources_.ShownBitmap(QStringLiteral("COLOR_BACK"), ratio)));
    Image2 = addImage(257, 7, 36, 242);
    // Kept as a bitmap so Image2MouseMove can read a hue from its pixel at the pointer's row.
    hueBar_ = resources_.Bitmap(QStringLiteral("COLOR_HUEBAR")); // picked from by pixel
    Image2->setPixmap(
        QPixmap::fromImage(resources_.ShownBitmap(QStringLiteral("COLOR_HUEBAR"), ratio)));
    Image4 = addImage(283, 8, 12, 10);
    Image3 = addImage(8, 8, FieldWidth, FieldHeight);
    Image5 = addImage(73, 32, 11, 11);
    Label1 = new QLabel(this);
    Label1->setGeometry(191, 256, 102, 37);
    Label1->setAutoFillBackground(true);
    ButtonImage1 = addButton(0, 262, 33, 25, "OK");
    ButtonImage2 = addButton(31, 262, 57, 25, "CANCEL");

    connect(ButtonImage1, &TButtonImage::OnClick, this, &TColorChooser::ButtonImage1Click);
    connect(ButtonImage2, &TButtonImage::OnClick, this, &TColorChooser::ButtonImage2Click);
    for (QLabel* image : {Image2, Image3, Image4, Image5})
        image->installEventFilter(this);
    dragWindowBy(Image1);
    // FormCreate ends in RenderColors, so the swatch is taken at once from the field pixel under
    // the marker's starting place (73, 32), that is field pixel (71, 30).
    FormCreate();
}

void TColorChooser::FormCreate() {
    skinButtons(QStringLiteral("COLOR"));
    const qreal ratio = devicePixelRatioF();
    Image4->setPixmap(
        QPixmap::fromImage(resources_.ShownPng(QStringLiteral("RES_PICK_COLOR1"), ratio)));
    Image5->setPixmap(
        QPixmap::fromImage(resources_.ShownPng(QStringLiteral("RES_PICK_COLOR2"), ratio)));
    RenderColors();
}

void TColorChooser::setSwatch(FieldRgb colour) {
    swatch_ = colour;
    QPalette palette = Label1->palette();
    palette.setColor(QPalette::Window, QColor(colour.R, colour.G, colour.B));
    Label1->setPalette(palette);
}

void TColorChooser::LoadSettings() {
    const TColourState* r = TargetColour(state_);
    if (!r) return;
    // Rgb packs red in the low byte, then green, then blue: 0x00FF8000 gives red 0, green 128,
    // blue 255.
    setSwatch({uint8_t(r->Rgb), uint8_t(r->Rgb >> 8), uint8_t(r->Rgb >> 16)});
    ChooserHue = {r->HueRed, r->HueGreen, r->HueBlue};
    // Stored marker positions are offsets from the bar's and the field's top-left, so those
    // controls' window positions are added back.
    Image4->move(Image4->x(), r->HueMarkerY + Image2->y());
    Image5->move(r->FieldMarkerX + Image3->x(), r->FieldMarkerY + Image3->y());
    // A fresh look for the buttons: a toggle keeps its pressed picture from the last OK.
    ButtonImage1->SetButtonState(false);
    ButtonImage2->SetButtonState(false);
    RenderColors();
}

void TColorChooser::RenderColors() {
    field_ = RenderColourField(ChooserHue);
    // A marker stored beyond the field (the black template's) samples the nearest pixel.
    setSwatch(FieldPixelAt(field_, Image5->x() - 2, Image5->y() - 2));
    // The image only wraps field_ without copying it, three bytes a pixel with rows FieldWidth * 3
    // bytes apart; field_ must hold FieldWidth * FieldHeight * 3 bytes.
    const QImage image(field_.data(), FieldWidth, FieldHeight, FieldWidth * 3,
                       QImage::Format_RGB888);
    Image3->setPixmap(QPixmap::fromImage(image)); // the pixmap holds its own copy
}

void TColorChooser::Image2MouseMove(Qt::MouseButtons buttons, QPoint p) {
    if (!(buttons & Qt::LeftButton)) return;
    // The bar is 242 pixels high, so y runs 0 to 241; the 10-pixel marker's top goes 6 above y.
    const int y = std::clamp(p.y(), 0, Image2->height() - 1);
    Image4->move(Image4->x(), y - 6 + Image2->y());
    // The hue is read from column 2 of the bitmap, and only for rows it has; outside them
    // ChooserHue stays but the field is still redrawn.
    if (y < hueBar_.height() && hueBar_.width() > 2) {
        const QRgb c = hueBar_.pixel(2, y);
        ChooserHue = {uint8_t(qRed(c)), uint8_t(qGreen(c)), uint8_t(qBlue(c))};
    }
    RenderColors();
}

void TColorChooser::Image4MouseMove(Qt::MouseButtons buttons, QPoint p) {
    // Marker-local y plus the marker's top, less the bar's top of 7, gives the bar row; x is
    // passed along but Image2MouseMove reads only y.
    Image2MouseMove(buttons, {p.x() + Image4->x() - 8, p.y() + Image4->y() - 7});
}

void TColorChooser::Image3MouseMove(Qt::MouseButtons buttons, QPoint p) {
    if (!(buttons & Qt::LeftButton)) return;
    const int x = std::clamp(p.x(), 0, FieldWidth - 1);
    const int y = std::clamp(p.y(), 0, FieldHeight - 1);
    // Window coordinates: the 11x11 cross hair centres one pixel up and left of (x, y).
    Image5->move(x + 2, y + 2);
    // Only the swatch changes here; the field itself is redrawn only when the hue changes.
    setSwatch(FieldPixelAt(field_, x, y));
}

void TColorChooser::Image5MouseMove(Qt::MouseButtons buttons, QPoint p) {
    // Subtracting 8, the field's window offset, turns a point on the cross hair into field
    // coordinates.
    Image3MouseMove(buttons, {p.x() + Image5->x() - 8, p.y() + Image5->y() - 8});
}

void TColorChooser::ButtonImage1Click() {
    const TColourState colour{.Rgb = ColourWord(swatch_),
                              .HueRed = ChooserHue.R,
                              .HueGreen = ChooserHue.G,
                              .HueBlue = ChooserHue.B,
                              .HueMarkerY = Image4->y() - Image2->y(),
                              .FieldMarkerX = Image5->x() - Image3->x(),
                              .FieldMarkerY = Image5->y() - Image3->y()};
    // A recoloured sticker or brow is drawn from its grey picture from now on, so the colour
    // tints it evenly; without one its texture stays. An element deleted meanwhile gets nothing.
    const ColourTarget target = state_.Colours.Target();
    // The texture is switched only when the colour was applied to an element whose tool group has
    // a grey version; a colour for anything else only changes the record.
    if (ApplyTargetColour(state_, colour) && target.What == ColourTarget::Kind::Element &&
        GreyVersionOf(state_.Tool.Group()) != GreyVersion::None) {
        TPlacedElement& e = state_.Elements[state_.Elements.Find(target.Element)];
        e.Texture = e.AltTexture;
    }
    CloseWindow();
}

void TColorChooser::ButtonImage2Click() {
    CloseWindow();
}

bool TColorChooser::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // A press picks too: a click on the bar or the field should not need a drag.
    if (type == QEvent::MouseMove || type == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint p = mouse->position().toPoint();
        const Qt::MouseButtons buttons = mouse->buttons();
        if (watched == Image2)
            Image2MouseMove(buttons, p);
        else if (watched == Image4)
            Image4MouseMove(buttons, p);
        else if (watched == Image3)
            Image3MouseMove(buttons, p);
        else if (watched == Image5)
            Image5MouseMove(buttons, p);
        else
            return ToolWindow::eventFilter(watched, event);
        // Handled events stop here, so the labels themselves never see them.
        return true;
    }
    return ToolWindow::eventFilter(watched, event);
}
