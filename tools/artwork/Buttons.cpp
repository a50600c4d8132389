// Every image button: each is drawn on the piece of window background it covers, so its
// corners blend in.
#include "Icons.h"
#include "Pictures.h"
#include "Theme.h"
#include "ToolArt.h"

#include <QLinearGradient>

namespace artwork {
namespace {

// Tool panel geometry of the editor: slot rows, and the plates drawn on a steady pitch.
constexpr int SlotRowTop[] = {382, 436, 494, 552};
// The plates start 2, 5, 4 and 3 pixels below their slot rows, so a plate's y inside its crop is
// PlateRowTop minus SlotRowTop.
constexpr int PlateRowTop[] = {384, 441, 498, 555};
// The zoom and pan plates sit 3 pixels below their crop's top.
constexpr int ZoomRowTop = 609, ZoomPlateTop = 612;
constexpr int PlateWidth = 64, PlateHeight = 50;
// The slot crops begin at x 0 and 72, so the plates land at local x 4 in the left column and 2 in
// the right.
constexpr int PlateLeft[] = {4, 74}; // left and right column, window x

QColor labelInk(State s) {
    // Only the off state has its own light grey label; the hover and on states take the icon's
    // ink.
    return s == State::Off ? QColor(0xb4, 0xbb, 0xc4) : InkFor(s);
}

// The face of a tool slot: plate, icon above, label below; pressed-in moves both by a pixel.
void slotFace(QPainter& p, const QRectF& plate, State s, Icon icon, const QString& label) {
    Plate(p, plate, s, 6);
    // The on state shifts both the icon and the label one pixel right and down.
    const QPointF press = s == State::On ? QPointF(1, 1) : QPointF(0, 0);
    DrawIcon(p, icon, QRectF(plate.x() + 16, plate.y() + 5, 32, 27).translated(press), InkFor(s));
    FittedText(p, QRectF(plate.x() + 2, plate.y() + 33, plate.width() - 4, 12).translated(press),
               label, 10, labelInk(s));
}

// The slot number picks the layout: 1 is the group's title, 10 and up are the wide or half-width
// buttons, and 2 to 9 fill the two-column grid.
QImage toolSlot(const std::string& group, int slot, State s, int w, int h) {
    const GroupArt* g = FindGroupByName(group);
    if (slot == 1) { // the group's title: the same in every state, it has no action
        QImage img = Crop(EditorBack(), QRect(0, 338, w, h));
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient band(0, 4, 0, 40);
        band.setColorAt(0, QColor(0x3a, 0x3f, 0x46));
        band.setColorAt(1, QColor(0x22, 0x25, 0x2a));
        p.fillRect(QRectF(0, 4, 150, 36), band);
        p.fillRect(QRectF(0, 4, 4, 36), theme::Accent);
        p.fillRect(QRectF(0, 40, 150, 1), QColor(0, 0, 0));
        // FindGroupByName may return null; the title band is then drawn without an icon or a
        // title.
        if (g) {
            DrawIcon(p, g->icon, QRectF(10, 8, 28, 28), theme::Accent);
            FittedText(p, QRectF(44, 4, 104, 36), QString::fromLatin1(g->title), 15, theme::Icon,
                       Qt::AlignLeft | Qt::AlignVCenter);
        }
        return img;
    }
    const SlotArt* art = FindSlot(group, slot);
    if (slot >= 10) {
        // The paint group's sliders hold slot 10's usual place; its fill and smart area sit
        // side by side above the title.
        const int top = group == "LAKIEROWANIE" ? 299 : 672;
        const int left = slot == 11 ? 72 : 0;
        QImage img = Crop(EditorBack(), QRect(left, top, w, h));
        QPainter p(&img);
        // A width under 100 gives the half-width layout: for slot 11 with w 70, the plate is 64
        // wide at x 2.
        const bool half = w < 100;
        const QRectF plate(slot == 11 ? 2 : 4, 2, w - (half ? 6 : 11), h - 4);
        Plate(p, plate, s, 6);
        const QPointF press = s == State::On ? QPointF(1, 1) : QPointF(0, 0);
        if (art) {
            const QRectF icon =
                half ? QRectF(plate.x() + 5, 6, 20, h - 12) : QRectF(12, 5, 24, h - 10);
            const QRectF label = half ? QRectF(plate.x() + 28, 2, plate.width() - 30, h - 4)
                                      : QRectF(42, 2, 92, h - 4);
            DrawIcon(p, art->icon, icon.translated(press), InkFor(s));
            FittedText(p, label.translated(press), QString::fromLatin1(art->label), half ? 12 : 13,
                       labelInk(s), Qt::AlignLeft | Qt::AlignVCenter);
        }
        return img;
    }
    // Slots 2 to 9 map onto four rows: slot 2 is row 0 on the left, slot 3 is row 0 on the right,
    // and slot 9 is row 3 on the right.
    const int row = (slot - 2) / 2, column = slot % 2 == 0 ? 0 : 1;
    const QPoint at(column == 0 ? 0 : 72, SlotRowTop[row]);
    QImage img = Crop(EditorBack(), QRect(at, QSize(w, h)));
    QPainter p(&img);
    // A slot with no art shows only its cropped background.
    if (art)
        slotFace(
            p,
            QRectF(PlateLeft[column] - at.x(), PlateRowTop[row] - at.y(), PlateWidth, PlateHeight),
            s, art->icon, QString::fromLatin1(art->label));
    return img;
}

// The empty socket a slot without an action shows.
QImage blankSlot(int w, int h, int column) {
    // Every blank socket is cut from the second slot row, with its plate drawn 5 pixels down.
    const QPoint at(column == 0 ? 0 : 72, SlotRowTop[1]);
    QImage img = Crop(EditorBack(), QRect(at, QSize(w, h)));
    QPainter p(&img);
    Inset(p, QRectF(PlateLeft[column] - at.x(), 5, PlateWidth, PlateHeight), 6,
          QColor(0x13, 0x15, 0x17));
    return img;
}

QImage zoomOrMove(bool zoom, State s, int w, int h) {
    const int column = zoom ? 0 : 1;
    const QPoint at(zoom ? 0 : 72, ZoomRowTop);
    QImage img = Crop(EditorBack(), QRect(at, QSize(w, h)));
    QPainter p(&img);
    slotFace(p, QRectF(PlateLeft[column] - at.x(), ZoomPlateTop - at.y(), PlateWidth, PlateHeight),
             s, zoom ? Icon::Zoom : Icon::Hand,
             zoom ? QStringLiteral("Zoom") : QStringLiteral("Pan"));
    return img;
}

QImage groupButton(const GroupArt& g, State s, int w, int h) {
    // The same nine lefts appear as GroupLefts in Backgrounds.cpp; order gives each button code
    // its socket, and a code not listed keeps the first left.
    constexpr int Lefts[] = {295, 355, 419, 482, 549, 612, 673, 737, 808};
    const char* order[] = {"MZ", "ZL", "ML", "MP", "MN", "MA", "MF", "MB", "KN"};
    int left = Lefts[0];
    for (int k = 0; k < 9; ++k)
        if (std::string(order[k]) == g.button) left = Lefts[k];
    QImage img = Crop(EditorBack(), QRect(left, 91, w, h));
    QPainter p(&img);
    const QRectF plate(2, 2, w - 4, h - 4);
    Plate(p, plate, s, 7);
    DrawIcon(p, g.icon, QRectF(13, 6, w - 26, 27), InkFor(s));
    FittedText(p, QRectF(3, 35, w - 6, 13), QString::fromLatin1(g.label), 10, labelInk(s));
    return img;
}

QImage smallButton(const QImage& back, const QRect& at, State s, Icon icon, const QRectF& iconBox,
                   qreal radius) {
    QImage img = Crop(back, at);
    QPainter p(&img);
    // The plate is inset one pixel on each side, so the cropped background shows at its corners.
    Plate(p, QRectF(1, 1, at.width() - 2, at.height() - 2), s, radius);
    DrawIcon(p, icon, iconBox.translated(s == State::On ? QPointF(1, 1) : QPointF(0, 0)),
             InkFor(s));
    return img;
}

QImage trackDisplay(int w, int h) {
    QImage img = Crop(EditorBack(), QRect(901, 25, w, h));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    Inset(p, QRectF(1, 1, w - 2, h - 2), 5, QColor(0x0c, 0x0d, 0x0f));
    const QRectF glass(7, 5, w - 14, h - 10);
    Inset(p, glass, 3, theme::Lcd);
    QLinearGradient sheen(glass.topLeft(), glass.bottomLeft());
    sheen.setColorAt(0, QColor(255, 255, 255, 80));
    sheen.setColorAt(0.45, QColor(255, 255, 255, 0));
    sheen.setColorAt(1, QColor(120, 50, 0, 50));
    p.fillRect(glass.adjusted(1, 1, -1, -1), sheen);
    FittedText(p, QRectF(10, 5, 40, 9), QStringLiteral("TRACK"), 7, QColor(0x7a, 0x45, 0x08),
               Qt::AlignLeft | Qt::AlignVCenter);
    return img;
}

QImage windowButton(bool close, State s, int w, int h) {
    // Both window buttons come from the header's top row: minimise at x 992 and close at 1008.
    QImage img = Crop(EditorBack(), QRect(close ? 1008 : 992, 0, w, h));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Only the hovered close button replaces the plate with a red face.
    if (close && s == State::Hover) {
        p.setPen(QPen(QColor(0x08, 0x09, 0x0a), 1));
        p.setBrush(QColor(0xd9, 0x3b, 0x2b));
        p.drawRoundedRect(QRectF(1.5, 1.5, w - 3, h - 3), 3, 3);
    } else {
        Plate(p, QRectF(1, 1, w - 2, h - 2), s, 3);
    }
    DrawIcon(p, close ? Icon::Close : Icon::Minimise, QRectF(4, 4, w - 8, h - 8),
             s == State::Off ? theme::Icon : QColor(Qt::white), false);
    return img;
}

// OK and CANCEL of a tool window; "on" is also their resting picture.
QImage dialogButton(const QString& window, bool ok, State s, int w, int h) {
    const QImage* back = &ColourBack();
    QPoint at = ok ? QPoint(0, 262) : QPoint(31, 262);
    if (window == "FELGI") {
        back = &ElementsBack();
        at = ok ? QPoint(0, 212) : QPoint(31, 212);
    } else if (window == "NAPIS") {
        back = &TextEditorBack();
        at = ok ? QPoint(9, 99) : QPoint(47, 99);
    }
    // The on state is shown as off, so pressing does not change the picture.
    const State look = s == State::On ? State::Off : s;
    QImage img = Crop(*back, QRect(at, QSize(w, h)));
    QPainter p(&img);
    Plate(p, QRectF(2, 2, w - 4, h - 4), look, 5);
    if (ok)
        DrawIcon(p, Icon::Check, QRectF(7, 6, w - 14, h - 12), InkFor(look));
    else
        FittedText(p, QRectF(4, 2, w - 8, h - 4), QStringLiteral("Cancel"), 12, InkFor(look));
    return img;
}

} // namespace

// The state suffix is stripped first; a name without one keeps the off state and its full text.
QImage DrawButton(const QString& fullName, int w, int h) {
    QString name = fullName;
    State s = State::Off;
    if (name.endsWith("_HOVER")) {
        s = State::Hover;
        name.chop(6);
    } else if (name.endsWith("_ON")) {
        s = State::On;
        name.chop(3);
    } else if (name.endsWith("_OFF")) {
        name.chop(4);
    }

    if (name == "RES_EDITMAIN_TOOL_0") return blankSlot(w, h, 0);
    if (name == "RES_EDITMAIN_TOOL_1") return blankSlot(w, h, 1);
    if (name.startsWith("RES_EDITMAIN_") && name.endsWith("_TOOLS")) {
        // Index 13 skips "RES_EDITMAIN_" and the extra 6 drop "_TOOLS"; the trailing digits are
        // then split off, so "LAKIEROWANIE10" gives group "LAKIEROWANIE" and slot 10, while a name
        // without digits gives toInt of an empty string, which is 0.
        const QString groupSlot = name.mid(13, name.size() - 13 - 6);
        int digits = 0;
        while (digits < groupSlot.size() && groupSlot.at(groupSlot.size() - 1 - digits).isDigit())
            ++digits;
        return toolSlot(groupSlot.left(groupSlot.size() - digits).toStdString(),
                        groupSlot.right(digits).toInt(), s, w, h);
    }
    if (name.startsWith("RES_EDITMAIN_")) {
        const QString caption = name.mid(13);
        if (const GroupArt* g = FindGroupByButton(caption.toStdString()))
            // "on" doubles as the resting picture of a group button.
            return groupButton(*g, s == State::On ? State::Off : s, w, h);
        // Buttons PLAYER1 to PLAYER5 share the top row at y 28, each at its own left edge and with
        // its own icon.
        const Icon player[] = {Icon::Play, Icon::Stop, Icon::Pause, Icon::Next, Icon::FolderOpen};
        const int playerLeft[] = {742, 783, 825, 866, 983};
        for (int k = 0; k < 5; ++k)
            if (caption == "PLAYER" + QString::number(k + 1))
                return smallButton(EditorBack(), QRect(playerLeft[k], 28, w, h), s, player[k],
                                   QRectF(9, 7, w - 18, h - 14), 5);
        if (caption == "PLAYER6") return trackDisplay(w, h);
        if (caption == "X1") return windowButton(false, s, w, h);
        if (caption == "X2") return windowButton(true, s, w, h);
        if (caption == "UNDO" || caption == "REDO")
            return smallButton(EditorBack(), QRect(caption == "UNDO" ? 560 : 601, 28, w, h), s,
                               caption == "UNDO" ? Icon::Undo : Icon::Redo,
                               QRectF(9, 7, w - 18, h - 14), 5);
        if (caption == "ZOOM") return zoomOrMove(true, s, w, h);
        if (caption == "MOVE") return zoomOrMove(false, s, w, h);
    }
    if (name == "RES_HELP")
        return smallButton(EditorBack(), QRect(985, 151, w, h), s, Icon::Help,
                           QRectF(6, 5, w - 12, h - 10), 4);
    if (name == "RES_JEDEN")
        return smallButton(EditorBack(), QRect(158, 150, w, h), s, Icon::OneToOne,
                           QRectF(4, 4, w - 8, h - 8), 4);
    if (name == "RES_CALOSC")
        return smallButton(EditorBack(), QRect(158, 177, w, h), s, Icon::FitView,
                           QRectF(4, 4, w - 8, h - 8), 4);
    // dialogButton switches only on "FELGI" and "NAPIS"; "COLOR" takes its default, the colour
    // window's back.
    for (const char* window : {"COLOR", "FELGI", "NAPIS"}) {
        const QString stem = QStringLiteral("RES_") + window + "_";
        if (name == stem + "OK") return dialogButton(window, true, s, w, h);
        if (name == stem + "CANCEL") return dialogButton(window, false, s, w, h);
    }
    // Any name matched by none of the branches gives a null image.
    return {};
}

} // namespace artwork
