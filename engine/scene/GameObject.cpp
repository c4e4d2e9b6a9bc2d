/*
 * Builds, changes and frees the tree of scene objects. An object owns its components and children
 * through unique_ptr, while parent, scene and transform are plain pointers. Additions check first,
 * then update the lists, and call LifeCycle last, because hooks may run in that call and must see
 * a finished tree. Instantiate copies a whole tree aside, remaps and injects it, and only then
 * links it in. Destroy marks at once and queues the freeing; DestroyImmediate frees on the spot.
 */
#include "engine/scene/GameObject.h"

#include <fmt/format.h>

#include "engine/core/Exceptions.h"
#include "engine/scene/IInjectionContext.h"
#include "engine/scene/Layers.h"
#include "engine/scene/LifeCycle.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace Engine {

GameObject::GameObject(std::string name, Scene* scene) : _name(std::move(name)), _scene(scene) {}

GameObject::~GameObject() {
    if (_token)
        _token->destroyed = true;
    // Children first, then components, so that a component never outlives its children's needs.
    _children.clear();
    // ~Component calls _gameObject->Manager(), which reads _scene, so the scene and its manager
    // must still be alive here.
    _components.clear();
}

SceneManager& GameObject::Manager() const {
    return _scene->Manager();
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer >= Layers::Count)
        throw ArgumentOutOfRangeException(fmt::format("Layer {} is outside 0..31", layer));
    _layer = layer;
}

void GameObject::SetLayer(std::string_view layerName) {
    const int layer = Layers::NameToLayer(layerName);
    if (layer < 0)
        throw ArgumentException(fmt::format("No layer is named '{}'", layerName));
    _layer = layer;
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active)
        return;
    _activeSelf = active;
    if (!_destroyed)
        LifeCycle::Refresh(*this, false);
}

Handle<GameObject> GameObject::GetHandle() {
    if (!_token) {
        _token = std::make_shared<LifeToken>();
        _token->destroyed = _destroyed;
    }
    return Handle<GameObject>(this, _token);
}

void GameObject::Destroy(GameObject* object) {
    // A destroyed ancestor sets this flag too, so a child of a destroyed object is not queued a
    // second time.
    if (!object || object->_destroyed)
        return;
    object->_destroyRequested = true;
    LifeCycle::MarkDestroyed(*object);
    object->Manager().QueueDestroy(object);
}

GameObject* GameObject::CreateChild(std::string name) {
    // Comes first because name is moved from on the next line, and a refusal must leave no
    // half-made child.
    ThrowIfListLocked(this, *_scene, "add a child", name);
    auto child = std::unique_ptr<GameObject>(new GameObject(std::move(name), _scene));
    GameObject* raw = child.get();
    raw->_parent = this;
    // The Transform is added before anything else, so it holds the first slot, the one
    // ReplaceTransform overwrites.
    raw->AddComponent<Transform>();
    _children.push_back(std::move(child));
    // The child starts with _activeInHierarchy false; its state is worked out only now, when the
    // parent link and the list entry are both in place.
    LifeCycle::Refresh(*raw, true);
    return raw;
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component, const ComponentTypeInfo* type) {
    Component* raw = component.get();
    AttachComponent(std::move(component), type);
    return raw;
}

void GameObject::AttachComponent(std::unique_ptr<Component> component, const ComponentTypeInfo* type) {
    if (!component)
        throw ArgumentNullException("AddComponent was given no component");
    if (_destroyed)
        throw InvalidOperationException(fmt::format("Cannot add a component to destroyed '{}'", _name));
    component->_gameObject = this;
    component->_typeInfo = type;
    if (auto* transform = dynamic_cast<Transform*>(component.get())) {
        // A second Transform takes over the first one's slot instead of joining the list, so the
        // object keeps one.
        if (_transform) {
            ReplaceTransform(std::move(component), type);
            return;
        }
        _transform = transform;
    }
    Component* raw = component.get();
    _components.push_back(std::move(component));
    ++_componentsVersion;
    // Last, since Awake and OnEnable may run inside and may look up or add components; the list
    // and version must already be current.
    LifeCycle::EnableComponent(*raw);
}

