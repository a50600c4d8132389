// The player's state machine over a recording double of the audio binding.
#include "music/MusicPlayer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

namespace fs = std::filesystem;

namespace {

// Every call on every stream, in order: "<file> play", "<file> volume 0.5", ...
struct Log {
    // Shared by every FakeStream and the test; calls() drains it.
    std::vector<std::string> calls;
    // Play sets true and Stop sets false, and ends() sets false to stand for a finished stream. A
    // file never seen reads false, because map operator[] inserts false.
    std::map<std::string, bool> playing; // by file: what IsPlaying answers
};

class FakeStream : public AudioStream {
public:
    FakeStream(Log& log, std::string file) : log_(log), file_(std::move(file)) {}
    void Play() override { record("play", true); }
    void Stop() override { record("stop", false); }
    bool IsPlaying() override { return log_.playing[file_]; }
    void Reset() override { log_.calls.push_back(file_ + " reset"); }
    void SetVolume(float volume) override {
        // std::to_string gives six decimals, so keeping the first four characters logs 0.5 as 0.50
        // and 1 as 1.00.
        log_.calls.push_back(file_ + " volume " + std::to_string(volume).substr(0, 4));
    }

private:
    void record(const char* what, bool playing) {
        log_.calls.push_back(file_ + " " + what);
        log_.playing[file_] = playing;
    }
    Log& log_;
    std::string file_;
};

class FakeBinding : public AudioBinding {
public:
    explicit FakeBinding(Log& log) : log_(log) {}
    // Logs by bare file name. The opened counter rises on every request, including failed ones, so
    // tests can see which files were tried again.
    std::unique_ptr<AudioStream> OpenSound(const std::string& file) override {
        const std::string name = fs::path(file).filename().string();
        ++opened[name];
        // Undecodable names yield no stream, as a file that won't open would.
        if (undecodable.count(name)) return nullptr;
        return std::make_unique<FakeStream>(log_, name);
    }
    std::set<std::string> undecodable;
    std::map<std::string, int> opened; // by file name: how often OpenSound was asked

private:
    Log& log_;
};

class MusicPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A temporary folder for each test, named from the random seed and the test name, and
        // emptied first in case an earlier run left it behind.
        dir = fs::temp_directory_path() /
              ("music-player-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "music");
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string touch(const std::string& relative) {
        const fs::path path = dir / relative;
        std::ofstream(path) << "x";
        return path.string();
    }
    // A playlist of existing files named as given.
    void playlist(std::initializer_list<const char*> names) {
        for (const char* name : names)
            player.Playlist.push_back(touch(name));
    }
    // Calls since the last look.
    std::vector<std::string> calls() {
        std::vector<std::string> out;
        // Swapping with an empty vector returns the calls and clears the log in one step.
        out.swap(log.calls);
        return out;
    }
    void ends(const std::string& file) { log.playing[file] = false; } // the stream ran out

    fs::path dir;
    Log log;
    FakeBinding binding{log};
    MusicPlayer player{binding};
};

using Calls = std::vector<std::string>;

TEST_F(MusicPlayerTest, ScanTakesMp3FilesSortedWithoutRegardToCase) {
    for (const char* name : {"b.mp3", "C.mp3", "A.MP3", "notes.txt", "mp3", "a.mp3.bak"})
        touch(std::string("music/") + name);
    // A directory named like an mp3 must not be taken as a track.
    fs::create_directories(dir / "music" / "folder.mp3");
    // The scan looks in a music folder under the given path. Of the files made there, only the
    // three with an mp3 extension in either case are listed, ordered A, b, C as if case were
    // ignored.
    player.ScanPlaylist(dir.string() + "/");
    const std::string music = dir.string() + "/music/";
    EXPECT_EQ(player.Playlist,
              (std::vector<std::string>{music + "A.MP3", music + "b.mp3", music + "C.mp3"}));
}

TEST_F(MusicPlayerTest, ScanWithoutMusicFolderLeavesThePlaylistEmpty) {
    player.Playlist = {"old"};
    player.ScanPlaylist(dir.string() + "/nowhere/");
    EXPECT_TRUE(player.Playlist.empty());
    player.StartFirstTrack();
    player.TimerTick();
    EXPECT_EQ(player.TrackIndex, -1);
    EXPECT_EQ(player.TrackLabel, "");
    EXPECT_TRUE(calls().empty());
}

TEST_F(MusicPlayerTest, FirstTrackGetsTheVolumeThenPlays) {
    playlist({"a.mp3", "b.mp3"});
    player.Volume = 0.5f;
    player.StartFirstTrack();
    // The order matters: the volume reaches the stream before it starts.
    EXPECT_EQ(calls(), (Calls{"a.mp3 volume 0.50", "a.mp3 play"}));
    EXPECT_EQ(player.TrackIndex, 0);
    // The label counts from 1 while TrackIndex counts from 0, and TrackHint holds the full path.
    EXPECT_EQ(player.TrackLabel, "1");
    EXPECT_EQ(player.TrackHint, player.Playlist[0]);
    EXPECT_FALSE(player.UserStopped);
}

TEST_F(MusicPlayerTest, EndOfTheLastTrackWrapsToTheFirst) {
    playlist({"a.mp3", "b.mp3", "c.mp3"});
    player.StartFirstTrack();
    player.Next();
    player.Next();
    EXPECT_EQ(player.TrackLabel, "3");
    calls();
    player.TimerTick(); // still playing: nothing
    EXPECT_TRUE(calls().empty());
    ends("c.mp3");
    player.TimerTick();
    // A tick that finds the stream no longer playing stops it and opens the next track. Here that
    // wraps from the last index back to 0, with the unchanged Volume logged as 1.00.
    EXPECT_EQ(calls(), (Calls{"c.mp3 stop", "a.mp3 volume 1.00", "a.mp3 play"}));
    EXPECT_EQ(player.TrackIndex, 0);
    EXPECT_EQ(player.TrackLabel, "1");
}

TEST_F(MusicPlayerTest, PauseKeepsThePositionStopRewinds) {
    playlist({"a.mp3", "b.mp3"});
    player.StartFirstTrack();
    calls();
    struct Case {
        void (MusicPlayer::*action)();
        Calls expected;
    };
    // Pause only stops, which keeps the position; Stop also resets. Each action is called through
    // a member pointer and then followed by Play on the same stream.
    for (const Case& c : {Case{&MusicPlayer::Pause, {"a.mp3 stop"}},
                          Case{&MusicPlayer::Stop, {"a.mp3 stop", "a.mp3 reset"}}}) {
        (player.*c.action)();
        EXPECT_EQ(calls(), c.expected);
        EXPECT_TRUE(player.UserStopped);
        player.TimerTick(); // stopped by the user: no next track
        EXPECT_TRUE(calls().empty());
        EXPECT_EQ(player.TrackLabel, "1");
        player.Play();
        EXPECT_EQ(calls(), Calls{"a.mp3 play"});
        EXPECT_FALSE(player.UserStopped);
    }
    // Played again after a pause, the track's end advances as usual.
    ends("a.mp3");
    player.TimerTick();
    EXPECT_EQ(player.TrackLabel, "2");
}

TEST_F(MusicPlayerTest, NextWithOneTrackStartsItAgain) {
    playlist({"a.mp3"});
    player.StartFirstTrack();
    calls();
    player.Next();
    // Next stops the current stream first. With one track the index wraps back to 0 and the same
    // file is opened again.
    EXPECT_EQ(calls(), (Calls{"a.mp3 stop", "a.mp3 volume 1.00", "a.mp3 play"}));
    EXPECT_EQ(player.TrackIndex, 0);
}

TEST_F(MusicPlayerTest, ChoosingFilesStopsTheTrackAndStartsTheFirstChosen) {
    playlist({"a.mp3", "b.mp3"});
    player.StartFirstTrack();
    player.Next();
    calls();
    player.ChooseFiles({touch("x.mp3"), touch("y.mp3")});
    EXPECT_EQ(calls(), (Calls{"b.mp3 stop", "x.mp3 volume 1.00", "x.mp3 play"}));
    EXPECT_EQ(player.Playlist.size(), 2u);
    EXPECT_EQ(player.TrackLabel, "1");
    EXPECT_EQ(player.TrackHint, (dir / "x.mp3").string());
}

TEST_F(MusicPlayerTest, ChoosingNothingClearsTheNumber) {
    playlist({"a.mp3"});
    player.StartFirstTrack();
    player.ChooseFiles({});
    EXPECT_EQ(player.TrackLabel, "");
    EXPECT_TRUE(player.Playlist.empty());
}

TEST_F(MusicPlayerTest, WithoutATrackTheButtonsDoNothing) {
    // Every control on an empty player must log nothing and leave UserStopped false, so a Stop
    // with no track does not count as a user stop.
    player.Play();
    player.Pause();
    player.Stop();
    player.Next();
    player.TimerTick();
    EXPECT_TRUE(calls().empty());
    EXPECT_FALSE(player.UserStopped);
}

// A vanished or undecodable file is skipped for the next one that opens.
TEST_F(MusicPlayerTest, TracksThatDoNotOpenAreSkipped) {
    playlist({"a.mp3", "broken.mp3", "c.mp3"});
    // gone.mp3 is never created, so the list is a, gone, broken, c. Next from 0 skips index 1
    // (missing) and index 2 (undecodable) and lands on 3, label 4.
    player.Playlist.insert(player.Playlist.begin() + 1, (dir / "gone.mp3").string());
    binding.undecodable = {"broken.mp3"};
    player.StartFirstTrack();
    calls();
    player.Next();
    EXPECT_EQ(calls(), (Calls{"a.mp3 stop", "c.mp3 volume 1.00", "c.mp3 play"}));
    EXPECT_EQ(player.TrackIndex, 3);
    EXPECT_EQ(player.TrackLabel, "4");
}

// A track that does not open, or ends before a tick has played, is not tried again this run:
// a folder of broken files costs nothing after the first round.
TEST_F(MusicPlayerTest, BrokenTracksAreSkippedForTheRestOfTheRun) {
    playlist({"a.mp3", "broken.mp3", "short.mp3", "d.mp3"});
    binding.undecodable = {"broken.mp3"};
    // Round 0 traced: a plays for a tick and ends. The next tick tries broken, which fails, and
    // opens short, label 3. short ends before any tick sees it playing, so it is marked and d
    // follows, label 4. d ends and play wraps to a. Later rounds go straight from a to d.
    player.StartFirstTrack();
    for (int round = 0; round < 3; ++round) {
        ASSERT_EQ(player.TrackHint, player.Playlist[0]) << round;
        player.TimerTick(); // a plays a while, then ends
        ends("a.mp3");
        player.TimerTick();
        if (round == 0) {
            ASSERT_EQ(player.TrackLabel, "3");
            ends("short.mp3"); // before the next tick
            player.TimerTick();
        }
        ASSERT_EQ(player.TrackLabel, "4") << round;
        player.TimerTick();
        ends("d.mp3");
        player.TimerTick();
    }
    // Open counts: broken and short once each; a once at the start and once per wrap, four in all.
    EXPECT_EQ(binding.opened["broken.mp3"], 1);
    EXPECT_EQ(binding.opened["short.mp3"], 1);
    EXPECT_EQ(binding.opened["a.mp3"], 4);

    // All broken: nothing is opened any more, and the ticks cost nothing.
    ends("a.mp3");
    player.TimerTick(); // a ended at once this time
    ASSERT_EQ(player.TrackLabel, "4");
    ends("d.mp3");
    // d also ends before a tick saw it play, so every track is now marked and playback stops with
    // no stream.
    player.TimerTick();
    EXPECT_EQ(player.CurrentSound, nullptr);
    EXPECT_EQ(player.TrackLabel, "");
    const auto before = binding.opened;
    for (int tick = 0; tick < 10; ++tick)
        player.TimerTick();
    EXPECT_EQ(binding.opened, before);

    // Chosen again by the user, a file gets another try.
    player.ChooseFiles({player.Playlist[1]});
    EXPECT_EQ(binding.opened["broken.mp3"], 2);
}

TEST_F(MusicPlayerTest, WhenNoTrackOpensNothingPlays) {
    playlist({"a.mp3", "b.mp3"});
    binding.undecodable = {"a.mp3", "b.mp3"}; // as without a sound device
    player.StartFirstTrack();
    EXPECT_EQ(player.CurrentSound, nullptr);
    EXPECT_EQ(player.TrackIndex, -1);
    EXPECT_EQ(player.TrackLabel, "");
    player.TimerTick();
    player.Play();
    EXPECT_TRUE(calls().empty());
}

TEST_F(MusicPlayerTest, OpenTrackFailsForAMissingFile) {
    playlist({"a.mp3"});
    player.StartFirstTrack();
    // A failed open leaves no stream behind. A good open returns 0 and loads the stream without
    // playing it.
    EXPECT_EQ(player.OpenTrack((dir / "missing.mp3").string()), MusicPlayer::E_FAIL);
    EXPECT_EQ(player.CurrentSound, nullptr);
    EXPECT_EQ(player.OpenTrack(player.Playlist[0]), 0);
    EXPECT_FALSE(player.CurrentSound->IsPlaying()); // opening does not start it
}

TEST_F(MusicPlayerTest, VolumeFollowsTheKnob) {
    struct Case {
        int pointer, offset;
        float volume;
    };
    // Each case fits offset = pointer - 15, held within 0..65, and volume = offset / 65. For
    // example, pointer 50 gives offset 35 and volume 35/65, about 0.54.
    for (const Case& c : {Case{-40, 0, 0.0f}, Case{15, 0, 0.0f}, Case{20, 5, 5.0f / 65},
                          Case{50, 35, 35.0f / 65}, Case{80, 65, 1.0f}, Case{500, 65, 1.0f}}) {
        const int offset = KnobOffsetForPointer(c.pointer, 130);
        EXPECT_EQ(offset, c.offset) << c.pointer;
        EXPECT_FLOAT_EQ(VolumeForKnob(offset, 130), c.volume) << c.pointer;
    }
}

TEST_F(MusicPlayerTest, VolumeGoesToThePlayingStream) {
    playlist({"a.mp3"});
    player.StartFirstTrack();
    calls();
    player.SetVolume(0.25f);
    EXPECT_EQ(calls(), Calls{"a.mp3 volume 0.25"});
}

} // namespace
