/*
 * Shows one chest from two flags, complete and looted, which the owner sets before calling
 * SetInfo. SetInfo turns them into button visibility and text colour and stores the rewards.
 * Opening the preview builds item views from the stored rewards through the pool given in Init,
 * and hiding it releases them. The class only exposes its button clicks; reacting to them is left
 * to the owner.
 */
#include "game/quests/ui/QuestsScreenProgressPanelReward.h"

#include "engine/reflect/FieldList.h"
#include "engine/scene/GameObject.h"
#include "engine/text/TextFormat.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/consumables/ConsumablesData.h"
#include "game/presentation/widgets/ClickStreams.h"
#include "game/quests/ui/QuestRewardItems.h"

namespace Tarnvale::Gameplay::Ui {

using QuestRewardItems::SetShown;

// The pool, the data, the item views and the flags are not copied, so a copy needs its own Init
// and never releases the source's item views.
QuestsScreenProgressPanelReward::QuestsScreenProgressPanelReward(const QuestsScreenProgressPanelReward& other)
    : Engine::Component(other), TitleText(other.TitleText), _button(other._button), _claimButton(other._claimButton),
      _disabledButton(other._disabledButton), _rewardContent(other._rewardContent),
      _rewardContentStorage(other._rewardContentStorage), _amountText(other._amountText) {}

const Engine::FieldList<QuestsScreenProgressPanelReward>& QuestsScreenProgressPanelReward::Fields() {
    using S = QuestsScreenProgressPanelReward;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("QuestsScreenProgressPanelReward")
                                                   .Field("_button", &S::_button)
                                                   .Field("_claimButton", &S::_claimButton)
                                                   .Field("_disabledButton", &S::_disabledButton)
                                                   .Field("_rewardContent", &S::_rewardContent)
                                                   .Field("_rewardContentStorage", &S::_rewardContentStorage)
                                                   .Field("_amountText", &S::_amountText)
                                                   .Field("TitleText", &S::TitleText);
    return fields;
}

void QuestsScreenProgressPanelReward::Init(Pools::ISceneObjectPool* pool,
                                           std::shared_ptr<const ::Tarnvale::Consumables::ConsumablesData> consumablesData) {
    _pool = pool;
    _consumablesData = std::move(consumablesData);
    TitleText.SetLocalizedText();
    // Taken once: a later opening would otherwise take the white of a chest shown as taken.
    if (_amountText && !_colorTaken) {
        // SetInfo goes back to this colour whenever the chest is not taken.
        _amountTextIsLootedColor = _amountText->GetColor();
        _colorTaken = true;
    }
}

void QuestsScreenProgressPanelReward::SetInfo(float amount, const std::vector<::Tarnvale::Consumables::RewardAmountConfig>& rewards) {
    if (_amountText) {
        _amountText->SetText(Engine::TextFormat::Format("{0}", amount));
        _amountText->SetColor(_isLooted ? Engine::Color::White() : _amountTextIsLootedColor);
    }
    // Exactly one of the two buttons is picked: not reached shows the preview button, reached and
    // not taken shows the claim button. A taken chest shows the preview button together with the
    // taken mark, but its tap opens nothing because ShowRewardContent returns early.
    const bool claimable = !_isLooted && _isComplete;
    SetShown(_button, !claimable);
    SetShown(_claimButton, claimable);
    SetShown(_disabledButton, _isLooted);
    // For a taken chest the stored list is left alone, not emptied; a caller that wants it gone
    // calls Clear first.
    if (!_isLooted)
        _rewards = rewards;
}

// Drops the rewards and the preview but keeps both flags, so the next SetInfo still draws the same
// state unless the owner changes them.
void QuestsScreenProgressPanelReward::Clear() {
    _rewards.clear();
    HideRewardContent();
}

void QuestsScreenProgressPanelReward::ShowRewardContent() {
    if (_isLooted)
        return;
    // Item views are built at each opening from the copy kept by SetInfo, so opening before
    // SetInfo or after Clear has no rewards to show.
    SetRewards(_rewards);
    SetShown(_rewardContent, true);
    // The cast gives null for an unset storage or one that is not a RectTransform, and the rebuild
    // is skipped. It comes last, once the items are in place and the content is shown.
    if (auto* storage = dynamic_cast<Engine::RectTransform*>(_rewardContentStorage))
        Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(storage);
}

void QuestsScreenProgressPanelReward::HideRewardContent() {
    SetShown(_rewardContent, false);
    // `_itemInfos` is the same list that Show receives, so it links the views put out with the
    // ones released here.
    QuestRewardItems::Release(_pool, _itemInfos);
}

void QuestsScreenProgressPanelReward::SetRewards(const std::vector<::Tarnvale::Consumables::RewardAmountConfig>& rewards) {
    // Without Init there is no pool or data, and the preview opens without items.
    if (_pool && _consumablesData)
        QuestRewardItems::Show(*_pool, _rewardContentStorage, *_consumablesData, rewards, _itemInfos);
}

Engine::Observable<Engine::Unit> QuestsScreenProgressPanelReward::OnClickButtonAsObservable() const {
    return ClickStreams::Of(_button);
}
Engine::Observable<Engine::Unit> QuestsScreenProgressPanelReward::OnClickClaimButtonAsObservable() const {
    return ClickStreams::Of(_claimButton);
}

} // namespace Tarnvale::Gameplay::Ui
