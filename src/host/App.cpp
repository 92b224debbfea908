/*
 * Converts app records to and from JSON, singly and as lists. The list functions build on the
 * single-record ones, so the field names are kept in ToJson and FromJson alone.
 */
#include "src/host/App.h"

#include "engine/json/JsonError.h"
#include "engine/json/JsonReader.h"
#include "engine/json/JsonWriter.h"

namespace vumo::orvix {

using engine::JsonNaming;
using engine::JsonReader;
using engine::JsonValue;

JsonValue App::ToJson() const {
    engine::JsonWriter w(JsonNaming::SnakeCaseHook());
    w.Set("BundleId", BundleId)
        .Set("Name", Name)
        .Set("Installed", Installed)
        .Set("UrlScheme", UrlScheme)
        .Set("CompanyName", CompanyName);
    return w.value();
}

App App::FromJson(const JsonValue& value) {
    // Uses the same naming hook as ToJson; the two must change together or written records no
    // longer read back.
    JsonReader r(value, JsonNaming::SnakeCaseHook());
    App app;
    app.BundleId = r.Get<std::string>("BundleId");
    app.Name = r.Get<std::string>("Name");
    app.Installed = r.Get<bool>("Installed");
    app.UrlScheme = r.Get<std::string>("UrlScheme");
    app.CompanyName = r.Get<std::string>("CompanyName");
    return app;
}

std::string App::ListToJson(const std::vector<App>& apps) {
    JsonValue list = JsonValue::array();
    for (const App& a : apps) list.push_back(a.ToJson());
    return engine::Json::Compact(list);
}

std::vector<App> App::ListFromJson(std::string_view text) {
    JsonValue list = engine::Json::Parse(text);
    // An empty array passes and gives an empty list; other kinds of value are refused here with
    // the kind named in the message.
    if (!list.is_array())
        throw engine::JsonError("Expected a JSON array of apps but found " +
                                engine::Json::KindName(list) + ".");
    std::vector<App> apps;
    // One bad record throws out of the loop, so the caller gets the full list or none of it.
    for (const JsonValue& item : list) apps.push_back(FromJson(item));
    return apps;
}

}  // namespace vumo::orvix
