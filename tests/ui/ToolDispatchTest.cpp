#include "support/RunningEditor.h"
#include "app/AppDir.h"
#include "app/FormBack.h"
#include "app/StartUp.h"
#include "elements/ColorChooser.h"
#include "elements/ElementsChooser.h"
#include "elements/NapisEditor.h"
#include "render/DrawingBuffer.h"
#include "ui/ButtonImage.h"
#include "ui/MainEditor.h"
#include "ui/ResourceModule.h"
#include "ui/ToolDispatch.h"
#include "ui/ToolGroups.h"

#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

class ToolDispatchTest : public RunningEditor {
protected:
    void SetUp() override {
        RunningEditor::SetUp();
        dispatch = program.Dispatch;
        dispatch->ShowError = [this](std::string_view key) { errors.emplace_back(key); };
    }

    static void click(TButtonImage* button) { ClickButton(button); }
    void enterGroup(const char* caption) {
        click(editor->GroupButton(*GroupByButton(caption)));
    }
    void pretendPhoto() {
        program.State.PhotoWidth = 640;
        program.State.PhotoHeight = 480;
    }
    // Opens `path` through the real slot 2 click, the dialog answered with it.
    void openThroughSlot(const QString& path) {
        dispatch->ChoosePhotoFile = [path] { return path; };
        enterGroup("MZ");
        click(editor->ToolSlot(2));
    }

    ToolDispatch* dispatch = nullptr;
    std::vector<std::string> errors;
};

TEST_F(ToolDispatchTest, SlotsSetModesAndStayPressedOrPopUp) {
    struct Case {
        const char* button;
        int slot;
        int mode;
        bool pressed;
    };
    const Case cases[] = {
        {"MZ", 4, 0, true},   // no action: the slot stays pressed
        {"MZ", 3, 0, false},  // mirror pops up
        {"ZL", 3, 12, true},  // polygon add
        {"ZL", 5, 12, true},  // polygon subtract
        {"ZL", 4, 0, false},  // delete the selection
        {"ML", 4, 10, true},  {"ML", 6, 22, true},  {"ML", 9, 11, true},
        {"ML", 8, 0, false},  {"MP", 7, 21, true},  {"MP", 6, 0, false},
        {"MF", 3, 2, true},   {"MF", 4, 1, true},   {"MF", 5, 30, true},
        {"MF", 6, 3, true},   {"MF", 7, 7, true},   {"MF", 8, 4, true},
        {"MF", 9, 0, true},   {"MN", 3, 30, true},  {"MN", 9, 5, true},
        {"MN", 10, 31, true}, {"MB", 7, 31, true},  {"MA", 9, 31, true},
        {"KN", 4, 0, true},
    };
    pretendPhoto();
    for (const Case& c : cases) {
        enterGroup(c.button);
        click(editor->ToolSlot(c.slot));
        EXPECT_EQ(program.State.EditorMode, c.mode) << c.button << " slot " << c.slot;
        EXPECT_EQ(editor->ToolSlot(c.slot)->ButtonState(), c.pressed)
            << c.button << " slot " << c.slot;
    }
}

TEST_F(ToolDispatchTest, ClickingAPressedModeSlotAgainKeepsTheMode) {
    pretendPhoto();
    enterGroup("MF");
    click(editor->ToolSlot(3));
    click(editor->ToolSlot(3));
    EXPECT_FALSE(editor->ToolSlot(3)->ButtonState());
    EXPECT_EQ(program.State.EditorMode, 2);
}

TEST_F(ToolDispatchTest, OtherToolButtonsPopUpOnAClick) {
    pretendPhoto();
    enterGroup("MF");
    click(editor->ToolSlot(3));
    click(editor->ButtonImage23); // ZOOM
    EXPECT_FALSE(editor->ToolSlot(3)->ButtonState());
    EXPECT_TRUE(editor->ButtonImage23->ButtonState());
    EXPECT_EQ(program.State.EditorMode, 9);
    click(editor->ButtonImage24); // MOVE
    EXPECT_FALSE(editor->ButtonImage23->ButtonState());
    EXPECT_EQ(program.State.EditorMode, 8);
}

