#include "game/buildings/boosters/BoosterPickupView.h"

#include "engine/async/Awaiters.h"
#include "engine/core/InvalidCastException.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/buildings/boosters/IBooster.h"
#include "game/core/async/CancellationTokenSourceExtension.h"
#include "game/world/WorldObjectFlow.h"
#include "game/world/pools/GameplayPoolsService.h"
#include "game/world/pools/PickupablesPool.h"

namespace Tarnvale::Gameplay::Buildings {

BoosterPickupView::~BoosterPickupView() {
    Utils::CancellationTokenSourceExtension::CancelThenDispose(_cts);
}

void BoosterPickupView::OnCopied(const Engine::CopyMap& map) {
    WorldObjectComponentBase::OnCopied(map);
    _skinRoot = map.MapAs(_skinRoot);
}

const Engine::FieldList<BoosterPickupView>& BoosterPickupView::Fields() {
    using V = BoosterPickupView;
    static const Engine::FieldList<V> fields = Engine::FieldList<V>("BoosterPickupView")
                                                   .Field("_skinRoot", &V::_skinRoot)
                                                   .Field("_rotateSpeed", &V::_rotateSpeed);
    return fields;
}

void BoosterPickupView::OnInit() {
    World::WorldObjectFlow* flow = GetFlow();
    _boosterFlow = dynamic_cast<IBoosterFlow*>(flow);
    if (!_boosterFlow)
        throw Engine::InvalidCastException("BoosterPickupView on '" + GetGameObject()->Path() +
                                           "' sits on no booster pickup flow.");
    _pool = &flow->Resolve<World::GameplayPoolsService>()->Get<World::PickupablesPool>();
}

void BoosterPickupView::OnRun() {
    if (_pool && GetFlow()->TryGetId()) {
        _skin = _pool->Get(*GetFlow()->TryGetId()).Pop(true);
        if (_skin && _skinRoot) {
            _skin->GetTransform()->SetParent(_skinRoot, false);
            _skin->GetTransform()->SetLocalPosition(glm::vec3(0.0f));
            _skin->GetTransform()->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        }
    }
    _cts = std::make_unique<Engine::CancellationTokenSource>();
    RotateAsync(_cts->Token()).Forget();
}

Engine::Task<> BoosterPickupView::RotateAsync(Engine::CancellationToken ct) {
    // The root may go with its scene before the view is cleared.
    const auto root = _skinRoot ? _skinRoot->GetHandle() : Engine::Handle<Engine::Component>();
    while (true) {
        if (_skinRoot && !root.IsDestroyed())
            _skinRoot->Rotate(glm::vec3(0.0f, _rotateSpeed, 0.0f));
        co_await Engine::Yield(ct);
    }
}

void BoosterPickupView::OnClear() {
    if (auto cts = std::move(_cts))
        Utils::CancellationTokenSourceExtension::CancelThenDispose(cts);
    if (_skin) {
        _pool->Get(*GetFlow()->TryGetId()).Push(_skin);
        _skin->GetTransform()->SetLocalScale(glm::vec3(1.0f));
        _skin = nullptr;
    }
}

} // namespace Tarnvale::Gameplay::Buildings
