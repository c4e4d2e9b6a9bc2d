#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/IDisposable.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "game/shop/liveops/ILiveopsService.h"
#include "game/shop/liveops/LiveopsInAppOfferArgs.h"
#include "game/shop/liveops/LiveopsInAppOfferConfig.h"

namespace Engine {
class ISpriteAddresses;
class IUtcClock;
} // namespace Engine
namespace Tarnvale::Consumables {
class ConsumablesData;
class ConsumablesService;
} // namespace Tarnvale::Consumables
namespace Tarnvale::Core {
class IConfigsService;
}
namespace Tarnvale::Persistence {
class SharedPersistenceService;
}
namespace Tarnvale::Gameplay::Ui {
class IPlayerInputBlocker;
class ScreenFactory;
} // namespace Tarnvale::Gameplay::Ui
namespace Tarnvale::Gameplay::Ui::Ads {
class AdOfferScreenRewardPanel;
}
namespace Tarnvale::Shop {
class ShopService;
}

namespace Tarnvale::Shop::Liveops {

class ILiveopsLevels;
class InAppOfferScreenPresenter;
class LiveopsSessionCounter;

/// What the live-ops service works with; each missing part leaves its feature out (logged).
struct LiveopsServiceDeps {
    std::shared_ptr<Gameplay::Ui::ScreenFactory> ScreenFactory;
    std::shared_ptr<Gameplay::Ui::IPlayerInputBlocker> PlayerInput;
    std::shared_ptr<const Consumables::ConsumablesData> ConsumablesData;
    std::shared_ptr<Consumables::ConsumablesService> ConsumablesService;
    std::shared_ptr<ShopService> Shop;
    std::shared_ptr<Persistence::SharedPersistenceService> SharedPersistence;
    std::shared_ptr<Core::IConfigsService> Configs;
    std::shared_ptr<LiveopsSessionCounter> SessionCounter;
    std::shared_ptr<ILiveopsLevels> Levels;
    std::shared_ptr<Engine::ISpriteAddresses> Sprites;
    /// Stamps activations and purchases; the record's wall clock without one.
    std::shared_ptr<Engine::IUtcClock> Clock;
};

/// The level's live-ops packs (see ILiveopsService). A new one per level load: RunAsync rebuilds
/// the definitions from the config, Dispose ends the offer screen, the reward panel and the cards.
/// Logs with "[Liveops] ".
class LiveopsService final : public ILiveopsService, public Engine::IDisposable {
public:
    LiveopsService(LiveopsServiceDeps deps, LiveopsInAppOfferArgs args);
    ~LiveopsService() override;

    Engine::Task<> RunAsync(Engine::CancellationToken ct) override;
    void AttachInAppOfferPanel(Gameplay::Hud::InAppButton* panel) override;
    void DetachInAppOfferPanel(Gameplay::Hud::InAppButton* panel) override;
    void ShowInAppOffer(Gameplay::Ui::ScreenOpenType openType, const InAppOfferDefinition* definition) override;
    void RegisterInAppOfferRoot(InAppOfferRootView* root) override;
    void UnregisterInAppOfferRoot(InAppOfferRootView* root) override;
    InAppOfferView* SpawnInAppOfferView(Engine::Transform* parent, const InAppOfferDefinition* definition) override;
    void DespawnInAppOfferView(InAppOfferView* view) override;
    bool HasPurchased(const std::string& packId) override;
    int GetTimesPurchased(const std::string& packId) const override;
    std::vector<Persistence::LiveopsInAppOfferPurchaseRecord> GetPurchaseHistory() const override;
    std::vector<Persistence::LiveopsInAppOfferPurchasedPack> GetPurchasedPacks() const override;
    const std::vector<InAppOfferDefinition>& GetAllPackDefinitions() const override { return _allPackDefinitions; }
    int TotalPackCount() const override { return static_cast<int>(_allPackDefinitions.size()); }
    bool ActivatePack(const std::string& packId) override;
    void DeactivatePack(const std::string& packId) override;
    bool IsPackActive(const std::string& packId) const override;
    std::vector<Persistence::LiveopsInAppOfferActivePack> GetActivePacks() const override;
    bool HasUnpurchasedActivePacks() override;
    Engine::Task<bool> PurchaseLiveopsPackAsync(std::string packId) override;
    Engine::Task<bool> PurchaseLiveopsPackAsync(const InAppOfferDefinition* definition) override;
    void Dispose() override;

