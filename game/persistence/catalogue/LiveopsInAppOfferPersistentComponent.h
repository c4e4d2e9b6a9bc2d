#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/reflect/FieldListFwd.h"
#include "game/persistence/PersistentComponent.h"

namespace Tarnvale::Persistence {

/// How often one live-ops pack was bought; timestamps are UTC Unix seconds.
struct LiveopsInAppOfferPurchasedPack {
    std::string PackId;
    int TimesPurchased = 0;
    std::int64_t FirstPurchaseTimestamp = 0;
    std::int64_t LastPurchaseTimestamp = 0;

    static const Engine::FieldList<LiveopsInAppOfferPurchasedPack>& Fields();
    friend bool operator==(const LiveopsInAppOfferPurchasedPack&, const LiveopsInAppOfferPurchasedPack&) = default;
};

/// One purchase of a live-ops pack.
struct LiveopsInAppOfferPurchaseRecord {
    std::string PackId;
    std::int64_t PurchaseTimestamp = 0;
    int ProductAmount = 0;
    std::string ProductId;

    static const Engine::FieldList<LiveopsInAppOfferPurchaseRecord>& Fields();
    friend bool operator==(const LiveopsInAppOfferPurchaseRecord&, const LiveopsInAppOfferPurchaseRecord&) = default;
};

/// A live-ops pack on offer now.
struct LiveopsInAppOfferActivePack {
    std::string PackId;
    std::int64_t AddedTimestamp = 0;
    bool IsPurchased = false;

    static const Engine::FieldList<LiveopsInAppOfferActivePack>& Fields();
    friend bool operator==(const LiveopsInAppOfferActivePack&, const LiveopsInAppOfferActivePack&) = default;
};

/// The live-ops packs: what was bought, every purchase, and the packs on offer. Pack ids compare
/// as exact text. RecordPurchase raises a forced save request (a paid purchase must survive a
/// crash right after it); the other operations change the lists without one.
class LiveopsInAppOfferPersistentComponent : public PersistentComponent {
public:
    /// UTC Unix seconds.
    using Clock = std::function<std::int64_t()>;

    std::vector<LiveopsInAppOfferPurchasedPack> PurchasedPacks;
    std::vector<LiveopsInAppOfferPurchaseRecord> PurchaseHistory;
    std::vector<LiveopsInAppOfferActivePack> ActivePacks;

    /// Nothing when the pack is active; else appends it, marked purchased when it was bought before.
    void AddActivePack(const std::string& packId);
    bool IsPackActive(const std::string& packId) const;
    /// Removes every active record of the pack.
    void RemoveActivePack(const std::string& packId);
    bool HasPurchased(const std::string& packId) const { return GetTimesPurchased(packId) > 0; }
    /// The first purchased-pack record's count; 0 when there is none.
    int GetTimesPurchased(const std::string& packId) const;
    /// Adds a purchase record, counts the purchase on the pack's record (made on the first
    /// purchase), marks the pack's first active record purchased, and raises a forced save request.
    void RecordPurchase(const std::string& packId, const std::string& productId, int productAmount);
    const std::vector<LiveopsInAppOfferActivePack>& GetActivePacks() const { return ActivePacks; }
    /// Refreshes each active record's IsPurchased, then returns the unpurchased ones.
    std::vector<LiveopsInAppOfferActivePack> GetUnpurchasedActivePacks();
    bool HasUnpurchasedActivePacks() const;
    /// Keeps the first active record of each pack id.
    void CleanupDuplicates();
    /// The purchase records, newest first (equal times keep their stored order).
    std::vector<LiveopsInAppOfferPurchaseRecord> GetPurchaseHistoryOrdered() const;
    /// The purchased-pack records, newest last purchase first (equal times keep their order).
    std::vector<LiveopsInAppOfferPurchasedPack> GetPurchasedPacksOrdered() const;

    /// Replaces the wall clock (tests); null restores it.
    void SetClock(Clock clock) { _clock = std::move(clock); }

    static const Engine::FieldList<LiveopsInAppOfferPersistentComponent>& Fields();

private:
    std::int64_t Now() const;

    Clock _clock;
};

} // namespace Tarnvale::Persistence
