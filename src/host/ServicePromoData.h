#pragma once

#include <string>
#include <string_view>

#include "engine/json/Json.h"

namespace vumo::orvix {

// What the cross-promotion tile shows and where it leads.
struct ServicePromoData {
    std::string ImageUrl;
    std::string PageUrl;
    std::string CampaignId;
    std::string CampaignName;
    std::string PromoId;

    // The record with snake-case keys ("image_url", "page_url", ...).
    engine::JsonValue ToJson() const;
    // Throws engine::JsonError when the text is not an object, a field has the wrong kind, or
    // "image_url" or "page_url" is missing.
    static ServicePromoData FromJson(std::string_view text);
};

}  // namespace vumo::orvix
