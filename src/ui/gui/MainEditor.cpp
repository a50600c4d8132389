#include "ui/gui/MainEditor.h"

#include "app/AppDir.h"
#include "app/gui/FormBack.h"
#include "app/LangText.h"
#include "elements/gui/ColorChooser.h"
#include "music/AudioLibrary.h"
#include "music/MusicPlayer.h"
#include "render/gui/FrameComposer.h"
#include "render/gui/GLFuncs.h"
#include "render/gui/GLPanel.h"
#include "state/EditorState.h"
#include "state/ToolGroups.h"
#include "ui/gui/ButtonImage.h"
#include "ui/gui/ButtonSkin.h"
#include "ui/gui/MessageBoxes.h"
#include "ui/gui/ResourceModule.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QSizeGrip>
#include <QTimer>
#include <QUrl>
#include <QWindow>

const QString TMainEditor::HiddenText = QStringLiteral("www.carstyler.example");

TMainEditor::TMainEditor(EditorState& state, const IniFile& langIni,
                         const ResourceModule& resources, TFormBack* formBack,
                         TColorChooser& colorChooser)
    : QWidget(nullptr, Qt::Dialog | Qt::FramelessWindowHint), state_(state), langIni_(langIni),
      resources_(resources), formBack_(formBack), colorChooser_(colorChooser) {
    setWindowTitle(QStringLiteral("CarStyler"));
    setMinimumSize(EditorDesignWidth, EditorMinHeight);
    resize(EditorDesignWidth, EditorDesignHeight);
    createControls();

    connect(ButtonImage1, &TButtonImage::OnClick, this, &TMainEditor::ButtonImage1Click);
    connect(ButtonImage2, &TButtonImage::OnClick, this, &TMainEditor::ButtonImage2Click);
    connect(ButtonImage3, &TButtonImage::OnClick, this, &TMainEditor::ButtonImage3Click);
    connect(ButtonImage4, &TButtonImage::OnClick, this, &TMainEditor::ButtonImage4Click);
    connect(ButtonImage5, &TButtonImage::OnClick, this, &TMainEditor::ButtonImage5Click);
    connect(ButtonImage25, &TButtonImage::OnClick, this, &TMainEditor::ButtonImage25Click);
    connect(ButtonImage26, &TButtonImage::OnClick, this, &TMainEditor::ButtonImage26Click);
    connect(ButtonImage31, &TButtonImage::OnClick, this, &TMainEditor::ButtonImage31Click);
    connect(Edit1, &QLineEdit::textChanged, this, &TMainEditor::Edit1Change);
    for (const ToolGroupRow& group : ToolGroups)
        connect(GroupButton(group), &TButtonImage::OnClick, this,
                [this, &group] { groupButtonClick(group); });

    FormCreate();
    setAcceptDrops(true);
    // The GL panel is a window of its own: files dropped on it arrive there.
    Panel1Window->installEventFilter(this);
}

TMainEditor::~TMainEditor() = default;

