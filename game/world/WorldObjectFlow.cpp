/*
 * Drives a world object through its life cycle. Init, Stop and Clear call the flow's own hook
 * before the components', while RunAsync runs the components first. _components and
 * _componentHandles are parallel lists: the handle at an index tells whether the raw pointer there
 * may still be used, so both must change together. The two pending flags and _componentsInited
 * record which hooks are still owed, so a repeated Stop or Clear does not call them twice.
 */
#include "game/world/WorldObjectFlow.h"

#include <utility>

#include "engine/reflect/FieldList.h"
#include "game/core/async/CancellationTokenSourceExtension.h"
#include "game/world/WorldObjectIdProvider.h"
#include "game/world/WorldObjectsService.h"

namespace Tarnvale::World {

const Engine::FieldList<WorldObjectFlow>& WorldObjectFlow::Fields() {
    static const Engine::FieldList<WorldObjectFlow> fields = Engine::FieldList<WorldObjectFlow>("WorldObjectFlow")
        .Field("_id", &WorldObjectFlow::_id)
        .Field("_order", &WorldObjectFlow::_order);
    return fields;
}

// _registry stays null in the copy, so destroying it does not touch the registry entry of the
// source.
WorldObjectFlow::WorldObjectFlow(const WorldObjectFlow& other)
    : Engine::Component(other), _id(other._id), _order(other._order) {}

WorldObjectFlow::~WorldObjectFlow() {
    if (_registry)
        _registry->Forget(*this);
}

void WorldObjectFlow::OnCopied(const Engine::CopyMap& map) {
    // Until this remap the copied pointer still names the source's provider.
    _id = map.MapAs(_id);
}

const std::shared_ptr<WorldObjectId>& WorldObjectFlow::Id() const {
    if (!_id)
        throw Engine::InvalidOperationException("World object '" + ObjectName() + "' has no id provider.");
    return _id->Id();
}

const WorldObjectId* WorldObjectFlow::TryGetId() const {
    return _id ? _id->Id().get() : nullptr;
}

std::string WorldObjectFlow::ObjectName() const {
    return GetGameObject() ? GetGameObject()->Name() : std::string();
}

std::string WorldObjectFlow::IdText() const {
    const WorldObjectId* id = TryGetId();
    return id ? id->GetGuid().ToString() : std::string();
}

void WorldObjectFlow::Init(Engine::IResolver& container) {
    if (_di)
        return;
    _di = &container;
    _stopPending = true;
    _clearPending = true;
    _componentsInited = 0;
    // Resolve already works in this hook, but the components are not collected yet: on a first
    // Init, Get throws here.
    OnInit();
    CollectComponents();
    OnComponentsCollected();
    for (auto* component : _components) {
        // Counted before the call, so a component whose Init throws still gets Stop and Clear. If
        // the third of five throws, the count is 3 and indices 0 to 2 are reached.
        ++_componentsInited;
        component->Init(*this);
    }
}

void WorldObjectFlow::CollectComponents() {
    _components.clear();
    _componentHandles.clear();
    _hasComponentList = true;
    GetGameObject()->GetComponentsInChildren(_components, false);
    _componentHandles.reserve(_components.size());
    for (auto* component : _components)
        _componentHandles.push_back(component->GetHandle());
    // On an authoring error the list stays as far as the walk got.
    for (size_t i = 0; i < _components.size();) {
        auto* component = _components[i];
        auto* owner = component->GetGameObject()->GetComponentInParent<WorldObjectFlow>(true);
        if (!owner)
            throw Engine::InvalidOperationException(ObjectName() + " " + component->GetGameObject()->Name());
        const WorldObjectId* ownerId = owner->Id().get();
        if (!ownerId)
            throw Engine::InvalidOperationException(ObjectName() + " " + owner->ObjectName());
        // A nested world object keeps its components, unless it shares this object's id.
        if (SameWorldObjectId(ownerId, Id().get())) {
            ++i;
            continue;
        }
        // The index stays put after an erase because the next entry moves into it: with own,
        // nested, own, index 1 is erased and then tested again for the former third entry.
        _components.erase(_components.begin() + static_cast<std::ptrdiff_t>(i));
        _componentHandles.erase(_componentHandles.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

Engine::Task<> WorldObjectFlow::RunAsync() {
    if (_run)
        co_return;
    // Init set this too; setting it again gives a second run after a Stop its own stop hooks.
    _stopPending = true;
    for (size_t i = 0; i < _components.size(); ++i)
        if (!_componentHandles[i].IsDestroyed())
            _components[i]->Run();
    _run = std::make_unique<Engine::CancellationTokenSource>();
    // A named token: g++ 12 may destroy a non-trivial temporary inside an awaited expression twice.
    const Engine::CancellationToken token = _run->Token();
    co_await OnRunAsync(token);
}

Engine::Task<> WorldObjectFlow::OnRunAsync(Engine::CancellationToken) {
    co_return;
}

void WorldObjectFlow::Stop() {
    if (_stopPending) {
        // Lowered before the hooks, so a Stop called from inside one does not start them again.
        _stopPending = false;
        OnStop();
        // The size is tested on each pass because a hook that calls Clear empties the list.
        for (size_t i = 0; i < _componentsInited && i < _components.size(); ++i)
            if (!_componentHandles[i].IsDestroyed())
                _components[i]->Stop();
    }
    // Moving the source out first makes IsRunning() false before cancellation reaches the waiting
    // code.
    if (auto run = std::move(_run))
        Utils::CancellationTokenSourceExtension::CancelThenDispose(run);
}

void WorldObjectFlow::Clear() {
    Stop();
    if (_clearPending) {
        _clearPending = false;
        OnClear();
        for (size_t i = 0; i < _componentsInited && i < _components.size(); ++i)
            if (!_componentHandles[i].IsDestroyed())
                _components[i]->Clear();
    }
    _components.clear();
    _componentHandles.clear();
    // After Clear, Get answers null instead of throwing, even if Init never ran.
    _hasComponentList = true;
    _componentsInited = 0;
    _di = nullptr;
}

void WorldObjectFlow::ForceSetId(std::shared_ptr<WorldObjectId> newId) {
    if (!_id)
        throw Engine::InvalidOperationException("World object '" + ObjectName() + "' has no id provider.");
    _id->SetId(std::move(newId));
    if (_registry)
        _registry->OnIdChanged(*this);
}

} // namespace Tarnvale::World
