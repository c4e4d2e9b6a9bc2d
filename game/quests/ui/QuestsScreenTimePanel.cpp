/*
 * Feeds the time left of the daily or weekly period into a progress widget. Init must supply the
 * quests service before Run, which picks the period's stream and full length and holds a single
 * subscription until Clear, the next Run or destruction.
 */
#include "game/quests/ui/QuestsScreenTimePanel.h"

#include "engine/core/Exceptions.h"
#include "engine/reflect/FieldList.h"
#include "game/presentation/widgets/TimeProgressPanel.h"
#include "game/quests/QuestsService.h"

namespace Tarnvale::Gameplay::Ui {

const Engine::FieldList<QuestsScreenTimePanel>& QuestsScreenTimePanel::Fields() {
    static const Engine::FieldList<QuestsScreenTimePanel> fields =
        Engine::FieldList<QuestsScreenTimePanel>("QuestsScreenTimePanel")
            .Field("_timeProgressPanel", &QuestsScreenTimePanel::_timeProgressPanel);
    return fields;
}

void QuestsScreenTimePanel::Run(Quests::QuestsType type) {
    // Comes before the check, so a Run that throws still leaves the earlier period's timer
    // stopped.
    Clear();
    if (!_questsService || (type != Quests::QuestsType::Daily && type != Quests::QuestsType::Weekly))
        throw Engine::InvalidOperationException("TimePanel error");
    const bool daily = type == Quests::QuestsType::Daily;
    const auto& timeLeft = daily ? _questsService->DailyTimeLeft() : _questsService->WeeklyTimeLeft();
    const float duration = static_cast<float>(daily ? Quests::QuestsService::DailyTime : Quests::QuestsService::WeeklyTime);
    // The full length is fixed for the subscription, while the widget pointer is checked at every
    // value, so a panel without a widget simply shows nothing.
    _disposable = timeLeft.AsObservable().Subscribe([this, duration](const double& left) {
        if (_timeProgressPanel)
            _timeProgressPanel->SetTime(static_cast<float>(left), duration, true, 2);
    });
}

void QuestsScreenTimePanel::Clear() {
    // The member is emptied before the disposal, so repeated calls do nothing more.
    if (auto subscription = std::move(_disposable))
        subscription->Dispose();
}

} // namespace Tarnvale::Gameplay::Ui
