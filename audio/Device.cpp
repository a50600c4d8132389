/*
 * Opens one SDL audio device at 44.1 kHz, 16-bit stereo, and mixes each playing OutputStream into
 * it from SDL's audio thread. An OutputStream pulls frames from a Source, converts them with an
 * SDL_AudioStream to the device format, scales them by its volume and adds them into the device's
 * 32-bit sum, which mix clamps back to 16 bits. Control calls from the program take the device
 * lock, so they never run alongside the callback. Play puts a stream on the device's playing list,
 * and Stop or running out takes it off. SoundEffect wraps one OutputStream over an in-memory copy
 * of a source and restarts it on each Play, and the static tables map the C method slots onto
 * these classes.
 */
#include "Device.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace adr {

namespace {

// Every converter made in OutputStream::Open targets these values, and callback divides the byte
// count by 2 bytes times DeviceChannels to get frames.
constexpr int DeviceRate = 44100;
constexpr int DeviceChannels = 2;

// Returns a pointer into the device's own name string, which stays valid while the device lives.
const char* deviceName(AdrObject* o) {
    return Object::From<Device>(o)->Name().c_str();
}
void deviceUpdate(AdrObject*) {
}
// The order follows the device slots in AdrAbi.h: the two reference slots, then update at 2 and
// name at 3.
const AdrMethod DeviceMethods[] = {Method(RefMethod), Method(UnrefMethod), Method(deviceUpdate),
                                   Method(deviceName)};

OutputStream* stream(AdrObject* o) {
    return Object::From<OutputStream>(o);
}
void play(AdrObject* o) {
    stream(o)->Play();
}
void stop(AdrObject* o) {
    stream(o)->Stop();
}
// The C interface carries booleans as uint8_t values of 1 or 0.
uint8_t isPlaying(AdrObject* o) {
    return stream(o)->IsPlaying() ? 1 : 0;
}
void reset(AdrObject* o) {
    stream(o)->Reset();
}
// Any nonzero byte turns repeat on.
void setRepeat(AdrObject* o, uint8_t repeat) {
    stream(o)->SetRepeat(repeat != 0);
}
uint8_t getRepeat(AdrObject* o) {
    return stream(o)->Repeat() ? 1 : 0;
}
void setVolume(AdrObject* o, float volume) {
    stream(o)->SetVolume(volume);
}
float getVolume(AdrObject* o) {
    return stream(o)->Volume();
}
// The order matches the ADR_STREAM_* slots 2 to 9 after the two reference slots.
const AdrMethod StreamMethods[] = {Method(RefMethod), Method(UnrefMethod), Method(play),
                                   Method(stop),      Method(isPlaying),   Method(reset),
                                   Method(setRepeat), Method(getRepeat),   Method(setVolume),
                                   Method(getVolume)};

SoundEffect* effect(AdrObject* o) {
    return Object::From<SoundEffect>(o);
}
void effectPlay(AdrObject* o) {
    effect(o)->Play();
}
void effectStop(AdrObject* o) {
    effect(o)->Stop();
}
void effectSetVolume(AdrObject* o, float volume) {
    effect(o)->SetVolume(volume);
}
float effectGetVolume(AdrObject* o) {
    return effect(o)->Volume();
}
// The order matches the ADR_EFFECT_* slots 2 to 5, and the effect's volume is that of its wrapped
// stream.
const AdrMethod EffectMethods[] = {Method(RefMethod),       Method(UnrefMethod),
                                   Method(effectPlay),      Method(effectStop),
                                   Method(effectSetVolume), Method(effectGetVolume)};

// Locked for the scope.
struct DeviceLock {
    // Holds SDL's device lock from construction to the end of the scope, so the callback cannot
    // mix while guarded members change; the destructor unlocks on every way out of the scope.
    explicit DeviceLock(Device& d) : device(d) { device.Lock(); }
    ~DeviceLock() { device.Unlock(); }
    Device& device;
};

} // namespace

// ---- device ----

