/*
 * Passes events to the Native component of a Controller that already exists and drops them when
 * there is none, so tracking never creates the host objects. Only TrackEvent looks at the
 * analytics mode; the two attribution calls go on whatever it is. IsAppInstalled hands Native a
 * list of apps and counts the installed matches in the list that comes back.
 */
#include "src/host/Analytics.h"

#include <exception>

#include "src/host/Controller.h"
#include "src/host/Native.h"
#include "src/host/Service.h"
#include "src/platform/PlatformAPI.h"

namespace vumo::orvix {

namespace {

int CountInstalled(const std::vector<App>& apps, const std::string& bundleID) {
    int n = 0;
    for (const App& a : apps)
        if (a.Installed && a.BundleId == bundleID) ++n;
    return n;
}
}  // namespace

platform::PlatformData::Mode Analytics::AnalyticsMode() {
    return platform::PlatformAPI::Instance().GetRuntimePlatformData().AnalyticsMode();
}

void Analytics::TrackEvent(const std::string& eventName) {
    TrackEvent(eventName, engine::JsonValue::object());
}

void Analytics::TrackEvent(const std::string& eventName, const engine::JsonValue& eventInfo) {
    if (AnalyticsMode() == platform::PlatformData::Mode::Unknown) return;
    Native* native = Controller::ExistingNative();
    if (!native) return;
    native->TrackEvent(eventName, eventInfo);
}

void Analytics::TrackAdjustEvent(const std::string& token) {
    if (Native* native = Controller::ExistingNative()) native->AdjustEvent(token);
}

void Analytics::TrackAdjustPurchaseEvent(const std::string& token, double revenue,
                                         const std::string& currency) {
    if (Native* native = Controller::ExistingNative())
        native->AdjustPurchaseEvent(token, revenue, currency);
}

bool Analytics::IsAppInstalled(const std::string& bundleID) {
    Controller* c = Controller::ExistingInstance();
    Native* native = c ? c->native() : nullptr;
    Service* service = c ? c->service() : nullptr;
    if (!native) return false;
    // Once the loaded list is used its answer is final: an identifier with no installed match in
    // it gives false, and the one-app query below is not tried.
    if (service && service->State == ServiceState::Complete && service->ConfigData)
        return CountInstalled(native->CheckAppsAvailability(service->ConfigData->Apps), bundleID) >
               0;
    try {
        App one;
        one.BundleId = bundleID;
        one.UrlScheme = bundleID;
        return CountInstalled(native->CheckAppsAvailability({one}), bundleID) > 0;
    } catch (const std::exception&) {
        // A failed query reads the same as an app that is not installed.
        return false;
    }
}

}  // namespace vumo::orvix
