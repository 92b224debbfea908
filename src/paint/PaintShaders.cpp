#include "src/paint/PaintShaders.h"

#include "engine/graphics/Shader.h"

namespace tiko {
namespace {

const char* kDecalVertex = R"(
out vec2 v_uv;
void main() {
    v_uv = a_TexCoord;
    gl_Position = u_MVP * vec4(a_Position, 1.0);
}
)";

// The picture turned about its centre, tinted, and laid over the surface with premultiplied
// colour: the body-part shader reads the stamp surface that way, so stamps stay crisp over
// stamps. Outside the picture nothing is drawn (arc lengths on a bulge reach a little past it).
const char* kStampPaintFragment = R"(
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform float _RotationValue;
in vec2 v_uv;
void main() {
    vec2 d = v_uv - vec2(0.5);
    float c = cos(_RotationValue), s = sin(_RotationValue);
    vec2 uv = vec2(c * d.x - s * d.y, s * d.x + c * d.y) + vec2(0.5);
    if (uv.x < 0.0 || uv.y < 0.0 || uv.x > 1.0 || uv.y > 1.0) discard;
    vec4 t = texture(_MainTex, uv) * _Color;
    o_Color = vec4(t.rgb * t.a, t.a);
}
)";

// A decal's own mesh: its picture turned and tinted, as it will look once pressed.
const char* kStampFragment = R"(
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform float _RotationValue;
in vec2 v_uv;
void main() {
    vec2 d = v_uv - vec2(0.5);
    float c = cos(_RotationValue), s = sin(_RotationValue);
    vec2 uv = vec2(c * d.x - s * d.y, s * d.x + c * d.y) + vec2(0.5);
    if (uv.x < 0.0 || uv.y < 0.0 || uv.x > 1.0 || uv.y > 1.0) discard;
    vec4 t = texture(_MainTex, uv) * _Color;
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

void Add(const char* name, const char* fs, engine::ShaderOptions options) {
    if (!engine::Shader::Exists(name)) engine::Shader::Register(name, kDecalVertex, fs, options);
}

}  // namespace

void PaintShaders::Register() {
    using engine::BlendMode;
    using engine::CompareFunction;
    using engine::CullMode;
    engine::ShaderOptions intoSurface;
    intoSurface.blend = BlendMode::Premultiplied;
    intoSurface.zWrite = false;
    intoSurface.zTest = CompareFunction::Always;
    intoSurface.cull = CullMode::Off;
    intoSurface.renderQueue = 3000;
    Add("Custom/StampPaintShader", kStampPaintFragment, intoSurface);

    engine::ShaderOptions onPart;
    onPart.blend = BlendMode::Alpha;
    onPart.zWrite = false;
    onPart.cull = CullMode::Off;
    onPart.renderQueue = 3000;
    Add("Custom/StampShader", kStampFragment, onPart);
    engine::ShaderOptions always = onPart;
    always.zTest = CompareFunction::Always;
    Add("Custom/StampShaderZTestAlways", kStampFragment, always);
    engine::ShaderOptions inAir = always;
    inAir.renderQueue = 3100;
    Add("Custom/DraggingStampShader", kStampFragment, inAir);

    engine::ShaderOptions facePart = onPart;
    facePart.renderQueue = 3001;
    Add("Custom/FacePartShader", kFacePartFragment, facePart);
    engine::ShaderOptions facePartInAir = always;
    facePartInAir.renderQueue = 3100;
    Add("Custom/DraggingFaceStampShader", kFacePartFragment, facePartInAir);
}

}  // namespace tiko
