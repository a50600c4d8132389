/*
 * Turns the tool panel's clicks into editor actions. A slot click looks up its SlotAction in the
 * current group's table, opens an undo step unless the action starts afresh, settles the buttons
 * and the polygon, then runs the command. Opening a photo goes through the std::function members
 * that the constructor fills with this object's dialogs and boxes. When a project object is set,
 * project file names go to it instead. A tool window disables the editor and holds one undo step
 * open until state_.ChooserCallback runs.
 */
#include "ui/gui/ToolDispatch.h"

#include "app/AppDir.h"
#include "app/LangText.h"
#include "elements/ElementGeometry.h"
#include "elements/gui/ColorChooser.h"
#include "elements/NewElementPlace.h"
#include "elements/RimFit.h"
#include "photo/gui/PictureOutput.h"
#include "photo/PhotoImport.h"
#include "project/gui/ProjectActions.h"
#include "project/ProjectReader.h"
#include "render/DrawingBuffer.h"
#include "retouch/PaintDabs.h"
#include "retouch/PolygonTool.h"
#include "retouch/WorkMask.h"
#include "state/EditorState.h"
#include "ui/DialogFilter.h"
#include "ui/gui/ButtonImage.h"
#include "ui/gui/FileDialogs.h"
#include "ui/gui/MainEditor.h"
#include "ui/gui/MessageBoxes.h"
#include "view/ViewTransform.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QWindow>

#include <memory>
#include <optional>

namespace {

// A null layer is skipped, so a command may clear a layer the state does not have.
void fillAndUpload(TBuffor_Rysowania* layer, uint32_t value) {
    if (!layer) return;
    layer->Fill(value);
    layer->UploadTiles(false);
}

// Maps each import failure to its lang.ini key; any value not listed shows the file-format
// message. Only called for errors other than None.
const char* messageKey(PictureError error) {
    switch (error) {
    case PictureError::Missing:
        return "BrakPliku";
    case PictureError::TooLarge:
        return "DuzaRozdzielczosc";
    case PictureError::Folder:
        return "ZdjecieFolder";
    case PictureError::NotAFile:
        return "ZdjecieNiePlik";
    case PictureError::NoPermission:
        return "ZdjecieBezDostepu";
    case PictureError::Damaged:
        return "ZdjecieUszkodzone";
    default:
        return "FormatPliku";
    }
}

} // namespace

ToolDispatch::ToolDispatch(TMainEditor& editor, EditorState& state, const IniFile& langIni,
                           ToolWindows windows)
    : QObject(&editor), editor_(editor), state_(state), langIni_(langIni), windows_(windows) {
    // Defaults for the open path; openPhoto and openPhotoFile call through these members, so a
    // later replacement takes effect.
    ChoosePhotoFile = [this] { return askPhotoFile(); };
    AskShrinkPhoto = [this](PictureSize photo, PictureSize fitted) {
        return askShrink(photo, fitted);
    };
    // A dropped file follows the same path as OpenPhotoPath, including its check that the editor
    // is enabled.
    editor_.OpenDroppedPhoto = [this](const QString& path) { OpenPhotoPath(path); };
    ShowError = [this](std::string_view key) { ShowErrorBox(langIni_, key); };
    Output = new PictureOutput(
        state_, [this] { editor_.Timer1Timer(); }, &editor_);
    // A text with %1 gets the file's path in native separators there, e.g. C:/cars/a.jpg is shown
    // as C:\cars\a.jpg on Windows; a text without it is shown unchanged.
    ShowFileError = [this](std::string_view key, const QString& file) {
        const QString text = QString::fromStdString(LangText(langIni_, key));
        ShowErrorText(langIni_, text.contains(QLatin1String("%1"))
                                    ? text.arg(QDir::toNativeSeparators(file))
                                    : text);
    };
    // Calls through the member at each error, so a ShowFileError replaced later still receives the
    // save and print errors.
    Output->ShowError = [this](std::string_view key, const QString& file) {
        ShowFileError(key, file);
    };

    // Each slot from 2 to ToolSlotCount passes its own number to SlotClick; slot 1 gets no handler
    // here.
    for (int slot = 2; slot <= ToolSlotCount; ++slot)
        connect(editor_.ToolSlot(slot), &TButtonImage::OnClick, this,
                [this, slot] { SlotClick(slot); });
    connect(editor_.ButtonImage23, &TButtonImage::OnClick, this, &ToolDispatch::ButtonImage23Click);
    connect(editor_.ButtonImage24, &TButtonImage::OnClick, this, &ToolDispatch::ButtonImage24Click);
    connect(editor_.ButtonImage30, &TButtonImage::OnClick, this, &ToolDispatch::ButtonImage30Click);
    // FitButton may be absent, so it is connected only when present.
    if (editor_.FitButton)
        connect(editor_.FitButton, &TButtonImage::OnClick, this, &ToolDispatch::FitClick);
}

