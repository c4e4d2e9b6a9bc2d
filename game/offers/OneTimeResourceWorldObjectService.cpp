/*
 * Drops a reward pickup when a watched world object loses its health, and saves which ones are
 * used up. Init loads the config, pickup pool and save component; RunAsync waits for the player,
 * then starts one WatchAsync per qualifying object. That task runs ProcessResource, which waits
 * for the health to reach zero, has SpawnPickupView fly a pooled pickup to its landing point, and
 * opens the popup each time the player steps in. Taking and eviction both end in ResourceUsed,
 * which cancels the task's token source and marks its record.
 */
#include "game/offers/OneTimeResourceWorldObjectService.h"

#include <algorithm>
#include <array>
#include <exception>
#include <utility>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/async/Awaiters.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenTypes.h"
#include "engine/tween/Tweens.h"
#include "game/combat/health/Health.h"
#include "game/consumables/ConsumableData.h"
#include "game/consumables/ConsumablesData.h"
#include "game/consumables/RewardAmountConfig.h"
#include "game/core/ids/GuidFromObject.h"
#include "game/core/pools/level/OneTimeResourcePickupPool.h"
#include "game/core/services/configs/ConfigsServiceExtension.h"
#include "game/core/services/configs/IConfigsService.h"
#include "game/offers/OneTimeWorldObjectView.h"
#include "game/offers/PickupOneTimeResourceFlow.h"
#include "game/offers/PickupOneTimeResourceView.h"
#include "game/persistence/LevelPersistenceService.h"
#include "game/persistence/PersistenceServiceExtension.h"
#include "game/persistence/PersistentObject.h"
#include "game/persistence/catalogue/ResourcePersistentComponents.h"
#include "game/presentation/audio/SoundService.h"
#include "game/presentation/toasts/ToastsService.h"
#include "game/presentation/vfx/VfxService.h"
#include "game/interaction/visuals/WorldObjectResourceFlow.h"
#include "game/world/IPlayerWorldObject.h"
#include "game/world/WorldObjectsService.h"
#include "game/world/pools/GameplayPoolsService.h"

