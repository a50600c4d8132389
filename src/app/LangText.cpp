/*
 * Looks a key up in the given lang.ini and otherwise in a built-in copy parsed from BuiltInLangIni
 * on first use.
 */
#include "app/LangText.h"

namespace {
const IniFile& builtInTexts() {
    static const IniFile texts = [] {
        IniFile ini;
        ini.LoadFromText(BuiltInLangIni);
        return ini;
    }();
    return texts;
}
} // namespace

std::string LangText(const IniFile& langIni, std::string_view key) {
    if (langIni.HasKey("Strings", key)) return langIni.ReadString("Strings", key);
    return builtInTexts().ReadString("Strings", key);
}
