#pragma once

#include <vector>

#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "engine/ui/Selectable.h"
#include "engine/reflect/FieldListFwd.h"

namespace Engine {

class Toggle;

/// Keeps at most one of its toggles on; with switch-off refused, exactly one once any is on.
class ToggleGroup : public Component {
public:
    /// The authored fields (UiRegistration.cpp).
    static const FieldList<ToggleGroup>& Fields();
    ToggleGroup() = default;
    ToggleGroup(const ToggleGroup& other) : Component(other), _allowSwitchOff(other._allowSwitchOff) {}

    bool AllowSwitchOff() const { return _allowSwitchOff; }
    void SetAllowSwitchOff(bool value) { _allowSwitchOff = value; }
    bool AnyTogglesOn() const;
    /// Turns every other toggle of the group off (their streams fire when `notify`).
    void NotifyToggleOn(Toggle* toggle, bool notify = true);

    void Register(Toggle* toggle);
    void Unregister(Toggle* toggle);

private:
    std::vector<Toggle*> _toggles;
    bool _allowSwitchOff = false;
};

/// An on/off control; a click flips it. The value stream fires on every change, with the new value.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    /// The authored fields (UiRegistration.cpp).
    static const FieldList<Toggle>& Fields();
    Toggle() = default;
    Toggle(const Toggle& other)
        : Selectable(other), _graphic(other._graphic), _group(other._group), _isOn(other._isOn) {}

    bool IsOn() const { return _isOn; }
    /// Sets the value; the stream fires when it changes. In a group that refuses switch-off, the
    /// last toggle on stays on.
    void SetIsOn(bool value) { Set(value, true); }
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }
    /// The check mark, shown (renderer alpha 1) while on and hidden (0) while off. Not owned.
    Graphic* GetGraphic() const { return _graphic; }
    void SetGraphic(Graphic* graphic);
    ToggleGroup* Group() const { return _group; }
    void SetGroup(ToggleGroup* group);

    Observable<bool> OnValueChangedAsObservable() const { return _onValueChanged.AsObservable(); }

    void OnPointerClick(PointerEventData& data) override;
    void OnCopied(const CopyMap& map) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Set(bool value, bool notify);
    void ShowMark();

    Graphic* _graphic = nullptr;
    ToggleGroup* _group = nullptr;
    bool _isOn = true;
    Subject<bool> _onValueChanged;
};

} // namespace Engine
