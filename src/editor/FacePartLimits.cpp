/*
 * Counts the face parts on the head by tag and layer, compares the count with the kind's limit for
 * this device and shows the answer on the kind's menu buttons. A part's name is first reduced to
 * its kind, which also serves as the tag to search for. The buttons' current alpha decides how
 * they change, so repeated checks with the same result start no new fade.
 */
#include "src/editor/FacePartLimits.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/graphics/SystemInfo.h"
#include "engine/gui/UISprite.h"
#include "engine/math/Vector.h"
#include "engine/tween/Tweens.h"
#include "src/paint/PaintTables.h"
#include "src/shared/FacePartKinds.h"
#include "src/shared/Layers.h"

namespace tiko {

using engine::GameObject;

namespace {

// Menu buttons of a kind that is full are dimmed to this.
constexpr float kFullMenuButtonAlpha = 0.2f;
constexpr float kMenuButtonSeconds = 0.15f;

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// The kind's menu buttons dim when it is full and come back when it is not.
void ShowRoomOnMenuButtons(const std::string& kind, bool full) {
    // One kind may have several buttons, which are found by tag: "Menu" + "Eye" gives "MenuEye".
    const float target = full ? kFullMenuButtonAlpha : 1.0f;
    for (GameObject* button : GameObject::FindGameObjectsWithTag("Menu" + kind)) {
        engine::Transform* bg = button->transform()->Find("Background");
        auto* sprite = bg ? bg->gameObject()->GetComponent<engine::UISprite>() : nullptr;
        if (!sprite) continue;
        const float alpha = sprite->alpha();
        // An alpha of 0 is neither resting value, so the last branch below makes the button opaque
        // at once while it grows.
        if (target == 1.0f && alpha == 0.0f) {
            // A button coming back from nothing pops up instead of fading in.
            engine::Transform* t = button->transform();
            // Read before the shrink, since it is where the tween must end. The alpha becomes 1 in
            // this same pass, so another check does not take the shrunken scale for the full one.
            engine::Vector3 scale = t->localScale();
            t->SetLocalScale({scale.x * 0.01f, scale.y * 0.01f, 1.0f});
            engine::Tweens::Scale(t, scale, kMenuButtonSeconds)->SetEase(engine::Ease::InOutSine);
        }
        // A fade starts only from the opposite resting value: towards 0.2, an alpha of 1 fades,
        // while 0.2 itself is simply set.
        const bool changes = (target == 1.0f && alpha == kFullMenuButtonAlpha) ||
                             (target == kFullMenuButtonAlpha && alpha == 1.0f);
        if (changes) {
            engine::Ref<engine::UISprite> s(sprite);
            engine::Tweens::Float([s] { return s ? s->alpha() : 0.0f; },
                                  [s](const float& a) {
                                      if (s) s->SetAlpha(a);
                                  },
                                  target, kMenuButtonSeconds)
                ->SetEase(engine::Ease::InOutSine)
                .SetTarget(sprite);
        } else {
            sprite->SetAlpha(target);
        }
    }
}

}  // namespace

std::string FacePartLimits::KindOf(std::string_view partName) {
    // The longest kind the name holds: "Eyebrow_2" holds "Eye" too.
    std::string_view best;
    // Comparing lengths makes the order of the table irrelevant: "Eye" (3) cannot displace
    // "Eyebrow" (7).
    for (const FacePartKinds::Kind& k : FacePartKinds::kAll)
        if (Contains(partName, k.name) && k.name.size() > best.size()) best = k.name;
    return std::string(best);
}

int FacePartLimits::MaximumOf(std::string_view kind, bool lowMemory) {
    const FacePartKinds::Kind* k = FacePartKinds::Find(kind);
    if (!k) return 0;
    return lowMemory ? k->lowMemoryLimit : k->limit;
}

bool FacePartLimits::Check(const std::string& partName) {
    const std::string kind = KindOf(partName);
    // An unknown name leaves the buttons and the stored result as they were.
    if (kind.empty()) return false;
    const bool lowMemory = PaintTables::IsLowMemory(engine::SystemInfo::graphicsMemorySize(),
                                                    engine::SystemInfo::systemMemorySize());
    // The tag alone is not enough: parts on another layer are not counted.
    int onHead = 0;
    for (GameObject* g : GameObject::FindGameObjectsWithTag(kind))
        if (g->layer() == Layers::kFaceParts) ++onHead;

    // With a limit of four, the fourth part already makes the kind full.
    const bool full = onHead >= MaximumOf(kind, lowMemory);
    ShowRoomOnMenuButtons(kind, full);
    facepartCheckReturnValue = full;
    return full;
}

bool FacePartLimits::CheckAll() {
    bool full = false;
    for (const FacePartKinds::Kind& k : FacePartKinds::kAll) full = Check(std::string(k.name));
    return full;
}

}  // namespace tiko
