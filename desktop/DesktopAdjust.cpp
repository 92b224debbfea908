/*
 * Turns the positional arguments of two tracking calls into named fields and appends them to the
 * analytics log as one record. Both answer with an empty value; other names go to NoSuchMethod.
 */
#include "desktop/DesktopAdjust.h"

#include "desktop/AnalyticsLog.h"

namespace desktop {

engine::HostValue DesktopAdjust::Answer(const engine::HostCall& call) {
    if (call.name == "trackAdjustEvent") {
        AnalyticsLog::Append({{"attribution", StringArg(call, 0)}});
        return std::monostate{};
    }
    if (call.name == "trackAdjustPurchaseEvent") {
        AnalyticsLog::Append({{"purchase", StringArg(call, 0)},
                              {"revenue", DoubleArg(call, 1)},
                              {"currency", StringArg(call, 2)}});
        return std::monostate{};
    }
    NoSuchMethod(call);
}

}  // namespace desktop
