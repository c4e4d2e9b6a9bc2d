/*
 * Decides whether a world object can be hit, applies the damage and pays its rewards piece by
 * piece. Initialisation resolves the services, loads the config and rolls the reward table;
 * running then subscribes to the health and to the view's state changes. A weapon hit lowers the
 * health first and changes the view's state second, and the state subscription pays from the
 * health it reads at that moment. A state change that carries no weapon pays nothing, which covers
 * hazards and the starting state. Stopping drops the subscriptions but leaves the reward table as
 * it is.
 */
#include "game/combat/targets/WeaponAttackTarget.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/core/RunSeed.h"
#include "engine/physics/BoxCollider.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/combat/health/Health.h"
#include "game/combat/targets/IAttackTargetToasts.h"
#include "game/combat/targets/WeaponAttackTargetView.h"
#include "game/combat/weapons/IWeaponAgent.h"
#include "game/combat/weapons/WeaponFlow.h"
#include "game/consumables/ConsumablesService.h"
#include "game/consumables/TransactionSource.h"
#include "game/consumables/TransactionType.h"
#include "game/core/services/configs/ConfigsServiceExtension.h"
#include "game/player/input/PlayerInputService.h"
#include "game/world/ConfigIdProvider.h"
#include "game/world/WorldObjectFlow.h"
#include "game/world/WorldObjectIdListProvider.h"

