/*
 * Binds the animation event's name to StartAnim's handler, whose body is empty.
 */
#include "src/persistence/StartAnim.h"

namespace tiko {

ENGINE_MESSAGE_TABLE(StartAnim, engine::Behaviour,
                     {"StartAnimComplete", &StartAnim::StartAnimComplete})

}  // namespace tiko
