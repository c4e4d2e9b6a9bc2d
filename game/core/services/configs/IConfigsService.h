#pragma once

#include <exception>
#include <string>
#include <typeinfo>
#include <utility>

#include <nlohmann/json_fwd.hpp>

namespace Tarnvale::Core {

namespace Detail {
/// Throws FormatException "Config \"<id>\" cannot be read as <type>: <reason>".
[[noreturn]] void ThrowConfigReadError(const std::string& configId, const std::type_info& type,
                                       const std::exception& reason);
} // namespace Detail

/// Config records by string id, from the game's config file.
///
/// A record type `T` is a plain class whose members hold their defaults; it is read by the free
/// function `void FromConfigJson(const nlohmann::json& record, T& config)`, found by argument-
/// dependent lookup (declare it beside the type, define it with ConfigJson::Read per member).
/// Each read gives a fresh object: members the record lacks keep their defaults, members the type
/// lacks are ignored, and one id may be read as several types.
class IConfigsService {
public:
    virtual ~IConfigsService() = default;

    /// The record under `configId` (exact, case-sensitive), or null. InvalidOperationException
    /// before the configs are loaded.
    virtual const nlohmann::json* FindRecord(const std::string& configId) const = 0;

    /// Reads the record under `configId` as `T` into `config` and returns true; when there is
    /// none, sets `config` to a default `T` and returns false. A record that does not fit `T`
    /// fails with FormatException naming the id, the type and the member.
    template <typename T>
    bool TryGet(const std::string& configId, T& config) const {
        const nlohmann::json* record = FindRecord(configId);
        if (record == nullptr) {
            config = T{};
            return false;
        }
        T fresh{};
        try {
            FromConfigJson(*record, fresh);
        } catch (const std::exception& e) {
            Detail::ThrowConfigReadError(configId, typeid(T), e);
        }
        config = std::move(fresh);
        return true;
    }
};

} // namespace Tarnvale::Core
