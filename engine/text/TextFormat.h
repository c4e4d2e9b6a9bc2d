#pragma once

#include <array>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/text/FormatArg.h"
#include "engine/text/ICustomFormatter.h"

namespace Engine {

/// The composite format of authored labels: "{0}", "{0}/{1}", "+{0:ACR}", "{0:F2}".
///
/// An item is "{index}" or "{index:format}"; "{{" and "}}" stand for literal braces. Alignment
/// ("{0,5}") is not supported. A malformed format, an index without an argument, or a standard number
/// format the argument does not support throws FormatException with the format text and the position;
/// a custom formatter's own FormatException passes through unchanged.
/// Null arguments print as "", strings as themselves (their format is ignored), numbers through
/// NumberText.
class TextFormat {
public:
    /// Formats with the standard number formats and the formatters registered by name.
    template <typename... Args>
    static std::string Format(std::string_view format, const Args&... args) {
        const std::array<FormatArg, sizeof...(Args)> list{FormatArg(args)...};
        return FormatArgs(format, list, nullptr);
    }

    /// Formats every item through `formatter` (which falls back to FormatStandard itself).
    template <typename... Args>
    static std::string FormatWith(const ICustomFormatter& formatter, std::string_view format, const Args&... args) {
        const std::array<FormatArg, sizeof...(Args)> list{FormatArg(args)...};
        return FormatArgs(format, list, &formatter);
    }

    /// The same over a ready list; `formatter` may be null.
    static std::string FormatArgs(std::string_view format, std::span<const FormatArg> args,
                                  const ICustomFormatter* formatter);

    /// One argument with a standard format: "" for null, a string unchanged, a number by NumberText.
    static std::string FormatStandard(const FormatArg& arg, std::string_view format);

    /// Items whose format equals `name` exactly (case matters) go to `formatter` in Format.
    /// Registered at start-up; replaces an earlier registration of the same name.
    static void RegisterFormatter(std::string_view name, std::shared_ptr<const ICustomFormatter> formatter);
    static void UnregisterFormatter(std::string_view name);
};

} // namespace Engine
