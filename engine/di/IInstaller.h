#pragma once

namespace Engine {

class DiContainer;

/// One fragment of a scope's bindings. Installers are the only places that bind; a context runs
/// its installers once, in order, on its new container, before anything is resolved from it.
class IInstaller {
public:
    virtual ~IInstaller() = default;
    virtual void InstallBindings(DiContainer& container) = 0;
};

} // namespace Engine
