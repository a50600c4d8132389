#pragma once

#include "music/AudioBinding.h"

#include <AdrAbi.h>

#include <cstdint>
#include <string>

// The audio back end loaded at run time (libcarstyler-audio.so beside the executable) and the
// device it opened. Everything fails quietly: without the library or a device no sound opens.
class AudioLibrary : public AudioBinding {
public:
    static constexpr const char* FileName = "libcarstyler-audio.so";

    AudioLibrary() = default;
    ~AudioLibrary() override;
    AudioLibrary(const AudioLibrary&) = delete;
    AudioLibrary& operator=(const AudioLibrary&) = delete;

    // True only when the library loaded and all 15 entry points were found.
    bool Load(const std::string& path);
    // The default device; true when it opened.
    bool OpenDevice();
    void ReleaseDevice();
    bool Loaded() const { return handle_ != nullptr; }

    std::unique_ptr<AudioStream> OpenSound(const std::string& file) override;

    // The entry points, in the order they are looked up.
    const char* (*AdrGetVersion)() = nullptr;
    const char* (*AdrGetSupportedFileFormats)() = nullptr;
    const char* (*AdrGetSupportedAudioDevices)() = nullptr;
    int32_t (*AdrGetSampleSize)(int32_t format) = nullptr;
    AdrObject* (*AdrOpenDevice)(const char* name, const char* parameters) = nullptr;
    AdrObject* (*AdrOpenSampleSource)(const char* filename, int32_t fileFormat) = nullptr;
    AdrObject* (*AdrOpenSampleSourceFromFile)(AdrObject* file, int32_t fileFormat) = nullptr;
    AdrObject* (*AdrCreateTone)(double frequency) = nullptr;
    AdrObject* (*AdrCreateSquareWave)(double frequency) = nullptr;
    AdrObject* (*AdrCreateWhiteNoise)() = nullptr;
    AdrObject* (*AdrCreatePinkNoise)() = nullptr;
    AdrObject* (*AdrOpenSound)(AdrObject* device, AdrObject* source, uint8_t streaming) = nullptr;
    AdrObject* (*AdrCreateSampleBuffer)(const void* samples, int32_t frameCount,
                                        int32_t channelCount, int32_t sampleRate,
                                        int32_t sampleFormat) = nullptr;
    AdrObject* (*AdrCreateSampleBufferFromSource)(AdrObject* source) = nullptr;
    AdrObject* (*AdrOpenSoundEffect)(AdrObject* device, AdrObject* source, int32_t type) = nullptr;

    AdrObject* AudioDevice = nullptr;

private:
    void* handle_ = nullptr;
};

// Calls slot `slot` of an object's method table with the object first.
template <class R, class... A> R CallSlot(AdrObject* object, int slot, A... args) {
    return reinterpret_cast<R (*)(AdrObject*, A...)>(object->Methods[slot])(object, args...);
}
