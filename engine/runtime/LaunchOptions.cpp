/*
 * Turns the program's arguments into a LaunchOptions and holds the text that explains them.
 * ParseCommandLine walks the list once from left to right; an option with a value pulls in the
 * next argument, and numbers are converted and range-checked in locals before they are stored. The
 * first bad argument ends the walk with a message, leaving the options before it already set.
 * Optional fields that no argument mentions stay untouched, and Runtime::Run fills in its own
 * defaults where it finds them empty.
 */
#include "engine/runtime/LaunchOptions.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <type_traits>

#include "engine/core/CharConv.h"
#include "engine/core/DateTime.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// The number must fill the whole string, so "12px" fails because reading stops short of the end.
// After a false return out may still have been written, as with "inf", so use it only on true.
template <class T>
bool ParseNumber(const std::string& s, T& out) {
    if (s.empty()) return false;
    const char* end = s.data() + s.size();
    auto r = FromChars(s.data(), end, out);
    if (r.ec != std::errc() || r.ptr != end) return false;
    // "nan" and "inf" read as numbers, but no option means either.
    if constexpr (std::is_floating_point_v<T>) return std::isfinite(out);
    return true;
}

// Splits at the first separator: "1080x1920" gives 1080 and 1920. In "1x2x3" the second half is
// "2x3", which ParseNumber refuses, as it does the empty half of "1080x".
bool ParsePair(const std::string& s, char sep, int& a, int& b) {
    size_t at = s.find(sep);
    if (at == std::string::npos) return false;
    return ParseNumber(s.substr(0, at), a) && ParseNumber(s.substr(at + 1), b);
}

}  // namespace

// The limits here are typed by hand, so they must change together with the constants in
// LaunchOptions.
std::string UsageText() {
    return "usage: tiko [--headless] [--screen 1080x1920] [--dpi 320] [--memory 2048,512]\n"
           "            [--model NAME] [--data-dir DIR] [--pictures-dir DIR] [--assets DIR]\n"
           "            [--seed N] [--date 2026-12-24] [--scene NAME] [--script FILE]\n"
           "            [--fixed-dt 0.0166667] [--clip NAME] [--demo]\n"
           "  --headless      run without a window (EGL surfaceless)\n"
           "  --screen WxH    screen size in pixels, each side from 64 to 8192\n"
           "  --dpi N         screen density, 50 to 1000\n"
           "  --memory S,G    system (128 or more) and graphics memory in MB\n"
           "  --model NAME    device model\n"
           "  --data-dir DIR  documents folder (default $XDG_DATA_HOME/vumo-tiko)\n"
           "  --pictures-dir DIR  album folder root (default ~/Pictures)\n"
           "  --assets DIR    baked assets folder (default: next to the program)\n"
           "  --seed N        random seed\n"
           "  --date D        today's date, YYYY-MM-DD\n"
           "  --scene NAME    first scene\n"
           "  --script FILE   JSON script of touches, waits, screenshots and dumps\n"
           "  --fixed-dt S    fixed frame time in seconds, 0.001 to 0.1\n"
           "  --clip NAME     animation clip for the ClipViewer scene\n"
           "  --demo          play the built-in demo\n";
}