void TMainEditor::FormCreate() {
    SkinWindowButtons(*this, resources_, langIni_, QStringLiteral("EDITMAIN"));
    ScanPlaylist();
    OpenAudio(); // without the library or a device the player stays silent
    LoadTools(ToolGroup::Photo);

    const qreal ratio = devicePixelRatioF();
    const QImage back = resources_.Bitmap(QStringLiteral("RES_EDITMAIN_BACK"));
    for (const BackPicture piece : BackPictures)
        backPictures_[size_t(piece)] =
            resources_.ShownBitmap(QString::fromLatin1(BackPictureName(piece)), ratio);
    Image2->setPixmap(QPixmap::fromImage(resources_.ShownPng(QStringLiteral("VOLUME_BAR"), ratio)));
    const QString volume = QString::fromStdString(LangText(langIni_, "Glosnosc"));
    const QString size = QString::fromStdString(LangText(langIni_, "Wielkosc"));
    const QString softness = QString::fromStdString(LangText(langIni_, "Miekkosc"));
    Image2->setToolTip(volume);
    Image1->setToolTip(volume);
    Image3->setToolTip(size);
    Image5->setToolTip(size);
    Image4->setToolTip(softness);
    Image6->setToolTip(softness);
    Image2->move(Image1->x() + Image1->width() - 65, Image2->y()); // full volume
    const QPixmap knob = QPixmap::fromImage(resources_.ShownPng(QStringLiteral("BAR"), ratio));
    Image5->setPixmap(knob);
    Image6->setPixmap(knob);
    Image3->setPixmap(
        QPixmap::fromImage(resources_.ShownBitmap(QStringLiteral("SUWNICA1"), ratio)));
    Image4->setPixmap(
        QPixmap::fromImage(resources_.ShownBitmap(QStringLiteral("SUWNICA2"), ratio)));
    Image1->setPixmap(
        QPixmap::fromImage(resources_.ShownBitmap(QStringLiteral("VOLUME_SCROOL"), ratio)));

    InitGLSurface(Panel1->width(), Panel1->height(), Panel1Window); // failure: empty panel
    Frame = new FrameComposer(state_, this);
    // The back tiles take the 1x pixels whatever the screen shows: the panel's output must not
    // depend on the screen's scale.
    Frame->CreateBackTiles(back, Panel1->pos());

    // Colour templates: black for the layers, white for new elements; their field markers
    // start at opposite corners of the colour chooser's field.
    const QRect field = colorChooser_.Image3->geometry();
    state_.Colours.SetDefaultLayer(
        TColourState{.FieldMarkerX = field.width() - 1, .FieldMarkerY = field.height() - 1});
    state_.Colours.SetDefaultElement(
        TColourState{.Rgb = 0xFFFFFF, .FieldMarkerX = field.left(), .FieldMarkerY = field.top()});

    layoutControls(); // the background, and the panel if the window is already larger
    CreatePanelLayers(state_.Layers);
    // Photos decode into these two blocks in turn (each becomes the photo layer's memory and
    // hands the other back): their pages are made now, behind the intro. A page first written
    // during an open can cost a millisecond or more on a virtual machine.
    state_.PhotoBlock.TouchPages();
    state_.Layers.Photo()->TouchPages();
    SetClearColor(0.5f, 1.0f, 0.5f, 1.0f);
    connect(Timer1, &QTimer::timeout, this, &TMainEditor::Timer1Timer);
    Timer1->start();
    // Silent when missing; pictures left out for an unreadable thumbnail are named once, when
    // the window is up.
    const std::vector<std::string> skipped =
        LoadCatalogue(state_.Catalogue, AppDir() + "data/data.ini");
    if (!skipped.empty())
        QTimer::singleShot(0, this, [this, skipped] { showSkippedPictures(skipped); });
    StartFirstTrack();
    connect(Timer2, &QTimer::timeout, this, &TMainEditor::Timer2Timer);
    Timer2->start();
}

void TMainEditor::showSkippedPictures(const std::vector<std::string>& paths) {
    constexpr size_t Named = 5; // a whole broken folder would not fit on the screen
    QStringList names;
    for (size_t i = 0; i < paths.size() && i < Named; ++i)
        names << QString::fromStdString(paths[i]);
    if (paths.size() > Named) names << QStringLiteral("(+%1)").arg(paths.size() - Named);
    ShowErrorText(langIni_, QString::fromStdString(LangText(langIni_, "PominieteObrazkiKatalogu"))
                                .replace(QStringLiteral("%1"), names.join(QStringLiteral("\n"))));
}

