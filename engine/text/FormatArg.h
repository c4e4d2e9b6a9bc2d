#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace Engine {

/// One argument of a composite format: null, int, long (64-bit), float, double or string.
/// Other integer widths are not accepted so a caller states which one it means.
class FormatArg {
public:
    enum class Kind { Null, Int, Long, Float, Double, String };
    using Value = std::variant<std::monostate, int, std::int64_t, float, double, std::string>;

    FormatArg() = default;
    FormatArg(std::nullptr_t) {}
    FormatArg(int value) : _value(value) {}
    /// Booleans are not numbers here; a caller passes the text it wants shown.
    FormatArg(bool) = delete;
    FormatArg(long value) : _value(static_cast<std::int64_t>(value)) {}
    FormatArg(long long value) : _value(static_cast<std::int64_t>(value)) {}
    FormatArg(float value) : _value(value) {}
    FormatArg(double value) : _value(value) {}
    FormatArg(std::string value) : _value(std::move(value)) {}
    FormatArg(std::string_view value) : _value(std::string(value)) {}
    /// A null pointer makes a null argument, as a missing text would.
    FormatArg(const char* value) {
        if (value != nullptr)
            _value = std::string(value);
    }

    Kind GetKind() const { return static_cast<Kind>(_value.index()); }
    bool IsNull() const { return GetKind() == Kind::Null; }
    const Value& GetValue() const { return _value; }

    /// The plain text form: "" for null, the general number format, or the string itself.
    std::string ToString() const;

private:
    Value _value;
};

} // namespace Engine
