/*
 * Places reward pickups for the current tutorial step and saves those still pending. Init gathers
 * the config, spots, tutorial flow and save component, and sets _on, without which RunAsync does
 * nothing. RunAsync waits for the player, restores saved offers, then loops SelectAsync, which
 * retires the oldest pickup over the limit and builds an offer for a step without one. An offer is
 * a StatusView in _currentViews; each of its consumables gets a ProcessResource task, which
 * ResourceUsed ends when the pickup is taken or retired.
 */
#include "game/offers/OneTimeResourceService.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include <fmt/format.h>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/async/Awaiters.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/scene/Transform.h"
#include "game/consumables/ConsumableData.h"
#include "game/consumables/ConsumablesData.h"
#include "game/consumables/ConsumablesService.h"
#include "game/core/ids/Guid.h"
#include "game/core/services/configs/ConfigsServiceExtension.h"
#include "game/core/services/configs/IConfigsService.h"
#include "game/offers/PickupOneTimeResourceFlow.h"
#include "game/offers/PickupOneTimeResourceView.h"
#include "game/persistence/LevelPersistenceService.h"
#include "game/persistence/PersistenceServiceExtension.h"
#include "game/persistence/PersistentObject.h"
#include "game/presentation/audio/SoundService.h"
#include "game/presentation/toasts/ToastsService.h"
#include "game/presentation/vfx/VfxService.h"
#include "game/progression/TutorialFlow.h"
#include "game/progression/TutorialStepBase.h"
#include "game/progression/TutorialStepContext.h"
#include "game/progression/offers/IOneTimeResourceStep.h"
#include "game/world/IPlayerWorldObject.h"
#include "game/world/WorldObjectsService.h"

namespace Tarnvale::Gameplay::OneTimeResource::Consumable {

namespace {
// The double divisor keeps the fraction: 100 / 1000.0 is 0.1 s, where whole-number division would
// give 0.
constexpr double kUpdateSeconds = OneTimeResourceService::UPDATE_INTERVAL / 1000.0;

bool Contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}
} // namespace

OneTimeResourceService::OneTimeResourceService(std::shared_ptr<Consumables::ConsumablesData> consumablesData,
                                               std::shared_ptr<Core::IConfigsService> configs,
                                               std::shared_ptr<World::WorldObjectsService> world,
                                               std::shared_ptr<Consumables::ConsumablesService> consumables,
                                               std::shared_ptr<Toasts::ToastsService> toasts,
                                               std::shared_ptr<Persistence::LevelPersistenceService> level,
                                               std::shared_ptr<Audio::SoundService> sound, std::shared_ptr<Vfx::VfxService> vfx,
                                               OneTimeResourceArgs args)
    : _consumablesData(std::move(consumablesData)), _configs(std::move(configs)), _world(std::move(world)),
      _consumables(std::move(consumables)), _toasts(std::move(toasts)), _level(std::move(level)), _sound(std::move(sound)),
      _vfx(std::move(vfx)), _args(std::move(args)) {}

OneTimeResourceService::~OneTimeResourceService() {
    Dispose();
}

// _on goes false first and true only on the last line, so each early return leaves the service off
// and RunAsync then ends at once.
void OneTimeResourceService::Init() {
    _currentViews.clear();
    _on = false;
    // A level whose offers are misauthored still loads, with no offers.
    try {
        _config = Core::ConfigsServiceExtension::Get<OneTimeResourceConfig>(*_configs, _args.ConfigId);
    } catch (const std::exception& e) {
        Engine::Log::Error("#OneTimeResourceService is off: {}", e.what());
        return;
    }
    _views.clear();
    for (auto* flow : _world->GetObjects<PickupOneTimeResourceFlow>())
        if (auto* view = flow->GetGameObject()->GetComponent<PickupOneTimeResourceView>())
            _views.push_back(view);
    auto flows = _world->GetObjects<Utils::Tutorial::TutorialFlow>();
    if (flows.empty()) {
        Engine::Log::Error("#OneTimeResourceService is off: the level has no TutorialFlow");
        return;
    }
    _tutorialFlow = flows.front();
    if (!_args.ResourceOneTimeId) {
        Engine::Log::Error("#OneTimeResourceService is off: no ResourceOneTimeId");
        return;
    }
    auto object = Persistence::PersistenceServiceExtension::GetOrCreate(*_level, _args.ResourceOneTimeId->Id());
    _persistentComponent = object->GetOrAdd<Persistence::ResourcePersistentComponent>();
    // A component with no list yet gets an empty one, since Restore and TryBuildOffer dereference
    // ResourceRVs unchecked.
    if (!_persistentComponent->ResourceRVs)
        _persistentComponent->ResourceRVs.emplace();
    _on = true;
}

