#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Tarnvale::Core {

/// A 128-bit id in the common mixed-endian GUID layout (as .NET lays it out), which saved keys use:
/// text "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx" in lower case; as 16 bytes, the first three groups
/// are little-endian numbers (their bytes are swapped against the text) and the last eight bytes
/// follow in text order. Compared by value. The default is the all-zero GUID.
class Guid {
public:
    using Bytes = std::array<std::uint8_t, 16>;

    Guid() = default;

    /// The GUID whose .NET byte layout is `bytes`.
    static Guid FromBytes(const Bytes& bytes);
    /// The .NET byte layout (inverse of FromBytes).
    Bytes ToBytes() const;

    /// Parses the 32 hex digits as "D" (hyphens), "N" (none), "B" ({...}) or "P" ((...)); any
    /// letter case; surrounding spaces ignored. Nothing when the text is no GUID.
    static std::optional<Guid> TryParse(std::string_view text);

    /// A new random GUID (version 4).
    static Guid NewGuid();
    /// The GUID made from the MD5 digest of the UTF-8 `name` (digest bytes in .NET layout), so
    /// equal names give equal GUIDs in every run.
    static Guid FromName(std::string_view name);

    /// The 36-character lower-case hyphenated text.
    std::string ToString() const;

    bool IsEmpty() const { return *this == Guid(); }
    /// The usual GUID hash: the four 32-bit little-endian words of the byte
    /// layout XORed together.
    std::int32_t HashCode() const;

    friend bool operator==(const Guid&, const Guid&) = default;
    friend auto operator<=>(const Guid&, const Guid&) = default;

private:
    Bytes _text{}; // the digits in text order (big-endian fields)
};

} // namespace Tarnvale::Core

template <>
struct std::hash<Tarnvale::Core::Guid> {
    std::size_t operator()(const Tarnvale::Core::Guid& guid) const noexcept {
        return static_cast<std::size_t>(static_cast<std::uint32_t>(guid.HashCode()));
    }
};
