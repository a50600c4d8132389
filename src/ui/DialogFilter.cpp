/*
 * Converts a stored filter string of alternating description and pattern fields separated by '|'
 * into Qt's filter form. Semicolons between patterns become spaces, and any parenthesised tail a
 * description already carries is dropped before a fresh one is built.
 */
#include "ui/DialogFilter.h"

#include <sstream>
#include <vector>

namespace {
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator))
        parts.push_back(part);
    return parts;
}

std::string trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}
} // namespace

std::string QtFileFilter(const std::string& stored) {
    const std::vector<std::string> parts = split(stored, '|');
    std::string out;
    // Fields are taken in pairs, so a last description with no pattern after it is skipped:
    // "A|*.a|B" splits into three parts and gives "A (*.a)".
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        std::string description = parts[i];
        // Only a description ending in ')' is cut, at its last '(': "Pictures (*.jpg)" becomes
        // "Pictures", with the trailing space trimmed.
        if (!description.empty() && description.back() == ')') {
            const size_t open = description.rfind('(');
            if (open != std::string::npos) description = trimmed(description.substr(0, open));
        }
        std::string patterns = parts[i + 1];
        for (char& c : patterns)
            if (c == ';') c = ' ';
        if (!out.empty()) out += ";;";
        out += description + " (" + patterns + ")";
    }
    return out;
}
