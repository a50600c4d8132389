#pragma once

#include <string_view>

class QString;

class IniFile;

// An error box: caption "Blad", the text of `textKey`, the critical icon, no owner window.
void ShowErrorBox(const IniFile& langIni, std::string_view textKey);
// The same box with a text made by the caller (a message with the name of a file in it).
void ShowErrorText(const IniFile& langIni, const QString& text);

class QWidget;

// Keeps a message box above the editor and centred on it: `editor`, else the editor window
// that is shown, else the screen's centre as the window manager chooses. Call before exec().
void PlaceOverEditor(QWidget& box, const QWidget* editor = nullptr);
