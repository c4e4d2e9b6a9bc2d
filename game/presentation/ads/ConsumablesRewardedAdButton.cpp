/*
 * Offers one randomly drawn reward for watching an ad, and gives it when the ad succeeds. The base
 * class handles the ad itself and calls in through OnRun, OnPress and OnOwnResult. _reward is what
 * the button shows now, and _pressedReward is what it showed when pressed, so the player gets the
 * reward they saw. A given reward is followed by a new draw.
 */
#include "game/presentation/ads/ConsumablesRewardedAdButton.h"

#include "engine/core/Exceptions.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "game/presentation/widgets/LoadingSpinnerView.h"
#include "engine/text/TextFormat.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/consumables/ConsumablesData.h"
#include "game/consumables/ConsumablesService.h"
#include "game/consumables/TransactionSource.h"
#include "game/core/utils/random/EngineRandom.h"
#include "game/services/ads/RewardedAdsService.h"

namespace Tarnvale::Gameplay::Ui::Ads {

using Services::Ads::RewardedAdResult;
using Services::Ads::RewardedAdResultState;

// The rewards, the services, the draws and the remembered label format are not copied, so a copy
// needs Init before it can offer anything.
ConsumablesRewardedAdButton::ConsumablesRewardedAdButton(const ConsumablesRewardedAdButton& other)
    : RewardedAdButton(other), _consumablesIcon(other._consumablesIcon),
      _consumablesAmountLabel(other._consumablesAmountLabel), _getField(other._getField),
      _watchAdField(other._watchAdField) {}

const Engine::FieldList<ConsumablesRewardedAdButton>& ConsumablesRewardedAdButton::Fields() {
    using C = ConsumablesRewardedAdButton;
    static const Engine::FieldList<C> fields = Engine::FieldList<C>("ConsumablesRewardedAdButton")
                                                   .Base(RewardedAdButton::Fields())
                                                   .Field("_consumablesIcon", &C::_consumablesIcon)
                                                   .Field("_consumablesAmountLabel", &C::_consumablesAmountLabel)
                                                   .Field("_getField", &C::_getField)
                                                   .Field("_watchAdField", &C::_watchAdField);
    return fields;
}

void ConsumablesRewardedAdButton::Init(std::vector<::Tarnvale::Consumables::RewardAmountConfig> rewards,
                                       std::shared_ptr<const ::Tarnvale::Consumables::ConsumablesData> consumablesData,
                                       std::shared_ptr<::Tarnvale::Consumables::ConsumablesService> consumablesService,
                                       std::shared_ptr<Services::Ads::RewardedAdsService> rewardedAdsService,
                                       const Core::ScriptableId& id, const std::string& location) {
    RewardedAdButton::Init(std::move(rewardedAdsService), id, location);
    // An empty list is allowed without catalogue or ledger, since nothing is ever drawn then. This
    // check runs after the base Init, so the base is already set up when it throws.
    if (!rewards.empty() && (!consumablesData || !consumablesService))
        throw Engine::ArgumentNullException("ConsumablesRewardedAdButton needs the catalogue and the ledger for its rewards");
    _rewards = std::move(rewards);
    _consumablesData = std::move(consumablesData);
    _consumablesService = std::move(consumablesService);
    // Drops draws from an earlier list, so a late result cannot give a reward that the new Init no
    // longer offers.
    _reward.reset();
    _pressedReward.reset();
}

void ConsumablesRewardedAdButton::OnRun() {
    if (_rewards.empty())
        return;
    _getField.SetLocalizedText();
    _watchAdField.SetLocalizedText();
    DrawReward();
}

void ConsumablesRewardedAdButton::OnPress() { _pressedReward = _reward; }

void ConsumablesRewardedAdButton::OnOwnResult(const RewardedAdResult& result) {
    std::optional<::Tarnvale::Consumables::RewardAmountConfig> reward = std::move(_pressedReward);
    // Moving out of an optional leaves it engaged, so the reset is what makes it empty. A second
    // result without a new press then gives nothing.
    _pressedReward.reset();
    if (result.State != RewardedAdResultState::Success || !reward)
        return;
    // If the ledger refuses, the shown reward stays as it is. It is non-null here, because a
    // pressed reward exists only after a draw from a non-empty list.
    if (_consumablesService->TryGiveAmount(*reward, ::Tarnvale::Consumables::TransactionSource("RewardedAd", "RV"), 1.0f))
        DrawReward();
}

void ConsumablesRewardedAdButton::DrawReward() {
    // Needs a non-empty list and an exclusive upper bound: with three rewards the call is Range(0,
    // 3) and the index must be 0, 1 or 2. The same reward may come up twice in a row.
    const int index = Utils::Random::EngineRandom::Range(0, static_cast<int>(_rewards.size()));
    _reward = _rewards[static_cast<std::size_t>(index)];
    if (_consumablesIcon)
        if (const ::Tarnvale::Consumables::ConsumableData* data = _consumablesData->GetData(_reward->Name))
            _consumablesIcon->SetSpriteName(data->Sprite());
    if (!_consumablesAmountLabel)
        return;
    // The authored text is the format, and SetText below overwrites it, so it is kept from the
    // first draw. If it were read again, a label already showing "x5" would have no placeholder
    // left for the next amount.
    if (!_consumablesAmountLabelFormat)
        _consumablesAmountLabelFormat = _consumablesAmountLabel->GetText();
    _consumablesAmountLabel->SetText(Engine::TextFormat::Format(*_consumablesAmountLabelFormat, std::to_string(_reward->Amount)));
}

} // namespace Tarnvale::Gameplay::Ui::Ads
