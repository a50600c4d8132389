#include "photo/gui/PictureOutput.h"

#include "photo/FileReplacement.h"
#include "photo/gui/PictureRender.h"
#include "photo/gui/RenderProgress.h"
#include "photo/PictureWriter.h"
#include "photo/PrintLayout.h"
#include "state/EditorState.h"
#include "ui/DialogFilter.h"
#include "ui/gui/FileDialogs.h"

#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include <memory>

namespace {

// The picture renders with the progress shown and input dropped until the result is written.
bool renderWithProgress(EditorState& state, const std::function<void()>& frame,
                        RenderProgress& progress, Bitmap24& picture) {
    return PrintToBMP(state, frame, picture,
                      [&progress](int done, int total) { progress.Step(done, total); });
}

// A complete PDF ends with its end-of-file marker; a writer that ran out of room does not
// always say so.
bool completePdf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() < 8) return false;
    file.seek(file.size() - 8);
    return file.read(8).contains("%%EOF");
}

} // namespace

const char* PictureOutput::SaveErrorKey(SaveProblem problem) {
    switch (problem) {
    case SaveProblem::NotRegularFile:
        return "BladZapisuNiePlik";
    case SaveProblem::NoPermission:
        return "BladZapisuBrakPrawa";
    case SaveProblem::DiskFull:
        return "BladZapisuPelnyDysk";
    case SaveProblem::ReadOnly:
        return "BladZapisuTylkoOdczyt";
    case SaveProblem::NoFolder:
        return "BladZapisuBrakFolderu";
    case SaveProblem::None:
    case SaveProblem::Failed:
        break;
    }
    return "BladZapisu";
}

const QString PictureOutput::CreditLine = QStringLiteral("Styled with CarStyler");

PictureOutput::PictureOutput(EditorState& state, std::function<void()> frame, QWidget* dialogParent)
    : QObject(dialogParent), state_(state), frame_(std::move(frame)), dialogParent_(dialogParent) {
    ChooseSaveFile = [this] { return askSaveFile(); };
    ChoosePrinter = [this](QPrinter& printer) { return askPrinter(printer); };
}

PictureOutput::SaveChoice PictureOutput::askSaveFile() {
    if (!SaveDialog1) {
        SaveDialog1 = new QFileDialog(dialogParent_, QStringLiteral("Save"));
        SaveDialog1->setAcceptMode(QFileDialog::AcceptSave);
        SaveDialog1->setFileMode(QFileDialog::AnyFile);
        // The name is taken as typed: no suffix added, an existing file replaced unasked.
        SaveDialog1->setOption(QFileDialog::DontConfirmOverwrite);
        SaveDialog1->setNameFilter(QString::fromStdString(QtFileFilter(SaveFilter)));
        FollowTypeWithExtension(*SaveDialog1);
    }
    StartSaveDialog(*SaveDialog1, PhotoPath ? PhotoPath() : QString());
    if (ExecFileDialog(*SaveDialog1) != QDialog::Accepted) return {};
    const QStringList files = SaveDialog1->selectedFiles();
    if (files.isEmpty()) return {};
    RememberFolderOf(SaveFolderKey, files.first());
    const int index = SaveDialog1->nameFilters().indexOf(SaveDialog1->selectedNameFilter());
    return {files.first(), index < 0 ? 1 : index + 1};
}

bool PictureOutput::askPrinter(QPrinter& printer) {
    QPrintDialog PrintDialog1(&printer, dialogParent_);
    return PrintDialog1.exec() == QDialog::Accepted;
}

void PictureOutput::SaveAction() {
    if (!state_.View.HasPhoto()) return;
    const SaveChoice choice = ChooseSaveFile();
    if (choice.FileName.isEmpty()) return;
    const std::string path = SaveFileName(choice.FileName.toStdString(), choice.FilterIndex);
    const QString shown = QString::fromStdString(path);
    auto fail = [this, &shown](std::string_view key) {
        if (ShowError) ShowError(key, shown);
    };
    // Rendering takes a while: a place that cannot be written is told at once.
    SaveProblem problem = SaveProblem::None;
    if (!FileReplacement::CanWrite(path, &problem)) return fail(SaveErrorKey(problem));
    bool rendered = false, written = false;
    {
        RenderProgress progress(dialogParent_);
        frame_(); // the panel shows the view again where the dialog was
        Bitmap24 picture;
        rendered = renderWithProgress(state_, frame_, progress, picture);
        // Nothing is written unless the whole picture was drawn: the old file stays.
        written = rendered && WritePicture(picture, path, &problem);
        if (rendered) ReturnPictureStorage(state_, picture);
    }
    if (!rendered) return fail("BladRenderuZapisu");
    if (!written) return fail(SaveErrorKey(problem));
    if (Saved) Saved(QString::fromStdString(path));
}

void PictureOutput::PrintAction() {
    if (!state_.View.HasPhoto()) return;
    QPrinter printer(QPrinter::HighResolution);
    if (!ChoosePrinter(printer)) return; // the dialog sets the printer and its copies
    // Printing to a PDF file: written beside the target and put in place when complete.
    std::unique_ptr<FileReplacement> pdf;
    QString where = printer.printerName(); // for the hint: the printer, or the PDF file
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        where = printer.outputFileName();
        pdf = std::make_unique<FileReplacement>(printer.outputFileName().toStdString());
        if (!pdf->File()) {
            if (ShowError) ShowError(SaveErrorKey(pdf->Problem()), printer.outputFileName());
            return;
        }
        printer.setOutputFileName(QString::fromStdString(pdf->TempPath()));
    }
    QPainter canvas;
    if (!canvas.begin(&printer)) {
        if (ShowError) ShowError("BladDruku", {});
        return;
    }
    bool printed = false;
    {
        RenderProgress progress(dialogParent_);
        frame_();
        Bitmap24 picture;
        if (!renderWithProgress(state_, frame_, progress, picture)) {
            printer.abort(); // nothing reaches the printer, nor a PDF file's place
            if (ShowError) ShowError("BladRenderuDruku", {});
            return;
        }
        const QImage image(picture.Bgr.data(), picture.Width, picture.Height, picture.Width * 3,
                           QImage::Format_BGR888);
        const int32_t pw = printer.width(), ph = printer.height();
        const PrintRect r = PrintPictureRect(pw, ph, picture.Width, picture.Height);
        canvas.drawImage(QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top), image);
        canvas.drawText(QRect(CreditLeft, ph - CreditFromBottom, pw - CreditLeft, CreditFromBottom),
                        Qt::AlignLeft | Qt::AlignTop, CreditLine);
        printed = canvas.end();
        ReturnPictureStorage(state_, picture);
    }
    if (pdf)
        printed = printed && completePdf(QString::fromStdString(pdf->TempPath())) && pdf->Commit();
    if (!printed && ShowError) ShowError("BladDruku", {});
    if (printed && Printed) Printed(where);
}
