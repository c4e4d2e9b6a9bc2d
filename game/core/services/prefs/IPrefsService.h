#pragma once

#include <cstdint>
#include <string>

namespace Tarnvale::Core {

/// Typed player preferences: settings and counters that are not game state and survive
/// restarts independently of the save files. Every write reaches the disk before it returns.
/// Main thread only.
class IPrefsService {
public:
    virtual ~IPrefsService() = default;

    virtual bool HasKey(const std::string& key) const = 0;
    virtual void DeleteKey(const std::string& key) = 0;

    virtual int GetInt(const std::string& key, int defaultValue) const = 0;
    virtual void SetInt(const std::string& key, int newValue) = 0;
    /// The text under `key`; empty when absent.
    virtual std::string GetString(const std::string& key) const = 0;
    virtual std::string GetString(const std::string& key, const std::string& defaultValue) const = 0;
    virtual void SetString(const std::string& key, const std::string& newValue) = 0;
    /// Stored as an int: true exactly when it is greater than 0.
    virtual bool GetBool(const std::string& key, bool defaultValue) const = 0;
    virtual void SetBool(const std::string& key, bool newValue) = 0;
    /// Stored as decimal text; a text that is no valid long reads as the default.
    virtual std::int64_t GetLong(const std::string& key, std::int64_t defaultValue) const = 0;
    virtual void SetLong(const std::string& key, std::int64_t newValue) = 0;
    virtual float GetFloat(const std::string& key, float defaultValue) const = 0;
    virtual void SetFloat(const std::string& key, float newValue) = 0;
};

} // namespace Tarnvale::Core
