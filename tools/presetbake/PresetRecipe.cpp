/*
 * Reads the preset recipes from JSON text into a RecipeBook and refuses values the bake could not
 * use. ParseRecipes takes the image sizes first, then each preset, and hands every part it finds
 * to ReadPart, which uses Colour and Fraction for the single values. A failed check goes through
 * Fail, which throws with the place in the file in front, so the first error ends the parse and no
 * partly filled book comes back. Parts left out are filled with defaults, so later code can look
 * up all six without asking.
 */
#include "tools/presetbake/PresetRecipe.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>

namespace presetbake {

using nlohmann::json;

namespace {

// Being noreturn, it lets the code after a check count on the check having held. The message reads
// like "preset 3.Head.bands[0]: a band is [from, to, colour]".
[[noreturn]] void Fail(const std::string& where, const std::string& why) {
    throw std::runtime_error(where + ": " + why);
}

// Gives 0 to 15, or -1 for a character that is not a hexadecimal digit, which Colour tests for.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#rrggbb" or "#rrggbbaa".
Rgba Colour(const json& j, const std::string& where) {
    if (!j.is_string()) Fail(where, "a colour is a text like \"#ff8800\"");
    const std::string s = j.get<std::string>();
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#')
        Fail(where, "\"" + s + "\" is not #rrggbb or #rrggbbaa");
    // Alpha starts opaque, and the short form with six digits leaves it so.
    Rgba c{0, 0, 0, 255};
    // Takes the digits in pairs behind the '#', with i at 0, 2, 4 and, for nine characters, 6.
    // "#ff8800" gives 255, 136 (8 * 16 + 8), 0 and the alpha of 255.
    for (size_t i = 0; i + 1 < s.size(); i += 2) {
        const int hi = HexDigit(s[i + 1]), lo = HexDigit(s[i + 2]);
        if (hi < 0 || lo < 0) Fail(where, "\"" + s + "\" has a character that is not hexadecimal");
        c[i / 2] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    return c;
}

float Fraction(const json& j, const std::string& where) {
    if (!j.is_number()) Fail(where, "expected a number from 0 to 1");
    const float f = j.get<float>();
    // Both ends are allowed: 0 and 1 are the lowest and highest points of a part.
    if (f < 0.0f || f > 1.0f)
        Fail(where, "expected a number from 0 to 1, not " + std::to_string(f));
    return f;
}

// The sizes a stamp may have on a part, in metres: what the stamp tool lets a player reach
// there, rounded as the recipes' rule gives them. A preset outside them shows the child a stamp
// they could never make.
struct SizeRange {
    float min, max;
};
constexpr SizeRange kHeadAndBodySizes{0.027f, 0.072f};
constexpr SizeRange kArmAndLegSizes{0.011f, 0.02f};

// std::to_string writes six decimals; without the trailing zeros 0.027000 reads 0.027 in the
// message.
std::string Metres(float f) {
    std::string s = std::to_string(f);
    while (s.size() > 1 && s.back() == '0') s.pop_back();
    return s;
}

// Reads one part; `sizes` is the range its stamps must keep to. Each of the three keys may be
// missing and then leaves the default of PartRecipe: a white base, no bands, no stamps.
PartRecipe ReadPart(const json& j, const std::string& where, SizeRange sizes) {
    if (!j.is_object()) Fail(where, "a part is an object with \"base\", \"bands\" and \"stamps\"");
    // A misspelt key such as "band" is reported here; otherwise its paint would be missing without
    // a word.
    for (const auto& [key, value] : j.items())
        if (key != "base" && key != "bands" && key != "stamps")
            Fail(where, "unknown key \"" + key + "\"");
    PartRecipe part;
    // Here j is const, and [] with a missing key is undefined on a const json, so contains has to
    // come first. The same goes for the stamps and presets below.
    if (j.contains("base")) part.base = Colour(j["base"], where + ".base");
    if (j.contains("bands")) {
        if (!j["bands"].is_array()) Fail(where + ".bands", "expected a list of [from, to, colour]");
        int n = 0;
        for (const json& b : j["bands"]) {
            // Counted from 0, so the first band is bands[0] in a message.
            const std::string at = where + ".bands[" + std::to_string(n++) + "]";
            if (!b.is_array() || b.size() != 3) Fail(at, "a band is [from, to, colour]");
            Band band{Fraction(b[0], at), Fraction(b[1], at), Colour(b[2], at)};
            // Equal heights are refused as well: [0.3, 0.3, colour] is an error, not an empty
            // band.
            if (band.from >= band.to) Fail(at, "a band must end above where it starts");
            part.bands.push_back(band);
        }
    }
    if (j.contains("stamps")) {
        if (!j["stamps"].is_array()) Fail(where + ".stamps", "expected a list of stamps");
        int n = 0;
        for (const json& s : j["stamps"]) {
            const std::string at = where + ".stamps[" + std::to_string(n++) + "]";
            if (!s.is_object()) Fail(at, "a stamp is an object");
            Stamp stamp;
            // A whole number written as 3.0 fails too, since the JSON library holds it as a float.
            if (!s.contains("stamp") || !s["stamp"].is_number_integer())
                Fail(at, "\"stamp\" names a stamp picture, 1 to 80");
            stamp.stamp = s["stamp"].get<int>();
            if (stamp.stamp < 1 || stamp.stamp > 80)
                Fail(at, "there is no stamp " + std::to_string(stamp.stamp));
            if (!s.contains("at") || !s["at"].is_array() || s["at"].size() != 2)
                Fail(at, "\"at\" is [u, v]");
            stamp.u = Fraction(s["at"][0], at + ".at");
            stamp.v = Fraction(s["at"][1], at + ".at");
            if (!s.contains("size") || !s["size"].is_number() || s["size"].get<float>() <= 0.0f)
                Fail(at, "\"size\" is a width in metres above 0");
            stamp.size = s["size"].get<float>();
            // Lets a size right at a limit pass in spite of float rounding: with a maximum of
            // 0.072, 0.0720005 is accepted and 0.0721 is not.
            constexpr float kSlack = 1e-6f;
            if (stamp.size < sizes.min - kSlack || stamp.size > sizes.max + kSlack)
                Fail(at, "\"size\" " + Metres(stamp.size) + " is outside " + Metres(sizes.min) +
                             "-" + Metres(sizes.max) + ", the sizes a stamp may have on this part");
            // Turn and colour may be left out, which means upright and white; picture, place and
            // size may not.
            if (s.contains("turn")) {
                if (!s["turn"].is_number()) Fail(at, "\"turn\" is degrees");
                stamp.turn = s["turn"].get<float>();
            }
            if (s.contains("colour")) stamp.colour = Colour(s["colour"], at + ".colour");
            part.stamps.push_back(stamp);
        }
    }
    return part;
}

}  // namespace

const std::vector<std::string>& BodyParts() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const std::vector<std::string> parts = {"Head", "Body", "ArmL", "ArmR", "LegL", "LegR"};
    return parts;
}

RecipeBook ParseRecipes(const std::string& text) {
    json doc;
    // Turns the library's own parse error into the same kind of exception, with the same form of
    // message, as the other checks.
    try {
        doc = json::parse(text);
    } catch (const json::parse_error& e) {
        Fail("presets", std::string("not JSON: ") + e.what());
    }
    if (!doc.is_object()) Fail("presets", "the file holds one object");
    RecipeBook book;
    if (doc.contains("paintSize")) {
        const json& size = doc["paintSize"];
        if (!size.is_array() || size.size() != 2 || !size[0].is_number_integer() ||
            !size[1].is_number_integer())
            Fail("paintSize", "expected [width, height]");
        book.paintWidth = size[0].get<int>();
        book.paintHeight = size[1].get<int>();
        if (book.paintWidth < 1 || book.paintHeight < 2 || book.paintWidth > 2048 ||
            book.paintHeight > 2048)
            Fail("paintSize", "out of range");
    }
    for (const std::string& part : BodyParts()) {
        // Each part gets an entry, 256 unless the file says otherwise, so stampSizes.at(part)
        // finds one for all six.
        book.stampSizes[part] = 256;
        if (doc.contains("stampSizes") && doc["stampSizes"].contains(part)) {
            const json& s = doc["stampSizes"][part];
            if (!s.is_number_integer() || s.get<int>() < 1 || s.get<int>() > 2048)
                Fail("stampSizes." + part, "expected a size from 1 to 2048");
            book.stampSizes[part] = s.get<int>();
        }
    }
    if (!doc.contains("presets") || !doc["presets"].is_array())
        Fail("presets", "expected a list of presets");
    std::set<int> ids;
    for (const json& p : doc["presets"]) {
        PresetRecipe recipe;
        if (!p.is_object() || !p.contains("id") || !p["id"].is_number_integer())
            Fail("presets", "a preset needs an id");
        recipe.id = p["id"].get<int>();
        const std::string where = "preset " + std::to_string(recipe.id);
        if (recipe.id < 1) Fail(where, "ids are whole numbers from 1");
        // The id goes into the names of the images, so a second preset with the same id would
        // write over the first one's files.
        if (!ids.insert(recipe.id).second) Fail(where, "the id is used twice");
        recipe.name = p.value("name", "");
        if (!p.contains("parts") || !p["parts"].is_object()) Fail(where, "expected \"parts\"");
        const json& parts = p["parts"];
        for (const auto& [key, value] : parts.items()) {
            const bool known =
                key == "Arms" || key == "Legs" ||
                std::find(BodyParts().begin(), BodyParts().end(), key) != BodyParts().end();
            if (!known) Fail(where, "there is no body part \"" + key + "\"");
        }
        for (const std::string& part : BodyParts()) {
            // The key that stands for both sides: "ArmL" gives "Arms", "LegR" gives "Legs", and
            // "Head" and "Body" give an empty text, which also picks the larger stamp sizes below.
            const std::string pair = part.starts_with("Arm")   ? "Arms"
                                     : part.starts_with("Leg") ? "Legs"
                                                               : "";
            const SizeRange sizes = pair.empty() ? kHeadAndBodySizes : kArmAndLegSizes;
            // The side's own key is tried first, then the pair, then the defaults. A side's own
            // entry replaces the pair's as a whole: "ArmL" with only a base gets none of the bands
            // of "Arms". Errors name the key that was read, so a fault in the pair shows as
            // "preset 3.Arms".
            if (parts.contains(part))
                recipe.parts[part] = ReadPart(parts[part], where + "." + part, sizes);
            else if (!pair.empty() && parts.contains(pair))
                recipe.parts[part] = ReadPart(parts[pair], where + "." + pair, sizes);
            else
                recipe.parts[part] = PartRecipe{};
        }
        book.presets.push_back(std::move(recipe));
    }
    return book;
}

}  // namespace presetbake
