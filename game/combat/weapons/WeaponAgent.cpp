/*
 * Keeps the player's owned weapons and decides each frame which one is in hand. OnInit builds the
 * owned list from the save or the default weapon, with a record of each weapon's type, priority
 * and reach; OnRun then starts a loop that steps the running turn and searches. A pass gathers the
 * hittable targets around the carrier, walks the weapons by priority and swaps them through the
 * factory when the choice changes. PlayWeaponHit and ClearWeaponHit drive the hit animation and
 * start or end the turn that the loop advances. OnInit has to come first, as the loop works with
 * what it resolves.
 */
#include "game/combat/weapons/WeaponAgent.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/async/Awaiters.h"
#include "engine/async/PlayerLoop.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/Rotation.h"
#include "engine/scene/Transform.h"
#include "game/interaction/animation/CreatureAnimations.h"
#include "game/combat/targets/WeaponAttackTarget.h"
#include "game/combat/targets/WeaponAttackTargetView.h"
#include "game/combat/upgrades/UpgradeFlow.h"
#include "game/combat/weapons/WeaponAttackAnimations.h"
#include "game/combat/weapons/WeaponAttackBase.h"
#include "game/combat/weapons/WeaponFlow.h"
#include "game/combat/weapons/WeaponUpgradeConfig.h"
#include "game/combat/weapons/WeaponsData.h"
#include "game/combat/weapons/WeaponsFactory.h"
#include "game/core/services/configs/ConfigJson.h"
#include "game/core/services/configs/ConfigsServiceExtension.h"
#include "game/interaction/hits/SphereCastProvider.h"
#include "game/persistence/LevelPersistenceService.h"
#include "game/persistence/PersistenceServiceExtension.h"
#include "game/persistence/catalogue/CombatPersistentComponents.h"
#include "game/player/PlayerMotion.h"
#include "game/world/ConfigIdProvider.h"
#include "game/world/WorldObjectFlow.h"
#include "game/world/WorldObjectIdProvider.h"
#include "game/world/WorldObjectsService.h"

