/*
 * Connects the save and print actions to the renderer and the writers. Each action returns at once
 * when no photo is open, asks the user through a callback (ChooseSaveFile or ChoosePrinter, which
 * the constructor points at the dialog methods), and renders the finished picture with PrintToBMP
 * under a wait cursor. It then either writes the picture to a file or draws it on the printer's
 * page with the credit line below it. Failures reach ShowError, when it is set, as a message key.
 */
#include "photo/PictureOutput.h"

#include "photo/PictureRender.h"
#include "photo/PictureWriter.h"
#include "photo/PrintLayout.h"
#include "state/EditorState.h"
#include "ui/DialogFilter.h"
#include "ui/FileDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QImage>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

namespace {
// Rendering takes about half a second per strip and holds back input meanwhile: show it.
bool renderWithWaitCursor(EditorState& state, const std::function<void()>& frame,
                          Bitmap24& picture) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = PrintToBMP(state, frame, picture);
    QApplication::restoreOverrideCursor();
    return ok;
}
} // namespace

const QString PictureOutput::CreditLine = QStringLiteral("Styled with CarStyler");

PictureOutput::PictureOutput(EditorState& state, std::function<void()> frame, QWidget* dialogParent)
    : QObject(dialogParent), state_(state), frame_(std::move(frame)), dialogParent_(dialogParent) {
    // These defaults open the dialogs; both are std::function members, so another function can be
    // put in their place.
    ChooseSaveFile = [this] { return askSaveFile(); };
    ChoosePrinter = [this](QPrinter& printer) { return askPrinter(printer); };
}

PictureOutput::SaveChoice PictureOutput::askSaveFile() {
    // The dialog is made on first use and kept for later saves.
    if (!SaveDialog1) {
        SaveDialog1 = new QFileDialog(dialogParent_, QStringLiteral("Save"));
        SaveDialog1->setAcceptMode(QFileDialog::AcceptSave);
        SaveDialog1->setFileMode(QFileDialog::AnyFile);
        // The name is taken as typed: no suffix added, an existing file replaced unasked.
        SaveDialog1->setOption(QFileDialog::DontConfirmOverwrite);
        SaveDialog1->setNameFilter(QString::fromStdString(QtFileFilter(SaveFilter)));
    }
    if (ExecFileDialog(*SaveDialog1) != QDialog::Accepted) return {};
    const QStringList files = SaveDialog1->selectedFiles();
    if (files.isEmpty()) return {};
    // The index is 1-based for SaveFileName; a selected filter that is not in the list gives -1
    // here, which becomes 1.
    const int index = SaveDialog1->nameFilters().indexOf(SaveDialog1->selectedNameFilter());
    return {files.first(), index < 0 ? 1 : index + 1};
}

bool PictureOutput::askPrinter(QPrinter& printer) {
    QPrintDialog PrintDialog1(&printer, dialogParent_);
    return PrintDialog1.exec() == QDialog::Accepted;
}

void PictureOutput::SaveAction() {
    // A photo of width or height 0 has nothing to render, so no dialog is shown.
    if (state_.PhotoWidth <= 0 || state_.PhotoHeight <= 0) return;
    const SaveChoice choice = ChooseSaveFile();
    if (choice.FileName.isEmpty()) return;
    // A name typed without an extension gets one from the chosen filter.
    const std::string path = SaveFileName(choice.FileName.toStdString(), choice.FilterIndex);
    Bitmap24 picture;
    if (!renderWithWaitCursor(state_, frame_, picture)) return;
    // WritePicture picks the format from the path's extension.
    if (!WritePicture(picture, path) && ShowError) ShowError("BladZapisu");
}

void PictureOutput::PrintAction() {
    if (state_.PhotoWidth <= 0 || state_.PhotoHeight <= 0) return;
    QPrinter printer(QPrinter::HighResolution);
    if (!ChoosePrinter(printer)) return; // the dialog sets the printer and its copies
    QPainter canvas;
    // This is checked before rendering, so a printer that cannot start costs no render.
    if (!canvas.begin(&printer)) {
        if (ShowError) ShowError("BladDruku");
        return;
    }
    Bitmap24 picture;
    if (!renderWithWaitCursor(state_, frame_, picture)) {
        // Cancels the job that begin() opened, so no empty page is printed.
        printer.abort();
        return;
    }
    // QImage wraps the picture's bytes without copying them, so `picture` must outlive the
    // drawing; it does, as both are local to this call. The rows are tightly packed, Width * 3
    // bytes apart.
    const QImage image(picture.Bgr.data(), picture.Width, picture.Height, picture.Width * 3,
                       QImage::Format_BGR888);
    const int32_t pw = printer.width(), ph = printer.height();
    const PrintRect r = PrintPictureRect(pw, ph, picture.Width, picture.Height);
    canvas.drawImage(QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top), image);
    // The credit line goes in a band CreditFromBottom high at the foot of the page, starting
    // CreditLeft from the left edge.
    canvas.drawText(QRect(CreditLeft, ph - CreditFromBottom, pw - CreditLeft, CreditFromBottom),
                    Qt::AlignLeft | Qt::AlignTop, CreditLine);
    // end() finishes the page; a false result is reported like a failed begin().
    if (!canvas.end() && ShowError) ShowError("BladDruku");
}
