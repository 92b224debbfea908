/*
 * Turns the promo record into JSON and back, with the same naming hook both ways so that the keys
 * written are the keys looked for on reading.
 */
#include "src/host/ServicePromoData.h"

#include "engine/json/JsonReader.h"
#include "engine/json/JsonWriter.h"

namespace vumo::orvix {

using engine::JsonNaming;

engine::JsonValue ServicePromoData::ToJson() const {
    engine::JsonWriter w(JsonNaming::SnakeCaseHook());
    w.Set("ImageUrl", ImageUrl)
        .Set("PageUrl", PageUrl)
        .Set("CampaignId", CampaignId)
        .Set("CampaignName", CampaignName)
        .Set("PromoId", PromoId);
    return w.value();
}

ServicePromoData ServicePromoData::FromJson(std::string_view text) {
    engine::JsonReader r = engine::JsonReader::Parse(text, JsonNaming::SnakeCaseHook());
    ServicePromoData d;
    d.ImageUrl = r.Require<std::string>("ImageUrl");
    d.PageUrl = r.Require<std::string>("PageUrl");
    // The ids and the campaign name may be missing without failing the record; a missing address
    // has already thrown above, so no partly filled record is returned.
    d.CampaignId = r.Get<std::string>("CampaignId");
    d.CampaignName = r.Get<std::string>("CampaignName");
    d.PromoId = r.Get<std::string>("PromoId");
    return d;
}

}  // namespace vumo::orvix
