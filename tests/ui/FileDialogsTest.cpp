#include "ui/gui/FileDialogs.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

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
