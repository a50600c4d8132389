/*
 * Saves and opens projects, asks before unsaved work is lost, keeps the window title current and
 * writes a background recovery copy. The saved state is a revision of the edit history: Modified
 * compares History.Revision with savedRevision_, and each successful save, open or fresh start
 * moves savedRevision_ to the current revision. The recovery copy runs in stages. The timer calls
 * WriteRecoveryCopy, which may first reserve memory on worker_. captureStep then copies one layer
 * per event-loop turn into workerDoc_, and worker_ encodes and writes the file, reporting back
 * through recoveryWritten. worker_ and workerDoc_ are shared with that thread, so joinWorker must
 * run before either is reused.
 */
#include "project/gui/ProjectActions.h"

#include "app/LangText.h"
#include "photo/Bitmap24Image.h"
#include "photo/FileReplacement.h"
#include "photo/gui/PictureRender.h"
#include "photo/gui/RenderProgress.h"
#include "project/ProjectSnapshot.h"
#include "project/ProjectWriter.h"
#include "project/RecoveryStore.h"
#include "render/DrawingBuffer.h"
#include "render/gui/GLFuncs.h"
#include "state/EditorState.h"
#include "ui/DialogFilter.h"
#include "ui/DialogFolders.h"
#include "ui/gui/FileDialogs.h"
#include "ui/gui/MainEditor.h"
#include "ui/gui/MessageBoxes.h"
#include "ui/gui/ToolFeedback.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QWindow>

#include <chrono>
#include <cstdio>
#include <future>
#include <map>

namespace {

// An empty encoding counts as failure, so a failed encode never reaches the file. A short fwrite
// returns false before Commit is called.
bool writeBytes(const std::vector<uint8_t>& bytes, const std::string& path) {
    if (bytes.empty()) return false;
    FileReplacement file(path);
    if (!file.File()) return false;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file.File()) != bytes.size()) return false;
    return file.Commit();
}

// The house question box: kept above the editor, centred on it.
void keepAbove(QMessageBox& box, QWidget& editor) {
    PlaceOverEditor(box, &editor);
}

} // namespace

// The four std::function hooks default to the dialogs below; tests can replace them once the
// object is built.
ProjectActions::ProjectActions(TMainEditor& editor, EditorState& state, const IniFile& langIni,
                               ToolFeedback* feedback, std::function<void()> frame,
                               const QString& recoveryFolder)
    : QObject(&editor), editor_(editor), state_(state), langIni_(langIni), feedback_(feedback),
      frame_(std::move(frame)), recovery_(std::make_unique<RecoveryStore>(recoveryFolder)),
      workerDoc_(std::make_unique<ProjectDocument>()) {
    ChooseProjectFile = [this](const QString& suggested) { return askProjectFile(suggested); };
    AskSaveChanges = [this](const QString& question) { return askSaveChanges(question); };
    AskRestore = [this](const QString& question) { return askRestore(question); };
    ShowError = [this](const QString& message) { ShowErrorText(langIni_, message); };

    // Each shortcut is scoped to the editor's window and does nothing while the editor is
    // disabled.
    auto add = [this](const QKeySequence& keys, bool (ProjectActions::*action)()) {
        auto* shortcut = new QShortcut(keys, &editor_);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, action] {
            if (editor_.isEnabled()) (this->*action)();
        });
    };
    add(QKeySequence(Qt::ControlModifier | Qt::Key_S), &ProjectActions::SaveProject);
    add(QKeySequence(Qt::ControlModifier | Qt::ShiftModifier | Qt::Key_S),
        &ProjectActions::SaveProjectAs);

    // The project's name in the title bar, above the hint line.
    titleLabel_ = new QLabel(&editor_);
    titleLabel_->setGeometry(290, 2, 440, 18);
    QFont font = titleLabel_->font();
    font.setPixelSize(12);
    font.setBold(true);
    titleLabel_->setFont(font);
    titleLabel_->setStyleSheet(QStringLiteral("color: #ffffff;"));
    titleLabel_->setAttribute(Qt::WA_TransparentForMouseEvents);
    // refreshTitle returns early when the text is unchanged, so running it on every tick of the
    // editor's timer touches the window only when the name or the modified mark changes.
    if (editor_.Timer1)
        connect(editor_.Timer1, &QTimer::timeout, this, &ProjectActions::refreshTitle);
    refreshTitle();

    // The timer checks every RecoveryCheckMs but writes only once RecoveryEveryMs has passed since
    // lastRecoveryMs_. That field starts at -RecoveryEveryMs, so the first check after start is
    // already due.
    recoveryTimer_ = new QTimer(this);
    recoveryTimer_->setInterval(RecoveryCheckMs);
    connect(recoveryTimer_, &QTimer::timeout, this, [this] {
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        if (now - lastRecoveryMs_ >= RecoveryEveryMs) WriteRecoveryCopy();
    });
    recoveryTimer_->start();
}

