#pragma once

#include <array>
#include <string_view>

namespace tiko {

// The four kinds of face part, in the tray's order: the tag a part carries and the start of
// its name ("Eye_7"), how many the tray offers (numbered from 1), and how many the head takes,
// on a full and on a low-memory device. Every list of the kinds is this one.
class FacePartKinds {
  public:
    struct Kind {
        std::string_view name;
        int trayCount;
        int limit;
        int lowMemoryLimit;
    };

    static constexpr std::array<Kind, 4> kAll = {{
        {"Eye", 12, 4, 2},
        {"Eyebrow", 12, 4, 2},
        {"Mouth", 12, 2, 1},
        {"Nose", 11, 2, 1},
    }};

    // The kind of that name, or null.
    static constexpr const Kind* Find(std::string_view name) {
        for (const Kind& k : kAll)
            if (k.name == name) return &k;
        return nullptr;
    }
};

}  // namespace tiko