int OneTimeResourceService::SavedCount() const {
    return _persistentComponent && _persistentComponent->ResourceRVs ? static_cast<int>(_persistentComponent->ResourceRVs->size()) : 0;
}

Engine::Task<> OneTimeResourceService::RunAsync(Engine::CancellationToken ct) {
    if (!_on)
        co_return;
    // Polls until some world object is an IPlayerFlow. The delay also follows the successful
    // search, so one 0.1 s wait comes before the offers start even when the player is already
    // there.
    while (!_playerFlow) {
        for (auto* flow : _world->GetObjects())
            if (dynamic_cast<World::IPlayerFlow*>(flow)) {
                _playerFlow = flow;
                break;
            }
        co_await Engine::Delay(kUpdateSeconds, ct);
    }
    if (_views.empty())
        co_return;
    // Pickups do not share spots, so the level needs at least MaxResources of them: 4 with 3 spots
    // throws. This comes before Restore, so the saved records stay as they are.
    if (_config.MaxResources > static_cast<int>(_views.size()))
        throw Engine::ArgumentOutOfRangeException(
            fmt::format("OneTimeResources should be not less then MaxResources from config {}, current amount is {}",
                        _config.MaxResources, _views.size()));
    Restore(ct);
    while (!ct.IsCancellationRequested())
        co_await SelectAsync(ct);
}

