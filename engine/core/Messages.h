#pragma once

#include <any>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class Component;

// The argument a message carries: nothing, or one value of the handler's parameter type.
using MessageArg = std::any;

enum class SendMessageOptions { RequireReceiver, DontRequireReceiver };

namespace detail {
// Returns false when the argument does not fit the handler's parameter.
using MessageInvoker = std::function<bool(Component*, const MessageArg&)>;

template <class A>
bool ExtractArg(const MessageArg& arg, std::decay_t<A>*& out) {
    using V = std::decay_t<A>;
    if (auto* p = std::any_cast<V>(&arg)) {
        out = const_cast<V*>(p);
        return true;
    }
    return false;
}
}  // namespace detail

// One entry of a class's handler table: a name and a member function taking nothing or one
// argument. Built implicitly from {"Tap", &StampDrag::Tap}.
struct MessageEntry {
    std::string name;
    detail::MessageInvoker invoke;

    template <class C, class R>
    MessageEntry(const char* n, R (C::*fn)()) : name(n) {
        invoke = [fn](Component* c, const MessageArg&) {
            (static_cast<C*>(c)->*fn)();
            return true;
        };
    }

    template <class C, class R, class A>
    MessageEntry(const char* n, R (C::*fn)(A)) : name(n) {
        using V = std::decay_t<A>;
        invoke = [fn](Component* c, const MessageArg& arg) {
            if constexpr (std::is_pointer_v<V>) {
                if (!arg.has_value()) {
                    (static_cast<C*>(c)->*fn)(nullptr);
                    return true;
                }
            }
            V* value = nullptr;
            if (!detail::ExtractArg<A>(arg, value)) {
                if constexpr (std::is_default_constructible_v<V>) {
                    // A message sent without an argument reaches a handler that takes one with
                    // its default value, as button messages do.
                    if (!arg.has_value()) {
                        V fallback{};
                        (static_cast<C*>(c)->*fn)(fallback);
                        return true;
                    }
                }
                return false;
            }
            (static_cast<C*>(c)->*fn)(*value);
            return true;
        };
    }
};

// A class's handlers, with a link to its base class's table. Lookup walks from the most derived
// table to the root, so a derived handler replaces the base one of the same name.
class MessageTable {
  public:
    MessageTable(const MessageTable* base, std::initializer_list<MessageEntry> entries)
        : base_(base), entries_(entries) {}

    const MessageEntry* Find(std::string_view name) const {
        for (const MessageTable* t = this; t; t = t->base_)
            for (const auto& e : t->entries_)
                if (e.name == name) return &e;
        return nullptr;
    }

  private:
    const MessageTable* base_;
    std::vector<MessageEntry> entries_;
};

}  // namespace engine

// Declares a component class's handler table; define it in the .cpp with
// ENGINE_MESSAGE_TABLE(Class, Base, {"Tap", &Class::Tap}, ...).
#define ENGINE_MESSAGES()                                            \
  public:                                                            \
    static const ::engine::MessageTable& StaticMessageTable();       \
    const ::engine::MessageTable& GetMessageTable() const override { \
        return StaticMessageTable();                                 \
    }                                                                \
                                                                     \
  private:

#define ENGINE_MESSAGE_TABLE(Class, Base, ...)                                                 \
    const ::engine::MessageTable& Class::StaticMessageTable() {                                \
        static const ::engine::MessageTable table(&Base::StaticMessageTable(), {__VA_ARGS__}); \
        return table;                                                                          \
    }
