/*
 * Opens a weapon's details and lists the breakable items of its level in views borrowed from a
 * pool. Init stores the weapons and the catalogue and has to come before Run, because without the
 * weapons the list stays empty. Run subscribes to the close clicks, shows the panel, writes icon
 * and level, and then builds the views. Clear takes all of this down and is also what a close
 * click calls. Between the two, _items records the views on loan and _disposable holds the run's
 * subscription.
 */
#include "game/presentation/inventory/WeaponInfoPanel.h"

#include "engine/reflect/FieldList.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/consumables/ConsumablesData.h"
#include "game/core/pools/SceneObjectPoolBehaviour.h"
#include "game/presentation/inventory/IInventoryWeapons.h"
#include "game/presentation/items/UiWorldItemInfo.h"
#include "game/presentation/widgets/ClickStreams.h"

namespace Tarnvale::Gameplay::Inventory {

const Engine::FieldList<WeaponInfoPanel>& WeaponInfoPanel::Fields() {
    using S = WeaponInfoPanel;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("WeaponInfoPanel")
                                                   .Base(Ui::ScreenBase::Fields())
                                                   .Field("_root", &S::_root)
                                                   .Field("_backgroundButton", &S::_backgroundButton)
                                                   .Field("_icon", &S::_icon)
                                                   .Field("_levelLabel", &S::_levelLabel)
                                                   .Field("_weaponBreakableItemsRoot", &S::_weaponBreakableItemsRoot)
                                                   .Field("_weaponInfoBreakableItemPool", &S::_weaponInfoBreakableItemPool)
                                                   .Field("_weaponField", &S::_weaponField)
                                                   .Field("_objectsField", &S::_objectsField);
    return fields;
}

// Copies the bound parts and the two text fields only. The borrowed views, subscription, captured
// format and data sources start out empty, so a copy needs its own Init and never returns another
// panel's views to the pool.
WeaponInfoPanel::WeaponInfoPanel(const WeaponInfoPanel& other)
    : Ui::ScreenBase(other), _root(other._root), _backgroundButton(other._backgroundButton), _icon(other._icon),
      _levelLabel(other._levelLabel), _weaponBreakableItemsRoot(other._weaponBreakableItemsRoot),
      _weaponInfoBreakableItemPool(other._weaponInfoBreakableItemPool), _weaponField(other._weaponField),
      _objectsField(other._objectsField) {}

void WeaponInfoPanel::SetParts(const Parts& parts) {
    _root = parts.Root;
    _backgroundButton = parts.Background;
    _icon = parts.Icon;
    _levelLabel = parts.LevelLabel;
    _weaponBreakableItemsRoot = parts.ItemsRoot;
    _weaponInfoBreakableItemPool = parts.ItemsPool;
}

Engine::Observable<Engine::Unit> WeaponInfoPanel::OnCloseButtonClickAsObservable() {
    // Merging the streams lets one subscription in Run serve both the close button and the
    // background.
    return Ui::ScreenBase::OnCloseButtonClickAsObservable().Merge(Ui::ClickStreams::Of(_backgroundButton));
}

void WeaponInfoPanel::Init(const IInventoryWeapons* weapons, const Consumables::ConsumablesData* consumablesData) {
    Hide().Forget();
    _playerInventoryService = weapons;
    _consumablesData = consumablesData;
    _weaponField.SetLocalizedText();
    _objectsField.SetLocalizedText();
}

void WeaponInfoPanel::Show(Ui::ScreenOpenType openType) {
    // Only the root: the panel's own object is the root in the shipped template.
    Ui::ScreenBase::Show(openType);
    if (_root)
        _root->SetActive(true);
}

Engine::Task<> WeaponInfoPanel::Hide() {
    // The root is switched off at once, whatever the base class's task still has to do.
    if (_root)
        _root->SetActive(false);
    return Ui::ScreenBase::Hide();
}

bool WeaponInfoPanel::IsShown() const {
    // Both objects must be active; without a root, the panel's own object decides alone.
    return GetGameObject()->ActiveSelf() && (_root == nullptr || _root->ActiveSelf());
}

void WeaponInfoPanel::ReturnItems() {
    for (Ui::UiWorldItemConsumablesInfo* item : _items)
        if (_weaponInfoBreakableItemPool && item)
            _weaponInfoBreakableItemPool->Push(item->GetGameObject());
    // Emptying the list keeps a second call from pushing the same object into the pool twice.
    _items.clear();
}

void WeaponInfoPanel::Clear() {
    ReturnItems();
    Hide().Forget();
    // The bag is moved out first, so _disposable is already null while Dispose runs and a nested
    // Clear finds nothing left to dispose. This matters because Clear can be running inside the
    // very subscription it ends.
    if (auto bag = std::move(_disposable))
        bag->Dispose();
}

void WeaponInfoPanel::Run(const std::string& sprite, int level, Ui::ScreenOpenType openType) {
    // Returns before anything is touched, so a negative level also leaves an earlier run as it
    // was.
    if (level < 0)
        return;
    // Ends the previous run's subscription; otherwise two runs without a Clear between them would
    // react twice to one click.
    if (auto bag = std::move(_disposable))
        bag->Dispose();
    _disposable = std::make_unique<Engine::CompositeDisposable>();
    // The callback captures this, so the subscription must end before the panel is destroyed.
    _disposable->Add(OnCloseButtonClickAsObservable().Subscribe([this](Engine::Unit) { Clear(); }));
    Show(openType);
    if (_icon)
        _icon->SetSpriteName(sprite);
    if (_levelLabel) {
        // Captured once, since the label's text is overwritten below and would no longer hold the
        // placeholder on the next run.
        if (!_formatCaptured) {
            _levelLabelFormat = _levelLabel->GetText();
            _formatCaptured = true;
        }
        std::string text = _levelLabelFormat;
        // The index counts from 0 and the label from 1: with "Lv. {0}" and level 2, the result is
        // "Lv. 3".
        if (const auto at = text.find("{0}"); at != std::string::npos)
            text.replace(at, 3, std::to_string(level + 1));
        else
            text = std::to_string(level + 1);
        _levelLabel->SetText(text);
    }

    // Views of an earlier run go back before new ones are taken, and this happens even if the
    // check below ends the run with an empty list.
    ReturnItems();
    if (!_playerInventoryService || !_weaponInfoBreakableItemPool)
        return;
    // The query uses the same one-based number as the label, so index 0 asks for level 1.
    for (const InventoryWeaponItem& item : _playerInventoryService->GetItemsByWeaponLevel(level + 1, true)) {
        if (item.RewardNames.empty())
            continue;
        Engine::GameObject* object = _weaponInfoBreakableItemPool->Pop(true);
        auto* view = object->GetComponent<Ui::UiWorldItemConsumablesInfo>();
        // An object without the expected component goes straight back to the pool, because only
        // views listed in _items are returned later.
        if (view == nullptr) {
            _weaponInfoBreakableItemPool->Push(object);
            continue;
        }
        view->SetIcon(item.Sprite);
        object->GetTransform()->SetParent(_weaponBreakableItemsRoot, false);
        std::vector<std::string> sprites;
        sprites.reserve(item.RewardNames.size());
        for (const std::string& name : item.RewardNames) {
            // A reward that is unknown, or a missing catalogue, still adds an empty sprite name,
            // so the icons keep the number and order of the rewards.
            const Consumables::ConsumableData* data = _consumablesData ? _consumablesData->GetData(name) : nullptr;
            sprites.push_back(data ? data->Sprite() : std::string());
        }
        view->AddConsumableIcons(sprites);
        _items.push_back(view);
    }
    // The layout is rebuilt once, after the last view has been added, and only if the items' root
    // is a RectTransform.
    if (auto* root = dynamic_cast<Engine::RectTransform*>(_weaponBreakableItemsRoot))
        Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(root);
}

} // namespace Tarnvale::Gameplay::Inventory