// Each record becomes a StatusView of its own with a single consumable, even when several records
// share a MissionId. Using the MissionId as Id lets HasOffer see the restored offer, so its step
// gets no second one.
void OneTimeResourceService::Restore(Engine::CancellationToken ct) {
    auto& records = *_persistentComponent->ResourceRVs;
    for (std::size_t i = 0; i < records.size();) {
        const auto record = records[i];
        const Consumables::ConsumableData* data = _consumablesData->GetData(record.Name);
        if (!data || !data->Id()) {
            // One stale record must not cost the level all its offers for good.
            Engine::Log::Error("#OneTimeResourceService dropped the saved offer {} of {}: no consumable {}", record.Id,
                               record.MissionId, record.Name);
            // i stays put after the erase because the next record slides into its place: with B
            // stale in A, B, C, the erase at 1 moves C to 1, and the next round reads it.
            records.erase(records.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        ++i;
        auto statusView = std::make_shared<StatusView>(_playerFlow, std::pair<bool, glm::vec3>(true, record.GetPosition()));
        statusView->Id = record.MissionId;
        statusView->SetValueFromFieldValue = record.SetValueFromField;
        statusView->FieldAmountValue = record.FieldAmount;
        statusView->Consumables.push_back(
            std::make_shared<ConsumableStatus>(_persistentComponent, record, *data->Id(), record.Amount));
        _currentViews.push_back(statusView);
        ProcessMission(ct, statusView).Forget();
    }
}

// Used offers count too: only Init empties _currentViews, so a step whose offer was taken or
// retired gets no other in the same run.
bool OneTimeResourceService::HasOffer(const std::string& id) const {
    return std::any_of(_currentViews.begin(), _currentViews.end(), [&](const auto& view) { return view->Id == id; });
}

Engine::Task<> OneTimeResourceService::SelectAsync(Engine::CancellationToken ct) {
    auto* context = _tutorialFlow->CurrentTutorialStepContext();
    if (!context || !context->Step()) {
        co_await Engine::Delay(kUpdateSeconds, ct);
        co_return;
    }
    RetireOldest();
    // A step without an offer waits out the configured delay first. The step may change meanwhile,
    // which is why TryBuildOffer asks for the context again instead of getting it from here.
    if (!HasOffer(context->Step()->UniqueId()))
        co_await Engine::Delay(_config.Delay, ct);
    TryBuildOffer(ct);
    co_await Engine::Delay(kUpdateSeconds, ct);
}

// Retires at most one pickup per pass, the live one with the earliest spawn time. The limit is
// applied after the fact: with MaxResources 2, a third pickup may go live, and a later pass takes
// the oldest away.
void OneTimeResourceService::RetireOldest() {
    int live = 0;
    ConsumableStatus* oldest = nullptr;
    for (const auto& view : _currentViews)
        for (const auto& consumable : view->Consumables)
            if (consumable->Live()) {
                ++live;
                if (!oldest || consumable->SpawnTime() < oldest->SpawnTime())
                    oldest = consumable.get();
            }
    if (live > _config.MaxResources && oldest)
        ResourceUsed(*oldest);
}

bool OneTimeResourceService::TryBuildOffer(Engine::CancellationToken ct) {
    auto* context = _tutorialFlow->CurrentTutorialStepContext();
    Tutorial::TutorialStepBase* step = context ? context->Step() : nullptr;
    auto* asker = dynamic_cast<IOneTimeResourceStep*>(step);
    // A null step makes asker null too, so step is dereferenced in HasOffer only once it is known
    // to exist.
    if (!asker || !asker->OneTimeResourceActive() || !asker->Rewards() || HasOffer(step->UniqueId()))
        return false;
    auto statusView = std::make_shared<StatusView>(_playerFlow, asker->Position());
    statusView->Id = step->UniqueId();
    const auto rewards = *asker->Rewards();
    if (!rewards.empty()) {
        if (auto* fixed = dynamic_cast<IOneTimeResourceOverride*>(step); fixed && fixed->SetValueFromField()) {
            statusView->SetValueFromFieldValue = true;
            statusView->FieldAmountValue = fixed->FieldAmount();
        }
        // Turns a missing consumable or a failed amount lookup into one InvalidOperationException
        // that names the reward. SelectRewards finishes before the loop below saves its first
        // record, so a throw here leaves nothing half saved.
        const auto held = [this](const std::string& name) {
            const Consumables::ConsumableData* data = _consumablesData->GetData(name);
            try {
                if (!data || !data->Id())
                    throw Engine::KeyNotFoundException(name);
                return _consumables->GetAmountProp(*data->Id()).Value();
            } catch (const std::exception&) {
                const std::string message = "#OneTimeResourceService reward " + name + " not found in consumableDatas";
                Engine::Log::Error(message);
                throw Engine::InvalidOperationException(message);
            }
        };
        // The offer's point goes into its records at once: an offer left unplaced (the level left
        // during the delay, or no free spot) comes back there, not at the origin.
        const glm::vec3 point = statusView->GetPosition();
        for (const auto& reward : SelectRewards(rewards, _config, held)) {
            Persistence::ResourceRVPersistent record;
            record.Id = Core::Guid::NewGuid().ToString();
            record.MissionId = statusView->Id;
            record.Name = reward.Name;
            record.Amount = reward.Amount;
            record.SetValueFromField = statusView->SetValueFromFieldValue;
            record.FieldAmount = statusView->FieldAmountValue;
            record.PositionX = point.x;
            record.PositionY = point.y;
            record.PositionZ = point.z;
            _persistentComponent->ResourceRVs->push_back(record);
            // GetData is dereferenced unchecked because SelectRewards has called held for every
            // reward, and held throws when the data or its id is missing.
            statusView->Consumables.push_back(std::make_shared<ConsumableStatus>(
                _persistentComponent, record, *_consumablesData->GetData(reward.Name)->Id(), reward.Amount));
        }
    }
    // An offer with nothing selected is dropped before it enters _currentViews, so HasOffer stays
    // false and a later pass tries again.
    if (statusView->Consumables.empty())
        return false;
    _currentViews.push_back(statusView);
    ProcessMission(ct, statusView).Forget();
    return true;
}

// Starts the offer's pickups one after another without waiting for them to be taken. Three
// consumables mean two delays, with none after the last. Cancelling during a delay leaves the rest
// unplaced, but their records were saved when the offer was built.
Engine::Task<> OneTimeResourceService::ProcessMission(Engine::CancellationToken ct, std::shared_ptr<StatusView> current) {
    try {
        const auto consumables = current->Consumables;
        for (std::size_t i = 0; i < consumables.size(); ++i) {
            ProcessResource(current, consumables[i]).Forget();
            if (i + 1 < consumables.size())
                co_await Engine::Delay(_config.Delay, ct);
        }
    } catch (const Engine::OperationCanceledException&) {
    }
}

// Runs one pickup from the search for a spot until it is used up. The waits take the consumable's
// token, so ResourceUsed can end this task by cancelling it, and the cancellation is swallowed as
// the normal end.
Engine::Task<> OneTimeResourceService::ProcessResource(std::shared_ptr<StatusView> statusView,
                                                       std::shared_ptr<ConsumableStatus> current) {
    const auto ct = current->TokenSource().Token();
    try {
        const Consumables::ConsumableData* data = _consumablesData->GetData(current->ConsumableId());
        const glm::vec3 point = statusView->GetPosition();
        PickupOneTimeResourceView* view = GetPickupView(point);
        while (!view) {
            // The flag belongs to the whole service and is not reset, so the warning is logged
            // once and not at every retry.
            if (!_loggedNoSpot)
                Engine::Log::Warning("#OneTimeResourceService no free spot for {}: placed once one frees", data->Name());
            _loggedNoSpot = true;
            co_await Engine::Delay(kUpdateSeconds, ct);
            view = GetPickupView(point);
        }
        // The record keeps the wanted point, not the chosen spot's position, so after a restart
        // the nearest free spot is searched again from the same point.
        if (auto* record = current->ResourcePersistent()) {
            record->PositionX = point.x;
            record->PositionY = point.y;
            record->PositionZ = point.z;
        }
        // SetView reserves the spot, since GetPickupView skips views held by running offers. No
        // wait lies between finding the spot and this line, so on the main thread no other offer
        // can take it in between.
        current->SetView(view);
        current->SetSpawnTime();
        while (!current->Stopped()) {
            // Worked out anew each round, before the player steps in; the popup and Grant both get
            // this same value.
            const int amount = OfferedAmount(*statusView, *current);
            view->Active(*data);
            co_await view->WaitEnter(ct);
            Consumables::RewardAmountConfig reward;
            reward.Name = data->Name();
            reward.Amount = amount;
            view->ShowPopup(_args.RewardAdId ? _args.RewardAdId->Id() : Core::ScriptableId(), *_consumablesData, {reward},
                            _config.Price, kPlacement, [this, current, amount] { Grant(*current, amount); });
            co_await view->WaitExit(ct);
            view->HidePopup();
            co_await Engine::Yield(ct);
        }
    } catch (const Engine::OperationCanceledException&) {
    }
}

// With needs of 10 wood and 5 stone and 12 wood and 2 stone held, only stone is short and becomes
// a candidate. With 5 stone held nothing is short, and wood, the first reward, stands in. held is
// asked before the kind is checked, so it sees every name.
std::vector<OneTimeResourceReward> OneTimeResourceService::SelectRewards(const std::vector<OneTimeResourceReward>& rewards,
                                                                       const OneTimeResourceConfig& config,
                                                                       const std::function<int(const std::string&)>& held) {
    std::vector<OneTimeResourceReward> candidates;
    for (const auto& reward : rewards)
        if (held(reward.Name) < reward.Amount && Contains(config.ResourceTypes, reward.Name))
            candidates.push_back(reward);
    if (candidates.empty() && !rewards.empty())
        candidates.push_back(rewards.front());
    // A negative MaxResourcesPerMission counts as 0; cast unclamped to size_t it would become a
    // huge limit and let every candidate through.
    const std::size_t count = std::min<std::size_t>(std::max(config.MaxResourcesPerMission, 0), candidates.size());
    candidates.resize(count);
    // The fallback is offered only when it is of an offered kind.
    std::erase_if(candidates, [&config](const auto& reward) { return !Contains(config.ResourceTypes, reward.Name); });
    return candidates;
}

// An amount set from the step's field wins outright. Otherwise the shortfall is offered, but no
// less than the share: a need of 10 at 30 % gives at least 3, so holding 2 offers 8 and holding 8
// offers 3. An extra gets the bare share, whatever is held.
int OneTimeResourceService::OfferedAmount(const StatusView& statusView, const ConsumableStatus& current) const {
    if (statusView.SetValueFromField())
        return statusView.FieldAmount();
    const int need = current.MaxAmountToCollect();
    const auto [share, isExtra] = GetPercentage(current.ConsumableId());
    // Single precision as the shares are authored: 30 % of 5 is just below 1.5 and gives 1.
    const float product = share * static_cast<float>(need);
    // In the default rounding mode nearbyint takes halves to the even number: 50 % of 5 is 2.5 and
    // gives 2.
    const int least = static_cast<int>(std::nearbyint(product));
    if (isExtra)
        return least;
    const int held = _consumables->GetAmountProp(current.ConsumableId()).Value();
    return std::max(need - held, least);
}

// The first extra with the consumable's name wins; a consumable without data falls back to the
// general share.
std::pair<float, bool> OneTimeResourceService::GetPercentage(const Consumables::ConsumablePersistenceId& consumableId) const {
    const Consumables::ConsumableData* data = _consumablesData->GetData(consumableId);
    if (data)
        for (const auto& extra : _config.Extras)
            if (extra.Name == data->Name())
                return {static_cast<float>(extra.MinPercentage) * 0.01f, true};
    return {static_cast<float>(_config.MinPercentage) * 0.01f, false};
}

PickupOneTimeResourceView* OneTimeResourceService::GetPickupView(const glm::vec3& position) const {
    PickupOneTimeResourceView* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (auto* view : _views) {
        if (view->IsOnTrigger())
            continue;
        // The reservation is read from the offers themselves, not from a flag on the spot, so an
        // offer that has stopped no longer holds its spots.
        const bool reserved = std::any_of(_currentViews.begin(), _currentViews.end(), [view](const auto& offer) {
            return !offer->Stopped() && std::any_of(offer->Consumables.begin(), offer->Consumables.end(),
                                                    [view](const auto& c) { return c->View() == view; });
        });
        if (reserved)
            continue;
        const float distance = glm::distance(view->Position(), position);
        if (distance < bestDistance) {
            best = view;
            bestDistance = distance;
        }
    }
    return best;
}

// Callback of the popup. The Stopped check makes a repeated call do nothing. It shows toasts and
// uses the pickup up, but adds nothing to ConsumablesService itself. MaxFlyups caps the toasts: an
// amount of 50 with a cap of 10 sends 10.
void OneTimeResourceService::Grant(ConsumableStatus& consumable, int amount) {
    if (consumable.Stopped())
        return;
    PickupOneTimeResourceView* view = consumable.View();
    const Consumables::ConsumableData* data = _consumablesData->GetData(consumable.ConsumableId());
    if (_toasts && view && data) {
        const glm::vec3 from = view->Position() + glm::vec3(0.0f, 2.0f, 0.0f);
        const glm::vec3 to = _playerFlow ? _playerFlow->GetTransform()->Position() : from;
        for (int i = 0; i < std::min(amount, _config.MaxFlyups); ++i)
            _toasts->ShowConsumableFlyToast(data->Id()->GetGuid(), from, to, {});
    }
    ResourceUsed(consumable);
}

// Shared end of a taken and a retired pickup. Without a view there is no sound, effect or popup to
// deal with, and just the cancel, the stop and the removal of the save remain.
void OneTimeResourceService::ResourceUsed(ConsumableStatus& consumable) {
    PickupOneTimeResourceView* view = consumable.View();
    if (view) {
        if (_sound)
            _sound->RequestSoundPlay(_args.CollectSoundId);
        if (_vfx)
            _vfx->PlayOnceAsync(_args.CollectVFXId, view->Position(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f)).Forget();
    }
    // Cancelling ends ProcessResource at its current wait, before its own HidePopup, so the popup
    // is closed at the end of this method.
    if (!consumable.TokenSource().IsCancellationRequested())
        consumable.TokenSource().Cancel();
    if (view)
        view->Deactivate();
    consumable.SetStopped();
    consumable.RemoveSave();
    if (view)
        view->HidePopup();
}

// The list is kept, so a second call resets the same views again; the destructor makes such a call
// after an explicit Dispose.
void OneTimeResourceService::Dispose() {
    for (const auto& view : _currentViews)
        view->Reset();
}

} // namespace Tarnvale::Gameplay::OneTimeResource::Consumable
