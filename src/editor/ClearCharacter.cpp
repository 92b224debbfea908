#include "src/editor/ClearCharacter.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/graphics/GL.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Texture2D.h"
#include "engine/tween/Tweens.h"
#include "src/content/Content.h"
#include "src/editor/UserInteraction.h"
#include "src/paint/FaceStamps.h"
#include "src/paint/SetupCharacterTextures.h"
#include "src/persistence/FriendGallery.h"
#include "src/shared/FacePartKinds.h"

namespace tiko {

ENGINE_MESSAGE_TABLE(ClearCharacter, engine::Behaviour, {"DoTheDeed", &ClearCharacter::DoTheDeed},
                     {"Clear", &ClearCharacter::Clear})

void ClearCharacter::Start() {
    parts.clear();
    for (const content::BodyPartInfo& part : content::BodyParts()) {
        engine::GameObject* g = engine::GameObject::Find(part.name);
        parts.emplace_back(g ? g->GetComponent<engine::Renderer>() : nullptr);
    }
}

void ClearCharacter::DoTheDeed() {
    // A blank friend could not be kept: nothing a child made is wiped that the gallery can't hold.
    if (FriendGallery::IsFull()) {
        engine::Log::Info("The shelf of friends is full: the character is not cleared");
        ShakeNo();
        return;
    }
    if (engine::GameObject* box = engine::GameObject::Find("root_box"))
        box->SendMessage("SlideOut", true);
}

void ClearCharacter::ShakeNo() {
    engine::GameObject* button = engine::GameObject::Find("Button_Clear");
    // The picture turns, not the button, whose own press tweens end every tween on it.
    engine::Transform* t = button ? button->transform()->Find("Background") : nullptr;
    if (!t) return;
    // A tap that answers "no": a quick head shake that settles back upright.
    engine::Tweens::Kill(t, true);
    engine::Ref<engine::GameObject> owner(t->gameObject());
    engine::Tweens::Float([] { return 0.0f; },
                          [owner](const float& k) {
                              if (!owner) return;
                              const float swing = 14.0f * std::sin(k * 6.0f * 3.14159265f);
                              owner->transform()->SetLocalEulerAngles({0, 0, swing * (1.0f - k)});
                          },
                          1.0f, 0.5f)
        ->SetEase(engine::Ease::Linear)
        .SetTarget(t);
}

void ClearCharacter::Clear() {
    for (const auto& renderer : parts) {
        if (!renderer) continue;
        auto material = renderer->sharedMaterial();
        if (!material) continue;
        if (auto paint = material->GetTexture<engine::Texture2D>("_MainTex")) {
            paint->SetPixels32(
                std::vector<engine::Color32>(static_cast<size_t>(paint->width()) * paint->height(),
                                             engine::Color32(255, 255, 255, 255)));
            paint->Apply(false);
        }
        if (auto surface = material->GetTexture<engine::RenderTexture>("_Current")) {
            engine::RenderTexture::SetActive(surface.get());
            engine::GL::PushMatrix();
            engine::GL::Clear(false, true, engine::Color(0, 0, 0, 0));
            engine::GL::PopMatrix();
        }
    }
    engine::RenderTexture::SetActive(nullptr);

    FaceStamps::faceStamps.clear();
    for (const FacePartKinds::Kind& kind : FacePartKinds::kAll)
        for (engine::GameObject* g : engine::GameObject::FindGameObjectsWithTag(kind.name))
            engine::DestroyImmediate(g);
    engine::GameObject* ui = engine::GameObject::Find("UI");
    if (auto* controller = ui ? ui->GetComponent<UserInteraction>() : nullptr) {
        // Every face-part button shown at full alpha again: the limits are checked with the
        // face-part menu switched on for the moment.
        engine::GameObject* panel = controller->panelFaceStamps.get();
        const bool wasActive = panel && panel->activeSelf();
        if (panel) panel->SetActive(true);
        controller->CheckMaxFaceparts();
        if (panel) panel->SetActive(wasActive);
        controller->ClearPreviousStampTextures();
    }
    // The friend that went away in the box stays in the gallery as it was saved; the blank one
    // is a new friend, saved from its first zoom-out.
    FriendGallery::StartNewFriend();
}

}  // namespace tiko
