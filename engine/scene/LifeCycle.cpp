#include "engine/scene/LifeCycle.h"

#include <typeinfo>

#include "engine/core/Log.h"
#include "engine/core/Resolver.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/IInjectionContext.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace Engine {

namespace {

// Keeps an object's child list fixed while a walk iterates it.
struct ChildrenLock {
    explicit ChildrenLock(int& counter) : _counter(counter) { ++_counter; }
    ~ChildrenLock() { --_counter; }
    int& _counter;
};

bool Runs(const GameObject& object) {
    return object.ActiveInHierarchy() && object.GetScene()->IsLive() && !object.IsDestroyed();
}

} // namespace

void LifeCycle::ReportHookFailure(Component& component, const char* hook, const char* what) {
    const std::string type = component._typeInfo ? component._typeInfo->name : ReadableTypeName(typeid(component));
    Log::Error("{}.{} on '{}' threw: {}", type, hook,
               component._gameObject ? component._gameObject->Path() : std::string("?"), what);
}

void LifeCycle::EnableComponent(Component& c) {
    GameObject& object = *c._gameObject;
    if (!Runs(object) || c._destroyRequested)
        return;
    // Awake comes with the object's first activation, whether or not the component is enabled.
    if (!c._awakeCalled) {
        c._awakeCalled = true;
        Guard(c, "Awake", [&] { c.Awake(); });
    }
    if (c._enableCalled || !c._enabled || !Runs(object) || c._destroyRequested)
        return;
    c._enableCalled = true;
    // Registered before the hook so that a hook that disables the component leaves no entry.
    if (c._isTransform)
        c._started = true; // a transform has no per-frame work; keep it out of the start queue
    if (c._started)
        object.Manager().Register(&c);
    else
        object.Manager().QueueStart(&c);
    Guard(c, "OnEnable", [&] { c.OnEnable(); });
}

void LifeCycle::DisableComponent(Component& c) {
    if (!c._enableCalled)
        return;
    c._enableCalled = false;
    c._gameObject->Manager().Unregister(&c);
    Guard(c, "OnDisable", [&] { c.OnDisable(); });
}

void LifeCycle::MarkSubtreeActive(GameObject& object, bool force) {
    // No hooks run here, so the child list cannot change under the walk.
    object._activeInHierarchy = true;
    for (auto& child : object._children)
        if (child->_activeSelf && (force || !child->_activeInHierarchy))
            MarkSubtreeActive(*child, force);
}

void LifeCycle::RunActivation(GameObject& object, bool force) {
    // Indexes, not iterators: hooks may add components. A hook may also deactivate this object
    // or a child again; the flags say what is still active.
    for (size_t i = 0; i < object._components.size() && object._activeInHierarchy; ++i)
        EnableComponent(*object._components[i]);
    ChildrenLock lock(object._childrenLock);
    for (size_t i = 0; i < object._children.size(); ++i) {
        GameObject& child = *object._children[i];
        if (child._activeInHierarchy && object._activeInHierarchy)
            RunActivation(child, force);
        else
            Refresh(child, force);
    }
}

void LifeCycle::Refresh(GameObject& object, bool force) {
    const bool parentActive = object._parent ? object._parent->_activeInHierarchy : true;
    const bool active = object._activeSelf && parentActive;
    if (!force && active == object._activeInHierarchy)
        return;
    if (active) {
        // The whole subtree is active in the hierarchy before the hooks run, parents first.
        MarkSubtreeActive(object, force);
        RunActivation(object, force);
    } else {
        object._activeInHierarchy = false;
        {
            ChildrenLock lock(object._childrenLock);
            for (size_t i = 0; i < object._children.size(); ++i)
                Refresh(*object._children[i], force);
        }
        for (size_t i = 0; i < object._components.size() && !object._activeInHierarchy; ++i)
            DisableComponent(*object._components[i]);
    }
}

namespace {

IResolver* ContextResolverOn(const GameObject& object, const IInjectionContext* skip) {
    for (size_t i = 0; i < object.ComponentCount(); ++i)
        if (auto* context = dynamic_cast<IInjectionContext*>(object.ComponentAt(i)); context && context != skip)
            if (IResolver* resolver = context->ContextResolver())
                return resolver;
    return nullptr;
}

struct InjectWalk {
    GameObject* root;
    IResolver* fallback;
    bool useSceneFallback;

    IResolver* Fallback() const {
        if (!useSceneFallback)
            return fallback;
        Scene* scene = root->GetScene();
        return scene->Resolver() ? scene->Resolver() : scene->Manager().RootResolver();
    }