void GameObject::ReplaceTransform(std::unique_ptr<Component> component, const ComponentTypeInfo*) {
    auto* replacement = static_cast<Transform*>(component.get());
    // The local values are read first: assigning to _components.front() below frees the old
    // Transform.
    replacement->_localPosition = _transform->_localPosition;
    replacement->_localRotation = _transform->_localRotation;
    replacement->_localScale = _transform->_localScale;
    replacement->MarkChanged();
    // The old transform is the first component; its replacement takes its place.
    _components.front() = std::move(component);
    ++_componentsVersion;
    _transform = replacement;
    replacement->OnTransformReplaced();
    LifeCycle::EnableComponent(*replacement);
}

std::vector<std::unique_ptr<GameObject>>& GameObject::SiblingList() const {
    return _parent ? _parent->_children : _scene->_roots;
}

void GameObject::ThrowIfListLocked(const GameObject* owner, const Scene& scene, std::string_view operation,
                                   std::string_view subject) {
    // A null owner means the scene's root list. A lock above zero marks a walk in progress;
    // growing or shrinking the vector then could invalidate the walk's iterators.
    const bool locked = owner ? owner->_childrenLock > 0 : scene._rootsLock > 0;
    if (!locked)
        return;
    const std::string where = owner ? "the children of '" + owner->Path() + "'" : "the roots of scene '" + scene.Name() + "'";
    throw InvalidOperationException(fmt::format(
        "Cannot {} '{}' while the engine walks {}; defer the change (for example to the next frame)",
        operation, subject, where));
}

IResolver* GameObject::FindResolver() const {
    // Nearest object first, and in component order within an object. A context whose
    // ContextResolver is null is passed over, so the search goes on upwards.
    for (const GameObject* o = this; o; o = o->_parent)
        for (const auto& c : o->_components)
            if (auto* context = dynamic_cast<IInjectionContext*>(c.get()))
                if (IResolver* resolver = context->ContextResolver())
                    return resolver;
    if (_scene->Resolver())
        return _scene->Resolver();
    return Manager().RootResolver();
}

namespace {

std::string TypeName(const Component& c, const ComponentTypeInfo* info) {
    return info ? info->name : ReadableTypeName(typeid(c));
}

} // namespace

// Copies the object, then its components, then its children recursively, noting each pair in map.
// The copy's _activeInHierarchy stays false until Refresh. A throw part way frees what was built,
// as unique_ptr holds it.
std::unique_ptr<GameObject> GameObject::CopyTree(const GameObject& original, Scene* scene, GameObject* parent,
                                                 CopyMap& map) {
    auto copy = std::unique_ptr<GameObject>(new GameObject(original._name, scene));
    copy->_tag = original._tag;
    copy->_layer = original._layer;
    copy->_activeSelf = original._activeSelf;
    copy->_parent = parent;
    map.Add(&original, copy.get());
    copy->_components.reserve(original._components.size());
    for (const auto& c : original._components) {
        if (c->_destroyRequested)
            continue;
        const ComponentTypeInfo* info = c->_typeInfo;
        if (!info || !info->clone)
            throw InvalidOperationException(fmt::format("Cannot instantiate '{}': its component {} cannot be copied",
                                                        original.Path(), TypeName(*c, info)));
        std::unique_ptr<Component> clone = info->clone(*c);
        clone->_gameObject = copy.get();
        clone->_typeInfo = info;
        map.Add(c.get(), clone.get());
        if (!copy->_transform)
            copy->_transform = dynamic_cast<Transform*>(clone.get());
        copy->_components.push_back(std::move(clone));
        ++copy->_componentsVersion;
    }
    copy->_children.reserve(original._children.size());
    for (const auto& child : original._children)
        if (!child->_destroyed)
            copy->_children.push_back(CopyTree(*child, scene, copy.get(), map));
    return copy;
}

