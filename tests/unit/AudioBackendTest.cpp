// The audio back end for real: loaded with dlopen like the program does, playing through SDL's
// dummy driver (real time, no device) and its disk driver (the samples land in a raw file:
// 16-bit stereo at 44.1 kHz). MP3 fixtures come from sox and lame.
#include "music/AudioLibrary.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// The fixtures' folder, removed when the tests end.
struct TempDir {
    fs::path path;
    // Removes the folder and everything in it when the static object is destroyed at program exit.
    ~TempDir() { fs::remove_all(path); }
};

fs::path fixtureDir() {
    // Created once, on the first call. The process id in the name keeps concurrent test runs out
    // of each other's folders.
    static const TempDir dir{[] {
        fs::path d = fs::temp_directory_path() / ("audio-backend-" + std::to_string(getpid()));
        fs::create_directories(d);
        return d;
    }()};
    return dir.path;
}

// A sine tone at half amplitude as MP3; empty path when the tools failed.
fs::path makeMp3(const std::string& name, double seconds, int frequency, int rate, int channels) {
    const fs::path wav = fixtureDir() / (name + ".wav");
    const fs::path mp3 = fixtureDir() / (name + ".mp3");
    // For ("short", 0.3, 440, 44100, 2) this becomes sox -n -r 44100 -c 2 -b 16 '…/short.wav'
    // synth 0.300000 sine 440 vol 0.5. Volume 0.5 puts the peak near 16384, which the disk test
    // checks.
    const std::string synth = "sox -n -r " + std::to_string(rate) + " -c " +
                              std::to_string(channels) + " -b 16 '" + wav.string() + "' synth " +
                              std::to_string(seconds) + " sine " + std::to_string(frequency) +
                              " vol 0.5";
    const std::string encode = "lame --quiet '" + wav.string() + "' '" + mp3.string() + "'";
    // Either tool failing gives an empty path; the tests then stop with an assertion.
    if (std::system(synth.c_str()) != 0 || std::system(encode.c_str()) != 0) return {};
    return mp3;
}

std::vector<char> bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    // Reads the whole file; a file that does not open gives an empty vector.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& file, const char* data, size_t size) {
    // The temporary stream closes at the end of the statement, so the file is complete before
    // anything opens it.
    std::ofstream(file, std::ios::binary).write(data, std::streamsize(size));
}

