#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace presetbake {

using Rgba = std::array<std::uint8_t, 4>;

// A band of paint all the way round a body part, between two heights along it (0 at its lowest
// point, 1 at its highest), as a brush stroke from one height to the other leaves it.
struct Band {
    float from = 0, to = 1;
    Rgba colour{255, 255, 255, 255};
};

// A stamp pressed onto a body part: picture "Textures/Stamps/Stamp<stamp>", centred at `at` on
// the part's stamp surface (u round the part, 0.5 at its front; v along it), `size` world units
// wide, turned by `turn` degrees, tinted with `colour`.
struct Stamp {
    int stamp = 1;
    float u = 0.5f, v = 0.5f;
    float size = 0.06f;
    float turn = 0;
    Rgba colour{255, 255, 255, 255};
};

struct PartRecipe {
    Rgba base{255, 255, 255, 255};
    std::vector<Band> bands;
    std::vector<Stamp> stamps;
};

// One preset character's paint and stamps, part by part ("Head" ... "LegR").
struct PresetRecipe {
    int id = 0;
    std::string name;
    std::map<std::string, PartRecipe> parts;
};

struct RecipeBook {
    int paintWidth = 4, paintHeight = 128;
    std::map<std::string, int> stampSizes;  // square stamp surface per part
    std::vector<PresetRecipe> presets;
};

// The six body parts, in the game's order.
const std::vector<std::string>& BodyParts();

// Reads assets/characters/presets.json. "Arms" and "Legs" stand for both sides; a side named on
// its own wins over them. Throws std::runtime_error with the reason for anything it can't use.
RecipeBook ParseRecipes(const std::string& text);

}  // namespace presetbake
