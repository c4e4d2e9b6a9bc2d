#pragma once

#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "engine/ui/Dropdown.h"

namespace Tarnvale::Gameplay::Menus {

/// The engine's text dropdown that tells when it has made the list of its open choice, so a
/// screen can scroll that list (the rows are filled in the same call, before the next frame).
class CustomTextDropdown : public Engine::Dropdown {
public:
    CustomTextDropdown() = default;
    CustomTextDropdown(const CustomTextDropdown& other) = default;

    /// Each list object, as it is made.
    Engine::Observable<Engine::GameObject*> OnDropdownListCreated() const { return _ondropdownSubject.AsObservable(); }

    static const Engine::FieldList<CustomTextDropdown>& Fields();

protected:
    Engine::GameObject* CreateDropdownList(Engine::GameObject& listTemplate) override;

private:
    Engine::Subject<Engine::GameObject*> _ondropdownSubject;
};

} // namespace Tarnvale::Gameplay::Menus
