/*
 * Checks IniFile, which parses sections and keys from text or a file, and the lookups built on it:
 * ReadString, ReadInteger via StrToIntDef, and LangText, which reads the Strings section and falls
 * back to the built-in texts. Most tests parse from a string through fromText.
 */
#include "app/IniFile.h"
#include "app/LangText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

IniFile fromText(const std::string& text) {
    IniFile ini;
    ini.LoadFromText(text);
    return ini;
}

// Without the file, every text is the shipped one; a key neither has is empty.
TEST(LangText, MissingFileGivesTheBuiltInTexts) {
    IniFile ini;
    // Loading a missing file reports false and leaves the file empty, so every LangText lookup
    // below must come from the built-in texts.
    EXPECT_FALSE(ini.Load("/nonexistent/lang.ini"));
    // CARSTYLER_SOURCE_DIR must be set in the test environment; the built-in texts must match the
    // shipped lang.ini key for key.
    const IniFile shipped(std::string(std::getenv("CARSTYLER_SOURCE_DIR")) + "/data/lang.ini");
    for (const char* key : {"Wyjscie", "Pytanie", "Blad", "OK", "EDITMAIN_X2"}) {
        EXPECT_FALSE(LangText(ini, key).empty()) << key;
        EXPECT_EQ(LangText(ini, key), LangText(shipped, key)) << key;
    }
    EXPECT_EQ(LangText(ini, "NoSuchKey"), "");
}

TEST(LangText, ReadsSectionStringsOnly) {
    // Only [Strings] is consulted: the same key in another section is ignored, and a file's text
    // wins over the built-in one.
    const IniFile ini = fromText("[Other]\nKlucz=wrong\nBlad=wrong\n[Strings]\nBlad=Fehler\n");
    EXPECT_EQ(LangText(ini, "Blad"), "Fehler"); // the file's text before the built-in one
    EXPECT_EQ(LangText(ini, "Klucz"), "");      // key only in another section
    EXPECT_EQ(LangText(fromText("[Other]\nKlucz=x\n"), "Klucz"), ""); // no section
}

TEST(LangText, SectionAndKeyIgnoreLetterCase) {
    const IniFile ini = fromText("[STRINGS]\neditmain_mz=Photo\n");
    EXPECT_EQ(LangText(ini, "EDITMAIN_MZ"), "Photo");
}

TEST(IniFile, FirstDuplicateWinsAndValuesAreTrimmed) {
    // Spaces around the key and the value are dropped, and the later duplicate is ignored.
    const IniFile ini = fromText("[s]\nk =  first value  \nk=second\n");
    EXPECT_EQ(ini.ReadString("s", "k"), "first value");
}

TEST(IniFile, ReadsAFileFromDisk) {
    const auto path = std::filesystem::temp_directory_path() / "carstyler_ini_test.ini";
    // A UTF-8 byte order mark and CRLF line ends, as an editor on Windows may save them.
    std::ofstream(path) << "\xEF\xBB\xBF[Strings]\r\nPytanie=Frage \xC3\xBC\r\n";
    IniFile ini;
    ASSERT_TRUE(ini.Load(path.string()));
    EXPECT_EQ(LangText(ini, "Pytanie"), "Frage \xC3\xBC"); // UTF-8 kept, BOM and CR dropped
    std::filesystem::remove(path);
}

TEST(IniFile, ReadIntegerLikeTheDataFilesExpect) {
    struct Case {
        const char* text;
        int expected;
    };
    // Decimal with an optional sign, or hex after $ or 0x; $FFFFFFFF wraps to -1 in 32 bits, while
    // a decimal past the int range, trailing letters, an empty or bare $ and a decimal point all
    // give the default.
    const Case cases[] = {
        {"12", 12},
        {"-7", -7},
        {"+5", 5},
        {"$1F", 31},
        {"0x10", 16},
        {"$FFFFFFFF", -1},
        {"2147483647", 2147483647},
        {"2147483648", 99},
        {"-2147483648", -2147483647 - 1},
        {"12a", 99},
        {"", 99},
        {"$", 99},
        {"1.5", 99},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StrToIntDef(c.text, 99), c.expected) << c.text;
    }
    const IniFile ini = fromText("[g]\nNbPics=3\nbad=x\n");
    // ReadInteger gives its default both for a missing key and for one whose text is not a number.
    EXPECT_EQ(ini.ReadInteger("g", "NbPics", 0), 3);
    EXPECT_EQ(ini.ReadInteger("g", "bad", 4), 4);
    EXPECT_EQ(ini.ReadInteger("g", "missing", 5), 5);
}

} // namespace
