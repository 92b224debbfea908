/*
 * Pins down the JSON layer: key naming, writing, typed reading and the errors for bad input. A
 * naming hook given to a writer renames the keys it puts out; given to a reader, it turns the
 * property name asked for into the key to look up. Lookups ignore case with or without a hook.
 * Failed reads and parses throw JsonError, while an absent optional key yields a fallback.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/json/Json.h"
#include "engine/json/JsonNaming.h"
#include "engine/json/JsonReader.h"
#include "engine/json/JsonWriter.h"

using engine::Json;
using engine::JsonError;
using engine::JsonNaming;
using engine::JsonReader;
using engine::JsonValue;
using engine::JsonWriter;

// Each capital after the first character gets an underscore before it and is lowered; other
// characters pass through. A space therefore stays and is followed by an underscore, and a run of
// capitals is split letter by letter, so URL becomes u_r_l.
TEST(SnakeCase, NamesOfTheWireFormat) {
    struct Case {
        const char* name;
        const char* key;
    };
    const Case cases[] = {
        {"BundleVersionCode", "bundle_version_code"},
        {"VumoorvixSdkVersion", "vumoorvix_sdk_version"},
        {"Location Service", "location _service"},
        {"Has Camera", "has _camera"},
        {"Accelerometer", "accelerometer"},
        {"image_url", "image_url"},
        {"platform", "platform"},
        {"URL", "u_r_l"},
        {"", ""},
        {"X", "x"},
    };
    for (const auto& c : cases) EXPECT_EQ(JsonNaming::SnakeCase(c.name), c.key) << c.name;
}

TEST(JsonWriter, KeepsOrderRenamesNestedMapsAndLeavesStringsAlone) {
    // Filled separately with unconverted keys, so the test shows that the writer's hook reaches
    // into nested objects.
    JsonValue features = JsonValue::object();
    features["Accelerometer"] = "false";
    features["Location Service"] = "true";
    JsonWriter w(JsonNaming::SnakeCaseHook());
    w.Set("TotalMemory", 2048)
        .Set("BundleId", "com.vumokesh.tiko")
        .Set("Apps", "[{\"BundleId\":\"x\"}]")
        .Set("PlatformFeatures", features)
        .Set("ScreenDensity", 320.5);
    // Only keys are renamed. Apps holds JSON as a plain string, so its inner BundleId keeps its
    // spelling and its quotes are escaped.
    EXPECT_EQ(w.ToString(),
              "{\"total_memory\":2048,\"bundle_id\":\"com.vumokesh.tiko\","
              "\"apps\":\"[{\\\"BundleId\\\":\\\"x\\\"}]\","
              "\"platform_features\":{\"accelerometer\":\"false\",\"location _service\":\"true\"},"
              "\"screen_density\":320.5}");
}

TEST(JsonWriter, WithoutHookKeepsPropertyNames) {
    JsonValue list = JsonValue::array();
    // With no hook the names go out exactly as passed to Set.
    JsonWriter setting;
    setting.Set("Name", "parents_enabled").Set("Type", 1).Set("DefaultValue", true);
    list.push_back(setting.value());
    EXPECT_EQ(Json::Compact(list),
              "[{\"Name\":\"parents_enabled\",\"Type\":1,\"DefaultValue\":true}]");
}

TEST(JsonReader, MatchesKeysThroughHookAndWithoutCase) {
    // IMAGE_URL needs both steps: ImageUrl becomes image_url through the hook, then matches
    // regardless of case.
    auto r = JsonReader::Parse(R"({"IMAGE_URL": "a.png", "page_url": "p", "campaign_id": 12,
                                   "installed": true})",
                               JsonNaming::SnakeCaseHook());
    EXPECT_EQ(r.Require<std::string>("ImageUrl"), "a.png");
    EXPECT_EQ(r.Require<std::string>("PageUrl"), "p");
    // A number where a string is expected reads as its text.
    EXPECT_EQ(r.Get<std::string>("CampaignId"), "12");
    EXPECT_TRUE(r.Get<bool>("Installed"));
    EXPECT_EQ(r.Get<std::string>("PromoId", "none"), "none");
    EXPECT_FALSE(r.Has("PromoId"));
}

// Messages must quote the key as the hook spelled it, so PageUrl is reported as 'page_url'. This
// covers a missing required key as well as values of the wrong type.
TEST(JsonReader, FailuresNameTheKey) {
    auto r = JsonReader::Parse(R"({"image_url": "a", "count": "many", "flag": [1]})",
                               JsonNaming::SnakeCaseHook());
    struct Case {
        std::function<void()> read;
        const char* fragment;
    };
    const Case cases[] = {
        {[&] { r.Require<std::string>("PageUrl"); }, "'page_url' not found"},
        {[&] { r.Get<int>("Count"); }, "'count'"},
        {[&] { r.Get<bool>("Flag"); }, "'flag'"},
        {[&] { r.Object("ImageUrl"); }, "'image_url'"},
    };
    for (const auto& c : cases) {
        try {
            c.read();
            // Reached only when the read returned normally, which would otherwise pass unnoticed.
            ADD_FAILURE() << "no error for " << c.fragment;
        } catch (const JsonError& e) {
            EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
        }
    }
    // Cut-off text fails, and so does a root of the wrong kind: Parse wants an object and
    // ParseArray an array.
    EXPECT_THROW(JsonReader::Parse("{\"a\": "), JsonError);
    EXPECT_THROW(JsonReader::Parse("[1, 2]"), JsonError);
    EXPECT_THROW(JsonReader::ParseArray("{}"), JsonError);
}

// Has no named value beyond None and is used with an empty name table, so only the numeric path of
// GetEnum is exercised.
enum class Kind { None };

// Numbers a record field cannot hold are errors, never a wrapped or infinite value.
TEST(JsonReader, NumbersOutOfTheFieldsRangeAreRefused) {
    // The values sit just past a limit where a plain cast would go wrong: 4294967297 is 2^32 + 1
    // and would wrap to 1 in a 32-bit int, and 18446744073709551615 is 2^64 - 1, which would
    // become -1 as int64. No hook is passed; Huge finds huge by ignoring case.
    auto r = JsonReader::Parse(R"({"huge": 18446744073709551615, "wide": 4294967297,
                                   "big": 1e300, "whole": 3.0, "text": "1e300", "nan": "nan",
                                   "low": -9223372036854775808, "vendor": 4294967298})");
    struct Case {
        const char* name;
        std::function<void()> read;
    };
    const Case cases[] = {
        {"unsigned beyond int64", [&] { r.Get<int64_t>("Huge"); }},
        {"unsigned beyond int", [&] { r.Get<int>("Huge"); }},
        {"beyond int", [&] { r.Get<int>("Wide"); }},
        {"beyond float", [&] { r.Get<float>("Big"); }},
        {"text beyond float", [&] { r.Get<float>("Text"); }},
        {"NaN as text", [&] { r.Get<double>("Nan"); }},
        {"int64 minimum as int", [&] { r.Get<int>("Low"); }},
        {"enumeration beyond int",
         [&] { r.GetEnum("Vendor", std::vector<std::pair<const char*, Kind>>{}, Kind::None); }},
    };
    for (const auto& c : cases) EXPECT_THROW(c.read(), JsonError) << c.name;
    // The other side of the rule: a fraction of zero is accepted for an int, the int64 minimum
    // itself fits, and a bool only asks whether the number is non-zero, so size does not matter.
    EXPECT_EQ(r.Get<int>("Whole"), 3);
    EXPECT_EQ(r.Get<int64_t>("Low"), INT64_MIN);
    EXPECT_EQ(r.Get<double>("Big"), 1e300);
    EXPECT_TRUE(r.Get<bool>("Huge"));

    // Beyond a double, and nesting deep enough to exhaust the stack of whoever walks it.
    EXPECT_THROW(Json::Parse("[1e400]"), JsonError);
    EXPECT_THROW(Json::Parse(std::string(100000, '[') + std::string(100000, ']')), JsonError);
    // The depth limit is inclusive: exactly kMaxDepth nested arrays still parse.
    EXPECT_NO_THROW(
        Json::Parse(std::string(Json::kMaxDepth, '[') + std::string(Json::kMaxDepth, ']')));
}

// The numbers have gaps, so a value cannot be mistaken for its position in the name table.
enum class Vendor { Unknown = 0, GooglePlay = 2, Panasonic = 15 };

TEST(JsonReader, EnumerationsByNameOrNumber) {
    const std::vector<std::pair<const char*, Vendor>> names = {{"Unknown", Vendor::Unknown},
                                                               {"GooglePlay", Vendor::GooglePlay},
                                                               {"Panasonic", Vendor::Panasonic}};
    // Four spellings of one value: its name, its number, its name in another case, and its number
    // as text.
    const char* texts[] = {R"({"vendor": "Panasonic"})", R"({"Vendor": 15})",
                           R"({"VENDOR": "panasonic"})", R"({"vendor": "15"})"};
    for (const char* text : texts)
        EXPECT_EQ(JsonReader::Parse(text).GetEnum("Vendor", names, Vendor::Unknown),
                  Vendor::Panasonic)
            << text;
    // An absent key gives the fallback, but a name that is present and unknown is an error and
    // must not quietly turn into Unknown.
    EXPECT_EQ(JsonReader::Parse("{}").GetEnum("Vendor", names, Vendor::Unknown), Vendor::Unknown);
    EXPECT_THROW(
        JsonReader::Parse(R"({"vendor": "Atari"})").GetEnum("Vendor", names, Vendor::Unknown),
        JsonError);
}

TEST(JsonReader, NestedRecordsAndArraysKeepTheHook) {
    auto apps =
        JsonReader::ParseArray(R"([{"bundle_id": "a", "url_scheme": "sa"}, {"BUNDLE_ID": "b"}])",
                               JsonNaming::SnakeCaseHook());
    // Each element is a reader of its own and must carry the hook, or UrlScheme would not find
    // url_scheme.
    ASSERT_EQ(apps.size(), 2u);
    EXPECT_EQ(apps[0].Get<std::string>("UrlScheme"), "sa");
    EXPECT_EQ(apps[1].Get<std::string>("BundleId"), "b");

    // Parsed without a hook, so the nested readers match by ignoring case alone.
    auto data = JsonReader::Parse(
        R"({"Settings": [{"key": "parents_enabled", "TYPE": 0}], "Mode": {"x": 1}})");
    auto settings = data.Objects("settings");
    ASSERT_EQ(settings.size(), 1u);
    EXPECT_EQ(settings[0].Get<std::string>("Key"), "parents_enabled");
    // The fallback of 3 differs from the stored 0, which proves that a zero is not taken for a
    // missing key.
    EXPECT_EQ(settings[0].Get<int>("Type", 3), 0);
    EXPECT_EQ(data.Object("mode").Get<int>("X"), 1);
    // A missing array reads as an empty list rather than an error.
    EXPECT_TRUE(data.Objects("Missing").empty());
}

TEST(Json, CompactWritesOneLineAndSurvivesBadUtf8) {
    // The bytes C3 A9 are a valid two-byte character and survive. FF can never occur in UTF-8, so
    // it is written as the replacement character EF BF BD instead of making the whole write fail.
    // Key b stays ahead of a because insertion order is kept.
    JsonValue v = {{"b", 1}, {"a", {1, 2}}, {"s", std::string("caf\xC3\xA9 \xFF")}};
    EXPECT_EQ(Json::Compact(v), "{\"b\":1,\"a\":[1,2],\"s\":\"caf\xC3\xA9 \xEF\xBF\xBD\"}");
}
