/*
 * Draws the desktop host's tiles, web view panel, movie card and settings screen over the game and
 * takes the touches and keys meant for them. HostViews holds the state; when its version or the
 * window size changes, LateUpdate has Rebuild throw the old objects away and build new ones.
 * Building also fills buttons_, the named rectangles that HandleEvent tests touches against. A tap
 * goes the other way: the button's action is queued with HostViews::Later and calls HostViews or
 * sends the controller a message. Ensure has to make the overlay first.
 */
#include "desktop/HostOverlay.h"

#include <algorithm>
#include <map>

#include "desktop/AnalyticsLog.h"
#include "desktop/HostViews.h"
#include "engine/android/AndroidBridge.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Statics.h"
#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/Screen.h"
#include "engine/graphics/Texture2D.h"
#include "engine/gui/UIAtlas.h"
#include "engine/gui/UILabel.h"
#include "engine/gui/UIScreenOverlay.h"
#include "engine/gui/UISprite.h"
#include "engine/input/Input.h"
#include "engine/resources/EngineLoaders.h"
#include "engine/resources/Resources.h"

namespace desktop {

using engine::Color;
using engine::GameObject;
using engine::Rect;

namespace {

const Color kInk(0x2e / 255.0f, 0x2a / 255.0f, 0x48 / 255.0f, 1);
const Color kCream(1.0f, 0.98f, 0.94f, 1);
const Color kPaper(0.95f, 0.93f, 0.89f, 1);
const Color kBar(0.37f, 0.71f, 0.94f, 1);
const Color kGrey(0.42f, 0.41f, 0.5f, 1);

// Depths: tiles under the panels, the title card over everything.
constexpr int kTileDepth = 10;
// The panels are a hundred apart because each stacks its own parts upward from its base: the
// labels on the delete question's buttons reach 145, still under the web view's 200.
constexpr int kSettingsDepth = 100;
constexpr int kWebViewDepth = 200;
constexpr int kMovieDepth = 300;

struct Shared {
    engine::Ref<HostOverlay> instance;
    std::map<int, std::string> captured;  // finger -> the button it went down on ("" for none)
    // Stays true through the static reset, so the filter is set once; while no overlay exists,
    // Filter finds a null instance and lets events pass.
    bool filterInstalled = false;
};

// Creates the state on first use and, in the same call, registers a reset that drops the overlay
// and the held fingers. The second static makes that registration happen once.
Shared& S() {
    static Shared s;
    static bool registered = [] {
        engine::RegisterStaticReset(&s.captured, [] {
            s.instance.reset();
            s.captured.clear();
        });
        return true;
    }();
    (void)registered;
    return s;
}

// "parents_enabled" reads "Parents enabled" where the host has no better name for it.
std::string SettingLabel(const std::string& key) {
    static const std::map<std::string, std::string> kKnown = {
        {"music_enabled", "Music"},
        {"save_snapshots_enabled", "Keep photos in the album"},
        {"parents_enabled", "For-parents corner"},
        {"cross_promotion_enabled", "Our other games"},
    };
    // A listed name wins, so "parents_enabled" shows as "For-parents corner"; an unlisted
    // "voice_hints" becomes "Voice hints".
    if (auto it = kKnown.find(key); it != kKnown.end()) return it->second;
    std::string label = key;
    std::replace(label.begin(), label.end(), '_', ' ');
    if (!label.empty() && label[0] >= 'a' && label[0] <= 'z')
        label[0] = static_cast<char>(label[0] - 32);
    return label;
}

}  // namespace

HostOverlay* HostOverlay::Instance() {
    return S().instance.get();
}

// Returns the one overlay, making it at the first call that finds the graphics device ready and
// the application playing. Before that it returns null, so a caller has to check and try again
// later.
HostOverlay* HostOverlay::Ensure() {
    Shared& s = S();
    if (s.instance) return s.instance.get();
    if (!engine::GraphicsDevice::IsReady() || !engine::Application::isPlaying) return nullptr;
    engine::RegisterEngineLoaders();
    engine::UIScreenOverlay* overlay =
        engine::UIScreenOverlay::Create("Desktop Host", kLayer, kCameraDepth);
    auto* host = overlay->gameObject()->AddComponent<HostOverlay>();
    host->overlay_ = overlay;
    host->atlas_ = engine::UIAtlas::Load(kAtlas);
    engine::SceneManager::DontDestroyOnLoad(overlay->gameObject());
    s.instance = host;
    if (!s.filterInstalled) {
        s.filterInstalled = true;
        engine::Input::SetEventFilter(&HostOverlay::Filter);
    }
    host->Rebuild();
    return host;
}

// Clears the shared pointer only if it still names this object, so that an old overlay destroyed
// late does not take a newer one with it. Held fingers are forgotten either way.
void HostOverlay::OnDestroy() {
    Shared& s = S();
    if (s.instance.get() == this) s.instance.reset();
    s.captured.clear();
}

std::optional<Rect> HostOverlay::ButtonRect(const std::string& name) const {
    for (const Button& b : buttons_)
        if (b.name == name) return b.rect;
    return std::nullopt;
}

// Searches from the newest button back, so where two overlap the one added last wins. The pointer
// leads into buttons_ and is good only until the next Rebuild.
const HostOverlay::Button* HostOverlay::ButtonAt(float x, float y) const {
    for (auto it = buttons_.rbegin(); it != buttons_.rend(); ++it)
        if (it->rect.Contains({x, y})) return &*it;
    return nullptr;
}

// ---- Input ----

bool HostOverlay::Filter(const engine::InputEvent& event) {
    HostOverlay* host = S().instance.get();
    return host && host->HandleEvent(event);
}

// Returns true when the host keeps the event for itself and false when the game should have it.
// Nothing in HostViews is changed directly here; actions are handed to HostViews::Later.
bool HostOverlay::HandleEvent(const engine::InputEvent& e) {
    using Type = engine::InputEvent::Type;
    HostViews::State& views = HostViews::Get();
    if (!e.isFinger()) {
        // With only tiles on show, keys and other non-finger input belong to the game. Under a
        // panel all of it is held back, though just a key press does something.
        if (!modal_) return false;
        if (e.type == Type::KeyDown) {
            bool back = e.key == engine::KeyCode::Back;
            // The lambda reads HostViews afresh when it runs, because the panel on show at the key
            // press may be gone by then.
            HostViews::Later([back] {
                HostViews::State& v = HostViews::Get();
                // Back closes one layer at a time, from the movie down: web view, then an open
                // settings question, then the event list, then the settings screen. While a movie
                // is up nothing beneath it reacts, and a key other than Back ends it only if
                // closeOnTouch is set.
                if (v.movie) {
                    if (back || v.movie->closeOnTouch) HostViews::CloseMovie();
                } else if (!back) {
                } else if (v.webView) {
                    HostViews::CloseWebView();
                } else if (v.settingsScreen && v.settingsScreen->confirming) {
                    HostViews::ConfirmSetting(false);
                } else if (v.settingsScreen && v.settingsScreen->confirmingDelete) {
                    HostViews::ConfirmDeleteAnalytics(false);
                } else if (v.settingsScreen && v.settingsScreen->analyticsShown) {
                    HostViews::ShowAnalytics(false);
                } else if (v.settingsScreen) {
                    HostViews::CloseSettings();
                }
            });
        }
        return true;
    }
    auto& captured = S().captured;
    switch (e.type) {
        case Type::FingerDown: {
            const Button* b = ButtonAt(e.position.x, e.position.y);
            // A touch beside the tiles goes to the game, but beside a panel's buttons it is still
            // captured, under an empty name, so that the game beneath does not get it.
            if (!b && !modal_) return false;
            captured[e.finger] = b ? b->name : "";
            return true;
        }
        case Type::FingerMove:
            // The first touch decides who owns a finger: a captured one stays the host's after
            // sliding off its button, and one that began in the game stays the game's when it
            // crosses a tile.
            return captured.count(e.finger) > 0;
        case Type::FingerUp:
        case Type::FingerCancel: {
            auto it = captured.find(e.finger);
            if (it == captured.end()) return false;
            std::string name = it->second;
            // Removed before the cancel check, so a cancelled touch frees its finger without
            // setting anything off.
            captured.erase(it);
            if (e.type == Type::FingerCancel) return true;
            const Button* b = ButtonAt(e.position.x, e.position.y);
            // A tap counts when the finger lifts on the button it went down on. Names are compared
            // because a Rebuild in between replaces the Button objects; sliding from one button to
            // another does nothing.
            if (b && b->name == name && !name.empty()) {
                HostViews::Later(b->action);
            } else if (views.movie && name.empty()) {
                // A tap that began outside the buttons may skip the movie. The movie is looked up
                // again when this runs, as it can have ended in the meantime.
                HostViews::Later([] {
                    if (HostViews::Get().movie && HostViews::Get().movie->closeOnTouch)
                        HostViews::CloseMovie();
                });
            }
            return true;
        }
        default:
            return false;
    }
}

// ---- Drawing ----

void HostOverlay::LateUpdate() {
    const HostViews::State& v = HostViews::Get();
    // The version covers changes in the views, the two sizes a resized window. Rebuild records all
    // three, so an unchanged frame costs only these comparisons.
    if (v.version != builtVersion_ || engine::Screen::width() != builtWidth_ ||
        engine::Screen::height() != builtHeight_)
        Rebuild();
}

GameObject* HostOverlay::Group(const std::string& name) {
    GameObject* go = GameObject::Create(name, content_->transform());
    go->SetLayer(kLayer);
    return go;
}

// Adds a label and, when maxWidth is above zero and the text is wider, cuts the text down around
// its middle. The label is returned so that callers can set its pivot and alignment afterwards.
engine::UILabel* HostOverlay::Label(const std::string& name, const std::string& text, float x,
                                    float y, int size, const Color& color, int depth,
                                    engine::Transform* parent, float maxWidth) {
    engine::UILabel* label = overlay_->AddLabel(name, text, {x, y}, size, color, depth, parent);
    if (maxWidth > 0 && label->PrintedSize().x > maxWidth) {
        // Long addresses keep their start and end.
        std::string t = text;
        // Each pass takes two bytes from the middle and measures again with the dots in place:
        // "abcdefghijkl" loses "fg" and shows as "abcde…hijkl". The loop ends once the label fits
        // or eight bytes or fewer are left, so a very narrow space can still be overrun.
        while (t.size() > 8 && label->PrintedSize().x > maxWidth) {
            size_t middle = t.size() / 2;
            t.erase(middle - 1, 2);
            std::string shown = t.substr(0, t.size() / 2) + "…" + t.substr(t.size() / 2);
            label->SetText(shown);
        }
    }
    return label;
}

// Uses two depths, the ink border at depth and the fill at depth + 1, and the fill stays there
// when no border is asked for. The border grows outward: a 100 by 40 rectangle with border 3 gets
// a 106 by 46 one behind it.
void HostOverlay::Box(const std::string& name, const Rect& r, const Color& fill, int depth,
                      engine::Transform* parent, float border) {
    if (border > 0)
        overlay_->AddRect(
            name + "Border",
            Rect(r.x - border, r.y - border, r.width + 2 * border, r.height + 2 * border), kInk,
            depth, parent);
    overlay_->AddRect(name, r, fill, depth + 1, parent);
}

// Registers a touch area and gives it a picture when a sprite is named and the atlas is there.
// Otherwise it only places an empty object under the same name, so the button still takes taps but
// its look has to come from other calls, as in TextButton.
void HostOverlay::AddButton(const std::string& name, const Rect& rect, std::function<void()> action,
                            const std::string& sprite, int depth, engine::Transform* parent) {
    if (!sprite.empty() && atlas_)
        overlay_->AddPicture(name, atlas_, sprite, rect, depth, parent);
    else {
        GameObject* go = GameObject::Create(name, parent);
        go->SetLayer(kLayer);
        engine::UIScreenOverlay::Place(go, rect);
    }
    buttons_.push_back({name, rect, std::move(action)});
}

// Builds the whole view tree anew from HostViews, which spares the code from updating single
// objects. Pointers to earlier labels, panels or buttons are dead afterwards.
void HostOverlay::Rebuild() {
    if (!overlay_) return;
    const HostViews::State& v = HostViews::Get();
    builtVersion_ = v.version;
    builtWidth_ = engine::Screen::width();
    builtHeight_ = engine::Screen::height();
    // One unit is a 1080th of the window's shorter side: 1920 by 1080 gives 1, 960 by 540 gives
    // 0.5. The floor of 0.25 keeps text and buttons from vanishing in a tiny window.
    unit_ = std::max(0.25f, static_cast<float>(std::min(builtWidth_, builtHeight_)) / 1080.0f);
    if (content_) engine::DestroyImmediate(content_.get());
    GameObject* content = GameObject::Create("Views", overlay_->transform());
    content->SetLayer(kLayer);
    content_ = content;
    buttons_.clear();
    // Any open panel makes the host modal: the tiles are left out and HandleEvent keeps input from
    // the game.
    modal_ = v.webView || v.movie || v.settingsScreen;
    if (!modal_) BuildTiles();
    // Built from the bottom layer up, in the order of the depths. This also matters for the touch
    // list: the settings questions clear buttons_, which would wipe out the web view's or movie's
    // buttons if those came earlier.
    if (v.settingsScreen) BuildSettings();
    if (v.webView) BuildWebView();
    if (v.movie) BuildMovie();
}

// Lays the tiles along the edges of the safe area, with y running upward: settings at the top
// left, parents at the top right, the promotion at the bottom left and the close button at the top
// centre.
void HostOverlay::BuildTiles() {
    const HostViews::State& v = HostViews::Get();
    if (!v.guiEnabled) return;
    Rect safe = engine::Screen::safeArea();
    // At unit 1 a tile is 150 pixels and its margin 45. The limits hold it between 56 and 220, so
    // unit 2 gives 220 instead of 300.
    float tile = std::clamp(std::round(150 * unit_), 56.0f, 220.0f);
    float margin = std::round(tile * 0.3f);
    GameObject* tiles = Group("Tiles");
    if (v.settingsTile)
        AddButton(
            "SettingsTile", Rect(safe.xMin() + margin, safe.yMax() - margin - tile, tile, tile),
            [] {}, "SettingsTile", kTileDepth, tiles->transform());
    if (v.parentsTile)
        AddButton(
            "ParentsTile",
            Rect(safe.xMax() - margin - tile, safe.yMax() - margin - tile, tile, tile), [] {},
            "ParentsTile", kTileDepth, tiles->transform());
    if (v.promoTile && v.promoPicture == HostViews::PictureState::Ready && v.promoTexture) {
        // The height is fixed at one and a half tiles and the width follows the picture's shape up
        // to 2.6 tiles. With a 150 tile, a picture twice as wide as high would be 450 by 225 and
        // is held to 390 by 225.
        float h = tile * 1.5f;
        float aspect = static_cast<float>(v.promoTexture->width()) /
                       static_cast<float>(std::max(1, v.promoTexture->height()));
        float w = std::min(h * aspect, tile * 2.6f);
        Rect r(safe.xMin() + margin, safe.yMin() + margin, w, h);
        float border = std::max(3.0f, std::round(6 * unit_));
        overlay_->AddRect(
            "PromoTileBorder",
            Rect(r.x - border, r.y - border, r.width + 2 * border, r.height + 2 * border), kInk,
            kTileDepth, tiles->transform());
        overlay_->AddPicture("PromoTile", engine::UIAtlas::FromTexture(v.promoTexture, "PromoTile"),
                             "PromoTile", r, kTileDepth + 1, tiles->transform());
        // Added by hand because AddButton takes its sprites from the host's atlas, while this
        // picture has its own.
        buttons_.push_back({"PromoTile", r, [] {}});
    }
    if (v.closeButton) {
        float size = std::round(tile * 0.6f);
        AddButton(
            "CloseButton",
            Rect(safe.center().x - size / 2, safe.yMax() - margin - size, size, size), [] {},
            "CloseButton", kTileDepth, tiles->transform());
    }
    // What each tile says to the controller.
    for (Button& b : buttons_) {
        // The empty actions given above are replaced here by name. A name without a case of its
        // own falls to the close button's message, so a new tile needs its own line. Only tiles
        // are in buttons_ at this point, since Rebuild has just cleared it.
        std::string method = b.name == "SettingsTile"  ? "OnSettingsTap"
                             : b.name == "ParentsTile" ? "OnParentsTap"
                             : b.name == "PromoTile"   ? "OnPromoTap"
                                                       : "InvokeOnCloseButtonClicked";
        std::string data = b.name == "PromoTile" ? v.promoImageUrl : "";
        b.action = [method, data] {
            engine::AndroidBridge::SendToObject(HostViews::kController, method, data);
        };
    }
}

void HostOverlay::BuildWebView() {
    // Rebuild calls this only while webView is set, which the dereference relies on. The page
    // itself is not drawn here, just a card with its address and a note.
    const HostViews::WebView& web = *HostViews::Get().webView;
    float W = static_cast<float>(builtWidth_), H = static_cast<float>(builtHeight_);
    Rect safe = engine::Screen::safeArea();
    GameObject* panel = Group("WebViewPanel");
    engine::Transform* p = panel->transform();
    overlay_->AddRect("WebViewBackdrop", Rect(0, 0, W, H), Color(0, 0, 0, 0.55f), kWebViewDepth, p);
    float m = std::round(36 * unit_);
    float border = std::max(3.0f, std::round(6 * unit_));
    Rect card(safe.xMin() + m, safe.yMin() + m, safe.width - 2 * m, safe.height - 2 * m);
    Box("WebViewCard", card, kCream, kWebViewDepth + 1, p, border);
    float bar = std::round(120 * unit_);
    Rect barRect(card.x, card.yMax() - bar, card.width, bar);
    overlay_->AddRect("WebViewAddressBar", barRect, kBar, kWebViewDepth + 3, p);
    float close = std::round(bar * 0.72f);
    // The same gap is left above, below and to the right of the button: a bar of 120 gives a
    // button of 86 and a gap of 17.
    Rect closeRect(barRect.xMax() - close - (bar - close) / 2, barRect.y + (bar - close) / 2, close,
                   close);
    AddButton(
        "WebViewCloseButton", closeRect, [] { HostViews::CloseWebView(); }, "CloseButton",
        kWebViewDepth + 4, p);
    float textLeft = barRect.x + (bar - close) / 2;
    float textWidth = closeRect.x - textLeft - (bar - close);
    engine::UILabel* address = Label(
        "WebViewAddress", web.url.empty() ? "(no address)" : web.url, textLeft, barRect.center().y,
        static_cast<int>(std::round(40 * unit_)), Color::white(), kWebViewDepth + 4, p, textWidth);
    address->pivot = engine::UIPivot::Left;
    address->alignment = engine::UITextAlignment::Left;

    float globe = std::min(card.width, card.height) * 0.3f;
    engine::Vector2 centre{card.center().x, card.y + (card.height - bar) * 0.58f};
    if (atlas_)
        overlay_->AddPicture("WebViewGlobe", atlas_, "Globe",
                             Rect(centre.x - globe / 2, centre.y - globe / 2, globe, globe),
                             kWebViewDepth + 3, p);
    std::string headline = !web.loadable ? "This page could not be opened"
                           : web.inTab   ? "The page opens in a new tab"
                                         : "A web page";
    Label("WebViewTitle", headline, centre.x, centre.y - globe * 0.5f - 70 * unit_,
          static_cast<int>(std::round(56 * unit_)), kInk, kWebViewDepth + 4, p, card.width * 0.9f);
    Label("WebViewPageAddress", web.url, centre.x, centre.y - globe * 0.5f - 150 * unit_,
          static_cast<int>(std::round(36 * unit_)), kGrey, kWebViewDepth + 4, p, card.width * 0.9f);
    std::string note = web.inTab ? "Come back to this tab to play on."
                                 : "On a phone or tablet the page itself opens here.";
    Label("WebViewNote", note, centre.x, centre.y - globe * 0.5f - 215 * unit_,
          static_cast<int>(std::round(30 * unit_)), kGrey, kWebViewDepth + 4, p, card.width * 0.9f);
    if (web.inTab && web.loadable) {
        // A browser may keep a tab from opening; a tap here is a fresh reason to let it.
        float bw = std::min(card.width * 0.7f, 620 * unit_), bh = std::round(110 * unit_);
        TextButton(
            "WebViewOpenAgain", "Open it again",
            Rect(centre.x - bw / 2, centre.y - globe * 0.5f - 290 * unit_ - bh, bw, bh), kBar,
            [] { HostViews::ReopenTab(); }, kWebViewDepth + 4, p);
    }
}

// Box takes depth and depth + 1, so the label sits above both at depth + 3. The touch area is
// added without a sprite, since box and label already show the button.
void HostOverlay::TextButton(const std::string& name, const std::string& text, const Rect& rect,
                             const Color& fill, std::function<void()> action, int depth,
                             engine::Transform* parent) {
    Box(name + "Box", rect, fill, depth, parent, std::max(2.0f, std::round(3 * unit_)));
    Label(name + "Label", text, rect.center().x, rect.center().y,
          static_cast<int>(std::round(40 * unit_)), kInk, depth + 3, parent, rect.width * 0.92f);
    AddButton(name, rect, std::move(action), "", depth + 3, parent);
}

// Needs movie to be set, as Rebuild checks. It draws a still card in the movie's place: the
// logotype for the intro if it loads, otherwise the file name.
void HostOverlay::BuildMovie() {
    const HostViews::Movie& movie = *HostViews::Get().movie;
    float W = static_cast<float>(builtWidth_), H = static_cast<float>(builtHeight_);
    GameObject* panel = Group("MoviePanel");
    engine::Transform* p = panel->transform();
    Color background = movie.background;
    background.a = 1;
    overlay_->AddRect("MovieBackground", Rect(0, 0, W, H), background, kMovieDepth, p);
    std::shared_ptr<engine::Texture2D> logo =
        movie.intro ? engine::Resources::Load<engine::Texture2D>("Textures/ScreenshotLogotype")
                    : nullptr;
    // Dark text goes on light backgrounds: white adds up to 3 and gets ink, black adds up to 0 and
    // gets white.
    Color text = background.r + background.g + background.b > 1.5f ? kInk : Color::white();
    if (movie.inPage) {
        // The page's video element covers the game; this only keeps the game's touches away.
    } else if (logo) {
        float w = std::min(W, H) * 0.8f;
        float h =
            w * static_cast<float>(logo->height()) / static_cast<float>(std::max(1, logo->width()));
        overlay_->AddPicture("MovieLogotype", engine::UIAtlas::FromTexture(logo, "Logotype"),
                             "Logotype", Rect(W / 2 - w / 2, H / 2 - h / 2, w, h), kMovieDepth + 1,
                             p);
    } else {
        // Without a slash find_last_of gives npos, and adding 1 wraps to 0, so the whole path is
        // kept; "Movies/Start.mp4" gives "Start.mp4".
        std::string name = movie.path.substr(movie.path.find_last_of('/') + 1);
        Label("MovieTitle", name, W / 2, H / 2, static_cast<int>(std::round(64 * unit_)), text,
              kMovieDepth + 1, p, W * 0.9f);
    }
    if (movie.closeOnTouch && !movie.inPage)
        Label("MovieHint", "Tap to skip", W / 2, H * 0.08f,
              static_cast<int>(std::round(32 * unit_)), Color(text.r, text.g, text.b, 0.6f),
              kMovieDepth + 1, p);
    if (movie.closeButton) {
        float size = std::round(110 * unit_);
        Rect safe = engine::Screen::safeArea();
        AddButton(
            "MovieCloseButton",
            Rect(safe.xMax() - size * 1.4f, safe.yMax() - size * 1.4f, size, size),
            [] { HostViews::CloseMovie(); }, "CloseButton", kMovieDepth + 2, p);
    }
}

// Draws the settings from the top down, with y as the top edge of the next row. Rebuild has made
// sure that settingsScreen is set. The questions and the event list come last, on top of the rows.
void HostOverlay::BuildSettings() {
    const HostViews::SettingsScreen& screen = *HostViews::Get().settingsScreen;
    float W = static_cast<float>(builtWidth_), H = static_cast<float>(builtHeight_);
    Rect safe = engine::Screen::safeArea();
    GameObject* panel = Group("SettingsScreen");
    engine::Transform* p = panel->transform();
    overlay_->AddRect("SettingsBackground", Rect(0, 0, W, H), kPaper, kSettingsDepth, p);
    float bar = std::round(150 * unit_);
    // The bar also fills the strip above the safe area: with H 1080 and a safe top of 1040, a 150
    // bar starts at 890 and is 190 high.
    Rect barRect(0, safe.yMax() - bar, W, bar + (H - safe.yMax()));
    overlay_->AddRect("SettingsBar", barRect, kBar, kSettingsDepth + 1, p);
    float close = std::round(bar * 0.62f);
    Rect closeRect(safe.xMax() - close - (bar - close) / 2, safe.yMax() - bar + (bar - close) / 2,
                   close, close);
    AddButton(
        "SettingsCloseButton", closeRect, [] { HostViews::CloseSettings(); }, "CloseButton",
        kSettingsDepth + 2, p);
    Label("SettingsTitle", "Settings", safe.center().x, safe.yMax() - bar / 2,
          static_cast<int>(std::round(64 * unit_)), Color::white(), kSettingsDepth + 2, p);

    float m = std::round(48 * unit_);
    float rowHeight = std::round(150 * unit_);
    float width = std::min(safe.width - 2 * m, 1400 * unit_);
    float left = safe.center().x - width / 2;
    float y = safe.yMax() - bar - m;
    int font = static_cast<int>(std::round(44 * unit_));
    for (size_t i = 0; i < screen.settings.size(); ++i) {
        const HostViews::Setting& setting = screen.settings[i];
        // Rows follow each other every 150 units but are 134 high, which leaves a gap of 16.
        Rect row(left, y - rowHeight, width, rowHeight - std::round(16 * unit_));
        Box("SettingRow_" + setting.name, row, kCream, kSettingsDepth + 2, p,
            std::max(2.0f, std::round(4 * unit_)));
        engine::UILabel* label =
            Label("SettingLabel_" + setting.name, SettingLabel(setting.name), row.x + m * 0.6f,
                  row.center().y, font, kInk, kSettingsDepth + 4, p, row.width * 0.6f);
        label->pivot = engine::UIPivot::Left;
        label->alignment = engine::UITextAlignment::Left;
        // Type 2 is shown as plain text with no touch area; every other type gets a switch.
        if (setting.type == 2) {
            engine::UILabel* value = Label("Setting_" + setting.name, HostViews::TextValue(setting),
                                           row.xMax() - m * 0.6f, row.center().y, font, kGrey,
                                           kSettingsDepth + 4, p, row.width * 0.35f);
            value->pivot = engine::UIPivot::Right;
            value->alignment = engine::UITextAlignment::Right;
        } else {
            float th = std::round(rowHeight * 0.5f), tw = std::round(th * 120.0f / 64.0f);
            Rect toggle(row.xMax() - m * 0.6f - tw, row.center().y - th / 2, tw, th);
            bool on = HostViews::ToggleValue(setting);
            AddButton(
                "Setting_" + setting.name, toggle, [i] { HostViews::TapSetting(i); },
                on ? "ToggleOn" : "ToggleOff", kSettingsDepth + 4, p);
        }
        y -= rowHeight;
    }
    BuildAnalyticsRow(Rect(left, y - rowHeight, width, rowHeight - std::round(16 * unit_)), font,
                      p);
    y -= rowHeight;
    Label("SettingsAbout", "Vumo Tiko · host services " + screen.version, safe.center().x, y - m,
          static_cast<int>(std::round(30 * unit_)), kGrey, kSettingsDepth + 2, p, width);
    std::string details;
    if (!screen.mode.empty()) details = "Cross-promotion: " + screen.mode;
    if (!screen.parentsPath.empty())
        details +=
            (details.empty() ? "" : " · ") + std::string("For parents: ") + screen.parentsPath;
    if (!details.empty())
        Label("SettingsDetails", details, safe.center().x, y - m - 50 * unit_,
              static_cast<int>(std::round(30 * unit_)), kGrey, kSettingsDepth + 2, p, width);

    // The index is checked against the list before use, so a position past its end draws no
    // question.
    if (screen.confirming && *screen.confirming < screen.settings.size()) {
        const HostViews::Setting& setting = screen.settings[*screen.confirming];
        buttons_.clear();  // the question covers the rows
        overlay_->AddRect("SettingsConfirmBackdrop", Rect(0, 0, W, H), Color(0, 0, 0, 0.45f),
                          kSettingsDepth + 10, p);
        float bw = std::min(width, 900 * unit_), bh = std::round(420 * unit_);
        Rect box(safe.center().x - bw / 2, safe.center().y - bh / 2, bw, bh);
        Box("SettingsConfirm", box, kCream, kSettingsDepth + 11, p,
            std::max(3.0f, std::round(6 * unit_)));
        bool on = HostViews::ToggleValue(setting);
        Label("SettingsConfirmQuestion",
              std::string(on ? "Switch off" : "Switch on") + " \"" + SettingLabel(setting.name) +
                  "\"?",
              box.center().x, box.yMax() - bh * 0.3f, font, kInk, kSettingsDepth + 13, p,
              bw * 0.9f);
        float buttonW = bw * 0.36f, buttonH = bh * 0.28f;
        Rect yes(box.center().x - buttonW - bw * 0.04f, box.y + bh * 0.14f, buttonW, buttonH);
        Rect no(box.center().x + bw * 0.04f, box.y + bh * 0.14f, buttonW, buttonH);
        Box("SettingsConfirmYesBox", yes, Color(0.36f, 0.79f, 0.42f, 1), kSettingsDepth + 12, p, 3);
        Box("SettingsConfirmNoBox", no, Color(0.79f, 0.8f, 0.84f, 1), kSettingsDepth + 12, p, 3);
        Label("SettingsConfirmYesLabel", "Yes", yes.center().x, yes.center().y, font, kInk,
              kSettingsDepth + 14, p);
        Label("SettingsConfirmNoLabel", "No", no.center().x, no.center().y, font, kInk,
              kSettingsDepth + 14, p);
        AddButton(
            "SettingsConfirmYes", yes, [] { HostViews::ConfirmSetting(true); }, "",
            kSettingsDepth + 14, p);
        AddButton(
            "SettingsConfirmNo", no, [] { HostViews::ConfirmSetting(false); }, "",
            kSettingsDepth + 14, p);
    }
    // The delete question goes last because each of these two clears buttons_: with both open,
    // only the question's buttons can be tapped.
    if (screen.analyticsShown) BuildAnalyticsList(p);
    if (screen.confirmingDelete) BuildDeleteQuestion(p);
}

void HostOverlay::BuildAnalyticsRow(const Rect& row, int font, engine::Transform* p) {
    const size_t count = AnalyticsLog::Count();
    float m = std::round(48 * unit_);
    Box("AnalyticsRow", row, kCream, kSettingsDepth + 2, p, std::max(2.0f, std::round(4 * unit_)));
    float bh = std::round(row.height * 0.62f), bw = std::round(bh * 2.4f);
    // Placed from the right: Delete, then Show beside it, and the label gets the width that is
    // left. A 134 high row gives buttons of 199 by 83.
    Rect remove(row.xMax() - m * 0.6f - bw, row.center().y - bh / 2, bw, bh);
    Rect show(remove.x - std::round(24 * unit_) - bw, remove.y, bw, bh);
    engine::UILabel* label =
        Label("AnalyticsLabel", "Usage events: " + std::to_string(count), row.x + m * 0.6f,
              row.center().y, font, kInk, kSettingsDepth + 4, p, show.x - row.x - m * 0.9f);
    label->pivot = engine::UIPivot::Left;
    label->alignment = engine::UITextAlignment::Left;
    TextButton(
        "AnalyticsShowButton", "Show", show, kBar, [] { HostViews::ShowAnalytics(true); },
        kSettingsDepth + 4, p);
    TextButton(
        "AnalyticsDeleteButton", "Delete", remove, Color(0.96f, 0.62f, 0.55f, 1),
        [] { HostViews::AskDeleteAnalytics(); }, kSettingsDepth + 4, p);
}

void HostOverlay::BuildAnalyticsList(engine::Transform* p) {
    float W = static_cast<float>(builtWidth_), H = static_cast<float>(builtHeight_);
    Rect safe = engine::Screen::safeArea();
    constexpr int kDepth = kSettingsDepth + 20;
    buttons_.clear();  // the list covers the settings
    overlay_->AddRect("AnalyticsBackground", Rect(0, 0, W, H), kPaper, kDepth, p);
    float bar = std::round(150 * unit_);
    overlay_->AddRect("AnalyticsBar", Rect(0, safe.yMax() - bar, W, bar + (H - safe.yMax())), kBar,
                      kDepth + 1, p);
    float close = std::round(bar * 0.62f);
    AddButton(
        "AnalyticsCloseButton",
        Rect(safe.xMax() - close - (bar - close) / 2, safe.yMax() - bar + (bar - close) / 2, close,
             close),
        [] { HostViews::ShowAnalytics(false); }, "CloseButton", kDepth + 2, p);
    Label("AnalyticsTitle", "Usage events", safe.center().x, safe.yMax() - bar / 2,
          static_cast<int>(std::round(64 * unit_)), Color::white(), kDepth + 2, p);

    const std::vector<engine::JsonValue> records = AnalyticsLog::Records();
    float m = std::round(48 * unit_);
    float width = std::min(safe.width - 2 * m, 1400 * unit_);
    float left = safe.center().x - width / 2;
    float y = safe.yMax() - bar - m;
    int font = static_cast<int>(std::round(36 * unit_));
    int small = static_cast<int>(std::round(28 * unit_));
    float line = std::round(58 * unit_), detailLine = std::round(44 * unit_);
    Label("AnalyticsNote", "Kept on this device only, newest first.", safe.center().x, y, small,
          kGrey, kDepth + 2, p, width);
    y -= line * 1.2f;
    if (records.empty())
        Label("AnalyticsEmpty", "None kept.", safe.center().x, y - line, font, kInk, kDepth + 2, p,
              width);
    size_t shown = 0;
    for (auto it = records.rbegin(); it != records.rend(); ++it) {
        // Stops while there is still room for the line that counts the rest. At unit 1 in a full
        // 1920 by 1080 safe area, y starts at 812.4 and each record takes 113, with 219 as the
        // least y allowed: six fit.
        if (y - line - detailLine * 1.25f < safe.yMin() + m + line) break;
        const engine::JsonValue& r = *it;
        std::string time = r.value("time", "");
        // "2026-12-24T15:04:05Z" becomes "2026-12-24 15:04:05", dropping the letter between and
        // what follows the seconds; a shorter text is shown as it is.
        if (time.size() >= 19) time = time.substr(0, 10) + " " + time.substr(11, 8);
        // The first key found names the record; one with none of the three is shown whole as JSON.
        std::string what = r.contains("event")         ? r.value("event", "")
                           : r.contains("attribution") ? "Attribution " + r.value("attribution", "")
                           : r.contains("purchase")    ? "Purchase " + r.value("purchase", "")
                                                       : engine::Json::Compact(r);
        const std::string index = std::to_string(shown);
        engine::UILabel* label = Label("AnalyticsEvent_" + index, what, left, y - line / 2, font,
                                       kInk, kDepth + 2, p, width);
        label->pivot = engine::UIPivot::Left;
        label->alignment = engine::UITextAlignment::Left;
        y -= line;
        std::string detailText = time;
        if (r.contains("properties"))
            detailText += "   " + engine::Json::Compact(r.at("properties"));
        engine::UILabel* detail =
            Label("AnalyticsDetail_" + index, detailText, left + m * 0.5f, y - detailLine / 2,
                  small, kGrey, kDepth + 2, p, width - m * 0.5f);
        detail->pivot = engine::UIPivot::Left;
        detail->alignment = engine::UITextAlignment::Left;
        y -= detailLine * 1.25f;
        ++shown;
    }
    if (shown < records.size())
        Label("AnalyticsMore", "… and " + std::to_string(records.size() - shown) + " older ones",
              safe.center().x, y - line / 2, small, kGrey, kDepth + 2, p, width);
}

void HostOverlay::BuildDeleteQuestion(engine::Transform* p) {
    float W = static_cast<float>(builtWidth_), H = static_cast<float>(builtHeight_);
    Rect safe = engine::Screen::safeArea();
    constexpr int kDepth = kSettingsDepth + 40;
    buttons_.clear();  // the question covers the rest
    overlay_->AddRect("AnalyticsDeleteBackdrop", Rect(0, 0, W, H), Color(0, 0, 0, 0.45f), kDepth,
                      p);
    // At most 900 units wide, and in a narrow window 48 units clear of each side of the safe area.
    float bw = std::min(safe.width - std::round(96 * unit_), 900 * unit_);
    float bh = std::round(420 * unit_);
    Rect box(safe.center().x - bw / 2, safe.center().y - bh / 2, bw, bh);
    Box("AnalyticsDeleteQuestionBox", box, kCream, kDepth + 1, p,
        std::max(3.0f, std::round(6 * unit_)));
    const size_t count = AnalyticsLog::Count();
    Label("AnalyticsDeleteQuestion", "Delete these " + std::to_string(count) + " usage events?",
          box.center().x, box.yMax() - bh * 0.3f, static_cast<int>(std::round(44 * unit_)), kInk,
          kDepth + 3, p, bw * 0.9f);
    float buttonW = bw * 0.36f, buttonH = bh * 0.28f;
    // This button sends true and Keep sends false, the same answer the Back key gives in
    // HandleEvent.
    TextButton(
        "AnalyticsDeleteYes", "Delete",
        Rect(box.center().x - buttonW - bw * 0.04f, box.y + bh * 0.14f, buttonW, buttonH),
        Color(0.96f, 0.62f, 0.55f, 1), [] { HostViews::ConfirmDeleteAnalytics(true); }, kDepth + 2,
        p);
    TextButton(
        "AnalyticsDeleteNo", "Keep",
        Rect(box.center().x + bw * 0.04f, box.y + bh * 0.14f, buttonW, buttonH),
        Color(0.79f, 0.8f, 0.84f, 1), [] { HostViews::ConfirmDeleteAnalytics(false); }, kDepth + 2,
        p);
}

}  // namespace desktop
