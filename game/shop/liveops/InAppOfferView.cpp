/*
 * Fills one offer card with texts, sprites and pooled reward cells, and clears it again for the
 * next offer. Init supplies the pool and the consumables data, remembers the authored sprites and
 * resets the card. SetRewards then fills it, and does nothing while the pool or the data is unset.
 * ResetContent is its counterpart and hands the cells back to the pool. The buy subscription is
 * made outside the card and passed in through SetDisposables; SetPurchased or a newer subscription
 * ends it.
 */
#include "game/shop/liveops/InAppOfferView.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/text/TextFormat.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/consumables/ConsumableData.h"
#include "game/consumables/ConsumablesData.h"
#include "game/core/pools/ISceneObjectPool.h"
#include "game/localization/DynamicLocalizationBinding.h"
#include "game/presentation/ads/AdOfferScreenRewardPanel.h"
#include "game/presentation/items/UiConsumableItemInfo.h"

namespace Tarnvale::Shop::Liveops {

// Copies the authored references only. The pool, data, reward cells, buy subscription and captured
// defaults stay with the card they were set on; with a shared cell list, two cards would push the
// same objects back to the pool.
InAppOfferView::InAppOfferView(const InAppOfferView& other)
    : Component(other), _consumableItemsStorage(other._consumableItemsStorage), _actionButton(other._actionButton),
      _purchasedOverlay(other._purchasedOverlay), _header(other._header), _description(other._description),
      _price(other._price), _crossedOutPrice(other._crossedOutPrice), _badge(other._badge), _picture(other._picture),
      _headerImage(other._headerImage), _mainImage(other._mainImage) {}

const Engine::FieldList<InAppOfferView>& InAppOfferView::Fields() {
    using V = InAppOfferView;
    static const Engine::FieldList<V> fields = Engine::FieldList<V>("InAppOfferView")
                                                   .Field("_consumableItemsStorage", &V::_consumableItemsStorage)
                                                   .Field("_actionButton", &V::_actionButton)
                                                   .Field("_purchasedOverlay", &V::_purchasedOverlay)
                                                   .Field("_header", &V::_header)
                                                   .Field("_description", &V::_description)
                                                   .Field("_price", &V::_price)
                                                   .Field("_crossedOutPrice", &V::_crossedOutPrice)
                                                   .Field("_badge", &V::_badge)
                                                   .Field("_picture", &V::_picture)
                                                   .Field("_headerImage", &V::_headerImage)
                                                   .Field("_mainImage", &V::_mainImage);
    return fields;
}

void InAppOfferView::SetParts(const Parts& parts) {
    _consumableItemsStorage = parts.ConsumableItemsStorage;
    _actionButton = parts.ActionButton;
    _purchasedOverlay = parts.PurchasedOverlay;
    _header = parts.Header;
    _description = parts.Description;
    _price = parts.Price;
    _crossedOutPrice = parts.CrossedOutPrice;
    _badge = parts.Badge;
    _picture = parts.Picture;
    _headerImage = parts.HeaderImage;
    _mainImage = parts.MainImage;
}

void InAppOfferView::Init(Pools::ISceneObjectPool* pool, std::shared_ptr<const Consumables::ConsumablesData> consumablesData) {
    _pool = pool;
    _consumablesData = std::move(consumablesData);
    CaptureDefaults();
    ResetContent();
    for (Engine::Text* label : {_header, _description, _price, _crossedOutPrice})
        if (label)
            Localization::DynamicLocalizationBinding::ManualSetLocalizedFont(label);
}

void InAppOfferView::CaptureDefaults() {
    // Runs once per card: a later pass would read the sprites that SetRewards has put in and take
    // the previous offer's art for the default.
    if (_defaultsCaptured)
        return;
    _defaultsCaptured = true;
    if (_picture)
        _defaultPictureSprite = _picture->SpriteName();
    if (_headerImage)
        _defaultHeaderImageSprite = _headerImage->SpriteName();
    if (_mainImage)
        _defaultMainImageSprite = _mainImage->SpriteName();
}

void InAppOfferView::ResetContent() {
    CaptureDefaults();
    // The crossed-out label is left out of this loop because its authored text may be the template
    // that SetPrice has yet to read, and clearing it would lose that.
    for (Engine::Text* label : {_header, _description, _price})
        if (label)
            label->SetText({});
    if (_crossedOutPrice) {
        _crossedOutPrice->GetGameObject()->SetActive(false);
        // Once captured, the template goes back in place of the last formatted price.
        if (_formatCaptured && !_crossedOutPriceFormat.empty())
            _crossedOutPrice->SetText(_crossedOutPriceFormat);
    }
    if (_badge)
        _badge->SetActive(false);
    if (_picture)
        _picture->SetSpriteName(_defaultPictureSprite);
    if (_headerImage)
        _headerImage->SetSpriteName(_defaultHeaderImageSprite);
    if (_mainImage)
        _mainImage->SetSpriteName(_defaultMainImageSprite);
    if (!_pool) {
        _itemInfos.clear();
        return;
    }
    // The cells must be pushed before the list is cleared, since the list is the card's record of
    // which ones it took.
    for (Gameplay::Ui::UiConsumableItemInfo* info : _itemInfos)
        if (info)
            _pool->Push(info->GetGameObject());
    _itemInfos.clear();
    DisposeBuySubscription();
    _isPurchased = false;
    if (_purchasedOverlay)
        _purchasedOverlay->SetActive(false);
    if (_actionButton)
        _actionButton->SetInteractable(true);
}

void InAppOfferView::SetRewards(const std::vector<Consumables::RewardAmountConfig>& rewards, const std::string& header,
                                const std::string& description, const std::string& price, const std::string& picture,
                                const std::string& headerImage, const std::string& mainImage,
                                const std::string& crossedOutPrice) {
    // Returns before any label changes, so a call with nothing to show leaves the card as it is.
    if (!_pool || rewards.empty() || !_consumablesData)
        return;
    if (_header)
        _header->SetText(header);
    if (_description)
        _description->SetText(description);
    SetPrice(price, crossedOutPrice);
    if (_picture)
        _picture->SetSpriteName(picture);
    // An empty name brings back the authored sprite, for the header image and the main image
    // alike.
    if (_headerImage)
        _headerImage->SetSpriteName(headerImage.empty() ? _defaultHeaderImageSprite : headerImage);
    if (_mainImage)
        _mainImage->SetSpriteName(mainImage.empty() ? _defaultMainImageSprite : mainImage);
    // Cells are added to those already listed, so two fills need a ResetContent between them, or
    // the card shows both sets of rewards.
    for (const Consumables::RewardAmountConfig& reward : rewards) {
        if (reward.Name.empty())
            continue;
        Gameplay::Ui::UiConsumableItemInfo* info =
            Gameplay::Ui::Ads::AdOfferScreenRewardPanel::TakeItemView(*_pool, _consumableItemsStorage);
        if (!info)
            continue;
        const Consumables::ConsumableData* data = _consumablesData->GetData(reward.Name);
        if (!data) {
            Engine::Log::Error("[InAppOfferView] Consumable '{}' not found in ConsumablesData. Check config for typos.", reward.Name);
            // The cell was taken before the name was looked up, so an unknown reward has to hand
            // it back here; it is not in _itemInfos and ResetContent would miss it.
            _pool->Push(info->GetGameObject());
            continue;
        }
        info->SetAmount(reward.Amount);
        info->SetIcon(data->Sprite());
        _itemInfos.push_back(info);
    }
    // Layout groups place their children only when rebuilt.
    if (_consumableItemsStorage)
        if (auto* rect = dynamic_cast<Engine::RectTransform*>(_consumableItemsStorage))
            Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
}

void InAppOfferView::SetPrice(const std::string& price, const std::string& crossedOutPrice) {
    if (_price)
        _price->SetText(price);
    if (_crossedOutPrice) {
        if (crossedOutPrice.empty()) {
            _crossedOutPrice->GetGameObject()->SetActive(false);
        } else {
            _crossedOutPrice->GetGameObject()->SetActive(true);
            // The label's own text is read once, before the first price overwrites it. A second
            // read would find a finished price such as "$8.32", with no placeholder left.
            if (!_formatCaptured) {
                _formatCaptured = true;
                _crossedOutPriceFormat = _crossedOutPrice->GetText();
            }
            std::string text = crossedOutPrice;
            // With the template "Was {0}" and the price "$8.32" the label reads "Was $8.32". A
            // template without {0} is ignored and the bare price is shown.
            if (!_crossedOutPriceFormat.empty() && _crossedOutPriceFormat.find("{0}") != std::string::npos) {
                try {
                    text = Engine::TextFormat::Format(_crossedOutPriceFormat, crossedOutPrice);
                } catch (const std::exception&) {
                    // A template that cannot be formatted costs only its extra wording; the price
                    // still appears.
                    text = crossedOutPrice;
                }
            }
            _crossedOutPrice->SetText(text);
        }
    }
    // The badge follows the crossed-out price itself, so it works on a card that has no label for
    // that price.
    if (_badge)
        _badge->SetActive(!crossedOutPrice.empty());
}

// Ends the previous subscription before storing the new one, so a reused card does not go on
// answering clicks for its earlier offer.
void InAppOfferView::SetDisposables(std::shared_ptr<Engine::IDisposable> disposable) {
    DisposeBuySubscription();
    _disposables = std::move(disposable);
}

// Stops further buying from this card in two ways, by disabling the button and by ending the
// subscription. ResetContent can enable the button again, but buying also needs a new subscription
// through SetDisposables.
void InAppOfferView::SetPurchased() {
    _isPurchased = true;
    if (_purchasedOverlay)
        _purchasedOverlay->SetActive(true);
    if (_actionButton)
        _actionButton->SetInteractable(false);
    DisposeBuySubscription();
}

void InAppOfferView::DisposeBuySubscription() {
    // The member is emptied before Dispose runs, so if disposing leads back here, the inner call
    // finds null and does nothing.
    if (auto disposable = std::move(_disposables))
        disposable->Dispose();
}

} // namespace Tarnvale::Shop::Liveops