// Waits for the stream to stop by itself; the elapsed seconds, or -1 after `limit` seconds.
double secondsUntilEnd(AudioStream& stream, double limit = 10.0) {
    const auto start = Clock::now();
    // Polls every 10 ms, so the elapsed time is accurate only to about that step.
    while (stream.IsPlaying()) {
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        if (elapsed > limit) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void sleepSeconds(double s) {
    std::this_thread::sleep_for(std::chrono::duration<double>(s));
}

// What the disk driver wrote: the sounding stretch of the left channel and its measures.
struct Recording {
    std::vector<int16_t> left, right;
    size_t first = 0, last = 0; // frames of the first and last loud sample
    size_t loudFrames = 0;      // frames in 10 ms blocks with sound
    int peak = 0;
    // The largest absolute difference between the left and right samples of one frame.
    int ChannelDifference() const {
        int most = 0;
        for (size_t i = 0; i < left.size(); ++i)
            most = std::max(most, std::abs(left[i] - right[i]));
        return most;
    }
    // Frames at 44.1 kHz: first 1000 and last 23050 give 0.5 s.
    double Seconds() const { return double(last - first) / 44100.0; }
    double LoudSeconds() const { return double(loudFrames) / 44100.0; }
    // Zero crossings of the left channel over the sounding stretch.
    double Frequency() const {
        int crossings = 0;
        for (size_t i = first + 1; i <= last; ++i)
            if ((left[i - 1] < 0) != (left[i] < 0)) ++crossings;
        // Two crossings a cycle: 440 Hz over 0.5 s gives about 440 crossings, and 440 / 2 / 0.5 =
        // 440.
        return crossings / 2.0 / Seconds();
    }
};

Recording readRecording(const fs::path& file) {
    const std::vector<char> bytes = bytesOf(file);
    Recording r;
    // Four bytes a frame, interleaved as left then right 16-bit samples; a trailing partial frame
    // is ignored.
    const size_t frames = bytes.size() / 4;
    const auto* samples = reinterpret_cast<const int16_t*>(bytes.data());
    bool any = false;
    for (size_t i = 0; i < frames; ++i) {
        r.left.push_back(samples[2 * i]);
        r.right.push_back(samples[2 * i + 1]);
        const int level = std::abs(int(samples[2 * i]));
        r.peak = std::max(r.peak, level);
        // Samples above 500 in magnitude count as sound; first and last keep the earliest and
        // latest of them.
        if (level > 500) {
            if (!any) r.first = i;
            r.last = i;
            any = true;
        }
    }
    // 441 frames are 10 ms at 44.1 kHz. A block counts whole when its loudest left sample passes
    // 500, and a trailing partial block is skipped.
    for (size_t block = 0; block + 441 <= frames; block += 441) {
        int loud = 0;
        for (size_t i = block; i < block + 441; ++i)
            loud = std::max(loud, std::abs(int(r.left[i])));
        if (loud > 500) r.loudFrames += 441;
    }
    return r;
}

class AudioBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        // CARSTYLER_APP_DIR must name the folder holding the library, or every test fails in
        // SetUp.
        const char* appDir = std::getenv("CARSTYLER_APP_DIR");
        ASSERT_NE(appDir, nullptr);
        ASSERT_TRUE(audio.Load(std::string(appDir) + "/" + AudioLibrary::FileName));
    }
    void TearDown() override {
        // Releases the device and clears both driver variables, so the next test chooses its
        // driver afresh.
        audio.ReleaseDevice();
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
    }
    // Sets SDL_AUDIODRIVER; each test calls it before OpenDevice.
    void useDriver(const char* driver) { setenv("SDL_AUDIODRIVER", driver, 1); }
    fs::path useDisk() {
        const fs::path raw =
            fixtureDir() /
            (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".raw");
        // Named after the test, with any old copy removed, so the reading sees only this run's
        // samples.
        fs::remove(raw);
        useDriver("disk");
        setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
        return raw;
    }

    AudioLibrary audio;
};

TEST_F(AudioBackendTest, LoadNeedsALibraryWithEveryEntryPoint) {
    EXPECT_NE(audio.AdrGetVersion, nullptr);
    EXPECT_NE(audio.AdrOpenSoundEffect, nullptr);
    AudioLibrary missing;
    // A missing file and a text file both fail to load, and a failed library opens neither a
    // device nor a sound.
    EXPECT_FALSE(missing.Load((fixtureDir() / "nothing.so").string()));
    const fs::path text = fixtureDir() / "text.so";
    writeBytes(text, "not a library", 13);
    AudioLibrary notALibrary;
    EXPECT_FALSE(notALibrary.Load(text.string()));
    EXPECT_FALSE(notALibrary.OpenDevice());
    EXPECT_EQ(notALibrary.OpenSound("x.mp3"), nullptr);
}

TEST_F(AudioBackendTest, WithoutADeviceNothingOpens) {
    const fs::path mp3 = makeMp3("short", 0.3, 440, 44100, 2);
    ASSERT_FALSE(mp3.empty());
    // An unknown driver name lets no device open, and no sound opens without one.
    useDriver("no-such-driver");
    EXPECT_FALSE(audio.OpenDevice());
    EXPECT_EQ(audio.OpenSound(mp3.string()), nullptr);
}

