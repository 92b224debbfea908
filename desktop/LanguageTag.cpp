/*
 * Cuts a language tag at hyphens or underscores and tells its parts by position and shape, without
 * a table of known codes.
 */
#include "desktop/LanguageTag.h"

#include <cctype>

namespace desktop {

namespace {

// The cast is needed because std::isalpha is undefined for negative values, which a plain char can
// hold.
bool IsAlpha(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}
bool IsDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

}  // namespace

// Without a separator the whole tag is the language; "_DE" has nothing before it and gives "en".
std::string LanguageTag::Language(const std::string& tag) {
    std::string language = tag.substr(0, tag.find_first_of("-_"));
    for (char& c : language) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return language.empty() ? "en" : language;
}

std::string LanguageTag::Region(const std::string& tag) {
    size_t at = tag.find_first_of("-_");
    // Takes the first later part that fits: in "zh-Hant-TW", "Hant" has four letters and is passed
    // over, then "TW" is returned.
    while (at != std::string::npos) {
        const size_t end = tag.find_first_of("-_", at + 1);
        std::string part = tag.substr(at + 1, end == std::string::npos ? end : end - at - 1);
        const bool letters = part.size() == 2 && IsAlpha(part[0]) && IsAlpha(part[1]);
        const bool digits =
            part.size() == 3 && IsDigit(part[0]) && IsDigit(part[1]) && IsDigit(part[2]);
        if (letters || digits) {
            for (char& c : part) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            return part;
        }
        at = end;
    }
    return "";
}

}  // namespace desktop
