#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/android/AndroidBridge.h"
#include "engine/android/HostException.h"
#include "engine/android/HostValue.h"

namespace engine {

class JavaObject;

namespace detail {

template <class T>
struct HostTypeOf;
template <>
struct HostTypeOf<void> {
    static constexpr HostType value = HostType::Void;
};
template <>
struct HostTypeOf<bool> {
    static constexpr HostType value = HostType::Bool;
};
template <>
struct HostTypeOf<int32_t> {
    static constexpr HostType value = HostType::Int;
};
template <>
struct HostTypeOf<int64_t> {
    static constexpr HostType value = HostType::Long;
};
// Where int64_t is long (LP64 Linux), long long is a type of its own; on wasm32 it is int64_t.
template <>
struct HostTypeOf<std::conditional_t<std::is_same_v<int64_t, long long>, long, long long>> {
    static constexpr HostType value = HostType::Long;
};
template <>
struct HostTypeOf<float> {
    static constexpr HostType value = HostType::Float;
};
template <>
struct HostTypeOf<double> {
    static constexpr HostType value = HostType::Double;
};
template <>
struct HostTypeOf<std::string> {
    static constexpr HostType value = HostType::String;
};
template <>
struct HostTypeOf<std::optional<std::string>> {
    static constexpr HostType value = HostType::String;
};
template <>
struct HostTypeOf<std::vector<uint8_t>> {
    static constexpr HostType value = HostType::Bytes;
};
template <>
struct HostTypeOf<JavaObject> {
    static constexpr HostType value = HostType::Object;
};

}  // namespace detail

// A handle to an object of the Android host. Calls go by method name with typed arguments
// (bool, int, int64_t, float, double, text, bytes, objects) and a typed result; failures throw
// HostException. The handle is released when the JavaObject is disposed or destroyed, so a
// handle taken inside a function is released on every path out of it, exceptions included.
class JavaObject {
  public:
    JavaObject() = default;
    // Takes over a handle the host answered with.
    explicit JavaObject(HostObject object) : object_(std::move(object)) {}
    JavaObject(JavaObject&& other) noexcept : object_(std::exchange(other.object_, HostObject{})) {}
    JavaObject& operator=(JavaObject&& other) noexcept {
        if (this != &other) {
            Dispose();
            object_ = std::exchange(other.object_, HostObject{});
        }
        return *this;
    }
    JavaObject(const JavaObject&) = delete;
    JavaObject& operator=(const JavaObject&) = delete;
    virtual ~JavaObject() { Dispose(); }

    bool IsNull() const { return object_.handle == 0; }
    explicit operator bool() const { return !IsNull(); }
    const std::string& className() const { return object_.className; }
    const HostObject& hostObject() const { return object_; }

    // A method of this object.
    template <class R = void, class... Args>
    R Call(std::string_view method, const Args&... args) const {
        return Result<R>(
            Send(HostCall::Kind::Call, method, {Arg(args)...}, detail::HostTypeOf<R>::value));
    }
    // A static method of this object's class (or of the class itself, for a JavaClass).
    template <class R = void, class... Args>
    R CallStatic(std::string_view method, const Args&... args) const {
        return Result<R>(
            Send(HostCall::Kind::CallStatic, method, {Arg(args)...}, detail::HostTypeOf<R>::value));
    }
    template <class R>
    R Get(std::string_view field) const {
        return Result<R>(Send(HostCall::Kind::Get, field, {}, detail::HostTypeOf<R>::value));
    }
    template <class R>
    R GetStatic(std::string_view field) const {
        return Result<R>(Send(HostCall::Kind::GetStatic, field, {}, detail::HostTypeOf<R>::value));
    }
    template <class T>
    void Set(std::string_view field, const T& value) const {
        Send(HostCall::Kind::Set, field, {Arg(value)}, HostType::Void);
    }
    template <class T>
    void SetStatic(std::string_view field, const T& value) const {
        Send(HostCall::Kind::SetStatic, field, {Arg(value)}, HostType::Void);
    }

    // Releases the handle (once); later calls throw HostException. A failing release is
    // logged, never thrown, so it can run while an exception passes.
    void Dispose() noexcept;

    // The argument conversions, exposed for code that builds argument lists itself.
    static HostValue Arg(bool v) { return v; }
    template <class T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>, int> = 0>
    static HostValue Arg(T v) {
        if constexpr (sizeof(T) <= 4)
            return static_cast<int32_t>(v);
        else
            return static_cast<int64_t>(v);
    }
    static HostValue Arg(float v) { return v; }
    static HostValue Arg(double v) { return v; }
    static HostValue Arg(const char* v) { return std::string(v); }
    static HostValue Arg(std::string_view v) { return std::string(v); }
    static HostValue Arg(const std::string& v) { return v; }
    static HostValue Arg(const std::vector<uint8_t>& v) { return v; }
    static HostValue Arg(const JavaObject& v) { return v.object_; }

  protected:
    HostValue Send(HostCall::Kind kind, std::string_view name, std::vector<HostValue> args,
                   HostType returnType) const;

    template <class R>
    static R Result(HostValue value) {
        if constexpr (std::is_void_v<R>) {
            return;
        } else if constexpr (std::is_same_v<R, JavaObject>) {
            if (std::holds_alternative<std::monostate>(value)) return JavaObject();
            if (auto* o = std::get_if<HostObject>(&value)) return JavaObject(std::move(*o));
            throw WrongAnswer(value, HostType::Object);
        } else if constexpr (std::is_same_v<R, std::optional<std::string>>) {
            if (std::holds_alternative<std::monostate>(value)) return std::nullopt;
            if (auto* s = std::get_if<std::string>(&value)) return std::move(*s);
            throw WrongAnswer(value, HostType::String);
        } else if constexpr (std::is_same_v<R, std::string>) {
            if (std::holds_alternative<std::monostate>(value)) return std::string();  // null
            if (auto* s = std::get_if<std::string>(&value)) return std::move(*s);
            throw WrongAnswer(value, HostType::String);
        } else if constexpr (std::is_same_v<R, int64_t> || std::is_same_v<R, long long>) {
            if (auto* l = std::get_if<int64_t>(&value)) return static_cast<R>(*l);
            if (auto* i = std::get_if<int32_t>(&value)) return static_cast<R>(*i);
            throw WrongAnswer(value, HostType::Long);
        } else if constexpr (std::is_same_v<R, double>) {
            if (auto* d = std::get_if<double>(&value)) return *d;
            if (auto* f = std::get_if<float>(&value)) return *f;
            throw WrongAnswer(value, HostType::Double);
        } else {
            if (auto* v = std::get_if<R>(&value)) return *v;
            throw WrongAnswer(value, detail::HostTypeOf<R>::value);
        }
    }
    static HostException WrongAnswer(const HostValue& value, HostType wanted);

    HostObject object_;
};

}  // namespace engine
