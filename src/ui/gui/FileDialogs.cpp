/*
 * Wraps QFileDialog use. Dialogs run modally with the name field focused and no popups left
 * afterwards. The last folders are kept in per-user native settings, and open and save dialogs
 * start from them. A save dialog can keep the name's extension in step with its type filter. The
 * Start functions read what RememberFolderOf stored under OpenFolderKey and SaveFolderKey.
 */
#include "ui/gui/FileDialogs.h"

#include "ui/DialogFolders.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

namespace {
// A fresh QSettings on each call, always with the same names, so reads see earlier writes.
QSettings settings() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("CarStyler"),
                     QStringLiteral("CarStyler"));
}
} // namespace

int ExecFileDialog(QFileDialog& dialog) {
    // Once the dialog is up: it puts the last name back into the field on showing.
    QTimer::singleShot(0, &dialog, [&dialog] {
        if (auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
            name->setFocus();
            name->selectAll();
        }
    });
    const int result = dialog.exec();
    // Completer popups can outlive exec, so they are hidden explicitly once it returns.
    for (QCompleter* completer : dialog.findChildren<QCompleter*>())
        if (completer->popup()) completer->popup()->hide();
    // Bounded: a popup that refuses to close must not hang the editor.
    for (int i = 0; i < 8 && QApplication::activePopupWidget(); ++i)
        QApplication::activePopupWidget()->close();
    return result;
}

QString RememberedFolder(const char* key) {
    // Empty when the key was never stored.
    return settings().value(QLatin1String(key)).toString();
}

void RememberFolderOf(const char* key, const QString& file) {
    // A cancelled dialog gives an empty name and leaves the stored folder as it was.
    if (file.isEmpty()) return;
    settings().setValue(QLatin1String(key),
                        QString::fromStdString(FolderOf(QDir::cleanPath(file).toStdString())));
}

void StartOpenDialog(QFileDialog& dialog, const QString& samplesFolder) {
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    dialog.setDirectory(QString::fromStdString(
        OpenDialogFolder(RememberedFolder(OpenFolderKey).toStdString(), pictures.toStdString(),
                         QDir::homePath().toStdString())));
    const QUrl samples = QUrl::fromLocalFile(samplesFolder);
    QList<QUrl> sidebar = dialog.sidebarUrls();
    // The samples entry is added only once, so repeated calls do not duplicate it.
    if (QDir(samplesFolder).exists() && !sidebar.contains(samples)) {
        sidebar.append(samples);
        dialog.setSidebarUrls(sidebar);
    }
}

void StartSaveDialog(QFileDialog& dialog, const QString& photoPath) {
    // One-based index: with "PNG (*.png)" and "JPEG (*.jpg)" and JPEG selected, this gives 2. A
    // selected filter missing from the list gives 0.
    const int filter = dialog.nameFilters().indexOf(dialog.selectedNameFilter()) + 1;
    const SaveDialogStart start =
        SaveDialogFolder(RememberedFolder(SaveFolderKey).toStdString(), photoPath.toStdString(),
                         QDir::homePath().toStdString(), filter);
    dialog.setDirectory(QString::fromStdString(start.Folder));
    dialog.selectFile(QString::fromStdString(start.Name));
}

void FollowTypeWithExtension(QFileDialog& dialog) {
    // The dialog is the connection's context, so the lambda's reference to it is never used after
    // the dialog is gone.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& f) {
        auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        const int star = f.indexOf(QLatin1String("*."));
        // Filters without "*.", such as "(*)", leave the name alone.
        if (!name || star < 0 || name->text().isEmpty()) return;
        // "JPEG (*.jpg *.jpeg)" yields ".jpg", and "PNG (*.png)" yields ".png".
        const QString extension = f.mid(star + 1).section(QLatin1Char(' '), 0, 0).remove(')');
        // Only the last suffix is dropped: "car.v2.png" becomes "car.v2".
        const QString base = QFileInfo(name->text()).completeBaseName();
        name->setText(base + extension);
    });
}