Device* Device::Open(const char* name) {
    // The program keeps its own signal handling; SDL must not take SIGINT and SIGTERM.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // A failed init returns before any Device exists, so there is nothing to quit for it.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
    const std::string wanted = name ? name : "";
    // A null or empty name, "autodetect" or "sdl" picks SDL's default device by passing null
    // below; any other text is taken as an SDL device name.
    const bool byDefault = wanted.empty() || wanted == "autodetect" || wanted == "sdl";

    auto* device = new Device();
    SDL_AudioSpec want{};
    want.freq = DeviceRate;
    want.format = AUDIO_S16SYS;
    want.channels = DeviceChannels;
    // About a tenth of a second a period: a music player needs no lower latency, and each
    // period wakes the mixing thread (periods of 1024 frames cost it twice the CPU).
    want.samples = 4096;
    // SDL calls callback on its audio thread with userdata as self; the device stays paused until
    // SDL_PauseAudioDevice below.
    want.callback = &Device::callback;
    want.userdata = device;
    SDL_AudioSpec have{};
    // No format changes allowed: SDL converts, and the mixer always works in one format.
    device->id_ = SDL_OpenAudioDevice(byDefault ? nullptr : wanted.c_str(), 0, &want, &have, 0);
    if (device->id_ == 0) {
        device->Unref(); // also leaves the audio subsystem
        return nullptr;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    // For the default device the reported name is the current SDL driver name, or empty when SDL
    // gives none.
    device->name_ = byDefault ? std::string(driver ? driver : "") : wanted;
    // Unpausing starts the callback, which mixes silence until a stream is added.
    SDL_PauseAudioDevice(device->id_, 0);
    return device;
}

Device::Device() : Object(DeviceMethods) {
}

Device::~Device() {
    // id_ stays 0 when opening failed, so only a device that actually opened is closed.
    if (id_ != 0) SDL_CloseAudioDevice(id_); // waits for a running callback
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Adding a stream that is already listed does nothing, so calling Play twice cannot mix it twice.
void Device::Add(OutputStream* stream) {
    if (std::find(playing_.begin(), playing_.end(), stream) == playing_.end())
        playing_.push_back(stream);
}

void Device::Remove(OutputStream* stream) {
    // Removes every copy of the pointer, and a stream that is not listed is ignored.
    playing_.erase(std::remove(playing_.begin(), playing_.end(), stream), playing_.end());
}

void Device::callback(void* self, Uint8* out, int bytes) {
    // For example, 16384 bytes give 16384 / (2 * 2) = 4096 frames.
    static_cast<Device*>(self)->mix(reinterpret_cast<int16_t*>(out),
                                    bytes / int(sizeof(int16_t) * DeviceChannels));
}

void Device::mix(int16_t* out, int frames) {
    const size_t samples = size_t(frames) * DeviceChannels;
    // sum_ keeps its capacity across calls, so once the period size has been reached this assign
    // does not allocate.
    sum_.assign(samples, 0);
    // A stream that ran out leaves the list; iterate over a copy.
    const std::vector<OutputStream*> streams = playing_;
    for (OutputStream* stream : streams)
        if (!stream->MixInto(sum_.data(), frames)) Remove(stream);
    // Streams add in 32 bits so overlapping loud streams do not wrap; for example 30000 + 10000 =
    // 40000 is clamped to 32767.
    for (size_t i = 0; i < samples; ++i)
        out[i] = int16_t(std::clamp(sum_[i], int32_t(-32768), int32_t(32767)));
}

// ---- output stream ----

OutputStream* OutputStream::Open(Device& device, Source& source) {
    const SampleFormat f = source.Format();
    // Only mono or stereo sources with a positive rate are accepted, and any format other than
    // ADR_SF_U8 is handed to SDL as signed 16-bit.
    if (f.Channels < 1 || f.Channels > 2 || f.Rate <= 0) return nullptr;
    SDL_AudioStream* converter =
        SDL_NewAudioStream(f.Format == ADR_SF_U8 ? AUDIO_U8 : AUDIO_S16SYS, Uint8(f.Channels),
                           f.Rate, AUDIO_S16SYS, DeviceChannels, DeviceRate);
    if (!converter) return nullptr;
    return new OutputStream(device, source, converter);
}

OutputStream::OutputStream(Device& device, Source& source, SDL_AudioStream* converter)
    : Object(StreamMethods), device_(device), source_(source), converter_(converter) {
    // The stream keeps both the device and the source alive until its destructor drops these
    // references.
    device_.Ref();
    source_.Ref();
}

OutputStream::~OutputStream() {
    {
        // Removing under the lock means the callback cannot be mixing this stream while it is
        // being destroyed.
        DeviceLock lock(device_);
        device_.Remove(this);
    }
    // The converter is freed after the removal, once the mixer can no longer reach it.
    SDL_FreeAudioStream(converter_);
    source_.Unref();
    device_.Unref();
}

void OutputStream::Play() {
    DeviceLock lock(device_);
    // Play resumes from where the source and converter stand; only Reset goes back to the start.
    playing_ = true;
    device_.Add(this);
}

void OutputStream::Stop() {
    DeviceLock lock(device_);
    playing_ = false;
    // Converted audio waiting in the converter stays, so a later Play continues from it.
    device_.Remove(this);
}

bool OutputStream::IsPlaying() {
    DeviceLock lock(device_);
    return playing_;
}

void OutputStream::Reset() {
    DeviceLock lock(device_);
    // The converter is cleared too, or sound decoded past the old position would play before the
    // start; sourceEnded_ is cleared so fill decodes again after the stream had run out.
    source_.Reset();
    SDL_AudioStreamClear(converter_);
    sourceEnded_ = false;
    readSinceRewind_ = false;
}

void OutputStream::SetRepeat(bool repeat) {
    DeviceLock lock(device_);
    repeat_ = repeat;
}

bool OutputStream::Repeat() {
    DeviceLock lock(device_);
    return repeat_;
}

void OutputStream::SetVolume(float volume) {
    DeviceLock lock(device_);
    // Values outside 0..1 are clamped, so 1.5 becomes 1.0 and -0.2 becomes 0.0.
    volume_ = std::clamp(volume, 0.0f, 1.0f);
}

float OutputStream::Volume() {
    DeviceLock lock(device_);
    return volume_;
}

// Decodes until `bytes` of converted sound are waiting or the source is done.
bool OutputStream::fill(int bytes) {
    constexpr int32_t ChunkFrames = 2048;
    const SampleFormat f = source_.Format();
    // The chunk is sized by the source's frame size; for example 2048 stereo 16-bit frames take
    // 8192 bytes.
    chunk_.resize(size_t(ChunkFrames) * f.FrameBytes());
    // For a 4096-frame period bytes is 16384, so decoding goes on in 2048-frame chunks until the
    // converter holds at least that much converted output.
    while (!sourceEnded_ && SDL_AudioStreamAvailable(converter_) < bytes) {
        const int32_t n = source_.Read(ChunkFrames, chunk_.data());
        if (n > 0) {
            SDL_AudioStreamPut(converter_, chunk_.data(), n * f.FrameBytes());
            readSinceRewind_ = true;
        }
        // A full chunk means the source may have more; a short one marks its end, following
        // Source::Read's contract.
        if (n == ChunkFrames) continue;
        if (repeat_ && readSinceRewind_) { // an empty source must not spin here
            source_.Reset();
            readSinceRewind_ = false;
        } else {
            // Flushing makes SDL hand out the last converted frames it was holding back.
            sourceEnded_ = true;
            SDL_AudioStreamFlush(converter_);
        }
    }
    // Returns true while any converted sound is left, so a stream still plays its tail after the
    // source has ended.
    return SDL_AudioStreamAvailable(converter_) > 0;
}

bool OutputStream::MixInto(int32_t* sum, int frames) {
    const int bytes = frames * DeviceChannels * int(sizeof(int16_t));
    if (!fill(bytes)) {
        // When the stream runs out it stops itself, and mix takes it off the playing list on the
        // false return.
        playing_ = false;
        return false;
    }
    out_.resize(size_t(frames) * DeviceChannels);
    const int got = SDL_AudioStreamGet(converter_, out_.data(), bytes);
    // At the end of a source got can be less than bytes; only what arrived is added, and the rest
    // of sum stays as the other streams left it.
    const int samples = got > 0 ? got / int(sizeof(int16_t)) : 0;
    for (int i = 0; i < samples; ++i)
        sum[i] += int32_t(std::lround(out_[i] * volume_));
    return true;
}

// ---- sound effect ----

SoundEffect* SoundEffect::Open(Device& device, Source& source) {
    // The source is decoded whole into memory first, and an endless or over-long source gives null
    // here.
    SampleBuffer* buffer = SampleBuffer::FromSource(source);
    if (!buffer) return nullptr;
    Source* samples = buffer->OpenSource();
    // The new BufferSource holds its own reference to the buffer, so this one can go; likewise the
    // stream holds the BufferSource before samples is dropped.
    buffer->Unref();
    OutputStream* stream = OutputStream::Open(device, *samples);
    samples->Unref();
    // The SoundEffect takes over the stream's single reference and drops it in its destructor.
    return stream ? new SoundEffect(stream) : nullptr;
}

SoundEffect::SoundEffect(OutputStream* stream) : Object(EffectMethods), stream_(stream) {
}
SoundEffect::~SoundEffect() {
    stream_->Unref();
}

void SoundEffect::Play() {
    // Each call takes the device lock on its own; in this order a stream that is playing or has
    // run out is rewound and put back on the playing list from its first frame.
    stream_->Stop();
    stream_->Reset();
    stream_->Play();
}

void SoundEffect::Stop() {
    stream_->Stop();
}
void SoundEffect::SetVolume(float volume) {
    stream_->SetVolume(volume);
}

} // namespace adr
