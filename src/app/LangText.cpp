#include "app/LangText.h"

std::string LangText(const IniFile& langIni, std::string_view key) {
    return langIni.ReadString("Strings", key);
}
