/*
 * Holds the playlist and the current stream, and moves between tracks. startTrack is the shared
 * path for StartFirstTrack, Next, ChooseFiles and, through Next, TimerTick; it tries tracks in
 * playlist order and records each one that fails to open in failed_. startTrack sets justStarted_,
 * and the next tick, Stop or Pause clears it, so TimerTick can tell a file that ended at once from
 * a finished song. VolumeForKnob and KnobOffsetForPointer map the slider's pixels to volume.
 */
#include "music/MusicPlayer.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {
// The cast to unsigned char keeps bytes above 127 valid arguments for tolower.
std::string lower(std::string s) {
    for (char& c : s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
} // namespace

void MusicPlayer::ScanPlaylist(const std::string& appDir) {
    Playlist.clear();
    const std::string folder = appDir + "music/";
    std::error_code error;
    std::vector<std::string> names;
    // Any error ends the listing quietly, so a missing music folder gives an empty playlist.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        std::error_code kind;
        // If the entry's kind cannot be read, is_directory returns false and the entry is then
        // judged by its name.
        if (it->is_directory(kind)) continue;
        // The length test rejects a file named only ".mp3"; "Song.MP3" is accepted.
        if (name.size() > 4 && lower(name.substr(name.size() - 4)) == ".mp3") names.push_back(name);
    }
    // The order a case-blind file system lists them in.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const std::string la = lower(a), lb = lower(b);
        // Names equal without case fall back to byte order, so "A.mp3" comes before "a.mp3".
        return la != lb ? la < lb : a < b;
    });
    for (const std::string& name : names)
        Playlist.push_back(folder + name);
}

int32_t MusicPlayer::OpenTrack(const std::string& file) {
    if (CurrentSound) CurrentSound->Stop();
    CurrentSound.reset(); // never used again
    std::error_code error;
    // A missing or unreadable path fails without calling the binding.
    if (!fs::exists(file, error)) return E_FAIL;
    CurrentSound = binding_.OpenSound(file);
    return CurrentSound ? 0 : E_FAIL;
}

// Starts the track at `index`; a track that does not open is skipped for the next one, once
// round the playlist, and is not tried again. When none opens, nothing plays and the number
// is cleared.
void MusicPlayer::startTrack(int32_t index) {
    const int32_t count = int32_t(Playlist.size());
    for (int32_t tried = 0; tried < count; ++tried) {
        // Example: with 5 tracks and index 3, the tries are 3, 4, 0, 1, 2.
        const int32_t i = (index + tried) % count;
        // A track already marked failed still uses up one of the count tries.
        if (failed_.count(Playlist[size_t(i)])) continue;
        if (OpenTrack(Playlist[size_t(i)]) != 0) {
            failed_.insert(Playlist[size_t(i)]);
            continue;
        }
        TrackIndex = i;
        TrackLabel = std::to_string(i + 1);
        TrackHint = Playlist[i];
        // The volume is set before Play, so a new track starts at the slider's level.
        CurrentSound->SetVolume(Volume);
        CurrentSound->Play();
        UserStopped = false;
        justStarted_ = true;
        return;
    }
    // When every track is marked failed, OpenTrack was never called, and the old stream would
    // still be held without these two lines; TrackIndex keeps its old value.
    if (CurrentSound) CurrentSound->Stop();
    CurrentSound.reset();
    TrackLabel.clear();
    TrackHint.clear();
}

void MusicPlayer::StartFirstTrack() {
    if (!Playlist.empty()) startTrack(0);
}

void MusicPlayer::Play() {
    if (!CurrentSound) return;
    // Playback resumes where Pause left it, or at the start after Stop's Reset.
    CurrentSound->Play();
    UserStopped = false;
}

void MusicPlayer::Stop() {
    if (!CurrentSound) return;
    // A track stopped before its first tick is not later taken for a broken file.
    justStarted_ = false;
    CurrentSound->Stop();
    CurrentSound->Reset();
    UserStopped = true;
}

void MusicPlayer::Pause() {
    if (!CurrentSound) return;
    justStarted_ = false;
    CurrentSound->Stop();
    UserStopped = true;
}

void MusicPlayer::Next() {
    if (Playlist.empty()) return;
    // Example: from -1 this goes to 0, and from 4 of 5 it wraps to 0.
    TrackIndex = (TrackIndex + 1) % int32_t(Playlist.size());
    startTrack(TrackIndex);
}

void MusicPlayer::ChooseFiles(const std::vector<std::string>& files) {
    // Files the user picks get another try.
    for (const std::string& file : files)
        failed_.erase(file);
    // The playlist is replaced wholesale; failure marks on other files remain.
    Playlist = files;
    if (Playlist.empty()) {
        // With an empty list the current stream keeps playing, and TrackHint and TrackIndex are
        // left unchanged.
        TrackLabel.clear();
        return;
    }
    TrackIndex = 0;
    startTrack(0);
}

void MusicPlayer::TimerTick() {
    // The flag is cleared on every tick, so only the first tick after startTrack sees it set.
    const bool first = justStarted_;
    justStarted_ = false;
    // Nothing happens without a stream, after Stop or Pause, or while the track still plays.
    if (!CurrentSound || UserStopped || CurrentSound->IsPlaying()) return;
    // Ended before a whole tick played: a broken file, not a short song.
    if (first && TrackIndex >= 0 && TrackIndex < int32_t(Playlist.size()))
        failed_.insert(Playlist[size_t(TrackIndex)]);
    Next();
}

void MusicPlayer::SetVolume(float volume) {
    Volume = volume;
    if (CurrentSound) CurrentSound->SetVolume(volume);
}

void MusicPlayer::StopCurrent() {
    if (CurrentSound) CurrentSound->Stop();
}

void MusicPlayer::Close() {
    StopCurrent();
    CurrentSound.reset();
}

float VolumeForKnob(int knobOffset, int trackWidth) {
    // Example: a track 165 wide gives a run of 100, so offset 50 gives volume 0.5.
    return float(knobOffset) / float(trackWidth - 65);
}

int KnobOffsetForPointer(int pointerX, int trackWidth) {
    // Example with width 165: pointer 5 clamps to 15 and gives offset 0; pointer 200 clamps to 115
    // and gives offset 100, the end of VolumeForKnob's range.
    const int x = std::min(std::max(pointerX, 15), trackWidth - 50);
    return x - 15;
}
