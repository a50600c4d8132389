/*
 * Tests how the editor's tool buttons reach the tool dispatcher: which panel mode each slot sets,
 * whether the slot stays pressed, and how photos are opened, mirrored, closed, refused, shrunk and
 * dropped. Each test runs against the real editor from RunningEditor, but SetUp swaps the
 * dispatcher's message and shrink-question callbacks for recorders, so no modal box stops the run
 * and the tests can count messages. Photo files come from a stub dialog callback, except in the
 * two tests that drive the real question box and the real open dialog.
 */
#include "ui/gui/ToolDispatch.h"
#include "app/AppDir.h"
#include "app/gui/FormBack.h"
#include "app/gui/StartUp.h"
#include "elements/gui/ColorChooser.h"
#include "elements/gui/ElementsChooser.h"
#include "elements/gui/NapisEditor.h"
#include "render/DrawingBuffer.h"
#include "render/gui/GLPanel.h"
#include "state/ToolGroups.h"
#include "support/RunningEditor.h"
#include "ui/gui/ButtonImage.h"
#include "ui/gui/MainEditor.h"
#include "ui/gui/ResourceModule.h"

#include "support/PolygonSetup.h"
#include <gtest/gtest.h>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QListView>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <cstdlib>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace {

class ToolDispatchTest : public RunningEditor {
protected:
    void SetUp() override {
        RunningEditor::SetUp();
        dispatch = program.Dispatch;
        // Every message key lands in `errors`, so a test can check that exactly one message came
        // and which one.
        dispatch->ShowError = [this](std::string_view key) { errors.emplace_back(key); };
        // File messages also record the file they name, at the same index as their key in
        // `errors`.
        dispatch->ShowFileError = [this](std::string_view key, const QString& file) {
            errors.emplace_back(key);
            errorFiles.push_back(file);
        };
        // The real callback is saved before it is replaced, so the question box itself can still
        // be tested later.
        realAskShrink = dispatch->AskShrinkPhoto;
        // Each question is recorded with both sizes and answered with `shrinkAnswer`, which tests
        // set before opening a big photo.
        dispatch->AskShrinkPhoto = [this](PictureSize photo, PictureSize fitted) {
            questions.emplace_back(photo, fitted);
            return shrinkAnswer;
        };
    }

    static void click(TButtonImage* button) { ClickButton(button); }
    // `GroupByButton` is dereferenced unchecked, so the caption must name an existing tool group.
    void enterGroup(const char* caption) { click(editor->GroupButton(*GroupByButton(caption))); }
    // Shows a 640x480 photo size without loading one; without a photo the other groups stay shut,
    // as the close test shows.
    void pretendPhoto() { program.State.View.ShowPhoto(640, 480); }
    // Opens `path` through the real slot 2 click, the dialog answered with it.
    void openThroughSlot(const QString& path) {
        // The path is captured by value, so the stub stays valid after the caller's string goes
        // away.
        dispatch->ChoosePhotoFile = [path] { return path; };
        enterGroup("MZ");
        click(editor->ToolSlot(2));
    }

    ToolDispatch* dispatch = nullptr;
    std::vector<std::string> errors;
    std::vector<QString> errorFiles; // the file each message named
    std::vector<std::pair<PictureSize, PictureSize>> questions;
    bool shrinkAnswer = false;
    std::function<bool(PictureSize, PictureSize)> realAskShrink; // the real question box
};