ProjectActions::~ProjectActions() {
    // The worker is joined first so that it is not still writing the copy that is about to be
    // removed.
    joinWorker();
    // Leaving cleanly: whatever the user chose about the work, no copy is left to offer.
    if (!keepCopy_) recovery_->RemoveOwnCopy();
}

// WriteRecoveryCopy removes the copy when nothing is modified, so kept work means a copy only when
// there are unsaved changes. keepCopy_ stops the destructor from deleting it.
void ProjectActions::KeepRecoveryCopy() {
    WriteRecoveryCopy();
    WaitForRecoveryCopy();
    keepCopy_ = true;
}

QString ProjectActions::text(std::string_view key) const {
    return QString::fromStdString(LangText(langIni_, key));
}

bool ProjectActions::Modified() const {
    // Without a photo there is no work to lose. forceModified_ keeps restored work marked as
    // changed until it is saved.
    if (!state_.View.HasPhoto()) return false;
    return forceModified_ || state_.History.Revision() != savedRevision_;
}

void ProjectActions::refreshTitle() {
    QString name;
    // The name comes from the project file, else from the photo, else from the default language
    // text. A '*' marks unsaved changes; for example, a modified "/a/car.ora" shows "*car.ora"
    // followed by the program name.
    if (state_.View.HasPhoto()) {
        name = !path_.isEmpty()        ? QFileInfo(path_).fileName()
               : !photoPath_.isEmpty() ? QFileInfo(photoPath_).fileName()
                                       : text("ProjektBezNazwy");
        if (Modified()) name = QLatin1Char('*') + name;
    }
    const QString title =
        name.isEmpty() ? QStringLiteral("CarStyler") : name + QStringLiteral(" \u2014 CarStyler");
    if (title == shownTitle_) return;
    shownTitle_ = title;
    editor_.setWindowTitle(title);
    titleLabel_->setText(name);
}

QString ProjectActions::suggestedPath() const {
    // ProjectSaveDialogFolder picks a folder and a name from these candidates, and the two are
    // joined into one path for the dialog.
    const SaveDialogStart start =
        ProjectSaveDialogFolder(RememberedFolder(SaveFolderKey).toStdString(), path_.toStdString(),
                                photoPath_.toStdString(), QDir::homePath().toStdString(),
                                text("ProjektBezNazwy").toStdString());
    return QDir(QString::fromStdString(start.Folder)).filePath(QString::fromStdString(start.Name));
}

