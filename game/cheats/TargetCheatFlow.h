#pragma once

#include <memory>

#include <glm/vec4.hpp>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/reflect/FieldListFwd.h"
#include "game/cheats/CheatTutorialConfig.h"
#include "game/world/WorldObjectFlow.h"

namespace Tarnvale::Consumables {
class ConsumablesData;
class ConsumablesService;
} // namespace Tarnvale::Consumables
namespace Tarnvale::Gameplay::Combat {
class EquipmentsData;
class EquipmentsService;
} // namespace Tarnvale::Gameplay::Combat
namespace Tarnvale::Gameplay::Toasts {
class ToastsService;
}
namespace Tarnvale::World {
class ConfigIdProvider;
class WorldObjectsService;
} // namespace Tarnvale::World

namespace Tarnvale::Project::Cheats {

struct TutorialCheatData;

/// A cheat point placed in a level: gives its config's rows, may ask the chain to jump, and may
/// have the player moved onto it. Its config is read at init ("Can not resolve ID = " when absent).
class TargetCheatFlow : public World::WorldObjectFlow {
public:
    /// The marker's colour in the level editor; the game draws nothing.
    static constexpr glm::vec4 kDefaultColor{0.451f, 0.133f, 0.333f, 0.35f};

    TargetCheatFlow() = default;
    TargetCheatFlow(const TargetCheatFlow& other);

    /// Waits (once per frame, first at once) for a player, then gives the rows in order (a
    /// consumable with a toast; else the equipment at its first level and the weapon of that
    /// name), sets the jump on `data` and calls its TargetFlow when the point spawns the player.
    Engine::Task<> ApplyCheat(TutorialCheatData& data, Engine::CancellationToken ct);

    const CheatTutorialConfig& Config() const { return _cheatTutorialConfig; }
    const glm::vec4& Color() const { return _color; }
    void OnCopied(const Engine::CopyMap& map) override;
    static const Engine::FieldList<TargetCheatFlow>& Fields();

protected:
    void OnInit() override;

private:
    void Give(const Consumables::RewardAmountConfig& row);

    World::ConfigIdProvider* _configId = nullptr;
    glm::vec4 _color = kDefaultColor;
    std::shared_ptr<World::WorldObjectsService> _world;
    std::shared_ptr<Consumables::ConsumablesService> _consumables;
    std::shared_ptr<const Consumables::ConsumablesData> _consumablesData;
    std::shared_ptr<Gameplay::Toasts::ToastsService> _toasts;
    std::shared_ptr<Gameplay::Combat::EquipmentsService> _equipments;
    std::shared_ptr<const Gameplay::Combat::EquipmentsData> _equipmentsData;
    CheatTutorialConfig _cheatTutorialConfig;
};

} // namespace Tarnvale::Project::Cheats
