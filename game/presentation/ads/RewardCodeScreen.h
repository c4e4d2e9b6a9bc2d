#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Unit.h"
#include "game/consumables/RewardAmountConfig.h"
#include "game/localization/DynamicLocalizationBinding.h"
#include "game/localization/DynamicLocalizedField.h"
#include "game/presentation/ui/ScreenBase.h"
#include "game/presentation/ui/ScreenName.h"

namespace Engine {
class Button;
class IClipboard;
class InputField;
} // namespace Engine

namespace Tarnvale::Consumables {
class ConsumablesData;
}

namespace Tarnvale::Pools {
class SceneObjectPoolBehaviour;
}

namespace Tarnvale::Gameplay::Ui::Ads {

class AdOfferScreenRewardPanel;

/// Why a redeem failed, as the player is told.
enum class RewardCodeErrorKind : int { InvalidCode = 0, CodeAlreadyUsed = 1, Network = 2, ServiceUnavailable = 3, Unknown = 4 };

/// The texts of the message box for one kind of failure.
struct RewardCodeErrorDescriptor {
    std::string Title;
    std::string Message;
    std::string ActionText;

    /// The built-in English texts of a kind; any other value reads as Unknown.
    static RewardCodeErrorDescriptor Create(RewardCodeErrorKind kind);
};

/// The screen where a code is typed or pasted and its rewards shown. The input field and the
/// reward panel must be authored; the redeem and paste buttons may be missing.
class RewardCodeScreen : public ScreenBase {
public:
    /// The localized texts of one kind of failure; a binding that is unset, or gives nothing for
    /// the locale, leaves the built-in text.
    struct RewardCodeErrorLocalizationEntry {
        RewardCodeErrorKind Kind = RewardCodeErrorKind::Unknown;
        Localization::DynamicLocalizationBinding Title;
        Localization::DynamicLocalizationBinding Message;
        Localization::DynamicLocalizationBinding Action;

        RewardCodeErrorDescriptor Localize(const RewardCodeErrorDescriptor& fallback);
        static const Engine::FieldList<RewardCodeErrorLocalizationEntry>& Fields();
    };

    RewardCodeScreen() = default;
    /// The authored fields only.
    RewardCodeScreen(const RewardCodeScreen& other);

    std::string_view Name() const override { return ScreenName::RewardCode; }

    Engine::InputField* CodeInput() const { return _code; }
    Engine::Button* RedeemButton() const { return _redeemButton; }
    Engine::Button* PasteButton() const { return _pasteButton; }
    AdOfferScreenRewardPanel* RewardPanel() const { return _rewardPanel; }

    /// The field's text; empty without a field.
    std::string Code() const;
    /// Sets the field's text, its listeners told.
    void SetCode(const std::string& code);

    Engine::Observable<Engine::Unit> OnRedeemCodeAsObservable() const;
    Engine::Observable<Engine::Unit> OnPasteCodeAsObservable() const;
    Engine::Observable<Engine::Unit> OnRewardClaimAsObservable() const;

    /// Readies the panel over the catalogue and localizes the captions.
    void Init(std::shared_ptr<const ::Tarnvale::Consumables::ConsumablesData> consumablesData);
    void ApplyLocalization();
    /// Shows the rows in the panel; returns its claim stream (an empty list: a stream that never
    /// emits, nothing shown).
    Engine::Observable<Engine::Unit> ShowRewards(const std::vector<::Tarnvale::Consumables::RewardAmountConfig>& rewards);
    /// Empties the panel and the field (the field's listeners are not told).
    void ClearRewardView();
    void SetInputInteractable(bool value);
    void SetRedeemButtonInteractable(bool value);
    void SetPasteButtonInteractable(bool value);
    /// Puts the clipboard's text (none: empty) into the field, tells its listeners once and puts the
    /// caret at the end.
    void PasteClipboardToInput(const Engine::IClipboard* clipboard);
    /// The localized texts of the first entry of `kind`, or `fallback` without one.
    RewardCodeErrorDescriptor ResolveErrorDescriptor(RewardCodeErrorKind kind, const RewardCodeErrorDescriptor& fallback);

    /// Authoring, for views made by code.
    void SetParts(Engine::InputField* code, Engine::Button* redeem, Engine::Button* paste, AdOfferScreenRewardPanel* panel,
                  ::Tarnvale::Pools::SceneObjectPoolBehaviour* itemsPool);
    std::vector<RewardCodeErrorLocalizationEntry>& ErrorLocalizations() { return _errorLocalizations; }
    static const Engine::FieldList<RewardCodeScreen>& Fields();

private:
    Engine::InputField* _code = nullptr;
    Engine::Button* _redeemButton = nullptr;
    Engine::Button* _pasteButton = nullptr;
    AdOfferScreenRewardPanel* _rewardPanel = nullptr;
    ::Tarnvale::Pools::SceneObjectPoolBehaviour* _rewardItemsPool = nullptr;
    std::vector<Localization::DynamicLocalizedField> _localizedFields;
    std::vector<RewardCodeErrorLocalizationEntry> _errorLocalizations;
};

} // namespace Tarnvale::Gameplay::Ui::Ads
