/*
 * Runs the trades of one building as independent timers over saved entries. Init reads the config,
 * checks it, lines the saved entries up with it and only then subscribes to their states; the run
 * starts one loop per entry plus a loop that drives the view. An entry goes from Idle to Work to
 * Done and back to Idle: code outside the flow sets Work and Idle, and the timer sets Done. Loops
 * and subscriptions hold references into the entry vector, so it must not grow, shrink or be
 * replaced during a run.
 */
#include "game/buildings/trade/TradeBuildingFlow.h"

#include <algorithm>

#include "engine/async/Awaiters.h"
#include "engine/core/Exceptions.h"
#include "engine/reflect/FieldList.h"
#include "engine/rx/Disposable.h"
#include "engine/scene/ComponentType.h"
#include "game/buildings/BuildingCountdown.h"
#include "game/buildings/trade/TradeBuildingInteractables.h"
#include "game/buildings/trade/TradeBuildingView.h"
#include "game/consumables/ConsumablesService.h"
#include "game/core/services/configs/ConfigsServiceExtension.h"
#include "game/core/services/time/TimeService.h"
#include "game/interaction/agents/IInteractAgent.h"
#include "game/persistence/LevelPersistenceService.h"
#include "game/persistence/PersistenceServiceExtension.h"
#include "game/world/ConfigIdProvider.h"

