/*
 * Keeps the named shaders, compiles them when first needed and sets their built-in uniforms.
 * Register only stores sources; Use goes through isSupported, which calls Compile when there is no
 * program yet for the live context. Compile joins each body with the preludes, links the stages,
 * lists the material uniforms and looks up the built-in locations that SetMatrices and SetLight
 * write to. Those two write to whichever program is current, so Use must come first.
 */
#include "engine/graphics/Shader.h"

#include <algorithm>
#include <glm/gtc/type_ptr.hpp>
#include <map>

#include "engine/core/Log.h"
#include "engine/graphics/GlApi.h"

namespace engine {
namespace {

// Goes into both stages. The names must match the lookups at the end of Compile, and the u_ prefix
// is what keeps them out of the list of material uniforms.
const char* kCommon = R"(
uniform mat4 u_MVP;
uniform mat4 u_ObjectToWorld;
uniform mat4 u_WorldToObject;
uniform mat4 u_MatrixV;
uniform mat4 u_MatrixP;
uniform vec4 u_LightDir;
uniform vec4 u_LightColor;
uniform vec4 u_Ambient;
)";

// The fixed locations let one vertex layout serve every shader: mesh data must be fed to these
// numbers.
const char* kVertexPrelude = R"(layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec2 a_TexCoord;
layout(location = 3) in vec2 a_TexCoord2;
layout(location = 4) in vec4 a_Color;
)";

const char* kFragmentPrelude = R"(layout(location = 0) out vec4 o_Color;
)";

// std::less<> lets find() take a string_view without building a string. Being a local static, the
// map is made on first use, so static initialisers elsewhere can register shaders too.
std::map<std::string, std::unique_ptr<Shader>, std::less<>>& Registry() {
    static std::map<std::string, std::unique_ptr<Shader>, std::less<>> registry;
    return registry;
}

Shader* g_current = nullptr;
bool g_builtins = false;

void EnsureBuiltins() {
    if (g_builtins) return;
    // Set before the call, so that a lookup made during registration does not start it again.
    g_builtins = true;
    RegisterBuiltinShaders();
}

GlShader CompileStage(GLenum stage, const std::string& body, const std::string& shaderName) {
    const bool fragment = stage != GL_VERTEX_SHADER;
    std::string source = std::string(GlApi::ShaderHeader(fragment)) +
                         (fragment ? kFragmentPrelude : kVertexPrelude) + kCommon + "#line 1\n" +
                         body;
    GlShader shader(glCreateShader(stage));
    const char* text = source.c_str();
    glShaderSource(shader.id(), 1, &text, nullptr);
    glCompileShader(shader.id());
    GLint ok = 0;
    glGetShaderiv(shader.id(), GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {0};
        glGetShaderInfoLog(shader.id(), sizeof log, nullptr, log);
        Log::Error("Shader '" + shaderName + "': the " +
                   (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                   " stage does not compile: " + log);
        // An empty GlShader tells Compile that the stage failed; the reason has already been
        // logged.
        return GlShader();
    }
    return shader;
}

}  // namespace

Shader::Shader(std::string name, std::string vertex, std::string fragment, ShaderOptions options)
    : name_(std::move(name)),
      vertex_(std::move(vertex)),
      fragment_(std::move(fragment)),
      options_(options) {}

ShaderOptions ShaderOptions::Transparent() {
    ShaderOptions o;
    o.blend = BlendMode::Alpha;
    o.zWrite = false;
    o.renderQueue = 3000;
    return o;
}

ShaderOptions ShaderOptions::Overlay() {
    // Takes over alpha blending, no depth writes and queue 3000, and changes only the culling.
    ShaderOptions o = Transparent();
    o.cull = CullMode::Off;
    return o;
}

ShaderOptions ShaderOptions::Copy() {
    ShaderOptions o;
    o.zWrite = false;
    o.zTest = CompareFunction::Always;
    o.cull = CullMode::Off;
    return o;
}

bool Shader::Exists(std::string_view name) {
    return Registry().find(name) != Registry().end();
}

Shader* Shader::RegisterOnce(const std::string& name, std::string vertexSource,
                             std::string fragmentSource, ShaderOptions options) {
    auto it = Registry().find(name);
    // The sources and options passed in are dropped here, and the existing shader keeps its own.
    if (it != Registry().end()) return it->second.get();
    return Register(name, std::move(vertexSource), std::move(fragmentSource), options);
}

Shader* Shader::Register(const std::string& name, std::string vertexSource,
                         std::string fragmentSource, ShaderOptions options) {
    auto& reg = Registry();
    auto it = reg.find(name);
    if (it != reg.end()) {
        // Keep the object: materials hold pointers to it.
        Shader& s = *it->second;
        s.vertex_ = std::move(vertexSource);
        s.fragment_ = std::move(fragmentSource);
        s.options_ = options;
        // Dropping the program makes the next isSupported compile the new sources. failed_ is
        // cleared too, or a shader that failed before would not get another try on the same
        // context.
        s.program_ = GlProgram();
        s.failed_ = false;
        s.uniforms_.clear();
        return &s;
    }
    auto shader =
        std::make_unique<Shader>(name, std::move(vertexSource), std::move(fragmentSource), options);
    // Taken before the move empties the unique_ptr. The object itself stays where it is, so the
    // pointer remains good while the registry holds it.
    Shader* raw = shader.get();
    reg.emplace(name, std::move(shader));
    return raw;
}

