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
    dialog.selectFile(QStringLiteral("old-name.jpg"));
    QString selected;
    QTimer::singleShot(300, &dialog, [&] {
        if (auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            selected = name->selectedText();
        dialog.reject();
    });
    EXPECT_EQ(ExecFileDialog(dialog), int(QDialog::Rejected));
    EXPECT_EQ(selected, QStringLiteral("old-name.jpg"));
}

// The name field's completer popup never outlives the dialog.
TEST(FileDialogs, NoPopupIsLeftBehind) {
    QTemporaryDir dir;
    for (const char* name : {"photo-a.jpg", "photo-b.jpg"}) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QFileDialog dialog(nullptr, QStringLiteral("Open"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setDirectory(dir.path());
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

// A home and a settings folder of their own, as a new user has them.
class RememberedFolders : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        oldHome = qgetenv("HOME");
        oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("HOME", root.filePath(QStringLiteral("home")).toUtf8());
        qputenv("XDG_CONFIG_HOME", root.filePath(QStringLiteral("config")).toUtf8());
        for (const char* sub : {"home", "home/Pictures", "samples", "photos", "saved"})
            ASSERT_TRUE(QDir(root.path()).mkpath(QString::fromLatin1(sub)));
    }
    void TearDown() override {
        qputenv("HOME", oldHome);
        qputenv("XDG_CONFIG_HOME", oldConfig);
    }
    QString at(const char* sub) const { return root.filePath(QString::fromLatin1(sub)); }
    static QFileDialog* dialog(QFileDialog::AcceptMode mode) {
        auto* d = new QFileDialog(nullptr, QStringLiteral("Open"));
        d->setOption(QFileDialog::DontUseNativeDialog);
        d->setAcceptMode(mode);
        return d;
    }
    QTemporaryDir root;
    QByteArray oldHome, oldConfig;
};

TEST_F(RememberedFolders, OpenStartsInPicturesThenWhereTheLastPhotoCameFrom) {
    std::unique_ptr<QFileDialog> first(dialog(QFileDialog::AcceptOpen));
    StartOpenDialog(*first, at("samples"));
    EXPECT_EQ(first->directory().absolutePath(), at("home/Pictures"));
    EXPECT_TRUE(first->sidebarUrls().contains(QUrl::fromLocalFile(at("samples"))));

    RememberFolderOf(OpenFolderKey, at("photos") + QStringLiteral("/car.jpg"));
    // Kept in the settings file, where the next run reads it.
    const QSettings file(at("config") + QStringLiteral("/CarStyler/CarStyler.conf"),
                         QSettings::IniFormat);
    EXPECT_EQ(file.value(QLatin1String(OpenFolderKey)).toString(), at("photos"));
    std::unique_ptr<QFileDialog> next(dialog(QFileDialog::AcceptOpen));
    StartOpenDialog(*next, at("samples"));
    EXPECT_EQ(next->directory().absolutePath(), at("photos"));
    StartOpenDialog(*next, at("samples")); // the sidebar entry is not repeated
    EXPECT_EQ(next->sidebarUrls().count(QUrl::fromLocalFile(at("samples"))), 1);
}

TEST_F(RememberedFolders, SaveOffersThePhotosNameAndFolderThenTheLastSaveFolder) {
    std::unique_ptr<QFileDialog> save(dialog(QFileDialog::AcceptSave));
    save->setNameFilter(QStringLiteral("JPEG (*.jpg);;Bitmaps (*.bmp);;PNG (*.png)"));
    FollowTypeWithExtension(*save);
    const QString photo = at("photos") + QStringLiteral("/red car.jpeg");
    StartSaveDialog(*save, photo);
    EXPECT_EQ(save->directory().absolutePath(), at("photos"));
    auto* name = save->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), QStringLiteral("red car.jpg"));
    // Another type: the extension follows.
    auto* types = save->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    ASSERT_NE(types, nullptr);
    types->setCurrentIndex(2);
    EXPECT_EQ(name->text(), QStringLiteral("red car.png"));

    RememberFolderOf(SaveFolderKey, at("saved") + QStringLiteral("/red car.png"));
    StartSaveDialog(*save, photo);
    EXPECT_EQ(save->directory().absolutePath(), at("saved"));
    EXPECT_EQ(name->text(), QStringLiteral("red car.png")); // the chosen type stays
}

} // namespace
