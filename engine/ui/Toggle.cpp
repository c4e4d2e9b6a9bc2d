/*
 * Each toggle holds its own value, and its group holds plain pointers to the toggles that
 * registered on being enabled or on joining while active. Switching one on goes through Set to the
 * group, which calls back into Set on the others to switch them off.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

#include "engine/scene/ComponentType.h"
#include "engine/ui/Graphic.h"

namespace Engine {

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(_toggles.begin(), _toggles.end(), [](const Toggle* t) { return t->IsOn(); });
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool notify) {
    for (size_t i = 0; i < _toggles.size(); ++i) {
        Toggle* other = _toggles[i];
        if (other == toggle)
            continue;
        if (notify)
            other->SetIsOn(false);
        else
            other->SetIsOnWithoutNotify(false);
    }
}

void ToggleGroup::Register(Toggle* toggle) {
    if (std::find(_toggles.begin(), _toggles.end(), toggle) == _toggles.end())
        _toggles.push_back(toggle);
}

void ToggleGroup::Unregister(Toggle* toggle) { std::erase(_toggles, toggle); }

void Toggle::SetGraphic(Graphic* graphic) {
    _graphic = graphic;
    ShowMark();
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (_group != nullptr)
        _group->Unregister(this);
    _group = group;
    if (_group != nullptr && IsActiveAndEnabled()) {
        _group->Register(this);
        if (_isOn)
            _group->NotifyToggleOn(this);
    }
}

void Toggle::Set(bool value, bool notify) {
    if (_isOn == value)
        return;
    // Written before the group is told, so the others find this toggle on through AnyTogglesOn and
    // their switch-off is accepted.
    _isOn = value;
    if (_group != nullptr && _group->IsActiveAndEnabled() && IsActiveAndEnabled()) {
        // If A alone is on and switch-off is refused, Set(false) finds no toggle on and puts A
        // back to true; value and _isOn then differ, so no event fires.
        if (_isOn || (!_group->AnyTogglesOn() && !_group->AllowSwitchOff())) {
            _isOn = true;
            _group->NotifyToggleOn(this, notify);
        }
    }
    ShowMark();
    // Refused switch-off in a group leaves the value as it was: nothing changed, nothing to tell.
    if (notify && _isOn == value)
        _onValueChanged.OnNext(_isOn);
}

void Toggle::ShowMark() {
    if (_graphic != nullptr)
        _graphic->SetRendererAlpha(_isOn ? 1.0f : 0.0f);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!IsActiveAndEnabled() || !IsInteractable())
        return;
    SetIsOn(!_isOn);
}

void Toggle::OnCopied(const CopyMap& map) {
    Selectable::OnCopied(map);
    _graphic = map.MapAs(_graphic);
    _group = map.MapAs(_group);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (_group != nullptr) {
        // Registration comes first: AnyTogglesOn must see this toggle, or the others would refuse
        // to go off.
        _group->Register(this);
        if (_isOn)
            _group->NotifyToggleOn(this, false);
    }
    ShowMark();
}

void Toggle::OnDisable() {
    if (_group != nullptr)
        _group->Unregister(this);
    Selectable::OnDisable();
}

} // namespace Engine
