/*
 * Shows a craft building's popup in one of two forms, depending on whether an agent stands in the
 * building's zone. With an agent, ShowWork turns on the work and icon panels and hands the flow to
 * the work panel; without one, it shows the result panel, plus a further panel once the batch is
 * full. ShowWork takes a snapshot and subscribes to nothing itself, so it has to be called again
 * when presence or amount changes. Clear passes on to the work panel.
 */
#include "game/buildings/craft/ui/GasBuildingScreen.h"

#include "engine/reflect/FieldList.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/buildings/craft/CraftBuildingFlow.h"
#include "game/buildings/craft/CraftBuildingInteractable.h"
#include "game/buildings/craft/ui/GasPopupWorkPanel.h"
#include "game/consumables/ConsumablesService.h"

namespace Tarnvale::Gameplay::Buildings {

const Engine::FieldList<GasBuildingScreen>& GasBuildingScreen::Fields() {
    using S = GasBuildingScreen;
    // The base popup's fields are chained in first, so they are part of the same list as the ones
    // added here.
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("GasBuildingScreen")
                                                   .Base(Gameplay::Ui::PopupScreenBase::Fields())
                                                   .Field("_craftWorkPanel", &S::_craftWorkPanel)
                                                   .Field("_craftResultPanel", &S::_craftResultPanel)
                                                   .Field("_craftResultFullPanel", &S::_craftResultFullPanel)
                                                   .Field("_craftIconPanel", &S::_craftIconPanel)
                                                   .Field("_craftIcon", &S::_craftIcon)
                                                   .Field("_craftResultIcon", &S::_craftResultIcon)
                                                   .Field("_craftGetIcon", &S::_craftGetIcon)
                                                   .Field("_localizedFields", &S::_localizedFields);
    return fields;
}

GasBuildingScreen::GasBuildingScreen(const GasBuildingScreen& other)
    : Gameplay::Ui::PopupScreenBase(other), _craftWorkPanel(other._craftWorkPanel),
      _craftResultPanel(other._craftResultPanel), _craftResultFullPanel(other._craftResultFullPanel),
      _craftIconPanel(other._craftIconPanel), _craftIcon(other._craftIcon), _craftResultIcon(other._craftResultIcon),
      _craftGetIcon(other._craftGetIcon), _localizedFields(other._localizedFields) {}

// After the copy constructor the pointers still refer to the source screen's objects; here they
// are mapped to their counterparts in the copy.
void GasBuildingScreen::OnCopied(const Engine::CopyMap& map) {
    Gameplay::Ui::PopupScreenBase::OnCopied(map);
    _craftWorkPanel = map.MapAs(_craftWorkPanel);
    _craftResultPanel = map.MapAs(_craftResultPanel);
    _craftResultFullPanel = map.MapAs(_craftResultFullPanel);
    _craftIconPanel = map.MapAs(_craftIconPanel);
    _craftIcon = map.MapAs(_craftIcon);
    _craftResultIcon = map.MapAs(_craftResultIcon);
    _craftGetIcon = map.MapAs(_craftGetIcon);
}

void GasBuildingScreen::Init() {
    for (auto& field : _localizedFields)
        field.SetLocalizedText();
}

void GasBuildingScreen::ShowWork(CraftBuildingFlow& flow) {
    // Stays null when the flow has no such zone, which then counts as no agent present.
    CraftBuildingInteractable* zone = nullptr;
    flow.TryGet(zone);
    const bool present = zone && zone->HasAgent();
    // Reaching the batch size is enough: with a batch of 5, an amount of 4 is not full and 5 is.
    // When full without an agent, the result panel and the full panel are both on; with an agent,
    // both are off.
    const bool full = flow.GetCurrentAmount() >= flow.CraftAmount();
    if (_craftResultPanel)
        _craftResultPanel->SetActive(!present);
    if (_craftResultFullPanel)
        _craftResultFullPanel->SetActive(full && !present);
    if (_craftWorkPanel)
        _craftWorkPanel->GetGameObject()->SetActive(present);
    if (_craftIconPanel)
        _craftIconPanel->SetActive(present);
    if (_craftWorkPanel && _craftWorkPanel->GetConsumablesButton())
        _craftWorkPanel->GetConsumablesButton()->GetGameObject()->SetActive(present);
    // Runs after the panel's object was activated above, and is skipped without an agent, so a
    // hidden work panel isn't started.
    if (present && _craftWorkPanel)
        _craftWorkPanel->ShowWork(flow);
    SetImage(flow);
}

void GasBuildingScreen::SetImage(CraftBuildingFlow& flow) {
    const auto* data = flow.Resolve<Consumables::ConsumablesService>()->Data().GetData(flow.Config().CraftResult.Name);
    // Without data for the result consumable, the images keep their present sprites.
    if (!data)
        return;
    // The same sprite goes to all three images, whichever form is showing; an image that isn't set
    // is passed over.
    for (Engine::Image* image : {_craftIcon, _craftResultIcon, _craftGetIcon})
        if (image)
            image->SetSpriteName(data->Sprite());
}

void GasBuildingScreen::Clear() {
    if (_craftWorkPanel)
        _craftWorkPanel->Clear();
}

} // namespace Tarnvale::Gameplay::Buildings
