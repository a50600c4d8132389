/*
 * Tests the editor's project actions (saving, reopening, asking before discarding work and
 * recovery copies) through a running editor with a current GL context. The fixture replaces the
 * project's question, error and file-choice callbacks with recorders that return the `answer` and
 * `chosen` fields, so each test sets those fields before acting and checks `questions`, `errors`
 * and `suggestions` afterwards. `openPhoto` gives an unmodified starting photo, `edit` makes one
 * undoable change, and `layerBytes` snapshots every layer so tests can show that a cancelled or
 * failed action left the work untouched.
 */
#include "project/gui/ProjectActions.h"
#include "photo/codecs/PictureDecoder.h"
#include "photo/gui/PictureOutput.h"
#include "photo/PictureWriter.h"
#include "project/ProjectReader.h"
#include "project/RecoveryStore.h"
#include "render/DrawingBuffer.h"
#include "render/gui/GLFuncs.h"
#include "support/RunningEditor.h"
#include "ui/gui/FileDialogs.h"
#include "ui/gui/ToolDispatch.h"

#include <gtest/gtest.h>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// Size of the generated photo; the round-trip test also expects the saved project's merged image
// to have this size.
constexpr int PhotoW = 700, PhotoH = 450;

class ProjectActionsTest : public RunningEditor {
protected:
    // The recorder lambdas read `answer` and `chosen` only when called, so a test can change them
    // between actions without reinstalling anything.
    void SetUp() override {
        RunningEditor::SetUp();
        ASSERT_TRUE(dir.isValid());
        project = program.Project;
        dispatch = program.Dispatch;
        project->AskSaveChanges = [this](const QString& question) {
            questions.push_back(question);
            return answer;
        };
        project->ShowError = [this](const QString& text) { errors.push_back(text); };
        project->ChooseProjectFile = [this](const QString& suggested) {
            suggestions.push_back(suggested);
            return chosen;
        };
        dispatch->ShowError = [this](std::string_view key) {
            errors.emplace_back(QString::fromUtf8(key.data(), int(key.size())));
        };
        // The edits, layer uploads and element textures below issue GL calls, so without a current
        // context nothing after this point could run.
        ASSERT_TRUE(MakeGLCurrent());
    }
    EditorState& state() { return program.State; }
    QString file(const QString& name) const { return dir.filePath(name); }

