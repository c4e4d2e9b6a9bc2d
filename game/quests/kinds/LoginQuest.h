#pragma once

#include <memory>

#include "engine/reflect/FieldListFwd.h"
#include "game/quests/BaseQuest.h"

namespace Tarnvale::Gameplay::Quests {

class QuestsService;

/// One progress each time a daily period begins while it is drawn (its own first day included):
/// it is started at a daily restart while the daily start still reads -1.
class LoginQuest : public BaseQuest {
public:
    LoginQuest() = default;
    LoginQuest(const LoginQuest& other) : BaseQuest(other) {}

    void Construct(std::shared_ptr<QuestsService> questsService) { _questsService = std::move(questsService); }

    void OnClickGo() override {}
    bool CanPerform() override { return true; }

    static const Engine::FieldList<LoginQuest>& Fields();

protected:
    void OnResolve(Engine::IResolver& resolver) override;
    void OnRun(const QuestId& id) override;

private:
    std::shared_ptr<QuestsService> _questsService;
};

} // namespace Tarnvale::Gameplay::Quests
