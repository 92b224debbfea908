/*
 * Supplies the local calendar date unless an override is set, in which case Today returns that
 * instead. The override is one process-wide value without a lock.
 */
#include "engine/core/DateTime.h"

#include <chrono>
#include <cstdio>
#include <optional>

namespace engine {
namespace {
std::optional<Date>& Override() {
    static std::optional<Date> value;
    return value;
}
}  // namespace

bool DateTime::Parse(const std::string& isoDate, Date& out) {
    int y = 0, m = 0, d = 0;
    char tail = 0;
    // Exactly 3 means that nothing follows the day; "2024-01-05x" would give 4.
    if (std::sscanf(isoDate.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &tail) != 3) return false;
    // The widths in the pattern are only maximums: "2024-1-5" also yields 3 fields, but has 8
    // characters.
    if (isoDate.size() != 10) return false;
    std::chrono::year_month_day ymd{std::chrono::year(y),
                                    std::chrono::month(static_cast<unsigned>(m)),
                                    std::chrono::day(static_cast<unsigned>(d))};
    // Turns away dates the calendar lacks, such as 2023-02-29.
    if (!ymd.ok()) return false;
    out = {y, m, d};
    return true;
}

bool DateTime::SetOverride(const std::string& isoDate) {
    Date d;
    if (!Parse(isoDate, d)) return false;
    Override() = d;
    return true;
}

void DateTime::ClearOverride() {
    Override().reset();
}

Date DateTime::Today() {
    if (Override()) return *Override();
    auto now = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    // tm counts years from 1900 and months from 0.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

}  // namespace engine
