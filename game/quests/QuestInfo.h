#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/reflect/FieldListFwd.h"
#include "game/localization/DynamicLocalizationBinding.h"
#include "game/quests/QuestId.h"

namespace Tarnvale::Gameplay::Quests {

class BaseQuest;

/// One entry of a quest pool, authored in the level: the quest's id, title, config record, the
/// behaviour that does its work and its draw priority (lower first).
class QuestInfo {
public:
    const std::shared_ptr<QuestId>& Id() const { return _id; }
    const Localization::DynamicLocalizationBinding& TitleLocalized() const { return _titleLocalized; }
    const std::string& ConfigId() const { return _configId; }
    BaseQuest* Quest() const { return _quest; }
    int Order() const { return _order; }

    /// Authoring, for levels made by code.
    void Set(std::shared_ptr<QuestId> id, std::string configId, BaseQuest* quest, int order) {
        _id = std::move(id);
        _configId = std::move(configId);
        _quest = quest;
        _order = order;
    }

    static const Engine::FieldList<QuestInfo>& Fields();

private:
    std::shared_ptr<QuestId> _id;
    Localization::DynamicLocalizationBinding _titleLocalized;
    std::string _configId;
    BaseQuest* _quest = nullptr;
    int _order = 0;
};

/// One pool: its entries and how many of them are active at once.
class QuestsInfos {
public:
    const std::vector<QuestInfo>& QuestInfos() const { return _questInfos; }
    std::vector<QuestInfo>& QuestInfos() { return _questInfos; }
    int MaxQuestsAmount() const { return _maxQuestsAmount; }
    void SetMaxQuestsAmount(int amount) { _maxQuestsAmount = amount; }

    static const Engine::FieldList<QuestsInfos>& Fields();

private:
    std::vector<QuestInfo> _questInfos;
    int _maxQuestsAmount = 0;
};

} // namespace Tarnvale::Gameplay::Quests
