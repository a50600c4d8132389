/*
 * Loads the audio library with dlopen, resolves its fifteen entry points into AudioLibrary's
 * function pointers, opens a device, and wraps MP3 streams as LibraryStream objects. Calls must
 * run in order: Load, then OpenDevice, then OpenSound, and each returns false or null when the
 * step before it did not succeed. Library objects are called through CallSlot on their method
 * table, and each reference held is dropped through the ADR_UNREF slot.
 */
#include "music/AudioLibrary.h"

#include <dlfcn.h>

namespace {

// A stream object of the library; the reference it came with is dropped on destruction.
class LibraryStream : public AudioStream {
public:
    explicit LibraryStream(AdrObject* stream) : stream_(stream) {}
    // The unique_ptr returned by OpenSound owns the stream's one reference, which is released
    // exactly once here.
    ~LibraryStream() override { CallSlot<void>(stream_, ADR_UNREF); }
    void Play() override { CallSlot<void>(stream_, ADR_STREAM_PLAY); }
    void Stop() override { CallSlot<void>(stream_, ADR_STREAM_STOP); }
    // The library answers with a byte, and any non-zero value counts as playing.
    bool IsPlaying() override { return CallSlot<uint8_t>(stream_, ADR_STREAM_IS_PLAYING) != 0; }
    void Reset() override { CallSlot<void>(stream_, ADR_STREAM_RESET); }
    void SetVolume(float volume) override {
        CallSlot<void, float>(stream_, ADR_STREAM_SET_VOLUME, volume);
    }

private:
    AdrObject* stream_;
};

template <class F> bool lookUp(void* handle, const char* name, F& entry) {
    // The dlsym address is cast to the member's function-pointer type; it is null when the name is
    // not exported.
    entry = reinterpret_cast<F>(dlsym(handle, name));
    return entry != nullptr;
}

} // namespace

// The library stays loaded to the end of the process: objects it handed out may still be
// referenced while the program shuts down.
AudioLibrary::~AudioLibrary() {
    // Only the device reference is dropped; handle_ is never closed.
    ReleaseDevice();
}

bool AudioLibrary::Load(const std::string& path) {
    // After a successful load, later calls return true without opening anything, whatever path
    // they pass.
    if (handle_) return true;
    // RTLD_NOW resolves all of the library's symbols at open, so a missing dependency fails here
    // rather than at the first call; RTLD_LOCAL keeps its symbols out of global lookup.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) return false;
    // The && chain stops at the first missing name, and handle_ stays null, so Loaded() reports
    // false.
    const bool all =
        lookUp(handle, "AdrGetVersion", AdrGetVersion) &&
        lookUp(handle, "AdrGetSupportedFileFormats", AdrGetSupportedFileFormats) &&
        lookUp(handle, "AdrGetSupportedAudioDevices", AdrGetSupportedAudioDevices) &&
        lookUp(handle, "AdrGetSampleSize", AdrGetSampleSize) &&
        lookUp(handle, "AdrOpenDevice", AdrOpenDevice) &&
        lookUp(handle, "AdrOpenSampleSource", AdrOpenSampleSource) &&
        lookUp(handle, "AdrOpenSampleSourceFromFile", AdrOpenSampleSourceFromFile) &&
        lookUp(handle, "AdrCreateTone", AdrCreateTone) &&
        lookUp(handle, "AdrCreateSquareWave", AdrCreateSquareWave) &&
        lookUp(handle, "AdrCreateWhiteNoise", AdrCreateWhiteNoise) &&
        lookUp(handle, "AdrCreatePinkNoise", AdrCreatePinkNoise) &&
        lookUp(handle, "AdrOpenSound", AdrOpenSound) &&
        lookUp(handle, "AdrCreateSampleBuffer", AdrCreateSampleBuffer) &&
        lookUp(handle, "AdrCreateSampleBufferFromSource", AdrCreateSampleBufferFromSource) &&
        lookUp(handle, "AdrOpenSoundEffect", AdrOpenSoundEffect);
    if (!all) return false; // never called then: OpenDevice needs the library complete
    handle_ = handle;
    return true;
}

bool AudioLibrary::OpenDevice() {
    if (AudioDevice) return true;
    if (!handle_) return false;
    AudioDevice = AdrOpenDevice("", "");
    return AudioDevice != nullptr;
}

void AudioLibrary::ReleaseDevice() {
    if (!AudioDevice) return;
    // Clearing the pointer makes a second ReleaseDevice, or the one in the destructor, do nothing.
    CallSlot<void>(AudioDevice, ADR_UNREF);
    AudioDevice = nullptr;
}

std::unique_ptr<AudioStream> AudioLibrary::OpenSound(const std::string& file) {
    if (!AudioDevice) return nullptr;
    AdrObject* source = AdrOpenSampleSource(file.c_str(), ADR_FF_MP3);
    if (!source) return nullptr;
    // The last argument, 1, is the streaming flag.
    AdrObject* stream = AdrOpenSound(AudioDevice, source, 1);
    // The source reference is dropped whether or not the stream opened.
    CallSlot<void>(source, ADR_UNREF); // the stream holds its own reference
    if (!stream) return nullptr;
    return std::make_unique<LibraryStream>(stream);
}