// The list must not start with the program's name, since a plain word matches no branch. When an
// option is repeated, the later value replaces the earlier one.
bool ParseCommandLine(const std::vector<std::string>& args, LaunchOptions& o, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i on, so the loop does not read the value as an option. The next argument is taken
        // whatever it looks like: "--model --headless" sets the model to "--headless".
        auto value = [&](std::string& v) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            v = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--demo") {
            o.demo = true;
        } else if (a == "--help" || a == "-h") {
            // Parsing goes on after this, so a bad option later in the list still fails.
            o.help = true;
        } else if (a == "--screen") {
            if (!value(v)) return false;
            int w = 0, h = 0;
            auto side = [](int n) {
                return n >= LaunchOptions::kMinScreenSide && n <= LaunchOptions::kMaxScreenSide;
            };
            if (!ParsePair(v, 'x', w, h) || !side(w) || !side(h)) {
                error = Format(
                    "--screen expects WIDTHxHEIGHT in pixels, each side from {} to {}, like "
                    "1080x1920, not '{}'",
                    LaunchOptions::kMinScreenSide, LaunchOptions::kMaxScreenSide, v);
                return false;
            }
            // Both sides are set together; Runtime::Run tests just the width before it reads both.
            o.screenWidth = w;
            o.screenHeight = h;
        } else if (a == "--dpi") {
            if (!value(v)) return false;
            float d = 0;
            // The range test relies on ParseNumber refusing NaN, which would compare false against
            // both limits and pass.
            if (!ParseNumber(v, d) || d < LaunchOptions::kMinDpi || d > LaunchOptions::kMaxDpi) {
                error = Format("--dpi expects dots per inch from {} to {}, not '{}'",
                               LaunchOptions::kMinDpi, LaunchOptions::kMaxDpi, v);
                return false;
            }
            o.dpi = d;
        } else if (a == "--memory") {
            if (!value(v)) return false;
            int s = 0, g = 0;
            if (!ParsePair(v, ',', s, g) || s < LaunchOptions::kMinSystemMemoryMB ||
                s > LaunchOptions::kMaxMemoryMB || g < 0 || g > LaunchOptions::kMaxMemoryMB) {
                error = Format(
                    "--memory expects SYSTEM,GRAPHICS in MB, system from {} to {} and graphics "
                    "from 0 to {}, like 2048,512, not '{}'",
                    LaunchOptions::kMinSystemMemoryMB, LaunchOptions::kMaxMemoryMB,
                    LaunchOptions::kMaxMemoryMB, v);
                return false;
            }
            o.systemMemoryMB = s;
            o.graphicsMemoryMB = g;
        } else if (a == "--model") {
            // Names and paths are stored as typed, even when empty; Runtime::Run checks the scene
            // and the folders later.
            if (!value(v)) return false;
            o.model = v;
        } else if (a == "--data-dir") {
            if (!value(v)) return false;
            o.dataDir = v;
        } else if (a == "--pictures-dir") {
            if (!value(v)) return false;
            o.picturesDir = v;
        } else if (a == "--assets") {
            if (!value(v)) return false;
            o.assetsDir = v;
        } else if (a == "--seed") {
            if (!value(v)) return false;
            uint32_t s = 0;
            if (!ParseNumber(v, s)) {
                error = "--seed expects a whole number from 0 to 4294967295, not '" + v + "'";
                return false;
            }
            o.seed = s;
        } else if (a == "--date") {
            if (!value(v)) return false;
            // The parsed date serves just as a check; the text itself is kept and Run hands it to
            // DateTime::SetOverride.
            Date d;
            if (!DateTime::Parse(v, d)) {
                error = "--date expects a date as YYYY-MM-DD, not '" + v + "'";
                return false;
            }
            o.date = v;
        } else if (a == "--scene") {
            if (!value(v)) return false;
            o.scene = v;
        } else if (a == "--script") {
            if (!value(v)) return false;
            o.script = v;
        } else if (a == "--clip") {
            if (!value(v)) return false;
            o.clip = v;
        } else if (a == "--fixed-dt") {
            if (!value(v)) return false;
            // Read as float to match the limits: 0.001f is slightly above the double 0.001, so a
            // double would fail at the lower limit.
            float dt = 0;
            if (!ParseNumber(v, dt) || dt < LaunchOptions::kMinFixedDt ||
                dt > LaunchOptions::kMaxFixedDt) {
                error = Format("--fixed-dt expects seconds per frame from {} to {}, not '{}'",
                               LaunchOptions::kMinFixedDt, LaunchOptions::kMaxFixedDt, v);
                return false;
            }
            o.fixedDt = dt;
        } else {
            // Arguments are compared whole, so "--seed=5" ends up here too.
            error = "unknown option '" + a + "'";
            return false;
        }
    }
    return true;
}

}  // namespace engine