namespace Tarnvale::Gameplay::Combat {

namespace {
// One generator serves all default rolls: it is seeded from Engine::RunSeed on the first roll, and
// later rolls continue the same sequence.
int DefaultRoll() {
    static std::mt19937 engine{Engine::RunSeed::Next()};
    return std::uniform_int_distribution<int>(0, 99)(engine);
}
WeaponAttackTarget::Rewards::Roll& RollSource() {
    static WeaponAttackTarget::Rewards::Roll roll = DefaultRoll;
    return roll;
}
} // namespace

WeaponAttackTarget::Rewards::Rewards(const std::vector<Consumables::RewardAmountConfig>& config, const Roll& roll) {
    _rewards.reserve(config.size());
    for (const auto& row : config) {
        // The kAlwaysGiven marker becomes 100, above the highest default roll of 99. A chance of
        // 30 pays for rolls 0 to 29, which is 30 values of 100.
        const int chance = row.Chance == Consumables::RewardAmountConfig::kAlwaysGiven ? 100 : row.Chance;
        // Rolled even for a row that is certain to pay, so the n-th roll belongs to the n-th row
        // whatever the chances are.
        const int rolled = roll();
        _rewards.push_back({row.Name, rolled < chance ? row.Amount : 0, row.Amount});
    }
}

WeaponAttackTarget::Rewards::Reward* WeaponAttackTarget::Rewards::GetReward(const std::string& rewardName) {
    for (auto& reward : _rewards)
        if (reward.Name == rewardName)
            return &reward;
    return nullptr;
}

// The change is signed, so a payment passes a negative amount. An unknown name is ignored, and
// nothing here stops the count at 0: the caller must not take more than is left.
void WeaponAttackTarget::Rewards::ChangeAmount(const std::string& rewardName, int amount) {
    if (auto* reward = GetReward(rewardName))
        reward->Amount += amount;
}

// Affects only tables built afterwards, since a table rolls in its constructor and does not keep
// the source. An empty function restores the default roll.
void WeaponAttackTarget::SetRollForTesting(Rewards::Roll roll) {
    RollSource() = roll ? std::move(roll) : Rewards::Roll(DefaultRoll);
}

const Engine::FieldList<WeaponAttackTarget>& WeaponAttackTarget::Fields() {
    static const Engine::FieldList<WeaponAttackTarget> fields =
        Engine::FieldList<WeaponAttackTarget>("WeaponAttackTarget")
            .Field("_configId", &WeaponAttackTarget::_configId)
            .Field("_weaponTypeIds", &WeaponAttackTarget::_weaponTypeIds)
            .Field("_view", &WeaponAttackTarget::_view)
            .Field("_health", &WeaponAttackTarget::_health);
    return fields;
}

// Copies only the authored pointers. Services, config, subscriptions and rolled rewards start
// empty, so a copy has no rewards until its own OnInit.
WeaponAttackTarget::WeaponAttackTarget(const WeaponAttackTarget& other)
    : World::WorldObjectComponentBase(other),
      _configId(other._configId),
      _weaponTypeIds(other._weaponTypeIds),
      _view(other._view),
      _health(other._health) {}

std::string WeaponAttackTarget::ConfigId() const {
    return _configId ? _configId->Id() : std::string();
}

const std::vector<std::shared_ptr<World::WorldObjectId>>* WeaponAttackTarget::WeaponTypeIds() const {
    return _weaponTypeIds ? &_weaponTypeIds->Objects() : nullptr;
}

bool WeaponAttackTarget::AcceptsWeaponType(const World::WorldObjectId* typeId) const {
    // A target without a list accepts no weapon (and does not stop the search of those near it).
    const auto* types = WeaponTypeIds();
    if (!types || !typeId)
        return false;
    return std::any_of(types->begin(), types->end(),
                       [typeId](const auto& type) { return World::SameWorldObjectId(type.get(), typeId); });
}

void WeaponAttackTarget::OnInit() {
    World::WorldObjectFlow* flow = GetFlow();
    _consumables = flow->Resolve<Consumables::ConsumablesService>();
    _config = Core::ConfigsServiceExtension::Get<WeaponAttackTargetConfig>(*flow->Resolve<Core::IConfigsService>(), ConfigId());
    // Points at the service's data but shares ownership of the service itself, so the catalogue
    // cannot outlive its owner.
    _consumablesData = std::shared_ptr<const Consumables::ConsumablesData>(_consumables, &_consumables->Data());
    _toasts = flow->TryResolve<IAttackTargetToasts>();
    // While the player's input is blocked (a popup, a cutscene) nothing may be hit.
    _isInputBlocked = nullptr;
    // The closure holds the input service weakly and does not prolong its life. Once the service
    // is gone, or if there was none, input counts as not blocked.
    if (auto input = flow->TryResolve<Player::PlayerInputService>())
        _isInputBlocked = [input = std::weak_ptr<Player::PlayerInputService>(input)] {
            const auto held = input.lock();
            return held && held->IsBlocked();
        };
    GetGameObject()->SetLayer(Layer);

    // A reward the catalogue lacks is a data error: named once here, and that row pays nothing.
    std::vector<Consumables::RewardAmountConfig> rows = _config.Rewards;
    for (auto& row : rows)
        if (!_consumablesData->Contains(row.Name)) {
            Engine::Log::Error("Attack target '{}' (config '{}') rewards '{}', which is no consumable of the level: it pays nothing",
                               flow->ObjectName(), ConfigId(), row.Name);
            row.Amount = 0;
        }
    // Built from the edited copy, so _config keeps its authored amounts. Each OnInit replaces the
    // table with a fresh roll.
    _rewards = std::make_unique<Rewards>(rows, RollSource());
    _rewardNames.clear();
    for (const auto& reward : _rewards->GetRewards())
        _rewardNames.push_back(reward.Name);
    _collider = GetGameObject()->GetComponent<Engine::BoxCollider>();
    // Made now: an attacker turning to this target takes a handle to it without allocating.
    GetHandle();
}

void WeaponAttackTarget::OnRun() {
    // Both callbacks capture a bare this, so they must not outlive the component; OnStop ends
    // them.
    _disposable = std::make_unique<Engine::CompositeDisposable>();
    _disposable->Add(_health->HealthProp().AsObservable().Subscribe([this](const float&) { _view->UpdateHealthView(); }));
    _disposable->Add(_view->OnStateChangedAsObservable().Subscribe([this](WeaponFlow* weapon) { GiveRewards(weapon); }));
    _view->ChangeState(_health->HealthProp().Value(), nullptr);
}

void WeaponAttackTarget::OnStop() {
    if (_disposable)
        _disposable->Dispose();
    _disposable.reset();
}

bool WeaponAttackTarget::IsObjectAlive() const {
    return _health && _health->HealthProp().Value() > 0;
}

bool WeaponAttackTarget::CanHit() const {
    return IsObjectAlive() && !(_isInputBlocked && _isInputBlocked());
}

void WeaponAttackTarget::Hit(WeaponFlow& weapon, int hitIndex, bool showNotEnoughLevelIfNeed, int damageMultiplier,
                             glm::vec3 fromPosition) {
    if (!CanHit())
        throw Engine::InvalidOperationException("Can`t hit weapon target " + GetFlow()->IdText());
    // The weapon's level counts from 0 and the config's from 1: a WeaponLevel of 3 is met by an
    // UpgradeLevel of 2.
    if (weapon.UpgradeLevel().Value() >= _config.WeaponLevel - 1) {
        const auto* level = weapon.UpgradeConfigProp().Value();
        const float damage = (level ? level->Damage : 0.0f) * static_cast<float>(damageMultiplier);
        const auto* agent = weapon.GetAgent();
        // Damage has to land before ChangeState below, because GiveRewards reads the health again
        // and pays the whole remainder only when it is already 0.
        _health->ApplyDamage(agent ? agent->GetId() : nullptr, damage);
        // The shown number is rounded up: 2.1 damage shows as 3, while ApplyDamage gets 2.1.
        _view->PlayHitReaction(true, hitIndex, &weapon, static_cast<int>(std::ceil(damage)), true, fromPosition);
        _view->ChangeState(_health->HealthProp().Value(), &weapon);
        return;
    }
    _view->PlayHitReaction(false, 0, &weapon, 0, showNotEnoughLevelIfNeed, fromPosition);
}

void WeaponAttackTarget::HitFromLevel(World::WorldObjectFlow& worldObjectFlow, float damage,
                                      const IKnockbackConfig* knockbackConfig, const Vfx::VfxId& vfxId,
                                      const Audio::SoundId& soundId) {
    if (!CanHit())
        throw Engine::InvalidOperationException("Can`t hit weapon target " + GetFlow()->IdText());
    _health->ApplyDamage(worldObjectFlow.Id(), damage);
    // Halves go to the even neighbour (2.5 shows 2, 3.5 shows 4).
    _view->PlayHitReactionFromLevel(true, worldObjectFlow.GetTransform()->Position(),
                                    static_cast<int>(std::nearbyint(damage)), knockbackConfig, true, vfxId, soundId);
    // Without a weapon nothing is paid now, but the unpaid units stay in the table, so a weapon
    // that later destroys the target still collects them.
    _view->ChangeState(_health->HealthProp().Value(), nullptr);
}

int WeaponAttackTarget::GetReward(const std::string& rewardName) const {
    if (!_rewards)
        return 0;
    for (const auto& reward : _rewards->GetRewards())
        if (reward.Name == rewardName)
            return reward.Amount;
    return 0;
}

void WeaponAttackTarget::GiveRewards(WeaponFlow* weapon) {
    if (!_rewards || _rewards->GetRewards().empty() || !weapon)
        return;
    const float health = _health->HealthProp().Value();
    const int states = _view->StatesCount();
    const float fraction = _health->MaxHealth() > 0 ? std::clamp(health / _health->MaxHealth(), 0.0f, 1.0f) : 0.0f;
    // Rounding up keeps the index above 0 until the health runs out: with 4 states, 1 of 100
    // health gives ceil(0.03) = 1.
    const int stateIndex = static_cast<int>(std::ceil(fraction * static_cast<float>(states - 1)));
    const glm::vec3 from = GetFlow()->GetTransform()->Position() + glm::vec3(0, 2, 0);
    const auto* agent = weapon->GetAgent();
    const glm::vec3 to = agent && agent->Transform() ? agent->Transform()->Position() : from;
    for (const auto& reward : _rewards->GetRewards()) {
        const int share = stateIndex > 0 && states > 1
                              ? static_cast<int>(std::ceil(static_cast<float>(reward.MaxAmount) / static_cast<float>(states - 1)))
                              : 1;
        // With a MaxAmount of 10 and 4 states the share is ceil(10 / 3) = 4. Three state changes
        // above 0 health pay 4, 4 and 1, since the last unit is held back, and the destruction
        // pays the remaining 1. A target destroyed in one hit pays all 10 at once. A failed roll
        // has 0 units left, which gives -1 or 0 here and is skipped.
        const int amount = health <= 0 ? reward.Amount : std::min(share, reward.Amount - 1);
        if (amount < 1)
            continue;
        const std::string name = reward.Name;
        // Booked before the toasts and the payment, so GetReward already reports the lower count
        // to whatever they trigger.
        _rewards->ChangeAmount(name, -amount);
        if (_toasts)
            if (const auto* data = _consumablesData->GetData(name))
                for (int i = 0; i < amount; ++i)
                    _toasts->ShowConsumableFlyToast(data->Id()->GetGuid(), from, to);
        GiveAmount(name, amount);
    }
}

void WeaponAttackTarget::GiveAmount(const std::string& rewardName, int amount) {
    const auto* data = _consumablesData->GetData(rewardName);
    if (!data)
        return;
    // One transaction carries the whole amount, unlike the toasts, which are shown per unit. The
    // target's object name is recorded as the source.
    _consumables->ChangeAmount(*data->Id(), amount, Consumables::TransactionSource(GetFlow()->GetGameObject()->Name(), Consumables::TransactionType::Weapon));
}

} // namespace Tarnvale::Gameplay::Combat