void TMainEditor::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange && !isEnabled() && windowHandle()) {
        // Qt takes the cursor off a disabled window and again whenever the pointer crosses
        // a child widget; without pointer events on the window it stays put.
        windowHandle()->removeEventFilter(this);
        windowHandle()->installEventFilter(this);
        windowHandle()->setCursor(cursor());
    }
    if (event->type() == QEvent::WindowStateChange && SizeGrip)
        SizeGrip->setVisible(!isMaximized() && !isFullScreen());
    // Restored on its own (a task bar, a pager): the backdrop comes back beneath it.
    if (event->type() == QEvent::WindowStateChange && !isMinimized() && formBack_ &&
        formBack_->isMinimized()) {
        formBack_->showNormal();
        raise();
        activateWindow();
    }
}

void TMainEditor::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    Edit1->setFocus();
    Edit1->selectAll();
}

void TMainEditor::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (ImageBack) layoutControls();
    if (SizeGrip) SizeGrip->setVisible(!isMaximized() && !isFullScreen());
}

void TMainEditor::ButtonImage25Click() {
    if (formBack_) formBack_->showMinimized();
    showMinimized();
}

void TMainEditor::ButtonImage26Click() {
    if (HasUnsavedWork && HasUnsavedWork()) {
        // The save question says what is at stake; a second question would only repeat it.
        if (!ConfirmDiscard || !ConfirmDiscard()) return;
        leaving_ = true; // quitting closes this window too: the answer stands
        Player->StopCurrent();
        QApplication::quit();
        return;
    }
    QMessageBox box(QMessageBox::Question, QString::fromStdString(LangText(langIni_, "Pytanie")),
                    QString::fromStdString(LangText(langIni_, "Wyjscie")),
                    QMessageBox::Yes | QMessageBox::No);
    PlaceOverEditor(box, this); // no owner, but kept above the editor
    if (box.exec() != QMessageBox::Yes) return;
    leaving_ = true;
    Player->StopCurrent();
    QApplication::quit();
}

void TMainEditor::ButtonImage31Click() {
    QDesktopServices::openUrl(
        QUrl::fromLocalFile(QString::fromStdString(AppDir() + "help/index.htm")));
}

void TMainEditor::Edit1Change() {
    if (Edit1->text() == QLatin1String("TALMIR") && state_.Tool.Group() == ToolGroup::Photo &&
        formBack_)
        formBack_->DrawTextPattern(HiddenText);
}

void TMainEditor::ImageBackMouseMove() {
    state_.Pointer.Leave();
}

bool TMainEditor::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Panel1Window && panelDragEvent(event)) return true;
    if (watched == windowHandle() && !isEnabled()) {
        switch (event->type()) {
        case QEvent::Enter:
        case QEvent::Leave:
        case QEvent::MouseMove:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            return true; // a disabled editor takes no pointer input at all
        default:
            break;
        }
    }
    if (watched == ImageBack && event->type() == QEvent::MouseMove) ImageBackMouseMove();
    // A double click on the header maximises the window or gives it its old size back.
    if (watched == ImageBack && event->type() == QEvent::MouseButtonDblClick &&
        static_cast<QMouseEvent*>(event)->position().y() < EditorHeaderHeight) {
        isMaximized() ? showNormal() : showMaximized();
        return true;
    }
    if ((watched == Image1 || watched == Image2) && event->type() == QEvent::MouseMove) {
        const auto* move = static_cast<QMouseEvent*>(event);
        const int x = int(move->position().x());
        if (watched == Image1)
            Image1MouseMove(move->buttons(), x);
        else
            Image2MouseMove(move->buttons(), x);
    }
    return QWidget::eventFilter(watched, event);
}

void TMainEditor::closeEvent(QCloseEvent* event) {
    if (!leaving_ && HasUnsavedWork && HasUnsavedWork() && ConfirmDiscard && !ConfirmDiscard()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
    // Without the editor only the inert black backdrop would be left: end the program.
    QApplication::quit();
}

void TMainEditor::FormClose() {
    Player->Close();
    CloseGLSurface();
    Audio->ReleaseDevice();
}
