/*
 * Implements the Source kinds that output streams read frames from, and the SampleBuffer that
 * keeps decoded samples in memory. MP3 goes through libmpg123, either from a path or from a
 * caller's file object whose read, seek and tell slots are wrapped as mpg123 reader callbacks.
 * Generated tones and noise are endless mono 44.1 kHz signed 16-bit sources, and BufferSource
 * replays a SampleBuffer from its start. SampleBuffer::FromSource fills a buffer by rewinding a
 * finite source and reading it until a short read. The method tables map the C slots onto these
 * classes, and each object starts with one reference owned by whoever created it.
 */
#include "Sources.h"

#include <mpg123.h>

#include <cmath>
#include <cstring>
#include <mutex>

namespace adr {

namespace {

// Any of the three out pointers may be null, and those values are then simply not written.
void getFormat(AdrObject* o, int32_t* channels, int32_t* rate, int32_t* format) {
    const SampleFormat f = Object::From<Source>(o)->Format();
    if (channels) *channels = f.Channels;
    if (rate) *rate = f.Rate;
    if (format) *format = f.Format;
}
int32_t read(AdrObject* o, int32_t frames, void* buffer) {
    // A zero or negative count or a null buffer returns 0 without reaching the source.
    if (frames <= 0 || !buffer) return 0;
    return Object::From<Source>(o)->Read(frames, buffer);
}
void reset(AdrObject* o) {
    Object::From<Source>(o)->Reset();
}
int32_t length(AdrObject* o) {
    return Object::From<Source>(o)->Length();
}

// The slot order matches ADR_SOURCE_* in AdrAbi.h, and every Source subclass shares this table.
const AdrMethod SourceMethods[] = {Method(RefMethod), Method(UnrefMethod), Method(getFormat),
                                   Method(read),      Method(reset),       Method(length)};

// ---- MP3 ----

// A caller's file object as mpg123 reads it.
ssize_t fileRead(void* handle, void* buffer, size_t size) {
    auto* file = static_cast<AdrObject*>(handle);
    // The file's read slot takes an int32_t, so larger requests are cut to 0x40000000 bytes; the
    // returned count tells mpg123 how many bytes actually came.
    const int32_t chunk = size > 0x40000000 ? 0x40000000 : int32_t(size);
    return reinterpret_cast<int32_t (*)(AdrObject*, void*, int32_t)>(file->Methods[ADR_FILE_READ])(
        file, buffer, chunk);
}
off_t fileSeek(void* handle, off_t offset, int whence) {
    auto* file = static_cast<AdrObject*>(handle);
    // mpg123 passes C whence values, which map to the ABI's 0 set, 1 current and 2 end, with
    // anything else taken as set.
    const int32_t w = whence == SEEK_CUR ? 1 : whence == SEEK_END ? 2 : 0;
    if (!reinterpret_cast<uint8_t (*)(AdrObject*, int32_t, int32_t)>(file->Methods[ADR_FILE_SEEK])(
            file, int32_t(offset), w))
        return -1;
    // After a successful seek the new absolute position comes from the tell slot; a failed seek
    // returns -1.
    return reinterpret_cast<int32_t (*)(AdrObject*)>(file->Methods[ADR_FILE_TELL])(file);
}
void fileDone(void* handle) {
    auto* file = static_cast<AdrObject*>(handle);
    // Drops the reference that OpenMp3 took on the file, through the file's own unref slot.
    reinterpret_cast<void (*)(AdrObject*)>(file->Methods[ADR_UNREF])(file);
}

class Mp3Source : public Source {
public:
    explicit Mp3Source(mpg123_handle* handle) : handle_(handle) {}
    // The source owns its decoder handle, which is closed and then freed when the last reference
    // goes.
    ~Mp3Source() override {
        mpg123_close(handle_);
        mpg123_delete(handle_);
    }

    // Reads the first frame's format; false when there is no MP3 stream to decode.
    bool Start() {
        long rate = 0;
        int channels = 0, encoding = 0;
        // Fails when mpg123 gives no format; only mono or stereo signed 16-bit output at a
        // positive rate is accepted, matching what newDecoder allowed.
        if (mpg123_getformat(handle_, &rate, &channels, &encoding) != MPG123_OK) return false;
        if (rate <= 0 || (channels != 1 && channels != 2) || encoding != MPG123_ENC_SIGNED_16)
            return false;
        // Read divides by this format's frame size, so the decoder must keep producing exactly
        // this layout.
        format_ = {channels, int32_t(rate), ADR_SF_S16};
        mpg123_format_none(handle_); // the output format stays as the first frame set it
        mpg123_format(handle_, rate, channels, MPG123_ENC_SIGNED_16);
        return true;
    }

    SampleFormat Format() const override { return format_; }

