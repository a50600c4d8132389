// The main window's music corner: playlist, player buttons, track number, volume slider.
#include "app/AppDir.h"
#include "music/AudioLibrary.h"
#include "music/MusicPlayer.h"
#include "retouch/PolygonTool.h"
#include "ui/DialogFilter.h"
#include "ui/gui/FileDialogs.h"
#include "ui/gui/MainEditor.h"

#include <QFileDialog>
#include <QLabel>
#include <QListWidget>

namespace {
constexpr const char* MusicFilter = "*.mp3|*.mp3";
} // namespace

void TMainEditor::ScanPlaylist() {
    // Audio and Player are created here, so this must run before OpenAudio, StartFirstTrack or any
    // player handler, since those dereference both.
    Audio = std::make_unique<AudioLibrary>();
    Player = std::make_unique<MusicPlayer>(*Audio);
    Player->ScanPlaylist(AppDir());
    ShowPlaylist();
}

void TMainEditor::OpenAudio() {
    // The device opens only after a complete load. If either step fails, OpenSound returns null,
    // so every track fails to open and is marked failed.
    if (Audio->Load(AppDir() + AudioLibrary::FileName)) Audio->OpenDevice();
}

void TMainEditor::StartFirstTrack() {
    // The volume is read from the knob's position on the track before the first track starts, so
    // playback begins at the slider's level.
    Player->Volume = VolumeForKnob(Image2->x() - Image1->x(), Image1->width());
    Player->StartFirstTrack();
    ShowTrack();
}

void TMainEditor::ShowPlaylist() {
    ListBox1->clear();
    for (const std::string& file : Player->Playlist)
        ListBox1->addItem(QString::fromStdString(file));
}

void TMainEditor::ShowTrack() {
    Label2->setText(QString::fromStdString(Player->TrackLabel));
    Label2->setToolTip(QString::fromStdString(Player->TrackHint));
}

void TMainEditor::ButtonImage1Click() {
    Player->Play();
}
void TMainEditor::ButtonImage2Click() {
    Player->Stop();
}
void TMainEditor::ButtonImage3Click() {
    Player->Pause();
}

void TMainEditor::ButtonImage4Click() {
    Player->Next();
    ShowTrack();
}

void TMainEditor::ButtonImage5Click() {
    AbandonPolygon(state_);
    // ChooseMusicFiles, when set, is used instead of the file dialog.
    const QStringList files = ChooseMusicFiles ? ChooseMusicFiles() : askMusicFiles();
    if (files.isEmpty()) return; // cancelled
    std::vector<std::string> playlist;
    for (const QString& file : files)
        playlist.push_back(file.toStdString());
    Player->ChooseFiles(playlist);
    ShowPlaylist();
    ShowTrack();
}

QStringList TMainEditor::askMusicFiles() {
    QFileDialog OpenDialog1(this, QStringLiteral("Open"));
    OpenDialog1.setFileMode(QFileDialog::ExistingFiles);
    OpenDialog1.setAcceptMode(QFileDialog::AcceptOpen);
    OpenDialog1.setNameFilter(QString::fromStdString(QtFileFilter(MusicFilter)));
    // Any result other than Accepted returns an empty list, which the caller takes as a cancel.
    if (ExecFileDialog(OpenDialog1) != QDialog::Accepted) return {};
    return OpenDialog1.selectedFiles();
}

void TMainEditor::Timer2Timer() {
    // The tick may have moved to another track, so the label is refreshed every time.
    Player->TimerTick();
    ShowTrack();
}

void TMainEditor::Image1MouseMove(Qt::MouseButtons buttons, int x) {
    if (buttons & Qt::LeftButton) MoveVolumeKnob(x);
}

void TMainEditor::Image2MouseMove(Qt::MouseButtons buttons, int x) {
    // The pointer's x within the knob becomes track coordinates. Example: track at 100, knob at
    // 150 and pointer at 10 give 60.
    if (buttons & Qt::LeftButton) MoveVolumeKnob(Image2->x() + x - Image1->x());
}

// x is the pointer in the track's coordinates.
void TMainEditor::MoveVolumeKnob(int x) {
    const int offset = KnobOffsetForPointer(x, Image1->width());
    Image2->move(Image1->x() + offset, Image2->y());
    // SetVolume also stores Player->Volume.
    Player->SetVolume(VolumeForKnob(offset, Image1->width())); // kept for the next track too
}
