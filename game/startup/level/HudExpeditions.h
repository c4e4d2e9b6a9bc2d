#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/di/Inject.h"
#include "game/presentation/hud/IHudConsumables.h"
#include "game/expeditions/ExpeditionsService.h"

namespace Tarnvale::Consumables {
class ConsumablesData;
}

namespace Tarnvale::Startup {

/// The HUD's view of the level's expeditions service: the current flow, found without allocating.
/// Level object scope.
class HudExpeditions final : public Gameplay::Hud::IHudExpeditions {
public:
    using Inject = Engine::Inject<Gameplay::Expeditions::ExpeditionsService, Consumables::ConsumablesData>;
    /// `consumables` (the catalogue) may be null: the first entry consumable is then none.
    explicit HudExpeditions(std::shared_ptr<Gameplay::Expeditions::ExpeditionsService> expeditions,
                            std::shared_ptr<Consumables::ConsumablesData> consumables = nullptr)
        : _expeditions(std::move(expeditions)), _consumablesData(std::move(consumables)) {
        if (!_expeditions)
            throw Engine::ArgumentNullException("expeditions");
    }

    bool IsExpedition() const override { return _expeditions->IsExpedition(); }
    bool ShouldShowRevive() const override { return _expeditions->ShouldShowRevive(); }
    float ExpeditionEnemyIndicatorLimit() const override { return _expeditions->ExpeditionEnemyIndicatorLimit(); }
    Engine::Task<> LeaveExpeditionAsync(bool isComplete) override { return _expeditions->LeaveExpedition(isComplete); }
    std::vector<std::string> ExpeditionGroups() const override {
        std::vector<std::string> names;
        if (const auto& args = _expeditions->GetServiceArgs())
            for (const auto& group : args->ExpeditionsInfoArgsListArray())
                names.push_back(group.Name);
        return names;
    }
    std::string GetExpeditionIcon(const std::string& groupName) const override { return _expeditions->GetExpeditionIcon(groupName); }
    std::shared_ptr<World::WorldObjectId> GetCarBuildingUnlockObjectIdByName(const std::string& groupName) const override {
        return _expeditions->GetCarBuildingUnlockObjectIdByName(groupName);
    }
    std::shared_ptr<World::WorldObjectId> GetExpeditionBuildingUnlockObjectId(const std::string& groupName) const override {
        return _expeditions->GetExpeditionBuildingUnlockObjectId(groupName);
    }
    /// The first name of the first expedition flow's config, looked up in the catalogue; none when
    /// either is missing.
    std::optional<Core::Guid> FirstExpeditionEntryConsumable() const override;

private:
    std::shared_ptr<Gameplay::Expeditions::ExpeditionsService> _expeditions;
    std::shared_ptr<Consumables::ConsumablesData> _consumablesData;
};

} // namespace Tarnvale::Startup
