/*
 * Parses a host answer into status, payload and error text, and later matches the status to
 * whichever enumeration the caller asks for. Parsing does not throw on bad JSON but records the
 * reason in the error, leaving the status empty so that every lookup yields nothing.
 */
#include "src/host/camera/NativeResponse.h"

#include <array>
#include <charconv>

#include "engine/json/Json.h"
#include "engine/json/JsonError.h"

namespace vumo::camera {
namespace {

// The position in the list is the enumeration's value, so the names must be listed in numeric
// order without gaps.
template <class E, size_t N>
std::optional<E> Member(const std::string& status, const std::array<const char*, N>& names) {
    for (size_t i = 0; i < N; ++i)
        if (status == names[i]) return static_cast<E>(i);
    int number = -1;
    const char* end = status.data() + status.size();
    auto [ptr, ec] = std::from_chars(status.data(), end, number);
    // The whole text must be a number within the list. With four names "3" gives the last member,
    // while "4", "-1" and "3x" give nothing.
    if (!status.empty() && ec == std::errc() && ptr == end && number >= 0 &&
        number < static_cast<int>(N))
        return static_cast<E>(number);
    return std::nullopt;
}

// Text as it is, numbers as their decimal digits; anything else counts as missing.
std::string TextOf(const engine::JsonValue& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end()) return {};
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number_integer()) return std::to_string(it->get<long long>());
    return {};
}

}  // namespace

NativeResponse NativeResponse::Parse(std::string_view json) {
    NativeResponse r;
    engine::JsonValue value;
    try {
        value = engine::Json::Parse(json);
    } catch (const engine::JsonError& e) {
        r.error = e.what();
        return r;
    }
    if (!value.is_object()) {
        r.error = "the answer is " + engine::Json::KindName(value) + ", not an object";
        return r;
    }
    // A numeric status becomes text here, so 3 and "3" are later matched alike.
    r.status = TextOf(value, "status");
    r.payload = TextOf(value, "payload");
    // The payload read above is kept even when the status is missing.
    if (r.status.empty()) r.error = "the answer has no status";
    return r;
}

std::optional<SaveState> NativeResponse::saveState() const {
    return Member<SaveState>(status, std::array{"Failed", "Busy", "Denied", "Success"});
}

std::optional<LoadState> NativeResponse::loadState() const {
    return Member<LoadState>(status, std::array{"Failed", "Busy", "Cancelled", "Success"});
}

std::optional<AccessState> NativeResponse::accessState() const {
    return Member<AccessState>(status, std::array{"Authorized", "Denied", "NotRequested"});
}

}  // namespace vumo::camera
