#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/localization/LocalizationSettings.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/combat/survivors/ISurvivorExpeditions.h"
#include "game/combat/survivors/SurvivorAnimations.h"
#include "game/combat/survivors/SurvivorAnimatorProvider.h"
#include "game/combat/survivors/SurvivorBuildingPlace.h"
#include "game/combat/survivors/SurvivorDialogue.h"
#include "game/combat/survivors/SurvivorFlow.h"
#include "game/combat/survivors/SurvivorInteractable.h"
#include "game/combat/survivors/SurvivorSkinView.h"
#include "game/combat/survivors/SurvivorSkinsPool.h"
#include "game/combat/survivors/SurvivorUnlock.h"
#include "game/combat/survivors/SurvivorView.h"
#include "game/combat/survivors/SurvivorsData.h"
#include "game/core/ids/ScriptableIdAsset.h"
#include "game/persistence/catalogue/ProgressionPersistentComponents.h"
#include "game/presentation/hud/IHudConsumables.h"
#include "game/presentation/hud/IHudWorld.h"
#include "game/presentation/indicators/OffscreenIndicatorsService.h"
#include "game/presentation/popups/ProgressScreen.h"
#include "game/presentation/ui/Billboard.h"
#include "game/presentation/ui/GameplayScreenPopups.h"
#include "game/presentation/ui/ScreenFactory.h"
#include "game/world/IDialogView.h"
#include "tests/engine/localization/ControlledTableSource.h"
#include "game/combat/enemies/EnemySpawner.h"
#include "tests/game/combat/enemies/EnemiesArena.h"
#include "tests/support/NoHud.h"

namespace Tarnvale::Gameplay::Combat::Testing {

/// The running expedition as the test sets it.
class ScriptedExpeditions final : public ISurvivorExpeditions {
public:
    std::optional<int> questEnemies;
    bool IsExpedition() const override { return questEnemies.has_value(); }
    SurvivorExpeditionConfig GetExpeditionConfig() const override {
        if (!questEnemies)
            throw Engine::InvalidOperationException("No expedition is running.");
        return {*questEnemies};
    }
};

/// A dialog block that completes when the test says so (or at once), binding its record like the
/// game's.
class ScriptedDialogView final : public Engine::Component, public World::IDialogView {
public:
    ScriptedDialogView() = default;
    ScriptedDialogView(const ScriptedDialogView& other) : Engine::Component(other) {}
    void Init(World::WorldObjectFlow& flow) override;
    void RunDialog(std::function<void()> onComplete) override;
    Persistence::DialogPersistentComponent* DialogPersistence() const override { return record.get(); }
    void Finish();

    bool completeAtOnce = false;
    int opened = 0;
    std::shared_ptr<Persistence::DialogPersistentComponent> record;

private:
    std::function<void()> _pending;
};


/// The enemies' arena with what survivors need: the Mechanic's record ("Mechanic": "Help!",
/// "Not yet", "Thanks"), a skin pool holding the Mechanic's skin (and a skin without its view
/// under `bareSkinId`), the HUD's world popups over a progress popup template, an off-screen
/// indicator pool with the survivor kind, the survivors' icons (the Mechanic's "MechanicIcon"),
/// a scripted expedition (none running) and English string tables.
class SurvivorsArena : public EnemiesArena {
protected:
    SurvivorsArena();
    ~SurvivorsArena() override;

    struct Options {
        std::optional<SurvivorUnlockType> unlock;
        bool dialogue = false;
        std::shared_ptr<World::WorldObjectId> exitId;
        bool indicator = true;
        std::shared_ptr<World::WorldObjectId> id;
        /// The localized text entry ("Survivors/<entry>"), none for the record alone.
        std::string textEntry;

