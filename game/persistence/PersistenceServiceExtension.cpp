/*
 * Makes the short class name used in error messages by demangling the compiler's type name and
 * cutting off the namespaces.
 */
#include "game/persistence/PersistenceServiceExtension.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace Tarnvale::Persistence::PersistenceServiceExtension::Detail {

std::string ShortClassName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle returns a buffer from malloc, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // The class itself, not its namespaces nor its template arguments.
    const auto template_start = name.find('<');
    // Searching back from the '<' skips any "::" in the arguments: in A::Box<B::C> the cut falls
    // just before Box.
    const auto cut = name.rfind("::", template_start == std::string::npos ? std::string::npos : template_start);
    return cut == std::string::npos ? name : name.substr(cut + 2);
}

} // namespace Tarnvale::Persistence::PersistenceServiceExtension::Detail
