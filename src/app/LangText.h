#pragma once

#include "app/IniFile.h"

#include <string>
#include <string_view>

// The UI text of `key` in section "Strings" of lang.ini; empty when file or key is missing.
std::string LangText(const IniFile& langIni, std::string_view key);
