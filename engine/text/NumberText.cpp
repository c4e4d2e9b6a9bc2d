/*
 * Formats numbers by turning them into DecimalDigits, rounding those and laying them out as text.
 * The Format overloads and FormatDecimal parse the format with ParseSpec and pass digits and Spec
 * to FormatDigits, which picks the fixed, scientific or general layout and adds the sign last. A
 * Source tag carries what the digits no longer show: it sets the default general precision and
 * reserves 'D' for integers. NaN and infinity are answered before any digits are made.
 */
#include "engine/text/NumberText.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Exceptions.h"
#include "engine/text/DecimalDigits.h"

namespace Engine {
namespace {

constexpr int DefaultFixedDecimals = 2;
constexpr int DefaultScientificDecimals = 6;
constexpr int DoubleGeneralPrecision = 15;
constexpr int FloatGeneralPrecision = 7;
constexpr int DecimalGeneralPrecision = 29;

struct Spec {
    char letter;    // upper case
    bool lowerCase; // only the exponent character depends on it
    int precision;  // -1 when not given
};

Spec ParseSpec(std::string_view format) {
    if (format.empty())
        return {'G', false, -1};
    const char raw = format[0];
    const char letter = static_cast<char>(raw >= 'a' && raw <= 'z' ? raw - 'a' + 'A' : raw);
    const bool known = letter == 'G' || letter == 'F' || letter == 'N' || letter == 'E' || letter == 'P' || letter == 'D';
    std::string_view digits = format.substr(1);
    bool digitsOk = digits.size() <= 2;
    // -1 keeps "F" apart from "F0": 2.5 gives "2.50" with the first and "3" with the second.
    int precision = digits.empty() ? -1 : 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            digitsOk = false;
        precision = precision * 10 + (c - '0');
    }
    if (!known || !digitsOk)
        throw FormatException("Number format \"" + std::string(format) +
                              "\" is not supported: expected G, F, N, E, P or D with an optional precision of 0 to 99");
    return {letter, raw != letter, precision};
}

// The integer digits then `fractionDigits` decimals, grouped by three when asked.
std::string FixedText(const DecimalDigits& n, int fractionDigits, bool grouped) {
    std::string integer;
    const int size = static_cast<int>(n.digits.size());
    // Places beyond the stored digits are zeros that Normalize stripped: "123" with scale 5 is
    // 12300. A scale of 0 or less leaves no integer digits, and a single "0" is written.
    for (int i = 0; i < n.scale; ++i)
        integer.push_back(i < size ? n.digits[static_cast<size_t>(i)] : '0');
    if (integer.empty())
        integer = "0";
    std::string text;
    if (grouped) {
        for (size_t i = 0; i < integer.size(); ++i) {
            // A comma goes where the digits left are a multiple of three: in 12345 that is at i =
            // 2, giving "12,345".
            if (i != 0 && (integer.size() - i) % 3 == 0)
                text.push_back(',');
            text.push_back(integer[i]);
        }
    } else {
        text = std::move(integer);
    }
    if (fractionDigits > 0) {
        text.push_back('.');
        for (int k = 0; k < fractionDigits; ++k) {
            // Negative for the zeros between the point and the first digit: 0.005 has digits "5"
            // and scale -2, so the indexes run -2, -1, 0 and give "005".
            const int index = n.scale + k;
            text.push_back(index >= 0 && index < size ? n.digits[static_cast<size_t>(index)] : '0');
        }
    }
    return text;
}

std::string ExponentText(int exponent, char e, int minDigits) {
    std::string text(1, e);
    text.push_back(exponent < 0 ? '-' : '+');
    std::string value = std::to_string(exponent < 0 ? -exponent : exponent);
    if (static_cast<int>(value.size()) < minDigits)
        text.append(static_cast<size_t>(minDigits) - value.size(), '0');
    return text + value;
}

// d[.ddd] with `fractionDigits` decimals, or every remaining digit when it is negative.
std::string ScientificText(const DecimalDigits& n, int fractionDigits, char e, int minExponentDigits) {
    std::string text(1, n.IsZero() ? '0' : n.digits[0]);
    const int count = fractionDigits >= 0 ? fractionDigits : static_cast<int>(n.digits.size()) - 1;
    if (count > 0) {
        text.push_back('.');
        for (int k = 1; k <= count; ++k)
            text.push_back(k < static_cast<int>(n.digits.size()) ? n.digits[static_cast<size_t>(k)] : '0');
    }
    // The digits are stored as 0.ddd but shown as d.dd, so the exponent is one less than scale:
    // 1234.5 has scale 4 and exponent 3. Zero has no first digit, so its exponent is set to 0.
    return text + ExponentText(n.IsZero() ? 0 : n.scale - 1, e, minExponentDigits);
}

std::string GeneralText(const DecimalDigits& n, int maxDigits, char e) {
    // Compares scale, which is the exponent plus one: 0.0001 has scale -3 and stays fixed, while
    // 0.00001 has scale -4 and becomes "1E-05".
    if (!n.IsZero() && (n.scale > maxDigits || n.scale < -3))
        return ScientificText(n, -1, e, 2);
    const int fraction = static_cast<int>(n.digits.size()) - n.scale;
    return FixedText(n, fraction > 0 ? fraction : 0, false);
}

enum class Source { Integer, Decimal, Float, Double };

// The precision used when none is given. It is never below the digit count, so a shortest text
// longer than the usual precision stays fixed: the float 16777216 has eight digits and is not
// written with an exponent, while 100000000 has scale 9 against a limit of 7 and gives "1E+08".
int GeneralPrecision(Source source, const DecimalDigits& n) {
    const int count = static_cast<int>(n.digits.size());
    switch (source) {
    // Every integer digit, trailing zeros included, so an integer is never scientific.
    case Source::Integer: return std::max({count, n.scale, 1});
    case Source::Decimal: return std::max(count, DecimalGeneralPrecision);
    case Source::Float: return std::max(count, FloatGeneralPrecision);
    case Source::Double: return std::max(count, DoubleGeneralPrecision);
    }
    return count;
}

std::string FormatDigits(DecimalDigits n, const Spec& spec, Source source, std::string_view format) {
    const char e = spec.lowerCase ? 'e' : 'E';
    std::string body;
    switch (spec.letter) {
    case 'G': {
        int precision = spec.precision;
        // "G0" counts as "G" without a precision.
        if (precision <= 0) {
            precision = GeneralPrecision(source, n);
        } else {
            // Rounding comes before the choice of layout because it can raise the scale: 999.9
            // with "G3" becomes "1" with scale 4, which exceeds 3 and gives "1E+03".
            n.RoundToDigits(precision);
        }
        body = GeneralText(n, precision, e);
        break;
    }
    case 'F':
    case 'N': {
        const int decimals = spec.precision >= 0 ? spec.precision : DefaultFixedDecimals;
        n.RoundToFraction(decimals);
        body = FixedText(n, decimals, spec.letter == 'N');
        break;
    }
    case 'E': {
        const int decimals = spec.precision >= 0 ? spec.precision : DefaultScientificDecimals;
        // One more than the decimals, for the digit before the point.
        n.RoundToDigits(decimals + 1);
        body = ScientificText(n, decimals, e, 3);
        break;
    }
    case 'P': {
        const int decimals = spec.precision >= 0 ? spec.precision : DefaultFixedDecimals;
        // Moving the point two places multiplies by 100 exactly: 0.125 goes from scale 0 to 2 and
        // gives "12.50%". Zero must keep scale 0, or FixedText would write two integer zeros.
        if (!n.IsZero())
            n.scale += 2;
        n.RoundToFraction(decimals);
        body = FixedText(n, decimals, true);
        return n.negative ? "-" + body + " %" : body + "%";
    }
    case 'D': {
        if (source != Source::Integer)
            throw FormatException("Number format \"" + std::string(format) + "\" needs an integer value");
        body = FixedText(n, 0, false);
        // Only digits count towards the width, since the sign is added later: -5 with "D3" gives
        // "-005".
        if (static_cast<int>(body.size()) < spec.precision)
            body.insert(0, static_cast<size_t>(spec.precision) - body.size(), '0');
        break;
    }
    default: break;
    }
    return n.negative ? "-" + body : body;
}

} // namespace

