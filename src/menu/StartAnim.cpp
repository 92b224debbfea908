/*
 * Registers StartAnimComplete by name, so the event finds its empty handler.
 */
#include "src/menu/StartAnim.h"

namespace tiko {

ENGINE_MESSAGE_TABLE(StartAnim, engine::Behaviour,
                     {"StartAnimComplete", &StartAnim::StartAnimComplete})

}  // namespace tiko
