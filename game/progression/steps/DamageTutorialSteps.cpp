/*
 * Runs three tutorial steps that end when health in the world drops: one given object to a
 * threshold, any one target of a weapon type to a threshold, or a number of listed objects to
 * zero. Every step is a single coroutine sub-step that finds its objects, shows the screen, arrow
 * and indicator for one of them, then suspends in a wait that tests health values. The two steps
 * over several targets share weapon lookups that read the player's weapon levels through a
 * replaceable function, and that function must be set or resolved before they run. Target lists
 * are sorted by distance from the player, so the nearest one gets the markers.
 */
#include "game/progression/steps/DamageTutorialSteps.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>

#include <glm/geometric.hpp>

#include "engine/async/Awaiters.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Resolver.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"
#include "game/combat/health/Health.h"
#include "game/combat/inventory/PlayerInventoryService.h"
#include "game/combat/targets/WeaponAttackTarget.h"
#include "game/combat/upgrades/UpgradeFlow.h"
#include "game/combat/weapons/WeaponInfo.h"
#include "game/combat/weapons/WeaponsData.h"
#include "game/persistence/catalogue/ValuePersistentComponents.h"
#include "game/progression/StepTargetScope.h"
#include "game/world/IPlayerWorldObject.h"
#include "game/world/WorldObjectFlow.h"
#include "game/world/WorldObjectIdAsset.h"
#include "game/world/WorldObjectsService.h"

namespace Tarnvale::Gameplay::Tutorial {

namespace {

/// A watched health: a destroyed owner counts as dead, so the step never reads a freed object.
struct WatchedHealth {
    Engine::Handle<Engine::Component> Handle;
    Combat::Health* Health = nullptr;
    Engine::Transform* Target = nullptr;

