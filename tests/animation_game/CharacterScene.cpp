/*
 * Builds a small character scene in code and runs it at a fixed frame time, so that tests get the
 * same result on each run. SetUp starts the engine and writes the data it needs to a temporary
 * directory; Load gathers the clip names and has the scene manager call Build, which fills in the
 * fixture's pointers; TearDown closes everything before deleting the directory. Messages sent to
 * the UI and the camera end up in recorders that tests query by name and time.
 */
#include "tests/animation_game/CharacterScene.h"

#include <filesystem>
#include <fstream>
#include <set>

#include "engine/animation/AnimationClip.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/gestures/GestureRecognizer.h"
#include "engine/gestures/GestureScript.h"
#include "engine/gestures/Install.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/ImageCodec.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/Shader.h"
#include "engine/input/ScriptedInput.h"
#include "engine/resources/EngineLoaders.h"
#include "engine/sprites/SpriteSheet.h"
#include "engine/storage/PlayerPrefs.h"
#include "src/animation/RotateDish.h"
#include "src/shared/Game.h"

namespace tiko::testing {

// Messages are delivered by the names in this table, so a new recording method needs an entry here
// as well.
ENGINE_MESSAGE_TABLE(MessageRecorder, engine::Behaviour,
                     {"HideAllButtons", &MessageRecorder::HideAllButtons},
                     {"LoadDelayedAtlases", &MessageRecorder::LoadDelayedAtlases},
                     {"Clear", &MessageRecorder::Clear},
                     {"EnableInput", &MessageRecorder::EnableInput},
                     {"DisableInput", &MessageRecorder::DisableInput})

void MessageRecorder::HideAllButtons(bool hide) {
    // The argument becomes part of the recorded name, so hiding and showing the buttons can be
    // counted and timed apart.
    calls.push_back({hide ? "HideAllButtons(true)" : "HideAllButtons(false)", engine::Time::time});
}
void MessageRecorder::LoadDelayedAtlases() {
    calls.push_back({"LoadDelayedAtlases", engine::Time::time});
}
void MessageRecorder::Clear() {
    calls.push_back({"Clear", engine::Time::time});
}
void MessageRecorder::EnableInput() {
    calls.push_back({"EnableInput", engine::Time::time});
}
void MessageRecorder::DisableInput() {
    calls.push_back({"DisableInput", engine::Time::time});
}

// Compares whole names: "HideAllButtons" without its "(true)" or "(false)" counts as 0.
int MessageRecorder::Count(const std::string& name) const {
    int n = 0;
    for (const Call& c : calls) n += c.name == name;
    return n;
}

// Calls are stored in the order they arrive, so the first match is also the earliest.
float MessageRecorder::FirstTime(const std::string& name) const {
    for (const Call& c : calls)
        if (c.name == name) return c.time;
    return -1.0f;
}

ENGINE_MESSAGE_TABLE(PatternButton, engine::Behaviour, {"Tap", &PatternButton::Tap})

void PatternButton::Tap() {
    // A tap does nothing while the button is disabled, nor when the scene has no "UI" object.
    if (!enabled()) return;
    if (engine::GameObject* uiObject = engine::GameObject::Find("UI"))
        uiObject->SendMessage("SwitchToNextBoxTexture");
}

namespace {

// FaceSheet cuts these names at their first underscore to form the undo names, so each needs one.
const char* kExpressions[] = {"Happy_1",     "Disappointed_1", "Blink_1",
                              "Surprised_1", "Proud_1",        "Pleased_1"};

// Two frames per expression clip and its undo, and a neutral sprite per face part.
std::shared_ptr<engine::SpriteSheet> FaceSheet(const std::vector<std::string>& parts) {
    std::string sprites, clips;
    // Counts the sprites placed so far, which also gives the next free cell.
    int n = 0;
    // Lays sprites out in 4-pixel cells, 16 to a row, to fill the sheet's width of 64. Sprite 17
    // lands at x = 4, y = 4.
    auto sprite = [&](const std::string& name) {
        if (!sprites.empty()) sprites += ",";
        sprites += "{\"name\":\"" + name + "\",\"x\":" + std::to_string((n % 16) * 4) +
                   ",\"y\":" + std::to_string((n / 16) * 4) + ",\"width\":4,\"height\":4}";
        ++n;
    };
    for (const std::string& part : parts) {
        // The neutral sprite bears the part's own name, which is what Build passes to SetSprite.
        sprite(part);
        if (part.rfind("Nose", 0) == 0) continue;  // noses have no expressions
        for (const char* e : kExpressions) {
            std::string expr = e;
            // "Happy_1" becomes "HappyReverse_1", so an eye gets the clips "Eye_1_Happy_1" and
            // "Eye_1_HappyReverse_1".
            std::string reverse = expr.substr(0, expr.find('_')) + "Reverse_1";
            for (const std::string& clip : {part + "_" + expr, part + "_" + reverse}) {
                sprite(clip + "_a");
                sprite(clip + "_b");
                if (!clips.empty()) clips += ",";
                // Two frames at 10 per second make each clip 0.2 s long; the face tests' timings
                // depend on this.
                clips += "{\"name\":\"" + clip + "\",\"fps\":10,\"frames\":[\"" + clip + "_a\",\"" +
                         clip + "_b\"]}";
            }
        }
    }
    // A face with eyes, eyebrow and mouth has 3 * 25 + 1 = 76 sprites, so 76 / 16 + 1 = 5 rows, 20
    // pixels high. An exact multiple of 16 gets one spare row.
    std::string json =
        "{\"texture\":\"face.png\",\"width\":64,\"height\":" + std::to_string((n / 16 + 1) * 4) +
        ",\"sprites\":[" + sprites + "],\"clips\":[" + clips + "]}";
    std::string error;
    auto sheet = engine::SpriteSheet::FromJson(json, "FaceTest", &error);
    // An ASSERT can't be used in a function that returns a value, so a bad sheet is reported here
    // and a null goes back to the caller.
    EXPECT_TRUE(sheet) << error;
    return sheet;
}

// Makes a clip that takes time but changes nothing: the scale is held at 1 from start to end.
std::shared_ptr<engine::AnimationClip> Clip(const std::string& name, float length,
                                            engine::WrapMode wrap) {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = name;
    clip->wrapMode = wrap;
    auto& curves = clip->CurvesFor("");
    curves.hasScale = true;
    for (auto& axis : curves.scale) {
        axis.AddKey(0.0f, 1.0f);
        axis.AddKey(length, 1.0f);
    }
    clip->length = length;
    return clip;
}

std::shared_ptr<engine::Material> NamedMaterial(const std::string& name, const char* shader) {
    auto m = std::make_shared<engine::Material>(shader);
    m->name = name;
    return m;
}

// Each shader paints plain white, because the tests look at shader names and not at pixels.
void RegisterTestShaders() {
    const char* vs = "void main() { gl_Position = u_MVP * vec4(a_Position, 1.0); }\n";
    const char* fs = "void main() { o_Color = vec4(1.0); }\n";
    // SetUp runs before every test, so a name that is already registered is left as it is.
    for (const char* name :
         {"Custom/BoxShader", "Custom/BoxScrollShader", "Custom/BoxOutsideShader",
          "Custom/BoxLogoShader", "Custom/DishShader"})
        if (!engine::Shader::Exists(name)) engine::Shader::Register(name, vs, fs);
}

}  // namespace

void CharacterScene::SetUp() {
    // Has to come first: the calls below work on the running engine.
    engine_.emplace();
    Game::ResetStatics();
    // The fixed seed makes idles, reactions and box clips come in the same order on each run,
    // which the tests' draw counts lean on.
    engine::Random::InitState(1234);
    engine::InstallInputHooks();
    // Pattern pictures: a tiny picture per pattern, its red channel the pattern's number.
    dataDir = (std::filesystem::temp_directory_path() /
               ("tiko_animation_game_" + std::to_string(::getpid())))
                  .string();
    // The process number in the path keeps test programs running side by side out of each other's
    // files.
    std::filesystem::create_directories(dataDir + "/Resources/Textures/BoxPatterns");
    for (int i = 0; i < ChangeBackgroundPattern::numBoxTextures; ++i) {
        // Four pixels for a 2 by 2 picture. The number has to fit the 8-bit red channel, so
        // patterns can be told apart up to 255.
        std::vector<engine::Color32> px(4, engine::Color32(static_cast<uint8_t>(i), 0, 0, 255));
        auto png = engine::ImageCodec::EncodePNG(px.data(), 2, 2, 4);
        std::ofstream(
            dataDir + "/Resources/Textures/BoxPatterns/Pattern_" + std::to_string(i) + ".png",
            std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()),
                   static_cast<std::streamsize>(png.size()));
    }
    engine::Application::dataPath = dataDir;
    engine::RegisterEngineLoaders();
    // The preferences live in the temporary directory, so a launch count stored by one test is
    // gone before the next.
    engine::PlayerPrefs::Open(dataDir + "/" + engine::PlayerPrefs::kFileName);
    RegisterTestShaders();
}

