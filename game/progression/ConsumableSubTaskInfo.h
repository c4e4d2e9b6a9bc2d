/*
 * Holds a ready-made task record: the constructor takes the values, and the ITutorialInfo getters
 * hand them back without computing anything. After construction only the world object id can
 * change, through SetWorldObjectId. The record shares ownership of the two ids but merely borrows
 * the WorldObjectFlow pointer.
 */
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "game/consumables/ConsumablePersistenceId.h"
#include "game/progression/ITutorialInfo.h"
#include "game/world/WorldObjectId.h"

namespace Tarnvale::Gameplay::Tutorial {

/// The record price guidance builds for one missing price entry: its text is shown as given, with
/// no look-up; it never asks for the click-here hint and has no completion duration.
class ConsumableSubTaskInfo : public ITutorialInfo {
public:
    // Strings and shared pointers are taken by value and moved into place, so a caller that passes
    // temporaries pays for no extra copy. No argument is checked, so null pointers and any amounts
    // are stored as given.
    ConsumableSubTaskInfo(std::string taskText, int currentAmountToCollect, int maxAmountToCollect, std::string icon,
                          bool focusOnClick, World::WorldObjectFlow* worldObject, RequiredItemType requiredItemType,
                          std::shared_ptr<Consumables::ConsumablePersistenceId> consumableId,
                          std::shared_ptr<World::WorldObjectId> worldObjectId)
        : _taskText(std::move(taskText)), _currentAmountToCollect(currentAmountToCollect),
          _maxAmountToCollect(maxAmountToCollect), _icon(std::move(icon)), _focusOnClick(focusOnClick),
          _worldObject(worldObject), _requiredItemType(requiredItemType), _consumableId(std::move(consumableId)),
          _worldObjectId(std::move(worldObjectId)) {}

    std::string TaskText() override { return _taskText; }
    float CompleteDuration() const override { return 0.0f; }
    int CurrentAmountToCollect() const override { return _currentAmountToCollect; }
    int MaxAmountToCollect() const override { return _maxAmountToCollect; }
    int RequiredWeaponLevel() const override { return 0; }
    // Returns a reference into the record, valid only while the record lives; TaskText returns a
    // copy instead.
    const std::string& Icon() const override { return _icon; }
    RequiredItemType GetRequiredItemType() const override { return _requiredItemType; }
    const std::shared_ptr<Consumables::ConsumablePersistenceId>& ConsumableId() const override { return _consumableId; }
    World::WorldObjectFlow* WorldObject() const override { return _worldObject; }
    const std::shared_ptr<World::WorldObjectId>& WorldObjectId() const override { return _worldObjectId; }
    // Replaces the id alone; WorldObject keeps returning the pointer given at construction. A
    // reference obtained earlier from WorldObjectId sees the new value.
    void SetWorldObjectId(std::shared_ptr<World::WorldObjectId> value) { _worldObjectId = std::move(value); }
    bool FocusOnClick() const override { return _focusOnClick; }
    bool IsClickHerePanelActive() const override { return false; }

private:
    std::string _taskText;
    int _currentAmountToCollect;
    int _maxAmountToCollect;
    std::string _icon;
    bool _focusOnClick;
    // Not owned: the flow must outlive every use of the pointer read from this record.
    World::WorldObjectFlow* _worldObject;
    RequiredItemType _requiredItemType;
    std::shared_ptr<Consumables::ConsumablePersistenceId> _consumableId;
    std::shared_ptr<World::WorldObjectId> _worldObjectId;
};

} // namespace Tarnvale::Gameplay::Tutorial
