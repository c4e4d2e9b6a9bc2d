/*
 * Passes Init and Clear on to the idle and work panels of the craft popup; the presenter calls
 * them when the screen runs and stops.
 */
#include "game/buildings/craft/ui/CraftBuildingScreen.h"

#include "engine/reflect/FieldList.h"
#include "engine/scene/ComponentType.h"
#include "game/buildings/craft/ui/CraftPopupPanel.h"
#include "game/buildings/craft/ui/CraftPopupWorkPanel.h"

namespace Tarnvale::Gameplay::Buildings {

const Engine::FieldList<CraftBuildingScreen>& CraftBuildingScreen::Fields() {
    using S = CraftBuildingScreen;
    // Base brings in the fields of the common popup screen ahead of the two panels.
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("CraftBuildingScreen")
                                                   .Base(Gameplay::Ui::PopupScreenBase::Fields())
                                                   .Field("_craftPanel", &S::_craftPanel)
                                                   .Field("_craftWorkPanel", &S::_craftWorkPanel);
    return fields;
}

void CraftBuildingScreen::OnCopied(const Engine::CopyMap& map) {
    Gameplay::Ui::PopupScreenBase::OnCopied(map);
    // The constructor copied the source's panels; without this step the copy would drive the
    // panels of the screen it was made from.
    _craftPanel = map.MapAs(_craftPanel);
    _craftWorkPanel = map.MapAs(_craftWorkPanel);
}

void CraftBuildingScreen::Init() {
    // Either panel may be absent, in which case the other still works.
    if (_craftPanel)
        _craftPanel->Init();
    if (_craftWorkPanel)
        _craftWorkPanel->Init();
}

void CraftBuildingScreen::Clear() {
    if (_craftPanel)
        _craftPanel->Clear();
    if (_craftWorkPanel)
        _craftWorkPanel->Clear();
}

} // namespace Tarnvale::Gameplay::Buildings