// The order holds: the undo step opens before anything changes, the tool mode and polygon are
// settled before the action runs, and the buttons pop up afterwards when the action asks.
void ToolDispatch::SlotClick(int slot) {
    TButtonImage* button = editor_.ToolSlot(slot);
    const SlotAction action = SlotActionFor(state_.Tool.Group(), slot);
    // Whatever the slot changes is one undo step; an open would copy every photo tile into
    // a step the new photo then drops.
    std::optional<EditStep> step;
    if (!action.StartsAfresh()) step.emplace(state_);
    if (slot == 2) {
        state_.Tool.EndMode();
        if (!button->ButtonState()) { // the click raised it: drop an unfinished polygon
            ResetPolygon(state_);
            return;
        }
        // Pressed down: every other button pops up and the action runs with slot 2 kept down.
        editor_.BounceUpAll(button);
    } else {
        editor_.BounceUpAll(button);
        state_.Tool.EndMode();
        // Slots 3 to 5 switch between adding and subtracting without losing the polygon.
        if (slot >= 6) AbandonPolygon(state_);
    }
    // The step object lives until SlotClick returns, so it spans the action.
    run(action);
    if (action.PopsUp()) editor_.BounceUpAll(nullptr);
}

// Layers are cleared before BeginPolygon, so the new outline starts on an empty layer; the tint
// layer is filled with the current tint colour rather than zero.
void ToolDispatch::run(const SlotAction& action) {
    switch (action.Command) {
    case SlotCommand::None:
        break;
    case SlotCommand::Mode:
        state_.Tool.SetMode(action.Mode);
        break;
    case SlotCommand::PolygonAdd:
        // 0 adds to the layer and 1 subtracts, as the PolygonAdd and PolygonSubtract cases pair
        // them.
        BeginPolygon(state_, 0);
        break;
    case SlotCommand::PolygonSubtract:
        BeginPolygon(state_, 1);
        break;
    case SlotCommand::NewSelection:
        fillAndUpload(state_.Layers.Selection(), 0);
        BeginPolygon(state_, 0);
        break;
    case SlotCommand::NewPaintArea:
        fillAndUpload(state_.Layers.PaintArea(), 0);
        BeginPolygon(state_, 0);
        break;
    case SlotCommand::NewTintArea:
        fillAndUpload(state_.Layers.Tint(), state_.Colours.Tint().Rgb);
        BeginPolygon(state_, 0);
        break;
    case SlotCommand::OpenPhoto:
        openPhoto();
        break;
    case SlotCommand::MirrorPhoto:
        MirrorPhoto(state_);
        break;
    case SlotCommand::ClosePhoto:
        closePhoto();
        break;
    case SlotCommand::DeleteSelection:
        DiscardPolygon(state_);
        fillAndUpload(state_.Layers.Selection(), 0);
        break;
    case SlotCommand::ClearTint:
        DiscardPolygon(state_);
        fillAndUpload(state_.Layers.Tint(), state_.Colours.Tint().Rgb);
        state_.Tool.EndMode();
        break;
    case SlotCommand::ClearPaint:
        DiscardPolygon(state_);
        fillAndUpload(state_.Layers.PaintArea(), 0);
        fillAndUpload(state_.Layers.Lacquer(), 0);
        state_.Layers.ConfinePaint(false);
        break;
    case SlotCommand::Smart:
        state_.Tool.SetMode(PanelMode::Smart);
        // StartSmartTool may be unset; the mode still switches.
        if (StartSmartTool) StartSmartTool();
        break;
    case SlotCommand::FillPaint:
        FillPaintTarget(state_); // the frame sends the tiles it changed
        break;
    case SlotCommand::ElementChooser:
        openToolWindow(windows_.ElementsChooser);
        break;
    case SlotCommand::FitWheel:
        fitWheel();
        break;
    case SlotCommand::TextEditor:
        openToolWindow(windows_.NapisEditor);
        break;
    case SlotCommand::ColourChooser:
        openToolWindow(windows_.ColorChooser);
        break;
    case SlotCommand::SavePicture:
        Output->SaveAction();
        break;
    case SlotCommand::PrintPicture:
        Output->PrintAction();
        break;
    case SlotCommand::SaveProject:
        // Without a project object the save slot does nothing.
        if (Project) Project->SaveProject();
        break;
    }
}