std::string NumberText::Format(long long value, std::string_view format) {
    return FormatDigits(DecimalDigits::FromInteger(value), ParseSpec(format), Source::Integer, format);
}

std::string NumberText::Format(float value, std::string_view format) {
    const Spec spec = ParseSpec(format);
    // The double overload holds the handling of these cases, and widening a float loses nothing.
    if (std::isnan(value) || std::isinf(value) || spec.letter == 'D')
        return Format(static_cast<double>(value), format);
    // The shortest text serves only the default general form. Other formats round the exact binary
    // value, so 0.1f gives "0.1" with "G" but "0.1000000015" with "F10".
    const bool shortest = spec.letter == 'G' && spec.precision <= 0;
    return FormatDigits(shortest ? DecimalDigits::FromFloatShortest(value) : DecimalDigits::FromDoubleExact(value), spec,
                        Source::Float, format);
}

std::string NumberText::Format(double value, std::string_view format) {
    const Spec spec = ParseSpec(format);
    // Tested before NaN and infinity, so those throw for 'D' as well.
    if (spec.letter == 'D')
        throw FormatException("Number format \"" + std::string(format) + "\" needs an integer value");
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value < 0 ? "-Infinity" : "Infinity";
    const bool shortest = spec.letter == 'G' && spec.precision <= 0;
    return FormatDigits(shortest ? DecimalDigits::FromDoubleShortest(value) : DecimalDigits::FromDoubleExact(value), spec,
                        Source::Double, format);
}

std::string NumberText::FormatDecimal(std::int64_t unscaled, int fractionDigits, std::string_view format) {
    return FormatDigits(DecimalDigits::FromScaled(unscaled, fractionDigits), ParseSpec(format), Source::Decimal, format);
}

} // namespace Engine
