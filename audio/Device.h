// The output device (one SDL audio device, 16-bit stereo at 44.1 kHz) and what plays on it.
#pragma once

#include "Sources.h"

#include <SDL.h>

#include <string>
#include <vector>

namespace adr {

class OutputStream;

class Device : public Object {
public:
    // Null when SDL has no audio or no device opens.
    static Device* Open(const char* name);
    ~Device() override;

    const std::string& Name() const { return name_; }
    // Everything that touches the playing list or a playing stream holds this lock; the
    // mixer runs under it.
    void Lock() { SDL_LockAudioDevice(id_); }
    void Unlock() { SDL_UnlockAudioDevice(id_); }
    void Add(OutputStream* stream);    // under the lock
    void Remove(OutputStream* stream); // under the lock

private:
    Device();
    static void callback(void* self, Uint8* out, int bytes);
    void mix(int16_t* out, int frames);

    SDL_AudioDeviceID id_ = 0;
    std::string name_;
    std::vector<OutputStream*> playing_;
    std::vector<int32_t> sum_;
};

class OutputStream : public Object {
public:
    // Null when the source's format cannot be converted for the device.
    static OutputStream* Open(Device& device, Source& source);
    ~OutputStream() override;

    void Play();
    void Stop();
    bool IsPlaying();
    void Reset();
    void SetRepeat(bool repeat);
    bool Repeat();
    void SetVolume(float volume);
    float Volume();

    // Adds the next frames into `sum`; false once the source has run out. Under the lock.
    bool MixInto(int32_t* sum, int frames);

private:
    OutputStream(Device& device, Source& source, SDL_AudioStream* converter);
    bool fill(int bytes);

    Device& device_;
    Source& source_;
    SDL_AudioStream* converter_;
    std::vector<uint8_t> chunk_;
    std::vector<int16_t> out_;
    bool playing_ = false;
    bool repeat_ = false;
    bool sourceEnded_ = false;
    bool readSinceRewind_ = false; // frames came since the source last went back to its start
    float volume_ = 1.0f;
};

// A short sound held in memory; each play starts it from the beginning.
class SoundEffect : public Object {
public:
    static SoundEffect* Open(Device& device, Source& source);
    ~SoundEffect() override;
    void Play();
    void Stop();
    void SetVolume(float volume);
    float Volume() { return stream_->Volume(); }

private:
    explicit SoundEffect(OutputStream* stream);
    OutputStream* stream_;
};

} // namespace adr