// A BMP whose header claims `width` x `height` over a few real pixels.
void writeBmpClaiming(const QString& path, int32_t width, int32_t height) {
    QImage small(4, 4, QImage::Format_RGB888);
    small.fill(Qt::gray);
    ASSERT_TRUE(small.save(path, "BMP"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    for (int i = 0; i < 4; ++i) {
        bytes[18 + i] = char(uint32_t(width) >> (8 * i));
        bytes[22 + i] = char(uint32_t(height) >> (8 * i));
    }
    file.seek(0);
    file.write(bytes);
}

TEST_F(ToolDispatchTest, SlotsSetModesAndStayPressedOrPopUp) {
    // One row per slot click: the group to enter, the slot, the expected panel mode as an int, and
    // whether the slot stays pressed.
    struct Case {
        const char* button;
        int slot;
        int mode;
        bool pressed;
    };
    const Case cases[] = {
        {"MZ", 4, 0, true},  // no action: the slot stays pressed
        {"MZ", 3, 0, false}, // mirror pops up
        {"ZL", 3, 12, true}, // polygon add
        {"ZL", 5, 12, true}, // polygon subtract
        {"ZL", 4, 0, false}, // delete the selection
        {"ZL", 6, 6, true},  // smart selection
        {"MP", 8, 6, true},  // smart tint area
        {"ML", 4, 10, true}, {"ML", 6, 22, true}, {"ML", 9, 11, true}, {"ML", 8, 0, false},
        {"MP", 7, 21, true}, {"MP", 6, 0, false}, {"MF", 3, 2, true},  {"MF", 4, 1, true},
        {"MF", 5, 30, true}, {"MF", 6, 3, true},  {"MF", 7, 7, true},  {"MF", 8, 4, true},
        {"MF", 9, 0, false}, {"MN", 3, 30, true}, {"MN", 9, 5, true},  {"MN", 10, 31, true},
        {"MB", 7, 31, true}, {"MA", 9, 31, true}, {"KN", 4, 0, false}, {"KN", 6, 0, true},
    };
    // Set first, so every group in the table can be entered.
    pretendPhoto();
    for (const Case& c : cases) {
        enterGroup(c.button);
        click(editor->ToolSlot(c.slot));
        // The mode is compared as an int because the table gives modes as plain numbers.
        EXPECT_EQ(int(program.State.Tool.Mode()), c.mode) << c.button << " slot " << c.slot;
        EXPECT_EQ(editor->ToolSlot(c.slot)->ButtonState(), c.pressed)
            << c.button << " slot " << c.slot;
    }
}

TEST_F(ToolDispatchTest, ClickingAPressedModeSlotAgainKeepsTheMode) {
    pretendPhoto();
    enterGroup("MF");
    click(editor->ToolSlot(3));
    // The second click raises the button but leaves the mode it set unchanged.
    click(editor->ToolSlot(3));
    EXPECT_FALSE(editor->ToolSlot(3)->ButtonState());
    EXPECT_EQ(program.State.Tool.Mode(), PanelMode::ElementScale);
}

TEST_F(ToolDispatchTest, OtherToolButtonsPopUpOnAClick) {
    pretendPhoto();
    enterGroup("MF");
    click(editor->ToolSlot(3));
    // ZOOM and MOVE sit outside the slot row; pressing one raises the pressed slot, and pressing
    // the other raises the first.
    click(editor->ButtonImage23); // ZOOM
    EXPECT_FALSE(editor->ToolSlot(3)->ButtonState());
    EXPECT_TRUE(editor->ButtonImage23->ButtonState());
    EXPECT_EQ(program.State.Tool.Mode(), PanelMode::Zoom);
    click(editor->ButtonImage24); // MOVE
    EXPECT_FALSE(editor->ButtonImage23->ButtonState());
    EXPECT_EQ(program.State.Tool.Mode(), PanelMode::Pan);
}

TEST_F(ToolDispatchTest, NewSelectionPressedThenRaised) {
    pretendPhoto();
    enterGroup("ZL");
    // Filled with all bits set, so the zero read after the click shows that starting a new
    // selection cleared the layer.
    program.State.Layers.Selection()->Fill(0xFFFFFFFF);
    click(editor->ToolSlot(2));
    EXPECT_TRUE(editor->ToolSlot(2)->ButtonState());
    EXPECT_EQ(program.State.Tool.Mode(), PanelMode::Polygon);
    EXPECT_FALSE(program.State.Polygon.Idle());
    EXPECT_EQ(program.State.Layers.Selection()->Word(100, 100), 0u);

    click(editor->ToolSlot(2)); // raised: the polygon is dropped, nothing else
    EXPECT_FALSE(editor->ToolSlot(2)->ButtonState());
    EXPECT_TRUE(program.State.Polygon.Idle());
    EXPECT_EQ(program.State.Tool.Mode(), PanelMode::NoTool);
}

TEST_F(ToolDispatchTest, AddAndSubtractKeepThePolygonSlotSixDropsIt) {
    pretendPhoto();
    enterGroup("ZL");
    click(editor->ToolSlot(3));
    // Gives the add mode a three-point polygon, so switching to subtract can be seen to keep it.
    SetUpPolygon(program.State.Polygon, {{1, 1}, {50, 1}, {50, 50}}, {1, 50});
    click(editor->ToolSlot(5));
    EXPECT_EQ(program.State.Polygon.Count(), 3);
    // Subtract reads 1 once slot 5 has switched the kept polygon over.
    EXPECT_EQ(program.State.Polygon.Subtract(), 1);
    click(editor->ToolSlot(6));
    EXPECT_TRUE(program.State.Polygon.Idle());
    EXPECT_EQ(program.State.Polygon.Count(), 0);
}

TEST_F(ToolDispatchTest, ToolWindowDisablesTheEditorUntilItCloses) {
    pretendPhoto();
    enterGroup("ML");
    // Slot 7 opens the colour chooser and disables the editor; the slot pops up at once instead of
    // staying pressed.
    click(editor->ToolSlot(7));
    EXPECT_TRUE(program.ColorChooser->isVisible());
    EXPECT_FALSE(editor->isEnabled());
    EXPECT_FALSE(editor->ToolSlot(7)->ButtonState());
    click(program.ColorChooser->ButtonImage2); // CANCEL
    EXPECT_FALSE(program.ColorChooser->isVisible());
    EXPECT_TRUE(editor->isEnabled());
}

TEST_F(ToolDispatchTest, OpenMirrorAndCloseAPhoto) {
    QTemporaryDir dir;
    // Every pixel gets its own colour (red 50 per column, green 50 per row, blue 7), so a mirror
    // is visible in a single pixel.
    QImage picture(5, 3, QImage::Format_RGB888);
    for (int x = 0; x < 5; ++x)
        for (int y = 0; y < 3; ++y)
            picture.setPixelColor(x, y, QColor(x * 50, y * 50, 7));
    const QString path = dir.filePath("car.PNG");
    ASSERT_TRUE(picture.save(path, "PNG"));

    openThroughSlot(path);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(program.State.PhotoWidth(), 5);
    EXPECT_EQ(program.State.PhotoHeight(), 3);
    EXPECT_FALSE(editor->ToolSlot(2)->ButtonState());
    EXPECT_FLOAT_EQ(program.State.View.Zoom(), 1.0f);
    EXPECT_FLOAT_EQ(program.State.Layers.TintLevel(), 0.7f);
    // Pixel (4,0) has red 200, green 0 and blue 7; the word holds alpha, blue, green and red from
    // the top byte down, giving 0xFF0700C8.
    EXPECT_EQ(program.State.Layers.Photo()->Word(4, 0), 0xFF0700C8u); // alpha 255 over the photo

    click(editor->ToolSlot(3)); // mirror
    // After the mirror, column 0 holds what was column 4, so the same word is read at (0,0).
    EXPECT_EQ(program.State.Layers.Photo()->Word(0, 0), 0xFF0700C8u);

    click(editor->ToolSlot(5)); // close
    EXPECT_EQ(program.State.PhotoWidth(), 0);
    enterGroup("ML");
    // With the photo closed, entering another group leaves the Photo group current.
    EXPECT_EQ(program.State.Tool.Group(), ToolGroup::Photo); // no photo: other groups stay shut
}

TEST_F(ToolDispatchTest, BadFilesGiveTheirMessageAndKeepThePhoto) {
    QTemporaryDir dir;
    QImage picture(8, 8, QImage::Format_RGB888);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(dir.filePath("good.bmp"), "BMP"));
    openThroughSlot(dir.filePath("good.bmp"));
    ASSERT_EQ(program.State.PhotoWidth(), 8);

    QFile text(dir.filePath("notes.png"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
    text.close();
    // Makes a real 4x4 BMP claim 60000x60000 in its header, so only the size check can refuse it.
    writeBmpClaiming(dir.filePath("bomb.bmp"), 60000, 60000);
    // A named pipe and, below, /dev/zero are not regular files, so both must give the same
    // not-a-file message.
    ASSERT_EQ(::mkfifo(dir.filePath("pipe.jpg").toLocal8Bit().constData(), 0600), 0);
    // A gradient keeps the JPEG's coded data large, so halving the file cuts into pixel data and
    // leaves the headers readable.
    QImage photo(400, 300, QImage::Format_RGB888); // coded data well past the headers
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x)
            photo.setPixel(x, y, qRgb(x, y, x ^ y));
    ASSERT_TRUE(photo.save(dir.filePath("cut.jpg"), "JPEG"));
    QFile cut(dir.filePath("cut.jpg"));
    ASSERT_TRUE(cut.resize(cut.size() / 2));

    const std::pair<QString, std::string> cases[] = {
        {dir.filePath("missing.jpg"), "BrakPliku"},
        {dir.filePath("notes.png"), "FormatPliku"},
        {dir.filePath("bomb.bmp"), "DuzaRozdzielczosc"},
        {dir.path(), "ZdjecieFolder"},
        {dir.filePath("pipe.jpg"), "ZdjecieNiePlik"},
        {QStringLiteral("/dev/zero"), "ZdjecieNiePlik"},
        {dir.filePath("cut.jpg"), "ZdjecieUszkodzone"},
    };
    // For each bad path: exactly one message, naming that path, with the 8x8 red photo still
    // loaded; 0xFF0000FF is opaque red in the word layout traced above.
    for (const auto& [path, key] : cases) {
        errors.clear();
        errorFiles.clear();
        openThroughSlot(path);
        ASSERT_EQ(errors.size(), 1u) << key;
        EXPECT_EQ(errors[0], key);
        EXPECT_EQ(errorFiles[0], path) << key;
        EXPECT_EQ(program.State.PhotoWidth(), 8) << key;
        EXPECT_EQ(program.State.Layers.Photo()->Word(3, 3), 0xFF0000FFu) << key;
    }
}

// A photo over 2048x2048 brings the question with both sizes; No keeps the old photo
// without a message, Yes opens it shrunk. Dropped or named at start, the same happens.
TEST_F(ToolDispatchTest, BigPhotoAsksBeforeOpeningShrunk) {
    QTemporaryDir dir;
    QImage small(8, 8, QImage::Format_RGB888);
    small.fill(Qt::red);
    ASSERT_TRUE(small.save(dir.filePath("small.bmp"), "BMP"));
    QImage wide(3000, 1000, QImage::Format_RGB888);
    wide.fill(Qt::blue);
    ASSERT_TRUE(wide.save(dir.filePath("wide.jpg"), "JPEG"));
    openThroughSlot(dir.filePath("small.bmp"));
    ASSERT_EQ(program.State.PhotoWidth(), 8);

    // With No, the old 8x8 photo stays and no message is shown.
    shrinkAnswer = false;
    openThroughSlot(dir.filePath("wide.jpg"));
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].first, (PictureSize{3000, 1000}));
    // The width is capped at 2048 and the height scaled with it: 1000 * 2048 / 3000 = 682.67,
    // which rounds to 683.
    EXPECT_EQ(questions[0].second, (PictureSize{2048, 683}));
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(program.State.PhotoWidth(), 8);

    shrinkAnswer = true;
    openThroughSlot(dir.filePath("wide.jpg"));
    EXPECT_EQ(questions.size(), 2u);
    EXPECT_TRUE(errors.empty());
    // With Yes, the same file opens at the fitted size from the question.
    EXPECT_EQ(program.State.PhotoWidth(), 2048);
    EXPECT_EQ(program.State.PhotoHeight(), 683);
}

