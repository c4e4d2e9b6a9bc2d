#pragma once

#include <string>
#include <string_view>

#include "engine/text/FormatArg.h"

namespace Engine {

/// Turns one format item into text. Passed to TextFormat::FormatWith it sees every item of the format and
/// falls back to TextFormat::FormatStandard for formats it does not own; registered under a format name it
/// sees only the items with that format.
class ICustomFormatter {
public:
    virtual ~ICustomFormatter() = default;
    /// `format` is the text after ':' in the item ("" when there is none). May throw FormatException.
    virtual std::string Format(std::string_view format, const FormatArg& arg) const = 0;
};

} // namespace Engine
