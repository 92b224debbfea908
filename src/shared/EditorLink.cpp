/*
 * Looks the link up by name on each call and caches nothing.
 */
#include "src/shared/EditorLink.h"

namespace tiko {

EditorLink* EditorLink::Find() {
    engine::GameObject* ui = engine::GameObject::Find("UI");
    return ui ? ui->GetComponent<EditorLink>() : nullptr;
}

}  // namespace tiko
