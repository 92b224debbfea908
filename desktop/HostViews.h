#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/Json.h"
#include "engine/math/Color.h"

namespace engine {
class Texture2D;
class WebRequest;
}  // namespace engine

namespace desktop {

class HostPage;

// What the desktop host shows above the game, as the Android host would: the three home-screen
// tiles, the close button, a web view, a movie and the settings screen. The plug-in calls
// change it; HostOverlay draws it and turns the player's taps into the host's messages to
// "VumoOrvix".
class HostViews {
  public:
    static constexpr const char* kController = "VumoOrvix";

    struct WebView {
        std::string url;
        std::string willAppear, didDisappear;  // the controller's handlers for this view
        bool loadable = true;                  // an address a web view can show
        bool inTab = false;                    // opened in a browser tab of its own
        int hiddenAtOpen = 0;                  // the page's out-of-sight count then
    };
    struct Movie {
        std::string path;
        engine::Color background = engine::Color::black();
        bool intro = false;
        bool closeButton = false, closeOnTouch = true, closeOnFinish = true;
        bool mediaControls = false;
        bool inPage = false;  // playing in the page's video element, not as the title card
        double started = 0;   // real time
    };
    struct Setting {
        std::string name;
        int type = 0;  // 1 toggle, 2 text, 3 toggle asking first
        bool toggleDefault = false;
        std::string textDefault;
    };
    struct SettingsScreen {
        std::vector<Setting> settings;
        std::string version, mode, parentsPath;
        std::optional<size_t> confirming;  // a toggle asking before it changes
        bool analyticsShown = false;       // the list of the usage events kept here
        bool confirmingDelete = false;     // asking before those events are deleted
    };
    enum class PictureState { None, Loading, Ready, Failed };
    struct State {
        bool settingsTile = false, parentsTile = false, promoTile = false;
        bool guiEnabled = true;
        bool closeButton = false;
        std::string promoImageUrl;
        PictureState promoPicture = PictureState::None;
        std::shared_ptr<engine::Texture2D> promoTexture;
        std::shared_ptr<engine::WebRequest> promoRequest;
        std::optional<WebView> webView;
        std::optional<Movie> movie;
        std::optional<SettingsScreen> settingsScreen;
        bool gamePaused = false;  // the settings screen covers the game, as an activity would
        std::vector<std::function<void()>> pending;  // the player's taps, done in the next tick
        unsigned version = 1;                        // changes with anything drawn
    };

    // A picture for a tile is refused past these.
    static constexpr size_t kMaxPictureBytes = 4 * 1024 * 1024;
    static constexpr int kMaxPictureSide = 2048;
    // How long a title card plays.
    static constexpr double kMovieSeconds = 2.5;

    static State& Get();
    // The page around the game, where there is one (the web build); null on the desktop.
    static HostPage* Page();
    static void SetPage(std::shared_ptr<HostPage> page);
    static void Changed() { ++Get().version; }

    static void SetTile(const std::string& which, bool shown);
    static void SetPromoTile(bool shown, const std::string& imageUrl);
    static void SetGuiEnabled(bool enabled);
    static void ShowCloseButton();
    static void OpenWebView(const std::string& url, const std::string& willAppear,
                            const std::string& didDisappear);
    static void CloseWebView();
    // Opens the open web view's page in a tab once more (the browser may have kept the first
    // one from opening).
    static void ReopenTab();
    static void PlayMovie(Movie movie);
    static void CloseMovie();
    // From the settings JSON; entries that are not settings are left out, logged.
    static void ShowSettings(const std::string& settingsJson, const std::string& version,
                             const std::string& mode, const std::string& parentsPath);
    static void CloseSettings();
    // A toggle of the settings screen tapped: a plain one changes at once, an alert one asks.
    static void TapSetting(size_t index);
    static void ConfirmSetting(bool yes);
    // The usage events kept on this machine, listed, and deleted after a question.
    static void ShowAnalytics(bool shown);
    static void AskDeleteAnalytics();
    static void ConfirmDeleteAnalytics(bool yes);
    // The player's value of a setting now.
    static bool ToggleValue(const Setting& setting);
    static std::string TextValue(const Setting& setting);

    // Whether a web view may show an address: http(s) or a local file.
    static bool IsLoadableAddress(const std::string& url);
    // Whether a browser tab may open an address: http(s) only.
    static bool IsTabAddress(const std::string& url);
    // Whether the tile's picture may be fetched from there: HTTPS, HTTP to this machine, or a
    // local file.
    static bool IsPictureAddress(const std::string& url);
    // Takes in a finished picture download (each frame).
    static void PollPicture();
    // The frame's step: the player's taps, a finished download, the end of a title card or a
    // movie, the player back from a page's tab, and pausing the game while the settings screen
    // covers it.
    static void Tick();
    // A tap's effect, done in the next tick rather than in the middle of the input.
    static void Later(std::function<void()> action) { Get().pending.push_back(std::move(action)); }

    // The "desktop" part of the state dump's "host" section.
    static engine::JsonValue Dump();

  private:
    static void Send(const std::string& method, const std::string& data = "");
};

}  // namespace desktop
