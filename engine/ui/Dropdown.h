#pragma once

#include <string>
#include <vector>

#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "engine/ui/Selectable.h"
#include "engine/reflect/FieldListFwd.h"

namespace Engine {

class Text;

/// A choice among text options. A click opens or closes the choice (`IsExpanded`; the list's
/// look is the template's business, shown while expanded); `SetValue` picks an option, shows its
/// text in the caption and fires the value stream with the new index when it changes.
class Dropdown : public Selectable, public IPointerClickHandler {
public:
    /// The authored fields (UiRegistration.cpp).
    static const FieldList<Dropdown>& Fields();
    Dropdown() = default;
    Dropdown(const Dropdown& other)
        : Selectable(other), _options(other._options), _caption(other._caption), _template(other._template),
          _value(other._value) {}

    const std::vector<std::string>& Options() const { return _options; }
    /// Replaces the options; the value is clamped into the new range.
    void SetOptions(std::vector<std::string> options);
    void AddOptions(const std::vector<std::string>& options);
    void ClearOptions();

    /// The chosen index; 0 when there are no options.
    int Value() const { return _value; }
    /// Clamped to the options; fires the stream when the index changes.
    void SetValue(int value) { Set(value, true); }
    void SetValueWithoutNotify(int value) { Set(value, false); }

    /// The label that shows the chosen option; not owned.
    Text* CaptionText() const { return _caption; }
    void SetCaptionText(Text* caption);
    /// The object shown while the choice is open (optional); not owned.
    GameObject* Template() const { return _template; }
    void SetTemplate(GameObject* object) { _template = object; }

    bool IsExpanded() const { return _expanded; }
    void Show();
    void Hide();
    /// Picks an option from the open choice and closes it.
    void Select(int index);

    Observable<int> OnValueChangedAsObservable() const { return _onValueChanged.AsObservable(); }

    void OnPointerClick(PointerEventData& data) override;
    void OnCopied(const CopyMap& map) override;

protected:
    /// Brings authored values into step: clamps the value to the options (no notification) and
    /// shows it in the caption.
    void OnEnable() override;
    void OnDisable() override;

private:
    void Set(int value, bool notify);
    void RefreshCaption();

    std::vector<std::string> _options;
    Text* _caption = nullptr;
    GameObject* _template = nullptr;
    int _value = 0;
    bool _expanded = false;
    Subject<int> _onValueChanged;
};

} // namespace Engine