    /// The active records on offer in this level: unpurchased newest first, then bought oldest
    /// first; equal times keep activation order.
    std::vector<Persistence::LiveopsInAppOfferActivePack> GetActivePacksOrdered() const;
    /// The crossed-out text an offer shows: its own, else its config row's.
    std::string GetCrossedOutPrice(const InAppOfferDefinition* definition) const;
    /// The first definition with that pack id, or null.
    const InAppOfferDefinition* FindDefinition(const std::string& packId) const;
    /// The presenter of the last offer screen shown, or null.
    InAppOfferScreenPresenter* OfferScreenPresenter() const { return _inAppOfferScreenPresenter.get(); }
    /// The reward panel on show, or null.
    Gameplay::Ui::Ads::AdOfferScreenRewardPanel* ActiveRewardPanel() const { return _activeRewardPanel; }
    const std::vector<InAppOfferView*>& SpawnedViews() const { return _spawnedViews; }
    /// The attached HUD button, or null.
    Gameplay::Hud::InAppButton* AttachedButton() const { return _inAppOfferButton; }
    Persistence::LiveopsInAppOfferPersistentComponent* PersistentComponent() const { return _inAppOfferPersistentComponent.get(); }

private:
    void TryLoadPersistentComponent();
    void TryLoadConfig();
    Engine::Task<> LoadAllPackDefinitionsAsync(Engine::CancellationToken ct);
    Engine::Task<std::string> LoadSpriteAsync(const std::string& address, const char* lead, const std::string& packId,
                                              Engine::CancellationToken ct);
    const InAppOfferDefinition* GetNewestUnpurchasedActivePack() const;
    void TryShowInAppOfferOnStart();
    void UpdateHudButtonVisibility();
    void UpdateRootVisibility(InAppOfferRootView& root, const std::string& type);
    void UpdateAllRootsVisibility();
    void TrySpawnPendingInAppOffer();
    bool HasViewUnder(const Engine::Transform* content, const std::string& packId) const;
    void OnPurchaseSuccess(const InAppOfferDefinition& definition);
    void HandleSuccessfulPurchase(const InAppOfferDefinition& definition);
    void GiveRewards(const std::vector<Consumables::RewardAmountConfig>& rewards);
    Gameplay::Ui::Ads::AdOfferScreenRewardPanel* SpawnRewardPanel();
    void DespawnRewardPanel(Gameplay::Ui::Ads::AdOfferScreenRewardPanel* panel);
    bool IsOnOfferHere(const InAppOfferDefinition& definition) const;

    LiveopsServiceDeps _deps;
    LiveopsInAppOfferArgs _args;

    std::optional<LiveopsInAppOfferConfig> _inAppOfferConfig;
    std::shared_ptr<Persistence::LiveopsInAppOfferPersistentComponent> _inAppOfferPersistentComponent;
    std::vector<InAppOfferDefinition> _allPackDefinitions;
    Gameplay::Hud::InAppButton* _inAppOfferButton = nullptr;
    std::unique_ptr<Engine::CompositeDisposable> _panelDisposables;
    std::unique_ptr<InAppOfferScreenPresenter> _inAppOfferScreenPresenter;
    std::unique_ptr<Engine::CancellationTokenSource> _inAppOfferScreenCts;
    std::string _currentShownPackId;
    std::map<std::string, InAppOfferRootView*> _registeredInAppOfferRoots;
    std::vector<InAppOfferView*> _spawnedViews;
    std::map<InAppOfferView*, std::string> _viewToPackId;
    /// Whether each card's object still lives: a level torn down may destroy them before Dispose.
    std::map<InAppOfferView*, Engine::Handle<Engine::GameObject>> _viewObjects;
    Gameplay::Ui::Ads::AdOfferScreenRewardPanel* _activeRewardPanel = nullptr;
    Engine::Handle<Engine::GameObject> _activeRewardPanelObject;
    std::unique_ptr<Engine::CompositeDisposable> _rewardPanelDisposable;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

} // namespace Tarnvale::Shop::Liveops
