/*
 * Ties a container to the life of a component. Install makes it and lets the collected installers
 * bind into it, Awake starts its services and OnDestroy stops them. Install and Awake may come in
 * either order: the _awake flag and the null check on _container let whichever runs second call
 * Initialize.
 */
#include "engine/di/Context.h"

#include "engine/core/Exceptions.h"
#include "engine/di/ComponentInstaller.h"
#include "engine/di/InstallerRegistry.h"
#include "engine/scene/GameObject.h"

namespace Engine {

// The copy shares the installer objects added in code, but makes its own named ones from the
// copied names when it is installed.
Context::Context(const Context& other)
    : Component(other), _installerNames(other._installerNames), _installers(other._installers) {}

Context::~Context() = default;

void Context::AddInstaller(std::shared_ptr<IInstaller> installer) {
    if (!installer)
        throw ArgumentNullException("installer");
    _installers.push_back(std::move(installer));
}

IInstaller* Context::CreateNamedInstaller(const std::string& name) {
    try {
        _namedInstances.push_back(InstallerRegistry::Create(name));
    } catch (const KeyNotFoundException& error) {
        throw KeyNotFoundException(GetGameObject()->Path() + ": " + error.what());
    }
    return _namedInstances.back().get();
}

void Context::CollectInstallers(std::vector<IInstaller*>& out) {
    for (const auto& name : _installerNames)
        out.push_back(CreateNamedInstaller(name));
    for (const auto& installer : _installers)
        out.push_back(installer.get());
    for (auto* installer : GetGameObject()->GetComponents<ComponentInstaller>())
        out.push_back(installer);
}

void Context::Install(IResolver* parent) {
    if (_container)
        throw InvalidOperationException("The context on '" + GetGameObject()->Path() + "' is already installed.");
    _container = std::make_unique<DiContainer>(parent);
    try {
        std::vector<IInstaller*> installers;
        CollectInstallers(installers);
        for (auto* installer : installers)
            installer->InstallBindings(*_container);
    } catch (...) {
        // Destroying the half-bound container unhooks it from its parent and leaves _container
        // null, so Install can be called again.
        _container.reset();
        throw;
    }
    // A context built by code may have been awoken before it was installed.
    if (_awake)
        _container->Initialize();
}

void Context::Awake() {
    _awake = true;
    if (_container)
        _container->Initialize();
}

void Context::OnDestroy() {
    // Disposed but not released: Container() stays non-null, while resolving one of its own
    // bindings now throws.
    if (_container)
        _container->Dispose();
}

} // namespace Engine
