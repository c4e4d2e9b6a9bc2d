#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/Transform.h"

namespace Engine {

class Scene;
class SceneManager;
class IResolver;

/// An object of a scene: a name, a layer, a tag, active flags, a Transform and components.
///
/// Ownership: a root object is owned by its Scene, a child by its parent object; components by
/// their object. Destroy frees them at the end of the frame; until then IsDestroyed() is true and
/// handles report it. Objects are made by Scene::CreateGameObject, GameObject::CreateChild or
/// GameObject::Instantiate, never by `new`.
///
/// Active flags: ActiveSelf is the object's own flag; ActiveInHierarchy is true when it and every
/// parent are active. See Component.h for the hooks that activation runs.
class GameObject {
public:
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }
    /// The layer index, 0..31 (names in Layers.h).
    int Layer() const { return _layer; }
    /// Throws ArgumentOutOfRangeException outside 0..31.
    void SetLayer(int layer);
    /// Sets the layer by name; throws ArgumentException for an unknown name.
    void SetLayer(std::string_view layerName);

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    /// Sets the own flag; runs the enable or disable hooks of the affected subtree (Component.h).
    void SetActive(bool active);

    Transform* GetTransform() const { return _transform; }
    Scene* GetScene() const { return _scene; }
    SceneManager& Manager() const;

    /// True from the moment Destroy was called on this object or an ancestor.
    bool IsDestroyed() const { return _destroyed; }
    Handle<GameObject> GetHandle();
    /// Destroys the object and its subtree at the end of the frame (Component.h). A second call
    /// does nothing.
    static void Destroy(GameObject* object);

    /// Makes an active child object (with a Transform) at the end of the children.
    GameObject* CreateChild(std::string name);

    /// Copies `original` and its subtree (its components copied, their references into the tree
    /// remapped) under `parent`, or as a root of the active scene when parent is null. The copy
    /// keeps the original's local values and active flags, so the copy of an inactive template
    /// is inactive and gets no hooks until activated. With a resolver, before any Awake of the
    /// copy: the copy's contexts install (IInjectionContext, parents first) and then every
    /// component is injected with its nearest context's resolver or `resolver`, parents first.
    /// Throws InvalidOperationException for a component type that cannot be copied.
    static GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr,
                                   IResolver* resolver = nullptr);

    /// Instantiate as a root of `scene` (a scene being built, the template store, or a live one).
    static GameObject* Instantiate(const GameObject& original, Scene& scene, IResolver* resolver = nullptr);

    /// Frees at once an object that never ran a hook: one in the template store or in a scene
    /// that is still being built (a loader dropping a half-built tree). Throws
    /// InvalidOperationException for an object of a live scene; use Destroy there.
    static void DestroyImmediate(GameObject* object);

    /// Adds a component made with `args`. On an object active in a live scene, Awake and
    /// OnEnable run before this returns. A T derived from Transform replaces the object's
    /// Transform (local values and hierarchy kept) instead of being added; the replaced one is
    /// freed at once, so only do that while building the object.
    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "T must derive from Engine::Component");
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        AttachComponent(std::move(component), &ComponentTypeOf<T>());
        return raw;
    }
    /// Adds a component made elsewhere (the content loader's type registry).
    Component* AddComponent(std::unique_ptr<Component> component, const ComponentTypeInfo* type);

    /// The first component that is a T (a class or an interface), or null; the object's own
    /// components only, in order. Destroyed components are skipped.
    template <typename T>
    T* GetComponent() const {
        for (const auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->_destroyRequested)
                return t;
        return nullptr;
    }
    template <typename T>
    bool TryGetComponent(T*& out) const { return (out = GetComponent<T>()) != nullptr; }
    /// Appends every T of the object's own components to `out`.
    template <typename T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->_destroyRequested)
                out.push_back(t);
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        GetComponents(out);
        return out;
    }
    /// The first T on this object or its descendants, depth first, self first, children in
    /// sibling order. Without includeInactive, objects that are not active in the hierarchy are
    /// skipped (with their subtrees).
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy)
            return nullptr;
        if (T* t = GetComponent<T>())
            return t;
        for (const auto& child : _children)
            if (T* t = child->GetComponentInChildren<T>(includeInactive))
                return t;
        return nullptr;
    }
    /// Appends every T on this object and its descendants, depth first, self first.
    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy)
            return;
        GetComponents(out);
        for (const auto& child : _children)
            child->GetComponentsInChildren(out, includeInactive);
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        GetComponentsInChildren(out, includeInactive);
        return out;
    }
    /// The first T on this object or its ancestors, nearest first. Without includeInactive,
    /// objects not active in the hierarchy are passed over.
    template <typename T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const GameObject* o = this; o; o = o->_parent)
            if (includeInactive || o->_activeInHierarchy)
                if (T* t = o->GetComponent<T>())
                    return t;
        return nullptr;
    }
    template <typename T>
    void GetComponentsInParent(std::vector<T*>& out, bool includeInactive = false) const {
        for (const GameObject* o = this; o; o = o->_parent)
            if (includeInactive || o->_activeInHierarchy)
                o->GetComponents(out);
    }

    /// Every component, in order (the Transform first).
    size_t ComponentCount() const { return _components.size(); }
    /// Changes whenever a component is added, replaced or removed: what is read of the component
    /// list may be kept while it stays the same.
    uint32_t ComponentsVersion() const { return _componentsVersion; }
    Component* ComponentAt(size_t index) const { return _components[index].get(); }

    /// The parent object, or null for a root.
    GameObject* Parent() const { return _parent; }
    size_t ChildCount() const { return _children.size(); }
    GameObject* ChildAt(size_t index) const { return _children[index].get(); }

    /// The resolver that serves this object: the nearest installed context on it or above it,
    /// then the scene's resolver, then the manager's run-wide resolver; null when none is set.
    IResolver* FindResolver() const;

    /// Installs the contexts of this subtree and injects every component, as a resolver-given
    /// Instantiate does (IInjectionContext.h), for trees built by code. Components with no
    /// context above them inside the subtree get `fallback`, or, when it is null, the
    /// resolver FindResolver would give.
    void InjectTree(IResolver* fallback);

    /// The object's path from its scene root, names joined with '/' ("Level/Camp/Sawmill").
    std::string Path() const;

private:
    friend class Scene;
    friend class SceneManager;
    friend class Transform;
    friend class Component;
    friend struct LifeCycle;

    GameObject(std::string name, Scene* scene);
    void AttachComponent(std::unique_ptr<Component> component, const ComponentTypeInfo* type);
    void ReplaceTransform(std::unique_ptr<Component> component, const ComponentTypeInfo* type);
    std::vector<std::unique_ptr<GameObject>>& SiblingList() const;
    static void ThrowIfListLocked(const GameObject* owner, const Scene& scene, std::string_view operation,
                                  std::string_view subject);
    static std::unique_ptr<GameObject> CopyTree(const GameObject& original, Scene* scene, GameObject* parent,
                                                CopyMap& map);
    static void RemapTree(GameObject& copy, const CopyMap& map);
    static GameObject* InstantiateInto(const GameObject& original, Scene& scene, GameObject* parentObject,
                                       IResolver* resolver);

    std::string _name;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _destroyRequested = false;
    bool _destroyed = false;
    int _childrenLock = 0;
    Scene* _scene = nullptr;
    GameObject* _parent = nullptr;
    Transform* _transform = nullptr;
    std::shared_ptr<LifeToken> _token;
    std::vector<std::unique_ptr<Component>> _components;
    uint32_t _componentsVersion = 0;
    std::vector<std::unique_ptr<GameObject>> _children;
};

} // namespace Engine
