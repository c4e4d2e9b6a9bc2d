#pragma once

#include <string>
#include <typeindex>

namespace Engine {

/// The readable (demangled) name of a type, for error messages: "Tarnvale::Core::ConfigService".
std::string TypeName(std::type_index type);

template <typename T>
std::string TypeName() {
    return TypeName(std::type_index(typeid(T)));
}

} // namespace Engine