namespace Tarnvale::Gameplay::Combat {

void FromConfigJson(const nlohmann::json& record, WeaponTargetsSearchConfig& config) {
    Core::ConfigJson::Read(record, "SearchRadius", config.SearchRadius);
}

// Lists the same six fields that the copy constructor carries over; a new authored field belongs
// in both.
const Engine::FieldList<WeaponAgent>& WeaponAgent::Fields() {
    static const Engine::FieldList<WeaponAgent> fields = Engine::FieldList<WeaponAgent>("WeaponAgent")
                                                             .Field("_defaultWeaponId", &WeaponAgent::_defaultWeaponId)
                                                             .Field("_searchConfigId", &WeaponAgent::_searchConfigId)
                                                             .Field("_weaponAttackTargetView", &WeaponAgent::_weaponAttackTargetView)
                                                             .Field("_attackAnchor", &WeaponAgent::_attackAnchor)
                                                             .Field("_rangeAttackAnchor", &WeaponAgent::_rangeAttackAnchor)
                                                             .Field("_weaponSlots", &WeaponAgent::_weaponSlots);
    return fields;
}

WeaponAgent::WeaponAgent() = default;

// Copies the authored setup alone. Services, owned weapons, the equipped weapon and the search
// start empty in the copy, which fills them through its own OnInit and OnRun.
WeaponAgent::WeaponAgent(const WeaponAgent& other)
    : WeaponAgentBase(other),
      _defaultWeaponId(other._defaultWeaponId),
      _searchConfigId(other._searchConfigId),
      _weaponAttackTargetView(other._weaponAttackTargetView),
      _attackAnchor(other._attackAnchor),
      _rangeAttackAnchor(other._rangeAttackAnchor),
      _weaponSlots(other._weaponSlots) {}

WeaponAgent::~WeaponAgent() {
    // Covers an agent destroyed without OnStop: the loop works on this object, so its token is
    // cancelled here. After OnStop the pointer is already null.
    if (_run) {
        _run->Cancel();
        _run->Dispose();
    }
}

void WeaponAgent::OnInit() {
    World::WorldObjectFlow* flow = GetFlow();
    _world = flow->Resolve<World::WorldObjectsService>();
    const auto configs = flow->Resolve<Core::IConfigsService>();
    _weaponsFactory = flow->Resolve<WeaponsFactory>();
    _weaponsData = flow->Resolve<WeaponsData>();
    _animations = flow->Get<CreatureAnimations>();
    _playerMotion = flow->Get<Player::PlayerMotion>();
    if (!_animations || !_playerMotion)
        throw Engine::InvalidOperationException("The weapon carrier of '" + flow->ObjectName() +
                                                "' needs CreatureAnimations and PlayerMotion on its object.");

    auto& storage = *flow->Resolve<Persistence::LevelPersistenceService>();
    _allWeaponsPersistence =
        Persistence::PersistenceServiceExtension::GetOrAddComponent<Persistence::WeaponsPersistentComponent>(storage, *flow->Id());
    _allWeaponIds.clear();
    _infos.clear();
    // The default weapon is only for an empty saved list. A list whose names are all unknown
    // leaves the carrier without weapons.
    if (!_allWeaponsPersistence->Weapons.empty()) {
        // A name the catalogue no longer knows is skipped; the saved list keeps it.
        for (const auto& name : _allWeaponsPersistence->Weapons) {
            const auto* data = _weaponsData->GetData(name);
            if (!data) {
                Engine::Log::Warning("Weapon carrier '{}' owns the saved weapon '{}', which is not in the level's catalogue: skipped",
                                     flow->ObjectName(), name);
                continue;
            }
            // A weapon saved twice joins once.
            if (!IsWeaponId(*data->Id()))
                _allWeaponIds.push_back(data->Id());
        }
    } else if (_defaultWeaponId && _defaultWeaponId->Id()) {
        if (const auto* data = _weaponsData->GetData(*_defaultWeaponId->Id())) {
            _allWeaponIds.push_back(data->Id());
            // Once the name is in the list, the next init that finds it there takes the branch
            // above.
            _allWeaponsPersistence->Weapons.push_back(data->Name());
        }
    }
    _selfAttackTarget = flow->Get<WeaponAttackTarget>();
    _searchConfig = Core::ConfigsServiceExtension::Get<WeaponTargetsSearchConfig>(
        *configs, _searchConfigId ? _searchConfigId->Id() : std::string());
    for (const auto& id : _allWeaponIds)
        if (const auto* data = _weaponsData->GetData(*id))
            _infos.push_back({data->Id(), data->TypeId(), data->Priority(), ReachOf(*id)});
    // Comes after the last push to _infos, because the order holds pointers into that vector and
    // growth may move its elements.
    RebuildOrder();
    // clear() in SearchPass keeps this capacity from frame to frame.
    _candidates.reserve(Interaction::SphereCastProvider::MaxColliders);
}

float WeaponAgent::ReachOf(const World::WorldObjectId& weaponId) const {
    // The next raise's record (stored + 1), taken once when the weapon joins.
    auto* upgrade = _world->GetObject<UpgradeFlow>(weaponId);
    // Without an upgrade flow, or without a record for its level, the reach is 0, and
    // CanEquipWeapon then passes only a target at distance zero.
    if (!upgrade)
        return 0;
    const auto config = Core::ConfigsServiceExtension::Get<WeaponUpgradeConfig>(*GetFlow()->Resolve<Core::IConfigsService>(),
                                                                                 upgrade->ConfigId());
    const auto* record = UpgradeFlow::GetLevelUpgradeConfig<WeaponUpgradeLevelConfig>(config.Upgrade, upgrade->GetLevel());
    return record ? record->SearchRadius : 0;
}

// Has to follow each change to _infos or _allWeaponIds, since a push may move the records that
// _order points to. Walking the owned ids rather than the records leaves out a removed weapon,
// whose record stays behind.
void WeaponAgent::RebuildOrder() {
    _order.clear();
    for (const auto& id : _allWeaponIds) {
        const auto it = std::find_if(_infos.begin(), _infos.end(), [&](const Owned& o) { return o.id->Equals(*id); });
        if (it != _infos.end())
            _order.push_back(&*it);
    }
    // Equal priorities keep their acquisition order: weapons that joined with priorities 1, 3, 3
    // are tried second, third, first.
    std::stable_sort(_order.begin(), _order.end(), [](const Owned* a, const Owned* b) { return a->priority > b->priority; });
}

void WeaponAgent::OnRun() {
    // Each run needs a fresh source, since a cancelled one stays cancelled.
    _run = std::make_unique<Engine::CancellationTokenSource>();
    RunSearchAsync(_run->Token()).Forget();
}

// Ends the loop and the turn but leaves the weapon equipped; OnClear destroys it.
void WeaponAgent::OnStop() {
    if (_run) {
        _run->Cancel();
        _run->Dispose();
        _run.reset();
    }
    StopTurn();
}

void WeaponAgent::OnClear() {
    if (_weapon) {
        _animations->ClearWeaponHit(false, false);
        _weaponsFactory->Destroy(*_weapon);
        _weapon = nullptr;
    }
}

Engine::Task<> WeaponAgent::RunSearchAsync(Engine::CancellationToken ct) {
    _search = std::make_unique<Interaction::SphereCastProvider>(*GetFlow()->Resolve<Engine::PhysicsScene>());
    // Nothing is searched inside OnRun itself; the first pass comes a frame later.
    co_await Engine::NextFrame(ct);
    while (!ct.IsCancellationRequested()) {
        if (_turning)
            if (Engine::PlayerLoop* loop = Engine::PlayerLoop::CurrentOnMainThread())
                TurnStep(loop->DeltaTime());
        SearchPass();
        co_await Engine::NextFrame(ct);
    }
}

void WeaponAgent::TurnStep(float deltaTime) {
    Engine::Transform* owner = GetFlow()->GetTransform();
    // The live target while it stands (a creature moves); where it was last seen once it died,
    // went back to its pool or was destroyed.
    if (WeaponAttackTarget* target = _turnTarget.Get(); target && target->IsObjectAlive() && target->GetGameObject()->ActiveInHierarchy())
        _turnAt = target->GetTransform()->Position();
    glm::vec3 d = _turnAt - owner->Position();
    // Without the height the owner turns about the vertical only and stays upright before a higher
    // or lower target.
    d.y = 0.0f;
    const float length = std::sqrt(d.x * d.x + d.z * d.z);
    // On top of the target there is no direction to face, and the division by length below would
    // break down.
    if (length <= 1e-5f) {
        _playerMotion->SetTargetDirrection(glm::vec3(0.0f));
        return;
    }
    const glm::quat from = owner->Rotation();
    glm::quat to = Engine::Rotation::LookRotation(d);
    // The short way round.
    if (glm::dot(from, to) < 0.0f)
        to = -to;
    // A share of the remaining turn, not a fixed angle: at speed 10 and a frame of 0.02 s, t is
    // 0.2, so a fifth of what is left is covered and the turn slows as it closes in. The cap stops
    // a long frame from overshooting: 10 * 0.3 = 3 becomes 1.
    const float t = std::min(1.0f, _turnSpeed * deltaTime);
    // The blend of two unit quaternions is generally shorter than unit length, so it is normalized
    // before it serves as a rotation.
    owner->SetRotation(glm::normalize(glm::lerp(from, to, t)));
    _playerMotion->SetTargetDirrection(d / length);
}

// Also clears the fight state when no turn is running. The old _turnAt and _turnSpeed may stay, as
// PlayWeaponHit sets both before the next turn.
void WeaponAgent::StopTurn() {
    _turning = false;
    _turnTarget = {};
    _playerMotion->SetFight(false);
}

void WeaponAgent::SearchPass() {
    const glm::vec3 origin = GetTransform()->Position();
    _candidates.clear();
    // The carrier's own target may lie inside the sphere, so it is dropped along with those that
    // can't be hit now.
    for (auto* hit : _search->CalcHits<WeaponAttackTarget>(origin, _searchConfig.SearchRadius, WeaponAttackTarget::Layer, true))
        if (hit != _selfAttackTarget && hit->CanHit())
            _candidates.push_back(hit);
    const Owned* chosen = nullptr;
    // The first weapon that passes wins. Say one of priority 5 reaches 2 and one of priority 3
    // reaches 8, and both accept a single target at distance 6: the first fails 36 <= 4, the
    // second passes 36 <= 64 and is chosen.
    for (const Owned* owned : _order) {
        // Only the first accepting candidate is measured for a weapon, so the order CalcHits
        // returns decides which target stands for it.
        const auto it = std::find_if(_candidates.begin(), _candidates.end(),
                                     [owned](const WeaponAttackTarget* t) { return t->AcceptsWeaponType(owned->typeId.get()); });
        if (CanEquipWeapon(it != _candidates.end() ? *it : nullptr, owned->reach)) {
            chosen = owned;
            break;
        }
    }
    if (!chosen) {
        TryUnequipWeapon();
        return;
    }
    // An unchanged choice leaves the equipped weapon alone, so its attack runs on across passes.
    if (!_weapon || !_weapon->Id()->Equals(*chosen->id)) {
        // Has to precede EquipWeapon, which overwrites _weapon and would lose the old one
        // undestroyed.
        TryUnequipWeapon();
        EquipWeapon(*chosen->id);
    }
}

bool WeaponAgent::CanEquipWeapon(const WeaponAttackTarget* target, float searchRadius) const {
    if (!target)
        return false;
    const glm::vec3 origin = GetTransform()->Position();
    // Measuring to the nearest point of the box lets a large target count from its edge rather
    // than its centre.
    const glm::vec3 point =
        target->Collider() ? target->Collider()->ClosestPointOnBounds(origin) : target->GetTransform()->Position();
    const glm::vec3 d = point - origin;
    // Comparing squares saves the root, and the limit itself counts as in reach: a reach of 3
    // takes the offset (2, 2, 0) with 8 <= 9 and refuses (3, 1, 0) with 10.
    return d.x * d.x + d.y * d.y + d.z * d.z <= searchRadius * searchRadius;
}

void WeaponAgent::EquipWeapon(const World::WorldObjectId& weaponId) {
    // While a hit animation still plays, nothing is created; _weapon stays null and the next pass
    // that chooses a weapon tries again.
    if ((_weapon && _weapon->Id()->Equals(weaponId)) || _animations->IsWeaponHit().Value())
        return;
    _weapon = _weaponsFactory->Create(weaponId, this, -1);
}

void WeaponAgent::TryUnequipWeapon() {
    if (!_weapon)
        return;
    // Has to run before Destroy, because it reads FullBodyAnim from the equipped weapon.
    ClearWeaponHit();
    _weaponsFactory->Destroy(*_weapon);
    _weapon = nullptr;
}

// The owned list and the saved names are checked separately, so a repeated add changes neither.
// The name goes into the persistent component, but no save is started here.
void WeaponAgent::AddWeapon(const WeaponData& data) {
    if (!IsWeaponId(*data.Id())) {
        _allWeaponIds.push_back(data.Id());
        _infos.push_back({data.Id(), data.TypeId(), data.Priority(), ReachOf(*data.Id())});
        RebuildOrder();
    }
    auto& saved = _allWeaponsPersistence->Weapons;
    if (std::find(saved.begin(), saved.end(), data.Name()) == saved.end())
        saved.push_back(data.Name());
}

bool WeaponAgent::TryAddWeapon(const std::string& weaponName) {
    // Answers false before OnInit has resolved the catalogue. A weapon already owned still gives
    // true.
    const auto* data = _weaponsData ? _weaponsData->GetData(weaponName) : nullptr;
    if (!data)
        return false;
    AddWeapon(*data);
    return true;
}

bool WeaponAgent::TryAddWeapon(const World::WorldObjectId& weaponId) {
    const auto* data = _weaponsData ? _weaponsData->GetData(weaponId) : nullptr;
    if (!data)
        return false;
    AddWeapon(*data);
    return true;
}

void WeaponAgent::RemoveWeapon(const World::WorldObjectId& weaponId) {
    const auto* data = _weaponsData->GetData(weaponId);
    // An id unknown to the catalogue changes nothing, and the equipped weapon stays too.
    if (!data)
        return;
    const auto it = std::find_if(_allWeaponIds.begin(), _allWeaponIds.end(), [&](const auto& id) { return id->Equals(weaponId); });
    if (it != _allWeaponIds.end()) {
        _allWeaponIds.erase(it);
        RebuildOrder();
    }
    auto& saved = _allWeaponsPersistence->Weapons;
    if (const auto name = std::find(saved.begin(), saved.end(), data->Name()); name != saved.end()) {
        saved.erase(name);
        // Started only when a name really left the list; nothing here waits for it to finish.
        GetFlow()->Resolve<Persistence::LevelPersistenceService>()->SaveAsync().Forget();
    }
    // Whatever is equipped goes; the search equips again next frame if it can.
    if (_weapon) {
        _weapon->Stop();
        _weaponsFactory->Destroy(*_weapon);
        _weapon = nullptr;
        ClearWeaponHit();
    }
}

std::shared_ptr<World::WorldObjectId> WeaponAgent::GetWeaponByTypeFirstOrDefault(const World::WorldObjectId& weaponType) const {
    for (const auto& id : _allWeaponIds)
        if (const auto* data = _weaponsData->GetData(*id); data && data->TypeId() && data->TypeId()->Equals(weaponType))
            return id;
    return nullptr;
}

bool WeaponAgent::IsWeaponId(const World::WorldObjectId& weaponId) const {
    return std::any_of(_allWeaponIds.begin(), _allWeaponIds.end(), [&](const auto& id) { return id->Equals(weaponId); });
}

World::IWeaponAttack* WeaponAgent::CurrentWeaponAttack() const {
    return _weapon ? _weapon->Get<WeaponAttackBase>() : nullptr;
}

std::shared_ptr<const World::WorldObjectId> WeaponAgent::GetId() const {
    return GetFlow() ? GetFlow()->Id() : nullptr;
}

// An index outside the list falls back to the carrier's own transform: with two slots, 0 and 1
// give slots, while -1 and 2 give the fallback.
Engine::Transform* WeaponAgent::GetSlot(int index) const {
    return index >= 0 && static_cast<size_t>(index) < _weaponSlots.size() ? _weaponSlots[static_cast<size_t>(index)] : GetTransform();
}

void WeaponAgent::PlayWeaponHit(const std::vector<WeaponAttackTarget*>& targets, float rotationSpeed, bool rotateToTarget) {
    // Without a usable first target a turn already running goes on unchanged.
    if (rotateToTarget && !targets.empty() && targets.front()) {
        _turning = true;
        _turnTarget = targets.front()->GetHandleAs<WeaponAttackTarget>();
        // Gives TurnStep a place to face even if the target is gone before the first step.
        _turnAt = targets.front()->GetTransform()->Position();
        _turnSpeed = rotationSpeed;
        _playerMotion->SetFight(true);
    }
    if (!_weapon)
        return;
    auto* attack = _weapon->Get<WeaponAttackBase>();
    WeaponAttackAnimations* clips = nullptr;
    _weapon->TryGet(clips);
    // A weapon without clips of its own passes null here.
    _animations->PlayWeaponHit(_weapon->Id().get(), attack && attack->FullBodyAnim(), clips ? clips->AttackAnimation() : nullptr);
}

// With nothing equipped the full-body flag goes out as false, and the turn is stopped all the
// same.
void WeaponAgent::ClearWeaponHit() {
    WeaponAttackBase* attack = _weapon ? _weapon->Get<WeaponAttackBase>() : nullptr;
    _animations->ClearWeaponHit(true, attack && attack->FullBodyAnim());
    StopTurn();
}

Engine::Observable<Engine::Unit> WeaponAgent::OnWeaponHitAsObservable() const {
    return _animations->OnWeaponHitAsObservable();
}

Engine::Observable<Engine::Unit> WeaponAgent::OnWeaponHitEndAsObservable() const {
    return _animations->OnWeaponHitEndAsObservable();
}

// Counts as standing still until OnInit has found the PlayerMotion.
bool WeaponAgent::IsMoving() const {
    return _playerMotion && _playerMotion->IsMoving().Value();
}

} // namespace Tarnvale::Gameplay::Combat