void CharacterScene::TearDown() {
    // The listeners hold a pointer to this fixture, so they must be removed before it goes away.
    for (int id : dragListeners_) engine::GestureRecognizer::OnDrag.Remove(id);
    engine::ScriptedInput::Clear();
    Game::ResetStatics();
    engine::PlayerPrefs::Close();
    // The engine goes only after the input, statics and preferences have been put away, and the
    // files go last, when nothing has them open.
    engine_.reset();
    std::filesystem::remove_all(dataDir);
}

void CharacterScene::Load(const SceneOptions& options) {
    // Every clip the catalogue names goes on the rig; a catalogue built once outside the scene
    // tells their names.
    engine::GameObject* names = engine::GameObject::Create("CatalogueNames");
    names->AddComponent<Animation3D>();
    bodyClips_.clear();
    // Copies the names out as strings, so they outlast the temporary object; a set keeps a clip
    // used in several lists from being added twice.
    for (const auto& [field, sets] : Animation3D::Catalogue())
        for (const auto& s : sets) bodyClips_.insert(s->anim3D);
    // Removed at once, so that no second Animation3D is around when the scene is built.
    engine::DestroyImmediate(names);
    // The options are captured by value because the registered builder may outlive the caller's
    // reference.
    engine::SceneManager::RegisterScene("EditCharacter_Test", [this, options] { Build(options); });
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("EditCharacter_Test"));
    // The stand-in router: every drag goes to the turner, as it does when no tool takes it.
    dragListeners_.push_back(
        engine::GestureRecognizer::OnDrag.Add([this](const engine::DragGesture& g) {
            // Null until Build has added the turner to the camera.
            if (turner) turner->Drag(TFDragEvent{g, {}});
        }));
}

