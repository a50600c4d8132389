/*
 * Reads INI text with the inih parser into one map keyed by the lower-cased section and key, so
 * lookups ignore case. ReadInteger parses the stored text with StrToIntDef, which takes decimal,
 * or hexadecimal with a "$" or "0x" prefix, with an optional sign, and returns the fallback on
 * anything else or on overflow.
 */
#include "app/IniFile.h"

#include <ini.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <limits>

namespace {
std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
} // namespace

// The newline keeps section "ab" with key "c" apart from section "a" with key "bc".
std::string IniFile::slot(std::string_view section, std::string_view key) {
    return lower(section) + '\n' + lower(key);
}

int IniFile::store(void* user, const char* section, const char* name, const char* value) {
    auto* self = static_cast<IniFile*>(user);
    // Returning 1 tells inih to keep parsing; a null value is stored as empty.
    if (name) self->values_.try_emplace(slot(section, name), value ? value : ""); // first wins
    return 1;
}

bool IniFile::Load(const std::string& path) {
    values_.clear();
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    // Parse errors are ignored, so the lines that parsed stay and true only means the file opened.
    ini_parse_file(file, &IniFile::store, this);
    std::fclose(file);
    return true;
}

bool IniFile::LoadFromText(const std::string& text) {
    values_.clear();
    ini_parse_string(text.c_str(), &IniFile::store, this);
    return true;
}

bool IniFile::HasKey(std::string_view section, std::string_view key) const {
    return values_.count(slot(section, key)) != 0;
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view fallback) const {
    auto it = values_.find(slot(section, key));
    return it == values_.end() ? std::string(fallback) : it->second;
}

int IniFile::ReadInteger(std::string_view section, std::string_view key, int fallback) const {
    auto it = values_.find(slot(section, key));
    return it == values_.end() ? fallback : StrToIntDef(it->second, fallback);
}

int StrToIntDef(std::string_view text, int fallback) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int base = 10;
    if (i < text.size() && text[i] == '$') {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' &&
               (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    // Empty text, or a sign or prefix with no digits after it, such as "0x", gives the fallback.
    if (i >= text.size()) return fallback;
    uint64_t value = 0;
    for (; i < text.size(); ++i) {
        int digit = base == 16
                        ? hexDigit(text[i])
                        : (std::isdigit(static_cast<unsigned char>(text[i])) ? text[i] - '0' : -1);
        if (digit < 0) return fallback;
        value = value * base + digit;
        // Checked after each digit, so the value never wraps; "4294967296" gives the fallback.
        if (value > 0xFFFFFFFFull) return fallback;
    }
    if (base == 10) {
        // Negatives may go one further: "-2147483648" gives INT_MIN, "2147483648" the fallback.
        const uint64_t limit = negative ? 2147483648ull : 2147483647ull;
        if (value > limit) return fallback;
        return negative ? static_cast<int>(-static_cast<int64_t>(value)) : static_cast<int>(value);
    }
    // Hexadecimal covers the full 32 bits, as the platform's parser does.
    auto word = static_cast<uint32_t>(value);
    // "$FFFFFFFF" gives -1, and a sign negates the 32-bit word, so "-$1" is also -1.
    return static_cast<int32_t>(negative ? 0u - word : word);
}
