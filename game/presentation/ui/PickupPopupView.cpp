/*
 * Lists the popup's icon field for reflection, after the fields of its base. The list is built on
 * the first call and shared by later ones.
 */
#include "game/presentation/ui/PickupPopupView.h"

#include "engine/reflect/FieldList.h"
#include "engine/ui/Image.h"

namespace Tarnvale::Gameplay::Ui {

const Engine::FieldList<PickupPopup>& PickupPopup::Fields() {
    static const Engine::FieldList<PickupPopup> fields = Engine::FieldList<PickupPopup>("PickupPopup")
                                                             .Base(PopupBase::Fields())
                                                             .Field("_image", &PickupPopup::_image);
    return fields;
}

} // namespace Tarnvale::Gameplay::Ui
