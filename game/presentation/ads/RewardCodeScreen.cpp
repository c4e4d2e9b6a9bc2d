/*
 * Gives a code-redeeming screen its input field, reward panel and error texts; it redeems nothing
 * itself. Button clicks leave as streams for a listener to act on, and outcomes come back through
 * ShowRewards or ResolveErrorDescriptor. Init sets up the panel with the item pool and the
 * catalogue, so it belongs before the first ShowRewards. Error texts have two sources: the
 * built-in English set of Create, and authored entries that replace a caller's fallback piece by
 * piece.
 */
#include "game/presentation/ads/RewardCodeScreen.h"

#include "engine/platform/IClipboard.h"
#include "engine/reflect/FieldList.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "game/consumables/ConsumablesData.h"
#include "game/core/pools/SceneObjectPoolBehaviour.h"
#include "game/presentation/ads/AdOfferScreenRewardPanel.h"
#include "game/presentation/widgets/ClickStreams.h"

namespace Tarnvale::Gameplay::Ui::Ads {

namespace {

// The emptiness test comes first, so an unset binding yields the caller's text without being asked
// to localize. A set binding still gets the fallback passed along.
std::string LocalizeOr(Localization::DynamicLocalizationBinding& binding, const std::string& fallback) {
    if (binding.LocalizedString().IsEmpty())
        return fallback;
    return binding.LocalizeText(fallback);
}

// Takes the shared Selectable base, so the input field and both buttons go through one null check.
void SetInteractable(Engine::Selectable* control, bool value) {
    if (control)
        control->SetInteractable(value);
}

} // namespace

RewardCodeErrorDescriptor RewardCodeErrorDescriptor::Create(RewardCodeErrorKind kind) {
    switch (kind) {
    case RewardCodeErrorKind::InvalidCode:
        return {"Code Not Found", "Double-check the code and make sure you entered it correctly.", "Try Again"};
    case RewardCodeErrorKind::CodeAlreadyUsed:
        return {"Code Already Used", "Looks like this reward code was already redeemed. Try a different one.", "OK"};
    case RewardCodeErrorKind::Network:
        return {"Connection Issue", "We couldn't reach the reward servers. Check your internet connection and try again.",
                "Retry"};
    case RewardCodeErrorKind::ServiceUnavailable:
        return {"Reward Codes Unavailable", "This feature is temporarily offline. Please try again later.", "OK"};
    // Unknown leaves the switch and shares the general text below with a value outside the
    // enumeration, so a full descriptor is returned in each case. With no default label, a
    // compiler can warn when a new kind lacks its own case.
    case RewardCodeErrorKind::Unknown:
        break;
    }
    return {"Something Went Wrong", "We couldn't redeem that code. Please try again in a moment.", "OK"};
}

// Each text falls back on its own: an entry with only Title set gives that title with the
// fallback's message and action.
RewardCodeErrorDescriptor RewardCodeScreen::RewardCodeErrorLocalizationEntry::Localize(const RewardCodeErrorDescriptor& fallback) {
    return {LocalizeOr(Title, fallback.Title), LocalizeOr(Message, fallback.Message), LocalizeOr(Action, fallback.ActionText)};
}

const Engine::FieldList<RewardCodeScreen::RewardCodeErrorLocalizationEntry>&
RewardCodeScreen::RewardCodeErrorLocalizationEntry::Fields() {
    using S = RewardCodeErrorLocalizationEntry;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("RewardCodeErrorLocalizationEntry")
                                                   .Field("Kind", &S::Kind)
                                                   .Field("Title", &S::Title)
                                                   .Field("Message", &S::Message)
                                                   .Field("Action", &S::Action);
    return fields;
}

RewardCodeScreen::RewardCodeScreen(const RewardCodeScreen& other)
    : ScreenBase(other), _code(other._code), _redeemButton(other._redeemButton), _pasteButton(other._pasteButton),
      _rewardPanel(other._rewardPanel), _rewardItemsPool(other._rewardItemsPool), _localizedFields(other._localizedFields),
      _errorLocalizations(other._errorLocalizations) {}

const Engine::FieldList<RewardCodeScreen>& RewardCodeScreen::Fields() {
    using S = RewardCodeScreen;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("RewardCodeScreen")
                                                   .Base(ScreenBase::Fields())
                                                   .Field("_code", &S::_code)
                                                   .Field("_redeemButton", &S::_redeemButton)
                                                   .Field("_pasteButton", &S::_pasteButton)
                                                   .Field("_rewardPanel", &S::_rewardPanel)
                                                   .Field("_rewardItemsPool", &S::_rewardItemsPool)
                                                   .Field("_localizedFields", &S::_localizedFields)
                                                   .Field("_errorLocalizations", &S::_errorLocalizations);
    return fields;
}

void RewardCodeScreen::SetParts(Engine::InputField* code, Engine::Button* redeem, Engine::Button* paste,
                                AdOfferScreenRewardPanel* panel, ::Tarnvale::Pools::SceneObjectPoolBehaviour* itemsPool) {
    _code = code;
    _redeemButton = redeem;
    _pasteButton = paste;
    _rewardPanel = panel;
    _rewardItemsPool = itemsPool;
}

// A screen without an input field reads as an empty code, which a caller cannot tell from a field
// left empty.
std::string RewardCodeScreen::Code() const { return _code ? _code->GetText() : std::string(); }

void RewardCodeScreen::SetCode(const std::string& code) {
    if (_code)
        _code->SetText(code);
}

Engine::Observable<Engine::Unit> RewardCodeScreen::OnRedeemCodeAsObservable() const { return ClickStreams::Of(_redeemButton); }

Engine::Observable<Engine::Unit> RewardCodeScreen::OnPasteCodeAsObservable() const { return ClickStreams::Of(_pasteButton); }

Engine::Observable<Engine::Unit> RewardCodeScreen::OnRewardClaimAsObservable() const {
    return _rewardPanel ? _rewardPanel->OnClickButtonAsObservable() : ClickStreams::Of(nullptr);
}

// The catalogue is moved on to the panel and not kept here. The captions are localized even when
// there is no panel.
void RewardCodeScreen::Init(std::shared_ptr<const ::Tarnvale::Consumables::ConsumablesData> consumablesData) {
    if (_rewardPanel) {
        _rewardPanel->Init(_rewardItemsPool, std::move(consumablesData));
        _rewardPanel->Clear();
    }
    ApplyLocalization();
}

void RewardCodeScreen::ApplyLocalization() {
    for (auto& field : _localizedFields)
        field.SetLocalizedText();
}

// An empty list returns the stream of a null button and leaves the panel as it is. One reward goes
// through SetInfo, two or more through SetRewards; both then return the panel's click stream, the
// same one OnRewardClaimAsObservable gives.
Engine::Observable<Engine::Unit> RewardCodeScreen::ShowRewards(const std::vector<::Tarnvale::Consumables::RewardAmountConfig>& rewards) {
    if (rewards.empty())
        return ClickStreams::Of(nullptr);
    if (rewards.size() == 1)
        _rewardPanel->SetInfo(rewards.front());
    else
        _rewardPanel->SetRewards(rewards);
    return _rewardPanel->OnClickButtonAsObservable();
}

void RewardCodeScreen::ClearRewardView() {
    if (_rewardPanel)
        _rewardPanel->Clear();
    // Emptied silently, so listeners to value changes do not take this reset for typing.
    if (_code)
        _code->SetTextWithoutNotify({});
}

void RewardCodeScreen::SetInputInteractable(bool value) { SetInteractable(_code, value); }

void RewardCodeScreen::SetRedeemButtonInteractable(bool value) { SetInteractable(_redeemButton, value); }

void RewardCodeScreen::SetPasteButtonInteractable(bool value) { SetInteractable(_pasteButton, value); }

void RewardCodeScreen::PasteClipboardToInput(const Engine::IClipboard* clipboard) {
    if (!_code)
        return;
    // The text is replaced silently and the change is then announced by one explicit call, once
    // the new text is in place. A null clipboard empties the field. The caret moves last, because
    // the end depends on the text just set.
    _code->SetTextWithoutNotify(clipboard ? clipboard->GetText() : std::string());
    _code->NotifyValueChanged();
    _code->MoveCaretToTextEnd();
}

RewardCodeErrorDescriptor RewardCodeScreen::ResolveErrorDescriptor(RewardCodeErrorKind kind,
                                                                   const RewardCodeErrorDescriptor& fallback) {
    // Entries are searched in order and the first match wins, so a second entry for the same kind
    // has no effect. A kind without an entry gets the fallback unchanged.
    for (auto& entry : _errorLocalizations)
        if (entry.Kind == kind)
            return entry.Localize(fallback);
    return fallback;
}

} // namespace Tarnvale::Gameplay::Ui::Ads