// The question box itself: the lang.ini texts with both sizes filled in, Yes and No.
TEST_F(ToolDispatchTest, ShrinkQuestionShowsBothSizes) {
    QString text;
    // The real question is modal and blocks, so the check is queued to run inside its event loop;
    // it reads the text and answers No.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        text = box->text();
        box->button(QMessageBox::No)->click();
    });
    // The real callback returns false for No; 3024 * 2048 / 4032 = 1536, so the fitted size is
    // exact here.
    EXPECT_FALSE(realAskShrink({4032, 3024}, {2048, 1536}));
    EXPECT_TRUE(text.contains(QStringLiteral("4032 x 3024"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("2048 x 1536"))) << text.toStdString();
    // No '%' left in the text means every placeholder in the lang.ini text was filled.
    EXPECT_FALSE(text.contains(QLatin1Char('%'))) << text.toStdString();
}

// Dropping a file on the editor or its drawing panel opens it as the dialog would, with the
// same messages.
TEST_F(ToolDispatchTest, DroppedFilesOpenAsIfChosen) {
    QTemporaryDir dir;
    QImage picture(12, 10, QImage::Format_RGB888);
    picture.fill(Qt::green);
    ASSERT_TRUE(picture.save(dir.filePath("dropped.png"), "PNG"));
    // Sends a drag-enter and then a drop straight to the target, as a window system would, and
    // then runs pending events so any queued opening work finishes.
    auto drop = [&](QObject* target, const QString& path) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent dropped(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton,
                           Qt::NoModifier);
        QCoreApplication::sendEvent(target, &dropped);
        EXPECT_TRUE(dropped.isAccepted());
        QCoreApplication::processEvents();
    };
    drop(editor, dir.filePath("dropped.png"));
    EXPECT_EQ(program.State.PhotoWidth(), 12);
    EXPECT_EQ(program.State.PhotoHeight(), 10);
    EXPECT_TRUE(errors.empty());

    // The drawing panel takes drops too, and a missing file gives the same message as the dialog
    // would.
    drop(editor->Panel1Window, dir.filePath("gone.jpg"));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "BrakPliku");
    EXPECT_EQ(program.State.PhotoWidth(), 12);

    // Plain text is not a file: refused at the door.
    QMimeData text;
    text.setText(QStringLiteral("hello"));
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    // Starts out not accepted, so only the editor's handler could mark the event accepted.
    enter.setAccepted(false);
    QCoreApplication::sendEvent(editor, &enter);
    EXPECT_FALSE(enter.isAccepted());
}

