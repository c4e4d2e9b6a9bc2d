#pragma once

#include <vector>

#include "engine/reflect/FieldListFwd.h"
#include "engine/scene/Component.h"
#include "game/presentation/audio/SoundId.h"

namespace Engine {
class Button;
class Text;
} // namespace Engine

namespace Tarnvale::Gameplay::Ui {
class UiConsumableItemInfo;
}

namespace Tarnvale::Shop {

/// One row of a no-ads offer: its buy button, the price and crossed-out price texts (the latter's
/// authored text is its "{0}" format), the sound of a press and the reward views of a set row.
/// Its owner fills and drives it.
class NoAdsItem : public Engine::Component {
public:
    NoAdsItem() = default;
    NoAdsItem(const NoAdsItem& other) = default;

    Engine::Button* Button = nullptr;
    Engine::Text* PriceText = nullptr;
    Engine::Text* CrossedOutText = nullptr;
    Gameplay::Audio::SoundId SoundId;
    std::vector<Gameplay::Ui::UiConsumableItemInfo*> Consumables;

    static const Engine::FieldList<NoAdsItem>& Fields();
};

} // namespace Tarnvale::Shop
