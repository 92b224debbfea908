/*
 * Keeps lists of colliders gathered by tag and switches them by part name. Until Collect has run,
 * the body, pose and wheel button switches have nothing to act on, and objects tagged later are
 * not picked up until it runs again. The edit and back buttons need no such step, as they are
 * looked up by name at each call.
 */
#include "src/editor/EditorColliders.h"

#include <string_view>

namespace tiko {

using engine::GameObject;

namespace {

bool NameContains(const engine::Ref<engine::Collider>& c, std::string_view part) {
    // The match is a case-sensitive substring test, so "Arm" would also take in an object named
    // "LeftArm".
    return part == "All" || c->gameObject()->name().find(part) != std::string::npos;
}

void SetCollidersOf(GameObject* object, bool on) {
    // A button that was not found is skipped, so callers need not check for it.
    if (!object) return;
    for (auto* c : object->GetComponents<engine::Collider>()) c->SetEnabled(on);
}

}  // namespace

void EditorColliders::Collect(engine::Ref<GameObject> wheelButton) {
    bodyColliders_.clear();
    for (GameObject* g : GameObject::FindGameObjectsWithTag("BodyColliders"))
        for (auto* c : g->GetComponents<engine::Collider>()) bodyColliders_.emplace_back(c);
    bodyPoseColliders_.clear();
    for (GameObject* g : GameObject::FindGameObjectsWithTag("BodyPart"))
        for (auto* c : g->GetComponents<engine::Collider>()) bodyPoseColliders_.emplace_back(c);
    wheelButton_ = std::move(wheelButton);
}

void EditorColliders::EnableBodyColliders() {
    for (auto& c : bodyColliders_)
        if (c) c->SetEnabled(true);
}

void EditorColliders::DisableBodyCollider(const std::string& part) {
    // Starting from all on undoes the previous call, so parts switched off earlier do not stay
    // off.
    EnableBodyColliders();
    for (auto& c : bodyColliders_)
        if (c && NameContains(c, part)) c->SetEnabled(false);
}

void EditorColliders::DisablePoseColliders() {
    for (auto& c : bodyPoseColliders_)
        if (c) c->SetEnabled(false);
}

void EditorColliders::EnablePoseCollider(const std::string& part) {
    DisablePoseColliders();
    for (auto& c : bodyPoseColliders_)
        if (c && NameContains(c, part)) c->SetEnabled(true);
}

void EditorColliders::SetEditButtonsEnabled(bool on) {
    for (auto* name : {"Button_Photo", "Button_Clear", "Button_Pattern", "Button_Home"})
        SetCollidersOf(GameObject::Find(name), on);
}

void EditorColliders::SetBackButtonEnabled(bool on) {
    SetCollidersOf(GameObject::Find("Button_Back"), on);
}

void EditorColliders::SetWheelButtonEnabled(bool on) {
    SetCollidersOf(wheelButton_.get(), on);
}

}  // namespace tiko
