#pragma once

#include <QObject>
#include <QString>

#include "photo/FileReplacement.h"

#include <functional>
#include <string_view>

class QFileDialog;
class QPrinter;
class QWidget;
struct EditorState;

// The end group's save and print actions: the finished picture as a JPEG, BMP or PNG file, or
// centred on a printed page with a credit line.
class PictureOutput : public QObject {
    Q_OBJECT
public:
    // `frame` draws one frame of the panel; `dialogParent` owns the dialogs.
    PictureOutput(EditorState& state, std::function<void()> frame, QWidget* dialogParent);

    void SaveAction();
    void PrintAction();

    struct SaveChoice {
        QString FileName; // empty when cancelled
        int FilterIndex = 1;
    };
    // The save dialog's answer; replaceable so that tests can answer it.
    std::function<SaveChoice()> ChooseSaveFile;
    // Runs the print dialog on `printer`; false when cancelled.
    std::function<bool(QPrinter& printer)> ChoosePrinter;
    // Shows the error box with the text of a lang.ini key; `file` fills its %1.
    std::function<void(std::string_view key, const QString& file)> ShowError;
    // The photo's path, for the name the save dialog suggests (empty: none known).
    std::function<QString()> PhotoPath;
    // Told where every picture went: the file written, or the printer's name.
    std::function<void(const QString& where)> Printed;
    // Told the path of every picture written.
    std::function<void(const QString& path)> Saved;

    // The message key that names why a picture could not be saved.
    static const char* SaveErrorKey(SaveProblem problem);

    // PNG comes last so that the older filters keep their indices.
    static constexpr const char* SaveFilter =
        "JPEG Image File (*.jpg)|*.jpg|Bitmaps (*.bmp)|*.bmp|PNG Image File (*.png)|*.png";
    static const QString CreditLine;

private:
    SaveChoice askSaveFile();
    bool askPrinter(QPrinter& printer);

    EditorState& state_;
    std::function<void()> frame_;
    QWidget* dialogParent_;
    QFileDialog* SaveDialog1 = nullptr;
};
