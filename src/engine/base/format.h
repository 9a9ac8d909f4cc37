#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace Engine {

/// One argument of a run-time pattern: a number, a text or a truth value. Texts are copied, so an
/// argument never dangles.
class FormatArg {
public:
    enum class Kind { Signed, Unsigned, Float, Double, Text, Bool };

    template <typename T>
        requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>)
    FormatArg(T value) : _bits(static_cast<int>(sizeof(T) * 8))
    {
        if constexpr (std::is_signed_v<T>) {
            _kind = Kind::Signed;
            _signed = value;
        } else {
            _kind = Kind::Unsigned;
            _unsigned = value;
        }
    }
    FormatArg(bool value) : _kind(Kind::Bool), _signed(value ? 1 : 0) {}
    FormatArg(float value) : _kind(Kind::Float), _double(value) {}
    FormatArg(double value) : _kind(Kind::Double), _double(value) {}
    FormatArg(char value) : _kind(Kind::Text), _text(1, value) {}
    FormatArg(const char* value) : _kind(Kind::Text), _text(value ? value : "") {}
    FormatArg(std::string_view value) : _kind(Kind::Text), _text(value) {}
    FormatArg(const std::string& value) : _kind(Kind::Text), _text(value) {}

    Kind GetKind() const { return _kind; }
    /// The value in the given format ("D2", "N0", "0.###", ...); an empty format gives the default text.
    std::string ToText(std::string_view format) const;

private:
    Kind _kind = Kind::Text;
    int _bits = 64;
    int64_t _signed = 0;
    uint64_t _unsigned = 0;
    double _double = 0.0;
    std::string _text;
};

namespace Strings {

/// Fills a run-time pattern: "{0}", "{1:D2}", "{0,-8}", "{0:0.##}" in any order and any number of times;
/// "{{" and "}}" are literal braces. Unused arguments are fine. A placeholder whose argument is missing,
/// or a malformed one, is kept as written. Never throws.
std::string FormatPattern(std::string_view pattern, std::span<const FormatArg> args);

template <typename... Args>
std::string Format(std::string_view pattern, const Args&... args)
{
    std::array<FormatArg, sizeof...(Args)> list{FormatArg(args)...};
    return FormatPattern(pattern, list);
}

}  // namespace Strings

}  // namespace Engine
