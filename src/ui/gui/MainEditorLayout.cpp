// The main window's controls, created in their fixed order: that order is also the order
// of skinning, slot numbering and BounceUpAll.
#include "ui/gui/MainEditor.h"

#include "render/gui/GLFuncs.h"
#include "render/gui/GLPanel.h"
#include "state/EditorState.h"
#include "ui/gui/ButtonImage.h"
#include "ui/gui/PictureLabel.h"

#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSizeGrip>
#include <QTimer>

namespace {
// A picture label at design coordinates. Unlike buttons it is not recorded in imageButtons_, so
// BounceUpAll never touches it.
QLabel* makeImage(QWidget* parent, int x, int y, int w, int h, bool visible = true) {
    auto* label = new PictureLabel(parent);
    label->setGeometry(x, y, w, h);
    label->setVisible(visible);
    return label;
}
} // namespace

// Every button joins imageButtons_ in creation order, and each one captioned TOOLS also joins
// toolSlots_, which numbers the slots.
TButtonImage* TMainEditor::makeButton(QWidget* parent, int x, int y, int w, int h,
                                      const char* caption, bool push) {
    auto* button = new TButtonImage(parent);
    button->setGeometry(x, y, w, h);
    button->SetCaption(QString::fromLatin1(caption));
    button->BounceUp = push;
    imageButtons_.push_back(button);
    if (button->Caption() == "TOOLS") toolSlots_.push_back(button);
    return button;
}