// The open dialog lists every kind the import reads, in either letter case, first all
// together and then each alone.
TEST_F(ToolDispatchTest, OpenDialogListsEveryPictureKind) {
    QTemporaryDir dir;
    QImage picture(4, 4, QImage::Format_RGB888);
    picture.fill(Qt::gray);
    // Extensions in mixed letter case check that the dialog's filters match names in either case.
    const std::pair<QString, const char*> files[] = {{"a.jpg", "JPEG"}, {"b.JPEG", "JPEG"},
                                                     {"c.png", "PNG"},  {"d.PNG", "PNG"},
                                                     {"e.bmp", "BMP"},  {"f.Jpg", "JPEG"}};
    QStringList pictures;
    for (const auto& [name, format] : files) {
        ASSERT_TRUE(picture.save(dir.filePath(name), format));
        pictures << name;
    }
    QFile notes(dir.filePath("notes.txt"));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.close();
    // An empty .ora file is still listed, since the first filter names projects as well as
    // pictures.
    QFile project(dir.filePath("g.ora"));
    ASSERT_TRUE(project.open(QIODevice::WriteOnly));
    project.close();
    pictures << QStringLiteral("g.ora");

    QStringList filters, listed;
    // The real file dialog is modal, so it is inspected from a queued call: it reads the filters,
    // points the dialog at the temporary folder, reads the list, then rejects.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        filters = dialog->nameFilters();
        dialog->setDirectory(dir.path());
        auto* list = dialog->findChild<QListView*>(QStringLiteral("listView"));
        if (list) {
            // The folder is read in the background; give it time, then a little more for strays.
            if (QTest::qWaitFor([&] { return list->model()->rowCount(list->rootIndex()) >= 7; },
                                3000))
                QTest::qWait(200);
            for (int row = 0; row < list->model()->rowCount(list->rootIndex()); ++row)
                listed << list->model()->index(row, 0, list->rootIndex()).data().toString();
        }
        dialog->reject();
    });
    // No stub is set, so the slot shows the real dialog and the rejection ends it.
    enterGroup("MZ"); // the slot runs the real dialog
    click(editor->ToolSlot(2));

    // Three fixed filters come first, then one filter per picture kind in the order jpeg, png,
    // bmp.
    ASSERT_EQ(filters.size(), 6);
    EXPECT_EQ(filters[0], QStringLiteral("Pictures and projects (*.jpg *.jpeg *.png *.bmp *.ora)"));
    EXPECT_EQ(filters[1], QStringLiteral("All pictures (*.jpg *.jpeg *.png *.bmp)"));
    EXPECT_EQ(filters[2], QStringLiteral("OpenRaster project (*.ora)"));
    EXPECT_TRUE(filters[3].contains(QStringLiteral("*.jpg *.jpeg")));
    EXPECT_TRUE(filters[4].contains(QStringLiteral("*.png")));
    EXPECT_TRUE(filters[5].contains(QStringLiteral("*.bmp")));
    // Sorted so the comparison does not depend on the order the dialog lists files in.
    listed.sort();
    EXPECT_EQ(listed, pictures) << listed.join(QLatin1Char(' ')).toStdString();
}

} // namespace
