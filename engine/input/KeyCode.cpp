/*
 * Translates between KeyCode values and their text through one table of names, indexed by the
 * enum's numeric value. The table is built once, on the first lookup, and both directions read it:
 * a key's name is a bounds-checked index, while a name's key is a linear scan.
 */
#include "engine/input/KeyCode.h"

#include <array>

namespace engine {
namespace {

constexpr int kKeyCount = static_cast<int>(KeyCode::Count);

// "F" + std::to_string(n) inlines into a copy that GCC 12 takes for an overlapping one
// (-Wrestrict); appending to a string of our own says the same without the false alarm.
std::string Numbered(const char* stem, int n) {
    std::string name(stem);
    name += std::to_string(n);
    return name;
}

const std::array<std::string, kKeyCount>& Names() {
    static const std::array<std::string, kKeyCount> names = [] {
        std::array<std::string, kKeyCount> n;
        n[int(KeyCode::None)] = "None";
        n[int(KeyCode::Back)] = "Back";
        n[int(KeyCode::Return)] = "Return";
        n[int(KeyCode::Space)] = "Space";
        n[int(KeyCode::Tab)] = "Tab";
        n[int(KeyCode::Backspace)] = "Backspace";
        n[int(KeyCode::Delete)] = "Delete";
        n[int(KeyCode::UpArrow)] = "UpArrow";
        n[int(KeyCode::DownArrow)] = "DownArrow";
        n[int(KeyCode::LeftArrow)] = "LeftArrow";
        n[int(KeyCode::RightArrow)] = "RightArrow";
        n[int(KeyCode::LeftShift)] = "LeftShift";
        n[int(KeyCode::RightShift)] = "RightShift";
        n[int(KeyCode::LeftControl)] = "LeftControl";
        n[int(KeyCode::RightControl)] = "RightControl";
        n[int(KeyCode::LeftAlt)] = "LeftAlt";
        n[int(KeyCode::RightAlt)] = "RightAlt";
        // The three loops rely on F1 to F12, Alpha0 to Alpha9 and A to Z each being consecutive in
        // the enum. With i = 4 the first fills F5's slot with "F5", while the second numbers from
        // zero.
        for (int i = 0; i < 12; ++i) n[int(KeyCode::F1) + i] = Numbered("F", i + 1);
        for (int i = 0; i < 10; ++i) n[int(KeyCode::Alpha0) + i] = Numbered("Alpha", i);
        for (int i = 0; i < 26; ++i) n[int(KeyCode::A) + i] = std::string(1, char('A' + i));
        return n;
    }();
    return names;
}

}  // namespace

KeyCode KeyCodeFromName(std::string_view name) {
    // An alias missing from the table, so it reads as Back but KeyCodeName(Back) gives "Back".
    if (name == "Escape") return KeyCode::Back;
    const auto& names = Names();
    // A key added to the enum needs a table entry, or its blank slot would match an empty name.
    for (int i = 1; i < kKeyCount; ++i)
        if (names[i] == name) return static_cast<KeyCode>(i);
    return KeyCode::None;
}

std::string KeyCodeName(KeyCode key) {
    int i = static_cast<int>(key);
    // Count and values cast from outside the enum stop here instead of indexing past the array.
    if (i < 0 || i >= kKeyCount) return "None";
    return Names()[i];
}

}  // namespace engine
