/*
 * Collects the current state of the host services into one JSON object. Build starts from the
 * controller and reaches the native door and the service through it, then adds what the parental
 * lock, the promotion switch and the audio listener hold themselves. It only reads, and it copes
 * with a controller, lock object or service that does not exist.
 */
#include "src/host/HostStateDump.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "src/host/Controller.h"
#include "src/host/Native.h"
#include "src/host/ParentalLock.h"
#include "src/host/Promo.h"
#include "src/host/Service.h"

namespace vumo::orvix {

namespace {

// Values outside the named ones come out as "Unknown", so the dump has a text for them too.
const char* StateName(ControllerState s) {
    switch (s) {
        case ControllerState::Starting:
            return "Starting";
        case ControllerState::Started:
            return "Started";
        case ControllerState::Visible:
            return "Visible";
        case ControllerState::SansPromoVisible:
            return "SansPromoVisible";
        case ControllerState::Hidden:
            return "Hidden";
        default:
            return "Unknown";
    }
}

const char* DirectionName(engine::SwipeDirection d) {
    switch (d) {
        case engine::SwipeDirection::Right:
            return "right";
        case engine::SwipeDirection::Left:
            return "left";
        case engine::SwipeDirection::Up:
            return "up";
        case engine::SwipeDirection::Down:
            return "down";
        default:
            return "none";
    }
}

const char* ServiceStateName(ServiceState s) {
    switch (s) {
        case ServiceState::Loading:
            return "Loading";
        case ServiceState::Complete:
            return "Complete";
        case ServiceState::Error:
            return "Error";
        default:
            return "Unknown";
    }
}

}  // namespace

engine::JsonValue HostStateDump::Build() {
    engine::JsonValue d = engine::JsonValue::object();
    Controller* c = Controller::ExistingInstance();
    d["controller"] = c ? engine::JsonValue(StateName(c->State)) : engine::JsonValue();
    // Null when there is no controller; the "n &&" tests below then give false, so the three tile
    // keys are present either way.
    Native* n = c ? c->native() : nullptr;
    d["tilesShown"] = {{"settings", n && n->isSettingsTileVisible},
                       {"parents", n && n->isParentsTileVisible},
                       {"promo", n && n->isPromoTileVisible}};
    // One value for two flags: "parents" wins if both are set, and null means neither view is
    // visible.
    d["webView"] = n && n->isParentsWebViewVisible ? engine::JsonValue("parents")
                   : n && n->isPromoWebViewVisible ? engine::JsonValue("promo")
                                                   : engine::JsonValue();
    d["videoPlaying"] = c && c->IsVideoPlaying;
    engine::JsonValue lock = {{"visible", ParentalLock::visible}};
    // "visible" is written in any case, while "direction" appears only if the lock's object is
    // found and carries the component.
    if (engine::GameObject* go = engine::GameObject::Find(ParentalLock::kPrefab))
        if (auto* l = go->GetComponent<ParentalLock>())
            lock["direction"] = DirectionName(l->direction);
    d["parentalLock"] = lock;
    // Without a service the whole "service" key is left out; with one, "error" is null unless an
    // error is held.
    if (Service* s = c ? c->service() : nullptr) {
        d["service"] = {{"state", ServiceStateName(s->State)},
                        {"error", s->Error ? engine::JsonValue(*s->Error) : engine::JsonValue()}};
    }
    d["crossPromotionEnabled"] = Promo::IsEnabled();
    d["masterVolume"] = engine::AudioListener::volume;
    return d;
}

}  // namespace vumo::orvix
