/*
 * Gives an argument's plain text by its kind, sending numbers through NumberText with an empty
 * format, which means general.
 */
#include "engine/text/FormatArg.h"

#include "engine/text/NumberText.h"

namespace Engine {

std::string FormatArg::ToString() const {
    // GetKind casts the variant's index, so Kind and Value must list their cases in the same
    // order.
    switch (GetKind()) {
    case Kind::Null: return {};
    case Kind::Int: return NumberText::Format(std::get<int>(_value), "");
    case Kind::Long: return NumberText::Format(std::get<std::int64_t>(_value), "");
    case Kind::Float: return NumberText::Format(std::get<float>(_value), "");
    case Kind::Double: return NumberText::Format(std::get<double>(_value), "");
    case Kind::String: return std::get<std::string>(_value);
    }
    return {};
}

} // namespace Engine
