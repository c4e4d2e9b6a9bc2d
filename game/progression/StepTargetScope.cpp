#include "game/progression/StepTargetScope.h"

#include "game/progression/IHighlightInfoComponent.h"
#include "game/progression/TutorialStepBase.h"

namespace Tarnvale::Gameplay::Tutorial {

StepTargetScope::StepTargetScope(TutorialStepBase& step) : _step(&step), _stepHandle(step.GetHandle()) {}

StepTargetScope& StepTargetScope::ShowArrow(Engine::Transform* target, int offsetY) {
    IHighlightInfoComponent* highlight = _step->HighlightInfoComponent();
    if (!target || !highlight || _arrow)
        return *this;
    _arrow = highlight->ShowTargetArrow(target, static_cast<float>(offsetY));
    return *this;
}

StepTargetScope& StepTargetScope::ShowIndicator(Engine::Transform* target, const std::string& icon) {
    if (!target)
        return *this;
    _step->ShowOffscreenIndicator(target, icon);
    _indicator = true;
    return *this;
}

void StepTargetScope::HideIndicator() {
    if (!_indicator || _stepHandle.IsDestroyed())
        return;
    _indicator = false;
    _step->HideOffscreenIndicator();
}

void StepTargetScope::Release() {
    if (_stepHandle.IsDestroyed())
        return;
    HideIndicator();
    if (Indicators::IArrowHandle* arrow = _arrow) {
        _arrow = nullptr;
        if (IHighlightInfoComponent* highlight = _step->HighlightInfoComponent())
            highlight->HideTargetArrow(arrow);
    }
}

} // namespace Tarnvale::Gameplay::Tutorial