    // Asserts the project is not modified right after opening, so every test and every loop round
    // starts from an unchanged photo.
    void openPhoto() {
        // 700 * 450 * 3 = 945000 bytes; (i * 7) % 251 gives a varied, non-uniform pattern (byte 1
        // is 7, byte 36 is 252 % 251 = 1).
        Bitmap24 photo{PhotoW, PhotoH, std::vector<uint8_t>(size_t(PhotoW) * PhotoH * 3)};
        for (size_t i = 0; i < photo.Bgr.size(); ++i)
            photo.Bgr[i] = uint8_t((i * 7) % 251);
        ASSERT_TRUE(WriteBmp(photo, file("photo.bmp").toStdString()));
        dispatch->OpenPhotoPath(file("photo.bmp"));
        ASSERT_TRUE(state().View.HasPhoto());
        ASSERT_FALSE(project->Modified());
    }
    // One undo step: a selection with the lacquer inside it, and a rim.
    void edit(uint32_t lacquer = 0xFF2040E0u) {
        // Constructed before any write and held to the end of the method, so all the writes and
        // the element below belong to the single step the comment above describes.
        const EditStep step(state());
        auto& s = state();
        // Bounds are inclusive: 100..499 by 50..349 is 400 x 300 pixels, the same range the loops
        // below cover with x < 500 and y < 350.
        const LayerWrite selection = s.Layers.Selection()->PrepareWrite(100, 50, 499, 349);
        const LayerWrite paint = s.Layers.Lacquer()->PrepareWrite(100, 50, 499, 349);
        for (int y = 50; y < 350; ++y)
            for (int x = 100; x < 500; ++x) {
                selection.SetWord(x, y, 0xFEFFFFFFu);
                paint.SetWord(x, y, lacquer);
            }
        // Runs after the selection is fully written, because the photo's alpha is taken from it.
        s.Layers.Photo()->InvertAlphaFrom(*s.Layers.Selection());
        s.Layers.SetPaintLevel(0.8f);
        for (TBuffor_Rysowania* layer : s.Layers.All())
            layer->UploadTiles(false);
        auto art = std::make_shared<ElementArt>();
        art->Picture = QImage(96, 96, QImage::Format_ARGB32);
        art->Picture.fill(Qt::transparent);
        QPainter p(&art->Picture);
        p.setBrush(QColor(220, 220, 230));
        p.drawEllipse(8, 8, 80, 80);
        p.end();
        MakeGLCurrent();
        const uint32_t texture = TextureFromGraphic(art->Picture, true);
        s.Tool.SetElementLayer(0);
        // The art picture goes in with the texture; the round-trip test expects this one element
        // back after reopening, with a nonzero texture.
        AddElement(s, texture, texture, 0, 96, 96, 96, 96, 847, 601, art);
    }
    // Concatenates each layer row by row, width * 4 bytes per row, so only the photo's pixels are
    // compared; for 700 x 450 that is 1260000 bytes per layer, in the order `Layers.All()` gives.
    std::vector<std::vector<uint8_t>> layerBytes() {
        std::vector<std::vector<uint8_t>> out;
        for (TBuffor_Rysowania* layer : state().Layers.All()) {
            std::vector<uint8_t> bytes;
            for (int y = 0; y < state().PhotoHeight(); ++y)
                bytes.insert(bytes.end(), layer->PixelAt(0, y),
                             layer->PixelAt(0, y) + size_t(state().PhotoWidth()) * 4);
            out.push_back(std::move(bytes));
        }
        return out;
    }
    // Overrides the save-file choice so the save action writes to the given name without a dialog;
    // an empty result means the file was not written.
    QByteArray savePicture(const QString& name) {
        dispatch->Output->ChooseSaveFile = [this, name] {
            return PictureOutput::SaveChoice{file(name), 2};
        };
        dispatch->Output->SaveAction();
        QFile f(file(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Streams one member of the .ora archive through the `unzip` tool, waiting up to 30 s; if the
    // tool fails the output is empty, and the PNG decode and size assertion in the caller then
    // fail.
    static QByteArray entry(const QString& ora, const QString& name) {
        QProcess unzip;
        unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), ora, name});
        unzip.waitForFinished(30000);
        return unzip.readAllStandardOutput();
    }

    QTemporaryDir dir;
    ProjectActions* project = nullptr;
    ToolDispatch* dispatch = nullptr;
    std::vector<QString> questions, errors, suggestions;
    // Cancel by default, so an unexpected question keeps the work instead of discarding it.
    ProjectActions::Answer answer = ProjectActions::Answer::Cancel;
    // Empty means the file choice was cancelled; SaveProjectAs then returns false.
    QString chosen;
};

