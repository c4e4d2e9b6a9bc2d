#pragma once

#include <memory>
#include <string>

#include "game/expeditions/ui/ExpeditionRequirementScreen.h"
#include "game/expeditions/ui/ExpeditionsSelectionScreen.h"
#include "game/expeditions/ui/IExpeditionEntryScreens.h"
#include "game/presentation/hud/IHudExpeditionScreens.h"

namespace Tarnvale::Gameplay::Hud {
class GameplayScreenPresenter;
}

namespace Tarnvale::Gameplay::Expeditions::Ui {

/// The expedition screens of a level, built once and handed to the HUD: the selection screen
/// (which makes the list on first use) and the requirement screen, kept by their kinds. The HUD's
/// openers reach them through this seam; the list's rows reach the HUD's openers back through it.
/// The HUD presenter, the factory and the services outlive it. Main thread.
class ExpeditionHudScreens final : public Hud::IHudExpeditionScreens, public IExpeditionEntryScreens {
public:
    ExpeditionHudScreens(Hud::GameplayScreenPresenter& hud, Gameplay::Ui::ScreenFactory& factory,
                         ExpeditionsSelectionServices services, std::shared_ptr<Persistence::PersistenceService> level);
    ExpeditionHudScreens(const ExpeditionHudScreens&) = delete;
    ExpeditionHudScreens& operator=(const ExpeditionHudScreens&) = delete;
    ~ExpeditionHudScreens() override;

    /// Hands the HUD its expedition presenters and this seam; once, before the HUD runs.
    void Attach();

    void SetSelectionInfo(const Consumables::ConsumablePersistenceId* pickupId, const std::string& infoName) override;
    bool HasExpeditionWithPickup(const Consumables::ConsumablePersistenceId& pickupId) const override;
    void RunExpeditionsScreen(Gameplay::Ui::ScreenOpenType openType, const Consumables::ConsumablePersistenceId* pickupId,
                              const Persistence::PersistenceId& expeditionId) override;
    void SetRequirementInfo(const std::string& infoName, const Persistence::PersistenceId* otherExpeditionId) override;

    void ForceStopExpeditionSelectionScreen() override;
    void ShowCombatPowerRequirementScreen(Gameplay::Ui::ScreenOpenType openType) override;
    void ShowExpeditionGetConsumablesScreen(Gameplay::Ui::ScreenOpenType openType, const Core::ScriptableId& adId,
                                            const Persistence::PersistenceId& expeditionsId,
                                            const Consumables::RewardAmountConfig& row) override;

    const std::shared_ptr<ExpeditionsSelectionScreenPresenter>& Selection() const { return _selection; }
    const std::shared_ptr<ExpeditionRequirementScreenPresenter>& Requirement() const { return _requirement; }

private:
    Hud::GameplayScreenPresenter& _hud;
    ExpeditionsSelectionServices _services;
    std::shared_ptr<ExpeditionsSelectionScreenPresenter> _selection;
    std::shared_ptr<ExpeditionRequirementScreenPresenter> _requirement;
    bool _attached = false;
};

} // namespace Tarnvale::Gameplay::Expeditions::Ui
