#pragma once

#include <string>

#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Unit.h"
#include "engine/scene/Component.h"

namespace Engine {
class Button;
class GameObject;
class Image;
} // namespace Engine
namespace Tarnvale::Gameplay::Ui {
class TimeProgressPanel;
}

namespace Tarnvale::Gameplay::Buildings {

class UnlockBuildingFlow;

/// The countdown of the unlock popup: the result's icon, the time left with its bar, and the skip
/// button (hidden when the config says so).
class UnlockProgressPanel : public Engine::Component {
public:
    UnlockProgressPanel() = default;
    UnlockProgressPanel(const UnlockProgressPanel& other)
        : Engine::Component(other), _icon(other._icon), _progressPanel(other._progressPanel), _skipButton(other._skipButton) {}

    /// Follows `flow`'s TimeLeft until Hide; the skip button shows when `canSkip` and the config
    /// does not hide it.
    void Show(UnlockBuildingFlow& flow, const std::string& resultIconSprite, bool canSkip);
    void Hide();
    /// Clicks of the skip button.
    Engine::Observable<Engine::Unit> OnSkipButtonClickAsObservable() const;
    Engine::Button* SkipButton() const { return _skipButton; }

    void OnCopied(const Engine::CopyMap& map) override;
    static const Engine::FieldList<UnlockProgressPanel>& Fields();

private:
    Engine::Image* _icon = nullptr;
    Gameplay::Ui::TimeProgressPanel* _progressPanel = nullptr;
    Engine::Button* _skipButton = nullptr;
    Engine::CompositeDisposable _disposable;
};

/// The claim of the unlock popup: the result's icon and the claim button, enabled only while the
/// player stands at the building.
class UnlockClaimPopupPanel : public Engine::Component {
public:
    UnlockClaimPopupPanel() = default;
    UnlockClaimPopupPanel(const UnlockClaimPopupPanel& other)
        : Engine::Component(other), _icon(other._icon), _claimUnlockButtonEnabled(other._claimUnlockButtonEnabled),
          _claimUnlockButtonDisabled(other._claimUnlockButtonDisabled) {}

    void Show(bool playerPresent, const std::string& resultIconSprite);
    void Hide();
    /// Clicks of the enabled claim button.
    Engine::Observable<Engine::Unit> OnClaimUnlockButtonClickAsObservable() const;
    Engine::Button* ClaimButton() const { return _claimUnlockButtonEnabled; }

    void OnCopied(const Engine::CopyMap& map) override;
    static const Engine::FieldList<UnlockClaimPopupPanel>& Fields();

private:
    Engine::Image* _icon = nullptr;
    Engine::Button* _claimUnlockButtonEnabled = nullptr;
    Engine::GameObject* _claimUnlockButtonDisabled = nullptr;
};

} // namespace Tarnvale::Gameplay::Buildings
