/*
 * Asks in a modal Yes/No box, with a translated title and text, whether to finish the polygon.
 */
#include "ui/gui/PolygonQuestion.h"

#include "app/LangText.h"
#include "ui/gui/MessageBoxes.h"

#include <QMessageBox>
#include <QWidget>
#include <QWindow>

bool AskClosePolygon(const IniFile& langIni, QWidget* above) {
    QMessageBox box(QMessageBox::Question, QString::fromStdString(LangText(langIni, "Pytanie")),
                    QString::fromStdString(LangText(langIni, "ZakonczycEdycjeZaznaczenia")),
                    QMessageBox::Yes | QMessageBox::No);
    PlaceOverEditor(box, above);
    // Any answer but Yes, closing the box included, counts as No.
    return box.exec() == QMessageBox::Yes;
}
