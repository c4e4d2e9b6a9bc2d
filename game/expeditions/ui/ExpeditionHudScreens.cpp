/*
 * Builds the selection and requirement presenters from one set of services and, once attached,
 * passes calls both ways between them and the HUD. Attach gives the HUD the two presenters and
 * this object. After that, screen data and run requests go to the presenters, while stop and show
 * requests go on to the HUD. The services hold a pointer back to this object, so its address has
 * to stay the same for as long as they are in use.
 */
#include "game/expeditions/ui/ExpeditionHudScreens.h"

#include "game/consumables/ConsumablesData.h"
#include "game/expeditions/ExpeditionsService.h"
#include "game/presentation/hud/GameplayScreenPresenter.h"

namespace Tarnvale::Gameplay::Expeditions::Ui {

ExpeditionHudScreens::ExpeditionHudScreens(Hud::GameplayScreenPresenter& hud, Gameplay::Ui::ScreenFactory& factory,
                                           ExpeditionsSelectionServices services,
                                           std::shared_ptr<Persistence::PersistenceService> level)
    : _hud(hud), _services(std::move(services)) {
    _services.List.Panel.Screens = this;
    // Fills the raw pointer only when the caller left it null. It borrows from the shared pointer
    // in the same services, which this object keeps.
    if (!_services.List.Panel.Expeditions)
        _services.List.Panel.Expeditions = _services.List.Expeditions.get();
    // Built only after the panel's pointers are filled in, so the presenter receives services that
    // already lead back here.
    _selection = std::make_shared<ExpeditionsSelectionScreenPresenter>(factory, _services);
    _requirement = std::make_shared<ExpeditionRequirementScreenPresenter>(factory, _services.List.PlayerInput,
                                                                          _services.List.Expeditions, std::move(level));
}

ExpeditionHudScreens::~ExpeditionHudScreens() {
    // An instance that was never attached leaves the HUD's current seam alone; an attached one
    // withdraws itself so the HUD keeps no pointer to a destroyed object.
    if (_attached)
        _hud.SetExpeditionScreens(nullptr);
}

void ExpeditionHudScreens::Attach() {
    if (_attached)
        return;
    _attached = true;
    _hud.SetPresenter(Hud::HudScreenKind::ExpeditionsSelection, _selection);
    _hud.SetPresenter(Hud::HudScreenKind::ExpeditionRequirement, _requirement);
    _hud.SetExpeditionScreens(this);
}

void ExpeditionHudScreens::SetSelectionInfo(const Consumables::ConsumablePersistenceId* pickupId, const std::string& infoName) {
    _selection->SetInfo(pickupId, infoName);
}

bool ExpeditionHudScreens::HasExpeditionWithPickup(const Consumables::ConsumablePersistenceId& pickupId) const {
    // Without an expeditions service the answer is simply false.
    return _services.List.Expeditions && _services.List.Expeditions->GetExpeditionByPickupId(pickupId) != nullptr;
}

void ExpeditionHudScreens::RunExpeditionsScreen(Gameplay::Ui::ScreenOpenType openType,
                                                const Consumables::ConsumablePersistenceId* pickupId,
                                                const Persistence::PersistenceId& expeditionId) {
    // Stays empty when there is no pickup id, no consumables data or no entry for the id; the
    // screen is run in all these cases.
    std::string pickupName;
    if (pickupId && _services.List.Panel.ConsumablesData)
        if (const auto* data = _services.List.Panel.ConsumablesData->GetData(*pickupId))
            pickupName = data->Name();
    _selection->RunExpeditionsScreen(openType, std::move(pickupName), expeditionId);
}

void ExpeditionHudScreens::SetRequirementInfo(const std::string& infoName, const Persistence::PersistenceId* otherExpeditionId) {
    _requirement->SetInfo(infoName, otherExpeditionId);
}

void ExpeditionHudScreens::ForceStopExpeditionSelectionScreen() { _hud.ForceStopExpeditionSelectionScreen(); }

void ExpeditionHudScreens::ShowCombatPowerRequirementScreen(Gameplay::Ui::ScreenOpenType openType) {
    _hud.ShowCombatPowerRequirementScreen(openType);
}

void ExpeditionHudScreens::ShowExpeditionGetConsumablesScreen(Gameplay::Ui::ScreenOpenType openType, const Core::ScriptableId& adId,
                                                              const Persistence::PersistenceId& expeditionsId,
                                                              const Consumables::RewardAmountConfig& row) {
    // The HUD takes the row by pointer, so on this route it is never null.
    _hud.ShowExpeditionGetConsumablesScreen(openType, adId, expeditionsId, &row);
}

} // namespace Tarnvale::Gameplay::Expeditions::Ui
