/*
 * Connects AcronymedPrint to the engine's text formatting through one shared formatter object.
 * Format settles null arguments first, then hands foreign formats to the standard formatting, and
 * only then looks at the argument's type. Floating-point arguments pass through RoundToEvenInt,
 * because AcronymedPrint takes an int.
 */
#include "game/core/utils/numbers/AcronymedPrintCustomFormatter.h"

#include <cmath>
#include <limits>

#include "engine/core/Exceptions.h"
#include "engine/text/TextFormat.h"
#include "game/core/utils/numbers/AcronymedPrint.h"

namespace Tarnvale::Utils {
namespace {

// Halves go to the even neighbour; the clamp keeps the conversion defined for any input.
int RoundToEvenInt(double value) {
    // NaN fails both range comparisons below and would reach the cast, where the conversion is
    // undefined.
    if (std::isnan(value))
        return 0;
    // Follows the current rounding mode, which by default sends halves to even: 2.5 gives 2 and
    // 3.5 gives 4.
    const double rounded = std::nearbyint(value);
    if (rounded >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (rounded <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(rounded);
}

} // namespace

const std::shared_ptr<const AcronymedPrintCustomFormatter>& AcronymedPrintCustomFormatter::Instance() {
    // Built on the first call; the language guarantees a single initialisation even if threads
    // race here.
    static const std::shared_ptr<const AcronymedPrintCustomFormatter> instance =
        std::make_shared<const AcronymedPrintCustomFormatter>();
    return instance;
}

std::string AcronymedPrintCustomFormatter::Format(std::string_view format, const Engine::FormatArg& arg) const {
    using Kind = Engine::FormatArg::Kind;
    if (arg.IsNull())
        return {};
    // Formats meant for other items arrive here too when this formatter is passed to FormatWith.
    if (format != FormatName)
        return Engine::TextFormat::FormatStandard(arg, format);
    const Engine::FormatArg::Value& value = arg.GetValue();
    switch (arg.GetKind()) {
    case Kind::Int: return AcronymedPrint::ToString(std::get<int>(value));
    case Kind::Float: return AcronymedPrint::ToString(RoundToEvenInt(std::get<float>(value)));
    case Kind::Double: return AcronymedPrint::ToString(RoundToEvenInt(std::get<double>(value)));
    default: throw Engine::FormatException("Argument " + arg.ToString() + " must be of (int/float/double) type.");
    }
}

} // namespace Tarnvale::Utils