void TMainEditor::createControls() {
    // With nullptr at index 0, the first TOOLS button lands at index 1.
    toolSlots_.push_back(nullptr); // slots count from 1
    QWidget* w = this;
    ImageBack = new PictureLabel(w);
    ImageBack->setGeometry(0, 0, 1024, 768);
    ImageBack->setMouseTracking(true);
    // Mouse tracking delivers moves with no button pressed, and the filter hands the background's
    // events to the editor's eventFilter.
    ImageBack->installEventFilter(this);

    ButtonImage1 = makeButton(w, 742, 28, 35, 30, "PLAYER1", true);
    ButtonImage2 = makeButton(w, 783, 28, 35, 30, "PLAYER2", true);
    ButtonImage3 = makeButton(w, 825, 28, 35, 30, "PLAYER3", true);
    ButtonImage4 = makeButton(w, 866, 28, 35, 30, "PLAYER4", true);
    ButtonImage5 = makeButton(w, 983, 28, 35, 30, "PLAYER5", true);
    ButtonImage6 = makeButton(w, 901, 25, 82, 49, "PLAYER6", true);
    ButtonImage6->SetEnabled(false);
    ButtonImage7 = makeButton(w, 419, 91, 55, 55, "ML", true);
    ButtonImage8 = makeButton(w, 482, 91, 55, 55, "MP", true);
    ButtonImage9 = makeButton(w, 549, 91, 55, 55, "MN", true);
    ButtonImage10 = makeButton(w, 673, 91, 55, 55, "MF", true);
    ButtonImage11 = makeButton(w, 737, 91, 55, 55, "MB", true);
    ButtonImage12 = makeButton(w, 612, 91, 55, 55, "MA", true);
    ButtonImage13 = makeButton(w, 295, 91, 55, 55, "MZ", true);
    // From here the TOOLS buttons become slots 1 to 9 in order: ButtonImage14 is slot 1 and
    // ButtonImage22 is slot 9; ZOOM and MOVE are not slots.
    ButtonImage14 = makeButton(w, 0, 338, 129, 30, "TOOLS", true);
    ButtonImage15 = makeButton(w, 0, 382, 72, 58, "TOOLS", false);
    ButtonImage16 = makeButton(w, 72, 382, 70, 58, "TOOLS", false);
    ButtonImage17 = makeButton(w, 0, 436, 72, 58, "TOOLS", false);
    ButtonImage18 = makeButton(w, 72, 436, 70, 58, "TOOLS", false);
    ButtonImage19 = makeButton(w, 0, 494, 72, 58, "TOOLS", false);
    ButtonImage20 = makeButton(w, 72, 494, 70, 58, "TOOLS", false);
    ButtonImage21 = makeButton(w, 0, 552, 72, 58, "TOOLS", false);
    ButtonImage22 = makeButton(w, 72, 552, 70, 58, "TOOLS", false);
    ButtonImage23 = makeButton(w, 0, 609, 72, 58, "ZOOM", false);
    ButtonImage24 = makeButton(w, 72, 609, 70, 58, "MOVE", false);
    ButtonImage25 = makeButton(w, 992, 0, 16, 16, "X1", true);
    ButtonImage26 = makeButton(w, 1008, 0, 16, 16, "X2", true);

    Label1 = new QLabel(QStringLiteral("Label1"), w);
    Label1->setGeometry(8, 72, 113, 17);
    Label1->hide();

    ButtonImage27 = makeButton(w, 355, 91, 55, 55, "ZL", true);
    ButtonImage28 = makeButton(w, 808, 91, 55, 55, "KN", true);

    Image1 = makeImage(w, 771, 58, 130, 21);
    Image2 = makeImage(w, 784, 62, 29, 16);
    Image1->installEventFilter(this); // the volume slider
    Image2->installEventFilter(this);

    Label2 = new QLabel(w);
    Label2->setGeometry(912, 32, 65, 33);
    Label2->setAlignment(Qt::AlignCenter);
    QFont trackFont(QStringLiteral("Tahoma"));
    trackFont.setPixelSize(24);
    trackFont.setBold(true);
    Label2->setFont(trackFont);
    QPalette trackColours = Label2->palette(); // the number keeps its colour while disabled
    trackColours.setColor(QPalette::Disabled, QPalette::WindowText,
                          trackColours.color(QPalette::Active, QPalette::WindowText));
    Label2->setPalette(trackColours);

    // The four sliders start hidden; LoadTools shows them only in the lacquer group.
    Image3 = makeImage(w, 0, 672, 142, 29, false);
    Image4 = makeImage(w, 0, 712, 142, 35, false);
    Image5 = makeImage(w, 118, 680, 9, 14, false);
    Image6 = makeImage(w, 118, 725, 9, 14, false);

    // These two are slots 10 and 11, placed by LoadTools; SmartAreaSlot starts outside the window
    // at x -200.
    ButtonImage29 = makeButton(w, 0, 672, 145, 33, "TOOLS", false);
    SmartAreaSlot = makeButton(w, -200, 299, 73, 33, "TOOLS", false);

    // The drawing panel is a GL window of its own, held in Panel1's place.
    Panel1Window = new TGLPanel();
    // Panel1 is the container widget laid out among the controls. Panel1Window is the GL window
    // inside it, and Qt gives the container ownership of that window.
    Panel1 = QWidget::createWindowContainer(Panel1Window, w);
    Panel1->setGeometry(162, 154, 847, 601);

    ScrollBarX = new QScrollBar(Qt::Horizontal, w);
    ScrollBarX->setGeometry(168, 760, 833, 9);
    ScrollBarX->setPageStep(0);
    ScrollBarX->hide();
    ScrollBarY = new QScrollBar(Qt::Vertical, w);
    ScrollBarY->setGeometry(1008, 160, 9, 585);
    ScrollBarY->setPageStep(0);
    ScrollBarY->setValue(9);
    ScrollBarY->hide();

    Button1 = new QPushButton(QStringLiteral("+"), w);
    Button1->setGeometry(8, 48, 17, 17);
    Button1->hide();
    Button2 = new QPushButton(QStringLiteral("-"), w);
    Button2->setGeometry(32, 48, 17, 17);
    Button2->hide();

    ListBox1 = new QListWidget(w);
    ListBox1->setGeometry(400, 8, 281, 65);
    ListBox1->hide();

    // The two small buttons sit over the GL panel's corners, so their panels are native
    // windows stacked above it.
    Panel2 = new QWidget(w);
    // It sits 4 pixels up and left of Panel1's corner at 162, 154, so the button overlaps the
    // panel.
    Panel2->setGeometry(158, 150, 27, 26);
    Panel2->setAttribute(Qt::WA_NativeWindow);
    ButtonImage30 = makeButton(Panel2, 0, 0, 27, 26, "JEDEN", true);
    // Undo and redo, in the free part of the title bar left of the player.
    ButtonImage32 = makeButton(w, 560, 28, 35, 30, "UNDO", true);
    ButtonImage33 = makeButton(w, 601, 28, 35, 30, "REDO", true);

    Edit1 = new QLineEdit(QStringLiteral("Edit1"), w);
    // Though it sits outside the window at x -200, it still keeps the keyboard focus given below.
    Edit1->setGeometry(-200, 112, 113, 21);

    Panel3 = new QWidget(w);
    Panel3->setGeometry(985, 151, 24, 25);
    Panel3->setAttribute(Qt::WA_NativeWindow);
    ButtonImage31 = makeButton(Panel3, 0, 0, 24, 25, "HELP", false);
    // Fit, under 1:1 over the panel's left edge, where the picture rarely has its subject.
    FitPanel = new QWidget(w);
    // At y 177, just under Panel2, which ends at 150 + 26 = 176.
    FitPanel->setGeometry(158, 177, 27, 26);
    FitPanel->setAttribute(Qt::WA_NativeWindow);
    FitButton = makeButton(FitPanel, 0, 0, 27, 26, "CALOSC", true);
    // Raised only after all three exist, so each native panel stacks above the GL container.
    Panel2->raise();
    Panel3->raise();
    FitPanel->raise();

    // A frameless window's handle for resizing, in the corner right of the panel's frame.
    SizeGrip = new QSizeGrip(w);
    // Its right and bottom edges meet 1024 by 768: 1010 + 14 and 756 + 12.
    SizeGrip->setGeometry(1010, 756, 14, 12);

    // What follows the window's right edge; the drawing panel and its scroll bars grow.
    for (QWidget* c : std::initializer_list<QWidget*>{
             ButtonImage1, ButtonImage2, ButtonImage3, ButtonImage4, ButtonImage5, ButtonImage6,
             ButtonImage25, ButtonImage26, Image1, Image2, Label2, Panel3})
        anchored_.push_back({c, Anchor::Right});
    // Each control keeps its anchor for every later layout; layoutControls moves all of them by
    // the change in growth.
    anchored_.push_back({Panel1, Anchor::Grow});
    anchored_.push_back({ScrollBarX, Anchor::GrowWide});
    anchored_.push_back({ScrollBarY, Anchor::GrowTall});
    anchored_.push_back({SizeGrip, Anchor::Corner});
    // The tool column rises in a window shorter than the design.
    for (QWidget* c : std::initializer_list<QWidget*>{
             ButtonImage14, ButtonImage15, ButtonImage16, ButtonImage17, ButtonImage18,
             ButtonImage19, ButtonImage20, ButtonImage21, ButtonImage22, ButtonImage23,
             ButtonImage24, ButtonImage29, SmartAreaSlot, Image3, Image4, Image5, Image6})
        anchored_.push_back({c, Anchor::Column});

    // Created but not started here, with 50 ms and 1000 ms between ticks.
    Timer1 = new QTimer(this);
    Timer1->setInterval(50);
    Timer2 = new QTimer(this);
    Timer2->setInterval(1000);

    // Only Edit1 takes the keyboard, so it sees every key typed in the window.
    for (QWidget* child : findChildren<QWidget*>())
        if (child != Edit1) child->setFocusPolicy(Qt::NoFocus);
}