// Creates the objects from the bottom up: parents before children, and components that work on
// others after the things they use.
void CharacterScene::Build(const SceneOptions& options) {
    using engine::GameObject;
    GameObject::Create("GameState")->AddComponent<Game>();

    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<engine::Camera>();
    cam->AddComponent<engine::AudioSource>();
    router = cam->AddComponent<MessageRecorder>();
    GameObject::Create("PitchEffectAudioSource")->AddComponent<engine::AudioSource>();

    GameObject* uiObject = GameObject::Create("UI");
    ui = uiObject->AddComponent<MessageRecorder>();
    auto* uiSound = uiObject->AddComponent<engine::AudioSource>();
    // Keeps the pattern sound silent until something plays it.
    uiSound->playOnAwake = false;
    uiSound->clip = Sound("PatternSwitch");

    character = GameObject::Create("Character");
    character->AddComponent<Animation3D>();
    rig = GameObject::Create("friends_rig", character->transform());
    auto* rigAnim = rig->AddComponent<engine::Animation>();
    rigAnim->playAutomatically = false;
    // Works on a copy, so bodyClips_ goes on holding just the catalogue's names.
    std::set<std::string> clips = bodyClips_;
    // The freeze and rotate clips are added by name in case the catalogue doesn't list them; a
    // duplicate simply merges in the set.
    for (const char* region : {"Head", "Chest", "LeftArm", "RightArm", "Legs"})
        clips.insert(std::string("Pose") + region + "Freeze");
    for (int i = 1; i <= 3; ++i) clips.insert("Rotate" + std::to_string(i) + "Start");
    for (const std::string& name : clips)
        rigAnim->AddClip(Clip(name, kBodyClipLength, engine::WrapMode::Once));
    // Kept out of the set above because these need to loop, while the clips there play once.
    for (int i = 1; i <= 3; ++i) {
        std::string loop = "Rotate" + std::to_string(i) + "Loop";
        rigAnim->AddClip(Clip(loop, kBodyClipLength, engine::WrapMode::Loop));
    }

    GameObject* head = nullptr;
    for (const char* part : {"Head", "Body", "ArmL", "ArmR", "LegL", "LegR"}) {
        GameObject* p = GameObject::Create(part, rig->transform());
        p->AddComponent<engine::MeshRenderer>();
        // The head is remembered because the face parts become its children.
        if (std::string(part) == "Head") head = p;
    }
    std::vector<std::string> faceParts;
    // Eyes and eyebrows come and go together, while the nose is always there. The sheet is built
    // from the same list, so it has sprites for just these parts.
    if (options.withEyes) faceParts.insert(faceParts.end(), {"Eye_1", "Eyebrow_1"});
    if (options.withMouth) faceParts.push_back("Mouth_1");
    faceParts.push_back("Nose_1");
    auto sheet = FaceSheet(faceParts);
    for (const std::string& name : faceParts) {
        GameObject* fp = GameObject::Create(name, head->transform());
        // The tag is the name up to the underscore, so "Eye_1" is tagged "Eye".
        fp->SetTag(name.substr(0, name.find('_')));
        auto* sprite = fp->AddComponent<engine::AnimatedSprite>(false);
        sprite->SetSheet(sheet);
        sprite->SetSprite(name);
        // Does nothing, but gives the sprite a callback to run when a clip ends, until another is
        // set.
        sprite->AnimationCompleted = [](engine::AnimatedSprite*, const engine::SpriteClip*) {};
    }
    // By now the rig, its clips and the face parts exist, so the character's components can find
    // them.
    animControl = character->AddComponent<AnimControl>();
    charAnim = character->AddComponent<CharacterAnimation>();
    charAnim->happyClips = {Sound("Happy_1"), Sound("Happy_2")};
    charAnim->surprisedClips = {Sound("Surprised_1")};
    charAnim->pleasedClips = {Sound("Pleased_1")};

    turner = cam->AddComponent<RotationManager3D>();
    turner->rotateClips = {Sound("Whir_1", 0.5f), Sound("Whir_2", 0.5f)};

    dish = GameObject::Create("cylinder");
    dishMaterial = NamedMaterial("dish", "Custom/DishShader");
    dish->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(dishMaterial);
    dish->AddComponent<RotateDish>();

    GameObject* button = GameObject::Create("Button_Pattern");
    button->AddComponent<PatternButton>();

    // Without the box, root, animateBox and the box materials stay null in a fresh fixture, so
    // such tests must not use them.
    if (options.withBox) {
        root = GameObject::Create("root_box");
        auto* boxAnim = root->AddComponent<engine::Animation>();
        boxAnim->playAutomatically = false;
        std::vector<std::string> boxClips;
        for (const auto& field :
             {"Intro_BowHandLap", "Intro_BowHandSide", "Intro_Namaste", "Intro_StretchArms",
              "Intro_StretchBody", "Intro_StretchLegs", "Intro_WaveFinger", "Intro_WaveHand",
              "Ending_DoubleHandWave", "Ending_GrumpyHand", "Ending_Hand", "Ending_HandWave",
              "Ending_SadWave", "Ending_Salute"})
            boxClips.push_back(std::string("Box_") + field);
        for (const std::string& name : boxClips) {
            bool missing = false;
            for (const std::string& m : options.missingBoxClips) missing |= m == name;
            // Leaving the clip out here doesn't stop the box from choosing its name, which is how
            // BoxTest provokes the missing-clip error.
            if (!missing) boxAnim->AddClip(Clip(name, kBoxClipLength, engine::WrapMode::Once));
        }
        GameObject* box = GameObject::Create("box", root->transform());
        boxInside = NamedMaterial("boxInside", "Custom/BoxShader");
        outsideColour = NamedMaterial("boxOutsideColour", "Custom/BoxOutsideShader");
        outsideWhite = NamedMaterial("boxOutsideWhite", "Custom/BoxOutsideShader");
        logo = NamedMaterial("doorLogo", "Custom/BoxLogoShader");
        // The materials' order sets their slots on the mesh: inside, coloured outside, white
        // outside, logo.
        box->AddComponent<engine::MeshRenderer>()->SetSharedMaterials(
            {boxInside, outsideColour, outsideWhite, logo});
        animateBox = root->AddComponent<AnimateBox>();
    }
    // Added last, when the box and its materials are already in place.
    pattern = uiObject->AddComponent<ChangeBackgroundPattern>();
}

