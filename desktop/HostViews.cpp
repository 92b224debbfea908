/*
 * Keeps what the host shows over the game (tiles, a web view, a movie, the settings screen) as one
 * State object, which the methods change before calling Changed. Web views and movies go to the
 * HostPage when one is set and accepts them; otherwise their state describes a panel to draw. The
 * game hears of web views and movies opening and closing through Send. Tick has to be called
 * regularly, since it runs the pending actions, collects the fetched picture, ends movies and tab
 * views that are over, and pauses or resumes the game around the settings screen.
 */
#include "desktop/HostViews.h"

#include "desktop/AnalyticsLog.h"
#include "desktop/HostPage.h"
#include "engine/android/AndroidBridge.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/ResourcePath.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/graphics/Texture2D.h"
#include "engine/json/JsonError.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/web/WebRequest.h"

namespace desktop {

namespace {

std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// With a start position of 0, rfind can match only at the beginning and does not search the rest.
// A prefix longer than s gives false.
bool StartsWith(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}

bool IsLocalHttp(const std::string& u) {
    for (const char* local : {"http://127.0.0.1", "http://localhost", "http://[::1]"}) {
        std::string p = local;
        if (StartsWith(u, local) &&
            (u.size() == p.size() || u[p.size()] == ':' || u[p.size()] == '/'))
            return true;
    }
    return false;
}

// The service may name a picture among the game's own files by its bare path (its
// "%streamingAssetsPath%" address filled in): one inside that folder is read as a file.
std::string PictureRequestAddress(const std::string& url) {
    const std::string& folder = engine::Application::streamingAssetsPath;
    if (!url.empty() && url[0] == '/' && !folder.empty() &&
        engine::ResourcePath::IsInside(folder, url))
        return "file://" + url;
    // A bare path outside the folder comes back unchanged and, having no scheme, then fails
    // IsPictureAddress.
    return url;
}

// The page is held apart from State, so the static reset registered in Get leaves it in place.
std::shared_ptr<HostPage>& PageHolder() {
    static std::shared_ptr<HostPage> page;
    return page;
}

}  // namespace

HostPage* HostViews::Page() {
    return PageHolder().get();
}

// Replacing the page drops this holder's share in the old one, so a pointer from Page() should not
// be kept across this call. A null page sends later web views and movies back to the panels.
void HostViews::SetPage(std::shared_ptr<HostPage> page) {
    PageHolder() = std::move(page);
}

HostViews::State& HostViews::Get() {
    static State state;
    static bool registered = [] {
        // Registered once, on the first call. The reset assigns a fresh State to the same object,
        // so references returned by Get stay valid, but pointers to things inside it, such as the
        // open web view, do not.
        engine::RegisterStaticReset(&state, [] { state = State(); });
        return true;
    }();
    (void)registered;
    return state;
}

void HostViews::Send(const std::string& method, const std::string& data) {
    engine::AndroidBridge::SendToObject(kController, method, data);
}

// Any name other than "settings" switches the parents tile.
void HostViews::SetTile(const std::string& which, bool shown) {
    State& s = Get();
    (which == "settings" ? s.settingsTile : s.parentsTile) = shown;
    Changed();
}

bool HostViews::IsPictureAddress(const std::string& url) {
    std::string u = Lower(url);
    return (StartsWith(u, "https://") && u.size() > 8) || IsLocalHttp(u) ||
           StartsWith(u, "file://");
}

bool HostViews::IsTabAddress(const std::string& url) {
    std::string u = Lower(url);
    return (StartsWith(u, "https://") && u.size() > 8) ||
           (StartsWith(u, "http://") && u.size() > 7);
}

bool HostViews::IsLoadableAddress(const std::string& url) {
    std::string u = Lower(url);
    return (StartsWith(u, "https://") && u.size() > 8) ||
           (StartsWith(u, "http://") && u.size() > 7) || (StartsWith(u, "file://") && u.size() > 7);
}

// A new fetch starts only when the tile is shown with a different address. Hiding the tile keeps
// the picture and any running fetch, and asking again for the same address keeps the result
// already reached, even a failure.
void HostViews::SetPromoTile(bool shown, const std::string& imageUrl) {
    State& s = Get();
    s.promoTile = shown;
    if (shown && imageUrl != s.promoImageUrl) {
        s.promoImageUrl = imageUrl;
        s.promoTexture.reset();
        // The running fetch is dropped before the next one starts, so PollPicture cannot take the
        // old answer for the new address.
        if (s.promoRequest) s.promoRequest->Dispose();
        s.promoRequest.reset();
        const std::string address = PictureRequestAddress(imageUrl);
        if (!IsPictureAddress(address) || (Page() && !Page()->MayFetch(address))) {
            engine::Log::Warning("Desktop host: the promo tile's picture address is refused: " +
                                 imageUrl);
            s.promoPicture = PictureState::Failed;
        } else {
            s.promoPicture = PictureState::Loading;
            s.promoRequest = engine::WebRequest::Get(address);
            s.promoRequest->SetTimeout(20.0f);
            s.promoRequest->SetMaxBodyBytes(kMaxPictureBytes);
            s.promoRequest->Send();
        }
    }
    Changed();
}

void HostViews::PollPicture() {
    State& s = Get();
    if (!s.promoRequest || !s.promoRequest->isDone()) return;
    // Taking the request out of the state makes this run once per fetch; later calls return early
    // until SetPromoTile starts another.
    std::shared_ptr<engine::WebRequest> r = std::move(s.promoRequest);
    s.promoRequest.reset();
    std::string problem;
    if (!r->error().empty()) {
        problem = r->error();
    } else {
        auto texture = engine::Texture2D::Create(2, 2);
        std::vector<uint8_t> bytes = r->data();
        if (!texture->LoadImage(bytes)) {
            // The size is known only after decoding. A side of exactly kMaxPictureSide is still
            // accepted.
            problem = "the answer is not a picture";
        } else if (texture->width() > kMaxPictureSide || texture->height() > kMaxPictureSide) {
            problem = "the picture is larger than " + std::to_string(kMaxPictureSide) + " pixels";
        } else {
            s.promoTexture = texture;
            s.promoPicture = PictureState::Ready;
        }
    }
    r->Dispose();
    if (!problem.empty()) {
        engine::Log::Warning("Desktop host: the promo tile's picture could not be shown (" +
                             s.promoImageUrl + "): " + problem);
        s.promoPicture = PictureState::Failed;
    }
    Changed();
}

void HostViews::SetGuiEnabled(bool enabled) {
    Get().guiEnabled = enabled;
    Changed();
}

void HostViews::ShowCloseButton() {
    Get().closeButton = true;
    Changed();
}

void HostViews::OpenWebView(const std::string& url, const std::string& willAppear,
                            const std::string& didDisappear) {
    State& s = Get();
    // The earlier view is closed first, so the message for its disappearance is sent before the
    // new one's willAppear.
    if (s.webView) CloseWebView();
    s.webView = WebView{url, willAppear, didDisappear, IsLoadableAddress(url)};
    if (HostPage* page = Page()) {
        // The page leaves the game for a tab of its own; the game waits behind a note until the
        // player comes back to it.
        WebView& web = *s.webView;
        web.inTab = true;
        // Read before the tab opens, because opening it can hide the page and raise the count. If
        // it is 3 here and the tab makes it 4, Tick sees the difference and closes the view once
        // the page is visible again.
        web.hiddenAtOpen = page->TimesHidden();
        // Replaces the panel's answer: with a page, loadable means that the tab really opened. If
        // it did not, the view stays open and closing it reports "error".
        web.loadable = IsTabAddress(url) && page->OpenTab(url);
        if (!web.loadable)
            engine::Log::Warning("Desktop host: this address does not open in a tab: " + url);
    }
    Send(willAppear);
    Changed();
}

void HostViews::CloseWebView() {
    State& s = Get();
    if (!s.webView) return;
    // Copied because the reset destroys the original, while its method name and result are still
    // needed. The state shows no web view by the time the message goes out.
    WebView closed = *s.webView;
    s.webView.reset();
    Send(closed.didDisappear, closed.loadable ? "" : "error");
    Changed();
}

void HostViews::ReopenTab() {
    State& s = Get();
    if (s.webView && s.webView->inTab && s.webView->loadable && Page())
        Page()->OpenTab(s.webView->url);
}

void HostViews::PlayMovie(Movie movie) {
    State& s = Get();
    if (s.movie) CloseMovie();
    movie.started = engine::Time::realtimeSinceStartup;
    // False without a page or when the page has no such file; the movie then runs as a title card,
    // timed from started.
    movie.inPage = Page() && Page()->PlayMovie(movie);
    s.movie = std::move(movie);
    Send("InvokeOnVideoWillAppear");
    Changed();
}

void HostViews::CloseMovie() {
    State& s = Get();
    if (!s.movie) return;
    // Only a movie playing in the page has something to stop; a title card ends with its state.
    if (s.movie->inPage && Page()) Page()->StopMovie();
    s.movie.reset();
    Send("InvokeOnVideoDidDisappear");
    Changed();
}

void HostViews::ShowSettings(const std::string& settingsJson, const std::string& version,
                             const std::string& mode, const std::string& parentsPath) {
    // Built aside and moved in at the end, so the new screen replaces an open one whole, including
    // a question still waiting there.
    SettingsScreen screen;
    screen.version = version;
    screen.mode = mode;
    screen.parentsPath = parentsPath;
    try {
        engine::JsonValue list = engine::Json::Parse(settingsJson);
        // Caught below like a parse error: the screen still opens with its version and mode, and
        // with whatever settings were read before the error.
        if (!list.is_array()) throw engine::JsonError("the settings are not a list");
        for (const auto& item : list) {
            const engine::JsonValue* name = engine::Json::FindKey(item, "Name");
            const engine::JsonValue* type = engine::Json::FindKey(item, "Type");
            const engine::JsonValue* def = engine::Json::FindKey(item, "DefaultValue");
            if (!name || !name->is_string() || name->get<std::string>().empty() || !type ||
                !type->is_number_integer()) {
                engine::Log::Warning(
                    "Desktop host: a setting without a name or kind is left out: " +
                    engine::Json::Compact(item));
                continue;
            }
            Setting setting;
            setting.name = name->get<std::string>();
            setting.type = type->get<int>();
            // Kinds 1 and 3 are both switches, but 3 asks before it changes; kind 2 is a text. A
            // default that is missing or of the wrong type counts as off or as empty text.
            if (setting.type == 1 || setting.type == 3) {
                setting.toggleDefault = def && def->is_boolean() && def->get<bool>();
            } else if (setting.type == 2) {
                setting.textDefault = def && def->is_string() ? def->get<std::string>() : "";
            } else {
                engine::Log::Warning("Desktop host: a setting of an unknown kind is left out: " +
                                     setting.name);
                continue;
            }
            screen.settings.push_back(std::move(setting));
        }
    } catch (const engine::JsonError& e) {
        engine::Log::Error(std::string("Desktop host: the settings could not be read: ") +
                           e.what());
    }
    State& s = Get();
    s.settingsScreen = std::move(screen);
    Changed();
}

void HostViews::CloseSettings() {
    State& s = Get();
    if (!s.settingsScreen) return;
    s.settingsScreen.reset();
    Changed();
}

// A saved value wins over the default, and any number but 0 is on. With a default of on and
// nothing saved this reads 1, so the first tap saves 0.
bool HostViews::ToggleValue(const Setting& setting) {
    return engine::PlayerPrefs::GetInt(setting.name, setting.toggleDefault ? 1 : 0) != 0;
}

std::string HostViews::TextValue(const Setting& setting) {
    return engine::PlayerPrefs::GetString(setting.name, setting.textDefault);
}

void HostViews::TapSetting(size_t index) {
    State& s = Get();
    if (!s.settingsScreen || index >= s.settingsScreen->settings.size()) return;
    const Setting& setting = s.settingsScreen->settings[index];
    if (setting.type == 3) {
        // Nothing is saved yet; the index waits here for ConfirmSetting.
        s.settingsScreen->confirming = index;
    } else if (setting.type == 1) {
        engine::PlayerPrefs::SetInt(setting.name, ToggleValue(setting) ? 0 : 1);
    }
    Changed();
}

void HostViews::ConfirmSetting(bool yes) {
    State& s = Get();
    if (!s.settingsScreen || !s.settingsScreen->confirming) return;
    // Copied before the reset empties it. Either answer ends the question, but only yes changes
    // the setting.
    size_t index = *s.settingsScreen->confirming;
    s.settingsScreen->confirming.reset();
    if (yes && index < s.settingsScreen->settings.size()) {
        const Setting& setting = s.settingsScreen->settings[index];
        engine::PlayerPrefs::SetInt(setting.name, ToggleValue(setting) ? 0 : 1);
    }
    Changed();
}

void HostViews::ShowAnalytics(bool shown) {
    State& s = Get();
    if (!s.settingsScreen) return;
    s.settingsScreen->analyticsShown = shown;
    Changed();
}

void HostViews::AskDeleteAnalytics() {
    State& s = Get();
    if (!s.settingsScreen) return;
    s.settingsScreen->confirmingDelete = true;
    Changed();
}

// Has an effect only after AskDeleteAnalytics, so a stray yes deletes nothing.
void HostViews::ConfirmDeleteAnalytics(bool yes) {
    State& s = Get();
    if (!s.settingsScreen || !s.settingsScreen->confirmingDelete) return;
    s.settingsScreen->confirmingDelete = false;
    if (yes) AnalyticsLog::Clear();
    Changed();
}

void HostViews::Tick() {
    State& s = Get();
    std::vector<std::function<void()>> due;
    // Swapping first leaves pending empty, so an action that queues another neither disturbs this
    // loop nor runs it before the next Tick.
    due.swap(s.pending);
    for (auto& action : due) action();
    PollPicture();
    HostPage* page = Page();
    if (s.movie && s.movie->inPage) {
        const HostPage::MovieState state =
            page ? page->MovieProgress() : HostPage::MovieState::Finished;
        // Failed can come only from MovieProgress, as a missing page counts as Finished, so page
        // is not null in this branch.
        if (state == HostPage::MovieState::Failed) {
            engine::Log::Warning("Desktop host: the browser cannot play " + s.movie->path +
                                 "; its title card plays instead");
            page->StopMovie();
            s.movie->inPage = false;
            // The clock restarts so that the title card gets its full kMovieSeconds; otherwise a
            // file failing after 2 seconds would cut the card short by 2.
            s.movie->started = engine::Time::realtimeSinceStartup;
            Changed();
        } else if (state == HostPage::MovieState::Finished) {
            CloseMovie();
        }
    } else if (s.movie && s.movie->closeOnFinish &&
               engine::Time::realtimeSinceStartup - s.movie->started >= kMovieSeconds) {
        CloseMovie();
    }
    // Back in the game's page after the tab took it out of sight: the web view is over.
    if (s.webView && s.webView->inTab && page && page->TimesHidden() != s.webView->hiddenAtOpen &&
        !page->IsHidden())
        CloseWebView();
    // Only the settings screen pauses the game here. Comparing with gamePaused sends one message
    // per change, and a screen opened and closed between two Ticks sends none.
    bool covered = s.settingsScreen.has_value();
    if (covered != s.gamePaused) {
        s.gamePaused = covered;
        engine::Application::SendPause(covered);
    }
}

// Reports tiles as the player sees them: each needs its own flag and guiEnabled, and the promo
// tile also needs a loaded picture. Views that are not open are null.
engine::JsonValue HostViews::Dump() {
    State& s = Get();
    engine::JsonValue d = engine::JsonValue::object();
    d["tiles"] = {{"settings", s.settingsTile && s.guiEnabled},
                  {"parents", s.parentsTile && s.guiEnabled},
                  {"promo", s.promoTile && s.guiEnabled && s.promoPicture == PictureState::Ready}};
    d["guiEnabled"] = s.guiEnabled;
    d["promoImageUrl"] = s.promoImageUrl;
    d["closeButton"] = s.closeButton;
    d["webView"] = s.webView ? engine::JsonValue{{"url", s.webView->url},
                                                 {"loadable", s.webView->loadable},
                                                 {"inTab", s.webView->inTab}}
                             : engine::JsonValue();
    d["movie"] = s.movie ? engine::JsonValue{{"path", s.movie->path},
                                             {"intro", s.movie->intro},
                                             {"inPage", s.movie->inPage}}
                         : engine::JsonValue();
    if (s.settingsScreen) {
        engine::JsonValue list = engine::JsonValue::array();
        for (const Setting& setting : s.settingsScreen->settings) {
            // The value in force, saved or default: text for kind 2, true or false for the others.
            engine::JsonValue value = setting.type == 2 ? engine::JsonValue(TextValue(setting))
                                                        : engine::JsonValue(ToggleValue(setting));
            list.push_back({{"name", setting.name}, {"type", setting.type}, {"value", value}});
        }
        d["settingsScreen"] = {{"settings", list},
                               {"version", s.settingsScreen->version},
                               {"analyticsEvents", AnalyticsLog::Count()},
                               {"analyticsShown", s.settingsScreen->analyticsShown}};
    } else {
        d["settingsScreen"] = nullptr;
    }
    return d;
}

}  // namespace desktop
