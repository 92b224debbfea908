#pragma once

#include <string>

namespace desktop {

// A browser's language tag ("de-DE", "zh-Hant-TW", "es-419") read as the host's language and
// region codes.
class LanguageTag {
  public:
    // The language in lower case; "en" for an empty tag.
    static std::string Language(const std::string& tag);
    // The region (two letters, upper case, or three digits) after the language and script; ""
    // when the tag names none.
    static std::string Region(const std::string& tag);
};

}  // namespace desktop
