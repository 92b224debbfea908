#pragma once

#include <memory>
#include <string>

#include "engine/graphics/Material.h"
#include "engine/gui/UIAtlas.h"

namespace tiko {

// The menus' picture atlases. The scene's widgets draw from reference atlases whose replacement
// is swapped here: a full-size or a small variant while a menu needs it, and an empty atlas when
// the memory is to be given back.
class MenuAtlases {
  public:
    // Reference atlases, set by the scene.
    std::shared_ptr<engine::UIAtlas> guiPanelAtlas, guiPanelNoAlphaAtlas, stampsAtlas1,
        stampsAtlas2, facePartsAtlas;
    std::shared_ptr<engine::UIAtlas> emptyAtlas;
    // Its "_MainTex" holds the face-part menu's tab picture.
    std::shared_ptr<engine::Material> facePartsMenuMaterial;
    std::string guiPanelAtlasName, guiPanelNoAlphaAtlasName, stampsAtlasName1, stampsAtlasName2,
        facePartsAtlasName, facePartsMenuTextureName;

    // The tab material, the empty atlas and the paths; the panel atlas.
    void LoadAtCreation();
    // The panel atlas without alpha.
    void LoadAtStart();
    // The first stamp atlas and the face-part atlas come and go with their menus.
    void LoadStamps(bool load) { LoadAtlas(load, stampsAtlas1, stampsAtlasName1); }
    void LoadFaceParts(bool load) { LoadAtlas(load, facePartsAtlas, facePartsAtlasName); }

    // Full size, or small on a small screen or with little memory.
    void PrepareToLoadGUIAtlases();
    // Gives the old pictures back before the new ones come.
    void LoadAtlasAlwaysUnload(bool load, const std::shared_ptr<engine::UIAtlas>& atlas,
                               const std::string& atlasName);
    // Keeps the old pictures while loading; gives them back when unloading.
    void LoadAtlas(bool load, const std::shared_ptr<engine::UIAtlas>& atlas,
                   const std::string& atlasName);
    // The face-part tab picture and the second stamp atlas, once a body part is zoomed in.
    void LoadDelayedAtlases();
    // Only the small panel atlas stays referenced (the start menu's buttons use it).
    void ResetAtlases();
    // ResetAtlases, and every picture no longer referenced given back.
    void UnloadAtlases();
    // The atlas's replacement is the one at `atlasName`.
    bool IsAtlasLoaded(const std::shared_ptr<engine::UIAtlas>& atlas,
                       const std::string& atlasName) const;
};

}  // namespace tiko
