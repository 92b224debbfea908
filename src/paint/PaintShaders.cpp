#include "src/paint/PaintShaders.h"

#include <string>

#include "engine/graphics/BuiltinShaders.h"
#include "engine/graphics/Shader.h"

namespace tiko {
namespace {

// A decal's picture turned about its centre by _RotationValue radians, counter-clockwise as
// the decal's texture coordinates lie on the screen, and tinted. The picture is looked up
// through the opposite turn. Outside the picture nothing is drawn (arc lengths on a bulge reach
// a little past it).
const char* kTurnedPicture = R"(
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform float _RotationValue;
in vec2 v_uv;
vec4 TurnedPicture() {
    vec2 d = v_uv - vec2(0.5);
    float c = cos(_RotationValue), s = sin(_RotationValue);
    vec2 uv = vec2(c * d.x + s * d.y, c * d.y - s * d.x) + vec2(0.5);
    if (uv.x < 0.0 || uv.y < 0.0 || uv.x > 1.0 || uv.y > 1.0) discard;
    return texture(_MainTex, uv) * _Color;
}
)";

// Laid over the surface with premultiplied colour: the body-part shader reads the stamp surface
// that way, so stamps stay crisp over stamps.
const char* kStampPaintMain = R"(
void main() {
    vec4 t = TurnedPicture();
    o_Color = vec4(t.rgb * t.a, t.a);
}
)";

// A decal's own mesh, as it will look once pressed.
const char* kStampMain = R"(
void main() {
    vec4 t = TurnedPicture();
    if (t.a < 0.01) discard;
    o_Color = t;
}
)";

// A face part: its cell of the sheet (_CellRect: uL, vB, uR, vT), tinted. Nothing past the cell
// is drawn, so neither the neighbouring pictures nor the cell's stretched edge show.
const char* kFacePartFragment = R"(
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _CellRect;
in vec2 v_uv;
void main() {
    if (_CellRect.z > _CellRect.x &&
        (v_uv.x < _CellRect.x || v_uv.x > _CellRect.z || v_uv.y < _CellRect.y || v_uv.y > _CellRect.w))
        discard;
    vec4 t = texture(_MainTex, v_uv) * _Color;
    if (t.a < 0.01) discard;
    o_Color = t;
}
)";

void Add(const char* name, const std::string& fragment, engine::ShaderOptions options) {
    engine::Shader::RegisterOnce(name, engine::BuiltinShaders::TexturedVertex(), fragment, options);
}

}  // namespace

void PaintShaders::Register() {
    const std::string stampPaint = std::string(kTurnedPicture) + kStampPaintMain;
    const std::string stamp = std::string(kTurnedPicture) + kStampMain;

    engine::ShaderOptions intoSurface = engine::ShaderOptions::Copy();
    intoSurface.blend = engine::BlendMode::Premultiplied;
    intoSurface.renderQueue = 3000;
    Add("Custom/StampPaintShader", stampPaint, intoSurface);

    const engine::ShaderOptions onPart = engine::ShaderOptions::Overlay();
    Add("Custom/StampShader", stamp, onPart);
    engine::ShaderOptions always = onPart;
    always.zTest = engine::CompareFunction::Always;
    Add("Custom/StampShaderZTestAlways", stamp, always);
    engine::ShaderOptions inAir = always;
    inAir.renderQueue = 3100;
    Add("Custom/DraggingStampShader", stamp, inAir);

    engine::ShaderOptions facePart = onPart;
    facePart.renderQueue = 3001;
    Add("Custom/FacePartShader", kFacePartFragment, facePart);
    Add("Custom/DraggingFaceStampShader", kFacePartFragment, inAir);
}

}  // namespace tiko
