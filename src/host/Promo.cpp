/*
 * Readies the promo tile and its web view by polling Native once a frame, then raises OnComplete
 * or OnError. Load starts this only from the Unknown state, and Clear is what returns to that
 * state, so a repeat needs Clear first. Native is looked up anew after each frame because it can
 * vanish while the coroutine waits.
 */
#include "src/host/Promo.h"

#include "engine/storage/PlayerPrefs.h"
#include "src/host/Controller.h"
#include "src/host/Native.h"
#include "src/host/Service.h"

namespace vumo::orvix {

bool Promo::IsEnabled() {
    return engine::PlayerPrefs::GetInt(PromoPrefsKey, 1) != 0;
}

std::optional<std::string> Promo::ImageUrl() const {
    Controller* c = Controller::ExistingInstance();
    Service* s = c ? c->service() : nullptr;
    if (!s || !s->PromoData) return std::nullopt;
    return s->PromoData->ImageUrl;
}

void Promo::Load() {
    if (State != PromoState::Unknown) return;
    sequence_ = StartCoroutine(ReadinessSequence());
}

// The coroutine is stopped before State is reset, so an old run cannot write its outcome over the
// fresh Unknown state.
void Promo::Clear() {
    TurnContentOff(true);
    if (sequence_) StopCoroutine(sequence_);
    sequence_ = {};
    Error.reset();
    State = PromoState::Unknown;
}

void Promo::TurnContentOn(bool) {
    if (Native* n = Controller::ExistingNative()) n->ShowPromoTile();
}

void Promo::TurnContentOff(bool animated) {
    if (Native* n = Controller::ExistingNative()) n->HidePromoTile(animated);
}

engine::Routine Promo::ReadinessSequence() {
    State = PromoState::Loading;
    if (Native* n = Controller::ExistingNative()) {
        for (;;) {
            n->PreLoadPromoTile();
            // An empty error text counts as no error, and the error is tested before readiness, so
            // it wins if both are set.
            if (n->PromoTileError && !n->PromoTileError->empty()) {
                State = PromoState::Error;
                Error = n->PromoTileError;
                break;
            }
            if (n->PromoTileReady) break;
            co_await engine::NextFrame();
            if (!(n = Controller::ExistingNative())) break;
        }
    }
    // A tile error skips the web view stage.
    if (State != PromoState::Error) {
        if (Native* n = Controller::ExistingNative()) {
            for (;;) {
                n->PreLoadPromoWebView();
                if (n->PromoWebViewError && !n->PromoWebViewError->empty()) {
                    State = PromoState::Error;
                    Error = n->PromoWebViewError;
                    break;
                }
                // A host without web view support counts as ready, otherwise this loop would not
                // end there.
                if (n->PromoWebViewReady || !n->PromoWebViewSupported()) break;
                co_await engine::NextFrame();
                if (!(n = Controller::ExistingNative())) break;
            }
        }
    }
    if (State == PromoState::Error) {
        OnError.Raise(this, "");
    } else {
        State = PromoState::Complete;
        OnComplete.Raise(this, "");
    }
}

}  // namespace vumo::orvix
