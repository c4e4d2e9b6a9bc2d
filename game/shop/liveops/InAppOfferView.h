#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/Disposable.h"
#include "engine/scene/Component.h"
#include "game/consumables/RewardAmountConfig.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class Text;
class Transform;
} // namespace Engine
namespace Tarnvale::Consumables {
class ConsumablesData;
}
namespace Tarnvale::Pools {
class ISceneObjectPool;
}
namespace Tarnvale::Gameplay::Ui {
class UiConsumableItemInfo;
}

namespace Tarnvale::Shop::Liveops {

/// The card of one live-ops pack: its rewards as item cells, texts, a crossed-out price with a
/// badge, three images, a buy button and a purchased overlay. Its owner calls Init before each
/// fill and ResetContent before giving it back. Every part is optional. Main thread.
class InAppOfferView : public Engine::Component {
public:
    InAppOfferView() = default;
    /// The authored fields only.
    InAppOfferView(const InAppOfferView& other);

    /// Stores the item-cell pool and the catalogue, captures the authored sprites once and resets.
    void Init(Pools::ISceneObjectPool* pool, std::shared_ptr<const Consumables::ConsumablesData> consumablesData);
    /// Adds the rewards' cells and shows the texts and images (sprite names; an empty header or
    /// main image keeps the authored one). Nothing without a pool, rewards or catalogue.
    void SetRewards(const std::vector<Consumables::RewardAmountConfig>& rewards, const std::string& header,
                    const std::string& description, const std::string& price, const std::string& picture,
                    const std::string& headerImage, const std::string& mainImage, const std::string& crossedOutPrice);
    /// An empty crossed-out text hides the label and the badge; an authored "{0}" takes the text.
    void SetPrice(const std::string& price, const std::string& crossedOutPrice);
    /// Replaces (and disposes) the buy subscription held so far.
    void SetDisposables(std::shared_ptr<Engine::IDisposable> disposable);
    /// Shows the overlay, locks the buy button and drops its subscription.
    void SetPurchased();
    /// Empties the card: texts, cells back to the pool, authored sprites and format, buy state.
    void ResetContent();

    Engine::Button* ActionButton() const { return _actionButton; }
    bool IsPurchased() const { return _isPurchased; }
    const std::vector<Gameplay::Ui::UiConsumableItemInfo*>& ItemInfos() const { return _itemInfos; }

    /// Authoring, for cards made by code.
    struct Parts {
        Engine::Transform* ConsumableItemsStorage = nullptr;
        Engine::Button* ActionButton = nullptr;
        Engine::GameObject* PurchasedOverlay = nullptr;
        Engine::Text* Header = nullptr;
        Engine::Text* Description = nullptr;
        Engine::Text* Price = nullptr;
        Engine::Text* CrossedOutPrice = nullptr;
        Engine::GameObject* Badge = nullptr;
        Engine::Image* Picture = nullptr;
        Engine::Image* HeaderImage = nullptr;
        Engine::Image* MainImage = nullptr;
    };
    void SetParts(const Parts& parts);
    static const Engine::FieldList<InAppOfferView>& Fields();

private:
    void CaptureDefaults();
    void DisposeBuySubscription();

    Engine::Transform* _consumableItemsStorage = nullptr;
    Engine::Button* _actionButton = nullptr;
    Engine::GameObject* _purchasedOverlay = nullptr;
    Engine::Text* _header = nullptr;
    Engine::Text* _description = nullptr;
    Engine::Text* _price = nullptr;
    Engine::Text* _crossedOutPrice = nullptr;
    Engine::GameObject* _badge = nullptr;
    Engine::Image* _picture = nullptr;
    Engine::Image* _headerImage = nullptr;
    Engine::Image* _mainImage = nullptr;

    std::string _crossedOutPriceFormat;
    bool _formatCaptured = false;
    bool _defaultsCaptured = false;
    std::string _defaultPictureSprite;
    std::string _defaultHeaderImageSprite;
    std::string _defaultMainImageSprite;
    Pools::ISceneObjectPool* _pool = nullptr;
    std::shared_ptr<const Consumables::ConsumablesData> _consumablesData;
    std::vector<Gameplay::Ui::UiConsumableItemInfo*> _itemInfos;
    std::shared_ptr<Engine::IDisposable> _disposables;
    bool _isPurchased = false;
};

} // namespace Tarnvale::Shop::Liveops
