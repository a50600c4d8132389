#pragma once

#include "photo/codecs/PictureDecoder.h"
#include "ui/ToolSlots.h"

#include <QObject>
#include <QString>

#include <functional>
#include <string_view>

class IniFile;
class PictureOutput;
class ProjectActions;
class QFileDialog;
class QWidget;
class TButtonImage;
class TMainEditor;
struct EditorState;

// The tool panel's clicks: slots 2..10 by the group's table, the ZOOM and MOVE tools and
// the 1:1 button.
class ToolDispatch : public QObject {
    Q_OBJECT
public:
    struct ToolWindows {
        QWidget* ElementsChooser = nullptr;
        QWidget* ColorChooser = nullptr;
        QWidget* NapisEditor = nullptr;
    };

    ToolDispatch(TMainEditor& editor, EditorState& state, const IniFile& langIni,
                 ToolWindows windows);

    void SlotClick(int slot);
    void ButtonImage23Click(); // ZOOM
    void ButtonImage24Click(); // MOVE
    void ButtonImage30Click(); // 1:1 about the panel's centre
    void FitClick();           // the whole photo in view
    // The photo-open dialog, as the Photo group's open slot (the open key).
    void OpenPhotoDialog();
    // The recolour mode's press: the colour chooser on the element's colour.
    void OpenColourChooser() { openToolWindow(windows_.ColorChooser); }

    // Opens a photo chosen outside the dialog (dropped, or named on the command line) with
    // the dialog's questions and messages.
    void OpenPhotoPath(const QString& path);

    // The file the user picks in the photo-open dialog, empty when cancelled.
    std::function<QString()> ChoosePhotoFile;
    // Whether to scale a photo over 2048x2048 down to `fitted`; true for Yes.
    std::function<bool(PictureSize photo, PictureSize fitted)> AskShrinkPhoto;
    // Shows the text of a lang.ini key on the hint line (set by the start-up).
    std::function<void(std::string_view key)> ShowHint;
    // Shows the error box with the text of a lang.ini key.
    std::function<void(std::string_view key)> ShowError;
    // The same for a text that names a file in its %1 (the save and print errors).
    std::function<void(std::string_view key, const QString& file)> ShowFileError;
    // The end group's save and print actions (owned by this object).
    PictureOutput* Output = nullptr;
    // The project file: saving, opening .ora files, the question before work is thrown away
    // (owned by the editor; none in bare tests).
    ProjectActions* Project = nullptr;
    // The smart tool's slot was clicked: its next drag is a new rectangle.
    std::function<void()> StartSmartTool;

    // Stored filter of the photo-open dialog: every kind the import reads, then each alone.
    static constexpr const char* PhotoFilter =
        "Pictures and projects (*.jpg;*.jpeg;*.png;*.bmp;*.ora)|*.jpg;*.jpeg;*.png;*.bmp;*.ora|"
        "All pictures (*.jpg;*.jpeg;*.png;*.bmp)|*.jpg;*.jpeg;*.png;*.bmp|"
        "OpenRaster project (*.ora)|*.ora|"
        "JPEG Image File (*.jpg;*.jpeg)|*.jpg;*.jpeg|PNG Image File (*.png)|*.png|"
        "Bitmaps (*.bmp)|*.bmp";

private:
    void run(const SlotAction& action);
    void openPhoto();
    void openToolWindow(QWidget* window);
    QString askPhotoFile();
    bool askShrink(PictureSize photo, PictureSize fitted);
    void openPhotoFile(const QString& path);
    // Whether the work may be thrown away (asks when it changed).
    bool mayDiscard();
    // Fit to wheel: the rim's corners onto the wheel under it, or a hint why not.
    void fitWheel();
    void closePhoto();

    TMainEditor& editor_;
    EditorState& state_;
    const IniFile& langIni_;
    ToolWindows windows_;
    QFileDialog* OpenPictureDialog1 = nullptr;
};
