/*
 * Builds the claim panel's field list on top of the shared reward panel's, since it adds no fields
 * of its own.
 */
#include "game/quests/ui/QuestsScreenRewardPanel.h"

#include "engine/reflect/FieldList.h"

namespace Tarnvale::Gameplay::Ui {

const Engine::FieldList<QuestsScreenRewardPanel>& QuestsScreenRewardPanel::Fields() {
    static const Engine::FieldList<QuestsScreenRewardPanel> fields =
        Engine::FieldList<QuestsScreenRewardPanel>("QuestsScreenRewardPanel").Base(Ads::AdOfferScreenRewardPanel::Fields());
    return fields;
}

} // namespace Tarnvale::Gameplay::Ui