TEST_F(AudioBackendTest, DummyDriverPlaysInRealTimeAndEnds) {
    const fs::path mp3 = makeMp3("one-second", 1.0, 440, 44100, 2);
    ASSERT_FALSE(mp3.empty());
    useDriver("dummy");
    ASSERT_TRUE(audio.OpenDevice());
    std::unique_ptr<AudioStream> stream = audio.OpenSound(mp3.string());
    ASSERT_NE(stream, nullptr);
    EXPECT_FALSE(stream->IsPlaying()); // opening does not start it
    stream->Play();
    EXPECT_TRUE(stream->IsPlaying());
    const double seconds = secondsUntilEnd(*stream);
    // The dummy driver plays in real time, so 1 s of audio must take between 0.8 and 4 s of wall
    // time.
    EXPECT_GT(seconds, 0.8);
    EXPECT_LT(seconds, 4.0);
}

// Samples come out at the device's rate whatever the file's rate and channels.
TEST_F(AudioBackendTest, DiskDriverReceivesTheTone) {
    struct Case {
        int frequency, rate, channels;
        float volume;
    };
    for (const Case& c :
         {Case{440, 44100, 2, 1.0f}, Case{1000, 22050, 1, 1.0f}, Case{660, 48000, 2, 0.5f}}) {
        SCOPED_TRACE(std::to_string(c.frequency) + " Hz at " + std::to_string(c.rate));
        const fs::path mp3 =
            makeMp3("tone" + std::to_string(c.frequency), 0.5, c.frequency, c.rate, c.channels);
        ASSERT_FALSE(mp3.empty());
        const fs::path raw = useDisk();
        ASSERT_TRUE(audio.OpenDevice());
        {
            std::unique_ptr<AudioStream> stream = audio.OpenSound(mp3.string());
            ASSERT_NE(stream, nullptr);
            stream->SetVolume(c.volume);
            stream->Play();
            ASSERT_GT(secondsUntilEnd(*stream), 0);
        }
        audio.ReleaseDevice(); // closes the file
        const Recording r = readRecording(raw);
        EXPECT_NEAR(r.Seconds(), 0.5, 0.06);
        EXPECT_NEAR(r.Frequency(), c.frequency, c.frequency * 0.03);
        EXPECT_NEAR(r.peak, 16384 * c.volume, 2000 * c.volume);
        EXPECT_LE(r.ChannelDifference(), 8); // the same tone on both sides
    }
}

TEST_F(AudioBackendTest, VolumeZeroIsSilent) {
    const fs::path mp3 = makeMp3("quiet", 0.3, 440, 44100, 2);
    ASSERT_FALSE(mp3.empty());
    const fs::path raw = useDisk();
    ASSERT_TRUE(audio.OpenDevice());
    {
        std::unique_ptr<AudioStream> stream = audio.OpenSound(mp3.string());
        ASSERT_NE(stream, nullptr);
        stream->SetVolume(0.0f);
        stream->Play();
        ASSERT_GT(secondsUntilEnd(*stream), 0);
    }
    audio.ReleaseDevice();
    const Recording r = readRecording(raw);
    EXPECT_FALSE(r.left.empty());
    EXPECT_EQ(r.peak, 0);
}

// Stop keeps the position: after a pause the rest of the track follows, not the whole again.
// Reset goes back to the start.
TEST_F(AudioBackendTest, PauseResumesWhereItStoppedAndResetRewinds) {
    const fs::path mp3 = makeMp3("pause", 1.0, 440, 44100, 2);
    ASSERT_FALSE(mp3.empty());
    const fs::path raw = useDisk();
    ASSERT_TRUE(audio.OpenDevice());
    {
        std::unique_ptr<AudioStream> stream = audio.OpenSound(mp3.string());
        ASSERT_NE(stream, nullptr);
        stream->Play();
        // About 0.4 s plays, then the stream stays stopped for 0.5 s before resuming.
        sleepSeconds(0.4);
        stream->Stop();
        EXPECT_FALSE(stream->IsPlaying());
        sleepSeconds(0.5);
        stream->Play();
        ASSERT_GT(secondsUntilEnd(*stream), 0);
        stream->Reset(); // a second, whole run
        stream->Play();
        ASSERT_GT(secondsUntilEnd(*stream), 0);
    }
    audio.ReleaseDevice();
    const Recording r = readRecording(raw);
    // 0.4 s, then the remaining 0.6 s, then a full 1.0 s after Reset gives about 2 s of sound. The
    // span from first to last sound includes the pause, minus its margin.
    EXPECT_NEAR(r.LoudSeconds(), 2.0, 0.15); // the track twice, nothing repeated
    EXPECT_GT(r.Seconds(), 2.0 + 0.35);      // with the pause's silence inside
}