TEST_F(ProjectActionsTest, ASavedProjectReopensAsItWasAndItsMergedImageIsTheSavedPicture) {
    openPhoto();
    edit();
    EXPECT_TRUE(project->Modified());
    // The title follows on the next frame.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return editor->windowTitle().startsWith(QStringLiteral("*photo.bmp")); }, 2000))
        << editor->windowTitle().toStdString();
    // The path has no extension; the save is expected to end up at work.ora.
    chosen = file("work"); // the extension is added
    ASSERT_TRUE(project->SaveProject());
    ASSERT_EQ(suggestions.size(), 1u);
    // The first suggestion is the photo's own folder and name with the .ora extension.
    EXPECT_EQ(suggestions[0], file("photo.ora"));
    EXPECT_FALSE(project->Modified());
    EXPECT_EQ(project->ProjectPath(), file("work.ora"));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return editor->windowTitle().startsWith(QStringLiteral("work.ora")); }, 2000));
    EXPECT_TRUE(errors.empty());

    const QByteArray bmp = savePicture(QStringLiteral("picture.bmp"));
    ASSERT_FALSE(bmp.isEmpty());
    const QImage saved = QImage::fromData(bmp, "BMP").convertToFormat(QImage::Format_RGB888);
    const QImage merged =
        QImage::fromData(entry(file("work.ora"), QStringLiteral("mergedimage.png")), "PNG")
            .convertToFormat(QImage::Format_RGB888);
    ASSERT_EQ(merged.size(), QSize(PhotoW, PhotoH));
    // The merged image inside the project must equal the picture saved by the output path pixel
    // for pixel.
    EXPECT_EQ(merged, saved) << "mergedimage.png differs from the saved BMP";

    const auto before = layerBytes();
    dispatch->SlotClick(5); // Photo group: close
    ASSERT_FALSE(state().View.HasPhoto());
    EXPECT_TRUE(questions.empty()); // nothing was unsaved
    dispatch->OpenPhotoPath(file("work.ora"));
    ASSERT_TRUE(state().View.HasPhoto());
    // Every layer must come back byte for byte after closing and reopening the project.
    EXPECT_EQ(layerBytes(), before);
    ASSERT_EQ(state().Elements.Count(), 1);
    EXPECT_NE(state().Elements[0].Texture, 0u);
    // A reopened project starts with an empty history and counts as unsaved-free.
    EXPECT_FALSE(state().History.CanUndo());
    EXPECT_FALSE(project->Modified());
    const QByteArray again = savePicture(QStringLiteral("again.bmp"));
    // The picture saved from the reopened project is byte-identical to the one saved before
    // closing.
    EXPECT_EQ(again, bmp);
}

