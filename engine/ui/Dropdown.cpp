/*
 * Keeps a chosen index, its caption and an optional pop-up list in step. Value changes go through
 * Set, which clamps, refreshes the caption and then notifies; OnEnable clamps silently instead.
 * Show either activates the template itself or builds a list from it and fills in one row per
 * option. A row click runs Select, which sets the value and then hides the choice. The row
 * subscriptions capture this dropdown and live in _rowClicks until DestroyList clears them.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/scene/ComponentType.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace Engine {

void Dropdown::SetOptions(std::vector<std::string> options) {
    _options = std::move(options);
    Set(_value, true);
    // Set returns early when the index is unchanged, yet the text at that index may be new, so the
    // caption is refreshed here as well.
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
    // With no options this is 0 rather than -1, which keeps the clamp range valid.
    const int last = std::max(0, static_cast<int>(_options.size()) - 1);
    const int next = std::clamp(value, 0, last);
    if (next == _value)
        return;
    _value = next;
    RefreshCaption();
    // Fired last, so subscribers already see the new value and caption.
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
    // Set before the template check, so a dropdown without a template still toggles between open
    // and closed.
    _expanded = true;
    if (_template == nullptr)
        return;
    // A template that is no scrolling list is the choice itself.
    if (_template->GetComponentInChildren<ScrollRect>(true) == nullptr) {
        _template->SetActive(true);
        return;
    }
    // A second Show while open replaces the earlier list instead of leaving it behind.
    DestroyList();
    _list = CreateDropdownList(*_template);
    if (_list != nullptr)
        FillRows(*_list);
}

GameObject* Dropdown::CreateDropdownList(GameObject& listTemplate) {
    GameObject* list = GameObject::Instantiate(listTemplate, listTemplate.GetTransform()->Parent());
    list->SetActive(true);
    return list;
}

void Dropdown::FillRows(GameObject& list) {
    auto* scroll = list.GetComponentInChildren<ScrollRect>(true);
    RectTransform* content = scroll ? scroll->Content() : nullptr;
    if (content == nullptr || content->ChildCount() == 0)
        return;
    auto* row = dynamic_cast<RectTransform*>(content->GetChild(0));
    if (row == nullptr)
        return;
    // The first child stays the inactive row template, so its height measures every row.
    row->GetGameObject()->SetActive(false);
    const float height = row->SizeDelta().y;
    for (size_t i = 0; i < _options.size(); ++i) {
        const int index = static_cast<int>(i);
        GameObject* copy = GameObject::Instantiate(*row->GetGameObject(), content);
        auto* rect = static_cast<RectTransform*>(copy->GetTransform());
        // Rows stack downwards: at height 40, three options sit at 0, -40 and -80, and the content
        // becomes 120 high.
        rect->SetAnchoredPosition({rect->AnchoredPosition().x, -height * static_cast<float>(i)});
        if (Text* label = copy->GetComponentInChildren<Text>(true))
            label->SetText(_options[i]);
        if (auto* toggle = copy->GetComponent<Toggle>()) {
            // The current row is marked before the subscription and without notifying, so filling
            // the list does not trigger Select. The handler ignores the toggle's new state, so
            // clicking the row already chosen also closes the list.
            toggle->SetIsOnWithoutNotify(index == _value);
            _rowClicks.Add(toggle->OnValueChangedAsObservable().Subscribe([this, index](bool) { Select(index); }));
        } else if (auto* button = copy->GetComponent<Button>()) {
            _rowClicks.Add(button->OnClickAsObservable().Subscribe([this, index](Unit) { Select(index); }));
        }
        copy->SetActive(true);
    }
    content->SetSizeDelta({content->SizeDelta().x, height * static_cast<float>(_options.size())});
}

void Dropdown::DestroyList() {
    _rowClicks.Clear();
    // The list may already have been destroyed elsewhere, so it is checked before Destroy.
    if (_list != nullptr && !_list->IsDestroyed())
        GameObject::Destroy(_list);
    _list = nullptr;
}

void Dropdown::Hide() {
    _expanded = false;
    DestroyList();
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
    // The copy constructor took over the source's pointers; the copy map now replaces them with
    // their counterparts for this copy.
    _caption = map.MapAs(_caption);
    _template = map.MapAs(_template);
}

void Dropdown::OnDisable() {
    _expanded = false;
    DestroyList();
    Selectable::OnDisable();
}

} // namespace Engine
