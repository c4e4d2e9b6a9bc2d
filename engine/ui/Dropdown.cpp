#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/scene/ComponentType.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

namespace Engine {

void Dropdown::SetOptions(std::vector<std::string> options) {
    _options = std::move(options);
    Set(_value, true);
    RefreshCaption();
}

void Dropdown::AddOptions(const std::vector<std::string>& options) {
    _options.insert(_options.end(), options.begin(), options.end());
    RefreshCaption();
}

void Dropdown::ClearOptions() {
    _options.clear();
    Set(0, true);
    RefreshCaption();
}

void Dropdown::SetCaptionText(Text* caption) {
    _caption = caption;
    RefreshCaption();
}

void Dropdown::Set(int value, bool notify) {
    const int last = std::max(0, static_cast<int>(_options.size()) - 1);
    const int next = std::clamp(value, 0, last);
    if (next == _value)
        return;
    _value = next;
    RefreshCaption();
    if (notify)
        _onValueChanged.OnNext(_value);
}

void Dropdown::RefreshCaption() {
    if (_caption == nullptr)
        return;
    // An authored value may lie outside the options until the next Set clamps it.
    const bool valid = _value >= 0 && static_cast<size_t>(_value) < _options.size();
    _caption->SetText(valid ? _options[static_cast<size_t>(_value)] : std::string());
}

void Dropdown::OnEnable() {
    Selectable::OnEnable();
    _value = std::clamp(_value, 0, std::max(0, static_cast<int>(_options.size()) - 1));
    RefreshCaption();
}

void Dropdown::Show() {
    if (!IsActiveAndEnabled() || !IsInteractable())
        return;
    _expanded = true;
    if (_template != nullptr)
        _template->SetActive(true);
}

void Dropdown::Hide() {
    _expanded = false;
    if (_template != nullptr && !_template->IsDestroyed())
        _template->SetActive(false);
}

void Dropdown::Select(int index) {
    SetValue(index);
    Hide();
}

void Dropdown::OnPointerClick(PointerEventData&) {
    if (_expanded)
        Hide();
    else
        Show();
}

void Dropdown::OnCopied(const CopyMap& map) {
    Selectable::OnCopied(map);
    _caption = map.MapAs(_caption);
    _template = map.MapAs(_template);
}

void Dropdown::OnDisable() {
    _expanded = false;
    Selectable::OnDisable();
}

} // namespace Engine