TEST_F(AudioBackendTest, BadFilesDoNotOpenOrEndEarly) {
    const fs::path good = makeMp3("long", 2.0, 440, 44100, 2);
    ASSERT_FALSE(good.empty());
    const std::vector<char> bytes = bytesOf(good);
    const fs::path text = fixtureDir() / "text.mp3";
    const std::string words(4000, 'a');
    writeBytes(text, words.data(), words.size());
    const fs::path empty = fixtureDir() / "empty.mp3";
    writeBytes(empty, "", 0);
    const fs::path truncated = fixtureDir() / "truncated.mp3";
    // Three eighths of two seconds, plus 7 bytes so the cut falls inside a frame, should play
    // about 0.75 s.
    writeBytes(truncated, bytes.data(), bytes.size() * 3 / 8 + 7); // cut inside a frame
    const fs::path headOnly = fixtureDir() / "head.mp3";
    // Three bytes are too short to open as a sound.
    writeBytes(headOnly, bytes.data(), 3);

    useDriver("dummy");
    ASSERT_TRUE(audio.OpenDevice());
    EXPECT_EQ(audio.OpenSound(text.string()), nullptr);
    EXPECT_EQ(audio.OpenSound(empty.string()), nullptr);
    EXPECT_EQ(audio.OpenSound(headOnly.string()), nullptr);
    EXPECT_EQ(audio.OpenSound((fixtureDir() / "missing.mp3").string()), nullptr);
    std::unique_ptr<AudioStream> stream = audio.OpenSound(truncated.string());
    ASSERT_NE(stream, nullptr);
    stream->Play();
    const double seconds = secondsUntilEnd(*stream);
    EXPECT_GT(seconds, 0.4);
    EXPECT_LT(seconds, 1.5); // about three eighths of two seconds
}

// Repeat goes back to the start at the source's end, also when that end falls on the edge of a
// decoding chunk; an empty source with repeat on still ends instead of spinning.
TEST_F(AudioBackendTest, RepeatLoopsUntilSwitchedOff) {
    useDriver("dummy");
    ASSERT_TRUE(audio.OpenDevice());
    std::vector<int16_t> tone(4096); // two whole chunks, about 0.09 s
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = int16_t(8000 * std::sin(i * 0.06));
    struct Case {
        const int16_t* samples;
        int32_t frames;
        bool loops;
    };
    // The tone with repeat on must still play after 0.4 s, well past its 0.09 s; the empty buffer
    // must stop despite repeat.
    for (const Case& c : {Case{tone.data(), 4096, true}, Case{nullptr, 0, false}}) {
        AdrObject* buffer = audio.AdrCreateSampleBuffer(c.samples, c.frames, 1, 44100, ADR_SF_S16);
        ASSERT_NE(buffer, nullptr);
        AdrObject* source = CallSlot<AdrObject*>(buffer, ADR_BUFFER_OPEN_STREAM);
        AdrObject* stream = audio.AdrOpenSound(audio.AudioDevice, source, 1);
        // The test drops its own references right after opening the stream and relies on the
        // stream keeping what it plays.
        CallSlot<void>(source, ADR_UNREF);
        CallSlot<void>(buffer, ADR_UNREF);
        ASSERT_NE(stream, nullptr);
        CallSlot<void, uint8_t>(stream, ADR_STREAM_SET_REPEAT, 1);
        EXPECT_EQ(CallSlot<uint8_t>(stream, ADR_STREAM_GET_REPEAT), 1);
        CallSlot<void>(stream, ADR_STREAM_PLAY);
        sleepSeconds(0.4);
        EXPECT_EQ(CallSlot<uint8_t>(stream, ADR_STREAM_IS_PLAYING) != 0, c.loops) << c.frames;
        // With repeat off, the 0.09 s pass finishes well within the 0.3 s wait.
        CallSlot<void, uint8_t>(stream, ADR_STREAM_SET_REPEAT, 0);
        sleepSeconds(0.3);
        EXPECT_EQ(CallSlot<uint8_t>(stream, ADR_STREAM_IS_PLAYING), 0);
        CallSlot<void>(stream, ADR_UNREF);
    }
}

