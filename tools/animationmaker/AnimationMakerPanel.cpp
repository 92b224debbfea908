/*
 * Edits an AnimationMaker from two sides: an ImGui window and JSON values handed to Apply. Both go
 * through the same small operations, which check names against the clip and sound lists gathered
 * in Awake and then write to the maker's own fields, so the panel keeps no second copy of the set.
 * A track is a pair of parallel vectors, expressions and times, that must stay the same length.
 * The window is registered while the component is enabled, and buttons record where they were
 * drawn so that a caller can look them up by label.
 */
#include "tools/animationmaker/AnimationMakerPanel.h"

#include <imgui.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/graphics/Screen.h"
#include "engine/json/JsonNumber.h"
#include "engine/resources/Resources.h"
#include "src/content/ClipCatalogue.h"
#include "tools/animationmaker/ImGuiLayer.h"

namespace tiko::dev {

namespace {

// Both the parser and the drop-down in DrawTrack run over this list, so an expression left out of
// it can be neither parsed nor picked. Its order is the order of the drop-down.
constexpr Expressions kAllExpressions[] = {
    Expressions::HAPPY, Expressions::DISAPPOINTED, Expressions::BLINK,  Expressions::SURPRISED,
    Expressions::PROUD, Expressions::PLEASED,      Expressions::NEUTRAL};

// Looks in the Sounds folder only, not in folders below it, and matches the extension exactly, so
// "a.WAV" is passed over. With the error code given, a folder that cannot be opened yields an
// empty list instead of an exception.
std::vector<std::string> SoundFiles() {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry :
         std::filesystem::directory_iterator(engine::Resources::Folder() + "/Sounds", ec))
        if (entry.path().extension() == ".wav") names.push_back(entry.path().stem().string());
    // Directory order is unspecified, so sorting keeps the drop-down the same from run to run.
    std::sort(names.begin(), names.end());
    return names;
}

// Accepts 0 up to but not including 3600. A number with no float value falls back to -1, which the
// range check then rejects with the same message as a negative one.
float Number(const nlohmann::json& v, const char* what) {
    if (!v.is_number())
        throw std::invalid_argument(std::string(what) + " must be a number of seconds");
    // Checked: a double beyond a float's range has no float to become.
    float f = engine::JsonNumber::Float(v).value_or(-1.0f);
    // Written as a negated "inside the range" test so that NaN, which fails every comparison, is
    // rejected too.
    if (!(f >= 0.0f && f < 3600.0f))
        throw std::invalid_argument(std::string(what) + " must lie between 0 and 3600 seconds");
    return f;
}

// The variable starts without a value and is read only after ParseExpression has succeeded and set
// it; both failing cases throw first.
Expressions ExpressionOf(const nlohmann::json& v) {
    Expressions e;
    if (!v.is_string() || !ParseExpression(v.get<std::string>(), e))
        throw std::invalid_argument(
            "an expression is one of HAPPY, DISAPPOINTED, BLINK, SURPRISED, PROUD, PLEASED, "
            "NEUTRAL");
    return e;
}

}  // namespace

// Takes the enum name or the ExpressionName form, in exact case. NEUTRAL is matched by its enum
// name alone. On failure the output is left untouched.
bool ParseExpression(const std::string& text, Expressions& out) {
    for (Expressions e : kAllExpressions)
        if (text == ExpressionEnumName(e) ||
            (e != Expressions::NEUTRAL && text == ExpressionName(e))) {
            out = e;
            return true;
        }
    return false;
}

// The lists are read once here, so a sound file added later is not offered until Awake runs again.
// The maker may be null if the object has none, which is why the operations test it first.
void AnimationMakerPanel::Awake() {
    maker_ = gameObject()->GetComponent<AnimationMaker>();
    clips_ = content::ClipCatalogue::BodyClips();
    sounds_ = SoundFiles();
}

void AnimationMakerPanel::OnEnable() {
    // Zero means no window is registered, so a repeated enable adds no second one. The callback
    // captures this panel, so it has to be removed in OnDisable before the panel goes away.
    if (!window_) window_ = ImGuiLayer::AddWindow([this] { Draw(); });
}

void AnimationMakerPanel::OnDisable() {
    if (window_) ImGuiLayer::RemoveWindow(window_);
    window_ = 0;
}