Shader* Shader::Find(std::string_view name) {
    EnsureBuiltins();
    auto it = Registry().find(name);
    if (it == Registry().end()) {
        Log::Warning("Shader.Find: no shader named '" + std::string(name) + "'");
        return nullptr;
    }
    return it->second.get();
}

std::vector<std::string> Shader::Names() {
    EnsureBuiltins();
    std::vector<std::string> names;
    // The map is ordered, so the names come out sorted.
    for (auto& [n, s] : Registry()) names.push_back(n);
    return names;
}

bool Shader::isSupported() {
    if (!GlContext::alive()) return false;
    if (program_.valid()) return true;
    // A failure is remembered for the context it happened on. Without this a broken shader would
    // be compiled and logged again at each use; a context of a new generation gets a fresh try.
    if (failed_ && failedGeneration_ == GlContext::generation()) return false;
    return Compile();
}

bool Shader::Compile() {
    program_ = GlProgram();
    uniforms_.clear();
    GlShader vs = CompileStage(GL_VERTEX_SHADER, vertex_, name_);
    // Compiled even when the vertex stage has failed, so one run logs the errors of both stages.
    GlShader fs = CompileStage(GL_FRAGMENT_SHADER, fragment_, name_);
    auto fail = [&] {
        failed_ = true;
        failedGeneration_ = GlContext::generation();
        return false;
    };
    if (!vs || !fs) return fail();
    GlProgram program(glCreateProgram());
    glAttachShader(program.id(), vs.id());
    glAttachShader(program.id(), fs.id());
    glLinkProgram(program.id());
    GLint ok = 0;
    glGetProgramiv(program.id(), GL_LINK_STATUS, &ok);
    // Detached before the result is checked, so that on either path the stage objects are no
    // longer held by the program when vs and fs go.
    glDetachShader(program.id(), vs.id());
    glDetachShader(program.id(), fs.id());
    if (!ok) {
        char log[2048] = {0};
        glGetProgramInfoLog(program.id(), sizeof log, nullptr, log);
        Log::Error("Shader '" + name_ + "' does not link: " + log);
        return fail();
    }
    program_ = std::move(program);
    failed_ = false;
    GLint count = 0;
    glGetProgramiv(program_.id(), GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i) {
        char buf[256];
        GLsizei len = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(program_.id(), static_cast<GLuint>(i), sizeof buf, &len, &size, &type,
                           buf);
        std::string uname(buf, static_cast<size_t>(len));
        // Built-in uniforms are set by SetMatrices and SetLight, not by materials: u_MVP is
        // skipped, while a uniform called _Tint would be listed.
        if (uname.rfind("u_", 0) == 0) continue;
        GLint loc = glGetUniformLocation(program_.id(), uname.c_str());
        // GL gives -1 for an active uniform that has no location of its own, such as a member of a
        // uniform block.
        if (loc >= 0) uniforms_.push_back({uname, loc, type});
    }
    // A built-in the shader does not use gives -1, which the setters take as "skip".
    auto loc = [&](const char* n) { return glGetUniformLocation(program_.id(), n); };
    mvp_ = loc("u_MVP");
    model_ = loc("u_ObjectToWorld");
    worldToObject_ = loc("u_WorldToObject");
    view_ = loc("u_MatrixV");
    proj_ = loc("u_MatrixP");
    lightDir_ = loc("u_LightDir");
    lightColor_ = loc("u_LightColor");
    ambient_ = loc("u_Ambient");
    return true;
}

bool Shader::Use() {
    if (!isSupported()) return false;
    glUseProgram(program_.id());
    return true;
}

void Shader::SetMatrices(const Matrix4x4& model, const Matrix4x4& view,
                         const Matrix4x4& projection) const {
    if (mvp_ >= 0) {
        // Read right to left: a vertex goes from object to world, then to view, then to clip
        // space.
        Matrix4x4 mvp = projection * view * model;
        glUniformMatrix4fv(mvp_, 1, GL_FALSE, glm::value_ptr(mvp));
    }
    if (model_ >= 0) glUniformMatrix4fv(model_, 1, GL_FALSE, glm::value_ptr(model));
    if (worldToObject_ >= 0) {
        // The inverse is worked out only for shaders that use it, as this runs for each set of
        // matrices.
        Matrix4x4 inv = glm::inverse(model);
        glUniformMatrix4fv(worldToObject_, 1, GL_FALSE, glm::value_ptr(inv));
    }
    if (view_ >= 0) glUniformMatrix4fv(view_, 1, GL_FALSE, glm::value_ptr(view));
    if (proj_ >= 0) glUniformMatrix4fv(proj_, 1, GL_FALSE, glm::value_ptr(projection));
}

void Shader::SetLight(const float direction[4], const float color[4],
                      const float ambient[4]) const {
    if (lightDir_ >= 0) glUniform4fv(lightDir_, 1, direction);
    if (lightColor_ >= 0) glUniform4fv(lightColor_, 1, color);
    if (ambient_ >= 0) glUniform4fv(ambient_, 1, ambient);
}

Shader* Shader::current() {
    return g_current;
}
void Shader::SetCurrent(Shader* shader) {
    g_current = shader;
}

}  // namespace engine