// The entry points the player does not use, through the same interface.
TEST_F(AudioBackendTest, OtherEntryPoints) {
    EXPECT_NE(std::string(audio.AdrGetVersion()), "");
    EXPECT_NE(std::string(audio.AdrGetSupportedFileFormats()).find("mp3"), std::string::npos);
    EXPECT_NE(std::string(audio.AdrGetSupportedAudioDevices()), "");
    EXPECT_EQ(audio.AdrGetSampleSize(ADR_SF_U8), 1);
    EXPECT_EQ(audio.AdrGetSampleSize(ADR_SF_S16), 2);
    // 7 is not a known sample format, so its size is 0.
    EXPECT_EQ(audio.AdrGetSampleSize(7), 0);
    EXPECT_EQ(audio.AdrOpenSampleSource("x.ogg", ADR_FF_OGG), nullptr);

    // A tone source: 44.1 kHz mono, 441 Hz gives 441 cycles a second.
    AdrObject* tone = audio.AdrCreateTone(441.0);
    int32_t channels = 0, rate = 0, format = -1;
    CallSlot<void>(tone, ADR_SOURCE_GET_FORMAT, &channels, &rate, &format);
    EXPECT_EQ(channels, 1);
    EXPECT_EQ(rate, 44100);
    EXPECT_EQ(format, ADR_SF_S16);
    std::vector<int16_t> samples(44100);
    EXPECT_EQ(CallSlot<int32_t>(tone, ADR_SOURCE_READ, int32_t(44100), (void*)samples.data()),
              44100);
    int crossings = 0;
    for (size_t i = 1; i < samples.size(); ++i)
        if ((samples[i - 1] < 0) != (samples[i] < 0)) ++crossings;
    EXPECT_NEAR(crossings / 2.0, 441, 2);
    // An endless source cannot become a finite buffer, so the call returns null.
    EXPECT_EQ(audio.AdrCreateSampleBufferFromSource(tone), nullptr); // endless
    CallSlot<void>(tone, ADR_UNREF);

    // Each generator must put out real sound: 0.1 s peaking above 1000.
    for (AdrObject* noise : {audio.AdrCreateWhiteNoise(), audio.AdrCreatePinkNoise(),
                             audio.AdrCreateSquareWave(100.0)}) {
        std::vector<int16_t> out(4410);
        CallSlot<int32_t>(noise, ADR_SOURCE_READ, int32_t(4410), (void*)out.data());
        int peak = 0;
        for (int16_t s : out)
            peak = std::max(peak, std::abs(int(s)));
        EXPECT_GT(peak, 1000);
        CallSlot<void>(noise, ADR_UNREF);
    }

    // A sample buffer gives its samples back through a source of its own.
    const int16_t data[] = {1, -1, 2, -2, 3, -3};
    // Three stereo frames hold six samples. A read asking for 4 frames returns 3, with the six
    // samples in order.
    AdrObject* buffer = audio.AdrCreateSampleBuffer(data, 3, 2, 8000, ADR_SF_S16);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(CallSlot<int32_t>(buffer, ADR_BUFFER_GET_LENGTH), 3);
    AdrObject* source = CallSlot<AdrObject*>(buffer, ADR_BUFFER_OPEN_STREAM);
    CallSlot<void>(buffer, ADR_UNREF); // the source keeps the samples alive
    int16_t back[8] = {};
    EXPECT_EQ(CallSlot<int32_t>(source, ADR_SOURCE_READ, int32_t(4), (void*)back), 3);
    EXPECT_EQ(std::vector<int16_t>(back, back + 6), std::vector<int16_t>(data, data + 6));
    CallSlot<void>(source, ADR_UNREF);
    // Three channels and null data are both refused.
    EXPECT_EQ(audio.AdrCreateSampleBuffer(data, 3, 3, 8000, ADR_SF_S16), nullptr);
    EXPECT_EQ(audio.AdrCreateSampleBuffer(nullptr, 3, 2, 8000, ADR_SF_S16), nullptr);
}