    // The nearest installed context at or above `object` inside the walked tree (scene
    // fallback: anywhere above), or the fallback.
    IResolver* Above(const GameObject* object, const IInjectionContext* skip) const {
        for (const GameObject* o = object; o; o = o->Parent()) {
            if (IResolver* r = ContextResolverOn(*o, skip))
                return r;
            if (o == root && !useSceneFallback)
                break;
        }
        return Fallback();
    }

    void Collect(GameObject& object, std::vector<std::pair<GameObject*, IInjectionContext*>>& out) {
        for (size_t i = 0; i < object.ComponentCount(); ++i)
            if (auto* context = dynamic_cast<IInjectionContext*>(object.ComponentAt(i)))
                out.emplace_back(&object, context);
        for (size_t i = 0; i < object.ChildCount(); ++i)
            Collect(*object.ChildAt(i), out);
    }

    void Inject(GameObject& object) {
        IResolver* resolver = Above(&object, nullptr);
        for (size_t i = 0; i < object.ComponentCount(); ++i)
            if (resolver)
                object.ComponentAt(i)->Inject(*resolver);
        for (size_t i = 0; i < object.ChildCount(); ++i)
            Inject(*object.ChildAt(i));
    }
};

} // namespace

void LifeCycle::InjectTree(GameObject& root, IResolver* fallback, bool useSceneFallback) {
    GameObject* roots[] = {&root};
    InjectRoots(roots, 1, fallback, useSceneFallback);
}

void LifeCycle::InjectRoots(GameObject* const* roots, size_t count, IResolver* fallback, bool useSceneFallback) {
    // Every context of every root installs before any component is injected: a scene context on
    // a later root still serves the objects of the earlier ones.
    std::vector<std::pair<GameObject*, IInjectionContext*>> contexts;
    for (size_t i = 0; i < count; ++i)
        InjectWalk{roots[i], fallback, useSceneFallback}.Collect(*roots[i], contexts);
    for (int pass = 0; pass < 2; ++pass)
        for (auto& [object, context] : contexts)
            if (context->IsSceneWide() == (pass == 0))
                // With the scene fallback the walk's root only names the scene, the same for all.
                context->Install(InjectWalk{roots[0], fallback, useSceneFallback}.Above(object, context));
    for (size_t i = 0; i < count; ++i) {
        InjectWalk walk{roots[i], fallback, useSceneFallback};
        walk.Inject(*roots[i]);
    }
}

void LifeCycle::MarkDestroyed(GameObject& object) {
    object._destroyed = true;
    if (object._token)
        object._token->destroyed = true;
    for (auto& c : object._components)
        if (c->_token)
            c->_token->destroyed = true;
    for (auto& child : object._children)
        MarkDestroyed(*child);
}

void LifeCycle::DisableForDestroy(GameObject& object) {
    {
        ChildrenLock lock(object._childrenLock);
        for (size_t i = 0; i < object.ChildCount(); ++i)
            DisableForDestroy(*object.ChildAt(i));
    }
    object._activeInHierarchy = false;
    for (size_t i = 0; i < object.ComponentCount(); ++i)
        DisableComponent(*object.ComponentAt(i));
}

void LifeCycle::CallOnDestroy(GameObject& object) {
    {
        ChildrenLock lock(object._childrenLock);
        for (size_t i = 0; i < object.ChildCount(); ++i)
            CallOnDestroy(*object.ChildAt(i));
    }
    for (size_t i = 0; i < object.ComponentCount(); ++i) {
        Component& c = *object.ComponentAt(i);
        if (c._awakeCalled && !c._destroyCalled) {
            c._destroyCalled = true;
            Guard(c, "OnDestroy", [&] { c.OnDestroy(); });
        }
    }
}

void LifeCycle::DestroyObjectNow(GameObject& object) {
    DisableForDestroy(object);
    CallOnDestroy(object);
    auto& siblings = object.SiblingList();
    GameObject::ThrowIfListLocked(object._parent, *object._scene, "destroy", object._name);
    for (auto it = siblings.begin(); it != siblings.end(); ++it)
        if (it->get() == &object) {
            std::unique_ptr<GameObject> owned = std::move(*it);
            siblings.erase(it);
            return; // `owned` frees the subtree here
        }
}

void LifeCycle::DestroyComponentNow(Component& c) {
    DisableComponent(c);
    if (c._awakeCalled && !c._destroyCalled) {
        c._destroyCalled = true;
        Guard(c, "OnDestroy", [&] { c.OnDestroy(); });
    }
    auto& list = c._gameObject->_components;
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == &c) {
            std::unique_ptr<Component> owned = std::move(*it);
            list.erase(it);
            ++c._gameObject->_componentsVersion;
            return;
        }
}

} // namespace Engine
