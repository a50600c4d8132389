#pragma once

#include "music/AudioBinding.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

// The player's state machine: playlist, current track, play/stop/pause/next, file choice and
// the auto-advance tick. The window shows TrackLabel and TrackHint in Label2.
class MusicPlayer {
public:
    static constexpr int32_t E_FAIL = int32_t(0x80004005u);

    explicit MusicPlayer(AudioBinding& binding) : binding_(binding) {}

    std::vector<std::string> Playlist; // full file names
    int32_t TrackIndex = -1;
    std::unique_ptr<AudioStream> CurrentSound;
    bool UserStopped = false;
    float Volume = 1.0f;
    std::string TrackLabel; // TrackIndex + 1 in decimal once a track started
    std::string TrackHint;  // the current track's file name

    // Every *.mp3 file of appDir + "music/", sorted by name without regard to case.
    void ScanPlaylist(const std::string& appDir);
    // Stops and drops the current stream, then opens `file` (not yet playing): 0 or E_FAIL.
    int32_t OpenTrack(const std::string& file);
    // The first playable track at start, when the playlist is not empty.
    void StartFirstTrack();

    void Play();
    void Stop();  // and back to the start
    void Pause(); // position kept
    void Next();  // wraps after the last track
    // Replaces the playlist and starts its first track.
    void ChooseFiles(const std::vector<std::string>& files);
    // Auto-advance: a track that ended by itself is followed by the next.
    void TimerTick();
    void SetVolume(float volume);
    // Exit: stop the current track. Close also lets the stream go.
    void StopCurrent();
    void Close();

private:
    void startTrack(int32_t index);

    AudioBinding& binding_;
    // Tracks that did not open, or ended before the first tick after they started: skipped
    // for the rest of the run, so a folder of broken files is not reopened round and round.
    std::set<std::string> failed_;
    bool justStarted_ = false;
};

// The volume slider: knob offset 0..(track width - 65) gives 0.0..1.0; the pointer drags the
// knob with a 15-pixel grip and stops at the ends of the run.
float VolumeForKnob(int knobOffset, int trackWidth);
int KnobOffsetForPointer(int pointerX, int trackWidth);