// A caller's own file object feeds the decoder; the library drops its reference at the end.
struct MemoryFile {
    // The first member, so the AdrObject pointer the library passes back casts to the MemoryFile
    // around it.
    AdrObject object;
    std::vector<char> bytes;
    int32_t position = 0;
    int refs = 1;
    static MemoryFile* self(AdrObject* o) { return reinterpret_cast<MemoryFile*>(o); }
    static void ref(AdrObject* o) { ++self(o)->refs; }
    static void unref(AdrObject* o) { --self(o)->refs; }
    static int32_t read(AdrObject* o, void* out, int32_t size) {
        MemoryFile* f = self(o);
        // Clamps to the bytes left: with 100 bytes, position 90 and size 32, n is 10. At the end n
        // is 0.
        const int32_t n = std::max(0, std::min(size, int32_t(f->bytes.size()) - f->position));
        std::memcpy(out, f->bytes.data() + f->position, size_t(n));
        f->position += n;
        return n;
    }
    static uint8_t seek(AdrObject* o, int32_t position, int32_t whence) {
        MemoryFile* f = self(o);
        // whence 0 counts from the start, 1 from the current position and 2 from the end. A target
        // outside 0 to size returns 0 and leaves the position unchanged.
        const int32_t base = whence == 1 ? f->position : whence == 2 ? int32_t(f->bytes.size()) : 0;
        if (base + position < 0 || base + position > int32_t(f->bytes.size())) return 0;
        f->position = base + position;
        return 1;
    }
    static int32_t tell(AdrObject* o) { return self(o)->position; }
};

TEST_F(AudioBackendTest, SourceFromACallersFile) {
    const fs::path mp3 = makeMp3("mono22k", 0.5, 440, 22050, 1);
    ASSERT_FALSE(mp3.empty());
    // Static, so the table outlives the file. The slots run in the order ref, unref, read, seek,
    // tell.
    static const AdrMethod methods[] = {reinterpret_cast<AdrMethod>(&MemoryFile::ref),
                                        reinterpret_cast<AdrMethod>(&MemoryFile::unref),
                                        reinterpret_cast<AdrMethod>(&MemoryFile::read),
                                        reinterpret_cast<AdrMethod>(&MemoryFile::seek),
                                        reinterpret_cast<AdrMethod>(&MemoryFile::tell)};
    // The object's first field takes the table, bytes takes the MP3, and refs starts at 1 for the
    // test's own hold.
    MemoryFile file{{methods}, bytesOf(mp3)};
    AdrObject* source = audio.AdrOpenSampleSourceFromFile(&file.object, ADR_FF_MP3);
    ASSERT_NE(source, nullptr);
    // Opening the source took one reference to the file.
    EXPECT_EQ(file.refs, 2);
    int32_t channels = 0, rate = 0, format = -1;
    CallSlot<void>(source, ADR_SOURCE_GET_FORMAT, &channels, &rate, &format);
    EXPECT_EQ(channels, 1);
    EXPECT_EQ(rate, 22050);
    AdrObject* buffer = audio.AdrCreateSampleBufferFromSource(source);
    ASSERT_NE(buffer, nullptr);
    // 0.5 s at 22050 Hz is 11025 frames; ± 2000 covers the frames that MP3 encoding adds.
    EXPECT_NEAR(CallSlot<int32_t>(buffer, ADR_BUFFER_GET_LENGTH), 22050 / 2, 2000);
    CallSlot<void>(buffer, ADR_UNREF);
    CallSlot<void>(source, ADR_UNREF);
    // After the buffer and source are released, the file is back to the test's single reference.
    EXPECT_EQ(file.refs, 1);
}

} // namespace
