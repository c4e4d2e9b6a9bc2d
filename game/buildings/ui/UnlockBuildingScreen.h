#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/FieldListFwd.h"
#include "game/localization/DynamicLocalizationBinding.h"
#include "game/localization/DynamicLocalizedField.h"
#include "game/presentation/ui/PopupScreenBase.h"
#include "game/presentation/ui/ScreenName.h"
#include "game/presentation/ui/ScreenPresenterBase.h"

namespace Engine {
class Button;
class GameObject;
class RectTransform;
class Text;
} // namespace Engine

namespace Tarnvale::Gameplay::Buildings {

class UnlockClaimPopupPanel;
class UnlockConsumablesPopupPanel;
class UnlockProgressPanel;

/// The world popup over an unlockable object: a title and one of three panels (price rows,
/// countdown, claim), or the free unlock's button.
class UnlockBuildingScreen : public Gameplay::Ui::PopupScreenBase {
public:
    UnlockBuildingScreen() = default;
    UnlockBuildingScreen(const UnlockBuildingScreen& other);

    std::string_view Name() const override { return Gameplay::Ui::ScreenName::UnlockBuilding; }

    /// Localizes the fixed texts.
    void Init();
    void Clear() {}
    /// Every title label from `binding` with `titleText` as fallback; an empty `titleText` uses the
    /// default title, fallback "UNLOCK".
    void SetTitle(const Localization::DynamicLocalizationBinding& binding, const std::string& titleText);
    /// Hides the price rows, the countdown and the claim panels and the empty-complete button.
    void HidePanels();
    /// Rebuilds the layout root at once.
    void RebuildLayout();
    Engine::Observable<Engine::Unit> OnEmptyCompleteButtonClickAsObservable() const;

    UnlockConsumablesPopupPanel* ConsumablesPanel() const { return _unlockConsumablesPanel; }
    UnlockProgressPanel* ProgressPanel() const { return _unlockProgressPanel; }
    UnlockClaimPopupPanel* ClaimPanel() const { return _unlockClaimPanel; }
    Engine::GameObject* EmptyCompleteButtonContainer() const { return _emptyCompleteButtonContainer; }
    Engine::Button* EmptyCompleteButton() const { return _emptyCompleteButton; }
    const std::vector<Engine::Text*>& TitleLabels() const { return _titleLabels; }

    void OnCopied(const Engine::CopyMap& map) override;
    static const Engine::FieldList<UnlockBuildingScreen>& Fields();

private:
    Localization::DynamicLocalizationBinding _defaultUnlockTitle;
    Localization::DynamicLocalizationBinding _titleBinding;
    std::vector<Engine::Text*> _titleLabels;
    Engine::RectTransform* _layout = nullptr;
    UnlockConsumablesPopupPanel* _unlockConsumablesPanel = nullptr;
    UnlockProgressPanel* _unlockProgressPanel = nullptr;
    UnlockClaimPopupPanel* _unlockClaimPanel = nullptr;
    Engine::GameObject* _emptyCompleteButtonContainer = nullptr;
    Engine::Button* _emptyCompleteButton = nullptr;
    std::vector<Localization::DynamicLocalizedField> _fieldsLocalized;
};

/// Runs an UnlockBuildingScreen; its run calls the screen's Init. The view fills it.
class UnlockBuildingScreenPresenter : public Gameplay::Ui::ScreenPresenterBase<UnlockBuildingScreen> {
public:
    explicit UnlockBuildingScreenPresenter(Gameplay::Ui::ScreenFactory& factory) : ScreenPresenterBase(factory) {}

protected:
    void OnRun(Engine::CancellationToken) override {
        if (Screen())
            Screen()->Init();
    }
};

} // namespace Tarnvale::Gameplay::Buildings
