#pragma once

#include <string>
#include <utility>

namespace Engine {

/// One language the game can show. Locales compare by their identifier code alone.
class Locale {
public:
    Locale() = default;
    /// `code` is the identifier code ("en", "ru"); `localeName` the display name ("English").
    Locale(std::string code, std::string localeName)
        : _code(std::move(code)), _localeName(std::move(localeName)) {}

    /// A locale made from its code alone (its locale name is the code).
    static Locale FromCode(const std::string& code) { return Locale(code, code); }

    const std::string& Code() const { return _code; }
    const std::string& LocaleName() const { return _localeName; }
    /// The name shown in the language choice: "English (en)".
    std::string ObjectName() const { return _localeName + " (" + _code + ")"; }

    friend bool operator==(const Locale& a, const Locale& b) { return a._code == b._code; }

private:
    std::string _code;
    std::string _localeName;
};

} // namespace Engine