    explicit WatchedHealth(Combat::Health& health, Engine::Transform* target)
        : Handle(health.GetHandle()), Health(&health), Target(target) {}
    // The handle is asked before Health is touched, because the raw pointer dangles once the
    // component is gone. The 0 it then yields also meets a threshold of 0, so a wait for death
    // ends on destruction too.
    float Value() const { return Handle.IsDestroyed() ? 0.0f : Health->HealthProp().Value(); }
};

/// Ascending and stable, so equal distances keep the registry's order.
template <typename T, typename Position>
void SortByDistance(std::vector<T>& items, const glm::vec3& from, Position position) {
    std::stable_sort(items.begin(), items.end(), [&](const T& a, const T& b) {
        // Compares full 3D distance, so height counts. The strict comparison is what
        // std::stable_sort requires: equal distances give false both ways and keep their order.
        return glm::distance(from, position(a)) < glm::distance(from, position(b));
    });
}

// Turns an authoring gap, either no asset or an asset without an id, into an error naming the step
// and the field. The returned reference points into the asset, so it must not outlive the asset's
// id.
const World::WorldObjectId& RequireId(const std::shared_ptr<World::WorldObjectIdAsset>& asset, const std::string& path,
                                      const char* field) {
    if (!asset || !asset->Id())
        throw Engine::InvalidOperationException("Step '" + path + "': " + field + " is not set.");
    return *asset->Id();
}

} // namespace

// ---- The player's weapons -------------------------------------------------------------------

void StepWeapons::ResolveWeapons(Engine::IResolver& resolver) {
    // The catalogue and the level function are filled independently, so a value set earlier
    // survives even when the other one still has to be resolved.
    if (!_weapons)
        _weapons = resolver.TryResolve<Combat::WeaponsData>();
    if (_level)
        return;
    // Without an inventory the level function stays empty and LevelOf answers 0, which the queries
    // below read as owning no weapon.
    std::shared_ptr<Combat::PlayerInventoryService> inventory = resolver.TryResolve<Combat::PlayerInventoryService>();
    if (!inventory)
        return;
    // Holds the inventory weakly, so the function stored in the step does not prolong the
    // service's life. After the service is gone it reports 0.
    _level = [inventory = std::weak_ptr(inventory)](const World::WorldObjectId& typeId) {
        auto service = inventory.lock();
        if (!service)
            return 0;
        const std::optional<Combat::WeaponInfo> info = service->GetWeaponUpgradeInfo(typeId);
        if (!info || !info->Upgrade)
            return 0;
        // The stored level counts from 0 and the returned one from 1, which leaves 0 free to mean
        // not owned: a stored 0 becomes 1, a stored 2 becomes 3.
        return info->Upgrade->UpgradeLevelPersistence().Value() + 1;
    };
}

std::optional<std::vector<Combat::WeaponAttackTarget*>> StepWeapons::GetWeaponAttackTargets(
    const World::WorldObjectsService& world, const World::WorldObjectId& weaponTypeId) const {
    const int level = LevelOf(weaponTypeId);
    // Nullopt and an empty list mean different things to callers: here the weapon is missing,
    // while an empty list says it is owned but nothing can be hit at present.
    if (level < 1)
        return std::nullopt;
    std::vector<Combat::WeaponAttackTarget*> targets;
    for (World::WorldObjectFlow* flow : world.GetObjects()) {
        Combat::WeaponAttackTarget* target = nullptr;
        if (!flow->TryGet(target))
            continue;
        const Combat::Health* health = target->GetHealth();
        // Drops targets without a health or already at zero, so a broken object still in the
        // registry is not offered again.
        if (health && health->HealthProp().Value() > 0 && target->CanDamage(level))
            targets.push_back(target);
    }
    return targets;
}

std::shared_ptr<World::WorldObjectId> StepWeapons::GetWeaponTypeIdByWorldObjectId(const World::WorldObjectsService& world,
                                                                                    const World::WorldObjectId& id) const {
    if (!_weapons)
        return nullptr;
    for (const Combat::WeaponData& weapon : _weapons->GetDataList()) {
        // Skips catalogue entries without an id or not owned. The first match wins, so catalogue
        // order decides when several owned weapons would be accepted.
        if (!weapon.TypeId() || LevelOf(*weapon.TypeId()) < 1)
            continue;
        World::WorldObjectFlow* flow = world.GetObject(id);
        Combat::WeaponAttackTarget* target = nullptr;
        if (flow && flow->TryGet(target) && target->AcceptsWeaponType(weapon.TypeId().get()))
            return weapon.TypeId();
    }
    return nullptr;
}

// ---- One object ---------------------------------------------------------------------------

const Engine::FieldList<DamageTutorialStep>& DamageTutorialStep::Fields() {
    using S = DamageTutorialStep;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("DamageTutorialStep")
                                                   .Base(TutorialStepBase::Fields())
                                                   .Field("_worldObjectId", &S::_worldObjectId)
                                                   .Field("_info", &S::_info)
                                                   .Field("_healtLeft", &S::_healtLeft);
    return fields;
}

// Answers null for a missing asset or an empty id instead of throwing as RequireId does, so an
// unfinished step can be inspected. The pointer is borrowed from the asset.
const World::WorldObjectId* DamageTutorialStep::TargetId() const {
    return _worldObjectId && _worldObjectId->Id() ? _worldObjectId->Id().get() : nullptr;
}

std::vector<TutorialSubStep> DamageTutorialStep::CreateSubSteps(Engine::CancellationToken ct) {
    // The lambda keeps a raw this and its own copy of the token, so the step must outlive the
    // sub-step it hands out.
    return {[this, ct] { return DamageWorldObjectAsync(ct); }};
}

Engine::Task<> DamageTutorialStep::DamageWorldObjectAsync(Engine::CancellationToken ct) {
    // A missing id throws here, before anything is awaited. The id is copied into a new shared
    // pointer because the lookup takes shared ownership and RequireId gives only a reference.
    auto id = std::make_shared<World::WorldObjectId>(RequireId(_worldObjectId, Path(), "_worldObjectId"));
    World::WorldObjectFlow* flow = co_await GetObjectAsync<World::WorldObjectFlow>(id, ct);
    Combat::Health* health = nullptr;
    if (!flow->TryGet(health))
        throw Engine::InvalidOperationException("Step '" + Path() + "': '" + flow->ObjectName() + "' has no Health.");
    Engine::Transform* target = flow->GetTransform();
    // Sent after the object and its Health are found, so a step that throws above reports no
    // start.
    SendStepStartAnalytics(&_info);
    ShowScreen(_info, target, false, nullptr);

    // A local of the coroutine, so it lives in the coroutine's frame across the wait below and is
    // destroyed when the body is left.
    StepTargetScope scope(*this);
    scope.ShowArrow(target, _info.ArrowPositionY()).ShowIndicator(target, _info.Icon());
    if (_info.FocusOnStart())
        FocusTargetAsync(target);
    const WatchedHealth watched(*health, target);
    const auto threshold = static_cast<float>(_healtLeft);
    // The bound is inclusive: with 30 left to reach, 30.0 ends the wait and 30.5 does not. The
    // reference to the local stays valid during suspension because both live in the coroutine
    // frame.
    auto low = [&watched, threshold] { return watched.Value() <= threshold; };
    co_await Engine::WaitUntil(low, ct);
}

// ---- Any target of a weapon type ------------------------------------------------------------

const Engine::FieldList<DamageAnyTutorialStep>& DamageAnyTutorialStep::Fields() {
    using S = DamageAnyTutorialStep;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("DamageAnyTutorialStep")
                                                   .Base(TutorialStepBase::Fields())
                                                   .Field("_upgradeLevel", &S::_upgradeLevel)
                                                   .Field("_weaponTypeId", &S::_weaponTypeId)
                                                   .Field("_info", &S::_info)
                                                   .Field("_healthLeft", &S::_healthLeft);
    return fields;
}

const World::WorldObjectId* DamageAnyTutorialStep::WeaponTypeId() const {
    return _weaponTypeId && _weaponTypeId->Id() ? _weaponTypeId->Id().get() : nullptr;
}

std::vector<TutorialSubStep> DamageAnyTutorialStep::CreateSubSteps(Engine::CancellationToken ct) {
    return {[this, ct] { return DamageWorldObjectAsync(ct); }};
}

std::optional<std::vector<Combat::WeaponAttackTarget*>> DamageAnyTutorialStep::Candidates(const Engine::Transform& player) const {
    std::optional<std::vector<Combat::WeaponAttackTarget*>> targets =
        StepWeapons::GetWeaponAttackTargets(*World(), RequireId(_weaponTypeId, Path(), "_weaponTypeId"));
    if (!targets)
        return targets;
    // Asks for the exact configured level, on top of the CanDamage test already applied: with
    // _upgradeLevel 2, targets configured for 1 or 3 are dropped.
    std::erase_if(*targets, [this](const Combat::WeaponAttackTarget* target) { return target->Config().WeaponLevel != _upgradeLevel; });
    SortByDistance(*targets, player.Position(), [](const Combat::WeaponAttackTarget* target) { return target->GetTransform()->Position(); });
    return targets;
}

Engine::Task<> DamageAnyTutorialStep::DamageWorldObjectAsync(Engine::CancellationToken ct) {
    auto* player = dynamic_cast<World::WorldObjectFlow*>(co_await GetObjectFirstAsync<World::IPlayerFlow>(ct));
    std::optional<std::vector<Combat::WeaponAttackTarget*>> targets = Candidates(*player->GetTransform());
    // Not owning the weapon finishes the step at once, whereas an empty list goes on to the wait.
    if (!targets)
        co_return;
    // None qualifies while the weapon is below the level or the matching targets are all broken.
    auto qualifies = [this, player, &targets] {
        // Rebuilds the list on each test, so the one left after the wait matches the current
        // registry, weapon level and player position. Losing the weapon meanwhile also ends the
        // wait.
        targets = Candidates(*player->GetTransform());
        return !targets || !targets->empty();
    };
    co_await Engine::WaitUntil(qualifies, ct);
    if (!targets)
        co_return;

    // The wait ended with a list that is not empty, so front() exists, and sorting made it the
    // nearest target. It alone gets the markers, though damage to another candidate counts too.
    Engine::Transform* target = targets->front()->GetFlow()->GetTransform();
    ShowScreen(_info, target, false, nullptr);
    SendStepStartAnalytics(&_info);
    StepTargetScope scope(*this);
    scope.ShowArrow(target, _info.ArrowPositionY()).ShowIndicator(target, _info.Icon());
    if (_info.FocusOnStart())
        FocusTargetAsync(target);

    // Fixes the watched set now. Targets that would qualify later are not added, and those
    // destroyed later read as 0 through their handle.
    std::vector<WatchedHealth> watched;
    for (Combat::WeaponAttackTarget* attackTarget : *targets) {
        Combat::Health* health = nullptr;
        if (attackTarget->GetFlow()->TryGet(health))
            watched.emplace_back(*health, attackTarget->GetFlow()->GetTransform());
    }
    const auto threshold = static_cast<float>(_healthLeft);
    auto anyLow = [&watched, threshold] {
        // One target is enough: with a threshold of 20 and healths 50, 20 and 80, the second ends
        // the step.
        return std::any_of(watched.begin(), watched.end(), [threshold](const WatchedHealth& w) { return w.Value() <= threshold; });
    };
    co_await Engine::WaitUntil(anyLow, ct);
}

// ---- Listed objects destroyed ---------------------------------------------------------------

const Engine::FieldList<DamageAnyByIdTutorialStep>& DamageAnyByIdTutorialStep::Fields() {
    using S = DamageAnyByIdTutorialStep;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("DamageAnyByIdTutorialStep")
                                                   .Base(TutorialStepBase::Fields())
                                                   .Field("_ids", &S::_ids)
                                                   .Field("_deadCount", &S::_deadCount)
                                                   .Field("_info", &S::_info);
    return fields;
}

std::vector<TutorialSubStep> DamageAnyByIdTutorialStep::CreateSubSteps(Engine::CancellationToken ct) {
    return {[this, ct] { return DamageWorldObjectAsync(ct); }};
}

Engine::Task<> DamageAnyByIdTutorialStep::DamageWorldObjectAsync(Engine::CancellationToken ct) {
    SendStepStartAnalytics(&_info);
    auto* player = dynamic_cast<World::WorldObjectFlow*>(co_await GetObjectFirstAsync<World::IPlayerFlow>(ct));

    // Matches by GUID, so different id objects for the same world object still compare equal.
    // Objects without an id and unset list entries match nothing.
    auto listed = [this](const World::WorldObjectFlow* flow) {
        const World::WorldObjectId* id = flow->TryGetId();
        return id && std::any_of(_ids.begin(), _ids.end(), [id](const auto& asset) {
                   return asset && asset->Id() && asset->Id()->GetGuid() == id->GetGuid();
               });
    };
    std::vector<World::WorldObjectFlow*> flows;
    // Walks the registry rather than the list, so an id listed twice does not add its object
    // twice, and an id with no registered object is left out without waiting for it.
    for (World::WorldObjectFlow* flow : World()->GetObjects())
        if (listed(flow))
            flows.push_back(flow);
    SortByDistance(flows, player->GetTransform()->Position(),
                   [](const World::WorldObjectFlow* flow) { return flow->GetTransform()->Position(); });
    std::vector<WatchedHealth> healthTargets;
    for (World::WorldObjectFlow* flow : flows) {
        Combat::Health* health = nullptr;
        // Objects already dead at the start are left out and do not count towards the required
        // number.
        if (flow->TryGet(health) && health->HealthProp().Value() > 0)
            healthTargets.emplace_back(*health, flow->GetTransform());
    }
    if (healthTargets.empty())
        co_return;

    // The weapon type comes from the first listed id, not from the nearest object. It is set
    // before ShowScreen, which receives the same info.
    if (!_ids.empty() && _ids.front() && _ids.front()->Id())
        _info.SetWorldObjectId(StepWeapons::GetWeaponTypeIdByWorldObjectId(*World(), *_ids.front()->Id()));
    Engine::Transform* first = healthTargets.front().Target;
    ShowScreen(_info, first, false, nullptr);
    // Declared outside the loop, so the indicator scope spans the whole step, while the arrow gets
    // a new scope in each pass.
    StepTargetScope indicator(*this);
    indicator.ShowIndicator(first, _info.Icon());
    if (_info.FocusOnStart())
        FocusTargetAsync(first);

    // Capped at the living targets: a count of 5 with 3 alive asks for 3. As a pass removes one
    // entry and lowers the count by one, front() has an element in every pass. A count of 0 or
    // less skips the loop.
    int currentDead = std::min(_deadCount, static_cast<int>(healthTargets.size()));
    std::size_t deadIndex = 0;
    // The first dead entry in the start-time order; two deaths of one frame end two passes.
    auto anyDead = [&healthTargets, &deadIndex] {
        // Scans the whole list, so killing an object other than the one under the arrow also
        // counts.
        for (std::size_t i = 0; i < healthTargets.size(); ++i)
            if (healthTargets[i].Value() <= 0) {
                deadIndex = i;
                return true;
            }
        return false;
    };
    while (currentDead >= 1) {
        Engine::Transform* target = healthTargets.front().Target;
        StepTargetScope arrow(*this);
        arrow.ShowArrow(target, _info.ArrowPositionY());
        SetFocusTarget(target);
        co_await Engine::WaitUntil(anyDead, ct);
        // Erasing keeps the order of the rest. With A, B and C, the death of B gives index 1 and
        // leaves A and C, so the next pass points at A again; the death of A would move the arrow
        // to B.
        healthTargets.erase(healthTargets.begin() + static_cast<std::ptrdiff_t>(deadIndex));
        --currentDead;
    }
}

} // namespace Tarnvale::Gameplay::Tutorial
