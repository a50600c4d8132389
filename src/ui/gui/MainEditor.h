#pragma once

#include "ui/EditorLayout.h"

#include <QImage>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class AudioLibrary;
class CursorTable;
class FrameComposer;
class IniFile;
class MusicPlayer;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollBar;
class QSizeGrip;
class QTimer;
class ResourceModule;
class TButtonImage;
class TColorChooser;
class TFormBack;
class TGLPanel;
struct EditorState;
struct ToolGroupRow;
enum class ToolGroup : uint8_t;

// The borderless working window, 1024x768 and up: background picture, group buttons, tool
// panel, drawing panel, player corner. The application shows it maximised.
class TMainEditor : public QWidget {
    Q_OBJECT
public:
    TMainEditor(EditorState& state, const IniFile& langIni, const ResourceModule& resources,
                TFormBack* formBack, TColorChooser& colorChooser);
    ~TMainEditor() override;

    void LoadTools(ToolGroup group);
    void BounceUpAll(TButtonImage* except);
    void EnabledTrue();

    // Tool slot n (1..10) in creation order of the "TOOLS" buttons.
    TButtonImage* ToolSlot(int n) const { return toolSlots_.at(n); }
    const std::vector<TButtonImage*>& ImageButtons() const { return imageButtons_; }
    TButtonImage* GroupButton(const ToolGroupRow& group) const;
    // A control made elsewhere that follows the window like those made here; placed at once.
    void AnchorControl(QWidget* control, Anchor anchor);
    // How the window differs from the design: the tool column's controls move by Rise.
    const LayoutGrowth& Growth() const { return growth_; }

    // Controls, by their form names.
    QLabel* ImageBack = nullptr;
    TButtonImage *ButtonImage1 = nullptr, *ButtonImage2 = nullptr, *ButtonImage3 = nullptr,
                 *ButtonImage4 = nullptr, *ButtonImage5 = nullptr, *ButtonImage6 = nullptr,
                 *ButtonImage7 = nullptr, *ButtonImage8 = nullptr, *ButtonImage9 = nullptr,
                 *ButtonImage10 = nullptr, *ButtonImage11 = nullptr, *ButtonImage12 = nullptr,
                 *ButtonImage13 = nullptr, *ButtonImage14 = nullptr, *ButtonImage15 = nullptr,
                 *ButtonImage16 = nullptr, *ButtonImage17 = nullptr, *ButtonImage18 = nullptr,
                 *ButtonImage19 = nullptr, *ButtonImage20 = nullptr, *ButtonImage21 = nullptr,
                 *ButtonImage22 = nullptr, *ButtonImage23 = nullptr, *ButtonImage24 = nullptr,
                 *ButtonImage25 = nullptr, *ButtonImage26 = nullptr, *ButtonImage27 = nullptr,
                 *ButtonImage28 = nullptr, *ButtonImage29 = nullptr, *ButtonImage30 = nullptr,
                 *ButtonImage31 = nullptr, *ButtonImage32 = nullptr, *ButtonImage33 = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr;
    QLabel *Image1 = nullptr, *Image2 = nullptr, *Image3 = nullptr, *Image4 = nullptr,
           *Image5 = nullptr, *Image6 = nullptr;
    QWidget *Panel1 = nullptr, *Panel2 = nullptr, *Panel3 = nullptr;
    QScrollBar *ScrollBarX = nullptr, *ScrollBarY = nullptr;
    QPushButton *Button1 = nullptr, *Button2 = nullptr;
    QListWidget* ListBox1 = nullptr;
    QSizeGrip* SizeGrip = nullptr; // hidden while maximised
    QLineEdit* Edit1 = nullptr;
    QTimer *Timer1 = nullptr, *Timer2 = nullptr;
    TGLPanel* Panel1Window = nullptr; // the GL window inside Panel1
    // Fit the photo to the panel, just under 1:1, in a native panel of its own like it.
    QWidget* FitPanel = nullptr;
    TButtonImage* FitButton = nullptr;
    TButtonImage* SmartAreaSlot = nullptr; // tool slot 11: beside the paint group's fill
    FrameComposer* Frame = nullptr;
    const CursorTable* Cursors = nullptr; // the panel's mode cursors; none in bare tests
    std::unique_ptr<AudioLibrary> Audio;  // the audio back end and its device
    std::unique_ptr<MusicPlayer> Player;  // the playlist and the current track
    // The music files the user picks in OpenDialog1, empty when cancelled.
    std::function<QStringList()> ChooseMusicFiles;
    // Opens a photo file dropped onto the window (set by the tool dispatch).
    std::function<void(const QString& path)> OpenDroppedPhoto;
    // Whether the work has unsaved changes, and the question that lets it go (true: go on);
    // asked before the program ends. Unset: nothing to keep.
    std::function<bool()> HasUnsavedWork;
    std::function<bool()> ConfirmDiscard;

    // The web address drawn on the backdrop by the hidden word.
    static const QString HiddenText;

public slots:
    void Timer1Timer();        // the frame (render/MainEditorFrame.cpp)
    void ButtonImage25Click(); // minimise
    void ButtonImage26Click(); // exit question
    void ButtonImage31Click(); // help page
    void Edit1Change();
    void ImageBackMouseMove();
    // The music player (music/MainEditorMusic.cpp).
    void ButtonImage1Click();                              // play
    void ButtonImage2Click();                              // stop
    void ButtonImage3Click();                              // pause
    void ButtonImage4Click();                              // next
    void ButtonImage5Click();                              // choose files
    void Timer2Timer();                                    // auto-advance
    void Image1MouseMove(Qt::MouseButtons buttons, int x); // x in the track
    void Image2MouseMove(Qt::MouseButtons buttons, int x); // x in the knob

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // A file dropped anywhere on the window, the drawing panel included (MainEditorDrop.cpp).
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void createControls(); // MainEditorLayout.cpp
    TButtonImage* makeButton(QWidget* parent, int x, int y, int w, int h, const char* caption,
                             bool push);
    // Places the anchored controls, the panel and the background for the window's size.
    void layoutControls(); // MainEditorLayout.cpp
    void paintBack();
    void syncPanelSize(); // the view and the GL projection follow the panel
    void FormCreate();
    void FormClose();
    // Names, once, the catalogue pictures left out for an unreadable thumbnail.
    void showSkippedPictures(const std::vector<std::string>& paths);
    void groupButtonClick(const ToolGroupRow& group);
    void ScanPlaylist(); // music/MainEditorMusic.cpp
    void OpenAudio();
    void StartFirstTrack();
    void ShowPlaylist();
    void ShowTrack();
    void MoveVolumeKnob(int x);
    QStringList askMusicFiles();
    bool panelDragEvent(QEvent* event); // MainEditorDrop.cpp

    EditorState& state_;
    const IniFile& langIni_;
    const ResourceModule& resources_;
    TFormBack* formBack_;
    TColorChooser& colorChooser_;
    std::vector<TButtonImage*> imageButtons_;
    std::vector<TButtonImage*> toolSlots_; // index 0 unused
    bool leaving_ = false;                 // the user chose to quit; closing asks nothing more
    std::vector<std::pair<QWidget*, Anchor>> anchored_;
    LayoutGrowth growth_;                          // what the controls are laid out for
    QImage backPictures_[std::size(BackPictures)]; // the background's pieces, at the screen's scale
};