// Runs after the whole tree is copied, because a component may refer to an object copied later.
// Registered fields are remapped before OnCopied, which thus sees them already pointing into the
// copy.
void GameObject::RemapTree(GameObject& copy, const CopyMap& map) {
    for (auto& c : copy._components) {
        if (c->_typeInfo && c->_typeInfo->remapFields)
            c->_typeInfo->remapFields(*c, map);
        c->OnCopied(map);
    }
    for (auto& child : copy._children)
        RemapTree(*child, map);
}

GameObject* GameObject::Instantiate(const GameObject& original, Transform* parent, IResolver* resolver) {
    GameObject* parentObject = parent ? parent->GetGameObject() : nullptr;
    // A parent decides the scene; without one the copy goes to the active scene, not to the
    // original's own, which may be the template store.
    Scene* scene = parentObject ? parentObject->_scene : original.Manager().ActiveScene();
    if (!scene)
        throw InvalidOperationException(fmt::format("Cannot instantiate '{}': no scene is loaded", original._name));
    return InstantiateInto(original, *scene, parentObject, resolver);
}

GameObject* GameObject::Instantiate(const GameObject& original, Scene& scene, IResolver* resolver) {
    return InstantiateInto(original, scene, nullptr, resolver);
}

GameObject* GameObject::InstantiateInto(const GameObject& original, Scene& scene, GameObject* parentObject,
                                        IResolver* resolver) {
    if (parentObject && parentObject->_destroyed)
        throw InvalidOperationException(fmt::format("Cannot instantiate '{}' under destroyed '{}'", original._name,
                                                    parentObject->Path()));
    ThrowIfListLocked(parentObject, scene, "instantiate", original._name);
    CopyMap map;
    // The copy already knows its parent from here on, so a look-up going upwards works during
    // Inject, though the parent does not list it yet.
    std::unique_ptr<GameObject> copy = CopyTree(original, &scene, parentObject, map);
    RemapTree(*copy, map);
    // Injected before it joins the hierarchy: a failing Inject leaves nothing behind.
    if (resolver)
        LifeCycle::InjectTree(*copy, resolver, false);
    GameObject* raw = copy.get();
    (parentObject ? parentObject->_children : scene._roots).push_back(std::move(copy));
    LifeCycle::Refresh(*raw, true);
    return raw;
}

void GameObject::DestroyImmediate(GameObject* object) {
    // An object already queued by Destroy goes at the end of the frame.
    if (!object || object->_destroyed)
        return;
    if (object->_scene->IsLive())
        throw InvalidOperationException(fmt::format(
            "'{}' is in a live scene; use GameObject::Destroy, which runs its hooks at the end of the frame",
            object->Path()));
    ThrowIfListLocked(object->_parent, *object->_scene, "destroy", object->_name);
    LifeCycle::MarkDestroyed(*object);
    // Components of this object may have been queued by Component::Destroy; they must leave the
    // queue before their memory is freed.
    object->Manager().DropQueued(*object);
    auto& siblings = object->SiblingList();
    for (auto it = siblings.begin(); it != siblings.end(); ++it)
        if (it->get() == object) {
            // Taking ownership out first lets the slot be erased before the object is freed, so
            // destructors run with the sibling list already whole.
            std::unique_ptr<GameObject> owned = std::move(*it);
            siblings.erase(it);
            return;
        }
}

void GameObject::InjectTree(IResolver* fallback) {
    LifeCycle::InjectTree(*this, fallback, fallback == nullptr);
}

// Built recursively from the root: for Sawmill in Camp in Level, the calls return Level, then
// Level/Camp, then Level/Camp/Sawmill.
std::string GameObject::Path() const {
    return _parent ? _parent->Path() + "/" + _name : _name;
}

} // namespace Engine
