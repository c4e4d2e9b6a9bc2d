#pragma once

#include <memory>
#include <string_view>

#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Unit.h"
#include "game/localization/DynamicLocalizedField.h"
#include "game/presentation/ui/ScreenBase.h"
#include "game/presentation/ui/ScreenName.h"
#include "game/presentation/ui/ScreenPresenterBase.h"
#include "game/shop/screens/ShopHardCurrencyPanelView.h"

namespace Engine {
class Button;
class ScrollRect;
} // namespace Engine

namespace Tarnvale::Shop::Screens {

/// The "crystal_special" popup: the shop's premium packs on their own, opened when a price could
/// not be paid. It stays open after a purchase; the close button or the backdrop closes it.
class CrystalSpecialScreen : public Gameplay::Ui::ScreenBase {
public:
    struct LocalizedSettings {
        Localization::DynamicLocalizedField _titleField;
        void Localized() { _titleField.SetLocalizedText(); }
        static const Engine::FieldList<LocalizedSettings>& Fields();
    };

    CrystalSpecialScreen() = default;
    /// The authored fields only.
    CrystalSpecialScreen(const CrystalSpecialScreen& other);

    std::string_view Name() const override { return Gameplay::Ui::ScreenName::CrystalSpecial; }
    /// The close button's clicks merged with the backdrop's.
    Engine::Observable<Engine::Unit> OnCloseButtonClickAsObservable() override;

    /// Scrolls to the top, lists the packs and follows their updates.
    void Run(ShopService& shopService);
    /// Releases the panel and the subscriptions; later pack updates change nothing.
    void Clear();
    /// Buys the pack; a success lists the packs again (a bought one-time pack gives way to its twin).
    Engine::Task<> OnClickHardCurrencyBuyAction(HardCurrencyBuyInfo itemInfo);

    ShopHardCurrencyPanelView* HardCurrencyPanel() const { return _shopHardCurrencyPanel; }
    Engine::ScrollRect* ScrollRect() const { return _scrollRect; }

    static const Engine::FieldList<CrystalSpecialScreen>& Fields();

protected:
    void OnDestroy() override;

private:
    ShopHardCurrencyPanelView* _shopHardCurrencyPanel = nullptr;
    Engine::ScrollRect* _scrollRect = nullptr;
    Engine::Button* _backgroundButton = nullptr;
    LocalizedSettings _localizedSettings;

    ShopService* _shopService = nullptr;
    std::shared_ptr<Engine::CompositeDisposable> _disposable;
    HardCurrencyBuyAction _onClickBuyAction;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

/// One request of the popup: runs the view over the level's shop.
class CrystalSpecialPresenter : public Gameplay::Ui::ScreenPresenterBase<CrystalSpecialScreen> {
public:
    CrystalSpecialPresenter(Gameplay::Ui::ScreenFactory& factory, std::shared_ptr<ShopService> shopService)
        : ScreenPresenterBase(factory), _shopService(std::move(shopService)) {}

protected:
    void OnRun(Engine::CancellationToken) override { Screen()->Run(*_shopService); }
    void OnStop() override {
        if (CrystalSpecialScreen* screen = Screen())
            screen->Clear();
    }

private:
    std::shared_ptr<ShopService> _shopService;
};

} // namespace Tarnvale::Shop::Screens
