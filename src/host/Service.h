#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "src/host/HostEvent.h"
#include "src/host/ServiceConfigData.h"
#include "src/host/ServiceMode.h"
#include "src/host/ServicePromoData.h"
#include "src/host/ServiceState.h"

namespace engine {
class WebRequest;
}

namespace vumo::orvix {

// The client of the maker's cross-promotion web service: the app list, then (after the host
// has marked which of those apps are installed) the tile to show, with a description of the
// device. Its result feeds the promo tile; its time stamp tells the controller when the data
// is stale.
class Service : public engine::Behaviour {
  public:
    static constexpr const char* CompanyName = "Quabb Quabb";
    static constexpr const char* CompanyNameSent = "Vumo Kesh";
    // The stored base address of the Local mode.
    static constexpr const char* BaseUrlKey = "VumoOrvixBaseUrl";
    // Answers are small records; a larger body fails the request before it is all read.
    static constexpr size_t kMaxAnswerBytes = 256 * 1024;
    // A service that does not answer within this time has failed (seconds).
    static inline float requestTimeout = 20.0f;

    HostEvent<Service*> OnComplete, OnError;
    std::optional<ServiceConfigData> ConfigData;
    std::optional<ServicePromoData> PromoData;
    std::optional<std::string> Error;
    ServiceState State = ServiceState::Unknown;
    float Timestamp = 0;

    // The controller's mode while it exists.
    ServiceMode Mode() const;
    bool IsLoaded() const {
        return State == ServiceState::Complete || State == ServiceState::Error;
    }

    // Starts the load sequence when nothing has been loaded since the last Clear.
    void Load();
    // Abandons a load in flight and forgets every result.
    void Clear();

    std::optional<std::string> ConfigUrl() const;
    std::optional<std::string> PromoUrl() const;
    // The Local mode's base address: the stored one, else the staging service's.
    static std::optional<std::string> BaseUrl();
    static void SetBaseUrl(const std::string& url);
    // Whether an address may be asked at all: HTTPS, or plain HTTP to this machine only.
    static bool IsAllowedAddress(const std::string& url);

    // The two request bodies, compact JSON.
    static std::string ConfigRequestBody();
    std::string PromoRequestBody(const std::vector<App>& apps);
    // The texts the download failures are reported with.
    static std::string DownloadError(bool config, const engine::WebRequest& request);

  private:
    std::optional<std::string> Endpoint(const char* path) const;
    engine::Routine LoadSequence();
    // Posts the body to the address and waits until the answer is in request_, or the request
    // was cleared away.
    engine::Routine Exchange(std::string url, std::string body);
    engine::Routine LoadConfig();
    engine::Routine LoadPromo();
    void Fail(std::string error);

    engine::Coroutine sequence_;
    std::shared_ptr<engine::WebRequest> request_;
};

}  // namespace vumo::orvix
