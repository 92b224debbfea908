/*
 * Tests how a resource path becomes a loaded asset. Each test starts with a temporary folder
 * holding small files of each kind, asks for them by path without extension through Resources or a
 * type's own loader, and checks the result together with the problems logged on the way. Further
 * tests cover assets still on their way, paths and links that leave the folder, sharing and
 * unloading, and prefabs built by registered factories. The engine loaders have to be registered
 * after the statics reset and before the first load.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/Texture2D.h"
#include "engine/gui/UIAtlas.h"
#include "engine/gui/UIFont.h"
#include "engine/resources/AssetStream.h"
#include "engine/resources/EngineLoaders.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TextAsset.h"
#include "engine/sprites/SpriteSheet.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

// A picture of one colour, encoded by the engine itself, so no image files need to be kept with
// the tests.
std::vector<uint8_t> Png(int w, int h, Color32 c) {
    Texture2D t(w, h);
    t.Fill(c);
    return t.EncodeToPNG();
}

// A silent sound of the given length. Each sample takes two bytes, so 441 samples make 882 bytes
// of data after the header.
std::vector<uint8_t> Wav(int samples) {
    std::vector<uint8_t> out = {'R',  'I',  'F', 'F', 0, 0, 0,  0, 'W', 'A', 'V',  'E',  'f', 'm',
                                't',  ' ',  16,  0,   0, 0, 1,  0, 1,   0,   0x44, 0xAC, 0,   0,
                                0x88, 0x58, 1,   0,   2, 0, 16, 0, 'd', 'a', 't',  'a'};
    uint32_t bytes = static_cast<uint32_t>(samples * 2);
    // The data size goes in lowest byte first: 882 is 0x0372 and is written as 72 03 00 00.
    for (int i = 0; i < 4; ++i) out.push_back((bytes >> (8 * i)) & 0xFF);
    out.resize(out.size() + bytes, 0);
    return out;
}

// A baked-assets folder with one resource of each kind, and the problems logged meanwhile.
class ResourcesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetStatics();
        RegisterEngineLoaders();
        // Both materials below name this shader. Materials/Broken therefore fails over its colour
        // and not for want of a shader.
        Shader::Register("Test/Unlit", "void main() {}", "void main() {}");
        root = fs::temp_directory_path() / ("tiko-resources-" + std::to_string(::getpid()));
        fs::remove_all(root);
        // Put writes below root/Resources, which is where the loaders look under this data path.
        Application::dataPath = root.string();
        Put("Textures/Stamps/Stamp12.png", Png(8, 4, {255, 0, 0, 255}));
        Put("Textures/FaceParts/FacePartSheet.png", Png(16, 16, {0, 0, 255, 255}));
        Put("Materials/FacePart.material.json",
            R"({"shader": "Test/Unlit", "renderQueue": 3000,
                "textures": {"_MainTex": "Textures/FaceParts/FacePartSheet"},
                "colors": {"_Color": [1, 0.5, 0.25, 0.75]}, "floats": {"_Scroll": 2.5}})");
        // The colour is a word where four numbers belong.
        Put("Materials/Broken.material.json",
            R"({"shader": "Test/Unlit", "colors": {"_Color": "red"}})");
        Put("PlatformData.json", R"({"vendor": "GooglePlay"})");
        Put("Texts/Credits.txt", "Vumo Tiko\n");
        Put("Sounds/ButtonUp.wav", Wav(441));
        Put("Sounds/Broken.wav", "RIFF....");
        Put("Textures/GUI/GUI_Panel.png", Png(32, 16, {255, 255, 255, 255}));
        Put("Textures/GUI/GUI_Panel.atlas.json",
            R"({"texture": "GUI_Panel.png", "width": 32, "height": 16,
                "sprites": [{"name": "Button_Back", "x": 0, "y": 0, "width": 8, "height": 8,
                             "trimLeft": 0, "trimRight": 0, "trimTop": 0, "trimBottom": 0}]})");
        Put("Animations/PoseHeadStart.anim.json", R"({"length": 1.5, "transforms": []})");
        // The font is borrowed from the system. Where it isn't installed, the font check in
        // LoadsEachKindByPath is left out and the rest still runs.
        if (fs::exists("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")) {
            fs::create_directories(root / "Resources/Fonts");
            fs::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                          root / "Resources/Fonts/DejaVuSans.ttf");
        }
        Log::SetConsoleOutput(false);
        listener = Log::AddListener([this](const std::string& m, const std::string&, LogType t) {
            if (t != LogType::Log) problems.push_back(m);
        });
    }
    void TearDown() override {
        // The listener captures this fixture, so it goes before anything else is taken down.
        Log::RemoveListener(listener);
        Log::SetConsoleOutput(true);
        // Keeps the factories one test registered from being found by the next.
        Resources::ClearPrefabs();
        ResetStatics();
        fs::remove_all(root);
    }
    // Passes text on as bytes, unchanged, so both overloads write files in the same way.
    void Put(const std::string& path, const std::string& text) {
        Put(path, std::vector<uint8_t>(text.begin(), text.end()));
    }
    // Creates the folders on the way. Binary mode matters for the pictures and sounds, whose bytes
    // must not go through newline translation.
    void Put(const std::string& path, const std::vector<uint8_t>& bytes) {
        fs::path file = root / "Resources" / path;
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }

    fs::path root;
    std::vector<std::string> problems;
    int listener = 0;
};

TEST_F(ResourcesTest, LoadsEachKindByPath) {
    auto stamp = Resources::Load<Texture2D>("Textures/Stamps/Stamp12");
    ASSERT_TRUE(stamp);
    EXPECT_EQ(stamp->width(), 8);
    EXPECT_EQ(stamp->height(), 4);
    // The asset is named after the last piece of its path.
    EXPECT_EQ(stamp->name, "Stamp12");
    EXPECT_EQ(stamp->GetPixel(0, 0), Color(1, 0, 0, 1));

    auto material = Resources::Load<Material>("Materials/FacePart");
    ASSERT_TRUE(material);
    EXPECT_EQ(material->shader(), Shader::Find("Test/Unlit"));
    EXPECT_EQ(material->renderQueue(), 3000);
    EXPECT_EQ(material->GetColor("_Color"), Color(1, 0.5f, 0.25f, 0.75f));
    EXPECT_FLOAT_EQ(material->GetFloat("_Scroll"), 2.5f);
    // The material's texture is the shared one of that path.
    EXPECT_EQ(material->mainTexture(),
              Resources::Load<Texture2D>("Textures/FaceParts/FacePartSheet"));

    // TextAsset finds both the .json file here and the .txt file below; the caller names no
    // extension.
    auto data = Resources::Load<TextAsset>("PlatformData");
    ASSERT_TRUE(data);
    EXPECT_EQ(data->text(), R"({"vendor": "GooglePlay"})");
    EXPECT_EQ(Resources::Load<TextAsset>("Texts/Credits")->text(), "Vumo Tiko\n");

    auto sound = Resources::Load<AudioClip>("Sounds/ButtonUp");
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->name, "ButtonUp");
    EXPECT_EQ(sound->samples(), 441);

    // One path serves several types. The type asked for chooses the loader, so this path gives a
    // SpriteSheet here and a UIAtlas below.
    auto sheet = Resources::Load<SpriteSheet>("Textures/GUI/GUI_Panel");
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->GetSprite("Button_Back"));
    auto atlas = Resources::Load<UIAtlas>("Textures/GUI/GUI_Panel");
    ASSERT_TRUE(atlas);
    EXPECT_TRUE(atlas->GetSprite("Button_Back"));

    auto clip = Resources::Load<AnimationClip>("Animations/PoseHeadStart");
    ASSERT_TRUE(clip);
    EXPECT_FLOAT_EQ(clip->length, 1.5f);

    if (fs::exists(root / "Resources/Fonts/DejaVuSans.ttf")) {
        EXPECT_TRUE(Resources::Load<UIFont>("Fonts/DejaVuSans"));
    }
    // The streamed part is evaluated only when the check fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST_F(ResourcesTest, MissingBrokenAndUnsafePathsGiveNothingWithALogLine) {
    // One load that must fail, and a piece of text that at least one of its log lines must hold.
    struct Case {
        std::function<bool()> load;
        const char* inLog;
    };
    // The last four differ from the others: the files exist, or may, but the request itself is
    // turned down. "Texts/./Credits" is refused though it would lead to a real file, so a path
    // must be in plain form and not just end up in the right place. std::string fails because no
    // loader is registered for that type.
    const Case cases[] = {
        {[] { return !!Resources::Load<Texture2D>("Textures/Stamps/Stamp999"); },
         "Textures/Stamps/Stamp999"},
        {[] { return !!Resources::Load<Texture2D>("Sounds/ButtonUp"); },
         "Sounds/ButtonUp"},  // no such picture
        {[] { return !!Resources::Load<AudioClip>("Sounds/Broken"); }, "Sounds/Broken"},
        {[] { return !!Resources::Load<Material>("Materials/Broken"); }, "Broken"},
        {[] { return !!Resources::Load<TextAsset>("../Resources/PlatformData"); }, "refused"},
        {[] { return !!Resources::Load<TextAsset>("/etc/passwd"); }, "refused"},
        {[] { return !!Resources::Load<TextAsset>("Texts/./Credits"); }, "refused"},
        {[] { return !!Resources::Load<std::string>("Texts/Credits"); }, "no loader"},
    };
    for (const auto& c : cases) {
        problems.clear();
        EXPECT_FALSE(c.load()) << c.inLog;
        // Stops here when nothing was logged, since the last check of the loop reads
        // problems.front().
        ASSERT_FALSE(problems.empty()) << c.inLog;
        bool named = false;
        // A failed load may log more than one line, so it's enough that one of them names the
        // cause.
        for (auto& p : problems) named |= p.find(c.inLog) != std::string::npos;
        EXPECT_TRUE(named) << c.inLog << ": " << problems.front();
    }
}

// Every loader that turns a resource path into a file refuses paths that climb out of the
// resources folder and files that a link takes out of it; links inside it still work.
// A browser gets the rest of the assets while the start menu shows: what is on its way is
// skipped without a warning until it is in, and loads then; anything else missing still warns.
TEST_F(ResourcesTest, AResourceOnItsWayIsQuietlyAbsentUntilItArrives) {
    // Expected files are listed with their extension, as they lie in the folder, while Load takes
    // the same path without it.
    AssetStream::Expect({"Sounds/MusicLoop.wav", "Textures/GUI/GUI_Panel_NoAlpha.png"});
    EXPECT_FALSE(AssetStream::AllArrived());
    std::vector<std::string> picked;
    // Loads the sound from inside the handler, so "music" proves that the file can be used by the
    // time handlers run.
    AssetStream::WhenArrived([&] {
        picked.push_back(Resources::Load<AudioClip>("Sounds/MusicLoop") ? "music" : "none");
    });

    EXPECT_FALSE(Resources::Load<AudioClip>("Sounds/MusicLoop"));
    EXPECT_FALSE(Resources::Load<Texture2D>("Textures/GUI/GUI_Panel_NoAlpha"));
    EXPECT_TRUE(problems.empty()) << problems.front();
    EXPECT_FALSE(Resources::Load<AudioClip>("Sounds/Missing"));
    ASSERT_EQ(problems.size(), 1u) << "a sound that is not coming is still missing";
    // Only the unlisted sound has been logged; the two expected ones failed just as much but
    // without a line.
    EXPECT_EQ(problems[0], "Resources: there is no resource \"Sounds/Missing\"");
    EXPECT_TRUE(picked.empty());

    // The files must be in place before Arrived is called, because it runs the waiting handler,
    // which loads one of them. The earlier failed load must not be remembered either, or the
    // handler would add "none".
    Put("Sounds/MusicLoop.wav", Wav(100));
    Put("Textures/GUI/GUI_Panel_NoAlpha.png", Png(4, 4, {0, 0, 0, 255}));
    AssetStream::Arrived();
    EXPECT_TRUE(AssetStream::AllArrived());
    EXPECT_EQ(picked, std::vector<std::string>{"music"}) << "the waiting handler ran once";
    // A second call finds no handler left to run.
    AssetStream::Arrived();
    EXPECT_EQ(picked.size(), 1u);
    EXPECT_TRUE(Resources::Load<Texture2D>("Textures/GUI/GUI_Panel_NoAlpha"));
    bool atOnce = false;
    AssetStream::WhenArrived([&] { atOnce = true; });
    EXPECT_TRUE(atOnce) << "with everything in, a handler runs at once";
    EXPECT_EQ(problems.size(), 1u);
}

TEST_F(ResourcesTest, NoLoaderReadsOutsideTheResourcesFolder) {
    // A sibling of Resources, so "../Outside/Secret" would reach it if paths were simply joined.
    fs::path outside = root / "Outside";
    fs::create_directories(outside);
    std::ofstream(outside / "Secret.txt") << "secret";
    // The files outside are well formed, so a load that fails does so because of where they lie
    // and not because of what they hold.
    std::ofstream(outside / "Secret.anim.json") << R"({"length": 1})";
    std::ofstream(outside / "Secret.atlas.json")
        << R"({"texture": "Secret.png", "width": 32, "height": 16, "sprites": []})";
    // Has the 32 by 16 size the sheets state, which rules out a size mismatch as the reason for
    // the refusal.
    auto png = Png(32, 16, {1, 2, 3, 255});
    std::ofstream(outside / "Secret.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), png.size());
    fs::path res = root / "Resources";
    fs::create_symlink(outside / "Secret.txt", res / "Texts/Linked.txt");
    fs::create_symlink(outside / "Secret.anim.json", res / "Animations/Linked.anim.json");
    fs::create_symlink(outside / "Secret.atlas.json", res / "Textures/GUI/Linked.atlas.json");
    // Here a folder is the link and the file in it is an ordinary one, so looking at the last
    // piece of the path alone isn't enough.
    fs::create_symlink(outside, res / "Textures/Out");
    // A sheet inside whose picture is a link out of its folder.
    fs::create_symlink(outside / "Secret.png", res / "Textures/GUI/LinkedPicture.png");
    // The sheet itself lies inside; only its picture leaves the folder. The loader has to check
    // the second file as well as the first.
    std::ofstream(res / "Textures/GUI/Inside.atlas.json")
        << R"({"texture": "LinkedPicture.png", "width": 32, "height": 16, "sprites": []})";
    // A link that stays inside is fine.
    fs::create_symlink(res / "Texts/Credits.txt", res / "Texts/Alias.txt");

    struct Case {
        const char* name;
        std::function<bool()> load;
    };
    // The clips and sheets are loaded through their own Load functions and not through
    // Resources::Load, so the check has to hold there too.
    const Case cases[] = {
        {"text through a link", [] { return !!Resources::Load<TextAsset>("Texts/Linked"); }},
        {"clip through a link", [] { return !!AnimationClip::Load("Animations/Linked"); }},
        {"clip up the tree", [] { return !!AnimationClip::Load("../Outside/Secret"); }},
        {"clip by an absolute path",
         [this] { return !!AnimationClip::Load((root / "Outside/Secret").string()); }},
        {"sheet through a link", [] { return !!SpriteSheet::Load("Textures/GUI/Linked"); }},
        {"sheet up the tree", [] { return !!SpriteSheet::Load("../Outside/Secret"); }},
        {"sheet in a linked folder", [] { return !!SpriteSheet::Load("Textures/Out/Secret"); }},
        {"sheet whose picture is a link out",
         [] { return !!SpriteSheet::Load("Textures/GUI/Inside"); }},
    };
    for (const auto& c : cases) {
        problems.clear();
        EXPECT_FALSE(c.load()) << c.name;
        EXPECT_FALSE(problems.empty()) << c.name;
    }
    // The counterpart to the refusals: a link that stays inside and an ordinary sheet still load,
    // so the checks don't simply turn everything down.
    auto alias = Resources::Load<TextAsset>("Texts/Alias");
    ASSERT_TRUE(alias);
    EXPECT_EQ(alias->text(), "Vumo Tiko\n");
    EXPECT_TRUE(SpriteSheet::Load("Textures/GUI/GUI_Panel"));
}

TEST_F(ResourcesTest, SharedUntilUnloadedAndUnusedAssetsAreDropped) {
    auto first = Resources::Load<Texture2D>("Textures/Stamps/Stamp12");
    EXPECT_EQ(Resources::Load<Texture2D>("Textures/Stamps/Stamp12"), first);

    // Unloading one asset: its holder keeps it, the next load reads the file again.
    Resources::UnloadAsset(first);
    auto second = Resources::Load<Texture2D>("Textures/Stamps/Stamp12");
    EXPECT_NE(second, first);

    // A material holds its texture: once the material is let go, both are dropped at once.
    std::weak_ptr<Material> material = Resources::Load<Material>("Materials/FacePart");
    std::weak_ptr<Texture2D> sheet = Resources::Load<Texture2D>("Textures/FaceParts/FacePartSheet");
    // The three are second, the material and its texture. The unloaded first no longer counts,
    // though the test still holds it.
    EXPECT_EQ(Resources::LoadedCount(), 3);
    // The texture is held by the material alone, so it becomes unused only as the material goes.
    // One call has to follow that chain to return 2.
    EXPECT_EQ(Resources::UnloadUnusedAssets(), 2);
    EXPECT_TRUE(material.expired());
    EXPECT_TRUE(sheet.expired());
    // What is still held stays loaded and shared.
    EXPECT_EQ(Resources::LoadedCount(), 1);
    EXPECT_EQ(Resources::Load<Texture2D>("Textures/Stamps/Stamp12"), second);
    second.reset();
    first.reset();
    // Returns 1 and not 2: first was let go as well, but it left the loaded assets when it was
    // unloaded above.
    EXPECT_EQ(Resources::UnloadUnusedAssets(), 1);
    EXPECT_EQ(Resources::LoadedCount(), 0);
}

TEST_F(ResourcesTest, PrefabsComeFromTheFactoriesTheGameRegisters) {
    Resources::RegisterPrefabFamily("Prefabs/Eye_", [](const std::string& path) {
        // "Prefabs/" is 8 characters long, so "Prefabs/Eye_3" gives an object named "Eye_3".
        auto* go = GameObject::Create(path.substr(8));
        go->SetTag("Eye");
        return go;
    });
    // This path also fits the family above; the factory registered for the exact path has to win,
    // which the name "SpecialEye" shows.
    Resources::RegisterPrefab("Prefabs/Eye_7", [](const std::string&) {
        auto* go = GameObject::Create("SpecialEye");
        go->SetTag("Eye");
        return go;
    });
    auto* head = GameObject::Create("head_JNT");
    // The second argument becomes the parent of the new object's transform.
    GameObject* eye3 = Resources::Instantiate("Prefabs/Eye_3", head->transform());
    ASSERT_TRUE(eye3);
    EXPECT_EQ(eye3->name(), "Eye_3");
    EXPECT_EQ(eye3->transform()->parent(), head->transform());
    GameObject* eye7 = Resources::Instantiate("Prefabs/Eye_7");
    ASSERT_TRUE(eye7);
    EXPECT_EQ(eye7->name(), "SpecialEye");
    EXPECT_TRUE(Resources::HasPrefab("Prefabs/Eye_12"));
    // The bare prefix is no prefab: a family needs something after it.
    EXPECT_FALSE(Resources::HasPrefab("Prefabs/Eye_"));
    EXPECT_FALSE(Resources::HasPrefab("Prefabs/Nose_5"));
    EXPECT_EQ(Resources::Instantiate("Prefabs/Nose_5"), nullptr);
    // Only the failed Instantiate logs a line; asking HasPrefab for a path that isn't there stays
    // silent.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("Prefabs/Nose_5"), std::string::npos);
}

}  // namespace
