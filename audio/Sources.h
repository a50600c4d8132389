// Sample sources: where an output stream takes its frames from.
#pragma once

#include "Object.h"

#include <cstdint>
#include <vector>

namespace adr {

struct SampleFormat {
    int32_t Channels = 2;
    int32_t Rate = 44100;
    int32_t Format = ADR_SF_S16; // ADR_SF_U8 or ADR_SF_S16
    int32_t FrameBytes() const { return Channels * (Format == ADR_SF_U8 ? 1 : 2); }
};

class Source : public Object {
public:
    Source();
    virtual SampleFormat Format() const = 0;
    // Fills up to `frames` frames; fewer only at the end of the source.
    virtual int32_t Read(int32_t frames, void* buffer) = 0;
    virtual void Reset() = 0;
    // Frames in the whole source, 0 when endless or unknown.
    virtual int32_t Length() const { return 0; }
    virtual bool Endless() const { return false; }
};

// MP3 through libmpg123, from a path or from a caller's file object. Null when the data does
// not start like MP3.
Source* OpenMp3(const char* path);
Source* OpenMp3(AdrObject* file);

Source* CreateTone(double frequency);
Source* CreateSquareWave(double frequency);
Source* CreateWhiteNoise();
Source* CreatePinkNoise();

class SampleBuffer : public Object {
public:
    SampleBuffer(SampleFormat format, std::vector<uint8_t> samples);
    const SampleFormat Format;
    const std::vector<uint8_t> Samples;
    int32_t Frames() const { return int32_t(Samples.size() / Format.FrameBytes()); }
    Source* OpenSource();
    // The whole of a finite source; null for an endless one or one longer than the cap.
    static SampleBuffer* FromSource(Source& source);
};

} // namespace adr
