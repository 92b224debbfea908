/*
 * Keeps a shader's property values by name on the CPU and loads them into GL for a draw. The
 * setters write into one map per value type and touch no GL state, so a change shows from the next
 * SetPass on. SetPass binds the target, makes the program current, sets blend, depth and cull
 * state, then walks the shader's uniforms, taking each value from the maps or a default. Last it
 * sets Shader::current, through which drawing code finds the shader.
 */
#include "engine/graphics/Material.h"

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"
#include "engine/graphics/GlApi.h"
#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/Texture2D.h"

namespace engine {
namespace {

template <class Map, class T>
T Lookup(const Map& map, std::string_view name, T fallback) {
    auto it = map.find(name);
    return it == map.end() ? fallback : it->second;
}

// The maps compare with std::less<>, so the find takes the string_view as it is; a std::string key
// is built only for a new name.
template <class Map, class T>
void Store(Map& map, std::string_view name, T value) {
    auto it = map.find(name);
    if (it == map.end())
        map.emplace(std::string(name), std::move(value));
    else
        it->second = std::move(value);
}

// One white texel, for samplers whose texture is unset.
Texture2D& WhiteTexture() {
    static std::shared_ptr<Texture2D> white = [] {
        auto t = std::make_shared<Texture2D>(1, 1, TextureFormat::RGBA32, false);
        t->name = "white";
        t->Fill(Color32(255, 255, 255, 255));
        return t;
    }();
    return *white;
}

// GL state carries over from draw to draw, so each setting is made outright here rather than
// trusting what the last material left.
void ApplyState(const ShaderOptions& o) {
    switch (o.blend) {
        case BlendMode::Off:
            glDisable(GL_BLEND);
            break;
        case BlendMode::Alpha:
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            break;
        // Colour blends as in Alpha, but alpha adds up as coverage: source alpha 0.5 over an
        // opaque target gives 0.5 + 1 * 0.5 = 1, where Alpha's factors give 0.5 * 0.5 + 1 * 0.5 =
        // 0.75.
        case BlendMode::AlphaOver:
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                GL_ONE_MINUS_SRC_ALPHA);
            break;
        case BlendMode::Premultiplied:
            glEnable(GL_BLEND);
            glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case BlendMode::Additive:
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            break;
        case BlendMode::Multiply:
            glEnable(GL_BLEND);
            glBlendFunc(GL_DST_COLOR, GL_ZERO);
            break;
    }
    glBlendEquation(GL_FUNC_ADD);
    // The test stays on for "always" so that depth writes still happen.
    glEnable(GL_DEPTH_TEST);
    // Indexed by the value of zTest, so the order here must follow that enum's.
    static const GLenum funcs[] = {GL_NEVER,   GL_LESS,     GL_EQUAL,  GL_LEQUAL,
                                   GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
    glDepthFunc(funcs[static_cast<int>(o.zTest)]);
    glDepthMask(o.zWrite ? GL_TRUE : GL_FALSE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (o.cull == CullMode::Off) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(o.cull == CullMode::Back ? GL_BACK : GL_FRONT);
    }
}

}  // namespace

Material::Material(Shader* shader) : shader_(shader) {}

Material::Material(std::string_view shaderName) : shader_(Shader::Find(shaderName)) {}

Material::Material(const Material& o) = default;
Material& Material::operator=(const Material& o) = default;
Material::~Material() = default;

// Any negative renderQueue_ counts as unset, so SetRenderQueue(-1) goes back to the shader's
// queue.
int Material::renderQueue() const {
    if (renderQueue_ >= 0) return renderQueue_;
    return shader_ ? shader_->renderQueue() : 2000;
}

// A null texture is stored like any other: HasProperty then says true, GetTexture gives null and
// SetPass binds white.
void Material::SetTexture(std::string_view n, std::shared_ptr<Texture> texture) {
    Store(textures_, n, std::move(texture));
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view n) const {
    return Lookup(textures_, n, std::shared_ptr<Texture>());
}

// Scale and offset share one vector named after the texture: xy is the scale, zw the offset. Each
// setter reads it first to keep the other half. Scale (2, 2) on a fresh "_MainTex" stores (2, 2,
// 0, 0) under "_MainTex_ST".
void Material::SetTextureScale(std::string_view n, const Vector2& scale) {
    std::string key = std::string(n) + "_ST";
    Vector4 st = Lookup(vectors_, key, Vector4(1, 1, 0, 0));
    Store(vectors_, key, Vector4(scale.x, scale.y, st.z, st.w));
}

void Material::SetTextureOffset(std::string_view n, const Vector2& offset) {
    std::string key = std::string(n) + "_ST";
    Vector4 st = Lookup(vectors_, key, Vector4(1, 1, 0, 0));
    Store(vectors_, key, Vector4(st.x, st.y, offset.x, offset.y));
}

Vector2 Material::GetTextureScale(std::string_view n) const {
    Vector4 st = Lookup(vectors_, std::string(n) + "_ST", Vector4(1, 1, 0, 0));
    return {st.x, st.y};
}

Vector2 Material::GetTextureOffset(std::string_view n) const {
    Vector4 st = Lookup(vectors_, std::string(n) + "_ST", Vector4(1, 1, 0, 0));
    return {st.z, st.w};
}

// Colours live among the vectors, so SetColor and SetVector with the same name overwrite each
// other.
void Material::SetColor(std::string_view n, const Color& c) {
    Store(vectors_, n, Vector4(c.r, c.g, c.b, c.a));
}

Color Material::GetColor(std::string_view n) const {
    Vector4 v = Lookup(vectors_, n, Vector4(1, 1, 1, 1));
    return {v.x, v.y, v.z, v.w};
}

void Material::SetVector(std::string_view n, const Vector4& v) {
    Store(vectors_, n, v);
}
Vector4 Material::GetVector(std::string_view n) const {
    return Lookup(vectors_, n, Vector4(0));
}
void Material::SetFloat(std::string_view n, float value) {
    Store(floats_, n, value);
}
float Material::GetFloat(std::string_view n) const {
    return Lookup(floats_, n, 0.0f);
}
// Ints and floats have separate maps, so one name can hold both; SetPass prefers the one of the
// uniform's own type.
void Material::SetInt(std::string_view n, int value) {
    Store(ints_, n, value);
}
int Material::GetInt(std::string_view n) const {
    return Lookup(ints_, n, 0);
}
void Material::SetMatrix(std::string_view n, const Matrix4x4& m) {
    Store(matrices_, n, m);
}
Matrix4x4 Material::GetMatrix(std::string_view n) const {
    return Lookup(matrices_, n, Matrix4x4(1.0f));
}

bool Material::HasProperty(std::string_view n) const {
    return textures_.count(n) || vectors_.count(n) || floats_.count(n) || ints_.count(n) ||
           matrices_.count(n);
}

// The order matters: glUniform calls write to the program in use, so Use comes before the loop. A
// false return comes before Shader::SetCurrent, so a caller that drew anyway would not be drawing
// with this material.
bool Material::SetPass(int pass) {
    if (pass != 0) {
        Log::Error("Material '" + name + "': shaders have one pass (0), not " +
                   std::to_string(pass));
        return false;
    }
    if (!shader_) {
        Log::Error("Material '" + name + "' has no shader");
        return false;
    }
    if (!GlContext::alive() || !GraphicsDevice::BindActiveTarget()) return false;
    if (!shader_->Use()) return false;
    ApplyState(shader_->options());
    int unit = 0;
    for (const Shader::Uniform& u : shader_->uniforms()) {
        switch (u.type) {
            case GL_SAMPLER_2D: {
                auto it = textures_.find(u.name);
                Texture* t = it != textures_.end() ? it->second.get() : nullptr;
                // White also stands in when the texture cannot be bound, so the unit does not keep
                // the texture of an earlier draw.
                if (!t || !t->Bind(unit)) WhiteTexture().Bind(unit);
                glUniform1i(u.location, unit);
                ++unit;
                break;
            }
            case GL_FLOAT_VEC4: {
                auto it = vectors_.find(u.name);
                Vector4 v(1, 1, 1, 1);
                if (it != vectors_.end()) {
                    v = it->second;
                } else if (u.name.size() > 3 && u.name.ends_with("_ST")) {
                    v = Vector4(1, 1, 0, 0);
                } else if (u.name.size() > 10 && u.name.ends_with("_TexelSize")) {
                    // The suffix is 10 characters, cut off to get the texture's name. A 256 x 128
                    // texture gives (1/256, 1/128, 256, 128); with no texture the value stays (1,
                    // 1, 1, 1).
                    auto t = textures_.find(u.name.substr(0, u.name.size() - 10));
                    if (t != textures_.end() && t->second) {
                        float w = static_cast<float>(t->second->width()),
                              h = static_cast<float>(t->second->height());
                        v = Vector4(1 / w, 1 / h, w, h);
                    }
                }
                glUniform4fv(u.location, 1, glm::value_ptr(v));
                break;
            }
            case GL_FLOAT: {
                auto it = floats_.find(u.name);
                float f = it != floats_.end() ? it->second : 0.0f;
                // A number set with SetInt still reaches a float uniform. The GL_INT case does the
                // same the other way round, cutting 2.7 to 2.
                if (it == floats_.end()) {
                    auto i = ints_.find(u.name);
                    if (i != ints_.end()) f = static_cast<float>(i->second);
                }
                glUniform1f(u.location, f);
                break;
            }
            case GL_INT: {
                auto it = ints_.find(u.name);
                int i = it != ints_.end() ? it->second : 0;
                if (it == ints_.end()) {
                    auto f = floats_.find(u.name);
                    if (f != floats_.end()) i = static_cast<int>(f->second);
                }
                glUniform1i(u.location, i);
                break;
            }
            case GL_FLOAT_MAT4: {
                Matrix4x4 m = GetMatrix(u.name);
                glUniformMatrix4fv(u.location, 1, GL_FALSE, glm::value_ptr(m));
                break;
            }
            case GL_FLOAT_VEC2: {
                Vector4 v = Lookup(vectors_, u.name, Vector4(0));
                glUniform2f(u.location, v.x, v.y);
                break;
            }
            case GL_FLOAT_VEC3: {
                // Takes the first three of the four stored numbers, so a colour's alpha is
                // dropped.
                Vector4 v = Lookup(vectors_, u.name, Vector4(0));
                glUniform3f(u.location, v.x, v.y, v.z);
                break;
            }
            default:
                break;
        }
    }
    Shader::SetCurrent(shader_);
    return true;
}

}  // namespace engine
