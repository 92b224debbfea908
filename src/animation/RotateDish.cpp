/*
 * Start looks up both transforms once; LateUpdate then copies the character's rotation, skipping
 * it while either is missing.
 */
#include "src/animation/RotateDish.h"

#include "engine/core/GameObject.h"

namespace tiko {

void RotateDish::Start() {
    myTrans = transform();
    if (engine::GameObject* character = engine::GameObject::Find("Character"))
        charTrans = character->transform();
}

void RotateDish::LateUpdate() {
    if (charTrans && myTrans) myTrans->SetRotation(charTrans->rotation());
}

}  // namespace tiko