namespace Tarnvale::Gameplay::Buildings {

const Engine::FieldList<TradeBuildingFlow>& TradeBuildingFlow::Fields() {
    static const Engine::FieldList<TradeBuildingFlow> fields = Engine::FieldList<TradeBuildingFlow>("TradeBuildingFlow")
                                                                   .Base(World::WorldObjectFlow::Fields())
                                                                   .Field("_configId", &TradeBuildingFlow::_configId);
    return fields;
}

TradeBuildingFlow::TradeBuildingFlow() = default;

// Config, services, entries and subscriptions start empty in the copy and are filled by its own
// Init.
TradeBuildingFlow::TradeBuildingFlow(const TradeBuildingFlow& other)
    : World::WorldObjectFlow(other), _configId(other._configId) {}

// The state subscriptions capture this, and the shared persistent component can outlive the flow,
// so they are cut here even when OnClear did not run.
TradeBuildingFlow::~TradeBuildingFlow() {
    if (_disposable)
        _disposable->Dispose();
}

void TradeBuildingFlow::OnCopied(const Engine::CopyMap& map) {
    World::WorldObjectFlow::OnCopied(map);
    // Until this remapping the copy still points at the provider of the object it was copied from.
    _configId = map.MapAs(_configId);
}

std::string TradeBuildingFlow::ConfigId() const {
    return _configId ? _configId->Id() : std::string();
}

void TradeBuildingFlow::OnInit() {
    _time = Resolve<Core::TimeService>();
    _config = Core::ConfigsServiceExtension::Get<TradeBuildingConfig>(*Resolve<Core::IConfigsService>(), ConfigId());
    _consumablesService = Resolve<Consumables::ConsumablesService>();
    // Runs before LoadSaved, which matches entries to trades by result name and so needs those
    // names to be unique.
    CheckConfig();
    _currentSpeedUpPersistent = nullptr;
    LoadSaved();

    // Entries change in place: each state change must reach the file with what paid for it.
    if (_disposable)
        _disposable->Dispose();
    // Built after LoadSaved, because that may replace the whole entry vector, and subscriptions
    // made earlier would belong to discarded entries. Skip(1) drops the value each state already
    // holds on subscribing, so Init itself asks for no save here.
    _disposable = std::make_shared<Engine::CompositeDisposable>();
    for (TradePersistent& entry : Entries())
        _disposable->Add(entry.StateProperty().AsObservable().Skip(1).Subscribe(
            [this](const TradeBuildingState&) { RequestSave(); }));
}

void TradeBuildingFlow::CheckConfig() const {
    const std::string where = "Trade building '" + ObjectName() + "' (config " + ConfigId() + ")";
    const auto& data = _consumablesService->Data();
    const auto& trades = _config.TradeInfoList;
    for (size_t i = 0; i < trades.size(); ++i) {
        const std::string& name = trades[i].TradeResult.Name;
        if (!data.GetData(name))
            throw Engine::ArgumentException(where + ": trade " + std::to_string(i) + " gives '" + name +
                                            "', which is not in the catalogue.");
        // Comparing with earlier trades only reports each clash once, lower index first: results
        // Plank, Nail, Plank fail with trades 0 and 2.
        for (size_t j = 0; j < i; ++j)
            if (trades[j].TradeResult.Name == name)
                throw Engine::ArgumentException(where + ": trades " + std::to_string(j) + " and " + std::to_string(i) +
                                                " both give '" + name + "'; a result names one trade only.");
        // A trade with an empty price list passes. Consumables of type Hard are refused even
        // though the catalogue knows them.
        for (const auto& row : trades[i].TradePrice) {
            const auto* price = data.GetData(row.Name);
            if (!price || price->ConsumableType() == Consumables::ConsumableType::Hard)
                throw Engine::ArgumentException(where + ": trade " + std::to_string(i) + " asks for '" + row.Name +
                                                "', which is not a consumable of the level storage.");
        }
    }
}

// Must run after _config is read. With saved entries A and B and trades B and C, C is appended
// first, then A is dropped, leaving B and C and one save request; when nothing differs, no save is
// asked for.
void TradeBuildingFlow::LoadSaved() {
    auto& storage = *Resolve<Persistence::LevelPersistenceService>();
    auto append = [](std::vector<TradePersistent>& list, const std::string& name) {
        TradePersistent& entry = list.emplace_back();
        entry.Name = name;
        entry.SetState(TradeBuildingState::Idle);
        entry.StartTime = Persistence::kNotStartedTime;
    };
    std::shared_ptr<Persistence::PersistentObject> saved;
    if (storage.TryGet(*Id(), saved) && saved->Has<Persistence::TradePersistentComponent>()) {
        // Assigned before the loop below, since GetTradePersistentByName searches through
        // _persistent.
        _persistent = saved->GetOrAdd<Persistence::TradePersistentComponent>();
        if (!_persistent->TradePersistentList)
            _persistent->TradePersistentList.emplace();
        auto& list = *_persistent->TradePersistentList;
        bool changed = false;
        for (const auto& trade : _config.TradeInfoList)
            if (!GetTradePersistentByName(trade.TradeResult.Name)) {
                // New entries go to the end, so entry order can differ from the config's trade
                // order; match by name, not by index.
                append(list, trade.TradeResult.Name);
                changed = true;
            }
        // Entries hold reactive values and cannot be assigned: the kept ones are copied over.
        std::vector<TradePersistent> kept;
        kept.reserve(list.size());
        for (const TradePersistent& entry : list) {
            if (!GetTradeInfoConfig(entry)) {
                changed = true;
                continue;
            }
            // TimeLeft is not carried over; WaitTimeAsync works it out again from StartTime. A
            // saved field added to TradePersistent must be copied here too, or it is lost on every
            // load.
            TradePersistent& copy = kept.emplace_back();
            copy.Name = entry.Name;
            copy.SetState(entry.State());
            copy.StartTime = entry.StartTime;
            copy.OneTimeComplete = entry.OneTimeComplete;
            copy.TutorialUnlocked = entry.TutorialUnlocked;
        }
        // Pointers to entries taken before this swap dangle once kept goes out of scope.
        list.swap(kept);
        if (changed)
            _persistent->RequestSave();
        return;
    }
    // Also reached when the object is saved without a trade component; the existing object is then
    // extended instead of created anew.
    if (!saved)
        saved = storage.Create(*Id());
    _persistent = saved->GetOrAdd<Persistence::TradePersistentComponent>();
    _persistent->TradePersistentList.emplace();
    for (const auto& trade : _config.TradeInfoList)
        append(*_persistent->TradePersistentList, trade.TradeResult.Name);
    _persistent->RequestSave();
}

void TradeBuildingFlow::RequestSave() {
    if (_persistent)
        _persistent->RequestSave();
}

const TradeInfoConfig* TradeBuildingFlow::GetTradeInfoConfig(const TradePersistent& entry) const {
    for (const auto& trade : _config.TradeInfoList)
        if (trade.TradeResult.Name == entry.Name)
            return &trade;
    return nullptr;
}

// The result points into the entry vector and is valid only until that vector next changes. Before
// Init it is null.
TradePersistent* TradeBuildingFlow::GetTradePersistentByName(const std::string& name) const {
    if (!_persistent || !_persistent->TradePersistentList)
        return nullptr;
    for (TradePersistent& entry : *_persistent->TradePersistentList)
        if (entry.Name == name)
            return &entry;
    return nullptr;
}

int TradeBuildingFlow::GetCurrentAmount(const Consumables::ConsumableData& data) const {
    return _consumablesService->GetAmountProp(*data.Id()).Value();
}

void TradeBuildingFlow::SetTutorialUnlocked(TradePersistent& entry) {
    if (entry.TutorialUnlocked)
        return;
    entry.TutorialUnlocked = true;
    // The flag is a plain field without a subscription, so the save has to be asked for by hand.
    RequestSave();
}

// The entry loops are detached and end through ct. Without a view, ViewLoopAsync returns at once
// and this task completes, while the entry loops are not awaited.
Engine::Task<> TradeBuildingFlow::OnRunAsync(Engine::CancellationToken ct) {
    for (TradePersistent& entry : Entries())
        WorkAsync(entry, ct).Forget();
    co_await ViewLoopAsync(ct);
}

Engine::Task<> TradeBuildingFlow::WorkAsync(TradePersistent& entry, Engine::CancellationToken ct) {
    while (true) {
        // An entry loaded in the Work state passes straight through, which is how a trade resumes
        // after a restart.
        co_await Engine::WaitUntil([&entry] { return entry.State() == TradeBuildingState::Work; }, ct);
        co_await WaitTimeAsync(entry, ct);
    }
}

Engine::Task<> TradeBuildingFlow::WaitTimeAsync(TradePersistent& entry, Engine::CancellationToken ct) {
    // A negative start means the timer has not begun. A resumed trade keeps its saved start, so
    // its elapsed time is not lost.
    if (entry.StartTime < 0.0) {
        entry.StartTime = _time->GetUtcTime();
        RequestSave();
    }
    const TradeInfoConfig* trade = GetTradeInfoConfig(entry);
    if (!trade)
        throw Engine::InvalidOperationException("trade config is not found");
    // Time spent with the game closed counts.
    entry.TimeLeft.SetValue(trade->TradeDuration - (_time->GetUtcTime() - entry.StartTime));
    co_await CountDownAsync(*_time, entry.TimeLeft, ct);
    // Cleared before the state changes, so the save triggered by Done already holds the reset
    // start, and the next run of this trade takes a fresh one.
    entry.StartTime = Persistence::kNotStartedTime;
    entry.SetState(TradeBuildingState::Done);
    // Done lasts until other code sets the entry back to Idle; the loop in WorkAsync cannot begin
    // another run before that.
    co_await Engine::WaitUntil([&entry] { return entry.State() == TradeBuildingState::Idle; }, ct);
    entry.OneTimeComplete = true;
    RequestSave();
}

// Picks one display state per pass: the first working entry wins over any finished ones. For Done,
// Work, Work the view gets PlayWork with the second entry; with none working, PlayDone receives
// whether anything waits for collection.
Engine::Task<> TradeBuildingFlow::ViewLoopAsync(Engine::CancellationToken ct) {
    TradeBuildingView* view = Get<TradeBuildingView>();
    if (!view)
        co_return;
    while (true) {
        TradePersistent* working = nullptr;
        bool anyDone = false;
        for (TradePersistent& entry : Entries()) {
            if (!working && entry.State() == TradeBuildingState::Work)
                working = &entry;
            anyDone = anyDone || entry.State() == TradeBuildingState::Done;
        }
        if (working)
            view->PlayWork(*working);
        else
            view->PlayDone(anyDone);
        co_await Engine::Yield(ct);
    }
}

Engine::Observable<Engine::Unit> TradeBuildingFlow::OnEnterInteractAsObservable() const {
    if (auto* interactable = Get<TradeBuildingInteractables>())
        return interactable->OnEnterInteractAsObservable().Select(
            [](Interaction::IInteractAgent* const&) { return Engine::Unit{}; });
    // Without interactables the stream neither emits nor completes, so callers can subscribe
    // without checking for the component.
    return Engine::Observable<Engine::Unit>::Create(
        [](const std::shared_ptr<Engine::IObserver<Engine::Unit>>&) { return Engine::Disposable::Empty(); });
}

const ISpeedUpAgentConfig& TradeBuildingFlow::SpeedUpConfig() const {
    // The pointer is null until a screen chooses an entry; SpeedUpConfig, Duration and TimeLeft
    // then fall back to defaults, the last of them to -1.
    const TradeInfoConfig* trade = _currentSpeedUpPersistent ? GetTradeInfoConfig(*_currentSpeedUpPersistent) : nullptr;
    if (trade)
        return *trade;
    return _noSpeedUpConfig;
}

float TradeBuildingFlow::Duration() const {
    const TradeInfoConfig* trade = _currentSpeedUpPersistent ? GetTradeInfoConfig(*_currentSpeedUpPersistent) : nullptr;
    return trade ? static_cast<float>(trade->TradeDuration) : 0.0f;
}

const Engine::IReadOnlyReactiveProperty<double>& TradeBuildingFlow::TimeLeft() const {
    if (_currentSpeedUpPersistent)
        return _currentSpeedUpPersistent->TimeLeft;
    return _noTimeLeft;
}

// Changes both the running countdown and the saved start, so a restart computes the same
// remainder. With duration 60, start 1000 and time 1010, speeding up by 30 turns 50 left into 20
// and the start into 970, and 60 - (1010 - 970) is again 20.
void TradeBuildingFlow::SpeedUp(float time) {
    if (!_currentSpeedUpPersistent)
        return;
    TradePersistent& entry = *_currentSpeedUpPersistent;
    const double left = entry.TimeLeft.Value() - time;
    entry.TimeLeft.SetValue(left > 0.0 ? left : -1.0);
    // A negative start marks a timer that has not begun, so it is left alone.
    if (entry.StartTime >= 0.0)
        entry.StartTime -= time;
    RequestSave();
}

void TradeBuildingFlow::OnClear() {
    if (_disposable)
        _disposable->Dispose();
    _disposable.reset();
    // Dropped so the speed-up members use their fallbacks instead of an entry the next Init may
    // replace.
    _currentSpeedUpPersistent = nullptr;
}

std::shared_ptr<void> TradeBuildingFlow::ResolveAgentService(std::type_index type) const {
    return Container().ResolveUntyped(type);
}

} // namespace Tarnvale::Gameplay::Buildings
