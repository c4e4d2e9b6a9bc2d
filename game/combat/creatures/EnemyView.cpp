/*
 * Dresses an enemy in a pooled skin and keeps its offscreen indicator. OnInit takes the skin named
 * by the flow's skin id, hangs it under the skin root, hands its animator provider to the
 * animations and adds the indicator; OnClear undoes this. The skin pointer and the indicator
 * handle record what is currently held, so clearing gives back only what was taken.
 */
#include "game/combat/creatures/EnemyView.h"

#include <utility>

#include "engine/core/Exceptions.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/interaction/animation/CreatureAnimations.h"
#include "game/combat/creatures/EnemySkinView.h"
#include "game/combat/creatures/EnemySkinsPool.h"
#include "game/combat/enemies/EnemyFlow.h"
#include "game/core/ids/ScriptableIdAsset.h"
#include "game/core/pools/KeyedSceneObjectPoolsStorageExtension.h"
#include "game/world/pools/GameplayPoolsService.h"

namespace Tarnvale::Gameplay::Combat {

namespace PoolsExtension = Pools::KeyedSceneObjectPoolsStorageExtension;

// Only the authored references are copied. The worn skin and the indicator handle are left out, so
// a copy never gives back what the original holds.
EnemyView::EnemyView(const EnemyView& other)
    : WorldObjectComponentBase(other), _animations(other._animations), _skinRoot(other._skinRoot),
      _offscreenIndicatorId(other._offscreenIndicatorId), _offscreenIndicatorIcon(other._offscreenIndicatorIcon) {}

const Engine::FieldList<EnemyView>& EnemyView::Fields() {
    static const Engine::FieldList<EnemyView> fields = Engine::FieldList<EnemyView>("EnemyView")
                                                           .Field("_animations", &EnemyView::_animations)
                                                           .Field("_skinRoot", &EnemyView::_skinRoot)
                                                           .Field("_offscreenIndicatorId", &EnemyView::_offscreenIndicatorId)
                                                           .Field("_offscreenIndicatorIcon", &EnemyView::_offscreenIndicatorIcon);
    return fields;
}

void EnemyView::SetOffscreenIndicator(std::shared_ptr<Core::ScriptableIdAsset> id, std::string icon) {
    _offscreenIndicatorId = std::move(id);
    _offscreenIndicatorIcon = std::move(icon);
}

void EnemyView::OnInit() {
    _flow = GetFlow<EnemyFlow>();
    if (!_flow)
        throw Engine::InvalidOperationException("Enemy view '" + GetGameObject()->Name() + "' is not on an enemy.");
    _navMeshAgent = _flow->NavMeshAgent();
    _skinsPool = &_flow->Resolve<World::GameplayPoolsService>()->Get<EnemySkinsPool>();
    _offscreenIndicatorsService = _flow->Resolve<IEnemyIndicators>();
    // Checked before the pop, so this failure leaves no skin to return.
    if (!_flow->SkinId())
        throw Engine::InvalidOperationException("Enemy '" + _flow->ObjectName() + "' was spawned without a skin id.");

    Engine::GameObject* skin = PoolsExtension::Pop(*_skinsPool, *_flow->SkinId(), true);
    auto* view = skin->GetComponentInChildren<EnemySkinView>(true);
    if (!view) {
        // The skin goes back rather than stay on the enemy half-dressed.
        PoolsExtension::Push(*_skinsPool, *_flow->SkinId(), skin);
        throw Engine::InvalidOperationException("Enemy '" + _flow->ObjectName() + "': skin '" + skin->Name() +
                                                "' has no EnemySkinView.");
    }
    // Stored only once the view is found; a skin already pushed back above is therefore not pushed
    // again by OnClear.
    _skin = skin;
    Engine::Transform* transform = _skin->GetTransform();
    // Without an authored skin root the skin hangs directly under this view's own transform.
    transform->SetParent(_skinRoot ? _skinRoot : GetTransform(), false);
    transform->SetLocalPosition(glm::vec3(0.0f));
    transform->SetLocalRotation(glm::quat(1, 0, 0, 0));
    _skinView = view;
    if (_animations)
        _animations->SetAnimatorProvider(_skinView->AnimatorProvider());
    UpdateOffscreenIndicator(true);
}

void EnemyView::OnClear() {
    UpdateOffscreenIndicator(false);
    if (_skin) {
        // The skin goes back under the id the flow holds now, so that id must stay the same while
        // the skin is worn.
        if (_skinsPool && _flow && _flow->SkinId())
            PoolsExtension::Push(*_skinsPool, *_flow->SkinId(), _skin);
        // OnInit resets position and rotation but not scale, so a scale changed on this enemy
        // would otherwise carry over to the next wearer.
        _skin->GetTransform()->SetLocalScale(glm::vec3(1.0f));
        _skin = nullptr;
        _skinView = nullptr;
    }
    if (_animations)
        _animations->SetAnimatorProvider(nullptr);
}

void EnemyView::UpdateOffscreenIndicator(bool isEnabled) {
    if (!_offscreenIndicatorId || !_offscreenIndicatorsService)
        return;
    if (isEnabled) {
        // An indicator is added only when none is held; enabling again just sets the icon.
        if (_offscreenIndicator == IEnemyIndicators::None)
            _offscreenIndicator = _offscreenIndicatorsService->AddEnemy(_offscreenIndicatorId->Id(), GetTransform());
        if (_offscreenIndicator != IEnemyIndicators::None)
            _offscreenIndicatorsService->SetIcon(_offscreenIndicator, _offscreenIndicatorIcon);
    } else if (_offscreenIndicator != IEnemyIndicators::None) {
        // The handle is reset to None before Remove runs, so a second disable does nothing.
        _offscreenIndicatorsService->Remove(std::exchange(_offscreenIndicator, IEnemyIndicators::None));
    }
}

void EnemyView::LookAt(float x, float z) {
    if (!_flow)
        return;
    // The agent's own rotation is off while the facing is set by hand, and is on afterwards even
    // if it was off before the call.
    if (_navMeshAgent)
        _navMeshAgent->SetUpdateRotation(false);
    Engine::Transform* transform = _flow->GetTransform();
    // The target takes the enemy's own height, so the enemy turns without tilting: at height 2,
    // LookAt(3, 4) faces the point (3, 2, 4).
    transform->LookAt(glm::vec3(x, transform->Position().y, z));
    if (_navMeshAgent)
        _navMeshAgent->SetUpdateRotation(true);
}

} // namespace Tarnvale::Gameplay::Combat
