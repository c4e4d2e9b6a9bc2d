#pragma once

#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/IDisposable.h"
#include "engine/scene/Component.h"
#include "game/quests/QuestsType.h"

namespace Tarnvale::Gameplay::Quests {
class QuestsService;
}

namespace Tarnvale::Gameplay::Ui {

class TimeProgressPanel;

/// The quests screen's timer: the share of the shown period still left and the two largest time
/// units of it. Main thread.
class QuestsScreenTimePanel : public Engine::Component {
public:
    QuestsScreenTimePanel() = default;
    /// The authored fields only.
    QuestsScreenTimePanel(const QuestsScreenTimePanel& other) : Engine::Component(other), _timeProgressPanel(other._timeProgressPanel) {}
    ~QuestsScreenTimePanel() override { Clear(); }

    void Init(Quests::QuestsService& questsService) { _questsService = &questsService; }
    /// Follows the period's time left (now, then every change); "TimePanel error" for another type.
    void Run(Quests::QuestsType type);
    void Clear();

    TimeProgressPanel* Panel() const { return _timeProgressPanel; }
    static const Engine::FieldList<QuestsScreenTimePanel>& Fields();

private:
    TimeProgressPanel* _timeProgressPanel = nullptr;
    Quests::QuestsService* _questsService = nullptr;
    Engine::DisposablePtr _disposable;
};

} // namespace Tarnvale::Gameplay::Ui
