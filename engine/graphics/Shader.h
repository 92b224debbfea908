#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/graphics/GlObject.h"
#include "engine/math/Matrix.h"

namespace engine {

enum class BlendMode {
    Off,
    Alpha,          // colour and alpha: src * srcAlpha + dst * (1 - srcAlpha)
    AlphaOver,      // colour as Alpha; alpha: src + dst * (1 - srcAlpha), i.e. coverage adds up
    Premultiplied,  // src + dst * (1 - srcAlpha)
    Additive,       // src * srcAlpha + dst
    Multiply,       // src * dst
};
enum class CullMode { Back, Front, Off };
enum class CompareFunction {
    Never,
    Less,
    Equal,
    LessEqual,
    Greater,
    NotEqual,
    GreaterEqual,
    Always
};

// Render state of a shader's one pass, and where its materials sort by default.
struct ShaderOptions {
    BlendMode blend = BlendMode::Off;
    bool zWrite = true;
    CompareFunction zTest = CompareFunction::LessEqual;
    CullMode cull = CullMode::Back;
    int renderQueue = 2000;  // opaque geometry; 3000 transparent

    // Blended over what is there, writing no depth, drawn after the opaque geometry.
    static ShaderOptions Transparent();
    // Transparent and seen from either side: flat planes, GUI, decals.
    static ShaderOptions Overlay();
    // Texel for texel into a target, whatever was there.
    static ShaderOptions Copy();
};

// A GLSL program found by name. Sources are GLSL 3.30 bodies; a prelude declares:
//   vertex:   in a_Position (vec3), a_Normal (vec3), a_TexCoord (vec2, UV channel 1),
//             a_TexCoord2 (vec2, channel 2), a_Color (vec4)
//   both:     uniform mat4 u_MVP, u_ObjectToWorld, u_WorldToObject, u_MatrixV, u_MatrixP;
//             uniform vec4 u_LightDir (xyz: direction the light travels, world),
//             u_LightColor, u_Ambient
//   fragment: out vec4 o_Color
// Every other uniform is a material property of the same name: sampler2D for textures, vec4
// for colours and vectors, float, int, mat4. "<tex>_ST" (scale xy, offset zw) and
// "<tex>_TexelSize" (1/w, 1/h, w, h) are filled from the texture named <tex>.
class Shader {
  public:
    // Adds or replaces a shader. Compilation waits for the first use on a device.
    static Shader* Register(const std::string& name, std::string vertexSource,
                            std::string fragmentSource, ShaderOptions options = {});
    // Adds a shader unless one of that name exists already; the shader of that name.
    static Shader* RegisterOnce(const std::string& name, std::string vertexSource,
                                std::string fragmentSource, ShaderOptions options = {});
    // Null, with a log line, when no shader has that name.
    static Shader* Find(std::string_view name);
    static std::vector<std::string> Names();
    static bool Exists(std::string_view name);

    const std::string& name() const { return name_; }
    const ShaderOptions& options() const { return options_; }
    int renderQueue() const { return options_.renderQueue; }
    // Compiles on the current device if needed; false when there is none or GLSL failed.
    bool isSupported();

    struct Uniform {
        std::string name;
        int location = -1;
        unsigned type = 0;
    };
    // For Material: compiles if needed and makes it the current program.
    bool Use();
    const std::vector<Uniform>& uniforms() const { return uniforms_; }
    // Sets the built-in matrices on the current program.
    void SetMatrices(const Matrix4x4& model, const Matrix4x4& view,
                     const Matrix4x4& projection) const;
    void SetLight(const float direction[4], const float color[4], const float ambient[4]) const;
    // The shader of the last successful Material::SetPass.
    static Shader* current();
    static void SetCurrent(Shader* shader);

    Shader(std::string name, std::string vertex, std::string fragment, ShaderOptions options);

  private:
    bool Compile();

    std::string name_;
    std::string vertex_, fragment_;
    ShaderOptions options_;
    GlProgram program_;
    bool failed_ = false;
    unsigned failedGeneration_ = 0;
    std::vector<Uniform> uniforms_;
    int mvp_ = -1, model_ = -1, worldToObject_ = -1, view_ = -1, proj_ = -1;
    int lightDir_ = -1, lightColor_ = -1, ambient_ = -1;
};

// Adds the shaders the engine brings, unless a shader of that name exists already: "Unlit/Texture",
// "Unlit/Transparent", "Unlit/Color", "Unlit/Transparent Colored", "Custom/SimpleShader",
// "Hidden/Blit", "Standard" (simple lit).
void RegisterBuiltinShaders();

}  // namespace engine