    int32_t Read(int32_t frames, void* buffer) override {
        auto* out = static_cast<unsigned char*>(buffer);
        const size_t want = size_t(frames) * format_.FrameBytes();
        size_t got = 0;
        // mpg123_read may return fewer bytes than asked, so this loops until the request is filled
        // or the stream ends; NEW_FORMAT and NEED_MORE are not ends and just go round again.
        while (got < want && !ended_) {
            size_t done = 0;
            const int result = mpg123_read(handle_, out + got, want - got, &done);
            got += done;
            if (result == MPG123_NEW_FORMAT || result == MPG123_NEED_MORE) continue;
            if (result != MPG123_OK)
                ended_ = true; // done, or a broken file: stop here
            else if (done == 0)
                ended_ = true;
        }
        // Only whole frames count; for example 8190 stereo 16-bit bytes give 2047 frames.
        return int32_t(got / format_.FrameBytes());
    }

    void Reset() override {
        // ended_ clears only when the seek to the start works; otherwise Read keeps returning 0.
        if (mpg123_seek(handle_, 0, SEEK_SET) >= 0) ended_ = false;
    }

    int32_t Length() const override {
        const off_t frames = mpg123_length(handle_);
        // A negative value means the length is unknown; unknown, zero and values too big for
        // int32_t all report 0.
        return frames > 0 && frames < 0x7fffffff ? int32_t(frames) : 0;
    }

private:
    mpg123_handle* handle_;
    SampleFormat format_;
    bool ended_ = false;
};

mpg123_handle* newDecoder() {
    static std::once_flag once;
    // mpg123_init has to run once before any handle is made; call_once holds that even when
    // sources open on several threads.
    std::call_once(once, [] { mpg123_init(); });
    mpg123_handle* handle = mpg123_new(nullptr, nullptr);
    if (!handle) return nullptr;
    // Quiet mode keeps libmpg123 from printing its own messages.
    mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    // Signed 16-bit output at whatever rate and channel count the file has.
    mpg123_format_none(handle);
    const long* rates = nullptr;
    size_t count = 0;
    // Each rate mpg123 supports is enabled for mono and stereo, but only with signed 16-bit
    // output; Start then narrows this to the first frame's format.
    mpg123_rates(&rates, &count);
    for (size_t i = 0; i < count; ++i)
        mpg123_format(handle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    return handle;
}

Source* startMp3(mpg123_handle* handle) {
    auto* source = new Mp3Source(handle);
    if (source->Start()) return source;
    // Unref deletes the new source, and its destructor closes and frees the handle, so the caller
    // must not touch the handle again.
    source->Unref();
    return nullptr;
}

// ---- generated sources: mono, 44.1 kHz, endless ----

class Generator : public Source {
public:
    SampleFormat Format() const override { return {1, 44100, ADR_SF_S16}; }
    bool Endless() const override { return true; }
    int32_t Read(int32_t frames, void* buffer) override {
        auto* out = static_cast<int16_t*>(buffer);
        for (int32_t i = 0; i < frames; ++i)
            out[i] = int16_t(std::lround(Next() * 16000.0));
        return frames;
    }
    void Reset() override { frame_ = 0; }

protected:
    virtual double Next() = 0; // -1..1
    int64_t frame_ = 0;
};

class Tone : public Generator {
public:
    Tone(double frequency, bool square) : frequency_(frequency), square_(square) {}

protected:
    double Next() override {
        // The phase is the fraction of one cycle; at 441 Hz, frame 50 gives 50 * 441 / 44100 =
        // 0.5, where the square wave switches to -1 and the sine is back at 0.
        const double phase = std::fmod(double(frame_++) * frequency_ / 44100.0, 1.0);
        if (square_) return phase < 0.5 ? 1.0 : -1.0;
        return std::sin(2.0 * M_PI * phase);
    }

private:
    double frequency_;
    bool square_;
};

class Noise : public Generator {
public:
    explicit Noise(bool pink) : pink_(pink) {}
    void Reset() override {
        Generator::Reset();
        // Restores the seed and filter state set at construction, so a reset noise source repeats
        // the same sequence.
        state_ = 0x9E3779B9u;
        std::memset(b_, 0, sizeof b_);
    }

protected:
    double Next() override {
        // A 32-bit xorshift step, which never reaches 0 from a nonzero state, so the noise does
        // not stall.
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // Maps the unsigned state onto -1..1: 0 gives -1.0 and 2147483648 gives 0.0.
        const double white = double(state_) / 2147483648.0 - 1.0;
        if (!pink_) return white;
        // A cheap -3 dB/octave filter over the white noise.
        b_[0] = 0.99765 * b_[0] + white * 0.0990460;
        b_[1] = 0.96300 * b_[1] + white * 0.2965164;
        b_[2] = 0.57000 * b_[2] + white * 1.0526913;
        const double pink = (b_[0] + b_[1] + b_[2] + white * 0.1848) * 0.25;
        // The filter sum can leave -1..1, so it is clamped before Generator scales it.
        return pink > 1.0 ? 1.0 : pink < -1.0 ? -1.0 : pink;
    }

private:
    bool pink_;
    uint32_t state_ = 0x9E3779B9u;
    double b_[3] = {};
};

// ---- samples in memory ----

class BufferSource : public Source {
public:
    // The source holds a reference on the buffer for as long as it lives, so a caller may drop its
    // own buffer reference right after OpenSource.
    explicit BufferSource(SampleBuffer& buffer) : buffer_(buffer) { buffer_.Ref(); }
    ~BufferSource() override { buffer_.Unref(); }
    SampleFormat Format() const override { return buffer_.Format; }
    int32_t Read(int32_t frames, void* out) override {
        // Reads never pass the end; a 10000-frame buffer read 4096 frames at a time gives 4096,
        // 4096, 1808, then 0.
        const int32_t n = std::min(frames, buffer_.Frames() - position_);
        const int32_t bytes = buffer_.Format.FrameBytes();
        if (n > 0)
            std::memcpy(out, buffer_.Samples.data() + size_t(position_) * bytes, size_t(n) * bytes);
        position_ += std::max(n, 0);
        return std::max(n, 0);
    }
    void Reset() override { position_ = 0; }
    int32_t Length() const override { return buffer_.Frames(); }

private:
    SampleBuffer& buffer_;
    int32_t position_ = 0;
};

const AdrMethod* bufferMethods();

} // namespace

Source::Source() : Object(SourceMethods) {
}

Source* OpenMp3(const char* path) {
    if (!path) return nullptr;
    mpg123_handle* handle = newDecoder();
    if (!handle) return nullptr;
    // No Mp3Source owns the handle yet, so it is freed directly.
    if (mpg123_open(handle, path) != MPG123_OK) {
        mpg123_delete(handle);
        return nullptr;
    }
    return startMp3(handle);
}

Source* OpenMp3(AdrObject* file) {
    if (!file) return nullptr;
    mpg123_handle* handle = newDecoder();
    if (!handle) return nullptr;
    reinterpret_cast<void (*)(AdrObject*)>(file->Methods[ADR_REF])(file); // dropped by fileDone
    if (mpg123_replace_reader_handle(handle, fileRead, fileSeek, fileDone) != MPG123_OK ||
        mpg123_open_handle(handle, file) != MPG123_OK) {
        mpg123_delete(handle);
        // Nothing took over the file, so the reference taken above is dropped here.
        fileDone(file);
        return nullptr;
    }
    // From here the handle belongs to the new source, or startMp3 frees it on failure.
    return startMp3(handle);
}

Source* CreateTone(double frequency) {
    return new Tone(frequency, false);
}
Source* CreateSquareWave(double frequency) {
    return new Tone(frequency, true);
}
Source* CreateWhiteNoise() {
    return new Noise(false);
}
Source* CreatePinkNoise() {
    return new Noise(true);
}

// ---- sample buffers ----

namespace {
void bufferFormat(AdrObject* o, int32_t* channels, int32_t* rate, int32_t* format) {
    const SampleFormat f = Object::From<SampleBuffer>(o)->Format;
    if (channels) *channels = f.Channels;
    if (rate) *rate = f.Rate;
    if (format) *format = f.Format;
}
int32_t bufferLength(AdrObject* o) {
    return Object::From<SampleBuffer>(o)->Frames();
}
const void* bufferSamples(AdrObject* o) {
    return Object::From<SampleBuffer>(o)->Samples.data();
}
AdrObject* bufferStream(AdrObject* o) {
    // The new source carries one reference, which the caller of the slot owns.
    return Object::From<SampleBuffer>(o)->OpenSource()->Handle();
}
const AdrMethod BufferMethods[] = {Method(RefMethod),     Method(UnrefMethod),
                                   Method(bufferFormat),  Method(bufferLength),
                                   Method(bufferSamples), Method(bufferStream)};
const AdrMethod* bufferMethods() {
    return BufferMethods;
}
} // namespace

SampleBuffer::SampleBuffer(SampleFormat format, std::vector<uint8_t> samples)
    : Object(bufferMethods()), Format(format), Samples(std::move(samples)) {
}

Source* SampleBuffer::OpenSource() {
    return new BufferSource(*this);
}

SampleBuffer* SampleBuffer::FromSource(Source& source) {
    // An endless source never gives a short read, so it is refused.
    if (source.Endless()) return nullptr;
    const SampleFormat format = source.Format();
    // For example, 44100 Hz stereo 16-bit gives 44100 * 1800 * 4 = 317520000 bytes.
    const size_t cap = size_t(format.Rate) * 60 * 30 * format.FrameBytes(); // half an hour
    std::vector<uint8_t> samples;
    std::vector<uint8_t> chunk(size_t(4096) * format.FrameBytes());
    // Rewinds first so the buffer holds the whole source even if it was partly read; the source is
    // left at its end afterwards.
    source.Reset();
    for (;;) {
        const int32_t n = source.Read(4096, chunk.data());
        samples.insert(samples.end(), chunk.begin(),
                       chunk.begin() + size_t(n) * format.FrameBytes());
        // A short read ends the source under Source::Read's contract, and its frames were already
        // appended above; the cap is checked only after a full chunk.
        if (n < 4096) break;
        if (samples.size() > cap) return nullptr;
    }
    return new SampleBuffer(format, std::move(samples));
}

} // namespace adr
