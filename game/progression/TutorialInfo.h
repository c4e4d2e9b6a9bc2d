/*
 * Holds what one tutorial step asks of the player: its text, icon, amounts, required item and
 * weapon level, and how the arrow and the focus behave. A record starts from the defaults beside
 * its fields, and a running step adds the current amount, the world object and the ids through the
 * setters. Screens can read it as ITutorialInfo, while the arrow height, start focus, trigger and
 * pack id need the concrete type. The inline setters only store: they check nothing and notify
 * nobody.
 */
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "engine/reflect/FieldListFwd.h"
#include "game/localization/DynamicLocalizationBinding.h"
#include "game/progression/ITutorialInfo.h"
#include "game/progression/TutorialTrigger.h"

namespace Tarnvale::Gameplay::Tutorial {

/// The task record a step carries, authored in the scene or made in code. Plain data: the
/// texts come from its binding, with the authored text as the fallback of every locale.
class TutorialInfo : public ITutorialInfo {
public:
    static constexpr float kDefaultCompleteDuration = 2.0f;
    static constexpr int kDefaultArrowPositionY = 5;
    // Lies below every level from 0 up, so a test of the form level >= required passes at once
    // when no level was authored: 0 >= -1 is true.
    static constexpr int kNoRequiredWeaponLevel = -1;

    using LocalizationData = std::pair<Localization::DynamicLocalizationBinding, std::string>;

    TutorialInfo() = default;
    /// The defaults, then the binding and its fallback text.
    explicit TutorialInfo(LocalizationData localizationData);

    std::string TaskText() override;
    /// The English value, or the authored text when that is empty: the step events' mission name.
    std::string EngText();
    float CompleteDuration() const override { return _completeDuration; }
    int CurrentAmountToCollect() const override { return _currentAmountToCollect; }
    int MaxAmountToCollect() const override { return _maxAmountToCollect; }
    int RequiredWeaponLevel() const override { return _requiredWeaponLevel; }
    const std::string& Icon() const override { return _icon; }
    RequiredItemType GetRequiredItemType() const override { return _requiredItemType; }
    // Refers to the member itself: it may hold null, and a later SetConsumableId changes what a
    // kept reference sees. Copy the pointer to hold on to the old id.
    const std::shared_ptr<Consumables::ConsumablePersistenceId>& ConsumableId() const override { return _consumableId; }
    World::WorldObjectFlow* WorldObject() const override { return _worldObject; }
    const std::shared_ptr<World::WorldObjectId>& WorldObjectId() const override { return _worldObjectId; }
    bool FocusOnClick() const override { return _focusOnClick; }
    bool IsClickHerePanelActive() const override { return _isClickHerePanelActive; }

    int ArrowPositionY() const { return _arrowPositionY; }
    bool FocusOnStart() const { return _focusOnStart; }
    Utils::Tutorial::TutorialTrigger Trigger() const { return _trigger; }
    const std::string& LiveopsPackId() const { return _liveopsPackId; }
    // The binding alone, without the fallback text that TaskText() can use.
    const Localization::DynamicLocalizationBinding& LocalizedText() const { return _localizedText; }

    // Not clamped to the maximum: with a maximum of 5, a value of 7 is stored as 7.
    void SetCurrentAmountToCollect(int value) { _currentAmountToCollect = value; }
    void SetWorldObject(World::WorldObjectFlow* value) { _worldObject = value; }
    void SetConsumableId(std::shared_ptr<Consumables::ConsumablePersistenceId> value) { _consumableId = std::move(value); }
    void SetWorldObjectId(std::shared_ptr<World::WorldObjectId> value) { _worldObjectId = std::move(value); }
    void SetMaxAmountToCollect(int maxAmount) { _maxAmountToCollect = maxAmount; }
    void UpdateTaskText(LocalizationData localizationData);
    void SetIcon(std::string icon) { _icon = std::move(icon); }
    void UpdateRequirement(RequiredItemType requiredItemType) { _requiredItemType = requiredItemType; }

    static const Engine::FieldList<TutorialInfo>& Fields();

private:
    std::string _taskText;
    Localization::DynamicLocalizationBinding _localizedText;
    float _completeDuration = kDefaultCompleteDuration;
    int _maxAmountToCollect = 0;
    int _arrowPositionY = kDefaultArrowPositionY;
    bool _focusOnStart = true;
    bool _focusOnClick = true;
    std::string _icon;
    bool _isClickHerePanelActive = false;
    int _requiredWeaponLevel = kNoRequiredWeaponLevel;
    RequiredItemType _requiredItemType = RequiredItemType::None;
    Utils::Tutorial::TutorialTrigger _trigger = Utils::Tutorial::TutorialTrigger::None;
    std::string _liveopsPackId;
    // Filled by the steps at run time; never authored.
    int _currentAmountToCollect = 0;
    // Borrowed, and null until a step sets it. The record does not keep the object alive, so
    // whoever reads it must know that the object still exists.
    World::WorldObjectFlow* _worldObject = nullptr;
    std::shared_ptr<Consumables::ConsumablePersistenceId> _consumableId;
    std::shared_ptr<World::WorldObjectId> _worldObjectId;
};

} // namespace Tarnvale::Gameplay::Tutorial
