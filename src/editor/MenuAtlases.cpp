#include "src/editor/MenuAtlases.h"

#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Screen.h"
#include "engine/graphics/SystemInfo.h"
#include "engine/graphics/Texture2D.h"
#include "engine/gui/UIAtlas.h"
#include "engine/resources/Resources.h"

namespace tiko {

namespace {

// Screens no larger than this either way, or devices with no more memory, take the small atlases.
constexpr int kSmallScreenPixels = 1300;
constexpr int kSmallAtlasMemoryMB = 700;
const char* const kSmallGuiPanelAtlas = "Textures/GUI/GUI_Panel_Small";

// "Textures/Stamps/StampAtlas1" -> "StampAtlas1": the third segment names the atlas.
std::string_view AtlasFileName(std::string_view path) {
    // Paths need two slashes before the name, or the result is empty. In "Textures/GUI/GUI_Panel"
    // they stand at 8 and 12, so the name starts at 13.
    size_t first = path.find('/');
    if (first == std::string_view::npos) return {};
    size_t second = path.find('/', first + 1);
    if (second == std::string_view::npos) return {};
    std::string_view rest = path.substr(second + 1);
    return rest.substr(0, rest.find('/'));
}

// Gives back an atlas's picture and material. The shared copy goes too: a later load of the same
// path reads the files again instead of handing out the emptied atlas.
void UnloadAtlasPictures(const std::shared_ptr<engine::UIAtlas>& atlas) {
    if (!atlas) return;
    engine::Resources::UnloadAsset(atlas);
    atlas->Unload();
}

}  // namespace

// The order matters: the panel load at the end may put emptyAtlas in place and needs the name
// chosen by PrepareToLoadGUIAtlases.
void MenuAtlases::LoadAtCreation() {
    facePartsMenuMaterial = engine::Resources::Load<engine::Material>("Materials/FacePartSheets");
    emptyAtlas = engine::Resources::Load<engine::UIAtlas>("Textures/GUI/EmptyAtlas");
    PrepareToLoadGUIAtlases();
    LoadAtlasAlwaysUnload(true, guiPanelAtlas, guiPanelAtlasName);
}

void MenuAtlases::LoadAtStart() {
    LoadAtlasAlwaysUnload(true, guiPanelNoAlphaAtlas, guiPanelNoAlphaAtlasName);
}

void MenuAtlases::PrepareToLoadGUIAtlases() {
    const bool smallScreen = engine::Screen::height() <= kSmallScreenPixels &&
                             engine::Screen::width() <= kSmallScreenPixels;
    // Either reason is enough. A 1280 by 800 screen takes the small files whatever its memory, and
    // a 1920 by 1080 one takes them only at 700 MB or less.
    const bool small = smallScreen || engine::SystemInfo::systemMemorySize() <= kSmallAtlasMemoryMB;
    guiPanelAtlasName = small ? "Textures/GUI/GUI_Panel_Small" : "Textures/GUI/GUI_Panel";
    guiPanelNoAlphaAtlasName =
        small ? "Textures/GUI/GUI_Panel_NoAlpha_Small" : "Textures/GUI/GUI_Panel_NoAlpha";
    stampsAtlasName1 =
        small ? "Textures/Stamps_Small/StampAtlas1_Small" : "Textures/Stamps/StampAtlas1";
    stampsAtlasName2 =
        small ? "Textures/Stamps_Small/StampAtlas2_Small" : "Textures/Stamps/StampAtlas2";
    facePartsAtlasName =
        small ? "Textures/GUI/FacePartsAtlas_Small" : "Textures/GUI/FacePartsAtlas";
    facePartsMenuTextureName =
        small ? "Textures/ToolTab_FaceParts_Small" : "Textures/ToolTab_FaceParts";
}

bool MenuAtlases::IsAtlasLoaded(const std::shared_ptr<engine::UIAtlas>& atlas,
                                const std::string& atlasName) const {
    // The atlas must not be null; callers check that first. A loaded atlas must bear its file's
    // name, or it would be loaded again at each call.
    const auto& current = atlas->replacement();
    return current && current->name == AtlasFileName(atlasName);
}

void MenuAtlases::LoadAtlasAlwaysUnload(bool load, const std::shared_ptr<engine::UIAtlas>& atlas,
                                        const std::string& atlasName) {
    if (!atlas) return;
    std::shared_ptr<engine::UIAtlas> old = atlas->replacement();
    if (load) {
        if (IsAtlasLoaded(atlas, atlasName)) return;
        // The old pictures go before the new ones come, so both are never in memory together.
        if (old && old->spriteMaterial() && old != emptyAtlas) {
            // The empty atlas goes in before the unloading, so the atlas does not point at
            // pictures already given back. If the load below fails, it stays empty.
            atlas->SetReplacement(emptyAtlas);
            UnloadAtlasPictures(old);
        }
        if (auto loaded = engine::Resources::Load<engine::UIAtlas>(atlasName))
            atlas->SetReplacement(loaded);
    } else if (old != emptyAtlas) {
        // With no replacement yet, old is null: the empty atlas is still set and
        // UnloadAtlasPictures does nothing.
        atlas->SetReplacement(emptyAtlas);
        UnloadAtlasPictures(old);
    }
}

// Loading here leaves the old pictures in memory, and a failed load keeps the current replacement
// in use.
void MenuAtlases::LoadAtlas(bool load, const std::shared_ptr<engine::UIAtlas>& atlas,
                            const std::string& atlasName) {
    if (!atlas) return;
    std::shared_ptr<engine::UIAtlas> old = atlas->replacement();
    if (load) {
        if (IsAtlasLoaded(atlas, atlasName)) return;
        if (auto loaded = engine::Resources::Load<engine::UIAtlas>(atlasName))
            atlas->SetReplacement(loaded);
    } else if (old && old != emptyAtlas && old->spriteMaterial()) {
        engine::Log::Info("Unload atlas: " + atlas->Description());
        atlas->SetReplacement(emptyAtlas);
        UnloadAtlasPictures(old);
    }
}

void MenuAtlases::LoadDelayedAtlases() {
    // The texture is set only where there is none, the state ResetAtlases leaves, so repeated
    // calls do not load it again.
    if (facePartsMenuMaterial && !facePartsMenuMaterial->GetTexture("_MainTex"))
        facePartsMenuMaterial->SetTexture(
            "_MainTex", engine::Resources::Load<engine::Texture2D>(facePartsMenuTextureName));
    LoadAtlas(true, stampsAtlas2, stampsAtlasName2);
}

void MenuAtlases::ResetAtlases() {
    // The start menu's buttons draw from the small panel atlas, so that one stays.
    if (guiPanelAtlas && !IsAtlasLoaded(guiPanelAtlas, kSmallGuiPanelAtlas))
        if (auto small = engine::Resources::Load<engine::UIAtlas>(kSmallGuiPanelAtlas))
            guiPanelAtlas->SetReplacement(small);
    for (auto* atlas : {&guiPanelNoAlphaAtlas, &stampsAtlas1, &stampsAtlas2, &facePartsAtlas})
        if (*atlas) (*atlas)->SetReplacement(emptyAtlas);
    if (facePartsMenuMaterial) facePartsMenuMaterial->SetTexture("_MainTex", nullptr);
}

void MenuAtlases::UnloadAtlases() {
    // The replacements are noted before ResetAtlases overwrites them, since afterwards the atlases
    // no longer lead to the old pictures.
    std::vector<std::shared_ptr<engine::UIAtlas>> previous;
    for (auto* atlas :
         {&guiPanelAtlas, &guiPanelNoAlphaAtlas, &stampsAtlas1, &stampsAtlas2, &facePartsAtlas})
        previous.push_back(*atlas ? (*atlas)->replacement() : nullptr);
    ResetAtlases();
    // The small panel atlas was already in use on a small screen and stays for the start menu.
    const std::shared_ptr<engine::UIAtlas> kept =
        guiPanelAtlas ? guiPanelAtlas->replacement() : nullptr;
    for (auto& old : previous)
        if (old && old != emptyAtlas && old != kept) UnloadAtlasPictures(old);
}

}  // namespace tiko