QString ToolDispatch::askPhotoFile() {
    // The dialog is built once and kept, so each later call reuses it with its filter.
    if (!OpenPictureDialog1) {
        OpenPictureDialog1 = new QFileDialog(&editor_, QStringLiteral("Open"));
        OpenPictureDialog1->setFileMode(QFileDialog::ExistingFile);
        OpenPictureDialog1->setAcceptMode(QFileDialog::AcceptOpen);
        OpenPictureDialog1->setNameFilter(QString::fromStdString(QtFileFilter(PhotoFilter)));
    }
    // Each call passes the program's sample folder to StartOpenDialog.
    StartOpenDialog(*OpenPictureDialog1, QString::fromStdString(AppDir() + "sample/"));
    if (ExecFileDialog(*OpenPictureDialog1) != QDialog::Accepted) return {};
    const QStringList files = OpenPictureDialog1->selectedFiles();
    // ExistingFile mode yields one file; an empty list gives an empty path, as a cancel does.
    return files.isEmpty() ? QString() : files.first();
}

bool ToolDispatch::askShrink(PictureSize photo, PictureSize fitted) {
    // The text's placeholders take the photo's width and height, then the fitted ones, e.g. 4000,
    // 3000, 2048, 1536.
    const QString text = QString::fromStdString(LangText(langIni_, "ZmniejszycZdjecie"))
                             .arg(photo.Width)
                             .arg(photo.Height)
                             .arg(fitted.Width)
                             .arg(fitted.Height);
    QMessageBox box(QMessageBox::Question, QString::fromStdString(LangText(langIni_, "Pytanie")),
                    text, QMessageBox::Yes | QMessageBox::No);
    PlaceOverEditor(box, &editor_); // no owner, but kept above the editor
    return box.exec() == QMessageBox::Yes;
}

void ToolDispatch::fitWheel() {
    if (!state_.View.HasPhoto()) return;
    const int32_t rim = RimToFit(state_);
    // A negative rim means there is none to fit, and a rim that will not fit means no wheel was
    // found. Success leaves the hint null, so nothing shows.
    const char* hint = rim < 0                       ? "PodpowiedzBrakFelgi"
                       : !FitRimToWheel(state_, rim) ? "PodpowiedzNieZnalezionoKola"
                                                     : nullptr;
    if (hint && ShowHint) ShowHint(hint);
}

bool ToolDispatch::mayDiscard() {
    // With no project object nothing is asked and the work may be dropped.
    return !Project || Project->ConfirmDiscard();
}

void ToolDispatch::closePhoto() {
    // With no photo, or when the question is refused, everything stays as it was.
    if (!state_.View.HasPhoto() || !mayDiscard()) return;
    ClosePhoto(state_);
    if (Project) Project->StartedFresh({});
}

