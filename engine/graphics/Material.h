#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/math/Matrix.h"
#include "engine/math/Vector.h"

namespace engine {

class Shader;
class Texture;

// A shader and its named properties. A property missing from the material reads as the
// shader's default: white for textures and colours, 0 for numbers, (1, 1, 0, 0) for "_ST".
class Material {
  public:
    explicit Material(Shader* shader);
    // Finds the shader by name; with no such shader the material draws nothing.
    explicit Material(std::string_view shaderName);
    Material(const Material& other);
    Material& operator=(const Material& other);
    ~Material();

    static std::shared_ptr<Material> New(std::string_view shaderName) {
        return std::make_shared<Material>(shaderName);
    }

    std::string name;

    Shader* shader() const { return shader_; }
    void SetShader(Shader* shader) { shader_ = shader; }
    // The shader's queue unless set.
    int renderQueue() const;
    void SetRenderQueue(int queue) { renderQueue_ = queue; }

    void SetTexture(std::string_view name, std::shared_ptr<Texture> texture);
    std::shared_ptr<Texture> GetTexture(std::string_view name) const;
    template <class T>
    std::shared_ptr<T> GetTexture(std::string_view name) const {
        return std::dynamic_pointer_cast<T>(GetTexture(name));
    }
    std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture("_MainTex", std::move(t)); }
    void SetTextureScale(std::string_view name, const Vector2& scale);
    void SetTextureOffset(std::string_view name, const Vector2& offset);
    Vector2 GetTextureScale(std::string_view name) const;
    Vector2 GetTextureOffset(std::string_view name) const;

    void SetColor(std::string_view name, const Color& c);
    Color GetColor(std::string_view name) const;
    Color color() const { return GetColor("_Color"); }
    void SetColor(const Color& c) { SetColor("_Color", c); }
    void SetVector(std::string_view name, const Vector4& v);
    Vector4 GetVector(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInt(std::string_view name, int value);
    int GetInt(std::string_view name) const;
    void SetMatrix(std::string_view name, const Matrix4x4& m);
    Matrix4x4 GetMatrix(std::string_view name) const;
    bool HasProperty(std::string_view name) const;

    // Makes this material's pass current: program, render state, textures and properties.
    // Meshes and immediate-mode drawing that follow use it. False (with a log line) when the
    // shader is missing or does not compile, or there is no graphics device.
    bool SetPass(int pass);

  private:
    Shader* shader_ = nullptr;
    int renderQueue_ = -1;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures_;
    std::map<std::string, Vector4, std::less<>> vectors_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, int, std::less<>> ints_;
    std::map<std::string, Matrix4x4, std::less<>> matrices_;
};

}  // namespace engine
