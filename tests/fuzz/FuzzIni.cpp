// The INI reader with every key the program asks: the catalogue's index files and lang.ini.
#include "app/IniFile.h"
#include "app/LangText.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    IniFile ini;
    ini.LoadFromText(std::string(reinterpret_cast<const char*>(data), size));

    // The catalogue's index: groups, then pictures with their sizes.
    const int groups = ini.ReadInteger("data", "NbGroups", 0);
    const int pictures = ini.ReadInteger("data", "NbPics", 0);
    for (int n = 1; n <= 40; ++n) {
        const std::string g = "group" + std::to_string(n), p = "pic" + std::to_string(n);
        ini.ReadString("groups", g);
        ini.ReadString("pics", p);
        ini.ReadInteger("pics", p + "w", 512);
        ini.ReadInteger("pics", p + "h", 512);
    }
    (void)groups;
    (void)pictures;
    // lang.ini: texts by key from section Strings, in any letter case.
    for (const char* key : {"Blad", "BrakPliku", "FormatPliku", "DuzaRozdzielczosc", "BladZapisu",
                            "BladDruku", "BrakObrazkaKatalogu", "Pytanie", "Wyjscie",
                            "ZakonczycEdycjeZaznaczenia", "Glosnosc", "Wielkosc", "Miekkosc",
                            "EDITMAIN_KN", "EDITMAIN_KONIEC2_TOOLS", "FELGI_OK", "OK", "CANCEL"})
        LangText(ini, key);
    return 0;
}
