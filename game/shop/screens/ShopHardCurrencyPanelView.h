#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/IDisposable.h"
#include "engine/scene/Component.h"
#include "game/localization/DynamicLocalizationBinding.h"
#include "game/localization/DynamicLocalizedField.h"

namespace Engine {
class GameObject;
class Image;
class Text;
class Transform;
} // namespace Engine
namespace Tarnvale::Gameplay::Hud {
class ShopButton;
}

namespace Tarnvale::Shop {
class ShopService;
struct ShopHardCurrencyItemInfo;
} // namespace Tarnvale::Shop

namespace Tarnvale::Shop::Screens {

/// What a pack press tells its owner: ("hard", the buy button's object name, the pack, the view).
struct HardCurrencyBuyInfo {
    std::string Type;
    std::string ButtonName;
    const ShopHardCurrencyItemInfo* Info = nullptr;
    Engine::Transform* View = nullptr;
};
using HardCurrencyBuyAction = std::function<void(const HardCurrencyBuyInfo&)>;

/// One premium pack: title, amount, icon, price, the crossed-out amount with its badge, and the
/// buy button. The crossed-out label's authored text is its format, taken on the first run.
class ShopHardCurrencyPanelItem : public Engine::Component {
public:
    ShopHardCurrencyPanelItem() = default;
    /// The authored fields only.
    ShopHardCurrencyPanelItem(const ShopHardCurrencyPanelItem& other);

    /// Keeps both; the pack points into the shop's list, valid until the next Run.
    void Init(ShopService& shopService, const ShopHardCurrencyItemInfo& info);
    /// Shows the pack and subscribes the buy button anew; a press counts only while no obtain runs.
    void Run(const HardCurrencyBuyAction& onClickBuyAction);
    /// Releases the button's subscription.
    void Clear();

    /// Authoring, for views built by code.
    void SetParts(Engine::Text* title, Engine::Text* amount, Engine::Text* crossedOut, Engine::Text* buyButtonText,
                  Gameplay::Hud::ShopButton* buyButton, Engine::GameObject* badge) {
        _titleText = title;
        _amountText = amount;
        _crossedOutAmountText = crossedOut;
        _buyButtonText = buyButtonText;
        _buyButton = buyButton;
        _budge = badge;
    }
    Gameplay::Hud::ShopButton* BuyButton() const { return _buyButton; }
    Engine::Text* CrossedOutAmountText() const { return _crossedOutAmountText; }
    Engine::GameObject* Badge() const { return _budge; }

    static const Engine::FieldList<ShopHardCurrencyPanelItem>& Fields();

protected:
    void OnDestroy() override;

private:
    Engine::Text* _titleText = nullptr;
    Engine::Text* _amountText = nullptr;
    Engine::Text* _crossedOutAmountText = nullptr;
    Engine::Image* _icon = nullptr;
    Engine::Text* _buyButtonText = nullptr;
    Gameplay::Hud::ShopButton* _buyButton = nullptr;
    Engine::GameObject* _budge = nullptr;

    ShopService* _shopService = nullptr;
    const ShopHardCurrencyItemInfo* _info = nullptr;
    std::shared_ptr<Engine::IDisposable> _disposable;
    Localization::DynamicLocalizationBinding _titleBinding;
    std::string _crossedOutFormat;
    bool _formatTaken = false;
};

/// Base of the shop screen's panels.
class ShopPanelView : public Engine::Component {};

/// The premium packs: binds the authored item views, in child order, to the shop's packs; views
/// beyond the packs hide, packs beyond the views are not shown. Run may be called again without
/// Clear when the packs change. Main thread.
class ShopHardCurrencyPanelView : public ShopPanelView {
public:
    ShopHardCurrencyPanelView() = default;
    /// The authored fields only.
    ShopHardCurrencyPanelView(const ShopHardCurrencyPanelView& other);

    /// Keeps the service, collects the item views (hidden ones too) and localizes the title.
    void Init(ShopService& shopService);
    /// Binds the views to the current packs; logs an error and changes nothing before the packs exist.
    void Run(const HardCurrencyBuyAction& onClickBuyAction);
    /// Clears every collected view and forgets them; nothing when none are collected.
    void Clear();

    const std::vector<ShopHardCurrencyPanelItem*>& Items() const { return _panelItems; }
    Localization::DynamicLocalizedField& TitleText() { return _titleText; }
    void SetItemsRoot(Engine::Transform* root) { _itemsRoot = root; }

    static const Engine::FieldList<ShopHardCurrencyPanelView>& Fields();

private:
    Engine::Transform* _itemsRoot = nullptr;
    Localization::DynamicLocalizedField _titleText;
    ShopService* _shopService = nullptr;
    std::vector<ShopHardCurrencyPanelItem*> _panelItems;
    bool _collected = false;
};

} // namespace Tarnvale::Shop::Screens
