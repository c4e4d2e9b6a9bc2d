#pragma once

#include <string>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "game/persistence/catalogue/LiveopsInAppOfferPersistentComponent.h"
#include "game/presentation/ui/ScreenOpenType.h"
#include "game/shop/liveops/InAppOfferDefinition.h"

namespace Engine {
class Transform;
}
namespace Tarnvale::Gameplay::Hud {
class InAppButton;
}

namespace Tarnvale::Shop::Liveops {

class InAppOfferRootView;
class InAppOfferView;

/// The live-ops offer packs of a level: which are active and bought (saved in the shared
/// storage), their HUD button, the shop's offer roots with their cards, the offer screen and the
/// purchases. One per level, main thread only.
class ILiveopsService {
public:
    virtual ~ILiveopsService() = default;
    /// Loads the saved record, the config and the definitions, then may open the offer by itself
    /// and shows the HUD button. Started once, unawaited, after the world objects run.
    virtual Engine::Task<> RunAsync(Engine::CancellationToken ct) = 0;
    /// Takes over the HUD's in-app button (its clicks open the newest pack); the attached button again does nothing.
    virtual void AttachInAppOfferPanel(Gameplay::Hud::InAppButton* panel) = 0;
    /// Releases the button when it is the attached one.
    virtual void DetachInAppOfferPanel(Gameplay::Hud::InAppButton* panel) = 0;
    /// Opens the offer screen for the definition, closing one still open.
    virtual void ShowInAppOffer(Gameplay::Ui::ScreenOpenType openType, const InAppOfferDefinition* definition) = 0;
    /// Lists the root's packs under it; an invalid root is ignored. The root stays the caller's.
    virtual void RegisterInAppOfferRoot(InAppOfferRootView* root) = 0;
    /// Gives back the cards under the root; only the registered root of its type counts.
    virtual void UnregisterInAppOfferRoot(InAppOfferRootView* root) = 0;
    /// A card for the definition under `parent`, wired for buying; null when it cannot be made.
    virtual InAppOfferView* SpawnInAppOfferView(Engine::Transform* parent, const InAppOfferDefinition* definition) = 0;
    virtual void DespawnInAppOfferView(InAppOfferView* view) = 0;
    virtual bool HasPurchased(const std::string& packId) = 0;
    virtual int GetTimesPurchased(const std::string& packId) const = 0;
    /// Newest first.
    virtual std::vector<Persistence::LiveopsInAppOfferPurchaseRecord> GetPurchaseHistory() const = 0;
    /// Newest last purchase first.
    virtual std::vector<Persistence::LiveopsInAppOfferPurchasedPack> GetPurchasedPacks() const = 0;
    /// Every usable config row's definition, in config order.
    virtual const std::vector<InAppOfferDefinition>& GetAllPackDefinitions() const = 0;
    virtual int TotalPackCount() const = 0;
    /// True when this call activated the pack (false: empty id, no record, bought or active).
    virtual bool ActivatePack(const std::string& packId) = 0;
    virtual void DeactivatePack(const std::string& packId) = 0;
    virtual bool IsPackActive(const std::string& packId) const = 0;
    /// The saved active records in activation order.
    virtual std::vector<Persistence::LiveopsInAppOfferActivePack> GetActivePacks() const = 0;
    virtual bool HasUnpurchasedActivePacks() = 0;
    virtual Engine::Task<bool> PurchaseLiveopsPackAsync(std::string packId) = 0;
    /// Buys through the shop; on success records, marks the cards and gives the rewards.
    virtual Engine::Task<bool> PurchaseLiveopsPackAsync(const InAppOfferDefinition* definition) = 0;
};

} // namespace Tarnvale::Shop::Liveops
