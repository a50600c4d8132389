#include "ui/gui/PolygonQuestion.h"

#include "app/LangText.h"

#include <QMessageBox>
#include <QWidget>
#include <QWindow>

bool AskClosePolygon(const IniFile& langIni, QWidget* above) {
    QMessageBox box(QMessageBox::Question, QString::fromStdString(LangText(langIni, "Pytanie")),
                    QString::fromStdString(LangText(langIni, "ZakonczycEdycjeZaznaczenia")),
                    QMessageBox::Yes | QMessageBox::No);
    box.winId();
    if (above && above->windowHandle())
        box.windowHandle()->setTransientParent(above->windowHandle());
    return box.exec() == QMessageBox::Yes;
}
