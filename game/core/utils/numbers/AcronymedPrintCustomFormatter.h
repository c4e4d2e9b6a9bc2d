#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/text/ICustomFormatter.h"

namespace Tarnvale::Utils {

/// Makes AcronymedPrint available in labels as the format "ACR" ("+{0:ACR}").
/// Register it once at start-up: `Engine::TextFormat::RegisterFormatter(FormatName, Instance())`;
/// or pass it to `Engine::TextFormat::FormatWith`, where it also formats every other item.
class AcronymedPrintCustomFormatter : public Engine::ICustomFormatter {
public:
    static constexpr std::string_view FormatName = "ACR";

    /// The one shared instance.
    static const std::shared_ptr<const AcronymedPrintCustomFormatter>& Instance();

    /// Null gives ""; a format other than "ACR" (case matters) gets the standard formatting; with "ACR"
    /// an int prints short, a float or double is first rounded to the nearest int with halves to even
    /// (outside the int range it is clamped, NaN gives 0), and any other type throws FormatException
    /// "Argument {0} must be of (int/float/double) type." with the argument's text.
    std::string Format(std::string_view format, const Engine::FormatArg& arg) const override;
};

} // namespace Tarnvale::Utils