TEST_F(ProjectActionsTest, EveryWayOfThrowingWorkAwayAsksOnlyWhenThereAreChanges) {
    struct Way {
        const char* Name;
        std::function<void()> Do;
    };
    // Each way is run against both an unchanged and an edited photo; the two exit ways skip the
    // unchanged case.
    const std::vector<Way> ways = {
        {"close in the photo group",
         [this] {
             clickGroup("MZ");
             dispatch->SlotClick(5);
         }},
        {"close in the finish group",
         [this] {
             clickGroup("KN");
             dispatch->SlotClick(5);
         }},
        {"open",
         [this] {
             dispatch->ChoosePhotoFile = [this] { return file("photo.bmp"); };
             clickGroup("MZ");
             ClickButton(editor->ToolSlot(2));
         }},
        {"drop or command line", [this] { dispatch->OpenPhotoPath(file("photo.bmp")); }},
        {"the exit button", [this] { editor->ButtonImage26Click(); }},
        {"the window's close button",
         [this] {
             QCloseEvent close;
             QCoreApplication::sendEvent(editor, &close);
             // With the Cancel answer the close event must be refused so the window stays open.
             EXPECT_FALSE(close.isAccepted());
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.Name);
        openPhoto();
        questions.clear();
        // Unchanged: nothing to ask (the exit button asks its own question instead).
        if (std::string(way.Name) != "the exit button" &&
            std::string(way.Name) != "the window's close button") {
            way.Do();
            EXPECT_TRUE(questions.empty());
            openPhoto();
        }
        edit();
        // The revision and layer snapshot taken before the cancelled action prove that Cancel
        // changed nothing.
        const uint64_t revision = state().History.Revision();
        const auto layers = layerBytes();
        answer = ProjectActions::Answer::Cancel;
        way.Do();
        ASSERT_EQ(questions.size(), 1u);
        EXPECT_TRUE(questions[0].contains(QStringLiteral("Save the changes")));
        // Cancel keeps everything.
        EXPECT_TRUE(state().View.HasPhoto());
        EXPECT_EQ(state().History.Revision(), revision);
        EXPECT_EQ(layerBytes(), layers);
        EXPECT_TRUE(project->Modified());
        answer = ProjectActions::Answer::DontSave;
        // Answering DontSave and closing discards the edit so the next way starts from a fresh
        // editor.
        dispatch->SlotClick(5); // leaves a fresh editor for the next way
        questions.clear();
    }
}

TEST_F(ProjectActionsTest, SaveThenGoesOnAndUndoBackToTheSavedStateIsUnchanged) {
    openPhoto();
    edit();
    // With Save and a chosen path, closing writes the project first and then closes.
    answer = ProjectActions::Answer::Save;
    chosen = file("kept.ora");
    clickGroup("KN");
    dispatch->SlotClick(5);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_FALSE(state().View.HasPhoto()); // saved, then closed
    ASSERT_TRUE(ReadProjectFile(file("kept.ora").toStdString()).Ok());

    dispatch->OpenPhotoPath(file("kept.ora"));
    edit(0xFF00FF00u);
    EXPECT_TRUE(project->Modified());
    // Undoing the one edit made after reopening makes Modified false again, so being modified
    // depends on where the history stands, not on whether any edit happened.
    ASSERT_TRUE(state().History.Undo(state()));
    EXPECT_FALSE(project->Modified());
    ASSERT_TRUE(state().History.Redo(state()));
    EXPECT_TRUE(project->Modified());
}

// Save as starts where the last save went (a picture's here), named after the work; the
// project's own folder is remembered for the next time.
TEST_F(ProjectActionsTest, SaveAsStartsInTheLastSaveFolderWithTheWorksName) {
    openPhoto();
    edit();
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("pictures")));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("projects")));
    // Records the pictures folder as the last save place; the first Save As suggestion is expected
    // there, named after the photo.
    RememberFolderOf(SaveFolderKey, file(QStringLiteral("pictures/shown.png")));
    chosen = file(QStringLiteral("projects/mine.ora"));
    ASSERT_TRUE(project->SaveProjectAs());
    // The cancelled second Save As still records a suggestion: the folder and name of the project
    // just saved.
    chosen.clear(); // cancelled
    EXPECT_FALSE(project->SaveProjectAs());
    ASSERT_EQ(suggestions.size(), 2u);
    EXPECT_EQ(suggestions[0], file(QStringLiteral("pictures/photo.ora")));
    EXPECT_EQ(suggestions[1], file(QStringLiteral("projects/mine.ora")));
}

TEST_F(ProjectActionsTest, AfterAPictureIsSavedTheQuestionSaysSo) {
    openPhoto();
    edit();
    ASSERT_FALSE(savePicture(QStringLiteral("shown.bmp")).isEmpty());
    EXPECT_TRUE(project->Modified()); // a picture keeps no layers
    answer = ProjectActions::Answer::Cancel;
    // With Cancel, ConfirmDiscard returns false, and its question is expected to name the picture
    // file just saved.
    EXPECT_FALSE(project->ConfirmDiscard());
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_TRUE(questions[0].contains(file("shown.bmp"))) << questions[0].toStdString();
}

TEST_F(ProjectActionsTest, ADamagedProjectChangesNothingAndSaysWhy) {
    openPhoto();
    edit();
    const auto layers = layerBytes();
    const uint64_t revision = state().History.Revision();
    QFile bad(file("bad.ora"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // Starts like a zip archive but is not one, so reading it must fail after the file is
    // recognised.
    bad.write("PK\x03\x04 not really a zip");
    bad.close();
    // DontSave lets the open go ahead past any discard question, so only the damaged file can stop
    // it.
    answer = ProjectActions::Answer::DontSave;
    dispatch->OpenPhotoPath(file("bad.ora"));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("bad.ora"))) << errors[0].toStdString();
    EXPECT_EQ(layerBytes(), layers);
    EXPECT_EQ(state().History.Revision(), revision);
    EXPECT_EQ(state().Elements.Count(), 1);
}

