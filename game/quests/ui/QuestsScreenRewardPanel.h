#pragma once

#include <vector>

#include "engine/reflect/FieldListFwd.h"
#include "game/consumables/RewardAmountConfig.h"
#include "game/presentation/ads/AdOfferScreenRewardPanel.h"

namespace Tarnvale::Gameplay::Ui {

/// The quests screen's claim panel: the shared reward panel showing what a quest or a chest
/// gives; a tap on its button or its background takes it (the screen grants). Main thread.
class QuestsScreenRewardPanel : public Ads::AdOfferScreenRewardPanel {
public:
    QuestsScreenRewardPanel() = default;
    QuestsScreenRewardPanel(const QuestsScreenRewardPanel& other) = default;

    /// Shows the panel with one item view per reward.
    void SetInfo(const std::vector<::Tarnvale::Consumables::RewardAmountConfig>& rewards) { SetRewards(rewards); }

    static const Engine::FieldList<QuestsScreenRewardPanel>& Fields();
};

} // namespace Tarnvale::Gameplay::Ui
