#pragma once

#include <memory>
#include <string>

// One output stream of the audio library: the operations the player uses.
class AudioStream {
public:
    virtual ~AudioStream() = default;
    virtual void Play() = 0;
    virtual void Stop() = 0; // pauses: the position stays
    virtual bool IsPlaying() = 0;
    virtual void Reset() = 0; // back to the start
    virtual void SetVolume(float volume) = 0;
};

// What the player needs of the audio library: a streaming MP3 sound on the opened device.
class AudioBinding {
public:
    virtual ~AudioBinding() = default;
    // Null without a device or when the file cannot be decoded.
    virtual std::unique_ptr<AudioStream> OpenSound(const std::string& file) = 0;
};
