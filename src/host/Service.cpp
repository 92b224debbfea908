#include "src/host/Service.h"

#include <exception>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/json/JsonError.h"
#include "engine/json/JsonNaming.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/web/WebAddress.h"
#include "engine/web/WebRequest.h"
#include "src/host/Controller.h"
#include "src/host/Native.h"
#include "src/host/Version.h"
#include "src/platform/PlatformAPI.h"

namespace vumo::orvix {

using engine::JsonValue;
using platform::PlatformAPI;

namespace {

void ReplaceAll(std::string& s, const std::string& from, const std::string& to) {
    // The search goes on behind the inserted text, so a replacement containing the placeholder
    // cannot loop for ever.
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
}

}  // namespace

// Without a controller the mode is Unknown, for which Endpoint gives no address.
ServiceMode Service::Mode() const {
    Controller* c = Controller::ExistingInstance();
    return c ? c->GetServiceMode() : ServiceMode::Unknown;
}

// A stored address takes precedence over the platform's debug address. Endpoint uses this in Local
// mode only.
std::optional<std::string> Service::BaseUrl() {
    if (engine::PlayerPrefs::HasKey(BaseUrlKey)) return engine::PlayerPrefs::GetString(BaseUrlKey);
    return PlatformAPI::Instance().GetRuntimePlatformData().CrossPromoDebugURL();
}

void Service::SetBaseUrl(const std::string& url) {
    engine::PlayerPrefs::SetString(BaseUrlKey, url);
}

bool Service::IsAllowedAddress(const std::string& url) {
    // The web request's own rule, on the host as the request will see it (not what the text
    // starts with: "http://localhost:80@elsewhere" goes elsewhere).
    engine::WebAddress address;
    return engine::WebAddress::Parse(url, address) && engine::WebAddress::IsAllowed(address);
}

// Joins the base address for the current mode with a path that begins with a slash. No result
// means that the mode is unknown or that the address is absent, empty or refused; LoadConfig and
// LoadPromo turn that into an error.
std::optional<std::string> Service::Endpoint(const char* path) const {
    const auto& data = PlatformAPI::Instance().GetRuntimePlatformData();
    std::optional<std::string> base;
    switch (Mode()) {
        case ServiceMode::Local:
            base = BaseUrl();
            break;
        case ServiceMode::Debug:
            base = data.CrossPromoDebugURL();
            break;
        case ServiceMode::Release:
            base = data.CrossPromoReleaseURL();
            break;
        default:
            return std::nullopt;
    }
    // Trailing slashes are dropped next, so a base ending in "//" still joins the path with a
    // single slash. A base made only of slashes ends up empty and fails the address check.
    if (!base || base->empty()) return std::nullopt;
    while (!base->empty() && base->back() == '/') base->pop_back();
    if (!IsAllowedAddress(*base)) {
        engine::Log::Warning(
            "Cross-promotion service refused: only HTTPS (or HTTP to this machine) "
            "is asked: " +
            *base);
        return std::nullopt;
    }
    return *base + path;
}

std::optional<std::string> Service::ConfigUrl() const {
    return Endpoint("/api/appList");
}
std::optional<std::string> Service::PromoUrl() const {
    return Endpoint("/api/titleTile");
}

void Service::Load() {
    // After Complete or Error this does nothing until Clear has run.
    if (State != ServiceState::Unknown) return;
    sequence_ = StartCoroutine(LoadSequence());
}

// Stopping the coroutine first keeps it from resuming on a request that is disposed in the next
// step. The data and Error go too, so readers see the same state as before the first load.
void Service::Clear() {
    if (sequence_) StopCoroutine(sequence_);
    sequence_ = {};
    if (request_) request_->Dispose();
    request_.reset();
    ConfigData.reset();
    PromoData.reset();
    Error.reset();
    State = ServiceState::Unknown;
    Timestamp = 0;
}

// Only records the failure. LoadSequence raises OnError later, once the stage that failed has
// returned.
void Service::Fail(std::string error) {
    Error = std::move(error);
    State = ServiceState::Error;
}

std::string Service::ConfigRequestBody() {
    JsonValue body = JsonValue::object();
    body["platform"] =
        platform::VendorName(PlatformAPI::Instance().GetRuntimePlatformData().Vendor());
    body["vumoorvix_sdk_version"] = Version::Current();
    return engine::Json::Compact(body);
}

// Throws if there is no Native to describe the device; LoadPromo catches that and leaves the load
// unfinished. The apps passed in should already have been through the installed check, as they are
// sent as given.
std::string Service::PromoRequestBody(const std::vector<App>& apps) {
    Controller* c = Controller::ExistingInstance();
    Native* n = c ? c->native() : nullptr;
    if (!n) throw std::runtime_error("The host services are not running.");
    JsonValue body = JsonValue::object();
    body["total_memory"] = n->TotalMemory();
    body["bundle_id"] = n->BundleId();
    body["bundle_version"] = n->BundleVersion();
    body["bundle_version_code"] = n->BundleVersionCode();
    body["apps"] = App::ListToJson(apps);
    body["internet_connection_type"] = n->InternetConnectionType();
    body["language"] = n->Language();
    body["locale"] = n->Locale();
    body["operating_system"] = n->OperatingSystem();
    body["operating_system_version"] = n->OperatingSystemVersion();
    body["platform"] =
        platform::VendorName(PlatformAPI::Instance().GetRuntimePlatformData().Vendor());
    // The feature names come from the host and are renamed to snake case to match the other keys
    // of the body.
    body["platform_features"] =
        engine::JsonNaming::RenameKeys(n->PlatformFeatures(), engine::JsonNaming::SnakeCaseHook());
    body["region"] = n->Region();
    body["screen_density"] = n->ScreenDensity();
    body["screen_orientation"] = Native::OrientationName(n->ScreenOrientation());
    body["screen_height"] = n->ScreenHeight();
    body["screen_width"] = n->ScreenWidth();
    body["screen_adjusted_height"] = n->ScreenAdjustedHeight();
    body["screen_adjusted_width"] = n->ScreenAdjustedWidth();
    body["time_zone"] = n->TimeZone();
    body["url_scheme"] = n->UrlScheme();
    body["vendor_id"] = n->VendorId();
    body["company_name"] = CompanyNameSent;
    body["vumoorvix_sdk_version"] = Version::Current();
    body["android_device_architecture"] = n->AndroidDeviceArchitecture();
    return engine::Json::Compact(body);
}

// Without response headers the message says so and gives just the request's error; otherwise it
// lists each header on a line of its own. The config and promo texts differ by one space before
// "Actual".
std::string Service::DownloadError(bool config, const engine::WebRequest& request) {
    const auto& headers = request.GetResponseHeaders();
    const char* what = config ? "config" : "promo";
    if (headers.empty())
        return engine::Format(
            "Could not download {} data.\n-> No response headers. \n->Actual "
            "Error: {}",
            what, request.error());
    std::string h = "{\n";
    for (const auto& [name, value] : headers) h += "\t" + name + " = " + value + "\n";
    h += "}\n";
    return engine::Format(config ? "Could not download {} data.\n-> Response Header: {}\n->Actual "
                                   "Error: {}"
                                 : "Could not download {} data.\n-> Response Header: {}\n-> Actual "
                                   "Error: {}",
                          what, h, request.error());
}

engine::Routine Service::LoadSequence() {
    // Gives the controller one frame to settle the mode. If it is still unknown after that,
    // Endpoint yields nothing and the load ends in Error.
    if (Mode() == ServiceMode::Unknown) co_await engine::NextFrame();
    State = ServiceState::Loading;
    Timestamp = 0;
    co_await LoadConfig();
    // A failed config stage has set Error, so the promo request is not sent.
    if (State == ServiceState::Loading) co_await LoadPromo();
    // A host failure in the installed check leaves the load unfinished until it is cleared.
    if (State == ServiceState::Loading && !PromoData) co_return;
    // Emptied before the events are raised, so a handler that calls Clear does not stop this
    // coroutine while it is running.
    sequence_ = {};
    if (State == ServiceState::Error) {
        Timestamp = 0;
        // Without an address the game is simply offline, which is no fault.
        if (!ConfigUrl())
            engine::Log::Info("Cross-promotion service: offline (" + Error.value_or("") + ")");
        else
            engine::Log::Warning("Cross-promotion service: " + Error.value_or(""));
        OnError.Raise(this);
    } else {
        // State and Timestamp are set before the event, so a handler sees the final values and a
        // Clear made inside it is not overwritten.
        State = ServiceState::Complete;
        Timestamp = static_cast<float>(engine::Time::realtimeSinceStartup);
        OnComplete.Raise(this);
    }
}

// Takes both strings by value because the coroutine's frame must own them across its wait. It
// judges no outcome: on return request_ is either done or null, and the caller checks for null and
// then for an error.
engine::Routine Service::Exchange(std::string url, std::string body) {
    request_ = engine::WebRequest::Post(url, std::move(body), "application/json");
    // The time limit and the size limit are set before Send so that they are in place when the
    // request starts.
    request_->SetTimeout(requestTimeout);
    request_->SetMaxBodyBytes(kMaxAnswerBytes);
    request_->Send();
    // The wait reads the member: a shared handle copied into the awaited predicate does not
    // survive GCC 12's coroutine frames intact.
    co_await engine::WaitUntil([this] { return !request_ || request_->isDone(); });
}

engine::Routine Service::LoadConfig() {
    std::optional<std::string> url = ConfigUrl();
    if (!url) {
        Fail("Could not retrieve a valid ConfigUrl");
        co_return;
    }
    co_await Exchange(*url, ConfigRequestBody());
    if (!request_) co_return;
    // Moving the handle out leaves request_ null, so the next stage starts with an empty member
    // and this function does the disposing.
    std::shared_ptr<engine::WebRequest> r = std::move(request_);
    if (!r->error().empty()) {
        Fail(DownloadError(true, *r));
    } else {
        try {
            // The list is parsed into a local first, so an answer that fails to parse leaves no
            // half-filled ConfigData behind.
            ServiceConfigData config;
            config.Apps = App::ListFromJson(r->text());
            ConfigData = std::move(config);
        } catch (const std::exception& e) {
            ConfigData.reset();
            Fail(engine::Format("Could not parse config data: {}", e.what()));
        }
    }
    r->Dispose();
}

engine::Routine Service::LoadPromo() {
    Controller* c = Controller::ExistingInstance();
    Native* n = c ? c->native() : nullptr;
    std::vector<App> apps;
    std::string body;
    try {
        // A missing host is thrown into the same handler as a failed check, so both leave State at
        // Loading and neither raises an event.
        if (!n) throw std::runtime_error("The host services are not running.");
        apps = n->CheckAppsAvailability(ConfigData ? ConfigData->Apps : std::vector<App>{});
        ConfigData->Apps = apps;
        body = PromoRequestBody(apps);
    } catch (const std::exception& e) {
        // The host could not tell: the load stays unfinished until the controller clears it.
        engine::Log::Warning(std::string("Cross-promotion service: the installed check failed: ") +
                             e.what());
        co_return;
    }
    // Asked for again here because the mode or the address may have changed while the config
    // request was under way.
    std::optional<std::string> url = PromoUrl();
    if (!url) {
        Fail("Could not retrieve a valid PromoUrl");
        co_return;
    }
    co_await Exchange(*url, std::move(body));
    if (!request_) co_return;
    std::shared_ptr<engine::WebRequest> r = std::move(request_);
    if (!r->error().empty()) {
        Fail(DownloadError(false, *r));
    } else {
        // The answer is logged as the service wrote it, but never more than a line's worth.
        std::string shown = r->text().substr(0, 512);
        engine::Log::Info("LoadPromoDataAsync API call returned OK: " + shown);
        try {
            ServicePromoData promo = ServicePromoData::FromJson(r->text());
            // Both addresses may contain the placeholder for the game's asset folder. It is filled
            // in before PromoData is set, so readers such as Promo::ImageUrl get the finished
            // address.
            ReplaceAll(promo.ImageUrl, "%streamingAssetsPath%",
                       engine::Application::streamingAssetsPath);
            ReplaceAll(promo.PageUrl, "%streamingAssetsPath%",
                       engine::Application::streamingAssetsPath);
            PromoData = std::move(promo);
        } catch (const std::exception& e) {
            PromoData.reset();
            Fail(engine::Format("Could not parse promo data: {}", e.what()));
        }
    }
    // Disposed last because the error, headers and text are read from the request above, on the
    // failing path as well.
    r->Dispose();
}

}  // namespace vumo::orvix
