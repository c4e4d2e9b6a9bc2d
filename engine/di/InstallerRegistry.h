#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/di/IInstaller.h"

namespace Engine {

/// The installers a scene or template file may name, by name. Each subsystem registers its own
/// once at start-up (its registration file); contexts create a fresh installer per use.
class InstallerRegistry {
public:
    /// Registers `T` (default-constructible) under `name`. Registering the same type under the same
    /// name again does nothing; another type under a taken name throws ArgumentException.
    template <typename T>
    static void Register(std::string name) {
        static_assert(std::is_base_of_v<IInstaller, T>, "T must implement Engine::IInstaller");
        Add(std::move(name), typeid(T), [] { return std::unique_ptr<IInstaller>(std::make_unique<T>()); });
    }

    static bool Contains(std::string_view name);
    /// A new installer registered under `name`; throws KeyNotFoundException naming it when unknown.
    static std::unique_ptr<IInstaller> Create(std::string_view name);
    /// The registered names, sorted (for diagnostics).
    static std::vector<std::string> Names();
    /// Removes one name (tests that register their own installers).
    static void Unregister(std::string_view name);

private:
    using Factory = std::function<std::unique_ptr<IInstaller>()>;
    static void Add(std::string name, std::type_index type, Factory factory);
};

} // namespace Engine
