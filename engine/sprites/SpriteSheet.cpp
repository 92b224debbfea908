/*
 * Turns an atlas's JSON text into a sheet of sprites and clips, and pairs it with its texture.
 * Load checks a resource path and looks in the cache, then calls LoadFile, which reads the text,
 * has FromJson parse and validate it, and decodes the picture. Sprite and clip ids are indices
 * into their vectors, and the name maps lead to those ids. Parsing fills the vectors and nothing
 * here changes them afterwards, which lets the grouping behind LargestTrimmedBounds be worked out
 * once, on first use.
 */
#include "engine/sprites/SpriteSheet.h"

#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>
#include <numeric>
#include <optional>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/ResourcePath.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Texture2D.h"
#include "engine/json/Json.h"
#include "engine/json/JsonError.h"
#include "engine/json/JsonNumber.h"
#include "engine/storage/File.h"

namespace engine {
namespace {

using nlohmann::json;

// The reason a read failed, beside the sheet's own message.
bool ReadFile(const std::string& path, std::string& out, std::string& error,
              size_t maxBytes = File::kMaxTextBytes) {
    return File::ReadAllText(path, out, &error, maxBytes);
}

// Weak pointers let a sheet be freed once its last user drops it; the expired entry stays until a
// later Load of that path overwrites it.
std::map<std::string, std::weak_ptr<SpriteSheet>>& Cache() {
    static std::map<std::string, std::weak_ptr<SpriteSheet>> cache;
    return cache;
}

// A whole number in int's range; anything else (1e10, 1.5, text) is a clear error.
int IntField(const json& object, const char* key, const std::string& where) {
    // A missing key makes at() throw a json exception, which FromJson catches and reports like its
    // own errors.
    const json& v = object.at(key);
    auto n = JsonNumber::Integer<int>(v);
    if (!n) throw JsonError(where + ": \"" + key + "\" must be a whole number, not " + v.dump());
    return *n;
}

int OptionalIntField(const json& object, const char* key, const std::string& where) {
    // Only an absent key counts as 0; a present one of the wrong kind still throws.
    return object.contains(key) ? IntField(object, key, where) : 0;
}

// Finds the root of i's group, the element that is its own parent. On the way it points each
// visited element at its grandparent, which shortens later searches.
int Find(std::vector<int>& parent, int i) {
    while (parent[i] != i) i = parent[i] = parent[parent[i]];
    return i;
}

}  // namespace

const SpriteDefinition* SpriteSheet::GetSprite(int id) const {
    // The range check also takes the -1 of a failed name lookup, so the overload by name returns
    // null for an unknown sprite.
    return id >= 0 && id < static_cast<int>(sprites_.size()) ? &sprites_[id] : nullptr;
}
const SpriteDefinition* SpriteSheet::GetSprite(std::string_view spriteName) const {
    return GetSprite(GetSpriteIdByName(spriteName));
}
int SpriteSheet::GetSpriteIdByName(std::string_view spriteName) const {
    // The map's std::less<> comparator allows a search by string_view without building a string.
    auto it = spriteIds_.find(spriteName);
    return it == spriteIds_.end() ? -1 : it->second;
}
const SpriteClip* SpriteSheet::GetClip(std::string_view clipName) const {
    return GetClip(GetClipIdByName(clipName));
}
const SpriteClip* SpriteSheet::GetClip(int id) const {
    return id >= 0 && id < static_cast<int>(clips_.size()) ? &clips_[id] : nullptr;
}
int SpriteSheet::GetClipIdByName(std::string_view clipName) const {
    auto it = clipIds_.find(clipName);
    return it == clipIds_.end() ? -1 : it->second;
}

Bounds SpriteSheet::ClipTrimmedBounds(const SpriteClip& clip) const {
    // The box starts as the first valid frame's bounds, so the default Bounds never becomes part
    // of the union. It is returned as it is when the clip has no valid frame.
    Bounds b;
    bool first = true;
    for (int id : clip.frames) {
        const SpriteDefinition* s = GetSprite(id);
        if (!s) continue;
        if (first) {
            b = s->bounds;
            first = false;
        } else {
            b.Encapsulate(s->bounds);
        }
    }
    return b;
}

// Groups sprites that share a clip, directly or through other clips, by joining each clip's frames
// to its first one. Clips {2, 5} and {5, 7} put 2, 5 and 7 into group 2.
void SpriteSheet::Link() const {
    // A full group_ means the work is done. Code that adds sprites or clips after the first call
    // would have to clear it.
    if (group_.size() == sprites_.size()) return;
    std::vector<int> parent(sprites_.size());
    std::iota(parent.begin(), parent.end(), 0);
    for (const SpriteClip& c : clips_)
        for (size_t i = 1; i < c.frames.size(); ++i) {
            int a = Find(parent, c.frames[0]), b = Find(parent, c.frames[i]);
            // The smaller root wins, which makes each group's root its smallest sprite id.
            if (a != b) parent[std::max(a, b)] = std::min(a, b);
        }
    group_.resize(sprites_.size());
    for (size_t i = 0; i < sprites_.size(); ++i) group_[i] = Find(parent, static_cast<int>(i));
}

Bounds SpriteSheet::LargestTrimmedBounds(int spriteId) const {
    const SpriteDefinition* s = GetSprite(spriteId);
    if (!s) return {};
    Link();
    // A sprite in no clip is alone in its group, so its own bounds come back.
    Bounds b = s->bounds;
    int g = group_[spriteId];
    for (size_t i = 0; i < sprites_.size(); ++i)
        if (group_[i] == g) b.Encapsulate(sprites_[i].bounds);
    return b;
}

void SpriteSheet::SetTexture(std::shared_ptr<Texture2D> texture) {
    texture_ = std::move(texture);
    // A material given earlier through SetMaterial is kept and only receives the new texture.
    if (!material_) {
        material_ = Material::New("Unlit/Transparent Colored");
        material_->name = name;
    }
    material_->SetMainTexture(texture_);
}

std::shared_ptr<SpriteSheet> SpriteSheet::FromJson(std::string_view text,
                                                   std::string_view sheetName, std::string* error,
                                                   float unitsPerPixel) {
    // Stores the reason if the caller wants it and returns null, so a half-filled sheet never gets
    // out.
    auto fail = [&](const std::string& why) -> std::shared_ptr<SpriteSheet> {
        if (error) *error = why;
        return nullptr;
    };
    auto sheet = std::make_shared<SpriteSheet>();
    sheet->name = std::string(sheetName);
    sheet->unitsPerPixel = unitsPerPixel;
    try {
        json j = Json::ParsePlain(text);
        if (!j.is_object()) return fail("an atlas must be a JSON object");
        sheet->width_ = IntField(j, "width", "the atlas");
        sheet->height_ = IntField(j, "height", "the atlas");
        if (sheet->width_ <= 0 || sheet->height_ <= 0) return fail("the atlas has no size");
        const float tw = static_cast<float>(sheet->width_), th = static_cast<float>(sheet->height_);
        if (j.contains("texelScale")) {
            // The condition is written as a negated "in range" test so that NaN, which fails every
            // comparison, is refused too.
            auto scale = JsonNumber::Float(j["texelScale"]);
            if (!scale || !(*scale > 0.0f && *scale <= 1.0f))
                return fail("the atlas's texelScale must be above 0 and at most 1");
            sheet->texelScale_ = *scale;
        }
        // Local units per texel of this texture. With unitsPerPixel 1 and texelScale 0.5 it is 2,
        // so a 32-texel sprite measures 64 units, as its 64-texel original does.
        const float u = unitsPerPixel / sheet->texelScale_;
        for (const json& s : j.at("sprites")) {
            SpriteDefinition d;
            d.name = s.at("name").get<std::string>();
            const std::string where = "sprite \"" + d.name + "\"";
            d.pixelRect = {IntField(s, "x", where), IntField(s, "y", where),
                           IntField(s, "width", where), IntField(s, "height", where)};
            d.trimLeft = OptionalIntField(s, "trimLeft", where);
            d.trimRight = OptionalIntField(s, "trimRight", where);
            d.trimTop = OptionalIntField(s, "trimTop", where);
            d.trimBottom = OptionalIntField(s, "trimBottom", where);
            const RectInt& r = d.pixelRect;
            // Sums in 64 bits: "x": 1 with "width": 2147483647 must not wrap round into the
            // texture.
            if (r.width < 0 || r.height < 0 || r.x < 0 || r.y < 0 ||
                int64_t{r.x} + r.width > sheet->width_ || int64_t{r.y} + r.height > sheet->height_)
                return fail(where + " lies outside the texture");
            if (d.trimLeft < 0 || d.trimRight < 0 || d.trimTop < 0 || d.trimBottom < 0)
                return fail(where + " has a negative trim");
            // Clips and callers find sprites by name, so a second entry would hide the first.
            if (sheet->spriteIds_.count(d.name))
                return fail("sprite \"" + d.name + "\" is named twice");
            // Fractions of the atlas's stated size: x 64 and width 32 in a 256-wide atlas run from
            // 0.25 to 0.375.
            d.uvMin = {r.x / tw, r.y / th};
            d.uvMax = {(r.x + r.width) / tw, (r.y + r.height) / th};
            float fullW = static_cast<float>(int64_t{r.width} + d.trimLeft + d.trimRight);
            float fullH = static_cast<float>(int64_t{r.height} + d.trimTop + d.trimBottom);
            d.untrimmedBounds = Bounds({0, 0, 0}, {fullW * u, fullH * u, 0});
            // Uneven trims move the trimmed picture off centre by half their difference. Width 20
            // with trimLeft 10 and trimRight 2 makes a whole width of 32 from -16 to 16; the
            // trimmed part spans -6 to 14, so its centre is 4, half of 10 - 2.
            float shiftX = static_cast<float>(int64_t{d.trimLeft} - d.trimRight);
            // Bottom minus top, because y points up: more trimmed from the bottom raises the
            // centre.
            float shiftY = static_cast<float>(int64_t{d.trimBottom} - d.trimTop);
            d.bounds =
                Bounds({shiftX * 0.5f * u, shiftY * 0.5f * u, 0},
                       {static_cast<float>(r.width) * u, static_cast<float>(r.height) * u, 0});
            // The id must equal the index the sprite is about to get, since GetSprite indexes the
            // vector with it.
            d.id = static_cast<int>(sheet->sprites_.size());
            sheet->spriteIds_[d.name] = d.id;
            sheet->sprites_.push_back(std::move(d));
        }
        if (j.contains("clips")) {
            for (const json& c : j.at("clips")) {
                SpriteClip clip;
                clip.name = c.at("name").get<std::string>();
                // A missing fps means 30, while one that isn't a usable number leaves the optional
                // empty and fails below.
                auto fps =
                    c.contains("fps") ? JsonNumber::Float(c["fps"]) : std::optional<float>(30.0f);
                if (!fps || !(*fps > 0.0f))
                    return fail("clip \"" + clip.name + "\" has no frame rate");
                clip.fps = *fps;
                std::string wrap = c.value("wrapMode", std::string("once"));
                if (wrap == "loop")
                    clip.wrap = SpriteClipWrap::Loop;
                else if (wrap == "pingpong")
                    clip.wrap = SpriteClipWrap::PingPong;
                else if (wrap != "once")
                    return fail("clip \"" + clip.name + "\" has an unknown wrapMode \"" + wrap +
                                "\"");
                for (const json& f : c.at("frames")) {
                    // Names become ids here, so the sprites must have been read before the clips.
                    // It also ensures that each stored frame is a valid id.
                    int id = sheet->GetSpriteIdByName(f.get<std::string>());
                    if (id < 0)
                        return fail("clip \"" + clip.name + "\" names a missing sprite \"" +
                                    f.get<std::string>() + "\"");
                    clip.frames.push_back(id);
                }
                // AnimatedSprite divides by the frame count when it wraps, so an empty clip must
                // not get through.
                if (clip.frames.empty()) return fail("clip \"" + clip.name + "\" has no frames");
                clip.id = static_cast<int>(sheet->clips_.size());
                sheet->clipIds_[clip.name] = clip.id;
                sheet->clips_.push_back(std::move(clip));
            }
        }
    } catch (const JsonError& e) {
        return fail(e.what());
    } catch (const json::exception& e) {
        return fail(e.what());
    }
    return sheet;
}

std::shared_ptr<SpriteSheet> SpriteSheet::LoadFile(const std::string& path, float unitsPerPixel,
                                                   bool mipChain) {
    std::string text, error;
    std::string jsonPath = path + ".atlas.json";
    if (!ReadFile(jsonPath, text, error)) {
        Log::Error("Couldn't open sprite sheet " + error);
        return nullptr;
    }
    // The part after the last slash: "Art/Face" gives "Face". Without a slash, npos + 1 wraps to 0
    // and the whole path is the name.
    std::string sheetName = path.substr(path.find_last_of('/') + 1);
    auto sheet = FromJson(text, sheetName, &error, unitsPerPixel);
    if (!sheet) {
        Log::Error("Bad sprite sheet " + jsonPath + ": " + error);
        return nullptr;
    }
    // Used when the atlas has no "texture" entry.
    std::string textureFile = sheetName + ".png";
    try {
        textureFile = Json::ParsePlain(text).value("texture", textureFile);
    } catch (const std::exception&) {
        // FromJson read the same text, so only a "texture" that is not a text lands here.
        Log::Error("Sprite sheet " + jsonPath +
                   " names its texture with something other than a text");
        return nullptr;
    }
    // Keeps the trailing slash so that a file name can be appended directly; it is empty for a
    // path without one, which is why the check below passes "." instead.
    std::string folder = path.substr(0, path.find_last_of('/') + 1);
    std::string bytes;
    if (textureFile.find('/') != std::string::npos || textureFile.find("..") != std::string::npos) {
        // The picture lies beside its atlas; a name that leaves the folder is refused.
        Log::Error("Sprite sheet " + jsonPath +
                   " names a texture outside its folder: " + textureFile);
        return nullptr;
    }
    if (!ResourcePath::IsSafe(textureFile) ||
        !ResourcePath::IsInside(folder.empty() ? "." : folder, folder + textureFile)) {
        Log::Error("Couldn't open the texture " + folder + textureFile + " of sprite sheet " +
                   jsonPath + " inside its folder");
        return nullptr;
    }
    if (!ReadFile(folder + textureFile, bytes, error, File::kMaxMediaBytes)) {
        Log::Error("Couldn't open the texture of sprite sheet " + jsonPath + ": " + error);
        return nullptr;
    }
    // The 2x2 size is only a start; LoadImage brings the picture's own size, which is compared
    // with the atlas below.
    auto texture = Texture2D::Create(2, 2, TextureFormat::RGBA32, mipChain);
    if (!texture->LoadImage(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())) {
        Log::Error("Couldn't decode the texture " + folder + textureFile);
        return nullptr;
    }
    texture->name = sheetName;
    // Clamping keeps filtering at the texture's border from blending in texels of the opposite
    // edge.
    texture->SetWrapMode(TextureWrapMode::Clamp);
    // Only a warning, because texture coordinates are fractions: a picture at exactly half the
    // stated size still shows the right regions, and the bounds follow the atlas.
    if (texture->width() != sheet->width() || texture->height() != sheet->height())
        Log::Warning(Format("Sprite sheet {} says {}x{} but its texture is {}x{}", jsonPath,
                            sheet->width(), sheet->height(), texture->width(), texture->height()));
    sheet->SetTexture(texture);
    return sheet;
}

std::shared_ptr<SpriteSheet> SpriteSheet::Load(std::string_view resourcePath, bool mipChain) {
    // Doubles as the cache key, so the same sheet asked for by the same resource path is found
    // again.
    std::string path = Application::dataPath + "/Resources/" + std::string(resourcePath);
    if (!ResourcePath::IsSafe(resourcePath)) {
        Log::Error("Refused the sprite sheet path \"" + std::string(resourcePath) + "\"");
        return nullptr;
    }
    // Comes before the cache lookup, so a path that doesn't resolve is refused even while its
    // sheet is still in use.
    if (ResourcePath::Resolve(Application::dataPath + "/Resources", resourcePath, ".atlas.json")
            .empty()) {
        Log::Error("Couldn't open sprite sheet " + path + ".atlas.json");
        return nullptr;
    }
    auto& cache = Cache();
    // lock() gives null once the last owner is gone, and the sheet is then read again.
    if (auto it = cache.find(path); it != cache.end())
        if (auto sheet = it->second.lock()) return sheet;
    auto sheet = LoadFile(path, 1.0f, mipChain);
    // Failures aren't remembered, so the next call tries the files again.
    if (sheet) cache[path] = sheet;
    return sheet;
}

}  // namespace engine
