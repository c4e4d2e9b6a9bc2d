/*
 * Reuses scene objects copied from one template. Pop takes the newest live waiting instance or
 * makes one, Push returns it to the stack, and EnsurePooledObjectCount fills the stack ahead of
 * use. The stack holds handles, so an instance destroyed elsewhere is noticed and dropped.
 */
#include "game/core/pools/SceneObjectPool.h"

#include <algorithm>

namespace Tarnvale::Pools {
namespace {

/// Keeps the template switched off while it is copied and restores its own flag afterwards, also
/// when the copy fails.
class TemplateOffScope {
public:
    // The flag is read in the initializer list, before the body switches the template off.
    explicit TemplateOffScope(Engine::GameObject* objectTemplate)
        : _template(objectTemplate), _wasActive(objectTemplate && objectTemplate->ActiveSelf()) {
        if (_template)
            _template->SetActive(false);
    }
    ~TemplateOffScope() {
        if (_template)
            _template->SetActive(_wasActive);
    }
    // A copied scope would restore the flag a second time, perhaps while the template must still
    // be off.
    TemplateOffScope(const TemplateOffScope&) = delete;
    TemplateOffScope& operator=(const TemplateOffScope&) = delete;

private:
    Engine::GameObject* _template;
    bool _wasActive;
};

} // namespace

SceneObjectPool::SceneObjectPool(IInstantiator& instantiator, Engine::GameObject* objectTemplate,
                                 Engine::Transform* instancesParent, bool useInstantiateOnly)
    : _instantiator(instantiator), _template(objectTemplate), _instancesParent(instancesParent),
      _useInstantiateOnly(useInstantiateOnly) {}

Engine::GameObject* SceneObjectPool::Pop(bool activateOnPop) {
    if (!_useInstantiateOnly) {
        // The handle is popped before the null check, so each pass shortens the stack. With A, B,
        // C waiting and C destroyed, Pop drops C and returns B.
        while (!_pool.empty()) {
            Engine::GameObject* go = _pool.back().Get();
            _pool.pop_back();
            if (!go)
                continue; // destroyed while it waited
            go->SetActive(activateOnPop);
            return go;
        }
    }
    Engine::GameObject* go = nullptr;
    {
        TemplateOffScope off(_template);
        go = Instantiate();
    }
    // Runs after the scope has ended, so the template has its own flag back before the new
    // instance can become active.
    go->SetActive(activateOnPop);
    return go;
}

void SceneObjectPool::Push(Engine::GameObject* go) {
    if (!go || go->IsDestroyed())
        return;
    if (_useInstantiateOnly) {
        Engine::GameObject::Destroy(go);
        return;
    }
    go->SetActive(false);
    go->GetTransform()->SetParent(_instancesParent, false);
    _pool.push_back(go->GetHandle());
}

void SceneObjectPool::EnsurePooledObjectCount(int count) {
    // Dead handles would count as waiting instances and leave the pool short.
    DropDestroyed();
    // Zero and negative counts leave first, since a negative one cast to size_t would become huge.
    if (count <= 0 || _pool.size() >= static_cast<std::size_t>(count))
        return;
    // One scope covers the whole loop, so the template is switched once. With 2 waiting and a
    // count of 5, the loop makes 3 copies.
    TemplateOffScope off(_template);
    while (_pool.size() < static_cast<std::size_t>(count)) {
        Engine::GameObject* go = Instantiate();
        go->SetActive(false);
        _pool.push_back(go->GetHandle());
    }
}

std::size_t SceneObjectPool::PooledCount() {
    DropDestroyed();
    return _pool.size();
}

Engine::GameObject* SceneObjectPool::Instantiate() { return _instantiator.Instantiate(_template, _instancesParent); }

void SceneObjectPool::DropDestroyed() {
    std::erase_if(_pool, [](const Engine::Handle<Engine::GameObject>& handle) { return handle.IsDestroyed(); });
}

} // namespace Tarnvale::Pools
