#pragma once

#include <memory>
#include <optional>

#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "engine/rx/Unit.h"
#include "engine/scene/Handle.h"
#include "game/combat/survivors/ISurvivorExpeditions.h"
#include "game/combat/survivors/SurvivorConfig.h"
#include "game/localization/DynamicLocalizationBinding.h"
#include "game/world/WorldObjectFlow.h"

namespace Engine {
class NavMeshAgent;
class Transform;
} // namespace Engine
namespace Tarnvale::Core {
class IConfigsService;
}
namespace Tarnvale::Persistence {
class LevelPersistenceService;
class SurvivorPersistentComponent;
} // namespace Tarnvale::Persistence
namespace Tarnvale::World {
class ConfigIdProvider;
class WorldObjectsService;
} // namespace Tarnvale::World

namespace Tarnvale::Gameplay::Combat {

class SurvivorsData;
class SurvivorUnlock;
class SurvivorView;

/// A character waiting to be rescued. Its life: it waits at its spot (its view shows it) until
/// its saved flag says it is unlocked, then plays its unlock sequence, walks to its exit point
/// with its own agent and clears itself. A survivor saved as unlocked clears itself as soon as it
/// runs. Its texts come as JSON from its localized text, or from its config record.
class SurvivorFlow : public World::WorldObjectFlow {
public:
    static constexpr const char* kLocalizedTextError =
        "Dialog container not found in localized text, get eng only text from config";

    SurvivorFlow();
    /// The authored fields.
    SurvivorFlow(const SurvivorFlow& other);

    /// The survivor's SurvivorUnlock says so, or true without one.
    bool IsReadyToUnlock() const;
    /// Emitted once the unlocked survivor has come to its exit point (or at once without one),
    /// just before it clears itself.
    Engine::Observable<Engine::Unit> OnReachedExitPointAsObservable() const { return _onReachedExitPoint.AsObservable(); }

    /// Sets the saved flag and writes the level storage at once, so a rescue outlives a crash.
    void SetUnlocked();
    /// The saved rescue record; null before the first init.
    Persistence::SurvivorPersistentComponent* SurvivorPersistence() const { return _survivorPersistence.get(); }
    bool IsUnlocked() const;
    const SurvivorConfig& Config() const { return _config; }
    /// The running expedition's config, or none outside expeditions.
    const std::optional<SurvivorExpeditionConfig>& ExpeditionConfig() const { return _expeditionConfig; }
    const std::shared_ptr<SurvivorsData>& GetSurvivorsData() const { return _survivorsData; }
    Localization::DynamicLocalizationBinding& TextLocalized() { return _textLocalized; }
    /// The exit point resolved at run, or null.
    Engine::Transform* ExitPoint() const { return _exitPoint.Get(); }
    Engine::NavMeshAgent* Agent() const { return _agent; }

    /// Authoring, for survivors built by code.
    void SetConfigIdProvider(World::ConfigIdProvider* provider) { _configId = provider; }
    void SetAgent(Engine::NavMeshAgent* agent) { _agent = agent; }
    void SetSpeed(float speed) { _speed = speed; }
    void SetExitPointId(std::shared_ptr<World::WorldObjectId> id) { _exitPointId = std::move(id); }
    void SetSurvivorsData(std::shared_ptr<SurvivorsData> data) { _survivorsData = std::move(data); }
    void SetTextLocalized(Localization::DynamicLocalizationBinding binding) { _textLocalized = std::move(binding); }

    void OnCopied(const Engine::CopyMap& map) override;
    static const Engine::FieldList<SurvivorFlow>& Fields();

protected:
    /// Binds the saved record, reads the texts and the running expedition's config. Throws "Can
    /// not resolve ID = <id>" when the texts come from a missing record, and
    /// InvalidOperationException for a survivor without an id or a config id provider.
    void OnInit() override;
    /// Fails with InvalidOperationException for a survivor without a SurvivorView.
    Engine::Task<> OnRunAsync(Engine::CancellationToken ct) override;
    void OnClear() override {}

private:
    void ReadConfig();
    void ResolveExitPoint();
    /// One frame of the walk: arrived, or nothing left to walk.
    bool IsWalkOver() const;

    World::ConfigIdProvider* _configId = nullptr;
    Engine::NavMeshAgent* _agent = nullptr;
    float _speed = 3.0f;
    std::shared_ptr<World::WorldObjectId> _exitPointId;
    std::shared_ptr<SurvivorsData> _survivorsData;
    Localization::DynamicLocalizationBinding _textLocalized;

    std::shared_ptr<Persistence::SurvivorPersistentComponent> _survivorPersistence;
    std::shared_ptr<Persistence::LevelPersistenceService> _levelPersistence;
    std::shared_ptr<World::WorldObjectsService> _world;
    Engine::Handle<Engine::Transform> _exitPoint;
    SurvivorUnlock* _survivorUnlock = nullptr;
    std::shared_ptr<Core::IConfigsService> _configsService;
    Engine::Subject<Engine::Unit> _onReachedExitPoint;
    SurvivorConfig _config;
    std::optional<SurvivorExpeditionConfig> _expeditionConfig;
};

} // namespace Tarnvale::Gameplay::Combat
