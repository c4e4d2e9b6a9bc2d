/*
 * Keeps a component's link to its owner and marks its end of life. Enabling and destroying only
 * set flags here; the rest is left to LifeCycle and to the manager's destroy queue. Handles watch
 * a shared token, which both Destroy and the destructor mark.
 */
#include "engine/scene/Component.h"

#include "engine/core/Exceptions.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/LifeCycle.h"
#include "engine/scene/SceneManager.h"

namespace Engine {

Component::~Component() {
    if (_token)
        _token->destroyed = true;
    // Null for a component that was never attached, such as one AttachComponent refused; there is
    // no manager to tell.
    if (_gameObject)
        _gameObject->Manager().Forget(this);
}

Component::Component(const Component& other)
    : _updateKinds(other._updateKinds), _enabled(other._enabled), _isTransform(other._isTransform) {}

Transform* Component::GetTransform() const {
    return _gameObject ? _gameObject->GetTransform() : nullptr;
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled)
        return;
    _enabled = enabled;
    // Before attachment only the flag is stored; AttachComponent calls EnableComponent later.
    if (!_gameObject || _destroyRequested)
        return;
    if (enabled)
        LifeCycle::EnableComponent(*this);
    else
        LifeCycle::DisableComponent(*this);
}

bool Component::IsDestroyed() const {
    return _destroyed || (_gameObject && _gameObject->IsDestroyed());
}

Handle<Component> Component::GetHandle() {
    if (!_token) {
        _token = std::make_shared<LifeToken>();
        // A handle first asked for after Destroy must start out dead, since Destroy found no token
        // to mark.
        _token->destroyed = IsDestroyed();
    }
    return Handle<Component>(this, _token);
}

void Component::Destroy(Component* component) {
    if (!component || component->IsDestroyed())
        return;
    if (dynamic_cast<Transform*>(component))
        throw InvalidOperationException("A Transform cannot be destroyed; destroy its GameObject '" +
                                        component->_gameObject->Name() + "' instead");
    component->_destroyRequested = true;
    component->_destroyed = true;
    if (component->_token)
        component->_token->destroyed = true;
    component->_gameObject->Manager().QueueDestroy(component);
}

void Component::Inject(IResolver&) {}

void Component::OnCopied(const CopyMap&) {}

} // namespace Engine