// Each move goes from the current growth_ to the new one, so every anchored control must still
// stand where growth_ put it. The null background check makes the first call lay out and paint
// even when the growth is unchanged.
void TMainEditor::layoutControls() {
    const LayoutGrowth to = GrowthFor(width(), height());
    if (to == growth_ && !ImageBack->pixmap().isNull()) return;
    for (const auto& [control, anchor] : anchored_) {
        const QRect g = control->geometry();
        const LayoutRect r =
            ShiftControl({g.x(), g.y(), g.width(), g.height()}, anchor, growth_, to);
        control->setGeometry(r.X, r.Y, r.W, r.H);
    }
    // Stored only after every control has moved, since ShiftControl above needs the old value.
    growth_ = to;
    // The background grows by the same DX and DY and is then repainted to that size.
    ImageBack->setGeometry(0, 0, EditorDesignWidth + to.DX, EditorDesignHeight + to.DY);
    paintBack();

    syncPanelSize();
}

// For a control added after createControls: it is given at design coordinates, shifted from no
// growth to the current growth_, and recorded so later layouts keep moving it.
void TMainEditor::AnchorControl(QWidget* control, Anchor anchor) {
    const QRect g = control->geometry();
    const LayoutRect r = ShiftControl({g.x(), g.y(), g.width(), g.height()}, anchor, {}, growth_);
    control->setGeometry(r.X, r.Y, r.W, r.H);
    anchored_.push_back({control, anchor});
}

void TMainEditor::syncPanelSize() {
    // A picture being rendered has the view and the projection to itself: the new size is
    // taken once it is done.
    if (state_.RenderingPicture) {
        // Retried every 50 ms until rendering ends; the size read then is the panel's latest.
        QTimer::singleShot(50, this, &TMainEditor::syncPanelSize);
        return;
    }
    state_.View.SetPanelSize(Panel1->width(), Panel1->height());
    // The projection is set only when a GL surface exists and its context can be made current; the
    // view size and the redraw mark are set either way.
    if (HasGLSurface() && MakeGLCurrent()) SetOrtho2D(Panel1->width(), Panel1->height());
    state_.Redraw.Mark();
}

void TMainEditor::paintBack() {
    // Nothing is painted until the first back picture is loaded; its pixel ratio sets the ratio of
    // the whole background.
    if (backPictures_[0].isNull()) return;
    const qreal ratio = backPictures_[0].devicePixelRatio();
    QPixmap shown(QSize(ImageBack->width(), ImageBack->height()) * ratio);
    shown.setDevicePixelRatio(ratio);
    QPainter p(&shown);
    for (const BackPiece& piece : EditorBackPieces(ImageBack->width(), ImageBack->height())) {
        const QImage& picture = backPictures_[size_t(piece.Picture)];
        if (picture.isNull()) continue;
        // Source rectangles are in logical pixels, scaled by each picture's own ratio: at ratio 2,
        // a source of 10, 0, 20, 5 is cut at 20, 0, 40, 10.
        const LayoutRect& s = piece.Source;
        const LayoutRect& d = piece.Dest;
        const qreal r = picture.devicePixelRatio();
        QPixmap source =
            QPixmap::fromImage(picture.copy(QRectF(s.X * r, s.Y * r, s.W * r, s.H * r).toRect()));
        source.setDevicePixelRatio(r);
        // The piece is tiled, so a destination larger than its source repeats it.
        p.drawTiledPixmap(QRect(d.X, d.Y, d.W, d.H), source);
    }
    p.end();
    ImageBack->setPixmap(shown);
}
