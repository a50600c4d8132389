// The player corner of the real main window, on the real audio back end through SDL's dummy
// driver: playlist, buttons, track number, volume slider, auto-advance, exit and close.
#include "app/AppDir.h"
#include "app/gui/FormBack.h"
#include "app/gui/StartUp.h"
#include "music/AudioLibrary.h"
#include "music/MusicPlayer.h"
#include "support/RunningEditor.h"
#include "ui/gui/ButtonImage.h"
#include "ui/gui/MainEditor.h"
#include "ui/gui/ResourceModule.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// The fixtures' folder, removed when the tests end.
struct TempDir {
    fs::path path;
    ~TempDir() { fs::remove_all(path); }
};

// Function-local static, so the folder is made on first use and its TempDir destructor removes it
// when the process exits. The process id in the name keeps test processes running at the same time
// from sharing one folder.
const fs::path& fixtures() {
    static const TempDir dir{[] {
        fs::path d = fs::temp_directory_path() / ("music-corner-" + std::to_string(getpid()));
        fs::create_directories(d);
        return d;
    }()};
    return dir.path;
}

// A short tone as MP3, made once.
std::string shortMp3(const std::string& name, double seconds) {
    const fs::path mp3 = fixtures() / (name + ".mp3");
    // An MP3 left by an earlier call with the same name is reused, so each tone is synthesised
    // once per process.
    if (!fs::exists(mp3)) {
        const fs::path wav = fixtures() / (name + ".wav");
        // sox writes a 440 Hz sine of the given length as a 44.1 kHz, stereo, 16-bit WAV, and lame
        // then encodes it. The paths are single-quoted for the shell.
        const std::string make = "sox -n -r 44100 -c 2 -b 16 '" + wav.string() + "' synth " +
                                 std::to_string(seconds) + " sine 440 vol 0.5 && lame --quiet '" +
                                 wav.string() + "' '" + mp3.string() + "'";
        // An empty path means sox or lame failed; the callers assert on it before using the file.
        if (std::system(make.c_str()) != 0) return {};
    }
    return mp3.string();
}

class MusicCornerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before start(), so the audio back end reads it when it opens its device.
        setenv("SDL_AUDIODRIVER", "dummy", 1); // never a real sound card
        SetAppDirForTesting(std::getenv("CARSTYLER_APP_DIR"));
    }
    // Unset so one test's driver name cannot leak into the next test.
    void TearDown() override { unsetenv("SDL_AUDIODRIVER"); }

    // The order matters: the start-up form's timer handler runs by hand after Start(), and the
    // window must be exposed before the player is read from the editor.
    void start() {
        program.Start();
        program.FormBack->StartTimerTimer();
        editor = program.MainEditor.get();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(editor));
        player = editor->Player.get();
    }
    static void click(TButtonImage* button) { ClickButton(button); }
    // Sends a synthetic move at height 5, with the given buttons reported as held, straight to the
    // target. This is how the volume knob sees a drag without a press.
    void move(QWidget* target, int x, Qt::MouseButtons buttons) {
        QMouseEvent event(QEvent::MouseMove, QPointF(x, 5), target->mapToGlobal(QPointF(x, 5)),
                          Qt::NoButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }
    // The knob's position on its track runs from 0 to 65, and the volume is that offset divided by
    // 65.
    int knobOffset() const { return editor->Image2->x() - editor->Image1->x(); }
    // False both when no sound exists and when one exists but is stopped.
    bool playing() const { return player->CurrentSound && player->CurrentSound->IsPlaying(); }
    QString label() const { return editor->Label2->text(); }

    Program program{ProgramResources()};
    TMainEditor* editor = nullptr;
    MusicPlayer* player = nullptr;
};

// The playlist is the music folder's MP3s sorted by name, each held as a full path. The label
// shows the 1-based track number, and the tooltip shows the path.
TEST_F(MusicCornerTest, StartsTheFirstTrackOfTheMusicFolder) {
    start();
    const std::string music = AppDir() + "music/";
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(music))
        if (entry.path().extension() == ".mp3") names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    ASSERT_FALSE(names.empty());
    ASSERT_EQ(editor->ListBox1->count(), int(names.size()));
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(editor->ListBox1->item(int(i))->text().toStdString(), music + names[i]);

    EXPECT_TRUE(playing());
    EXPECT_EQ(player->TrackIndex, 0);
    EXPECT_EQ(label(), "1");
    EXPECT_EQ(editor->Label2->toolTip().toStdString(), music + names[0]);
    // An offset of 65 is the far end of the track, which is full volume.
    EXPECT_EQ(knobOffset(), 65);
    EXPECT_FLOAT_EQ(player->Volume, 1.0f);
    EXPECT_TRUE(editor->Timer2->isActive());
    EXPECT_EQ(editor->Timer2->interval(), 1000);
}

// Pause marks the player as stopped by the user. A later timer tick then leaves the track number
// alone.
TEST_F(MusicCornerTest, ButtonsPauseStopPlayAndSkip) {
    start();
    click(editor->ButtonImage3); // pause
    EXPECT_FALSE(playing());
    EXPECT_TRUE(player->UserStopped);
    click(editor->ButtonImage1); // play
    EXPECT_TRUE(playing());
    click(editor->ButtonImage4); // next
    EXPECT_EQ(label(), "2");
    EXPECT_TRUE(playing());
    click(editor->ButtonImage2); // stop
    EXPECT_FALSE(playing());
    editor->Timer2Timer(); // stopped by the user: no advance
    EXPECT_EQ(label(), "2");
    click(editor->ButtonImage6); // the disabled frame does nothing
    EXPECT_EQ(label(), "2");
}

