/*
 * Turns files of the resources folder into engine assets, with one loader function per asset type,
 * handed to Resources by RegisterEngineLoaders. Resources finds the file and passes its path
 * together with the resource path; the loader answers with the asset, or with null after a
 * failure. The material loader calls back into Resources for its textures, so loads can nest.
 * Sound is the exception in timing: with a platform decoder, its file is looked up again later
 * instead of being taken from the argument.
 */
#include "engine/resources/EngineLoaders.h"

#include <filesystem>

#include "engine/animation/AnimationClip.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDecoder.h"
#include "engine/core/Log.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/Texture2D.h"
#include "engine/gui/UIAtlas.h"
#include "engine/gui/UIFont.h"
#include "engine/json/Json.h"
#include "engine/json/JsonError.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TextAsset.h"
#include "engine/sprites/SpriteSheet.h"
#include "engine/storage/File.h"

namespace engine {
namespace {

// "Textures/Stamps/Stamp12" -> "Stamp12".
std::string LastPart(const std::string& resourcePath) {
    // Without a slash find_last_of gives npos, and adding 1 wraps it to 0, so "Stamp12" comes back
    // whole.
    return resourcePath.substr(resourcePath.find_last_of('/') + 1);
}

std::shared_ptr<Texture2D> LoadTexture(const std::string& file, const std::string& path) {
    std::vector<uint8_t> bytes;
    std::string error;
    if (!File::ReadAllBytes(file, bytes, &error)) {
        Log::Error(Format("Couldn't read the texture {}: {}", file, error));
        return nullptr;
    }
    auto texture = Texture2D::Create(2, 2);
    if (!texture->LoadImage(bytes)) {
        Log::Error(Format("Couldn't decode the texture {}", file));
        return nullptr;
    }
    texture->name = LastPart(path);
    return texture;
}

// Throws JsonError on a malformed value, which LoadMaterial catches, so one bad colour rejects the
// whole material. [1, 0.5, 0] has three parts and gets alpha 1; [1, 0.5, 0, 0.2] keeps its own
// 0.2. The numbers are passed on without a range check.
Color ReadColor(const JsonValue& v, const std::string& name) {
    if (!v.is_array() || v.size() < 3 || v.size() > 4)
        throw JsonError("the colour " + name + " is not [r, g, b(, a)]");
    for (const auto& c : v)
        if (!c.is_number())
            throw JsonError("the colour " + name + " has a part that is not a number");
    return Color(v[0].get<float>(), v[1].get<float>(), v[2].get<float>(),
                 v.size() == 4 ? v[3].get<float>() : 1.0f);
}

// Draws a line between two kinds of trouble. A document of the wrong shape throws, and the
// material is given up with one log line and null. An unknown shader or a missing texture is only
// logged, and the material is still returned with everything else applied. Each section except
// "shader" may be left out.
std::shared_ptr<Material> LoadMaterial(const std::string& file, const std::string& path) {
    std::string text, error;
    if (!File::ReadAllText(file, text, &error)) {
        Log::Error(Format("Couldn't read the material {}: {}", file, error));
        return nullptr;
    }
    try {
        JsonValue doc = Json::Parse(text);
        // The order of the tests matters: the key is looked up only once the document is known to
        // be an object that has it.
        if (!doc.is_object() || !doc.contains("shader") || !doc["shader"].is_string())
            throw JsonError("it names no shader");
        std::string shaderName = doc["shader"].get<std::string>();
        if (!Shader::Exists(shaderName))
            Log::Error(Format("The material {} asks for the unknown shader {}", file, shaderName));
        auto material = Material::New(shaderName);
        material->name = LastPart(path);
        // Left out, the queue stays as Material::New set it. 3000 is accepted, but 3000.0 is
        // parsed as a floating-point number and refused.
        if (auto q = doc.find("renderQueue"); q != doc.end()) {
            if (!q->is_number_integer()) throw JsonError("renderQueue is not a whole number");
            material->SetRenderQueue(q->get<int>());
        }
        if (auto t = doc.find("textures"); t != doc.end()) {
            if (!t->is_object()) throw JsonError("textures is not an object");
            for (auto it = t->begin(); it != t->end(); ++it) {
                if (!it.value().is_string())
                    throw JsonError("the texture " + it.key() + " is not a resource path");
                // Going through Resources shares one texture between all materials that name it.
                // This runs while the material's own load is still under way.
                auto texture = Resources::Load<Texture2D>(it.value().get<std::string>());
                if (!texture)
                    Log::Error(Format("The material {} names the missing texture {}", file,
                                      it.value().get<std::string>()));
                else
                    material->SetTexture(it.key(), texture);
            }
        }
        if (auto c = doc.find("colors"); c != doc.end()) {
            if (!c->is_object()) throw JsonError("colors is not an object");
            for (auto it = c->begin(); it != c->end(); ++it)
                material->SetColor(it.key(), ReadColor(it.value(), it.key()));
        }
        if (auto f = doc.find("floats"); f != doc.end()) {
            if (!f->is_object()) throw JsonError("floats is not an object");
            for (auto it = f->begin(); it != f->end(); ++it) {
                if (!it.value().is_number())
                    throw JsonError("the float " + it.key() + " is not a number");
                material->SetFloat(it.key(), it.value().get<float>());
            }
        }
        return material;
    } catch (const JsonError& e) {
        // The half-filled material is released as the exception leaves the block, so no caller
        // sees one with only some of its settings.
        Log::Error(Format("Bad material {}: {}", file, e.what()));
        return nullptr;
    }
}

std::shared_ptr<TextAsset> LoadText(const std::string& file, const std::string& path) {
    std::string text, error;
    if (!File::ReadAllText(file, text, &error)) {
        Log::Error(Format("Couldn't read {}: {}", file, error));
        return nullptr;
    }
    return std::make_shared<TextAsset>(LastPart(path), std::move(text));
}

// Where the platform decodes compressed sound itself (the browser), a clip comes from its
// compressed copy, or from its WAV where it has none, in the background: the file may not even
// be there yet. Elsewhere the WAV is read at once.
std::shared_ptr<AudioClip> LoadAudio(const std::string& file, const std::string& path) {
    // The platform's own formats come first and ".wav" last, because FindFile takes the first
    // extension that has a file.
    if (AudioDecoder* decoder = AudioDecoder::installed()) {
        std::vector<std::string> extensions = decoder->extensions();
        extensions.push_back(".wav");
        // The lookup holds copies of the path and extensions, as it may run after this function
        // has returned. It searches anew, so a file that was absent at load time can still be
        // found.
        return AudioClip::LoadInBackground(
            LastPart(path), [path, extensions] { return Resources::FindFile(path, extensions); });
    }
    // The name is empty when no WAV exists, since this loader is also called for missing files.
    // Null makes Resources treat the sound as a missing resource.
    if (file.empty()) return nullptr;
    auto clip = AudioClip::LoadWavFile(file);
    if (clip) clip->name = LastPart(path);
    return clip;
}

}  // namespace

void RegisterEngineLoaders() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    Resources::RegisterLoader<Texture2D>({".png", ".jpg", ".jpeg"}, &LoadTexture);
    Resources::RegisterLoader<Material>({".material.json"}, &LoadMaterial);
    Resources::RegisterLoader<TextAsset>({".txt", ".json", ".bytes"}, &LoadText);
    Resources::RegisterLoader<AudioClip>({".wav"}, &LoadAudio, true);
    // These types read their own files; the path was checked and found here first.
    Resources::RegisterLoader<SpriteSheet>(
        {".atlas.json"},
        [](const std::string&, const std::string& path) { return SpriteSheet::Load(path); });
    // Shares its extension with SpriteSheet without conflict, because loaders are kept by type and
    // the type asked for in Load decides which one runs.
    Resources::RegisterLoader<UIAtlas>(
        {".atlas.json"},
        [](const std::string&, const std::string& path) { return UIAtlas::Load(path); });
    Resources::RegisterLoader<AnimationClip>(
        {".anim.json"},
        [](const std::string&, const std::string& path) { return AnimationClip::Load(path); });
    Resources::RegisterLoader<UIFont>(
        {".ttf", ".otf"},
        [](const std::string& file, const std::string&) { return UIFont::Load(file); });
}

}  // namespace engine
