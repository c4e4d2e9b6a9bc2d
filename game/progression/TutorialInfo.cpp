#include "game/progression/TutorialInfo.h"

#include "engine/reflect/FieldList.h"
#include "game/consumables/ConsumablePersistenceId.h"
#include "game/world/WorldObjectId.h"

namespace Tarnvale::Gameplay::Tutorial {

TutorialInfo::TutorialInfo(LocalizationData localizationData)
    : _taskText(std::move(localizationData.second)), _localizedText(std::move(localizationData.first)) {}

std::string TutorialInfo::TaskText() { return _localizedText.LocalizeText(_taskText); }

std::string TutorialInfo::EngText() { return _localizedText.GetValueEnglishSafe(_taskText); }

void TutorialInfo::UpdateTaskText(LocalizationData localizationData) {
    _taskText = std::move(localizationData.second);
    _localizedText = std::move(localizationData.first);
}

const Engine::FieldList<TutorialInfo>& TutorialInfo::Fields() {
    using T = TutorialInfo;
    static const Engine::FieldList<T> fields = Engine::FieldList<T>("TutorialInfo")
                                                   .Field("_taskText", &T::_taskText)
                                                   .Field("LocalizedText", &T::_localizedText)
                                                   .Field("_completeDuration", &T::_completeDuration)
                                                   .Field("_maxAmountToCollect", &T::_maxAmountToCollect)
                                                   .Field("_arrowPositionY", &T::_arrowPositionY)
                                                   .Field("_focusOnStart", &T::_focusOnStart)
                                                   .Field("_focusOnClick", &T::_focusOnClick)
                                                   .Field("_icon", &T::_icon)
                                                   .Field("_isClickHerePanelActive", &T::_isClickHerePanelActive)
                                                   .Field("_requiredWeaponLevel", &T::_requiredWeaponLevel)
                                                   .Field("_requiredItemType", &T::_requiredItemType)
                                                   .Field("Trigger", &T::_trigger)
                                                   .Field("LiveopsPackId", &T::_liveopsPackId);
    return fields;
}

} // namespace Tarnvale::Gameplay::Tutorial
