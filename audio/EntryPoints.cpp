// The library's 15 exported entry points. Every object returned carries one reference, which
// the caller owns; objects passed in are kept with a reference of their own.
#include "Device.h"

#include <cstring>

#define ADR_EXPORT extern "C" __attribute__((visibility("default")))

using namespace adr;

ADR_EXPORT const char* AdrGetVersion() {
    return "CarStyler audio 1.0 (mpg123, SDL2)";
}

// "description:extensions" pairs separated by ";".
ADR_EXPORT const char* AdrGetSupportedFileFormats() {
    return "MPEG Layer 3:mp3";
}

// "name:description" pairs separated by ";".
ADR_EXPORT const char* AdrGetSupportedAudioDevices() {
    return "sdl:SDL2 default output";
}

ADR_EXPORT int32_t AdrGetSampleSize(int32_t format) {
    return format == ADR_SF_U8 ? 1 : format == ADR_SF_S16 ? 2 : 0;
}

// The parameters text is accepted and not used.
ADR_EXPORT AdrObject* AdrOpenDevice(const char* name, const char* /*parameters*/) {
    Device* device = Device::Open(name);
    return device ? device->Handle() : nullptr;
}

ADR_EXPORT AdrObject* AdrOpenSampleSource(const char* filename, int32_t fileFormat) {
    if (fileFormat != ADR_FF_AUTODETECT && fileFormat != ADR_FF_MP3) return nullptr;
    Source* source = OpenMp3(filename);
    return source ? source->Handle() : nullptr;
}

ADR_EXPORT AdrObject* AdrOpenSampleSourceFromFile(AdrObject* file, int32_t fileFormat) {
    if (fileFormat != ADR_FF_AUTODETECT && fileFormat != ADR_FF_MP3) return nullptr;
    Source* source = OpenMp3(file);
    return source ? source->Handle() : nullptr;
}

ADR_EXPORT AdrObject* AdrCreateTone(double frequency) {
    return CreateTone(frequency)->Handle();
}

ADR_EXPORT AdrObject* AdrCreateSquareWave(double frequency) {
    return CreateSquareWave(frequency)->Handle();
}

ADR_EXPORT AdrObject* AdrCreateWhiteNoise() {
    return CreateWhiteNoise()->Handle();
}

ADR_EXPORT AdrObject* AdrCreatePinkNoise() {
    return CreatePinkNoise()->Handle();
}

// Streaming plays straight from the source; otherwise the source is decoded into memory
// first (an endless source streams either way).
ADR_EXPORT AdrObject* AdrOpenSound(AdrObject* device, AdrObject* source, uint8_t streaming) {
    Device* d = Object::From<Device>(device);
    Source* s = Object::From<Source>(source);
    if (!d || !s) return nullptr;
    OutputStream* stream = nullptr;
    SampleBuffer* buffer = streaming || s->Endless() ? nullptr : SampleBuffer::FromSource(*s);
    if (buffer) {
        Source* samples = buffer->OpenSource();
        buffer->Unref();
        stream = OutputStream::Open(*d, *samples);
        samples->Unref();
    } else {
        stream = OutputStream::Open(*d, *s);
    }
    return stream ? stream->Handle() : nullptr;
}

ADR_EXPORT AdrObject* AdrCreateSampleBuffer(const void* samples, int32_t frameCount,
                                            int32_t channelCount, int32_t sampleRate,
                                            int32_t sampleFormat) {
    if (channelCount < 1 || channelCount > 2 || sampleRate <= 0 || frameCount < 0) return nullptr;
    if (sampleFormat != ADR_SF_U8 && sampleFormat != ADR_SF_S16) return nullptr;
    if (frameCount > 0 && !samples) return nullptr;
    const SampleFormat format{channelCount, sampleRate, sampleFormat};
    const size_t bytes = size_t(frameCount) * format.FrameBytes();
    std::vector<uint8_t> copy(bytes);
    if (bytes) std::memcpy(copy.data(), samples, bytes);
    return (new SampleBuffer(format, std::move(copy)))->Handle();
}

ADR_EXPORT AdrObject* AdrCreateSampleBufferFromSource(AdrObject* source) {
    Source* s = Object::From<Source>(source);
    SampleBuffer* buffer = s ? SampleBuffer::FromSource(*s) : nullptr;
    return buffer ? buffer->Handle() : nullptr;
}

// Every effect type plays as a single sound that restarts on each play.
ADR_EXPORT AdrObject* AdrOpenSoundEffect(AdrObject* device, AdrObject* source, int32_t /*type*/) {
    Device* d = Object::From<Device>(device);
    Source* s = Object::From<Source>(source);
    if (!d || !s) return nullptr;
    SoundEffect* effect = SoundEffect::Open(*d, *s);
    return effect ? effect->Handle() : nullptr;
}
