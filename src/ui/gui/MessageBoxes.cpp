#include "ui/gui/MessageBoxes.h"

#include "app/LangText.h"

#include <QMessageBox>

void ShowErrorBox(const IniFile& langIni, std::string_view textKey) {
    ShowErrorText(langIni, QString::fromStdString(LangText(langIni, textKey)));
}

void ShowErrorText(const IniFile& langIni, const QString& text) {
    QMessageBox box(QMessageBox::Critical, QString::fromStdString(LangText(langIni, "Blad")), text,
                    QMessageBox::Ok);
    box.exec();
}
