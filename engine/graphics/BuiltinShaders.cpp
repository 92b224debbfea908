/*
 * Holds the GLSL sources of the built-in shaders and registers them by name. Vertex and fragment
 * stages are matched through the v_ variables, so one stage can serve several shaders. The a_ and
 * u_ names and o_Color are used without being declared in these sources, so they depend on what
 * Shader supplies.
 */
#include "engine/graphics/BuiltinShaders.h"

#include "engine/graphics/Shader.h"

namespace engine {
namespace {

// With _MainTex_ST = (2, 2, 0.5, 0), the UV (0.25, 0.5) becomes (1, 1): scale first, then offset.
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

// The transposed inverse of the object matrix keeps normals perpendicular to the surface under
// uneven scaling.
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

// The light direction points the way the light travels, hence the minus. A surface turned 60
// degrees from the light gets diffuse 0.5, and one facing away gets only ambient. Alpha is left
// unlit.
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

}  // namespace

const char* BuiltinShaders::TexturedVertex() {
    return kTexturedVertex;
}

void RegisterBuiltinShaders() {
    const ShaderOptions opaque;
    const ShaderOptions transparent = ShaderOptions::Transparent();
    const ShaderOptions overlay = ShaderOptions::Overlay();
    const ShaderOptions copy = ShaderOptions::Copy();

    // Several names share the same sources and differ only in their options.
    Shader::RegisterOnce("Unlit/Texture", kTexturedVertex, kTextureFragment, opaque);
    Shader::RegisterOnce("Unlit/Transparent", kTexturedVertex, kTextureFragment, transparent);
    Shader::RegisterOnce("Unlit/Color", kPlainVertex, kColorFragment, overlay);
    Shader::RegisterOnce("Unlit/Transparent Colored", kTexturedVertex, kTintedFragment, overlay);
    Shader::RegisterOnce("Custom/SimpleShader", kTexturedVertex, kTextureFragment, copy);
    Shader::RegisterOnce("Hidden/Blit", kTexturedVertex, kTextureFragment, copy);
    Shader::RegisterOnce("Standard", kLitVertex, kLitFragment, opaque);
}

}  // namespace engine
