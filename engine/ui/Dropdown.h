#pragma once

#include <string>
#include <vector>

#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "engine/ui/Selectable.h"
#include "engine/reflect/FieldListFwd.h"

namespace Engine {

class Text;

/// A choice among text options. A click opens or closes the choice (`IsExpanded`); `SetValue`
/// picks an option, shows its text in the caption and fires the value stream with the new index
/// when it changes.
///
/// The open choice is a list made from the template (kept inactive): a copy beside it, whose
/// ScrollRect's content holds the row template as its first child. Opening copies that row once
/// per option, stacked from the top, each with the option's text and a click that picks it;
/// closing destroys the list. A template without a ScrollRect is only shown while open.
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

    /// The list of the open choice; null while closed or when the template is shown as it is.
    GameObject* List() const { return _list; }

    void OnPointerClick(PointerEventData& data) override;
    void OnCopied(const CopyMap& map) override;

protected:
    /// Makes the list object from the template (an active copy beside it). Subclasses may watch
    /// what is made; the rows are filled after it returns.
    virtual GameObject* CreateDropdownList(GameObject& listTemplate);
    /// Brings authored values into step: clamps the value to the options (no notification) and
    /// shows it in the caption.
    void OnEnable() override;
    void OnDisable() override;

private:
    void Set(int value, bool notify);
    void RefreshCaption();
    void FillRows(GameObject& list);
    void DestroyList();

    std::vector<std::string> _options;
    Text* _caption = nullptr;
    GameObject* _template = nullptr;
    int _value = 0;
    bool _expanded = false;
    GameObject* _list = nullptr;
    CompositeDisposable _rowClicks;
    Subject<int> _onValueChanged;
};

} // namespace Engine
