/*
 * Builds the exceptions for config values that do not fit their C++ type. Expected raises the
 * innermost reason, Rethrow puts one step of the path in front of it at each enclosing level, and
 * ThrowConfigReadError turns the finished path into one message with the config id and type.
 */
#include "game/core/services/configs/ConfigJson.h"

#include <cxxabi.h>
#include <cstdlib>
#include <memory>

#include "game/core/services/configs/IConfigsService.h"

namespace Tarnvale::Core {
namespace ConfigJson::Detail {

void Rethrow(const std::string& where, const std::exception& reason) {
    // The innermost level starts the path and outer levels extend it: ".Amount", then
    // "[1].Amount", then ".Rewards[1].Amount". The reason stays unchanged.
    if (const auto* member = dynamic_cast<const MemberError*>(&reason))
        throw MemberError(where + member->Path(), member->Reason());
    throw MemberError(where, reason.what());
}

void Expected(const char* what, const nlohmann::json& json) {
    // The replace handler keeps dump from throwing on invalid UTF-8, which would hide the real
    // error.
    std::string got = json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (got.size() > 40)
        got = got.substr(0, 40) + "...";
    throw Engine::FormatException(std::string("expected ") + what + ", got " + got);
}

} // namespace ConfigJson::Detail

namespace Detail {

void ThrowConfigReadError(const std::string& configId, const std::type_info& type, const std::exception& reason) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    std::string typeName = status == 0 && demangled ? demangled.get() : type.name();
    std::string where;
    std::string why = reason.what();
    if (const auto* member = dynamic_cast<const ConfigJson::Detail::MemberError*>(&reason)) {
        where = member->Path();
        if (!where.empty() && where.front() == '.')
            where.erase(0, 1);
        where = " at member " + where;
        why = member->Reason();
    }
    throw Engine::FormatException("Config \"" + configId + "\" cannot be read as " + typeName + where + ": " + why);
}

} // namespace Detail
} // namespace Tarnvale::Core
