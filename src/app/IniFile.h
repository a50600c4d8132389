#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

// Read-only INI file with the semantics the data files were written for: section and key
// names ignore letter case, the first of duplicate keys wins, values are trimmed.
// A missing or unreadable file reads as empty.
class IniFile {
public:
    IniFile() = default;
    explicit IniFile(const std::string& path) { Load(path); }

    // Returns false when the file could not be opened; the reader is then empty.
    bool Load(const std::string& path);
    bool LoadFromText(const std::string& text);

    bool HasKey(std::string_view section, std::string_view key) const;
    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view fallback = {}) const;
    int ReadInteger(std::string_view section, std::string_view key, int fallback) const;

private:
    static std::string slot(std::string_view section, std::string_view key);
    static int store(void* user, const char* section, const char* name, const char* value);
    std::unordered_map<std::string, std::string> values_;
};

// Decimal or "$"/"0x" hexadecimal with an optional sign; anything else gives the fallback.
int StrToIntDef(std::string_view text, int fallback);
