/*
 * Answers a script's questions about the running game and carries out its gives, guided-step jumps
 * and level loads. The running level's name is learnt from the log: a sink picks it out of the
 * load service's messages and keeps it under a mutex for IsLevelRunning. The other calls fetch the
 * game's containers and services afresh, because a level's container may be absent or replaced
 * between calls. Commands answer with an empty string, "wait" or a reason. Loads are started and
 * left to run, so an empty answer means begun, and IsLevelRunning tells when the level is up.
 */
#include "app/game/ScriptGameWorld.h"

#include <algorithm>
#include <limits>

#include "engine/async/Awaiters.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/di/DiContainer.h"
#include "engine/scene/GameObject.h"
#include "game/consumables/ConsumablesService.h"
#include "game/consumables/TransactionType.h"
#include "game/core/ids/Guid.h"
#include "game/core/utils/ScriptProbes.h"
#include "game/expeditions/ExpeditionsService.h"
#include "game/persistence/LevelPersistenceService.h"
#include "game/progression/TutorialCheatData.h"
#include "game/progression/TutorialFlow.h"
#include "game/progression/TutorialStepContext.h"
#include "game/persistence/LocalPersistenceStorageService.h"
#include "game/persistence/SaveJsonWriter.h"
#include "game/persistence/SaveSnapshot.h"
#include "game/persistence/SharedPersistenceService.h"
#include "game/startup/GameStartup.h"
#include "game/startup/levels/LevelData.h"
#include "game/startup/levels/LevelsLoadService.h"
#include "game/world/WorldObjectsService.h"

