/*
 * Shows a modal critical error box, with caption and text read from the language file, and blocks
 * until Ok.
 */
#include "ui/MessageBoxes.h"

#include "app/LangText.h"

#include <QMessageBox>

void ShowErrorBox(const IniFile& langIni, std::string_view textKey) {
    QMessageBox box(QMessageBox::Critical, QString::fromStdString(LangText(langIni, "Blad")),
                    QString::fromStdString(LangText(langIni, textKey)), QMessageBox::Ok);
    box.exec();
}
