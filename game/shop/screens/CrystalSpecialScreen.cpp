/*
 * Lists the hard currency packs in a popup and buys the one that is pressed. Run stores the shop,
 * prepares the panel and builds one buy action, which is handed to the panel at each listing. A
 * press returns through that action to a coroutine that asks the shop and lists the packs again on
 * success; the shop's update stream causes the same listing. Clear drops the shop pointer, which
 * both refreshes test before they touch the panel.
 */
#include "game/shop/screens/CrystalSpecialScreen.h"

#include <string>
#include <utility>

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/reflect/FieldList.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "game/presentation/widgets/ClickStreams.h"
#include "game/shop/ShopData.h"
#include "game/shop/ShopItems.h"
#include "game/shop/service/ShopService.h"

namespace Tarnvale::Shop::Screens {

const Engine::FieldList<CrystalSpecialScreen::LocalizedSettings>& CrystalSpecialScreen::LocalizedSettings::Fields() {
    using S = CrystalSpecialScreen::LocalizedSettings;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("CrystalSpecialScreen.LocalizedSettings").Field("_titleField", &S::_titleField);
    return fields;
}

// The shop, the subscriptions and the buy action are left out, and the copy makes its own _alive
// flag, so destroying one screen does not mark the other as gone.
CrystalSpecialScreen::CrystalSpecialScreen(const CrystalSpecialScreen& other)
    : Gameplay::Ui::ScreenBase(other), _shopHardCurrencyPanel(other._shopHardCurrencyPanel), _scrollRect(other._scrollRect),
      _backgroundButton(other._backgroundButton), _localizedSettings(other._localizedSettings) {}

const Engine::FieldList<CrystalSpecialScreen>& CrystalSpecialScreen::Fields() {
    using S = CrystalSpecialScreen;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("CrystalSpecialScreen")
                                                   .Base(Gameplay::Ui::ScreenBase::Fields())
                                                   .Field("_shopHardCurrencyPanel", &S::_shopHardCurrencyPanel)
                                                   .Field("_scrollRect", &S::_scrollRect)
                                                   .Field("_backgroundButton", &S::_backgroundButton)
                                                   .Field("_localizedSettings", &S::_localizedSettings);
    return fields;
}

Engine::Observable<Engine::Unit> CrystalSpecialScreen::OnCloseButtonClickAsObservable() {
    return ScreenBase::OnCloseButtonClickAsObservable().Merge(Gameplay::Ui::ClickStreams::Of(_backgroundButton));
}

void CrystalSpecialScreen::Run(ShopService& shopService) {
    _localizedSettings.Localized();
    // The normalized position is 1 at the top and 0 at the bottom.
    if (_scrollRect)
        _scrollRect->SetVerticalNormalizedPosition(1.0f);
    _shopService = &shopService;
    // The panel's Init must precede its Run below, which works on the shop and the items that Init
    // collects.
    if (_shopHardCurrencyPanel)
        _shopHardCurrencyPanel->Init(shopService);
    // Releases the subscription of an earlier Run that was not cleared; otherwise one update would
    // list the packs twice.
    if (auto bag = std::move(_disposable))
        bag->Dispose();
    _disposable = std::make_shared<Engine::CompositeDisposable>();
    // The coroutine takes the info by value, so its frame keeps a copy after this callback and its
    // reference are gone.
    _onClickBuyAction = [this](const HardCurrencyBuyInfo& info) { OnClickHardCurrencyBuyAction(info).Forget(); };
    if (_shopHardCurrencyPanel)
        _shopHardCurrencyPanel->Run(_onClickBuyAction);
    _disposable->Add(shopService.OnHardCurrencyItemsUpdateAsObservable().Subscribe([this](const Engine::Unit&) {
        if (_shopService && _shopHardCurrencyPanel)
            _shopHardCurrencyPanel->Run(_onClickBuyAction);
    }));
}

Engine::Task<> CrystalSpecialScreen::OnClickHardCurrencyBuyAction(HardCurrencyBuyInfo itemInfo) {
    // Taken into a local because Clear may null the member while the purchase is running.
    ShopService* shop = _shopService;
    const ShopHardCurrencyItemData* data = itemInfo.Info ? itemInfo.Info->Data : nullptr;
    if (!shop || !data)
        co_return;
    // A shared copy of the flag outlives the screen, so it can still be read after the wait, when
    // this object may be destroyed.
    const std::shared_ptr<bool> alive = _alive;
    bool success = false;
    // An InvalidOperationException becomes a warning and leaves success false, so the list stays
    // as it is. Other exceptions pass through.
    try {
        success = co_await shop->PurchaseHardCurrencyItemAsync(data->Name, data->Amount, itemInfo.ButtonName);
    } catch (const Engine::InvalidOperationException& e) {
        Engine::Log::Warning("[CrystalSpecialScreen] {}", e.what());
    }
    // The order matters: *alive is a local and must be tested before the members, which exist only
    // while it is true. A null shop means the popup was cleared during the purchase.
    if (success && *alive && _shopService && _shopHardCurrencyPanel)
        _shopHardCurrencyPanel->Run(_onClickBuyAction);
}

void CrystalSpecialScreen::Clear() {
    // The item subscriptions hold their own copies of the buy action, so it is this call that
    // stops presses; resetting the member below would not.
    if (_shopHardCurrencyPanel)
        _shopHardCurrencyPanel->Clear();
    if (auto bag = std::move(_disposable))
        bag->Dispose();
    _onClickBuyAction = nullptr;
    _shopService = nullptr;
}

// The flag drops before anything else, so a purchase that resumes later leaves the members alone.
void CrystalSpecialScreen::OnDestroy() {
    *_alive = false;
    Clear();
    // The base goes last, after the panel and the subscriptions have been released.
    ScreenBase::OnDestroy();
}

} // namespace Tarnvale::Shop::Screens
