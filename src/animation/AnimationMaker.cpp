/*
 * Previews an animation set on the character and writes the same set out as source text. PlayAnim
 * rewinds the timer, clears the played flags, looks up the face sprites and turns the expression
 * lists into clip names; Update then advances the timer and fires the expression steps and the
 * sound as their times pass. The preview lasts only as long as the body clip plays. Saving is a
 * separate path that reads the edited fields directly, so it needs no preview first.
 */
#include "src/animation/AnimationMaker.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/graphics/Camera.h"
#include "engine/storage/File.h"
#include "src/shared/SourceText.h"

namespace tiko {

namespace {

// A clip name is the object's name joined to the expression, so an object named "Eye3" given
// "Happy_1" needs a clip "Eye3_Happy_1". Sprites without that clip keep what they were showing.
void PlayOn(const std::vector<engine::Ref<engine::AnimatedSprite>>& sprites,
            const std::string& expression) {
    for (const auto& sprite : sprites) {
        if (!sprite) continue;
        std::string clip = sprite->gameObject()->name() + "_" + expression;
        if (sprite->HasClip(clip)) sprite->Play(clip);
    }
}

void Collect(const char* tag, std::vector<engine::Ref<engine::AnimatedSprite>>& out) {
    out.clear();
    for (engine::GameObject* g : engine::GameObject::FindGameObjectsWithTag(tag))
        if (auto* sprite = g->GetComponent<engine::AnimatedSprite>()) out.emplace_back(sprite);
}

// Each step becomes two assignments that share an index. With two steps and a single time, index 1
// is written with time 0, so both generated arrays have the same length.
void AppendTrack(std::string& out, const std::string& r, const char* exprField,
                 const char* timeField, const std::vector<Expressions>& steps,
                 const std::vector<float>& times) {
    out += r + "." + exprField + " = new Expressions[" + std::to_string(steps.size()) + "];\n";
    out += r + "." + timeField + " = new float[" + r + "." + exprField + ".Length];\n";
    for (size_t i = 0; i < steps.size(); ++i) {
        const std::string index = std::to_string(i);
        out += r + "." + exprField + "[" + index + "] = Expressions." +
               ExpressionEnumName(steps[i]) + ";\n";
        out += r + "." + timeField + "[" + index +
               "] = " + FloatText(i < times.size() ? times[i] : 0.0f) + "f;\n";
    }
}

}  // namespace

void AnimationMaker::Start() {
    if (engine::GameObject* rig = engine::GameObject::Find("friends_rig"))
        anim = rig->GetComponent<engine::Animation>();
    if (!anim) engine::Log::Error("AnimationMaker: no body-animation player on \"friends_rig\"");
    faceExprEyes.clear();
    faceExprMouth.clear();
    anim2dTimeEyes.clear();
    anim2dTimeMouth.clear();
    hasPlayedEyes.clear();
    hasPlayedMouth.clear();
    hasPlayedSound = false;
}

void AnimationMaker::CollectSprites() {
    Collect("Eye", eyes);
    Collect("Eyebrow", eyebrows);
    Collect("Mouth", mouths);
}

void AnimationMaker::PlayAnim() {
    play = true;
    timer = 0.0f;
    hasPlayedEyes.assign(faceExprEyes.size(), false);
    hasPlayedMouth.assign(faceExprMouth.size(), false);
    hasPlayedSound = false;
    // Looked up on each preview, so face parts swapped since the last one are picked up.
    CollectSprites();
    anim2DEyes = BuildExpressionTrack(faceExprEyes);
    anim2DMouth = BuildExpressionTrack(faceExprMouth);
    if (!anim) return;
    anim->Stop();
    engine::AnimationState* state = anim->GetState(anim3D);
    if (!state) {
        engine::Log::Error("Error! " + anim3D + " doesn't exist");
        play = false;
        return;
    }
    // Played once, the clip runs out by itself, and Update takes that as the end of the preview.
    state->wrapMode = engine::WrapMode::Once;
    anim->Play(anim3D);
}

void AnimationMaker::StopAnim() {
    play = false;
    if (anim) anim->Stop();
}

void AnimationMaker::Update() {
    // Steps timed beyond the end of the body clip are dropped, because the preview ends here as
    // soon as nothing is playing.
    if (!anim || !anim->isPlaying()) {
        play = false;
        return;
    }
    if (!play) return;
    timer += engine::Time::deltaTime;
    for (size_t i = 0; i < anim2DEyes.size() && i < anim2dTimeEyes.size(); ++i) {
        // The comparison is strict: a step at 0.5 fires on the first frame whose timer is above
        // 0.5, and its flag keeps it from firing again.
        if (hasPlayedEyes[i] || timer <= anim2dTimeEyes[i]) continue;
        hasPlayedEyes[i] = true;
        PlayOn(eyes, anim2DEyes[i]);
        // Eyebrows have no lids to close.
        if (anim2DEyes[i].find("Blink") == std::string::npos) PlayOn(eyebrows, anim2DEyes[i]);
    }
    for (size_t i = 0; i < anim2DMouth.size() && i < anim2dTimeMouth.size(); ++i) {
        if (hasPlayedMouth[i] || timer <= anim2dTimeMouth[i]) continue;
        hasPlayedMouth[i] = true;
        // A blink step still counts as played, but the mouth has no part in it.
        if (anim2DMouth[i].find("Blink") == std::string::npos) PlayOn(mouths, anim2DMouth[i]);
    }
    if (!hasPlayedSound && timer > soundDelay) {
        hasPlayedSound = true;
        engine::Camera* cam = engine::Camera::main();
        auto* source = cam ? cam->GetComponent<engine::AudioSource>() : nullptr;
        if (sound && source) source->PlayOneShot(sound);
    }
}

std::string AnimationMaker::RecordText() const {
    const std::string& r = anim3D;
    std::string out;
    out += "Animations3DClass " + r + " = new Animations3DClass();\n";
    out += r + ".anim3D = \"" + r + "\";\n";
    out += r + ".fadeTime = 0.2f;\n";
    AppendTrack(out, r, "faceExprEyes", "exprTimeEyes", faceExprEyes, anim2dTimeEyes);
    AppendTrack(out, r, "faceExprMouth", "exprTimeMouth", faceExprMouth, anim2dTimeMouth);
    // The name goes out without quotes, so it has to be a valid identifier where the text is
    // pasted.
    out += r + ".sound = " + (sound ? sound->name : std::string("null")) + ";\n";
    out += r + ".soundDelay = " + FloatText(soundDelay) + "f;\n";
    out += "\n";
    return out;
}

bool AnimationMaker::Save() {
    if (anim3D.empty()) {
        engine::Log::Error("AnimationMaker: choose a clip before saving");
        return false;
    }
    return AddString(RecordText());
}

bool AnimationMaker::AddString(const std::string& appendString) {
    if (engine::File::AppendAllText(savePath, appendString)) return true;
    engine::Log::Error("AnimationMaker: cannot append to " + savePath);
    return false;
}

}  // namespace tiko