QString ProjectActions::askProjectFile(const QString& suggested) {
    QFileDialog dialog(&editor_, text("ZapiszProjekt"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QString::fromStdString(QtFileFilter(ProjectFilter)));
    dialog.setDefaultSuffix(QStringLiteral("ora"));
    dialog.setDirectory(QFileInfo(suggested).absolutePath());
    dialog.selectFile(QFileInfo(suggested).fileName());
    // A cancelled dialog gives an empty string, which SaveProjectAs treats as cancel.
    if (ExecFileDialog(dialog) != QDialog::Accepted) return {};
    const QStringList files = dialog.selectedFiles();
    return files.isEmpty() ? QString() : files.first();
}

ProjectActions::Answer ProjectActions::askSaveChanges(const QString& question) {
    QMessageBox box(QMessageBox::Question, text("NiezapisaneZmiany"), question,
                    QMessageBox::NoButton);
    QPushButton* save = box.addButton(text("Zapisz"), QMessageBox::AcceptRole);
    QPushButton* discard = box.addButton(text("NieZapisuj"), QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton(text("Anuluj"), QMessageBox::RejectRole);
    box.setDefaultButton(save);
    box.setEscapeButton(cancel);
    keepAbove(box, editor_);
    box.exec();
    // Any way of closing other than the save or discard buttons, including Escape, counts as
    // Cancel.
    if (box.clickedButton() == save) return Answer::Save;
    if (box.clickedButton() == discard) return Answer::DontSave;
    return Answer::Cancel;
}

bool ProjectActions::askRestore(const QString& question) {
    QMessageBox box(QMessageBox::Question, text("Pytanie"), question,
                    QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::Yes);
    keepAbove(box, editor_);
    return box.exec() == QMessageBox::Yes;
}

bool ProjectActions::ConfirmDiscard() {
    if (!Modified()) return true;
    QString question = text("ZapisacZmianyProjektu");
    // The note about a saved picture is added only while no edit has followed that save. A saved
    // picture does not save the project.
    if (!pictureSaved_.isEmpty() && pictureRevision_ == state_.History.Revision())
        question += QStringLiteral("\n\n") +
                    text("ObrazZapisanyProjektNie").replace(QStringLiteral("%1"), pictureSaved_);
    switch (AskSaveChanges(question)) {
    case Answer::Save:
        // A Save that fails or whose file dialog is cancelled returns false, so the discard is
        // cancelled as well.
        return SaveProject();
    case Answer::DontSave:
        return true;
    case Answer::Cancel:
        break;
    }
    return false;
}

bool ProjectActions::SaveProject() {
    if (!state_.View.HasPhoto()) return false;
    if (path_.isEmpty()) return SaveProjectAs();
    return writeTo(path_);
}

bool ProjectActions::SaveProjectAs() {
    if (!state_.View.HasPhoto()) return false;
    QString chosen = ChooseProjectFile(suggestedPath());
    if (chosen.isEmpty()) return false;
    // The suffix check ignores case, so "Car.ORA" is kept as it is.
    if (!chosen.endsWith(QStringLiteral(".ora"), Qt::CaseInsensitive))
        chosen += QStringLiteral(".ora");
    if (!writeTo(chosen)) return false;
    // The folder is remembered only after the write succeeds.
    RememberFolderOf(SaveFolderKey, chosen);
    return true;
}

bool ProjectActions::renderMerged(Bitmap24& merged, const std::function<void(int, int)>& progress) {
    return PrintToBMP(state_, frame_, merged, progress);
}

bool ProjectActions::writeTo(const QString& path) {
    const std::string target = path.toStdString();
    auto failed = [&] {
        ShowError(text("BladZapisuProjektu").replace(QStringLiteral("%1"), path));
        return false;
    };
    // An unwritable target is rejected before any rendering is done.
    if (!FileReplacement::CanWrite(target)) return failed();
    // The revision is read before rendering, and that revision is the one recorded as saved.
    const uint64_t revision = state_.History.Revision();
    std::vector<uint8_t> bytes;
    {
        RenderProgress progress(&editor_);
        frame_();
        ProjectDocument doc;
        // The progress runs to total + 2 steps: the render strips, then the capture, then
        // encoding. With 4 strips it counts to 6, and the capture reports step 5.
        int strips = 1;
        if (!renderMerged(doc.Merged, [&](int done, int total) {
                strips = total;
                progress.Step(done, total + 2);
            }))
            return failed();
        CaptureProjectInto(state_, doc);
        progress.Step(strips + 1, strips + 2);
        // The windows keep painting while the layers are encoded.
        auto encoded = std::async(std::launch::async, [&doc] { return WriteProjectBytes(doc); });
        while (encoded.wait_for(std::chrono::milliseconds(RenderProgress::EventsEveryMs)) !=
               std::future_status::ready)
            progress.Step(strips + 1, strips + 2);
        bytes = encoded.get();
        if (bytes.empty() || !writeBytes(bytes, target)) return failed();
    }
    path_ = QFileInfo(path).absoluteFilePath();
    savedRevision_ = revision;
    forceModified_ = false;
    // A saved project leaves nothing to recover. If a recovery write is still in flight,
    // recoveryWritten sees the work unmodified and removes its copy.
    joinWorker();
    recovery_->RemoveOwnCopy();
    hasCopy_ = false;
    refreshTitle();
    if (feedback_)
        feedback_->ShowHintText(text("ProjektZapisany").replace(QStringLiteral("%1"), path_));
    return true;
}

// Elements sharing the same ElementArt share one texture pair and one Hold, so the textures live
// until the last of those elements lets go. Text art uses a single mask texture for both the
// picture and the grey view. A picture without a grey version uses its picture texture for both.
void ProjectActions::makeElementTextures(const ProjectDocument& doc) {
    if (!MakeGLCurrent()) return;
    struct Textures {
        uint32_t Picture = 0, Grey = 0;
        std::shared_ptr<const void> Hold; // freed with the last element showing them
    };
    std::map<const ElementArt*, Textures> made;
    // The loop stops at the shorter of the editor's element list and the document's list, because
    // ShowsGrey is read from the document by the same index.
    for (int32_t i = 0; i < state_.Elements.Count() && size_t(i) < doc.Elements.size(); ++i) {
        TPlacedElement& e = state_.Elements[i];
        if (!e.Art) continue;
        auto found = made.find(e.Art.get());
        if (found == made.end()) {
            Textures t;
            if (e.Art->Text) {
                t.Picture = t.Grey = MaskTextureFromBitmap(Bitmap24FromImage(e.Art->Picture), true);
            } else {
                t.Picture = TextureFromGraphic(e.Art->Picture, true);
                t.Grey = e.Art->Grey.isNull() ? t.Picture : TextureFromGraphic(e.Art->Grey, true);
            }
            t.Hold = HoldTextures({t.Picture, t.Grey});
            found = made.emplace(e.Art.get(), t).first;
        }
        e.AltTexture = found->second.Grey;
        e.Texture = doc.Elements[size_t(i)].ShowsGrey ? found->second.Grey : found->second.Picture;
        e.OwnTextures = found->second.Hold;
    }
}

void ProjectActions::applyDocument(const ProjectDocument& doc, const QString& path, bool modified) {
    ApplyProject(state_, doc);
    makeElementTextures(doc);
    path_ = path;
    photoPath_.clear();
    pictureSaved_.clear();
    // The saved revision is set after ApplyProject, so an opened project starts unmodified unless
    // `modified` asks otherwise.
    savedRevision_ = state_.History.Revision();
    forceModified_ = modified;
    refreshTitle();
}

void ProjectActions::showOpenError(ProjectError error, const std::string& detail,
                                   const QString& path) {
    // Any error not listed below uses the damaged-project text. In every message, %1 is replaced
    // by the file name and %2 by the reader's detail.
    const char* key = "BladProjektuUszkodzony";
    switch (error) {
    case ProjectError::Missing:
        key = "BrakPliku";
        break;
    case ProjectError::NotOpenRaster:
        key = "BladProjektuFormat";
        break;
    case ProjectError::TooLarge:
        key = "BladProjektuDuzy";
        break;
    case ProjectError::Newer:
        key = "BladProjektuNowszy";
        break;
    default:
        break;
    }
    ShowError(text(key)
                  .replace(QStringLiteral("%1"), QFileInfo(path).fileName())
                  .replace(QStringLiteral("%2"), QString::fromStdString(detail)));
}

void ProjectActions::OpenProjectFile(const QString& path, const ShrinkQuestion& askShrink) {
    ProjectReadResult read = ReadProjectFile(path.toStdString());
    if (!read.Ok()) return showOpenError(read.Error, read.Detail, path);
    // A project written by this program is applied with all its layers; its absolute path becomes
    // the save target.
    if (read.OwnProject) {
        applyDocument(read.Document, QFileInfo(path).absoluteFilePath(), false);
        if (feedback_)
            feedback_->ShowHintText(text("ProjektOtwarty").replace(QStringLiteral("%1"), path_));
        return;
    }
    // Another program's file: its merged picture opens as a photo, as any picture would.
    bool declined = false;
    const PictureError error =
        OpenPhotoPng(state_, read.MergedPng, [&](PictureSize p, PictureSize f) {
            // declined is true when askShrink is empty or says no. Opening then stops without an
            // error message.
            declined = !(askShrink && askShrink(p, f));
            return !declined;
        });
    if (declined) return;
    if (error != PictureError::None) {
        showOpenError(ProjectError::Damaged, "mergedimage.png", path);
        return;
    }
    // The .ora path becomes photoPath_, so a later Save as suggests a name from it, while path_
    // stays empty.
    StartedFresh(path);
    if (feedback_) feedback_->ShowHintText(text("ObcyPlikOra"));
}

void ProjectActions::StartedFresh(const QString& photoPath) {
    path_.clear();
    photoPath_ = photoPath;
    pictureSaved_.clear();
    savedRevision_ = state_.History.Revision();
    forceModified_ = false;
    // Joined before removal so that a running worker does not write a copy after it has been
    // deleted.
    joinWorker();
    recovery_->RemoveOwnCopy();
    hasCopy_ = false;
    refreshTitle();
}

void ProjectActions::PictureSaved(const QString& path) {
    pictureSaved_ = path;
    // The revision is stored so that ConfirmDiscard mentions this picture only until the next
    // edit.
    pictureRevision_ = state_.History.Revision();
}

QString ProjectActions::RecoveryCopyPath() const {
    return recovery_->OwnCopy();
}

void ProjectActions::joinWorker() {
    if (worker_.joinable()) worker_.join();
}

void ProjectActions::WaitForRecoveryCopy() {
    // Making room comes first, then the copy: each hands on to the next through the loop.
    do {
        joinWorker();
        QCoreApplication::sendPostedEvents(this);
    } while (worker_.joinable() || captureNext_ >= 0);
}

void ProjectActions::WriteRecoveryCopy() {
    // working_ is true while the worker runs, and captureNext_ >= 0 while layers are being copied.
    if (working_ || captureNext_ >= 0) return; // a copy is under way
    if (!Modified()) {
        if (hasCopy_) recovery_->RemoveOwnCopy();
        hasCopy_ = false;
        return;
    }
    const uint64_t revision = state_.History.Revision();
    if (hasCopy_ && revision == recoveryRevision_) return; // that copy is written
    // A copy is not taken while an edit step is open or a picture is being rendered. The timer
    // tries again later.
    if (state_.History.StepOpen() || state_.RenderingPicture) return;
    joinWorker();
    if (!CaptureNeedsNoMemory(state_, *workerDoc_)) {
        // Fresh memory costs a page fault per page: it is made on the worker, and the copy
        // is taken at the next look.
        working_ = true;
        // The size is captured by value so the thread does not read state_. The queued call joins
        // the thread before retrying, so by then working_ is false and ReserveCapture has
        // finished.
        worker_ = std::thread([this, w = state_.PhotoWidth(), h = state_.PhotoHeight()] {
            ReserveCapture(w, h, *workerDoc_);
            QMetaObject::invokeMethod(
                this,
                [this] {
                    joinWorker();
                    WriteRecoveryCopy();
                },
                Qt::QueuedConnection);
            working_ = false;
        });
        return;
    }
    captureRevision_ = revision;
    captureNext_ = 0;
    captureStep();
}

// The only part on the event loop: the layers copied into buffers kept between copies, one
// layer a turn so that the editor never stalls long. An edit meanwhile starts it again.
void ProjectActions::captureStep() {
    // An edit, a save or a render during the capture abandons it. captureNext_ = -1 lets the next
    // timer tick start again from layer 0.
    if (!Modified() || state_.RenderingPicture || state_.History.StepOpen() ||
        state_.History.Revision() != captureRevision_) {
        captureNext_ = -1; // the timer tries again
        return;
    }
    QElapsedTimer stall;
    stall.start();
    if (captureNext_ < ProjectLayerCount) {
        CaptureLayerInto(state_, ProjectLayer(captureNext_++), *workerDoc_);
        longestStallMs_ = std::max(longestStallMs_, double(stall.nsecsElapsed()) / 1e6);
        // Each layer is copied on its own event-loop turn, so events run between layers. The
        // longest single turn is kept in longestStallMs_.
        QMetaObject::invokeMethod(this, &ProjectActions::captureStep, Qt::QueuedConnection);
        return;
    }
    CaptureValuesInto(state_, *workerDoc_);
    // The recovery copy carries no merged picture; only writeTo renders one.
    workerDoc_->Merged = {};
    longestStallMs_ = std::max(longestStallMs_, double(stall.nsecsElapsed()) / 1e6);
    captureNext_ = -1;
    // The 30-second interval counts from the end of a capture, not from the attempts that were
    // abandoned.
    lastRecoveryMs_ = QDateTime::currentMSecsSinceEpoch();
    working_ = true;
    const std::string target = recovery_->OwnCopy().toStdString();
    const uint64_t revision = captureRevision_;
    // Until this thread is joined, no other code touches workerDoc_: WriteRecoveryCopy returns
    // while working_ is set and joins before reusing it.
    worker_ = std::thread([this, target, revision] {
        const bool ok = writeBytes(WriteProjectBytes(*workerDoc_), target);
        QMetaObject::invokeMethod(
            this, [this, revision, ok] { recoveryWritten(revision, ok); }, Qt::QueuedConnection);
        working_ = false;
    });
}

void ProjectActions::recoveryWritten(uint64_t revision, bool ok) {
    joinWorker();
    // After a failed write, hasCopy_ and recoveryRevision_ keep their earlier values, so the timer
    // tries again.
    if (!ok) return;
    recoveryRevision_ = revision;
    hasCopy_ = true;
    // Saved while the copy was being written: nothing to recover.
    if (!Modified()) {
        recovery_->RemoveOwnCopy();
        hasCopy_ = false;
    }
}

void ProjectActions::OfferRecovery() {
    // Each leftover copy is discarded after its question, whatever the answer. Declining the
    // discard question leaves the current work as it is, with no error shown.
    for (const RecoveryStore::Leftover& copy : recovery_->ClaimLeftovers()) {
        const QString when = QLocale().toString(copy.Written, QLocale::ShortFormat);
        if (AskRestore(text("PrzywrocicPrace").replace(QStringLiteral("%1"), when))) {
            ProjectReadResult read = ReadProjectFile(copy.Path.toStdString());
            // A second copy restored over the first asks about the first.
            if (read.Ok() && read.OwnProject && ConfirmDiscard()) {
                // The empty path makes the next Save ask for a file, and the work stays modified
                // until it is saved.
                applyDocument(read.Document, {}, true);
            } else if (!read.Ok() || !read.OwnProject) {
                showOpenError(read.Ok() ? ProjectError::Damaged : read.Error, read.Detail,
                              copy.Path);
            }
        }
        recovery_->Discard(copy);
    }
}
