/*
 * Registers the popup's single image under the key "Image", after the base popup's fields. The
 * list is built on the first call and shared by later ones.
 */
#include "game/presentation/popups/ResourcePopupScreen.h"

#include "engine/reflect/FieldList.h"
#include "engine/ui/Image.h"

namespace Tarnvale::Gameplay::Ui {

const Engine::FieldList<ResourcePopupScreen>& ResourcePopupScreen::Fields() {
    static const Engine::FieldList<ResourcePopupScreen> fields = Engine::FieldList<ResourcePopupScreen>("ResourcePopupScreen")
                                                                     .Base(PopupScreenBase::Fields())
                                                                     .Field("Image", &ResourcePopupScreen::_image);
    return fields;
}

} // namespace Tarnvale::Gameplay::Ui
