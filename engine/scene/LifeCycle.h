#pragma once

// Internal to engine/scene: the walks that run component hooks. Not for other modules.

#include <cstddef>
#include <exception>

namespace Engine {

class Component;
class GameObject;
class IResolver;
class Scene;

struct LifeCycle {
    /// Recomputes ActiveInHierarchy of `object` and its subtree and runs the hooks that the
    /// change calls for. Without `force`, an unchanged object stops the walk.
    static void Refresh(GameObject& object, bool force);
    /// Sets ActiveInHierarchy on `object` and on every descendant whose own flag is on (through
    /// active parents), without running hooks. Without `force`, subtrees already active are left.
    static void MarkSubtreeActive(GameObject& object, bool force);
    /// Runs the activation hooks of an object marked active and of its active children, parents
    /// first; children a hook turned off again are refreshed instead.
    static void RunActivation(GameObject& object, bool force);
    /// Awake / OnEnable of one component when its object runs.
    static void EnableComponent(Component& component);
    static void DisableComponent(Component& component);
    /// Installs the contexts of the subtree and injects every component (IInjectionContext.h).
    /// `fallback` serves components with no context above them inside the subtree; when
    /// `useSceneFallback` is set, the scene's resolver (then the manager's) is used instead.
    static void InjectTree(GameObject& root, IResolver* fallback, bool useSceneFallback);
    /// The same over several roots (a scene's): all contexts install before anything is injected.
    static void InjectRoots(GameObject* const* roots, size_t count, IResolver* fallback, bool useSceneFallback);
    /// OnDisable (children first), OnDestroy (children first), then detaches and frees.
    static void DestroyObjectNow(GameObject& object);
    static void DestroyComponentNow(Component& component);
    static void DisableForDestroy(GameObject& object);
    static void CallOnDestroy(GameObject& object);
    /// Marks the subtree destroyed (handles report it at once).
    static void MarkDestroyed(GameObject& object);
    /// Runs a hook, logging what it throws with the component and object named.
    template <typename F>
    static void Guard(Component& component, const char* hook, F&& call);
    static void ReportHookFailure(Component& component, const char* hook, const char* what);
};

template <typename F>
void LifeCycle::Guard(Component& component, const char* hook, F&& call) {
    try {
        call();
    } catch (const std::exception& e) {
        ReportHookFailure(component, hook, e.what());
    }
}

} // namespace Engine
