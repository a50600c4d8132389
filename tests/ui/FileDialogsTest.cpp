/*
 * Tests the program's file dialog helpers on Qt's non-native QFileDialog, whose child widgets the
 * tests can reach through Qt's object names fileNameEdit and fileTypeCombo. The two free tests run
 * a dialog through ExecFileDialog, which blocks, so a single-shot timer looks at the open dialog
 * and then rejects it to end the loop. The RememberedFolders fixture points HOME at a temporary
 * tree and wipes the "dialogs" settings group, so StartOpenDialog, StartSaveDialog and
 * RememberFolderOf start with nothing remembered; TearDown puts HOME back.
 */
#include "ui/gui/FileDialogs.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <memory>

// Reopened with the last name in its field, the dialog selects it, so typing replaces it.
TEST(FileDialogs, TheOldNameIsSelected) {
    QTemporaryDir dir;
    QFileDialog dialog(nullptr, QStringLiteral("Open"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setDirectory(dir.path());
    // selectFile puts the name into the name field; the test checks that the field's text is also
    // highlighted once ExecFileDialog has shown the dialog.
    dialog.selectFile(QStringLiteral("old-name.jpg"));
    QString selected;
    // The timer fires inside the dialog's modal loop; with &dialog as context, Qt drops the call
    // if the dialog is destroyed first.
    QTimer::singleShot(300, &dialog, [&] {
        if (auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            selected = name->selectedText();
        // Rejecting ends the modal loop, so ExecFileDialog returns QDialog::Rejected and the test
        // goes on.
        dialog.reject();
    });
    EXPECT_EQ(ExecFileDialog(dialog), int(QDialog::Rejected));
    EXPECT_EQ(selected, QStringLiteral("old-name.jpg"));
}

// The name field's completer popup never outlives the dialog.
TEST(FileDialogs, NoPopupIsLeftBehind) {
    QTemporaryDir dir;
    // Two files sharing the prefix "pho" give the name field's completer something to offer.
    for (const char* name : {"photo-a.jpg", "photo-b.jpg"}) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QFileDialog dialog(nullptr, QStringLiteral("Open"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setDirectory(dir.path());
    // A completer's list is a visible top-level widget of window type Qt::Popup, so scanning
    // top-level widgets finds it.
    auto popupShown = [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->windowType() == Qt::Popup && w->isVisible()) return true;
        return false;
    };
    bool shownWhileTyping = false;
    QTimer::singleShot(300, &dialog, [&] {
        QLineEdit* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        QTest::keyClicks(name, QStringLiteral("pho"));
        // Waiting lets events run so the completer can open its popup before the check.
        QTest::qWait(500);
        shownWhileTyping = popupShown();
        dialog.reject();
    });
    ExecFileDialog(dialog);
    EXPECT_TRUE(shownWhileTyping); // else this test shows nothing
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_FALSE(popupShown());
}

namespace {

// A home of their own and no remembered folders, as a new user has them. (Settings go to the
// test's own XDG_CONFIG_HOME, which Qt reads once per process.)
class RememberedFolders : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        oldHome = qgetenv("HOME");
        // With HOME moved, home/Pictures under the temporary root is the Pictures folder a first
        // open dialog is expected to start in.
        qputenv("HOME", root.filePath(QStringLiteral("home")).toUtf8());
        for (const char* sub : {"home", "home/Pictures", "samples", "photos", "saved"})
            ASSERT_TRUE(QDir(root.path()).mkpath(QString::fromLatin1(sub)));
        // The settings store lives at one place for the whole process, so groups written by
        // earlier tests would otherwise leak in.
        settings().remove(QStringLiteral("dialogs"));
    }
    void TearDown() override { qputenv("HOME", oldHome); }
    // The test reads this store's file to see that RememberFolderOf wrote the folder where a later
    // run would find it.
    static QSettings settings() {
        return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("CarStyler"),
                         QStringLiteral("CarStyler"));
    }
    QString at(const char* sub) const { return root.filePath(QString::fromLatin1(sub)); }
    // Returned without a parent; the tests own it through unique_ptr.
    static QFileDialog* dialog(QFileDialog::AcceptMode mode) {
        auto* d = new QFileDialog(nullptr, QStringLiteral("Open"));
        d->setOption(QFileDialog::DontUseNativeDialog);
        d->setAcceptMode(mode);
        return d;
    }
    QTemporaryDir root;
    QByteArray oldHome;
};

TEST_F(RememberedFolders, OpenStartsInPicturesThenWhereTheLastPhotoCameFrom) {
    std::unique_ptr<QFileDialog> first(dialog(QFileDialog::AcceptOpen));
    // Nothing remembered yet: the dialog starts in home/Pictures and gets the samples folder as a
    // sidebar entry.
    StartOpenDialog(*first, at("samples"));
    EXPECT_EQ(first->directory().absolutePath().toStdString(), at("home/Pictures").toStdString());
    EXPECT_TRUE(first->sidebarUrls().contains(QUrl::fromLocalFile(at("samples"))));

    // Only the file's folder is remembered: at("photos")/car.jpg leads the next open dialog to
    // at("photos").
    RememberFolderOf(OpenFolderKey, at("photos") + QStringLiteral("/car.jpg"));
    // Written to the settings file, where the next run reads it.
    QFile file(settings().fileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    EXPECT_TRUE(file.readAll().contains(at("photos").toUtf8()));
    std::unique_ptr<QFileDialog> next(dialog(QFileDialog::AcceptOpen));
    StartOpenDialog(*next, at("samples"));
    EXPECT_EQ(next->directory().absolutePath().toStdString(), at("photos").toStdString());
    // Preparing the same dialog a second time must not add the samples folder to the sidebar
    // again.
    StartOpenDialog(*next, at("samples")); // the sidebar entry is not repeated
    EXPECT_EQ(next->sidebarUrls().count(QUrl::fromLocalFile(at("samples"))), 1);
}

TEST_F(RememberedFolders, SaveOffersThePhotosNameAndFolderThenTheLastSaveFolder) {
    std::unique_ptr<QFileDialog> save(dialog(QFileDialog::AcceptSave));
    save->setNameFilter(QStringLiteral("JPEG (*.jpg);;Bitmaps (*.bmp);;PNG (*.png)"));
    FollowTypeWithExtension(*save);
    const QString photo = at("photos") + QStringLiteral("/red car.jpeg");
    // The offered name keeps the photo's base name but takes the current filter's extension: "red
    // car.jpeg" becomes "red car.jpg".
    StartSaveDialog(*save, photo);
    EXPECT_EQ(save->directory().absolutePath().toStdString(), at("photos").toStdString());
    auto* name = save->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text().toStdString(), "red car.jpg");
    // Another type: the extension follows.
    auto* types = save->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    ASSERT_NE(types, nullptr);
    // Setting the index alone does not emit activated or textActivated, which Qt sends only on
    // user choice, so the test emits both; index 2 is the PNG filter.
    types->setCurrentIndex(2); // as the user picks it
    emit types->activated(2);
    emit types->textActivated(types->itemText(2));
    EXPECT_EQ(name->text().toStdString(), "red car.png");

    // A remembered save folder now wins over the photo's own folder.
    RememberFolderOf(SaveFolderKey, at("saved") + QStringLiteral("/red car.png"));
    StartSaveDialog(*save, photo);
    EXPECT_EQ(save->directory().absolutePath().toStdString(), at("saved").toStdString());
    EXPECT_EQ(name->text().toStdString(), "red car.png"); // the chosen type stays
}

} // namespace
