/*
 * Takes a survivor from its place in the level to its exit point. OnInit binds the saved record
 * through the object's id, then reads the texts and the running expedition's config. OnRunAsync
 * clears a survivor that is already unlocked; for others it awaits the view's work, walks the
 * agent to the exit, emits on the exit-point stream and clears. The unlock flag lives in the saved
 * record, so it outlasts the object.
 */
#include "game/combat/survivors/SurvivorFlow.h"

#include <nlohmann/json.hpp>

#include "engine/async/Awaiters.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/Transform.h"
#include "game/combat/survivors/SurvivorUnlock.h"
#include "game/combat/survivors/SurvivorView.h"
#include "game/combat/survivors/SurvivorsData.h"
#include "game/core/services/configs/ConfigsServiceExtension.h"
#include "game/interaction/interactables/InteractableBase.h"
#include "game/interaction/navigation/NavMeshAgentExtension.h"
#include "game/persistence/LevelPersistenceService.h"
#include "game/persistence/PersistenceServiceExtension.h"
#include "game/persistence/catalogue/CombatPersistentComponents.h"
#include "game/world/ConfigIdProvider.h"
#include "game/world/WorldObjectIdCodec.h"
#include "game/world/WorldObjectsService.h"

namespace Tarnvale::Gameplay::Combat {

SurvivorFlow::SurvivorFlow() = default;

// Copies the authored fields only; services, saved record and config come from the copy's own
// init.
SurvivorFlow::SurvivorFlow(const SurvivorFlow& other)
    : WorldObjectFlow(other), _configId(other._configId), _agent(other._agent), _speed(other._speed),
      _exitPointId(other._exitPointId), _survivorsData(other._survivorsData), _textLocalized(other._textLocalized) {}

const Engine::FieldList<SurvivorFlow>& SurvivorFlow::Fields() {
    using F = SurvivorFlow;
    static const Engine::FieldList<F> fields = Engine::FieldList<F>("SurvivorFlow")
                                                   .Base(WorldObjectFlow::Fields())
                                                   .Field("_configId", &F::_configId)
                                                   .Field("_agent", &F::_agent)
                                                   .Field("_speed", &F::_speed)
                                                   .Field("_exitPointId", &F::_exitPointId)
                                                   .Field("_survivorsData", &F::_survivorsData)
                                                   .Field("_textLocalized", &F::_textLocalized);
    return fields;
}

void SurvivorFlow::OnCopied(const Engine::CopyMap& map) {
    WorldObjectFlow::OnCopied(map);
    _configId = map.MapAs(_configId);
    _agent = map.MapAs(_agent);
}

void SurvivorFlow::OnInit() {
    const World::WorldObjectId* id = TryGetId();
    if (!id)
        throw Engine::InvalidOperationException("Survivor '" + ObjectName() + "' has no id.");
    _levelPersistence = Resolve<Persistence::LevelPersistenceService>();
    // The record is created when absent, so a survivor met for the first time starts with one.
    _survivorPersistence = Persistence::PersistenceServiceExtension::GetOrCreate(*_levelPersistence, *id)
                               ->GetOrAdd<Persistence::SurvivorPersistentComponent>();
    _configsService = Resolve<Core::IConfigsService>();
    // Optional, unlike the other services: without it the survivor has no expedition config.
    auto expeditions = TryResolve<ISurvivorExpeditions>();
    _world = Resolve<World::WorldObjectsService>();
    // Needs _configsService from above for the fallback to the config record.
    ReadConfig();
    _expeditionConfig.reset();
    // Asked for only while an expedition runs, since the getter throws otherwise.
    if (expeditions && expeditions->IsExpedition())
        _expeditionConfig = expeditions->GetExpeditionConfig();
}

// A localized text wins over the config record; an empty or unreadable one falls through to it.
void SurvivorFlow::ReadConfig() {
    const std::string text = _textLocalized.LocalizeText(std::string());
    if (!text.empty()) {
        try {
            // Parsed into a local, so a text that fails halfway leaves _config untouched.
            SurvivorConfig config;
            FromConfigJson(nlohmann::json::parse(text), config);
            _config = std::move(config);
            return;
        } catch (const std::exception&) {
            Engine::Log::Error(kLocalizedTextError);
        }
    }
    // Checked only here: a survivor with a readable localized text needs no provider.
    if (!_configId)
        throw Engine::InvalidOperationException("Survivor '" + ObjectName() + "' has no config id provider.");
    _config = Core::ConfigsServiceExtension::Get<SurvivorConfig>(*_configsService, _configId->Id());
}

bool SurvivorFlow::IsUnlocked() const { return _survivorPersistence && _survivorPersistence->IsUnlocked; }

void SurvivorFlow::SetUnlocked() {
    if (!_survivorPersistence)
        return;
    _survivorPersistence->IsUnlocked = true;
    // The flag is a plain store that raises no save: written now, or a crash before the next save
    // brings the survivor back.
    if (_levelPersistence)
        _levelPersistence->SaveAsync().Forget();
}

// A survivor without an unlock component has no condition to meet.
bool SurvivorFlow::IsReadyToUnlock() const { return _survivorUnlock ? _survivorUnlock->ReadyToUnlock() : true; }

// Leaves the handle empty when no exit is named or its object is not in the world. An interactable
// on the exit gives the point in preference to the object's own transform.
void SurvivorFlow::ResolveExitPoint() {
    _exitPoint = {};
    WorldObjectFlow* exit = _exitPointId ? _world->GetObject(*_exitPointId) : nullptr;
    if (!exit)
        return;
    Interaction::InteractableBase* interactable = nullptr;
    Engine::Transform* point = exit->TryGet(interactable) ? interactable->GetTransform() : exit->GetTransform();
    // Held as a handle because the exit can be destroyed while the view works.
    _exitPoint = point->GetHandleAs<Engine::Transform>();
}

bool SurvivorFlow::IsWalkOver() const {
    // Tested first, so an agent that arrived and dropped its path is not reported as stuck. A path
    // still pending is no failure either: the walk goes on waiting.
    if (Interaction::NavMeshAgentExtension::IsDestinationReached(*_agent, 0.0f))
        return true;
    // No path at all, or at rest at the end of a partial one: waiting would walk in place for ever.
    if (!_agent->HasPath() && !_agent->PathPending()) {
        Engine::Log::Warning("Survivor '{}' cannot reach its exit point; it ends its walk where it stands.", ObjectName());
        return true;
    }
    return false;
}

Engine::Task<> SurvivorFlow::OnRunAsync(Engine::CancellationToken ct) {
    _survivorUnlock = Get<SurvivorUnlock>();
    // No exit event is raised here: a building place shows an unlocked survivor from its own init.
    if (IsUnlocked()) {
        Clear();
        co_return;
    }
    ResolveExitPoint();
    SurvivorView* view = Get<SurvivorView>();
    if (!view)
        throw Engine::InvalidOperationException("Survivor '" + ObjectName() + "' has no SurvivorView.");
    co_await view->WorkAsync(ct);

    // Without an exit or an agent the walk is skipped and the event below follows at once.
    if (Engine::Transform* exit = _exitPoint.Get(); exit && _agent) {
        _agent->SetEnabled(true);
        _agent->SetSpeed(_speed);
        // The position is read once: an exit that moves during the walk is not followed.
        _agent->SetDestination(exit->Position());
        auto walkOver = [this] { return IsWalkOver(); };
        co_await Engine::WaitUntil(walkOver, ct);
    }
    // Emitted before Clear, so listeners such as the building place react while the survivor is
    // still set up.
    _onReachedExitPoint.OnNext(Engine::Unit{});
    Clear();
}

} // namespace Tarnvale::Gameplay::Combat
