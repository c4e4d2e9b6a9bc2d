/*
 * Takes indicators from a keyed pool, stands them under one canvas and drives them from a frame
 * loop until they are removed or the service is disposed. The list _indicators ties the methods
 * together: AddIndicator appends to it, the loop and the visibility switch walk it, and Remove and
 * Dispose give its objects back to the pool. Its entries are handles, so these walks resolve them
 * afresh and pass over objects that are gone. Run may come before or after the first Add, since
 * the loop reads the list anew each frame.
 */
#include "game/presentation/indicators/OffscreenIndicatorsService.h"

#include <algorithm>

#include "engine/async/Awaiters.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/core/async/CancellationTokenSourceExtension.h"
#include "game/core/ids/ScriptableId.h"
#include "game/presentation/hud/IHudConsumables.h"
#include "game/presentation/hud/IHudWorld.h"
#include "game/presentation/indicators/OffscreenIndicator.h"
#include "game/presentation/indicators/OffscreenIndicatorsPool.h"

namespace Tarnvale::Gameplay::Indicators {

OffscreenIndicatorsService::OffscreenIndicatorsService(OffscreenIndicatorsServiceArgs args, const Hud::IHudWorld& world,
                                                       const Hud::IHudExpeditions& expeditions)
    : _args(args), _world(world), _expeditions(expeditions) {
    if (!_args.Canvas)
        throw Engine::ArgumentNullException("args.Canvas");
    if (!_args.Pool)
        throw Engine::ArgumentNullException("args.Pool");
    // Taken after the null checks because it dereferences the pool. Unlike the raw pointer in
    // _args, the handle shows later whether the pool still exists, which Dispose relies on.
    _poolLife = _args.Pool->GetHandle();
    _indicators.reserve(kInitialCapacity);
}

OffscreenIndicatorsService::~OffscreenIndicatorsService() { Dispose(); }

void OffscreenIndicatorsService::Run() {
    if (_disposed)
        return;
    // A second Run replaces the first loop; without the cancel, two loops would update every
    // indicator twice a frame.
    Utils::CancellationTokenSourceExtension::CancelThenDispose(_run);
    _run = std::make_unique<Engine::CancellationTokenSource>();
    RunAsync(_run->Token()).Forget();
}

OffscreenIndicator* OffscreenIndicatorsService::Add(const Core::ScriptableId& id, Engine::Transform* target) {
    return AddIndicator(id, target, false);
}

OffscreenIndicator* OffscreenIndicatorsService::AddEnemy(const Core::ScriptableId& id, Engine::Transform* target) {
    // Read once, at the moment of adding: an indicator keeps this flag even if the expedition
    // state changes while it is shown.
    const bool isExpedition = _expeditions.IsExpedition();
    Engine::Log::Info("#indicator is expedition: {}", isExpedition);
    return AddIndicator(id, target, isExpedition);
}

OffscreenIndicator* OffscreenIndicatorsService::AddIndicator(const Core::ScriptableId& id, Engine::Transform* target,
                                                             bool isExpeditionEnemy) {
    Engine::GameObject* object = _args.Pool->Get(id).Pop(false);
    auto* indicator = object->GetComponent<OffscreenIndicator>();
    if (!indicator) {
        // The object goes back before the throw, so a template without the component does not
        // drain its pool on each failed call.
        _args.Pool->Get(id).Push(object);
        throw Engine::InvalidOperationException("Indicator template '" + object->Name() + "' has no OffscreenIndicator.");
    }
    Engine::Transform* transform = object->GetTransform();
    transform->SetParent(_args.Canvas, false);
    // The pose is relative to the parent, so it is reset after the reparenting; a reused object
    // may still carry the pose of its last use. The quaternion takes w first, so this is the
    // identity.
    transform->SetLocalPosition(glm::vec3(0.0f));
    transform->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    transform->SetLocalScale(glm::vec3(1.0f));
    indicator->Init(id, target, isExpeditionEnemy);
    // A pooled indicator may come back hidden by a screen that has closed since; a new target
    // shows as on a freshly made one.
    indicator->SetVisible(true);
    _indicators.push_back(indicator->GetHandleAs<OffscreenIndicator>());
    return indicator;
}

void OffscreenIndicatorsService::Remove(OffscreenIndicator* indicator) {
    auto it = std::find_if(_indicators.begin(), _indicators.end(),
                           [indicator](const Engine::Handle<OffscreenIndicator>& h) { return h.Get() == indicator; });
    // The null test matters although the search has already run: a handle to a destroyed indicator
    // resolves to null, so a null argument could match such an entry and be dereferenced below. An
    // indicator that is not in the list, such as one removed before, is ignored and so is not
    // pushed twice.
    if (!indicator || it == _indicators.end())
        return;
    // A copy taken before Clear, so the pool key does not depend on what Clear leaves in the
    // indicator.
    const Core::ScriptableId id = indicator->Id();
    indicator->Clear();
    _indicators.erase(it);
    _args.Pool->Get(id).Push(indicator->GetGameObject());
}

void OffscreenIndicatorsService::SetIndicatorsVisible(bool isVisible) {
    _isVisible = isVisible;
    for (const auto& handle : _indicators)
        if (OffscreenIndicator* indicator = handle.Get())
            indicator->SetVisible(isVisible);
}

Engine::Task<> OffscreenIndicatorsService::RunAsync(Engine::CancellationToken ct) {
    Hud::IHudPlayer* player = nullptr;
    // Polls once a frame. The player is looked up only here and kept for the rest of the run,
    // while its transform is asked for again each frame.
    while (!(player = _world.FindPlayer()))
        co_await Engine::Yield(ct);
    while (true) {
        co_await Engine::Yield(ct);
        const Engine::Transform* playerTransform = player->PlayerTransform();
        // An index, not an iterator, because an Add or Remove during an update could reallocate or
        // shift the vector. If the second of three were removed during its own update, the third
        // would move to index 1 and be passed over until the next frame.
        for (size_t i = 0; i < _indicators.size(); ++i)
            if (OffscreenIndicator* indicator = _indicators[i].Get())
                indicator->UpdateIndicator(playerTransform, _expeditions.ExpeditionEnemyIndicatorLimit());
    }
}

void OffscreenIndicatorsService::Dispose() {
    if (_disposed)
        return;
    // Set before the rest, so a repeated call, including the one from the destructor, finds
    // nothing to do and Run can no longer start a loop.
    _disposed = true;
    Utils::CancellationTokenSourceExtension::CancelThenDispose(_run);
    // When the pool was destroyed first there is nowhere to return the objects, and the list is
    // simply emptied.
    if (_poolLife)
        for (const auto& handle : _indicators)
            if (OffscreenIndicator* indicator = handle.Get())
                _args.Pool->Get(indicator->Id()).Push(indicator->GetGameObject());
    _indicators.clear();
}

} // namespace Tarnvale::Gameplay::Indicators
