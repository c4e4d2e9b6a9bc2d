#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/di/DiContainer.h"
#include "engine/di/IInstaller.h"
#include "engine/scene/Component.h"
#include "engine/scene/IInjectionContext.h"

namespace Engine {

/// Base of the components that own a scope's container (ProjectContext, SceneContext,
/// GameObjectContext).
///
/// Life: the scene calls Install(parent) on a tree built through injection, before any Inject or
/// Awake of that tree: a new DiContainer is made on top of `parent` and the installers run on it,
/// in the order CollectInstallers gives. The context's Awake (every component of the tree has been
/// injected by then) calls the container's Initialize; its OnDestroy, which runs after its
/// children's, disposes the container. The component owns its container and the installers it
/// made from the registry; a copy (Instantiate) carries the installer lists, never the container.
class Context : public Component, public IInjectionContext {
public:
    ~Context() override;

    /// The scope's container; null until installed.
    DiContainer* Container() const { return _container.get(); }

    /// Registry names of the installers this context runs (authored on the context).
    const std::vector<std::string>& InstallerNames() const { return _installerNames; }
    void SetInstallerNames(std::vector<std::string> names) { _installerNames = std::move(names); }
    /// An installer made in code (the app, tests); runs after the named ones.
    void AddInstaller(std::shared_ptr<IInstaller> installer);

    /// Builds the container on `parent` and runs the installers. Throws InvalidOperationException
    /// when installed twice; an unknown installer name throws KeyNotFoundException naming the object.
    void Install(IResolver* parent) override;
    IResolver* ContextResolver() override { return _container.get(); }

protected:
    Context() = default;
    Context(const Context& other);

    /// The installers to run, in order. Default: the named installers (registry), then those
    /// added in code, then the ComponentInstallers on this object in component order.
    virtual void CollectInstallers(std::vector<IInstaller*>& out);
    /// Makes a registry installer owned by this context for the rest of its life.
    IInstaller* CreateNamedInstaller(const std::string& name);

    void Awake() override;
    void OnDestroy() override;

private:
    std::unique_ptr<DiContainer> _container;
    std::vector<std::string> _installerNames;
    std::vector<std::shared_ptr<IInstaller>> _installers;
    std::vector<std::unique_ptr<IInstaller>> _namedInstances;
    bool _awake = false;
};

} // namespace Engine