void ToolDispatch::openPhotoFile(const QString& path) {
    if (!mayDiscard()) return;
    const ShrinkQuestion ask = [this](PictureSize photo, PictureSize fitted) {
        return AskShrinkPhoto(photo, fitted);
    };
    // Project files go to ProjectActions; the folder is remembered only when the project's or
    // photo's path afterwards equals the one chosen.
    if (Project && IsProjectFileName(path.toStdString())) {
        Project->OpenProjectFile(path, ask);
        if (Project->ProjectPath() == path || Project->PhotoPath() == path)
            RememberFolderOf(OpenFolderKey, path);
        return;
    }
    // The revision shows whether the history restarted: a None result with the same revision
    // leaves the folder and the project untouched.
    const uint64_t before = state_.History.Revision();
    const PictureError error = OpenPhotoFile(state_, path.toStdString(), ask);
    if (error != PictureError::None) ShowFileError(messageKey(error), path);
    if (error == PictureError::None && state_.History.Revision() != before)
        RememberFolderOf(OpenFolderKey, path);
    // A photo replaced the work (the history started afresh).
    if (Project && error == PictureError::None && state_.History.Revision() != before)
        Project->StartedFresh(path);
}

void ToolDispatch::openPhoto() {
    const QString file = ChoosePhotoFile();
    // An empty name, as from a cancelled dialog, ends the open.
    if (file.isEmpty()) return;
    openPhotoFile(file);
}

void ToolDispatch::OpenPhotoDialog() {
    // Ignored while a tool window keeps the editor disabled. Buttons pop up before and after the
    // open, since the photo may be replaced under them.
    if (!editor_.isEnabled()) return;
    state_.Tool.EndMode();
    AbandonPolygon(state_);
    editor_.BounceUpAll(nullptr);
    openPhoto();
    editor_.BounceUpAll(nullptr);
}

void ToolDispatch::OpenPhotoPath(const QString& path) {
    if (path.isEmpty() || !editor_.isEnabled()) return;
    // As the open slot does: no tool stays active over the new photo.
    state_.Tool.EndMode();
    AbandonPolygon(state_);
    editor_.BounceUpAll(nullptr);
    openPhotoFile(path);
    editor_.BounceUpAll(nullptr);
}

void ToolDispatch::openToolWindow(QWidget* window) {
    // What the window changes, up to its closing, is one undo step.
    state_.History.BeginStep(state_);
    // Shared by the callback's copies, so the step is ended once however often ChooserCallback
    // runs.
    auto stepOpen = std::make_shared<bool>(true);
    // The newest element's index before the window opens; a larger one afterwards marks an element
    // the window added.
    const int32_t lastElement = state_.Elements.Last();
    state_.ChooserCallback = [this, stepOpen, lastElement] {
        editor_.EnabledTrue();
        if (*stepOpen) state_.History.EndStep(state_);
        *stepOpen = false;
        // A new sticker or text where the selection hides it says why it is not seen.
        if (state_.Elements.Last() > lastElement && ShowHint) {
            const QuadBounds b = CornerBounds(state_.Elements[state_.Elements.Last()].Corners);
            const std::string_view hint =
                NewElementHint(state_, (b.MinX + b.MaxX) / 2, (b.MinY + b.MaxY) / 2);
            if (!hint.empty()) ShowHint(hint);
        }
    };
    // The colour chooser shows the record ColourTarget points at.
    if (auto* chooser = qobject_cast<TColorChooser*>(window)) chooser->LoadSettings();
    if (window) window->show();
    // Qt blocks input to the disabled editor until the callback's EnabledTrue.
    editor_.setEnabled(false);
}

void ToolDispatch::ButtonImage23Click() {
    // ZOOM and MOVE keep their own button down, drop an unfinished polygon, then switch mode.
    editor_.BounceUpAll(editor_.ButtonImage23);
    AbandonPolygon(state_);
    state_.Tool.SetMode(PanelMode::Zoom);
}

void ToolDispatch::ButtonImage24Click() {
    editor_.BounceUpAll(editor_.ButtonImage24);
    AbandonPolygon(state_);
    state_.Tool.SetMode(PanelMode::Pan);
}

void ToolDispatch::ButtonImage30Click() {
    state_.View.ZoomOneToOneAtCentre();
}

void ToolDispatch::FitClick() {
    state_.View.Fit();
}
