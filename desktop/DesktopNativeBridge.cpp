/*
 * Turns the game's NativeBridge calls into desktop actions by comparing the method name with one
 * branch after another. Most branches read their arguments by position and pass them to HostViews.
 * The others append crash details to a log file or return a string. A branch without a value of
 * its own ends in the shared empty result, and an unknown name throws.
 */
#include "desktop/DesktopNativeBridge.h"

#include "desktop/HostViews.h"
#include "desktop/InstallId.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/storage/File.h"

namespace desktop {

namespace {

bool IsIntroMovie(const std::string& path) {
    return path.find("IntroMovie") != std::string::npos;
}

}  // namespace

engine::HostValue DesktopNativeBridge::Answer(const engine::HostCall& call) {
    const std::string& m = call.name;
    const engine::HostValue none;
    if (m == "ToggleSettings") {
        HostViews::SetTile("settings", BoolArg(call, 0));
    } else if (m == "ToggleGrownups") {
        HostViews::SetTile("parents", BoolArg(call, 0));
    } else if (m == "TogglePromo") {
        HostViews::SetPromoTile(BoolArg(call, 0), StringArg(call, 1));
    } else if (m == "ToggleGuiEnabled") {
        HostViews::SetGuiEnabled(BoolArg(call, 0));
    } else if (m == "ShowFlightCloseButton") {
        HostViews::ShowCloseButton();
    } else if (m == "OpenWebView") {
        HostViews::OpenWebView(StringArg(call, 0), StringArg(call, 1), StringArg(call, 2));
    } else if (m == "ShowSettings") {
        HostViews::ShowSettings(StringArg(call, 0), StringArg(call, 1), StringArg(call, 2),
                                StringArg(call, 3));
    } else if (m == "PlayIntroMovie") {
        HostViews::Movie movie;
        movie.path = StringArg(call, 0);
        movie.intro = true;
        movie.background = engine::Color::white();
        HostViews::PlayMovie(movie);
    } else if (m == "PlayMovieAsView") {
        // Checked before anything is read: value 0 is the path, 1 to 4 are the background's red,
        // green, blue and alpha, and 8 to 11 the four switches; 5 to 7 are not used here.
        if (call.args.size() != 8 && call.args.size() != 12)
            throw engine::HostException("PlayMovieAsView takes 8 or 12 values, not " +
                                        std::to_string(call.args.size()));
        HostViews::Movie movie;
        movie.path = StringArg(call, 0);
        movie.background = engine::Color(FloatArg(call, 1), FloatArg(call, 2), FloatArg(call, 3),
                                         FloatArg(call, 4));
        movie.intro = IsIntroMovie(movie.path);
        // With 8 values the switches keep the defaults of HostViews::Movie.
        if (call.args.size() == 12) {
            movie.closeButton = BoolArg(call, 8);
            movie.closeOnTouch = BoolArg(call, 9);
            movie.closeOnFinish = BoolArg(call, 10);
            movie.mediaControls = BoolArg(call, 11);
        }
        HostViews::PlayMovie(movie);
    } else if (m == "SendDetailsToCrashLytics") {
        std::string path =
            engine::File::Combine(engine::Application::persistentDataPath, kCrashLog);
        // A failed write only costs a warning; the game still gets the empty result.
        if (!engine::File::AppendAllText(path, StringArg(call, 0) + "\n"))
            engine::Log::Warning("Couldn't add to " + path);
    } else if (m == "GetRemoteConfigs") {
        return std::string("{}");
    } else if (m == "GetFirebaseInstallationID") {
        return InstallId::Get();
    } else if (m == "GetFirebaseInstallationToken") {
        return std::string();  // no installation service to vouch for it
    } else if (m == "qaToolFetchAndActivateRemoteConfig") {
    } else {
        // Throws HostException, so the return below is not reached; the empty branch above keeps
        // its method from ending up here.
        NoSuchMethod(call);
    }
    return none;
}

}  // namespace desktop
