#pragma once

#include <memory>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/reflect/FieldListFwd.h"
#include "game/localization/DynamicLocalizationBinding.h"
#include "game/progression/TutorialInfo.h"
#include "game/progression/TutorialStepBase.h"

namespace Engine {
class IResolver;
}
namespace Tarnvale::Consumables {
class ConsumablePersistenceIdAsset;
}
namespace Tarnvale::Gameplay::Hud {
class GameplayScreen;
}
namespace Tarnvale::World {
class WorldObjectIdAsset;
}

namespace Tarnvale::Gameplay::Tutorial {

/// The minimap lesson, two sub-steps: own the map (its pickup led to), then, with input blocked and
/// the HUD's hider on, open the minimap from its button, drag or zoom it (or not) and close it.
class MapTutorialStep : public TutorialStepBase {
public:
    /// The minimap button's own sorting order while the hider covers the HUD.
    static constexpr int kButtonSortingOrder = 900;
    /// The UI arrow's offset is the task's world arrow height over this.
    static constexpr float kUiArrowOffsetDivisor = 20.0f;
    static constexpr const char* kDefaultMapText = "Interact with the map";

    void Construct(std::shared_ptr<Hud::GameplayScreen> gameplayScreen);

    TutorialInfo* GetTutorialInfo() override { return &_info; }

    /// Authoring, for objects built by code.
    void SetWorldObject(std::shared_ptr<World::WorldObjectIdAsset> id) { _worldObjectId = std::move(id); }
    void SetPickupable(std::shared_ptr<Consumables::ConsumablePersistenceIdAsset> id) { _pickupableId = std::move(id); }
    TutorialInfo& Info() { return _info; }
    TutorialInfo& MapInfo() { return _mapInfo; }

    static const Engine::FieldList<MapTutorialStep>& Fields();

protected:
    void OnConstruct(Engine::IResolver& resolver) override;
    void OnSubStepComplete() override { SendStepEndAnalytics(&_info); }
    std::vector<TutorialSubStep> CreateSubSteps(Engine::CancellationToken ct) override;

private:
    class MapLessonScope;

    Engine::Task<> PickupMapAsync(Engine::CancellationToken ct);
    Engine::Task<> MapAsync(Engine::CancellationToken ct);

    std::shared_ptr<World::WorldObjectIdAsset> _worldObjectId;
    std::shared_ptr<Consumables::ConsumablePersistenceIdAsset> _pickupableId;
    TutorialInfo _info;
    TutorialInfo _mapInfo;
    Localization::DynamicLocalizationBinding _mapText;
    std::shared_ptr<Hud::GameplayScreen> _gameplayScreen;
};

} // namespace Tarnvale::Gameplay::Tutorial
