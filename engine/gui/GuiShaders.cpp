/*
 * Registers the GUI shader under a fixed name when it isn't there yet and returns that name, which
 * is a string literal, so the view stays valid.
 */
#include "engine/gui/GuiShaders.h"

#include "engine/graphics/Shader.h"

namespace engine {
namespace {

const char* kVertex = R"(
out vec2 v_uv;
out vec2 v_clip;
out vec4 v_color;
void main() {
    v_uv = a_TexCoord;
    v_clip = a_TexCoord2;
    v_color = a_Color;
    gl_Position = u_MVP * vec4(a_Position, 1.0);
}
)";

const char* kFragment = R"(
uniform sampler2D _MainTex;
in vec2 v_uv;
in vec2 v_clip;
in vec4 v_color;
void main() {
    if (v_clip.x < 0.0 || v_clip.x > 1.0 || v_clip.y < 0.0 || v_clip.y > 1.0) discard;
    o_Color = texture(_MainTex, v_uv) * v_color;
}
)";

}  // namespace

std::string_view GuiShaders::Clipped() {
    static const char* kName = "GUI/Clipped";
    if (!Shader::Exists(kName)) {
        // Depth is neither tested nor written, so where widgets overlap the one drawn later lies
        // on top.
        ShaderOptions o;
        o.blend = BlendMode::AlphaOver;
        o.zWrite = false;
        o.zTest = CompareFunction::Always;
        o.cull = CullMode::Off;
        o.renderQueue = 3000;
        Shader::Register(kName, kVertex, kFragment, o);
    }
    return kName;
}

}  // namespace engine
