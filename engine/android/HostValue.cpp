/*
 * Classifies, prints, shortens and makes default values of the variant that crosses to the host.
 * TypeOf and DefaultValue map between the variant's alternatives and HostType in opposite
 * directions, while ToText picks a notation by alternative and leans on CutText, Quote and Number
 * for texts and floating-point numbers. The functions keep no state.
 */
#include "engine/android/HostValue.h"

#include <charconv>
#include <cstdio>

#include "engine/core/CharConv.h"

namespace engine {
namespace {

std::string Quote(const std::string& s) {
    std::string out = "\"";
    // Bytes are read as unsigned so that UTF-8 bytes from 0x80 up reach the default branch and
    // pass unchanged; as signed values they would count as below 0x20 and be escaped.
    for (unsigned char c : s) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out + "\"";
}

// The shortest text that reads back as the same value.
template <class F>
std::string Number(F value) {
    char buf[64];
    auto [end, ec] = ToChars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, end) : std::string("?");
}

}  // namespace

// The case numbers are positions in the HostValue variant, so reordering its alternatives or
// inserting one means changing them here too.
HostType TypeOf(const HostValue& value) {
    switch (value.index()) {
        case 0:
            return HostType::Void;
        case 1:
            return HostType::Bool;
        case 2:
            return HostType::Int;
        case 3:
            return HostType::Long;
        case 4:
            return HostType::Float;
        case 5:
            return HostType::Double;
        case 6:
            return HostType::String;
        case 7:
            return HostType::Bytes;
        default:
            return HostType::Object;
    }
}

const char* TypeName(HostType type) {
    switch (type) {
        case HostType::Void:
            return "void";
        case HostType::Bool:
            return "bool";
        case HostType::Int:
            return "int";
        case HostType::Long:
            return "long";
        case HostType::Float:
            return "float";
        case HostType::Double:
            return "double";
        case HostType::String:
            return "string";
        case HostType::Bytes:
            return "bytes";
        case HostType::Object:
            return "object";
    }
    return "?";
}

std::string CutText(const std::string& text, size_t maxText) {
    if (text.size() <= maxText) return text;
    // text[end] is the first byte left out; while it is a continuation byte (10xxxxxx), the cut
    // moves back to the character's start. For the bytes 61 C3 A9 and a limit of 2, A9 moves the
    // cut to 1 and only 61 is kept.
    size_t end = maxText;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

std::string ToText(const HostValue& value, size_t maxText) {
    if (auto* b = std::get_if<bool>(&value)) return *b ? "true" : "false";
    if (auto* i = std::get_if<int32_t>(&value)) return std::to_string(*i);
    if (auto* l = std::get_if<int64_t>(&value)) return std::to_string(*l) + "L";
    if (auto* f = std::get_if<float>(&value)) return Number(*f) + "f";
    if (auto* d = std::get_if<double>(&value)) return Number(*d);
    if (auto* s = std::get_if<std::string>(&value)) {
        if (s->size() <= maxText) return Quote(*s);
        // The ellipsis is added before quoting, so it stands inside the quotes and comes on top of
        // the limit. The count is the full length before escaping.
        return Quote(CutText(*s, maxText) + "\u2026") + " (" + std::to_string(s->size()) +
               " bytes)";
    }
    if (auto* bytes = std::get_if<std::vector<uint8_t>>(&value))
        return "bytes[" + std::to_string(bytes->size()) + "]";
    if (auto* o = std::get_if<HostObject>(&value)) {
        if (o->handle == 0) return "null";
        return o->className + "#" + std::to_string(o->handle);
    }
    return "null";
}

// The literals are typed exactly because int32_t{0} and int64_t{0} select different alternatives,
// which JavaObject::Result tells apart.
HostValue DefaultValue(HostType type) {
    switch (type) {
        case HostType::Bool:
            return false;
        case HostType::Int:
            return int32_t{0};
        case HostType::Long:
            return int64_t{0};
        case HostType::Float:
            return 0.0f;
        case HostType::Double:
            return 0.0;
        case HostType::String:
            return std::string();
        case HostType::Bytes:
            return std::vector<uint8_t>();
        case HostType::Object:
            return HostObject{};
        case HostType::Void:
            break;
    }
    return std::monostate{};
}

}  // namespace engine