        Options& Unlock(SurvivorUnlockType type) { unlock = type; return *this; }
        Options& Dialogue() { dialogue = true; return *this; }
        Options& Exit(std::shared_ptr<World::WorldObjectId> value) { exitId = std::move(value); return *this; }
        Options& NoIndicator() { indicator = false; return *this; }
        Options& Id(std::shared_ptr<World::WorldObjectId> value) { id = std::move(value); return *this; }
        Options& Text(std::string entry) { textEntry = std::move(entry); return *this; }
    };
    struct Survivor {
        SurvivorFlow* flow = nullptr;
        SurvivorView* view = nullptr;
        SurvivorInteractable* interactable = nullptr;
        SurvivorUnlock* unlock = nullptr;
        ScriptedDialogView* dialog = nullptr;
        SurvivorAnimations* animations = nullptr;
        Engine::Text* text = nullptr;
        Engine::GameObject* textRoot = nullptr;
        Engine::GameObject* viewRoot = nullptr;
        Engine::NavMeshAgent* agent = nullptr;
    };

    /// A survivor at `at` with a zone of radius 2 around it; not added.
    Survivor MakeSurvivor(glm::vec3 at, const Options& options);
    Survivor MakeSurvivor(glm::vec3 at) { return MakeSurvivor(at, Options{}); }
    /// Adds and runs it.
    void Start(const Survivor& survivor) {
        registry->AddObject(*survivor.flow);
        registry->RunObject(*survivor.flow);
    }
    /// A plain world object at `at` with a new id (an exit point).
    World::WorldObjectFlow* MakeMarker(const std::string& name, glm::vec3 at);
    struct Place {
        World::WorldObjectFlow* flow = nullptr;
        SurvivorBuildingPlace* place = nullptr;
        Engine::GameObject* toolbox = nullptr;
        Engine::GameObject* lamp = nullptr;
    };
    /// A building place of `survivorId` with two objects to switch on; not added.
    Place MakePlace(std::shared_ptr<World::WorldObjectId> survivorId);
    /// An enemy spawner whose enemies never come (a long delay), with `savedDeaths` saved; added.
    EnemySpawner* AddQuietSpawner(int savedDeaths);
    /// A spawner reading record `configId` ("BusySpawner" sends a Crawler at once, one alive),
    /// with `savedDeaths` saved; added, not run.
    EnemySpawner* AddSpawner(const std::string& configId, int savedDeaths);
    void MarkRescued(const World::WorldObjectId& id);
    /// A fresh localization package over the tables as they stand, English selected.
    void SelectEnglish();
    std::string TextOf(const Survivor& survivor) const { return survivor.text->GetText(); }
    Persistence::SurvivorPersistentComponent* RecordOf(const Survivor& survivor) const {
        return survivor.flow->SurvivorPersistence();
    }

    std::shared_ptr<World::WorldObjectId> mechanicId = World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid());
    std::shared_ptr<World::WorldObjectId> bareSkinId = World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid());
    std::shared_ptr<Core::ScriptableIdAsset> indicatorKind;
    std::shared_ptr<ScriptedExpeditions> expeditions = std::make_shared<ScriptedExpeditions>();
    std::shared_ptr<SurvivorsData> survivorsData;
    std::shared_ptr<Tarnvale::Testing::ControlledTableSource> tables = std::make_shared<Tarnvale::Testing::ControlledTableSource>();
    std::shared_ptr<Engine::LocalizationSettings> localization;
    std::shared_ptr<Ui::GameplayScreenPopups> popups;
    std::shared_ptr<Indicators::OffscreenIndicatorsService> indicators;
    SurvivorSkinsPool* skins = nullptr;
    Engine::RectTransform* screenParent = nullptr;
    std::unique_ptr<Ui::ScreenFactory> screenFactory;
    Tarnvale::Testing::NoHudWorld hudWorld;
    Tarnvale::Testing::NoHudExpeditions hudExpeditions;
    std::shared_ptr<CreatureId> crawler;
    int spawners = 0;
};

} // namespace Tarnvale::Gameplay::Combat::Testing
