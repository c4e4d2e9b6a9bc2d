/*
 * Shows a running unlock as a countdown and a finished one as a claim prompt, through two panels
 * that don't call each other. The countdown panel subscribes to the flow's time left on Show and
 * holds that subscription until Hide or the next Show, so the flow's ticks move the bar directly.
 * The claim panel keeps no subscription and shows what its last Show was told. Both expose button
 * clicks as streams and leave acting on them to the caller.
 */
#include "game/buildings/ui/UnlockProgressPanel.h"

#include "engine/reflect/FieldList.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/buildings/unlock/UnlockBuildingFlow.h"
#include "game/presentation/widgets/ClickStreams.h"
#include "game/presentation/widgets/TimeProgressPanel.h"

namespace Tarnvale::Gameplay::Buildings {

const Engine::FieldList<UnlockProgressPanel>& UnlockProgressPanel::Fields() {
    using P = UnlockProgressPanel;
    static const Engine::FieldList<P> fields = Engine::FieldList<P>("UnlockProgressPanel")
                                                   .Field("_icon", &P::_icon)
                                                   .Field("_progressPanel", &P::_progressPanel)
                                                   .Field("_skipButton", &P::_skipButton);
    return fields;
}

void UnlockProgressPanel::OnCopied(const Engine::CopyMap& map) {
    Engine::Component::OnCopied(map);
    // The copy constructor takes the pointers as they are, so until this remapping the copy still
    // points at the source's parts.
    _icon = map.MapAs(_icon);
    _progressPanel = map.MapAs(_progressPanel);
    _skipButton = map.MapAs(_skipButton);
}

void UnlockProgressPanel::Show(UnlockBuildingFlow& flow, const std::string& resultIconSprite, bool canSkip) {
    // Drops the subscription of an earlier Show first; otherwise two flows could drive the same
    // bar.
    _disposable.Clear();
    GetGameObject()->SetActive(true);
    // An empty name leaves the sprite that is already there.
    if (_icon && !resultIconSprite.empty())
        _icon->SetSpriteName(resultIconSprite);
    if (_progressPanel) {
        _progressPanel->SetTime(0, 0, false, 0);
        // Read once per Show: the handler keeps this value and the panel pointer, so a later
        // change of the duration needs another Show.
        const float duration = flow.Duration();
        Gameplay::Ui::TimeProgressPanel* panel = _progressPanel;
        _disposable.Add(flow.TimeLeft().Subscribe(
            [panel, duration](const double& left) { panel->SetTime(static_cast<float>(left), duration, false, 0); }));
    }
    if (_skipButton)
        _skipButton->GetGameObject()->SetActive(canSkip && !flow.SpeedUpConfig().SpeedUpHide());
}

void UnlockProgressPanel::Hide() {
    if (_skipButton)
        _skipButton->GetGameObject()->SetActive(false);
    GetGameObject()->SetActive(false);
    _disposable.Clear();
}

Engine::Observable<Engine::Unit> UnlockProgressPanel::OnSkipButtonClickAsObservable() const {
    return Gameplay::Ui::ClickStreams::Of(_skipButton);
}

const Engine::FieldList<UnlockClaimPopupPanel>& UnlockClaimPopupPanel::Fields() {
    using P = UnlockClaimPopupPanel;
    static const Engine::FieldList<P> fields = Engine::FieldList<P>("UnlockClaimPopupPanel")
                                                   .Field("_icon", &P::_icon)
                                                   .Field("_claimUnlockButtonEnabled", &P::_claimUnlockButtonEnabled)
                                                   .Field("_claimUnlockButtonDisabled", &P::_claimUnlockButtonDisabled);
    return fields;
}

void UnlockClaimPopupPanel::OnCopied(const Engine::CopyMap& map) {
    Engine::Component::OnCopied(map);
    _icon = map.MapAs(_icon);
    _claimUnlockButtonEnabled = map.MapAs(_claimUnlockButtonEnabled);
    _claimUnlockButtonDisabled = map.MapAs(_claimUnlockButtonDisabled);
}

// `playerPresent` is a snapshot that picks one of the two button looks. The caller has to call
// Show again when the player comes or goes.
void UnlockClaimPopupPanel::Show(bool playerPresent, const std::string& resultIconSprite) {
    GetGameObject()->SetActive(true);
    if (_claimUnlockButtonEnabled)
        _claimUnlockButtonEnabled->GetGameObject()->SetActive(playerPresent);
    if (_claimUnlockButtonDisabled)
        _claimUnlockButtonDisabled->SetActive(!playerPresent);
    if (_icon && !resultIconSprite.empty())
        _icon->SetSpriteName(resultIconSprite);
}

void UnlockClaimPopupPanel::Hide() {
    GetGameObject()->SetActive(false);
}

Engine::Observable<Engine::Unit> UnlockClaimPopupPanel::OnClaimUnlockButtonClickAsObservable() const {
    return Gameplay::Ui::ClickStreams::Of(_claimUnlockButtonEnabled);
}

} // namespace Tarnvale::Gameplay::Buildings