TEST_F(ProjectActionsTest, TheRecoveryCopyFollowsTheUnsavedWorkAndRestores) {
    openPhoto();
    project->WriteRecoveryCopy();
    project->WaitForRecoveryCopy();
    // With no unsaved changes, writing a recovery copy leaves no file behind.
    EXPECT_FALSE(QFile::exists(project->RecoveryCopyPath())); // nothing unsaved

    edit();
    project->WriteRecoveryCopy();
    project->WaitForRecoveryCopy();
    ASSERT_TRUE(QFile::exists(project->RecoveryCopyPath()));
    std::printf("longest stall taking the recovery copy: %.1f ms\n",
                project->LongestRecoveryStallMs());
    const ProjectReadResult copy = ReadProjectFile(project->RecoveryCopyPath().toStdString());
    ASSERT_TRUE(copy.Ok()) << copy.Detail;
    ASSERT_TRUE(copy.OwnProject);
    const auto layers = layerBytes();

    // A copy left by a run that ended without cleaning up: its owner's lock is gone.
    const QString leftover =
        RecoveryStore::StandardFolder() + QStringLiteral("/recovery-99999999.ora");
    // Removed first because QFile::copy does not overwrite an existing file.
    QFile::remove(leftover);
    ASSERT_TRUE(QFile::copy(project->RecoveryCopyPath(), leftover));
    chosen = file("saved.ora");
    ASSERT_TRUE(project->SaveProject());
    // Saving removes this run's own recovery copy, leaving only the leftover to offer.
    EXPECT_FALSE(QFile::exists(project->RecoveryCopyPath())); // saved: nothing to recover
    dispatch->SlotClick(5);
    ASSERT_FALSE(state().View.HasPhoto());

    std::vector<QString> offers;
    project->AskRestore = [&](const QString& question) {
        offers.push_back(question);
        return true;
    };
    // The single offer is accepted: the leftover is restored and then deleted, so a second call
    // offers nothing.
    project->OfferRecovery();
    ASSERT_EQ(offers.size(), 1u);
    ASSERT_TRUE(state().View.HasPhoto());
    EXPECT_EQ(layerBytes(), layers);
    EXPECT_TRUE(project->Modified()); // restored work is unsaved work
    EXPECT_FALSE(QFile::exists(leftover));
    offers.clear();
    project->OfferRecovery();
    EXPECT_TRUE(offers.empty());
}

TEST_F(ProjectActionsTest, ACopyWhoseOwnerStillRunsIsNotOffered) {
    // A real running process whose id names the copy and the lock, standing in for another editor
    // still at work.
    QProcess owner;
    owner.start(QStringLiteral("sleep"), {QStringLiteral("30")});
    ASSERT_TRUE(owner.waitForStarted());
    const QString id = QString::number(owner.processId());
    const QString folder = RecoveryStore::StandardFolder();
    QFile copy(folder + QStringLiteral("/recovery-") + id + QStringLiteral(".ora"));
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
    copy.close();
    // The lock file as QLockFile writes it: pid, program name, host.
    QFile lock(folder + QStringLiteral("/session-") + id + QStringLiteral(".lock"));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.write(
        (id + QStringLiteral("\nsleep\n") + QSysInfo::machineHostName() + QStringLiteral("\n"))
            .toUtf8());
    lock.close();
    RecoveryStore store(folder);
    // While the lock's owner runs, its copy is not claimed; once it is killed, a new store finds
    // exactly that one copy and Discard deletes it.
    EXPECT_TRUE(store.ClaimLeftovers().empty());
    owner.kill();
    owner.waitForFinished();
    RecoveryStore later(folder);
    const auto found = later.ClaimLeftovers();
    ASSERT_EQ(found.size(), 1u);
    later.Discard(found[0]);
    EXPECT_FALSE(copy.exists());
}

} // namespace