// Sets the name and the index together so they agree: choosing the third catalogue name stores 2.
// An unknown name changes nothing.
bool AnimationMakerPanel::SelectClip(const std::string& name) {
    auto it = std::find(clips_.begin(), clips_.end(), name);
    if (it == clips_.end() || !maker_) return false;
    maker_->anim3D = name;
    maker_->selAnim = static_cast<int>(it - clips_.begin());
    return true;
}

// Appends at the end whatever the time is; steps are not sorted by time.
void AnimationMakerPanel::AddStep(Track track, Expressions expression, float time) {
    if (!maker_) return;
    auto& steps = track == Track::Eyes ? maker_->faceExprEyes : maker_->faceExprMouth;
    auto& times = track == Track::Eyes ? maker_->anim2dTimeEyes : maker_->anim2dTimeMouth;
    steps.push_back(expression);
    times.push_back(time);
}

// Checking the index against the expressions is enough for both vectors because they are changed
// in pairs.
bool AnimationMakerPanel::SetStep(Track track, size_t index, Expressions expression, float time) {
    if (!maker_) return false;
    auto& steps = track == Track::Eyes ? maker_->faceExprEyes : maker_->faceExprMouth;
    auto& times = track == Track::Eyes ? maker_->anim2dTimeEyes : maker_->anim2dTimeMouth;
    if (index >= steps.size()) return false;
    steps[index] = expression;
    times[index] = time;
    return true;
}

