#pragma once

#include "app/IniFile.h"

#include <string>
#include <string_view>

// The UI text of `key` in section "Strings" of lang.ini. A key the file lacks (the file missing
// or damaged included) gives the text the program was built with; empty only when neither has it.
std::string LangText(const IniFile& langIni, std::string_view key);

// The lang.ini the program was built with.
extern const char* const BuiltInLangIni;
