/*
 * Shows a pickup as a pooled skin that turns in place, and keeps an off-screen indicator in step
 * with the pickup's collected flag. Init finds the flow and services and subscribes to the flag,
 * run starts the loop that pops and turns the skin, and clear stops the loop, returns the skin and
 * drops the indicator. The token source in _cts ends the loop, while _disposable holds the
 * subscription.
 */
#include "game/interaction/pickups/PickupView.h"

#include "engine/async/Awaiters.h"
#include "engine/core/Exceptions.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/consumables/ConsumablesData.h"
#include "game/consumables/ConsumablesService.h"
#include "game/core/ids/ScriptableId.h"
#include "game/core/async/CancellationTokenSourceExtension.h"
#include "game/interaction/pickups/PickupFlow.h"
#include "game/interaction/pickups/PickupIndicator.h"
#include "game/persistence/catalogue/ValuePersistentComponents.h"
#include "game/presentation/indicators/OffscreenIndicator.h"
#include "game/presentation/indicators/OffscreenIndicatorsService.h"
#include "game/world/pools/GameplayPoolsService.h"
#include "game/world/pools/PickupablesPool.h"

namespace Tarnvale::Gameplay::Pickup {

// A view destroyed with its scene without a clear ends its loop.
PickupView::~PickupView() { Utils::CancellationTokenSourceExtension::CancelThenDispose(_cts); }

// The copy constructor takes over the source's root pointer, so it has to go through the map here;
// otherwise the copy would parent its skin under the source's root.
void PickupView::OnCopied(const Engine::CopyMap& map) {
    WorldObjectComponentBase::OnCopied(map);
    _skinRoot = map.MapAs(_skinRoot);
}

const Engine::FieldList<PickupView>& PickupView::Fields() {
    using V = PickupView;
    // Lists the same three authored members that the copy constructor takes over. A new authored
    // member belongs in both places; run-time state belongs in neither.
    static const Engine::FieldList<V> fields = Engine::FieldList<V>("PickupView")
                                                   .Field("_skinRoot", &V::_skinRoot)
                                                   .Field("_rotateSpeed", &V::_rotateSpeed)
                                                   .Field("_offscreenIndicatorId", &V::_offscreenIndicatorId);
    return fields;
}

void PickupView::OnInit() {
    _flow = GetFlow<PickupFlow>();
    if (!_flow)
        throw Engine::InvalidOperationException("PickupView '" + GetGameObject()->Name() + "' sits on no PickupFlow.");
    _pool = &_flow->Resolve<World::GameplayPoolsService>()->Get<World::PickupablesPool>();
    // These two are optional and may stay null, unlike the pool, which is dereferenced at once.
    _offscreenIndicatorsService = _flow->TryResolve<Indicators::OffscreenIndicatorsService>();
    _consumablesService = _flow->TryResolve<Consumables::ConsumablesService>();
    _disposable = std::make_unique<Engine::CompositeDisposable>();
    if (!_offscreenIndicatorId.empty() && _flow->IsDeactivatePersistence())
        _disposable->Add(_flow->IsDeactivatePersistence()->ValueProperty().Subscribe(
            [this](const bool& collected) { UpdateOffscreenIndicator(!collected); }));
}

void PickupView::OnRun() {
    _cts = std::make_unique<Engine::CancellationTokenSource>();
    RunLoopAsync(_cts->Token()).Forget();
}

Engine::Task<> PickupView::RunLoopAsync(Engine::CancellationToken ct) {
    _skin = _pool->Get(*_flow->Id()).Pop(true);
    if (_skin && _skinRoot) {
        _skin->GetTransform()->SetParent(_skinRoot, false);
        _skin->GetTransform()->SetLocalPosition(glm::vec3(0.0f));
        _skin->GetTransform()->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
    // The root may go with its scene before the view is cleared.
    const Engine::Handle<Engine::Component> root = _skinRoot ? _skinRoot->GetHandle() : Engine::Handle<Engine::Component>();
    // The loop has no exit of its own: it ends only through the token given to Yield. A speed of 2
    // at 60 frames per second makes 120 degrees per second.
    while (true) {
        if (!root.IsDestroyed())
            _skinRoot->Rotate(glm::vec3(0.0f, _rotateSpeed, 0.0f));
        co_await Engine::Yield(ct);
    }
}

void PickupView::SetVisibleOffscreenIndicator(bool isVisible) {
    if (!_offscreenIndicatorId.empty() && _offscreenIndicator)
        _offscreenIndicator->SetVisible(isVisible);
}

void PickupView::UpdateOffscreenIndicator(bool isEnabled) {
    UpdatePickupIndicator(isEnabled, _offscreenIndicatorId, _offscreenIndicatorsService.get(), _consumablesService.get(),
                          _flow->Config(), GetTransform(), _offscreenIndicator);
}

void PickupView::OnClear() {
    // Moving the source out leaves _cts null, so neither a second clear nor the destructor cancels
    // it again. The loop is stopped before its skin goes back.
    if (auto cts = std::move(_cts))
        Utils::CancellationTokenSourceExtension::CancelThenDispose(cts);
    if (_skin) {
        // The skin must return under the id it was popped with, since the pool is looked up by id.
        _pool->Get(*_flow->Id()).Push(_skin);
        _skin->GetTransform()->SetLocalScale(glm::vec3(1.0f));
        _skin = nullptr;
    }
    // The subscription ends before the indicator is removed, so a late change of the flag can't
    // bring a new one up.
    if (auto disposable = std::move(_disposable))
        disposable->Dispose();
    if (_offscreenIndicator && _offscreenIndicatorsService)
        _offscreenIndicatorsService->Remove(_offscreenIndicator);
    _offscreenIndicator = nullptr;
}

} // namespace Tarnvale::Gameplay::Pickup