// Later steps move down by one: after removing step 1 of three, the old step 2 is step 1.
bool AnimationMakerPanel::RemoveStep(Track track, size_t index) {
    if (!maker_) return false;
    auto& steps = track == Track::Eyes ? maker_->faceExprEyes : maker_->faceExprMouth;
    auto& times = track == Track::Eyes ? maker_->anim2dTimeEyes : maker_->anim2dTimeMouth;
    if (index >= steps.size()) return false;
    steps.erase(steps.begin() + static_cast<std::ptrdiff_t>(index));
    times.erase(times.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
}

void AnimationMakerPanel::ClearSteps(Track track) {
    if (!maker_) return;
    (track == Track::Eyes ? maker_->faceExprEyes : maker_->faceExprMouth).clear();
    (track == Track::Eyes ? maker_->anim2dTimeEyes : maker_->anim2dTimeMouth).clear();
}

// An unknown name or a failed load returns false and leaves the current sound in place. Draw
// compares the clip's name with the list to mark the chosen entry.
bool AnimationMakerPanel::SelectSound(const std::string& name) {
    if (!maker_) return false;
    if (name.empty()) {
        maker_->sound = nullptr;
        return true;
    }
    if (std::find(sounds_.begin(), sounds_.end(), name) == sounds_.end()) return false;
    auto clip = engine::Resources::Load<engine::AudioClip>("Sounds/" + name);
    if (!clip) return false;
    // The catalogue names its sounds by their own names, not their resource paths.
    clip->name = name;
    maker_->sound = std::move(clip);
    return true;
}

void AnimationMakerPanel::SetSoundDelay(float seconds) {
    if (maker_) maker_->soundDelay = std::max(0.0f, seconds);
}

void AnimationMakerPanel::Play() {
    if (!maker_) return;
    maker_->PlayAnim();
    // PlayAnim's result is read back from the maker's play flag, which tells whether it started.
    status_ = maker_->play ? "Playing " + maker_->anim3D : "Cannot play \"" + maker_->anim3D + "\"";
}

void AnimationMakerPanel::Stop() {
    if (!maker_) return;
    maker_->StopAnim();
    status_ = "Stopped";
}

bool AnimationMakerPanel::Save() {
    if (!maker_) return false;
    bool saved = maker_->Save();
    status_ =
        saved ? "Saved " + maker_->anim3D + " to " + maker_->savePath : "Not saved (see the log)";
    return saved;
}

// Keys take effect in the fixed order below, not in the order written in the JSON. Those handled
// before a bad value have already been applied when the exception leaves.
void AnimationMakerPanel::Apply(const nlohmann::json& value) {
    if (!value.is_object())
        throw std::invalid_argument(
            "expects an object such as {\"clip\": \"PoseHeadStart\", \"do\": \"play\"}");
    static const char* const kKeys[] = {"clip",       "eyes",      "mouth",       "addEye",
                                        "addMouth",   "removeEye", "removeMouth", "sound",
                                        "soundDelay", "do"};
    // Checked before anything is applied, so a misspelt key changes nothing.
    for (const auto& [key, v] : value.items())
        if (std::none_of(std::begin(kKeys), std::end(kKeys),
                         [&](const char* k) { return key == k; }))
            throw std::invalid_argument("unknown key \"" + key + "\"");
    // Replaces the whole track, so an empty list clears it.
    auto steps = [&](const nlohmann::json& list, Track track) {
        if (!list.is_array())
            throw std::invalid_argument("a track is a list of [EXPRESSION, seconds]");
        ClearSteps(track);
        for (const auto& s : list) {
            if (!s.is_array() || s.size() != 2)
                throw std::invalid_argument("a step is [EXPRESSION, seconds]");
            AddStep(track, ExpressionOf(s[0]), Number(s[1], "a step's time"));
        }
    };
    // Adds one step and keeps the rest. Both parts are parsed before AddStep is entered, so a bad
    // step adds nothing.
    auto one = [&](const nlohmann::json& s, Track track) {
        if (!s.is_array() || s.size() != 2)
            throw std::invalid_argument("a step is [EXPRESSION, seconds]");
        AddStep(track, ExpressionOf(s[0]), Number(s[1], "a step's time"));
    };
    // Only an unsigned JSON integer passes, so -1 and 1.0 are refused. Removal runs after adding:
    // with two eye steps, "addEye" makes three, and "removeEye": 2 in the same value takes the new
    // one out again.
    auto remove = [&](const nlohmann::json& v, Track track) {
        if (!v.is_number_unsigned() || !RemoveStep(track, v.get<size_t>()))
            throw std::invalid_argument("no such step to remove");
    };
    if (value.contains("clip") &&
        (!value["clip"].is_string() || !SelectClip(value["clip"].get<std::string>())))
        throw std::invalid_argument("\"clip\" must name one of the catalogue's body clips");
    if (value.contains("eyes")) steps(value["eyes"], Track::Eyes);
    if (value.contains("mouth")) steps(value["mouth"], Track::Mouth);
    if (value.contains("addEye")) one(value["addEye"], Track::Eyes);
    if (value.contains("addMouth")) one(value["addMouth"], Track::Mouth);
    if (value.contains("removeEye")) remove(value["removeEye"], Track::Eyes);
    if (value.contains("removeMouth")) remove(value["removeMouth"], Track::Mouth);
    if (value.contains("sound") &&
        (!value["sound"].is_string() || !SelectSound(value["sound"].get<std::string>())))
        throw std::invalid_argument("\"sound\" must name a sound of the game, or be \"\"");
    if (value.contains("soundDelay")) SetSoundDelay(Number(value["soundDelay"], "\"soundDelay\""));
    // Comes last so that playing or saving uses the edits made by the same value. A failed save
    // throws, while a play that does not start shows only in the status text.
    if (value.contains("do")) {
        const nlohmann::json& action = value["do"];
        if (action == "play")
            Play();
        else if (action == "stop")
            Stop();
        else if (action == "save") {
            if (!Save()) throw std::invalid_argument("the set could not be saved");
        } else
            throw std::invalid_argument("\"do\" is one of \"play\", \"stop\", \"save\"");
    }
}

bool AnimationMakerPanel::ButtonCenter(const std::string& label, engine::Vector2& center) const {
    auto it = buttons_.find(label);
    if (it == buttons_.end()) return false;
    center = it->second;
    return true;
}

bool AnimationMakerPanel::Button(const std::string& label) {
    bool pressed = ImGui::Button(label.c_str());
    ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
    // ImGui measures y downwards from the top, so it is flipped here: on a screen 720 high, a
    // button from y 100 to 120 is stored at 610. The label is the key, so each button needs its
    // own.
    buttons_[label] = {(a.x + b.x) * 0.5f,
                       static_cast<float>(engine::Screen::height()) - (a.y + b.y) * 0.5f};
    return pressed;
}

void AnimationMakerPanel::DrawTrack(Track track) {
    auto& steps = track == Track::Eyes ? maker_->faceExprEyes : maker_->faceExprMouth;
    auto& times = track == Track::Eyes ? maker_->anim2dTimeEyes : maker_->anim2dTimeMouth;
    const char* name = track == Track::Eyes ? "Eyes" : "Mouth";
    // Both tracks use the same widget labels, and the track name on the ID stack keeps them apart;
    // the step index pushed below does the same for rows.
    ImGui::PushID(name);
    ImGui::TextUnformatted(name);
    // Removal waits until the loop is over, since erasing inside it would shift the vectors while
    // they are being walked.
    int removeAt = -1;
    for (size_t i = 0; i < steps.size(); ++i) {
        ImGui::PushID(static_cast<int>(i));
        int current = static_cast<int>(steps[i]);
        ImGui::SetNextItemWidth(ImGui::GetFontSize() * 9);
        if (ImGui::BeginCombo("##expr", ExpressionEnumName(steps[i]).c_str())) {
            for (Expressions e : kAllExpressions)
                if (ImGui::Selectable(ExpressionEnumName(e).c_str(),
                                      static_cast<int>(e) == current))
                    steps[i] = e;
            ImGui::EndCombo();
        }
        ImGui::SameLine();
        ImGui::SetNextItemWidth(ImGui::GetFontSize() * 6);
        ImGui::DragFloat("s", &times[i], 0.01f, 0.0f, 30.0f, "%.2f");
        ImGui::SameLine();
        if (Button(std::string(name) + " remove " + std::to_string(i)))
            removeAt = static_cast<int>(i);
        ImGui::PopID();
    }
    if (removeAt >= 0) RemoveStep(track, static_cast<size_t>(removeAt));
    // Worked out after any removal, from the last step left in the list: 1.50 gives 1.75, and an
    // empty track starts at 0.
    const float last = times.empty() ? 0.0f : times.back() + 0.25f;
    if (Button(std::string("Add ") + (track == Track::Eyes ? "eye" : "mouth") + " step"))
        AddStep(track, track == Track::Eyes ? Expressions::BLINK : Expressions::HAPPY, last);
    ImGui::PopID();
}

void AnimationMakerPanel::Draw() {
    if (!maker_) return;
    const float w = static_cast<float>(engine::Screen::width());
    // The condition places the window only the first time, so it can be dragged elsewhere
    // afterwards. Both offsets use the width, giving equal margins.
    ImGui::SetNextWindowPos(ImVec2(w * 0.02f, w * 0.02f), ImGuiCond_Once);
    ImGui::Begin("Pose set maker", nullptr, ImGuiWindowFlags_AlwaysAutoResize);

    const char* preview = maker_->anim3D.empty() ? "(choose a clip)" : maker_->anim3D.c_str();
    if (ImGui::BeginCombo("Clip", preview)) {
        for (const std::string& clip : clips_)
            if (ImGui::Selectable(clip.c_str(), clip == maker_->anim3D)) SelectClip(clip);
        ImGui::EndCombo();
    }
    ImGui::Separator();
    DrawTrack(Track::Eyes);
    ImGui::Separator();
    DrawTrack(Track::Mouth);
    ImGui::Separator();
    const std::string soundName = maker_->sound ? maker_->sound->name : "(none)";
    if (ImGui::BeginCombo("Sound", soundName.c_str())) {
        if (ImGui::Selectable("(none)", !maker_->sound)) SelectSound("");
        for (const std::string& s : sounds_)
            if (ImGui::Selectable(s.c_str(), maker_->sound && s == maker_->sound->name))
                SelectSound(s);
        ImGui::EndCombo();
    }
    // A copy is edited so that the change goes through SetSoundDelay and its lower limit of zero.
    float delay = maker_->soundDelay;
    if (ImGui::DragFloat("Sound delay", &delay, 0.01f, 0.0f, 30.0f, "%.2f s")) SetSoundDelay(delay);
    ImGui::Separator();
    if (Button("Play")) Play();
    ImGui::SameLine();
    if (Button("Stop")) Stop();
    ImGui::SameLine();
    if (Button("Save")) Save();
    ImGui::Text("%s  %.2f s", maker_->play ? "playing" : "idle", maker_->timer);
    if (!status_.empty()) ImGui::TextUnformatted(status_.c_str());
    ImGui::End();
}

}  // namespace tiko::dev
