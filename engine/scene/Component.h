#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/scene/Handle.h"

namespace Engine {

class GameObject;
class Transform;
class Scene;
class SceneManager;
class IResolver;
class CopyMap;

/// Which per-frame callbacks a component asks for. A component that asks for none is never
/// visited per frame.
enum class UpdateKind : uint8_t { None = 0, Update = 1, FixedUpdate = 2, LateUpdate = 4 };
constexpr UpdateKind operator|(UpdateKind a, UpdateKind b) { return UpdateKind(uint8_t(a) | uint8_t(b)); }
constexpr bool HasFlag(UpdateKind set, UpdateKind flag) { return (uint8_t(set) & uint8_t(flag)) != 0; }

/// A behaviour attached to a GameObject. The object owns it; other code keeps a raw pointer only
/// while it knows the object lives, or a Handle<T> (see Handle.h) that can tell it was destroyed.
///
/// Life cycle (the one place it is written down)
/// ----------------------------------------------
/// A component's hooks run only while its object is in a live scene (a loaded scene or the
/// surviving-objects scene; never in the template store or while a scene is still being built).
///
/// - Inject(resolver): only when the tree was built through a resolver (a loaded scene with a
///   context, or Instantiate with a resolver). Runs on every component of the tree, active or not,
///   parents before children and in component order, before any Awake of that tree.
///   Siblings exist; nothing has been awoken.
/// - Awake(): once, the first time the object is active in the hierarchy of a live scene (at once
///   for AddComponent on such an object), even when the component itself is disabled. Siblings
///   may not exist yet when the component is added at run time; for a loaded or instantiated
///   tree every component of the tree exists.
/// - OnEnable(): right after Awake, and each time the component becomes enabled while its object
///   is active in the hierarchy. Over a tree, enabling runs top-down: a parent's components
///   (Awake, then OnEnable, one component after the other) before its children, children in
///   sibling order. The whole activated subtree is active in the hierarchy before the first of
///   these hooks runs, so a parent's Awake and OnEnable find the children activated with it.
///   Objects that are inactive (self or through a parent) get no hooks at all until they are
///   activated.
/// - Start(): once, before the component's first Update or FixedUpdate: at the next fixed step or
///   Update timing after it was first enabled, whichever comes first.
///   Every sibling has been awoken. Called even for components that ask for no updates.
///   A component disabled before its Start runs gets Start when it is next enabled.
/// - Update() / FixedUpdate() / LateUpdate(): each frame (fixed step) while enabled and active,
///   after Start, only for the kinds asked for with RequestUpdates (in the constructor).
///   LateUpdate runs at the last pre-late-update timing, after every Update of the frame.
/// - OnDisable(): when the component is disabled, its object (or a parent) is deactivated, or it
///   is destroyed while enabled. Over a tree, children first (deepest first, then the parent).
/// - OnDestroy(): once, at the end of the frame in which Destroy was called, after OnDisable;
///   children first. Only for components that were awoken.
///
/// Destroy is deferred to the end of the frame, but IsDestroyed() (on the object, the component
/// and every Handle to them) is true at once, and a destroyed component gets no more updates.
class Component {
public:
    virtual ~Component();

    /// The object this component is attached to; never null after AddComponent.
    GameObject* GetGameObject() const { return _gameObject; }
    /// The object's transform.
    Transform* GetTransform() const;

    /// The component's own enabled flag (true when made). Changing it runs OnEnable / OnDisable
    /// when the object is active in the hierarchy of a live scene.
    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    /// Enabled, its object active in the hierarchy, and the object in a live scene: the state in
    /// which OnEnable has run and OnDisable has not.
    bool IsActiveAndEnabled() const { return _enableCalled; }

    /// True from the moment Destroy is called on it or on its object.
    bool IsDestroyed() const;
    /// A weak handle to this component.
    Handle<Component> GetHandle();
    template <typename T>
    Handle<T> GetHandleAs() { return GetHandle().template StaticCast<T>(); }

    /// Destroys the component at the end of the frame. A Transform cannot be destroyed alone.
    static void Destroy(Component* component);

    /// Method injection. Called with the tree's resolver before any Awake of the tree (see above).
    /// The default does nothing; the container's Construct helper overrides it.
    virtual void Inject(IResolver& resolver);

    /// Called on a fresh copy made by Instantiate, after every component of the copy exists and
    /// before Inject: `map` turns pointers into the original tree into their copies.
    virtual void OnCopied(const CopyMap& map);

    /// Which per-frame callbacks this component asked for.
    UpdateKind UpdateKinds() const { return _updateKinds; }

protected:
    Component() = default;
    /// Copies the enabled flag and the asked-for updates only; the life-cycle state is fresh.
    Component(const Component& other);
    Component& operator=(const Component&) = delete;

    /// Asks for per-frame callbacks; call it in the constructor.
    void RequestUpdates(UpdateKind kinds) { _updateKinds = kinds; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class SceneManager;
    friend class Transform;
    friend struct LifeCycle;

    GameObject* _gameObject = nullptr;
    std::shared_ptr<LifeToken> _token;
    const struct ComponentTypeInfo* _typeInfo = nullptr;
    UpdateKind _updateKinds = UpdateKind::None;
    bool _enabled = true;
    bool _isTransform = false;
    bool _awakeCalled = false;
    bool _enableCalled = false;
    bool _started = false;
    bool _startQueued = false;
    bool _destroyRequested = false;
    bool _destroyed = false;
    bool _destroyCalled = false;
    int _startSlot = -1;
    int _updateSlot[3] = {-1, -1, -1};
};

} // namespace Engine