// Over the track the knob goes to x − 15, clamped to 0..65: 20 gives 5, 0 gives 0, and 129 gives
// 65. Over the knob, x is added to the knob's offset first: at 65, x 0 gives 50; at 50, x 15 stays
// at 50 and x 5 gives 40. Without the left button, nothing moves.
TEST_F(MusicCornerTest, VolumeKnobFollowsTheHeldPointer) {
    start();
    struct Case {
        QWidget* over;
        int x; // in the coordinates of `over`
        Qt::MouseButtons buttons;
        int offset;
    };
    const std::vector<Case> cases = {
        {editor->Image1, 20, Qt::LeftButton, 5},   {editor->Image1, 0, Qt::LeftButton, 0},
        {editor->Image1, 129, Qt::LeftButton, 65}, {editor->Image1, 40, Qt::NoButton, 65},
        {editor->Image1, 40, Qt::RightButton, 65}, {editor->Image2, 0, Qt::LeftButton, 50},
        {editor->Image2, 15, Qt::LeftButton, 50},  {editor->Image2, 5, Qt::LeftButton, 40},
    };
    for (const Case& c : cases) {
        move(c.over, c.x, c.buttons);
        EXPECT_EQ(knobOffset(), c.offset) << c.x;
        // For example, an offset of 40 gives a volume of about 0.615.
        EXPECT_FLOAT_EQ(player->Volume, c.offset / 65.0f) << c.x;
    }
}

TEST_F(MusicCornerTest, ChosenFilesReplaceThePlaylistAndAdvanceAtTheirEnd) {
    // The 3-second track is long enough to still be playing when it is checked, after the
    // 0.4-second one has ended.
    const std::string first = shortMp3("first", 0.4), second = shortMp3("second", 3.0);
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    start();
    bool asked = false;
    // Stands in for the file dialog, so the choose button runs without user input.
    editor->ChooseMusicFiles = [&] {
        asked = true;
        return QStringList{QString::fromStdString(first), QString::fromStdString(second)};
    };
    click(editor->ButtonImage5);
    ASSERT_TRUE(asked);
    ASSERT_EQ(editor->ListBox1->count(), 2);
    EXPECT_EQ(label(), "1");
    EXPECT_EQ(editor->Label2->toolTip().toStdString(), first);
    // The short track ends; the music timer starts the next within its second.
    EXPECT_TRUE(QTest::qWaitFor([&] { return label() == "2"; }, 5000));
    EXPECT_EQ(editor->Label2->toolTip().toStdString(), second);
    EXPECT_TRUE(playing());

    editor->ChooseMusicFiles = [] { return QStringList{}; }; // cancelled: nothing changes
    click(editor->ButtonImage5);
    EXPECT_EQ(editor->ListBox1->count(), 2);
    EXPECT_EQ(label(), "2");
}

// An unknown driver name: the library loads but opens no device. The playlist still fills, no
// sound is created, and the buttons and timer leave the label empty.
TEST_F(MusicCornerTest, WithoutASoundDeviceStartUpGoesOnSilently) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    start();
    EXPECT_TRUE(editor->Audio->Loaded());
    EXPECT_EQ(editor->Audio->AudioDevice, nullptr);
    EXPECT_GT(editor->ListBox1->count(), 0);
    EXPECT_EQ(player->CurrentSound, nullptr);
    EXPECT_EQ(label(), "");
    for (TButtonImage* b :
         {editor->ButtonImage1, editor->ButtonImage2, editor->ButtonImage3, editor->ButtonImage4})
        click(b);
    editor->Timer2Timer();
    EXPECT_EQ(label(), "");
}

TEST_F(MusicCornerTest, WithoutTheLibraryStartUpGoesOnSilently) {
    const fs::path dir = fixtures() / "bare";
    fs::create_directories(dir / "music");
    // Overwriting is needed because the fixtures folder lasts for the whole process.
    fs::copy_file(shortMp3("bare", 0.3), dir / "music" / "only.mp3",
                  fs::copy_options::overwrite_existing);
    // This app folder holds only music/only.mp3, so the audio library reports it is not loaded.
    // The playlist still lists the file, but nothing plays.
    SetAppDirForTesting(dir.string());
    start();
    EXPECT_FALSE(editor->Audio->Loaded());
    EXPECT_EQ(editor->ListBox1->count(), 1);
    EXPECT_EQ(player->CurrentSound, nullptr);
    EXPECT_EQ(label(), "");
}

TEST_F(MusicCornerTest, CloseStopsTheTrackAndReleasesTheDevice) {
    start();
    ASSERT_TRUE(playing());
    editor->close();
    EXPECT_EQ(player->CurrentSound, nullptr);
    EXPECT_EQ(editor->Audio->AudioDevice, nullptr);
}

TEST_F(MusicCornerTest, ExitQuestionYesStopsTheTrack) {
    start();
    ASSERT_TRUE(playing());
    // The exit question runs modally inside ButtonImage26Click. This timer fires within that modal
    // loop, finds the active message box and presses Yes.
    QTimer::singleShot(200, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->button(QMessageBox::Yes)->click();
    });
    editor->ButtonImage26Click();
    // After Yes the sound object is still there but stopped.
    ASSERT_NE(player->CurrentSound, nullptr);
    EXPECT_FALSE(player->CurrentSound->IsPlaying());
}

} // namespace
