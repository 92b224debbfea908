/*
 * Atlases here either hold a sprite sheet of their own or forward to another atlas. The lookups
 * for sheet, texture, material and sprites first go through Resolve(), which follows the
 * replacement links to the last atlas and answers from there. The material is built on first
 * request and kept on the resolved atlas, so references to the same atlas share one.
 * SetReplacement() and Unload() raise a counter on the atlas they change, and version() folds the
 * counters along the chain into one number to compare with an earlier one.
 */
#include "engine/gui/UIAtlas.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Texture2D.h"
#include "engine/gui/GuiShaders.h"
#include "engine/sprites/SpriteSheet.h"

namespace engine {
namespace {
// The number of replacement links that Resolve() and version() follow.
constexpr int kMaxChain = 16;
}

UIAtlas::UIAtlas(std::shared_ptr<SpriteSheet> sheet) : sheet_(std::move(sheet)) {
    if (sheet_) name = sheet_->name;
}

std::shared_ptr<UIAtlas> UIAtlas::CreateReference(std::string refName) {
    auto a = std::make_shared<UIAtlas>();
    a->name = std::move(refName);
    return a;
}

std::shared_ptr<UIAtlas> UIAtlas::Load(std::string_view resourcePath) {
    // The GUI draws its atlases at about their own size: no mip chain.
    auto sheet = SpriteSheet::Load(resourcePath, false);
    if (!sheet) return nullptr;
    auto atlas = std::make_shared<UIAtlas>(sheet);
    std::string_view p = resourcePath;
    // Without a slash find_last_of() gives npos, and npos + 1 wraps to 0, so the whole path
    // becomes the name.
    atlas->name = std::string(p.substr(p.find_last_of('/') + 1));
    return atlas;
}

std::shared_ptr<UIAtlas> UIAtlas::FromTexture(std::shared_ptr<Texture2D> texture,
                                              std::string spriteName) {
    if (!texture) return nullptr;
    nlohmann::json sprite = {{"name", spriteName},
                             {"x", 0},
                             {"y", 0},
                             {"width", texture->width()},
                             {"height", texture->height()}};
    nlohmann::json sheetJson = {{"texture", spriteName + ".png"},
                                {"width", texture->width()},
                                {"height", texture->height()},
                                {"sprites", nlohmann::json::array({sprite})}};
    std::string error;
    auto sheet = SpriteSheet::FromJson(sheetJson.dump(), spriteName, &error);
    if (!sheet) {
        Log::Error("Couldn't make an atlas of the picture " + spriteName + ": " + error);
        return nullptr;
    }
    // The JSON only carries a file name, so the picture itself is attached here.
    sheet->SetTexture(std::move(texture));
    return std::make_shared<UIAtlas>(sheet);
}

bool UIAtlas::SetReplacement(std::shared_ptr<UIAtlas> atlas) {
    // Walking the new chain before storing it keeps the links free of loops. A null atlas passes
    // the check and clears the replacement.
    for (const UIAtlas* a = atlas.get(); a; a = a->replacement_.get())
        if (a == this) {
            Log::Error("Atlas " + name + " can't stand for itself");
            return false;
        }
    replacement_ = std::move(atlas);
    ++ownVersion_;
    return true;
}

const UIAtlas* UIAtlas::Resolve() const {
    const UIAtlas* a = this;
    for (int i = 0; i < kMaxChain && a->replacement_; ++i) a = a->replacement_.get();
    // Still a link after 16 steps: a chain of 17 links resolves to nothing.
    if (a->replacement_) return nullptr;
    return a->sheet_ ? a : nullptr;
}

const SpriteSheet* UIAtlas::sheet() const {
    const UIAtlas* a = Resolve();
    return a ? a->sheet_.get() : nullptr;
}

std::shared_ptr<Material> UIAtlas::spriteMaterial() const {
    const UIAtlas* a = Resolve();
    if (!a || !a->sheet_ || !a->sheet_->texture()) return nullptr;
    if (!a->material_) {
        auto m = Material::New(GuiShaders::Clipped());
        m->name = a->name;
        m->SetMainTexture(a->sheet_->texture());
        // The cache belongs to the resolved atlas, which Resolve() hands out as const, hence the
        // cast.
        const_cast<UIAtlas*>(a)->material_ = m;
    }
    return a->material_;
}

std::shared_ptr<Texture2D> UIAtlas::texture() const {
    const SpriteSheet* s = sheet();
    return s ? s->texture() : nullptr;
}

const SpriteDefinition* UIAtlas::GetSprite(std::string_view spriteName) const {
    const SpriteSheet* s = sheet();
    return s ? s->GetSprite(spriteName) : nullptr;
}

std::string UIAtlas::Description() const {
    const SpriteSheet* s = sheet();
    if (!s) return name + " (empty)";
    return Format("{} ({}x{}, {} sprites)", name, s->width(), s->height(), s->sprites().size());
}

void UIAtlas::Unload() {
    // The replacement stays, so a reference still resolves after this.
    sheet_.reset();
    material_.reset();
    ++ownVersion_;
}

unsigned UIAtlas::version() const {
    unsigned v = 0;
    const UIAtlas* a = this;
    // An atlas at version 2 pointing at one at version 1 gives 2 * 31 + 1 = 63; pointing it
    // elsewhere makes it 3, and the result changes even if the new target is also at 1.
    for (int i = 0; a && i <= kMaxChain; ++i, a = a->replacement_.get())
        v = v * 31u + a->ownVersion_;
    return v;
}

}  // namespace engine
