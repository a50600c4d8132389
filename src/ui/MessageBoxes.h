#pragma once

#include <string_view>

class IniFile;

// An error box: caption "Blad", the text of `textKey`, the critical icon, no owner window.
void ShowErrorBox(const IniFile& langIni, std::string_view textKey);