namespace Tarnvale::Gameplay::OneTimeResource::WorldObject {

namespace {
constexpr double kUpdateSeconds = OneTimeResourceWorldObjectService::UpdateInterval / 1000.0;
constexpr float kFlightSeconds = 1.0f;
constexpr float kFlightRise = 4.0f;
constexpr float kToastRise = 2.0f;

bool Contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

OneTimeWorldObjectView* ViewOf(World::WorldObjectFlow& flow) {
    return flow.GetGameObject()->GetComponent<OneTimeWorldObjectView>();
}
} // namespace

OneTimeResourceWorldObjectService::OneTimeResourceWorldObjectService(
    std::shared_ptr<World::WorldObjectsService> world, std::shared_ptr<Consumables::ConsumablesData> consumablesData,
    std::shared_ptr<World::GameplayPoolsService> pools, std::shared_ptr<Toasts::ToastsService> toasts,
    std::shared_ptr<Audio::SoundService> sound, std::shared_ptr<Vfx::VfxService> vfx,
    std::shared_ptr<Core::IConfigsService> configs, std::shared_ptr<Persistence::LevelPersistenceService> level,
    Consumable::OneTimeResourceArgs args)
    : _world(std::move(world)), _consumablesData(std::move(consumablesData)), _pools(std::move(pools)),
      _toasts(std::move(toasts)), _sound(std::move(sound)), _vfx(std::move(vfx)), _configs(std::move(configs)),
      _level(std::move(level)), _args(std::move(args)) {}

OneTimeResourceWorldObjectService::~OneTimeResourceWorldObjectService() = default;

// The key comes from the object's name alone, so a restart finds the record written before as long
// as the name stays the same. Two objects with one name share one record.
std::string OneTimeResourceWorldObjectService::RecordKey(const std::string& name) {
    return Core::GuidFromObject::CalcGuidFromName(name).ToString();
}

void OneTimeResourceWorldObjectService::Init() {
    _on = false;
    _worldObjectResources.clear();
    // Misauthored offers must not stop the level from loading: the level runs without them.
    try {
        _config = Core::ConfigsServiceExtension::Get<Consumable::OneTimeResourceConfig>(*_configs, _args.ConfigId);
        // The pool lookup sits in the same try as the config, so an exception from it also
        // switches the offers off instead of reaching the caller.
        _pickupPool = &_pools->Get<Pools::OneTimeResourcePickupPool>();
    } catch (const std::exception& e) {
        Engine::Log::Error("#OneTimeResourceWorldObjectService is off: {}", e.what());
        return;
    }
    if (!_args.ResourceOneTimeId) {
        Engine::Log::Error("#OneTimeResourceWorldObjectService is off: no ResourceOneTimeId");
        return;
    }
    auto object = Persistence::PersistenceServiceExtension::GetOrCreate(*_level, _args.ResourceOneTimeId->Id());
    _persistentComponent = object->GetOrAdd<Persistence::ResourceWorldObjectPersistentComponent>();
    if (!_persistentComponent->Resources)
        _persistentComponent->Resources.emplace();
    _on = true;
}

// Evicted pickups count as well as taken ones, because ResourceUsed marks both.
int OneTimeResourceWorldObjectService::TakenCount() const {
    if (!_persistentComponent || !_persistentComponent->Resources)
        return 0;
    const auto& records = *_persistentComponent->Resources;
    return static_cast<int>(std::count_if(records.begin(), records.end(), [](const auto& record) { return record.Pickupped; }));
}

// Tasks keep an index and not a reference, because another object's push_back may move the
// records. The index stays right since this class only appends.
Persistence::WorldObjectResourceRV& OneTimeResourceWorldObjectService::RecordAt(std::size_t index) const {
    return (*_persistentComponent->Resources)[index];
}

// Needs _playerFlow, which RunAsync has set before it starts the watchers.
glm::vec3 OneTimeResourceWorldObjectService::PlayerPosition() const {
    return _playerFlow->GetTransform()->Position();
}

Engine::Task<> OneTimeResourceWorldObjectService::RunAsync(Engine::CancellationToken ct) {
    if (!_on)
        co_return;
    while (!_playerFlow) {
        _playerFlow = dynamic_cast<World::WorldObjectFlow*>(_world->FindFirstOrDefault<World::IPlayerFlow>());
        co_await Engine::Delay(kUpdateSeconds, ct);
    }
    _worldObjects.clear();
    // The set is fixed at this point: objects that appear or become active later get no watcher.
    // RunAsync ends once the tasks are started, and they go on under ct.
    for (auto* flow : _world->GetObjects<Interaction::WorldObjectResourceFlow>())
        if (auto* view = ViewOf(*flow); view && view->OneTimeResourceActive())
            _worldObjects.push_back(flow);
    for (auto* flow : _worldObjects)
        WatchAsync(flow, ct).Forget();
}

Engine::Task<> OneTimeResourceWorldObjectService::WatchAsync(World::WorldObjectFlow* worldObject, Engine::CancellationToken ct) {
    try {
        while (!worldObject->IsInited())
            co_await Engine::Yield(ct);
        // Linked to ct, so the level's token cancels it as well as ResourceUsed. It is shared
        // because the granted callback and the entry in _worldObjectResources hold it beside this
        // task.
        auto cts = std::make_shared<Engine::CancellationTokenSource>(
            Engine::CancellationTokenSource::CreateLinkedTokenSource(ct, Engine::CancellationToken()));
        const ResourceUsedCallback granted = [this, cts](int amount, Consumable::PickupOneTimeResourceView* view,
                                                         const Consumables::ConsumableData& consumable, std::size_t record) {
            if (_toasts && view && consumable.Id()) {
                const glm::vec3 from = view->Position() + glm::vec3(0.0f, kToastRise, 0.0f);
                for (int i = 0; i < std::min(amount, _config.MaxFlyups); ++i)
                    _toasts->ShowConsumableFlyToast(consumable.Id()->GetGuid(), from, PlayerPosition(), {});
            }
            ResourceUsed(view, record, *cts, false);
        };
        // Cancellation is the normal end of a used pickup, so it is caught here and the Dispose
        // below still runs. The outer catch covers the wait for IsInited.
        try {
            co_await ProcessResource(*ViewOf(*worldObject), *worldObject, cts, granted);
        } catch (const Engine::OperationCanceledException&) {
        }
        cts->Dispose();
    } catch (const Engine::OperationCanceledException&) {
    }
}

// Runs one object's offer from its record to the popup. An object whose record is already marked
// Pickupped ends here and drops nothing more.
Engine::Task<> OneTimeResourceWorldObjectService::ProcessResource(const Consumable::IOneTimeResourceStep& resourseInfo,
                                                                  World::WorldObjectFlow& worldObject,
                                                                  std::shared_ptr<Engine::CancellationTokenSource> cts,
                                                                  const ResourceUsedCallback& resourceUsed) {
    const std::string name = worldObject.GetGameObject()->Name();
    const std::string key = RecordKey(name);
    auto& records = *_persistentComponent->Resources;
    auto found = std::find_if(records.begin(), records.end(), [&key](const auto& record) { return record.Guid == key; });
    if ((found != records.end() && found->Pickupped) || !resourseInfo.Rewards())
        co_return;
    std::vector<Consumable::OneTimeResourceReward> rewards = *resourseInfo.Rewards();
    std::erase_if(rewards, [this](const auto& reward) { return !Contains(_config.ResourceTypes, reward.Name); });
    if (rewards.empty())
        co_return;
    // Just the first reward of an offered kind drops, in its full amount and without a look at
    // what the player holds. With rewards A, B, C and the types B and C, that is B.
    const Consumable::OneTimeResourceReward offered = rewards.front();
    const glm::vec3 landing = resourseInfo.Position().second;
    std::size_t record = static_cast<std::size_t>(found - records.begin());
    // An existing record is left as it is; the offer comes from the object's current rewards, not
    // from the saved Name and Amount.
    if (found == records.end()) {
        Persistence::WorldObjectResourceRV made;
        made.Guid = key;
        made.Name = offered.Name;
        made.Amount = offered.Amount;
        records.push_back(made);
        record = records.size() - 1;
    }
    const Consumables::ConsumableData* consumable = _consumablesData->GetData(offered.Name);
    if (!consumable) {
        Engine::Log::Error("#OneTimeResourceWorldObjectService {} offers {}, which the level's consumables lack", name, offered.Name);
        co_return;
    }
    Combat::Health* health = worldObject.GetGameObject()->GetComponent<Combat::Health>();
    if (!health) {
        Engine::Log::Error("#OneTimeResourceWorldObjectService {} carries an offer but has no Health", name);
        co_return;
    }
    const Engine::CancellationToken ct = cts->Token();
    // An object that already has no health passes at once, so when one loads destroyed with its
    // pickup untaken, the pickup is dropped again.
    while (health->HealthProp().Value() > 0.0f)
        co_await Engine::Yield(ct);

    EvictFarthest();
    Consumable::PickupOneTimeResourceView* view =
        co_await SpawnPickupView(*consumable, worldObject.GetTransform()->Position(), landing, ct);
    // The wait above covers the flight, so a pickup enters the list only after landing and cannot
    // be evicted in the air.
    _worldObjectResources.push_back({view, record, cts});

    const Core::ScriptableId rewardAdId = _args.RewardAdId ? _args.RewardAdId->Id() : Core::ScriptableId();
    while (!ct.IsCancellationRequested()) {
        const int amount = offered.Amount;
        co_await view->WaitEnter(ct);
        Consumables::RewardAmountConfig reward;
        reward.Name = consumable->Name();
        reward.Amount = amount;
        // The lambda copies resourceUsed, which is a reference parameter here, so the popup's
        // callback does not depend on this task's frame.
        view->ShowPopup(rewardAdId, *_consumablesData, {reward}, _config.Price, kPlacement,
                        [resourceUsed, amount, view, consumable, record] { resourceUsed(amount, view, *consumable, record); });
        // When the popup grants the reward, ResourceUsed cancels ct, and this wait then ends the
        // task with the exception that WatchAsync catches.
        co_await view->WaitExit(ct);
        view->HidePopup();
        co_await Engine::Yield(ct);
    }
}

// A MaxDestroyResources of zero or less means no limit. With 3 and three entries, the one farthest
// from the player goes before the new pickup spawns; with two entries nothing happens.
void OneTimeResourceWorldObjectService::EvictFarthest() {
    if (_config.MaxDestroyResources <= 0 || static_cast<int>(_worldObjectResources.size()) < _config.MaxDestroyResources)
        return;
    const glm::vec3 player = PlayerPosition();
    std::size_t farthest = 0;
    // Below every real distance, so the first entry is chosen even when the player stands right on
    // it.
    float farthestDistance = -1.0f;
    for (std::size_t i = 0; i < _worldObjectResources.size(); ++i) {
        const float distance = glm::distance(_worldObjectResources[i].View->Position(), player);
        if (distance > farthestDistance) {
            farthest = i;
            farthestDistance = distance;
        }
    }
    // A copy, because after the erase a reference would point at another entry or past the end. It
    // also keeps the token source alive for ResourceUsed.
    const Entry evicted = _worldObjectResources[farthest];
    _worldObjectResources.erase(_worldObjectResources.begin() + static_cast<std::ptrdiff_t>(farthest));
    ResourceUsed(evicted.View, evicted.Record, *evicted.Cts, true);
}

// forceDeactive is true for an eviction and false for a taken pickup, so the sound and effect
// belong to eviction, while taking has shown its toasts in the granted callback.
void OneTimeResourceWorldObjectService::ResourceUsed(Consumable::PickupOneTimeResourceView* pickUpView, std::size_t record,
                                                     Engine::CancellationTokenSource& cts, bool forceDeactive) {
    if (forceDeactive && pickUpView) {
        if (_sound)
            _sound->RequestSoundPlay(_args.CollectSoundId);
        if (_vfx)
            _vfx->PlayOnce(_args.CollectVFXId, pickUpView->Position(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
    // WatchAsync may have ended and disposed the source already; then there is no task left to
    // cancel.
    if (!cts.IsDisposed() && !cts.IsCancellationRequested())
        cts.Cancel();
    // Eviction marks the record too, so an evicted pickup does not come back after a restart.
    RecordAt(record).Pickupped = true;
    if (pickUpView) {
        pickUpView->Deactivate();
        // The cancelled task no longer reaches its own HidePopup, so the popup is closed here.
        pickUpView->HidePopup();
    }
}

// Registers the pooled object's flow with the world and returns the view once the flight is over.
// A template without the flow or view throws, and as that is no cancellation, it passes through
// the catches in WatchAsync.
Engine::Task<Consumable::PickupOneTimeResourceView*> OneTimeResourceWorldObjectService::SpawnPickupView(
    const Consumables::ConsumableData& consumableData, glm::vec3 startPosition, glm::vec3 targetPosition,
    Engine::CancellationToken ct) {
    Engine::GameObject* object = _pickupPool->Pop(true);
    auto* flow = object ? object->GetComponent<Consumable::PickupOneTimeResourceFlow>() : nullptr;
    auto* view = object ? object->GetComponent<Consumable::PickupOneTimeResourceView>() : nullptr;
    if (!flow || !view)
        throw Engine::InvalidOperationException("#OneTimeResourceWorldObjectService the pickup pool's template has no "
                                                "PickupOneTimeResourceFlow with its view");
    _world->AddObject(*flow);
    Engine::Transform* transform = object->GetTransform();
    transform->SetPosition(startPosition);
    view->Active(consumableData);
    // The trigger stays off while the pickup flies: passing over the player would count as an
    // entry with no exit after it, and the popup would never open where it lands.
    auto* trigger = object->GetComponentInChildren<Engine::Collider>(true);
    if (trigger)
        trigger->SetEnabled(false);
    // The path goes by way of a point 4 above the midpoint: from (0, 1, 0) to (4, 3, 0) the
    // midpoint is (2, 2, 0) and the pickup passes (2, 6, 0).
    glm::vec3 middle = (startPosition + targetPosition) * 0.5f;
    middle.y += kFlightRise;
    const std::array<glm::vec3, 3> path{startPosition, middle, targetPosition};
    Engine::Sequence flight = Engine::Tweens::NewSequence();
    flight.Append(Engine::Tweens::Path(transform, path, kFlightSeconds, Engine::PathType::CatmullRom).SetEase(Engine::Ease::InOutSine));
    // Join runs the turn alongside the path, so the whole flight lasts 1 s and not 2.
    flight.Join(Engine::Tweens::Rotate(transform, glm::vec3(0.0f, 270.0f, 0.0f), kFlightSeconds, Engine::RotateMode::FastBeyond360)
                    .SetEase(Engine::Ease::InOutSine));
    co_await flight.AwaitAsync(ct);
    // Comes before the return, so the trigger works again by the time ProcessResource waits for an
    // entry.
    if (trigger)
        trigger->SetEnabled(true);
    co_return view;
}

} // namespace Tarnvale::Gameplay::OneTimeResource::WorldObject
