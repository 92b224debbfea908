/*
 * Holds the GLSL sources for the character, its box and its dish, and registers each vertex and
 * fragment pair with the engine under a fixed name. Fragment sources that need lighting contain
 * the marker SOFT_LIGHT, which is swapped for the shared light function just before registration.
 * The sources read the texture channels and vertex colours that the PartMesh generators write, so
 * a change of meaning on one side has to be matched on the other. Blending, culling and draw order
 * are set per shader through the options passed along with the sources.
 */
#include "src/content/ContentShaders.h"

#include "engine/graphics/Shader.h"

namespace tiko::content {
namespace {

// One soft key light from the upper left front, fixed in the world so the character keeps its
// shading while it turns; "wrap" keeps the shadow side from going dark, as on a plush toy.
const char* kSoftLight = R"(
float SoftLight(vec3 n) {
    vec3 toLight = normalize(vec3(-0.35, 0.65, -0.68));
    float wrap = dot(normalize(n), toLight) * 0.5 + 0.5;
    return 0.62 + 0.43 * wrap * wrap;
}
)";

// Normals go through the transposed inverse of the object matrix, so they stay perpendicular to
// the surface when a part is scaled unevenly. The eye position is recovered by sending the
// view-space origin back through the inverse view matrix.
const char* kCharacterVertex = R"(
out vec2 v_uv1;
out vec2 v_uv2;
out vec3 v_normal;
out vec3 v_view;
void main() {
    v_uv1 = a_TexCoord;
    v_uv2 = a_TexCoord2;
    v_normal = normalize(transpose(mat3(u_WorldToObject)) * a_Normal);
    vec4 world = u_ObjectToWorld * vec4(a_Position, 1.0);
    vec3 eye = (inverse(u_MatrixV) * vec4(0.0, 0.0, 0.0, 1.0)).xyz;
    v_view = normalize(eye - world.xyz);
    gl_Position = u_MVP * vec4(a_Position, 1.0);
}
)";

// The stamp is premultiplied, so its colour is added as it is and only the paint is scaled by the
// remaining alpha: a half-covering red stamp (0.5, 0, 0, 0.5) over white gives (1, 0.5, 0.5). The
// rim is added after lighting, reaching 0.12 at the silhouette and 0 where the surface faces the
// eye.
const char* kCharacterFragment = R"(
uniform sampler2D _MainTex;
uniform sampler2D _Current;
in vec2 v_uv1;
in vec2 v_uv2;
in vec3 v_normal;
in vec3 v_view;
SOFT_LIGHT
void main() {
    vec4 paint = texture(_MainTex, v_uv2);
    vec4 stamp = texture(_Current, v_uv1);
    vec3 albedo = stamp.rgb + paint.rgb * (1.0 - stamp.a);
    vec3 n = normalize(v_normal);
    // A faint fuzz at the silhouette, like felt catching the light.
    float rim = pow(1.0 - max(dot(n, normalize(v_view)), 0.0), 3.0) * 0.12;
    o_Color = vec4(albedo * SoftLight(n) + vec3(rim), 1.0);
}
)";

// Tiling and offset are applied here to one coordinate that both patterns of the scroll shader
// sample, so old and new patterns share the same scale.
const char* kBoxVertex = R"(
uniform vec4 _MainTex_ST;
out vec2 v_uv;
out vec2 v_wipe;
out vec4 v_color;
out vec3 v_normal;
void main() {
    v_uv = a_TexCoord * _MainTex_ST.xy + _MainTex_ST.zw;
    v_wipe = a_TexCoord2;
    v_color = a_Color;
    v_normal = normalize(transpose(mat3(u_WorldToObject)) * a_Normal);
    gl_Position = u_MVP * vec4(a_Position, 1.0);
}
)";

// SoftLight runs from 0.62 to 1.05, which this mix narrows to about 0.83 to 1.02; the corner
// darkening in the vertex colours therefore carries much of the shading.
const char* kBoxFragment = R"(
uniform sampler2D _MainTex;
in vec2 v_uv;
in vec2 v_wipe;
in vec4 v_color;
in vec3 v_normal;
SOFT_LIGHT
void main() {
    vec3 pattern = texture(_MainTex, v_uv).rgb;
    o_Color = vec4(pattern * v_color.rgb * (0.55 + 0.45 * SoftLight(v_normal)), 1.0);
}
)";

// The incoming pattern slides down from the top of the walls over the floor towards the
// front; the edge is soft and carries a thin shadow so it reads as a sheet sliding over.
const char* kBoxScrollFragment = R"(
uniform sampler2D _MainTex;
uniform sampler2D _SwitchTex;
uniform float _Scroll;
in vec2 v_uv;
in vec2 v_wipe;
in vec4 v_color;
in vec3 v_normal;
SOFT_LIGHT
void main() {
    float t = clamp((_Scroll + 0.3) / 0.5, 0.0, 1.0);
    float edge = t * 1.06;
    float cover = 1.0 - smoothstep(edge - 0.02, edge, v_wipe.y);
    float shadow = 1.0 - 0.3 * smoothstep(edge, edge + 0.04, v_wipe.y) * (1.0 - smoothstep(edge + 0.04, edge + 0.1, v_wipe.y));
    vec3 oldPattern = texture(_MainTex, v_uv).rgb * (t > 0.0 ? shadow : 1.0);
    vec3 newPattern = texture(_SwitchTex, v_uv + vec2(0.0, (1.0 - t) * 0.6)).rgb;
    vec3 pattern = mix(oldPattern, newPattern, cover);
    o_Color = vec4(pattern * v_color.rgb * (0.55 + 0.45 * SoftLight(v_normal)), 1.0);
}
)";

