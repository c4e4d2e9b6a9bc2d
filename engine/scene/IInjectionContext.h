#pragma once

namespace Engine {

class IResolver;
class Scene;

/// Implemented by a Component that owns a dependency container for a tree (the container's
/// scene context and object context). The scene calls it for a tree that is being brought to
/// life through injection (a loaded scene, or Instantiate with a resolver), in this order:
///   1. the tree exists, no hook has run;
///   2. Install(parent) on every context of the tree: scene-wide contexts first, then the others,
///      parents before children. `parent` is the resolver above the context (the nearest
///      installed context above it, the scene's resolver, the manager's run-wide resolver, or
///      the resolver given to Instantiate); null when there is none. A scene-wide context
///      typically calls Scene::SetResolver with its container;
///   3. Component::Inject on every component of the tree with its nearest context's resolver;
///   4. Awake / OnEnable, then Start (Component.h).
/// A context that throws from Install fails the scene load or the Instantiate.
class IInjectionContext {
public:
    virtual ~IInjectionContext() = default;

    /// Builds the context's container on top of `parent`.
    virtual void Install(IResolver* parent) = 0;
    /// The container for components at and below this context's object; null until installed.
    virtual IResolver* ContextResolver() = 0;
    /// True for a context that serves its whole scene (installed before all others).
    virtual bool IsSceneWide() const { return false; }
};

} // namespace Engine
