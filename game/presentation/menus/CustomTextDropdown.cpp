/*
 * Adds one step to the engine dropdown's list creation: the base builds the list, the subject
 * publishes it to subscribers, and the same pointer goes back to the caller.
 */
#include "game/presentation/menus/CustomTextDropdown.h"

#include "engine/reflect/FieldList.h"

namespace Tarnvale::Gameplay::Menus {

const Engine::FieldList<CustomTextDropdown>& CustomTextDropdown::Fields() {
    static const Engine::FieldList<CustomTextDropdown> fields =
        Engine::FieldList<CustomTextDropdown>("CustomTextDropdown").Base(Engine::Dropdown::Fields());
    return fields;
}

Engine::GameObject* CustomTextDropdown::CreateDropdownList(Engine::GameObject& listTemplate) {
    Engine::GameObject* list = Engine::Dropdown::CreateDropdownList(listTemplate);
    _ondropdownSubject.OnNext(list);
    return list;
}

} // namespace Tarnvale::Gameplay::Menus
