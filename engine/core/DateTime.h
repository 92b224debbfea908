#pragma once

#include <string>

namespace engine {

struct Date {
    int year = 1970, month = 1, day = 1;
};

// Today's date from the system clock, or the one given on the command line (--date), so that
// seasonal content can be tried on any day.
class DateTime {
  public:
    static Date Today();
    // "YYYY-MM-DD"; returns false and changes nothing for anything else.
    static bool SetOverride(const std::string& isoDate);
    static void ClearOverride();
    static bool Parse(const std::string& isoDate, Date& out);
};

}  // namespace engine
