#include "engine/graphics/Shader.h"

namespace engine {
namespace {

const char* kTexturedVertex = R"(
uniform vec4 _MainTex_ST;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_TexCoord * _MainTex_ST.xy + _MainTex_ST.zw;
    v_color = a_Color;
    gl_Position = u_MVP * vec4(a_Position, 1.0);
}
)";

const char* kPlainVertex = R"(
out vec4 v_color;
void main() {
    v_color = a_Color;
    gl_Position = u_MVP * vec4(a_Position, 1.0);
}
)";

const char* kTextureFragment = R"(
uniform sampler2D _MainTex;
in vec2 v_uv;
in vec4 v_color;
void main() { o_Color = texture(_MainTex, v_uv); }
)";

const char* kTintedFragment = R"(
uniform sampler2D _MainTex;
uniform vec4 _Color;
in vec2 v_uv;
in vec4 v_color;
void main() { o_Color = texture(_MainTex, v_uv) * _Color * v_color; }
)";

const char* kColorFragment = R"(
uniform vec4 _Color;
in vec4 v_color;
void main() { o_Color = _Color; }
)";

const char* kLitVertex = R"(
uniform vec4 _MainTex_ST;
out vec2 v_uv;
out vec4 v_color;
out vec3 v_normal;
void main() {
    v_uv = a_TexCoord * _MainTex_ST.xy + _MainTex_ST.zw;
    v_color = a_Color;
    v_normal = normalize(transpose(mat3(u_WorldToObject)) * a_Normal);
    gl_Position = u_MVP * vec4(a_Position, 1.0);
}
)";

const char* kLitFragment = R"(
uniform sampler2D _MainTex;
uniform vec4 _Color;
in vec2 v_uv;
in vec4 v_color;
in vec3 v_normal;
void main() {
    vec4 albedo = texture(_MainTex, v_uv) * _Color * v_color;
    float diffuse = max(dot(normalize(v_normal), -u_LightDir.xyz), 0.0);
    o_Color = vec4(albedo.rgb * (u_Ambient.rgb + u_LightColor.rgb * diffuse), albedo.a);
}
)";

void Add(const char* name, const char* vs, const char* fs, ShaderOptions options) {
    if (!Shader::Exists(name)) Shader::Register(name, vs, fs, options);
}

}  // namespace

void RegisterBuiltinShaders() {
    ShaderOptions opaque;
    ShaderOptions transparent;
    transparent.blend = BlendMode::Alpha;
    transparent.zWrite = false;
    transparent.renderQueue = 3000;
    ShaderOptions overlay = transparent;  // flat planes and GUI seen from either side
    overlay.cull = CullMode::Off;
    ShaderOptions copy;  // texel for texel into a target, whatever was there
    copy.zWrite = false;
    copy.zTest = CompareFunction::Always;
    copy.cull = CullMode::Off;

    Add("Unlit/Texture", kTexturedVertex, kTextureFragment, opaque);
    Add("Unlit/Transparent", kTexturedVertex, kTextureFragment, transparent);
    Add("Unlit/Color", kPlainVertex, kColorFragment, overlay);
    Add("Unlit/Transparent Colored", kTexturedVertex, kTintedFragment, overlay);
    Add("Custom/SimpleShader", kTexturedVertex, kTextureFragment, copy);
    Add("Hidden/Blit", kTexturedVertex, kTextureFragment, copy);
    Add("Standard", kLitVertex, kLitFragment, opaque);
}

}  // namespace engine