TEST_F(ToolDispatchTest, NewSelectionPressedThenRaised) {
    pretendPhoto();
    enterGroup("ZL");
    program.State.SelectionLayer->Fill(0xFFFFFFFF);
    click(editor->ToolSlot(2));
    EXPECT_TRUE(editor->ToolSlot(2)->ButtonState());
    EXPECT_EQ(program.State.EditorMode, 12);
    EXPECT_FALSE(program.State.PolyIdle);
    EXPECT_EQ(program.State.SelectionLayer->Word(100, 100), 0u);

    click(editor->ToolSlot(2)); // raised: the polygon is dropped, nothing else
    EXPECT_FALSE(editor->ToolSlot(2)->ButtonState());
    EXPECT_TRUE(program.State.PolyIdle);
    EXPECT_EQ(program.State.EditorMode, 0);
}

TEST_F(ToolDispatchTest, AddAndSubtractKeepThePolygonSlotSixDropsIt) {
    pretendPhoto();
    enterGroup("ZL");
    click(editor->ToolSlot(3));
    program.State.PolyCount = 3;
    click(editor->ToolSlot(5));
    EXPECT_EQ(program.State.PolyCount, 3);
    EXPECT_EQ(program.State.CommitSubtract, 1);
    click(editor->ToolSlot(6));
    EXPECT_TRUE(program.State.PolyIdle);
    EXPECT_EQ(program.State.PolyCount, 0);
}

TEST_F(ToolDispatchTest, ToolWindowDisablesTheEditorUntilItCloses) {
    pretendPhoto();
    enterGroup("ML");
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
    QImage picture(5, 3, QImage::Format_RGB888);
    for (int x = 0; x < 5; ++x)
        for (int y = 0; y < 3; ++y) picture.setPixelColor(x, y, QColor(x * 50, y * 50, 7));
    const QString path = dir.filePath("car.PNG");
    ASSERT_TRUE(picture.save(path, "PNG"));

    openThroughSlot(path);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(program.State.PhotoWidth, 5);
    EXPECT_EQ(program.State.PhotoHeight, 3);
    EXPECT_FALSE(editor->ToolSlot(2)->ButtonState());
    EXPECT_FLOAT_EQ(program.State.ViewZoom, 1.0f);
    EXPECT_FLOAT_EQ(program.State.TintLevel, 0.7f);
    EXPECT_EQ(program.State.PhotoLayer->Word(4, 0), 0xFF0700C8u); // alpha 255 over the photo

    click(editor->ToolSlot(3)); // mirror
    EXPECT_EQ(program.State.PhotoLayer->Word(0, 0), 0xFF0700C8u);

    click(editor->ToolSlot(5)); // close
    EXPECT_EQ(program.State.PhotoWidth, 0);
    enterGroup("ML");
    EXPECT_EQ(program.State.CurrentGroup, "ZDJECIE"); // no photo: other groups stay shut
}

TEST_F(ToolDispatchTest, BadFilesGiveTheirMessageAndKeepThePhoto) {
    QTemporaryDir dir;
    QImage picture(8, 8, QImage::Format_RGB888);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(dir.filePath("good.bmp"), "BMP"));
    openThroughSlot(dir.filePath("good.bmp"));
    ASSERT_EQ(program.State.PhotoWidth, 8);

    QFile text(dir.filePath("notes.png"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
    text.close();
    QImage wide(2049, 4, QImage::Format_RGB888);
    wide.fill(Qt::blue);
    ASSERT_TRUE(wide.save(dir.filePath("wide.bmp"), "BMP"));

    const std::pair<QString, std::string> cases[] = {
        {dir.filePath("missing.jpg"), "BrakPliku"},
        {dir.filePath("notes.png"), "FormatPliku"},
        {dir.filePath("wide.bmp"), "DuzaRozdzielczosc"},
    };
    for (const auto& [path, key] : cases) {
        errors.clear();
        openThroughSlot(path);
        ASSERT_EQ(errors.size(), 1u) << key;
        EXPECT_EQ(errors[0], key);
        EXPECT_EQ(program.State.PhotoWidth, 8) << key;
        EXPECT_EQ(program.State.PhotoLayer->Word(3, 3), 0xFF0000FFu) << key;
    }
}

} // namespace