// Shared by four fragment shaders, so its outputs cover what any of them reads. Texture
// coordinates pass through without tiling.
const char* kFlatVertex = R"(
out vec2 v_uv;
out vec2 v_uv2;
out vec4 v_color;
out vec3 v_normal;
void main() {
    v_uv = a_TexCoord;
    v_uv2 = a_TexCoord2;
    v_color = a_Color;
    v_normal = normalize(transpose(mat3(u_WorldToObject)) * a_Normal);
    gl_Position = u_MVP * vec4(a_Position, 1.0);
}
)";

// The ribs vary brightness between 0.94 and 1.0, and one repeats every 2 pi / 180, or about 0.035,
// of the first texture coordinate.
const char* kOutsideFragment = R"(
uniform vec4 _LightColor;
in vec2 v_uv;
in vec2 v_uv2;
in vec4 v_color;
in vec3 v_normal;
SOFT_LIGHT
void main() {
    // Corrugation: faint stripes along the board.
    float ribs = 0.97 + 0.03 * sin(v_uv.x * 180.0);
    o_Color = vec4(_LightColor.rgb * v_color.rgb * SoftLight(v_normal) * ribs, 1.0);
}
)";

// Unlit; the alpha of _Color scales the texture's alpha, so it can fade the whole logo.
const char* kLogoFragment = R"(
uniform sampler2D _MainTex;
uniform vec4 _Color;
in vec2 v_uv;
in vec2 v_uv2;
in vec4 v_color;
in vec3 v_normal;
void main() { o_Color = texture(_MainTex, v_uv) * _Color; }
)";

// Expects the top's first texture channel to be a disc centred on (0.5, 0.5), as
// PartMesh::Cylinder writes it: brightness is 1.18 in the middle and 1.0 at the rim. Faces with
// n.y below 0.5, the underside included, get 0.82.
const char* kDishFragment = R"(
uniform vec4 _LightColor;
in vec2 v_uv;
in vec2 v_uv2;
in vec4 v_color;
in vec3 v_normal;
SOFT_LIGHT
void main() {
    vec3 n = normalize(v_normal);
    // The top glows a little towards its middle; the side is a shade darker.
    float top = step(0.5, n.y);
    float glow = 1.0 + 0.18 * top * (1.0 - clamp(length(v_uv - vec2(0.5)) * 2.0, 0.0, 1.0));
    float side = mix(0.82, 1.0, top);
    o_Color = vec4(_LightColor.rgb * SoftLight(n) * glow * side, 1.0);
}
)";

const char* kShadowFragment = R"(
in vec2 v_uv;
in vec2 v_uv2;
in vec4 v_color;
in vec3 v_normal;
void main() { o_Color = v_color; }
)";

// Replaces the first marker only, so a source may hold it once, at global scope and ahead of any
// call to SoftLight. Sources without it, such as the logo's, come back unchanged.
std::string WithLight(const char* source) {
    std::string s = source;
    auto at = s.find("SOFT_LIGHT");
    // 10 is the length of "SOFT_LIGHT" and has to follow any renaming of the marker.
    if (at != std::string::npos) s.replace(at, 10, kSoftLight);
    return s;
}

void Add(const char* name, const char* vs, const char* fs, engine::ShaderOptions options) {
    engine::Shader::RegisterOnce(name, vs, WithLight(fs), options);
}

}  // namespace

void RegisterContentShaders() {
    engine::ShaderOptions opaque;
    engine::ShaderOptions twoSided;
    twoSided.cull = engine::CullMode::Off;
    engine::ShaderOptions overlay;
    overlay.blend = engine::BlendMode::Alpha;
    // Blended surfaces leave the depth buffer alone, so they don't hide what is drawn after them.
    overlay.zWrite = false;
    overlay.renderQueue = 2450;  // over the dish, before anything transparent the tools draw
    // Copied after blend and zWrite are set, so the logo inherits both and differs only in its
    // queue.
    engine::ShaderOptions logo = overlay;
    logo.renderQueue = 3000;

    Add("Custom/CharacterShader", kCharacterVertex, kCharacterFragment, opaque);
    Add("Custom/BoxShader", kBoxVertex, kBoxFragment, opaque);
    // At _Scroll = -0.05, t is 0.5 and the edge sits at wipe 0.53. The factor 1.06 carries the
    // edge past 1 at the end, so wipe coordinates from 0 to 1 are fully covered. The new pattern's
    // offset has then shrunk to 0, which lines it up with what BoxShader draws for the same
    // texture and tiling.
    Add("Custom/BoxScrollShader", kBoxVertex, kBoxScrollFragment, opaque);
    Add("Custom/BoxOutsideShader", kFlatVertex, kOutsideFragment, twoSided);
    Add("Custom/BoxLogoShader", kFlatVertex, kLogoFragment, logo);
    Add("Custom/DishShader", kFlatVertex, kDishFragment, opaque);
    Add("Custom/SoftShadowShader", kFlatVertex, kShadowFragment, overlay);
}

}  // namespace tiko::content