void CharacterScene::Step(int frames) {
    // The same fixed step is passed for both times, so results don't depend on how fast the
    // machine runs.
    for (int i = 0; i < frames; ++i) engine::PlayerLoop::RunFrame(kDt, kDt);
}

void CharacterScene::StepSeconds(float seconds) {
    // Rounds to the nearest whole frame: 0.43 s is 25.8 frames and runs 26. Less than half a frame
    // runs none.
    Step(static_cast<int>(seconds / kDt + 0.5f));
}

void CharacterScene::Drag(engine::Vector2 from, engine::Vector2 to, float seconds) {
    // Queues the whole gesture first, then runs frames until it is used up, so the drag is over on
    // return.
    engine::ScriptedInput::Append(engine::GestureScript::Drag(from, to, seconds, kDt));
    while (engine::ScriptedInput::busy()) Step();
}


std::shared_ptr<engine::AudioClip> CharacterScene::Sound(const std::string& name, float seconds) {
    constexpr int kRate = 8000;
    std::vector<int16_t> samples(static_cast<size_t>(seconds * kRate));
    // A sawtooth that climbs to 15000, within 16-bit range, and repeats every 16 samples: 8000 /
    // 16 gives a 500 Hz tone.
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>((i % 16) * 1000);
    return engine::AudioClip::Create(name, 1, kRate, std::move(samples));
}

engine::AudioSource* CharacterScene::SourceOn(const std::string& object) const {
    engine::GameObject* o = engine::GameObject::Find(object);
    // Null both when the object is missing and when it has no audio source.
    return o ? o->GetComponent<engine::AudioSource>() : nullptr;
}

void CharacterScene::SetLaunchCount(int launches) {
    // The box tests expect an editor start to raise this number by one.
    engine::PlayerPrefs::SetInt("launchCount", launches);
}

int CharacterScene::LaunchCount() {
    // The default of -1 tells a count that was never stored from a stored 0.
    return engine::PlayerPrefs::GetInt("launchCount", -1);
}

// An empty name can mean a missing part, a part without a sprite or a sprite with no current clip;
// tests that leave the eyes or mouth out can still call it.
std::string CharacterScene::ShownClip(const std::string& facePart) const {
    engine::GameObject* fp = engine::GameObject::Find(facePart);
    auto* sprite = fp ? fp->GetComponent<engine::AnimatedSprite>() : nullptr;
    const engine::SpriteClip* clip = sprite ? sprite->CurrentClip() : nullptr;
    return clip ? clip->name : "";
}

}  // namespace tiko::testing
