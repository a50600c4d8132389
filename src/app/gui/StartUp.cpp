#include "app/gui/StartUp.h"

#include "app/AppDir.h"
#include "app/gui/FormBack.h"
#include "app/LangText.h"
#include "elements/gui/ColorChooser.h"
#include "elements/gui/ElementsChooser.h"
#include "elements/gui/NapisEditor.h"
#include "photo/gui/PictureOutput.h"
#include "project/gui/ProjectActions.h"
#include "retouch/gui/SmartToolInput.h"
#include "ui/gui/BrushSliders.h"
#include "ui/gui/EditorKeys.h"
#include "ui/gui/MainEditor.h"
#include "ui/gui/PanelInput.h"
#include "ui/gui/PolygonQuestion.h"
#include "ui/gui/ToolDispatch.h"
#include "ui/gui/ToolFeedback.h"
#include "ui/gui/UndoRedo.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSessionManager>
#include <QTimer>
#include <QWindow>

#include <algorithm>

Program::Program(const ResourceModule& resources) : Resources(resources) {
}

// Windows go before the state they refer to.
Program::~Program() {
    MainEditor.reset();
    NapisEditor.reset();
    ElementsChooser.reset();
    ColorChooser.reset();
    FormBack.reset();
}

void Program::Start() {
    FormBack = std::make_unique<TFormBack>(*this);
    Cursors.Load(AppDir() + "data/cursors/", FormBack->devicePixelRatioF());
    FormBack->setCursor(Cursors.Cursor(32));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    FormBack->setGeometry(screen);
    FormBack->show();
}

namespace {
void keepAbove(QWidget& window, QWidget& owner) {
    window.winId();
    owner.winId();
    window.windowHandle()->setTransientParent(owner.windowHandle());
}
} // namespace

void Program::CreateWindows() {
    LangIni.Load(AppDir() + "lang.ini");
    ColorChooser = std::make_unique<TColorChooser>(State, LangIni, Resources);
    ElementsChooser = std::make_unique<TElementsChooser>(State, LangIni, Resources);
    NapisEditor = std::make_unique<TNapisEditor>(State, LangIni, Resources);
    MainEditor =
        std::make_unique<TMainEditor>(State, LangIni, Resources, FormBack.get(), *ColorChooser);
    MainEditor->Cursors = &Cursors;
    Dispatch = new ToolDispatch(*MainEditor, State, LangIni,
                                {ElementsChooser.get(), ColorChooser.get(), NapisEditor.get()});
    Input = new PanelInput(*MainEditor, State);
    Input->Mouse.OpenColourChooser = [this] { Dispatch->OpenColourChooser(); };
    Input->Mouse.AskClosePolygon = [this] { return AskClosePolygon(LangIni, MainEditor.get()); };
    new BrushSliders(*MainEditor, State); // builds the start brush; owned by the editor
    new UndoRedo(*MainEditor, State);     // owned by the editor
    new EditorKeys(*MainEditor, State, *Dispatch, *Input);              // owned by the editor
    auto* feedback = new ToolFeedback(*MainEditor, State, LangIni);     // owned by the editor
    auto* smart = new SmartToolInput(*MainEditor, State, Input->Mouse); // owned by the editor
    smart->ShowHint = [feedback](std::string_view key) { feedback->ShowHint(key); };
    Dispatch->StartSmartTool = [smart] { smart->Restart(); };
    Project = new ProjectActions(*MainEditor, State, LangIni, feedback,
                                 [this] { MainEditor->Timer1Timer(); });
    Dispatch->Project = Project;
    Dispatch->ShowHint = [feedback](std::string_view key) { feedback->ShowHint(key); };
    Dispatch->Output->Saved = [this, feedback](const QString& path) {
        Project->PictureSaved(path);
        feedback->ShowHintText(
            QString::fromStdString(LangText(LangIni, "PodpowiedzZapisano")).arg(path));
    };
    Dispatch->Output->Printed = [this, feedback](const QString& where) {
        feedback->ShowHintText(
            QString::fromStdString(LangText(LangIni, "PodpowiedzWydrukowano")).arg(where));
    };
    Dispatch->Output->PhotoPath = [this] { return Project->PhotoPath(); };
    MainEditor->HasUnsavedWork = [this] { return Project->Modified(); };
    MainEditor->ConfirmDiscard = [this] { return Project->ConfirmDiscard(); };
    // Logging out asks like quitting does; without a chance to ask, the recovery copy keeps
    // the work for the next start.
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, Project,
                     [this](QSessionManager& manager) {
                         if (!Project->Modified()) return;
                         if (manager.allowsInteraction()) {
                             if (!Project->ConfirmDiscard()) manager.cancel();
                             manager.release();
                         } else {
                             Project->KeepRecoveryCopy();
                         }
                     });

    // A click on the backdrop must never bury the editor, nor the editor its tool windows.
    keepAbove(*MainEditor, *FormBack);
    keepAbove(*ColorChooser, *MainEditor);
    keepAbove(*ElementsChooser, *MainEditor);
    keepAbove(*NapisEditor, *MainEditor);

    const QCursor windowCursor = Cursors.Cursor(32);
    for (QWidget* w :
         {static_cast<QWidget*>(MainEditor.get()), MainEditor->Panel2, MainEditor->Panel3,
          MainEditor->FitPanel, static_cast<QWidget*>(ElementsChooser.get()),
          static_cast<QWidget*>(ColorChooser.get()), static_cast<QWidget*>(NapisEditor.get()),
          static_cast<QWidget*>(FormBack.get())})
        w->setCursor(windowCursor);

    // The editor fills the screen's available area (the window manager maximises it);
    // un-maximised it has its design size, centred on the screen.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect whole = screen->geometry();
    // A screen shorter than the design: restored, the editor still fits on it.
    MainEditor->resize(EditorDesignWidth, std::clamp(screen->availableGeometry().height(),
                                                     EditorMinHeight, EditorDesignHeight));
    const int left = std::max(0, whole.x() + (whole.width() - MainEditor->width()) / 2);
    const int top = std::max(0, whole.y() + (whole.height() - MainEditor->height()) / 2);
    MainEditor->move(left, top);
    MainEditor->showMaximized();
    MainEditor->raise();
    MainEditor->activateWindow();

    // Work a crash left behind is offered first; a file named on the command line then opens
    // after the usual question.
    QTimer::singleShot(0, MainEditor.get(), [this] {
        Project->OfferRecovery();
        if (!StartPhoto.isEmpty()) Dispatch->OpenPhotoPath(StartPhoto);
    });
}