namespace Tarnvale::App {

namespace {

// These must match the load service's log text to the letter; if the wording there changes, the
// running name is no longer updated. From "[LevelsLoadService] Level 'Forest' loaded and running"
// the sink takes "Forest".
constexpr std::string_view kRunningPrefix = "[LevelsLoadService] Level '";
constexpr std::string_view kRunningSuffix = "' loaded and running";
constexpr std::string_view kLoadingPrefix = "[LevelsLoadService] Loading level scene '";
constexpr std::string_view kComponentSuffix = "PersistentComponent";

/// The save name of a component class as a save file writes it ("PickupPersistentComponent" and
/// "Pickup" both name "Pickup").
std::string SaveName(std::string name) {
    // The strict comparison leaves a class named just "PersistentComponent" as it is, rather than
    // cutting it to an empty name.
    if (name.size() > kComponentSuffix.size() && name.ends_with(kComponentSuffix))
        name.resize(name.size() - kComponentSuffix.size());
    return name;
}

/// An id as a script writes it: a GUID, or the authored name the content's ids are made from.
Core::Guid IdOf(const std::string& text) {
    // The GUID reading is tried first, so an authored name that happens to parse as a GUID is
    // taken for the id itself.
    if (auto guid = Core::Guid::TryParse(text))
        return *guid;
    return Core::Guid::FromName(text);
}

} // namespace

ScriptGameWorld::ScriptGameWorld(Startup::GameStartup& game)
    : _game(game), _loads(std::make_unique<Engine::CancellationTokenSource>()) {
    // Messages logged before this point are missed, so the object has to exist before the game
    // loads its first level.
    _logSink = Engine::Log::AddSink(&ScriptGameWorld::OnLog, this);
}

ScriptGameWorld::~ScriptGameWorld() {
    // The sink holds a bare pointer to this object, so it is removed before anything else is torn
    // down.
    Engine::Log::RemoveSink(_logSink);
    Stop();
}

// Calling this again is harmless, and the destructor does so after an earlier Stop. The source is
// not renewed: a load begun afterwards carries a cancelled token, and its failure goes unlogged.
void ScriptGameWorld::Stop() { _loads->Cancel(); }

void ScriptGameWorld::OnLog(Engine::LogLevel, std::string_view message, void* user) {
    auto* self = static_cast<ScriptGameWorld*>(user);
    if (message.starts_with(kRunningPrefix)) {
        const auto end = message.find(kRunningSuffix, kRunningPrefix.size());
        if (end != std::string_view::npos) {
            std::lock_guard lock(self->_mutex);
            self->_running = std::string(message.substr(kRunningPrefix.size(), end - kRunningPrefix.size()));
        }
    } else if (message.starts_with(kLoadingPrefix)) {
        // The name is cleared as soon as a load begins. Without this, a script that reloads the
        // same scene would take the old level for the new one.
        std::lock_guard lock(self->_mutex);
        self->_running.clear();
    }
}

bool ScriptGameWorld::IsLevelRunning(const std::string& sceneName) {
    std::lock_guard lock(_mutex);
    // The log supplies the name, but the level's container must exist as well, since it may be
    // gone while the name is still set.
    return _running == sceneName && _game.LevelContainer() != nullptr;
}

std::optional<double> ScriptGameWorld::ConsumableAmount(const std::string& name) {
    Engine::DiContainer* level = _game.LevelContainer();
    auto ledger = level ? level->TryResolve<Consumables::ConsumablesService>() : nullptr;
    // A name the ledger does not hold gives the same empty answer as a ledger that is not ready.
    if (!ledger || !ledger->IsInitialized() || !ledger->Contains(name))
        return std::nullopt;
    // The ledger answers by name only whether it holds enough: the amount is the largest that it does.
    if (!ledger->HasEnoughAmount(name, 0))
        return double(-1); // a debt below zero reads as less than anything a script asks
    // A binary search for the largest whole amount the ledger says it can cover; `low` is an
    // amount known to be covered. Were the range 0 to 7 and the amount 5, it would try 4 (enough),
    // 6 (too much) and 5 (enough), then stop at 5. The middle rounds up because with `low` 4 and
    // `high` 5 a middle of 4 would change nothing and loop forever. Holdings above the largest int
    // read as that int.
    long low = 0;
    long high = std::numeric_limits<int>::max();
    while (low < high) {
        const long middle = low + (high - low + 1) / 2;
        if (ledger->HasEnoughAmount(name, int(middle)))
            low = middle;
        else
            high = middle - 1;
    }
    return double(low);
}

// Finds the live object, captures it alone into a snapshot, writes that as save text and parses it
// back, so a script sees the same keys and shapes as in a save file. The shared storage is
// searched before the level's, and the first matching component wins.
std::optional<nlohmann::json> ScriptGameWorld::SavedValue(const std::string& id, const std::string& component) {
    Engine::DiContainer* project = _game.ProjectContainer();
    if (!project)
        return std::nullopt;
    const Core::Guid guid = IdOf(id);
    const std::string saveName = SaveName(component);
    std::vector<Persistence::PersistenceService*> services;
    if (auto shared = project->TryResolve<Persistence::SharedPersistenceService>())
        services.push_back(shared.get());
    if (auto level = project->TryResolve<Persistence::LevelPersistenceService>())
        services.push_back(level.get());
    for (Persistence::PersistenceService* service : services) {
        // The objects can be listed only through the local storage class; a service backed by any
        // other storage is passed over.
        auto* storage = dynamic_cast<Persistence::LocalPersistenceStorageService*>(&service->Storage());
        if (!storage)
            continue;
        for (const auto& object : storage->GetAll()) {
            if (!object->Id() || object->Id()->GetGuid() != guid)
                continue;
            // The record as the save file would write it now.
            Persistence::SaveSnapshot snapshot;
            Persistence::SaveSnapshotBuilder builder(snapshot);
            storage->Converter().Capture(*object, builder);
            // Parsing with exceptions off marks bad text as discarded, and the search then moves
            // on instead of ending the script's call.
            const auto records = nlohmann::json::parse(Persistence::SaveJsonWriter::Write(snapshot), nullptr, false);
            if (records.is_discarded())
                continue;
            // Only one object was captured, so the first record is the one wanted. An empty array
            // falls through as itself and is refused by the object test below.
            const nlohmann::json& record = records.is_array() && !records.empty() ? records[0] : records;
            if (!record.is_object() || !record.contains("C") || !record["C"].is_array())
                continue;
            // Each entry of the outer "C" carries its save name in "N" and its value in an inner
            // "C". A matching entry without a value gives an empty object, which a script can tell
            // from a missing component.
            for (const auto& binding : record["C"])
                if (binding.is_object() && binding.value("N", std::string()) == saveName)
                    return binding.contains("C") ? binding["C"] : nlohmann::json::object();
        }
    }
    return std::nullopt;
}

std::optional<nlohmann::json> ScriptGameWorld::Probe(const std::string& name) {
    // The level's container is null while no level is up, and it is handed on as it is.
    return Utils::ScriptProbes::Read(name, _game.LevelContainer());
}

std::string ScriptGameWorld::Give(const std::string& consumable, int amount) {
    Engine::DiContainer* level = _game.LevelContainer();
    auto ledger = level ? level->TryResolve<Consumables::ConsumablesService>() : nullptr;
    if (!ledger || !ledger->IsInitialized())
        return "wait";
    // The --give option uses this same source name, so the ledger sees both kinds of give alike.
    const Consumables::TransactionSource source("DeveloperGive", Consumables::TransactionType::Get);
    if (!ledger->TryGiveAmount(consumable, amount, source, 1.0f))
        return "the level has no consumable '" + consumable + "'";
    Engine::Log::Info("Script: {} {} given", amount, consumable);
    return {};
}

// The name is looked up before the chain is checked for its end, so a misspelt name is reported
// even when the chain has finished.
std::string ScriptGameWorld::Step(int index, const std::string& name) {
    Engine::DiContainer* level = _game.LevelContainer();
    auto world = level ? level->TryResolve<World::WorldObjectsService>() : nullptr;
    if (!world)
        return "wait";
    auto* flow = world->FindFirstOrDefault<Utils::Tutorial::TutorialFlow>();
    if (!flow)
        return "the level has no guided runner";
    if (!name.empty()) {
        const auto& steps = flow->Steps();
        // Empty slots are skipped in the match but still count, so the position found is the
        // slot's place in the chain.
        const auto named = std::find_if(steps.begin(), steps.end(), [&](const Utils::Tutorial::TutorialStepContext* step) {
            return step && step->GetGameObject() && step->GetGameObject()->Name() == name;
        });
        if (named == steps.end())
            return "the guided chain has no step named '" + name + "'";
        index = int(named - steps.begin());
    }
    if (flow->IsChainEnded()) {
        Engine::Log::Info("Script: the guided chain has ended; step {} moves nothing", index);
        return {};
    }
    // The runner's debug request applies to a running step; before the first one there is none.
    if (!flow->CurrentTutorialStepContext())
        return "wait";
    Project::Cheats::TutorialCheatData data;
    data.OverideStep = true;
    // The override holds the slot before the wanted one: to run slot 3 next, it is 2.
    data.OverrideIndex = index - 1;
    flow->SkipCurrentStep(std::move(data)).Forget();
    Engine::Log::Info("Script: guided step {} runs next", index);
    return {};
}

// Tries the routes in order: a named expedition, an open expedition with that scene, leaving the
// current expedition, then a plain load. Bad names and indexes are refused before anything starts.
std::string ScriptGameWorld::Load(const std::string& sceneName, int index, int expedition) {
    if (!_game.ProjectContainer())
        return "the game is not running";
    Startup::LevelsLoadService& levels = _game.Levels();
    if (index < 0 && !levels.GetLevelData(std::string_view(sceneName)))
        return "no level has the scene name '" + sceneName + "'";
    // The cast to int matters: compared as unsigned, an index of -1 would become huge and every
    // load by scene name would be refused here.
    if (index >= static_cast<int>(levels.GetLevelsInOrder().size()))
        return "no base level " + std::to_string(index) + " (there are " +
               std::to_string(levels.GetLevelsInOrder().size()) + ")";
    // An expedition scene is entered, and left back to its base level, the way a player does it.
    Engine::DiContainer* level = _game.LevelContainer();
    auto expeditions = level ? level->TryResolve<Gameplay::Expeditions::ExpeditionsService>() : nullptr;
    // A developer's way to a later expedition: entered by its index, open or not.
    if (expedition >= 0) {
        if (!expeditions || expeditions->IsExpedition())
            return "an expedition is entered from a base level";
        for (const auto& flow : expeditions->GetAllExpeditionsFlows()) {
            const auto& list = flow->GetExpeditions();
            // The index is tried in each flow in turn, and the scene must match too, since flows
            // can share an index. The first flow that fits is entered.
            if (static_cast<size_t>(expedition) < list.size() && list[static_cast<size_t>(expedition)].Config.SceneName == sceneName) {
                expeditions->LoadExpedition(expedition, flow->GetId());
                return {};
            }
        }
        return "no expedition " + std::to_string(expedition) + " of the scene '" + sceneName + "'";
    }
    // From a base level, a scene name picks the first expedition of that scene that is not locked.
    // If all of them are locked, the call goes on to the plain load below.
    if (expeditions && index < 0 && !expeditions->IsExpedition()) {
        for (const auto& flow : expeditions->GetAllExpeditionsFlows()) {
            const auto& list = flow->GetExpeditions();
            for (size_t i = 0; i < list.size(); ++i) {
                if (list[i].Config.SceneName == sceneName &&
                    list[i].State != Gameplay::Expeditions::ExpeditionState::Locked) {
                    expeditions->LoadExpedition(static_cast<int>(i), flow->GetId());
                    return {};
                }
            }
        }
    }
    // Asking for base level 2 while in an expedition entered from level 2 leaves the expedition;
    // any other index takes the plain load.
    if (expeditions && index >= 0 && expeditions->IsExpedition() && index == levels.GetActiveLevelIndex()) {
        LeaveAsync(expeditions, _loads->Token()).Forget();
        return {};
    }
    LoadAsync(sceneName, index, _loads->Token()).Forget();
    return {};
}

// The shared pointer keeps the service alive across the wait, even if the level that owned it is
// torn down meanwhile.
Engine::Task<> ScriptGameWorld::LeaveAsync(std::shared_ptr<Gameplay::Expeditions::ExpeditionsService> expeditions,
                                           Engine::CancellationToken ct) {
    try {
        co_await expeditions->LeaveExpedition(false);
    } catch (const Engine::OperationCanceledException&) {
    } catch (const std::exception& e) {
        // Once Stop has cancelled the token, a failure is part of shutting down and is not logged
        // as an error.
        if (!ct.IsCancellationRequested())
            Engine::Log::Error("Script: leaving the expedition failed: {}", e.what());
    }
}

// The scene name is taken by value because the coroutine outlives the call that started it, and a
// reference could dangle after the first wait. Nobody awaits the task, so a failure shows up only
// in the log.
Engine::Task<> ScriptGameWorld::LoadAsync(std::string sceneName, int index, Engine::CancellationToken ct) {
    try {
        if (index >= 0)
            co_await _game.Levels().LoadLevelInOrderAsync(index);
        else
            co_await _game.Levels().LoadLevelAllAsync(sceneName);
    } catch (const Engine::OperationCanceledException&) {
    } catch (const std::exception& e) {
        if (!ct.IsCancellationRequested())
            Engine::Log::Error("Script: the level load failed: {}", e.what());
    }
}

} // namespace Tarnvale::App
