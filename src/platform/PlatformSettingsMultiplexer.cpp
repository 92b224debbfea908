/*
 * Loads every vendor's product configurations from one JSON resource and finds the one that
 * matches the running build. Instance reads the resource once and keeps the result in a file-local
 * state, FromJson builds a holder per vendor and files it under the vendor's number, and
 * GetProductInfoFromPlatformData searches that holder by configuration id. Once OnApplicationQuit
 * has run, Instance returns null until the state is reset.
 */
#include "src/platform/PlatformSettingsMultiplexer.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/json/JsonError.h"
#include "engine/json/JsonReader.h"
#include "engine/resources/Resources.h"
#include "engine/storage/File.h"
#include "src/platform/AndroidProductInfo.h"
#include "src/platform/GooglePlayProductInfo.h"
#include "src/platform/WindowsProductInfo.h"
#include "src/platform/iOSProductInfo.h"

namespace vumo::platform {
namespace {

// A null instance alone can't tell "not read yet" from "read and failed"; tried makes that
// difference.
struct State {
    std::shared_ptr<PlatformSettingsMultiplexer> instance;
    bool tried = false;
    bool quitting = false;
};

State& S() {
    static State s;
    // The static initializer registers the reset once, on the first call. The reset puts all three
    // flags and pointers back, so quitting is cleared too and the resource may be read again.
    static bool registered = [] {
        engine::RegisterStaticReset(&s, [] { s = State(); });
        return true;
    }();
    (void)registered;
    return s;
}

// Picks the class whose Read knows the kind's extra fields. An empty kind gives the plain record;
// an unknown one throws, which rejects the whole resource and not just that entry.
std::shared_ptr<ProductInfo> MakeProductInfo(const std::string& kind) {
    if (kind == "GooglePlay") return std::make_shared<GooglePlayProductInfo>();
    if (kind == "Android") return std::make_shared<AndroidProductInfo>();
    if (kind == "iOS") return std::make_shared<iOSProductInfo>();
    if (kind == "Windows") return std::make_shared<WindowsProductInfo>();
    if (kind.empty() || kind == "Product") return std::make_shared<ProductInfo>();
    throw engine::JsonError("Unknown product info kind '" + kind + "'.");
}

}  // namespace

std::shared_ptr<PlatformSettingsMultiplexer> PlatformSettingsMultiplexer::Instance() {
    State& s = S();
    if (s.quitting) return nullptr;
    if (s.instance || s.tried) return s.instance;
    // Set before the read, so a failure isn't repeated and logged on each later call.
    s.tried = true;
    std::string file = engine::Resources::FindFile(kResourceName, {".json"});
    std::string text, error = "there is no such resource";
    if (!file.empty() && engine::File::ReadAllText(file, text, &error)) {
        try {
            s.instance = FromJson(text);
            return s.instance;
        } catch (const engine::JsonError& e) {
            error = e.what();
        }
    }
    engine::Log::Error(std::string("Couldn't read the product information ") + kResourceName +
                       ": " + error);
    return nullptr;
}

std::shared_ptr<PlatformSettingsMultiplexer> PlatformSettingsMultiplexer::FromJson(
    std::string_view text) {
    auto m = std::make_shared<PlatformSettingsMultiplexer>();
    engine::JsonReader r = engine::JsonReader::Parse(text);
    std::vector<std::pair<std::string_view, Vendor>> names;
    for (size_t i = 0; i < kVendorNames.size(); ++i)
        names.emplace_back(kVendorNames[i], static_cast<Vendor>(i));
    for (const engine::JsonReader& h : r.Objects("Prefabs")) {
        auto holder = std::make_shared<PlatformSettingsPrefab>();
        holder->m_Platform = h.GetEnum("m_Platform", names, Vendor::Unknown);
        for (const engine::JsonReader& p : h.Objects("ProductInfos")) {
            auto info = MakeProductInfo(p.Get<std::string>("Kind"));
            // Read is virtual, so the kind's own fields are filled along with the shared ones.
            info->Read(p);
            holder->ProductInfos.push_back(std::move(info));
        }
        // Copied out first because argument evaluation order is unspecified: the holder could be
        // moved from before m_Platform is read.
        Vendor vendor = holder->m_Platform;
        m->SetPrefab(vendor, std::move(holder));
    }
    return m;
}

void PlatformSettingsMultiplexer::UseInstance(std::shared_ptr<PlatformSettingsMultiplexer> i) {
    State& s = S();
    s.instance = std::move(i);
    // Also stops the resource from being read when a null instance is given; Instance then returns
    // that null.
    s.tried = true;
}

void PlatformSettingsMultiplexer::OnApplicationQuit() {
    State& s = S();
    s.quitting = true;
    // Drops only this reference; callers still holding the pointer keep the object alive.
    s.instance.reset();
}

std::shared_ptr<PlatformSettingsPrefab> PlatformSettingsMultiplexer::GetPrefab(Vendor v) const {
    // A negative number turns into a huge size_t, so the one upper bound check rejects it as well.
    auto n = static_cast<size_t>(v);
    if (v == Vendor::Unknown || n >= prefabs_.size()) return nullptr;
    return prefabs_[n];
}

void PlatformSettingsMultiplexer::SetPrefab(Vendor v, std::shared_ptr<PlatformSettingsPrefab> h) {
    auto n = static_cast<size_t>(v);
    // A vendor outside the table is ignored, and a second holder for the same vendor replaces the
    // first.
    if (n < prefabs_.size()) prefabs_[n] = std::move(h);
}

std::shared_ptr<ProductInfo> PlatformSettingsMultiplexer::GetProductInfoFromPlatformData(
    const PlatformData& data) const {
    auto holder = GetPrefab(data.Vendor());
    size_t count = 0;
    if (holder) {
        count = holder->ProductInfos.size();
        // These are optionals: two absent ids match each other, but an absent id does not match an
        // empty one. The first match wins.
        for (const auto& info : holder->ProductInfos)
            if (info && info->ConfigurationId == data.ConfigurationId()) return info;
    }
    // The count is 0 both for a vendor without a holder and for a holder without records.
    throw std::runtime_error("Could not find product info with with config id " +
                             data.ConfigurationId().value_or("") +
                             ". Prefabs search: " + std::to_string(count));
}

}  // namespace vumo::platform
