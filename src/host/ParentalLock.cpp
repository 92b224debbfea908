#include "src/host/ParentalLock.h"

#include <cstdlib>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/gestures/GestureRecognizer.h"
#include "engine/graphics/Screen.h"
#include "engine/graphics/Texture2D.h"
#include "engine/gui/UIAtlas.h"
#include "engine/gui/UIFont.h"
#include "engine/gui/UIScreenOverlay.h"
#include "engine/input/Input.h"
#include "engine/json/JsonError.h"
#include "engine/json/JsonReader.h"
#include "engine/resources/EngineLoaders.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TextAsset.h"
#include "src/host/Controller.h"
#include "src/host/Facade.h"
#include "src/host/FancyLabel.h"
#include "src/host/FullscreenOverlay.h"
#include "src/host/GesturesInitializer.h"

namespace vumo::orvix {

using engine::GameObject;

namespace {

// Drawn above the game's cameras, below the host's own views.
constexpr float kCameraDepth = 150.0f;
// The colour the lock's texts begin in: the art's ink.
const engine::Color kInk(0x2e / 255.0f, 0x2a / 255.0f, 0x48 / 255.0f, 1.0f);
// Of the card's width, kept free of text on each side.
constexpr float kTextInset = 24.0f / 320.0f;

// The function-local static runs its initialiser once, so the calls from both Show and Awake add a
// single reset for visible.
void RegisterVisibleReset() {
    static bool registered = [] {
        engine::RegisterStaticReset(&ParentalLock::visible, [] { ParentalLock::visible = false; });
        return true;
    }();
    (void)registered;
}

// Fingers lifted in this frame are still listed, as ended.
bool AnyFingerOnScreen() {
    for (const engine::Touch& t : engine::Input::touches())
        if (t.phase != engine::TouchPhase::Ended && t.phase != engine::TouchPhase::Canceled)
            return true;
    return false;
}

std::string FormatPrompt(std::string text) {
    auto replace = [&text](const std::string& from, const std::string& to) {
        // Each search resumes behind the inserted text, so a replacement is not scanned again and
        // the loop ends even if it contained the mark.
        for (size_t at = text.find(from); at != std::string::npos;
             at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
    };
    // The localised prompts carry {0} and {1} where a colour code belongs: a text holding {1}
    // comes out with #05c805ff in its place.
    replace("{0}", "#000000ff");
    replace("{1}", "#05c805ff");
    return text;
}

}  // namespace

void ParentalLock::RegisterPrefab() {
    if (engine::Resources::HasPrefab(kPrefab)) return;
    engine::Resources::RegisterPrefab(kPrefab, [](const std::string&) {
        GameObject* go = GameObject::Create(kPrefab);
        // Awake looks up the FullscreenOverlay on its own object, so the overlay is added before
        // the lock.
        go->AddComponent<FullscreenOverlay>();
        go->AddComponent<ParentalLock>();
        return go;
    });
}

// While a lock is visible, a further call returns without keeping or calling its completion.
// Otherwise the completion is called from OnDestroy, or at once with false if the prefab yields no
// lock.
void ParentalLock::Show(std::function<void(bool success)> completion) {
    RegisterVisibleReset();
    GesturesInitializer::RegisterPrefab();
    engine::Resources::Instantiate(Controller::kGesturesInitializer);
    if (visible) return;
    visible = true;
    RegisterPrefab();
    GameObject* go = engine::Resources::Instantiate(kPrefab);
    auto* lock = go ? go->GetComponent<ParentalLock>() : nullptr;
    if (!lock) {
        // Without this reset each later Show would take the failed lock for an open one and return
        // early.
        visible = false;
        if (completion) completion(false);
        return;
    }
    lock->OnComplete = std::move(completion);
    lock->guiActive = true;
}

// Both bounds are strict. An xhdpi screen of 1280 x 800 is Medium because its height is not above
// 800; a lower density becomes Medium at a width of 601 and stays Small at 600.
ParentalLockSize ParentalLock::SizeOf(ResolutionType r, int width, int height) {
    if (r == ResolutionType::xhdpi && width > 800 && height > 800) return ParentalLockSize::Large;
    if (r == ResolutionType::hdpi || r == ResolutionType::xhdpi || width > 600)
        return ParentalLockSize::Medium;
    return ParentalLockSize::Small;
}

// The font sizes grow with contentScale: 20 and 13 at scale 1 become 80 and 52 at scale 4. The
// suffix selects the background texture that belongs to the size.
ParentalLock::SizeValues ParentalLock::ValuesOf(ParentalLockSize size) {
    switch (size) {
        case ParentalLockSize::Large:
            return {"-hd2", 4, 80, 52};
        case ParentalLockSize::Medium:
            return {"-hd", 2, 40, 26};
        default:
            return {"", 1, 20, 13};
    }
}

// Right is the starting key and the other directions override it. A text missing from language
// gives an empty prompt, not an error.
std::string ParentalLock::PromptText() const {
    const char* key = "parental-lock-direction-right";
    if (direction == engine::SwipeDirection::Left) key = "parental-lock-direction-left";
    if (direction == engine::SwipeDirection::Up) key = "parental-lock-direction-up";
    if (direction == engine::SwipeDirection::Down) key = "parental-lock-direction-down";
    auto it = language.find(key);
    return FormatPrompt(it == language.end() ? "" : it->second);
}

// Fills language from the block for the device's language, or from the "default" block if there is
// none. With a missing asset or unreadable JSON the map stays empty, and its users fall back to
// empty texts and the built-in font name.
void ParentalLock::LoadLanguage() {
    std::string code;
    const engine::JsonValue& info = Facade::DeviceInfo();
    if (const engine::JsonValue* l = engine::Json::FindKey(info, "Language"); l && l->is_string())
        code = l->get<std::string>();
    auto asset = engine::Resources::Load<engine::TextAsset>(kLocalization);
    if (!asset) return;
    try {
        engine::JsonValue all = engine::Json::Parse(asset->text());
        const engine::JsonValue* texts =
            all.is_object() && all.contains(code) ? &all[code] : nullptr;
        if (!texts) {
            engine::Log::Info("No language found for " + code);
            texts = all.is_object() && all.contains("default") ? &all["default"] : nullptr;
        }
        if (texts && texts->is_object())
            for (auto& [key, value] : texts->items())
                if (value.is_string()) language[key] = value.get<std::string>();
    } catch (const engine::JsonError& e) {
        engine::Log::Error(std::string("Couldn't read the lock's texts: ") + e.what());
    }
}

// The order matters: size_ must be set before ValuesOf, gui_ must exist before the overlay draws
// on it, and the texts must be loaded before the font keys are read. BuildGui comes last because
// it uses all of these.
void ParentalLock::Awake() {
    RegisterVisibleReset();
    engine::RegisterEngineLoaders();
    resolution = DisplayMetricsUtil::CurrentResolution();
    size_ = SizeOf(resolution, engine::Screen::width(), engine::Screen::height());
    transform()->SetLocalScale({0, 0, 0});

    gui_ = engine::UIScreenOverlay::Create("ParentalLock GUI", kLayer, kCameraDepth);
    if (auto* overlay = GetComponent<FullscreenOverlay>()) {
        overlay->color = engine::Color(0, 0, 0, 0.5f);
        overlay->depth = 1;
        overlay->DrawOn(gui_.get());
    }
    // The cast relies on the directions being single bits: a draw of 2 gives 1 << 2 = 4.
    direction = static_cast<engine::SwipeDirection>(1 << engine::Random::Range(0, 4));
    SizeValues values = ValuesOf(size_);
    background =
        engine::Resources::Load<engine::Texture2D>(std::string("parental_lock") + values.suffix);
    LoadLanguage();
    std::string fontName =
        language.count("parental-lock-font") ? language["parental-lock-font"] : "Fonts/DejaVuSans";
    titleFont = messageFont = engine::Resources::Load<engine::UIFont>(fontName);
    // The padding arrives as text, and atoi turns text without a leading number into 0. BuildGui
    // multiplies it by the content scale.
    if (language.count("parental-lock-font-padding"))
        fontPadding = std::atoi(language["parental-lock-font-padding"].c_str());
    BuildGui();
}

void ParentalLock::BuildGui() {
    if (!gui_) return;
    SizeValues v = ValuesOf(size_);
    float W = static_cast<float>(engine::Screen::width());
    float H = static_cast<float>(engine::Screen::height());
    float w = background ? static_cast<float>(background->width()) : 256 * v.contentScale;
    float h = background ? static_cast<float>(background->height()) : 176 * v.contentScale;
    float s = v.contentScale;
    GameObject* content = GameObject::Create("ParentalLock Content", gui_->transform());
    content->SetLayer(kLayer);
    content_ = content;
    int depth = FullscreenOverlay::WidgetDepth(0);
    if (background)
        gui_->AddPicture("Background", engine::UIAtlas::FromTexture(background, "parental_lock"),
                         "parental_lock", engine::Rect(W / 2 - w / 2, H / 2 - h / 2, w, h), depth,
                         content->transform());
    // Boxes given from the top of the screen, as GUI rectangles go, turned to pixels from the
    // bottom.
    auto box = [H](float left, float top, float width, float height) {
        return engine::Rect(left, H - top - height, width, height);
    };
    // The texts keep inside the card's dashed frame (16 of its 320 units in from each side,
    // and a little room): a longer prompt breaks into two lines rather than crossing it.
    float left = W / 2 - w / 2 + kTextInset * w, width = w * (1 - 2 * kTextInset);
    auto title = language.find("parental-lock-title");
    titleBounds_ = FancyLabel::Draw(
        gui_.get(), content->transform(), title == language.end() ? "" : title->second,
        box(left, H / 2 - 0.32f * h, width, 20 * s), titleFont, nullptr, nullptr, v.titleFontSize,
        kInk, s * static_cast<float>(fontPadding), depth + 1);
    promptBounds_ =
        FancyLabel::Draw(gui_.get(), content->transform(), PromptText(),
                         box(left, H / 2 + 6 * s, width, 40 * s), messageFont, nullptr, nullptr,
                         v.messageFontSize, kInk, s * static_cast<float>(fontPadding), depth + 1);
}

void ParentalLock::OnEnable() {
    startTime = engine::Time::time;
    // Every touch is the lock's while it is open: nothing under the dimming may answer.
    engine::Input::CaptureTouches(this);
    swipeListener_ = engine::GestureRecognizer::OnSwipe.Add(
        [this](const engine::SwipeGesture& g) { OnSwipe(g); }, this);
    downListener_ = engine::GestureRecognizer::OnFingerDown.Add(
        [this](const engine::FingerDownEvent& e) { OnFingerDown(e); }, this);
    upListener_ = engine::GestureRecognizer::OnFingerUp.Add(
        [this](const engine::FingerUpEvent& e) { OnFingerUp(e); }, this);
}

void ParentalLock::OnDisable() {
    engine::GestureRecognizer::OnSwipe.Remove(swipeListener_);
    engine::GestureRecognizer::OnFingerDown.Remove(downListener_);
    engine::GestureRecognizer::OnFingerUp.Remove(upListener_);
}

void ParentalLock::OnSwipe(const engine::SwipeGesture& swipe) {
    // Once the lock has begun to close its answer stands: a swipe after a tap passes nothing.
    if (closing_) return;
    result = swipe.direction == direction;
}

void ParentalLock::OnFingerDown(const engine::FingerDownEvent&) {
    ++fingersDown;
    engine::Log::Info("OnFingerDown -> Fingers down: " + std::to_string(fingersDown));
}

void ParentalLock::OnFingerUp(const engine::FingerUpEvent& up) {
    // A finger already down when the listeners were added was not counted, so its lift must not
    // take the count below zero.
    if (fingersDown == 0) {
        engine::Log::Info("Finger up without being down");
        return;
    }
    engine::Log::Info("OnFingerUp -> Fingers down: " + std::to_string(fingersDown));
    --fingersDown;
    // Only a touch that began after enabling may close the lock. Enabled at 10.0, a lift at 10.5
    // after 0.8 seconds held gives 0.5 < 0.8 and is ignored.
    if (visible && engine::Time::time - startTime >= up.timeHeldDown && !AnyFingerOnScreen())
        StartClosing();
}

void ParentalLock::Update() {
    // Closing clears guiActive before it hides the content, so the back key does nothing from then
    // on.
    if (guiActive && visible && engine::Input::GetKeyDown(engine::KeyCode::Back)) StartClosing();
}

void ParentalLock::StartClosing() {
    // Several lifts or a back key press can ask for closing during the waits; the flag lets just
    // one Closing coroutine start.
    if (closing_) return;
    closing_ = true;
    StartCoroutine(Closing());
}

// The object lives about 0.4 seconds after closing begins. The swipe listener stays attached
// meanwhile, and result is read only in OnDestroy, so a swipe reported during the waits still
// counts.
engine::Routine ParentalLock::Closing() {
    co_await engine::WaitForSeconds(0.1f);
    guiActive = false;
    if (content_) content_->SetActive(false);
    if (gui_)
        if (auto* overlay = GetComponent<FullscreenOverlay>()) overlay->color.a = 0;
    co_await engine::WaitForSeconds(0.3f);
    visible = false;
    engine::Destroy(gameObject());
}

void ParentalLock::OnDestroy() {
    engine::Input::ReleaseTouches(this);
    if (gui_) engine::Destroy(gui_->gameObject());
    auto completion = std::move(OnComplete);
    OnComplete = nullptr;
    visible = false;
    if (completion) completion(result);
}

}  // namespace vumo::orvix
