#pragma once

#include <memory>
#include <string>
#include <utility>

#include "engine/reflect/FieldListFwd.h"
#include "game/consumables/ConsumablePersistenceId.h"
#include "game/consumables/ConsumableType.h"
#include "game/localization/DynamicLocalizationBinding.h"

namespace Tarnvale::Consumables {

/// One row of a level's consumables catalogue, as authored inside ConsumablesData.
class ConsumableData {
public:
    /// A translatable text and the fallback shown when it has no value.
    using LocalizedPair = std::pair<const Localization::DynamicLocalizationBinding&, const std::string&>;

    ConsumableData() = default;
    /// A row made in code (tests, tools).
    ConsumableData(std::string name, std::shared_ptr<ConsumablePersistenceId> id, int initialAmount,
                   ConsumableType type, std::string title = {});

    /// The name configs, prices and rewards use (RewardAmountConfig::Name).
    const std::string& Name() const { return _name; }
    /// The id of the consumable and of the saved object of its amount; null only in broken content.
    const std::shared_ptr<ConsumablePersistenceId>& Id() const { return _id; }
    /// The amount it starts with when nothing is saved; at least 0.
    int InitialAmount() const { return _initialAmount; }
    /// The icon's sprite name.
    const std::string& Sprite() const { return _sprite; }
    /// A video shown for a find instead of its picture; empty when there is none.
    const std::string& VideoClip() const { return _videoClip; }
    /// Authoring, for rows made in code.
    void SetVideoClip(std::string clip) { _videoClip = std::move(clip); }
    void SetSprite(std::string sprite) { _sprite = std::move(sprite); }
    Consumables::ConsumableType ConsumableType() const { return _consumableType; }

    /// (LocalizedText, fallback title).
    LocalizedPair Title() const { return {LocalizedText, _title}; }
    /// (LocalizedDescription, fallback description).
    LocalizedPair Description() const { return {LocalizedDescription, _description}; }

    Localization::DynamicLocalizationBinding LocalizedText;
    Localization::DynamicLocalizationBinding LocalizedDescription;

    static const Engine::FieldList<ConsumableData>& Fields();

private:
    std::string _name;
    std::shared_ptr<ConsumablePersistenceId> _id;
    int _initialAmount = 0;
    std::string _title;
    std::string _description;
    std::string _sprite;
    std::string _videoClip;
    Consumables::ConsumableType _consumableType = Consumables::ConsumableType::Regular;
};

} // namespace Tarnvale::Consumables
