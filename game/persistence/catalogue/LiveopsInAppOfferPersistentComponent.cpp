/*
 * Keeps three lists about live-ops packs and answers questions from them. RecordPurchase feeds the
 * per-pack counts and the purchase history, and updates the matching offer. The counts decide
 * whether a pack was bought; IsPurchased on an offer is a stored copy of that answer, set when the
 * offer is added and refreshed by RecordPurchase and GetUnpurchasedActivePacks. New timestamps
 * come from Now(), which follows a replaced clock when one is set.
 */
#include "game/persistence/catalogue/LiveopsInAppOfferPersistentComponent.h"

#include <algorithm>
#include <chrono>

#include "engine/reflect/FieldList.h"

namespace Tarnvale::Persistence {

using Engine::FieldFlag;
using Engine::FieldList;

namespace {
// A template, so it works on const and mutable lists of any record with a PackId. The search is
// linear: the first match wins, and end() means there is none.
template <typename Records> auto FindPack(Records& records, const std::string& packId) {
    return std::find_if(records.begin(), records.end(), [&](const auto& r) { return r.PackId == packId; });
}
} // namespace

std::int64_t LiveopsInAppOfferPersistentComponent::Now() const {
    // An empty std::function tests false, so without a replaced clock the system clock is used.
    if (_clock)
        return _clock();
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void LiveopsInAppOfferPersistentComponent::AddActivePack(const std::string& packId) {
    if (IsPackActive(packId))
        return;
    ActivePacks.push_back({packId, Now(), GetTimesPurchased(packId) > 0});
}

bool LiveopsInAppOfferPersistentComponent::IsPackActive(const std::string& packId) const {
    return FindPack(ActivePacks, packId) != ActivePacks.end();
}

void LiveopsInAppOfferPersistentComponent::RemoveActivePack(const std::string& packId) {
    std::erase_if(ActivePacks, [&](const auto& r) { return r.PackId == packId; });
}

int LiveopsInAppOfferPersistentComponent::GetTimesPurchased(const std::string& packId) const {
    auto it = FindPack(PurchasedPacks, packId);
    return it == PurchasedPacks.end() ? 0 : it->TimesPurchased;
}

void LiveopsInAppOfferPersistentComponent::RecordPurchase(const std::string& packId, const std::string& productId,
                                                          int productAmount) {
    const std::int64_t now = Now();
    // The history gets one entry per call, and the count below rises by one whatever productAmount
    // is. Purchases at 100 and 200 of amount 5 each leave two entries and one pack record with
    // TimesPurchased 2, first time 100 and last time 200.
    PurchaseHistory.push_back({packId, now, productAmount, productId});
    auto pack = FindPack(PurchasedPacks, packId);
    if (pack == PurchasedPacks.end()) {
        // The count and last time start at 0 because the lines below fill them in for new and old
        // records alike. The first purchase time is set here and not touched by later purchases.
        PurchasedPacks.push_back({packId, 0, now, 0});
        // push_back may move the vector's storage, so the iterator has to be taken again.
        pack = PurchasedPacks.end() - 1;
    }
    pack->LastPurchaseTimestamp = now;
    ++pack->TimesPurchased;
    if (auto active = FindPack(ActivePacks, packId); active != ActivePacks.end())
        active->IsPurchased = true;
    // Comes last, so the request is raised when all three lists already hold the purchase.
    ForceSave();
}

std::vector<LiveopsInAppOfferActivePack> LiveopsInAppOfferPersistentComponent::GetUnpurchasedActivePacks() {
    std::vector<LiveopsInAppOfferActivePack> unpurchased;
    for (auto& record : ActivePacks) {
        // Changes the stored record through the reference, which is why this method is not const.
        // It also brings duplicate offers up to date, which RecordPurchase leaves alone after the
        // first match.
        record.IsPurchased = GetTimesPurchased(record.PackId) > 0;
        if (!record.IsPurchased)
            unpurchased.push_back(record);
    }
    return unpurchased;
}

// Asks the counts and ignores the stored flags, so it can stay const and needs no refresh first.
bool LiveopsInAppOfferPersistentComponent::HasUnpurchasedActivePacks() const {
    return std::any_of(ActivePacks.begin(), ActivePacks.end(),
                       [&](const auto& r) { return GetTimesPurchased(r.PackId) < 1; });
}

// The remaining offers keep their order: A added at 10, B, then A added at 20 become A added at
// 10, then B. AddActivePack refuses a second record of a pack, but ActivePacks is public and can
// be filled without it.
void LiveopsInAppOfferPersistentComponent::CleanupDuplicates() {
    std::vector<LiveopsInAppOfferActivePack> kept;
    for (const auto& record : ActivePacks)
        if (FindPack(kept, record.PackId) == kept.end())
            kept.push_back(record);
    ActivePacks = std::move(kept);
}

std::vector<LiveopsInAppOfferPurchaseRecord> LiveopsInAppOfferPersistentComponent::GetPurchaseHistoryOrdered() const {
    auto ordered = PurchaseHistory;
    // Sorts a copy, so the stored order stays as it was. The comparison must be strict: with >=,
    // two equal times would each come before the other, which std::stable_sort does not allow.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const auto& a, const auto& b) { return a.PurchaseTimestamp > b.PurchaseTimestamp; });
    return ordered;
}

std::vector<LiveopsInAppOfferPurchasedPack> LiveopsInAppOfferPersistentComponent::GetPurchasedPacksOrdered() const {
    auto ordered = PurchasedPacks;
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const auto& a, const auto& b) { return a.LastPurchaseTimestamp > b.LastPurchaseTimestamp; });
    return ordered;
}

const FieldList<LiveopsInAppOfferPurchasedPack>& LiveopsInAppOfferPurchasedPack::Fields() {
    using R = LiveopsInAppOfferPurchasedPack;
    static const FieldList<R> fields =
        FieldList<R>("LiveopsInAppOfferPurchasedPack")
            .Field("PackId", &R::PackId, FieldFlag::Public)
            .Field("TimesPurchased", &R::TimesPurchased, FieldFlag::Public)
            .Field("FirstPurchaseTimestamp", &R::FirstPurchaseTimestamp, FieldFlag::Public)
            .Field("LastPurchaseTimestamp", &R::LastPurchaseTimestamp, FieldFlag::Public);
    return fields;
}

const FieldList<LiveopsInAppOfferPurchaseRecord>& LiveopsInAppOfferPurchaseRecord::Fields() {
    using R = LiveopsInAppOfferPurchaseRecord;
    static const FieldList<R> fields = FieldList<R>("LiveopsInAppOfferPurchaseRecord")
                                           .Field("PackId", &R::PackId, FieldFlag::Public)
                                           .Field("PurchaseTimestamp", &R::PurchaseTimestamp, FieldFlag::Public)
                                           .Field("ProductAmount", &R::ProductAmount, FieldFlag::Public)
                                           .Field("ProductId", &R::ProductId, FieldFlag::Public);
    return fields;
}

const FieldList<LiveopsInAppOfferActivePack>& LiveopsInAppOfferActivePack::Fields() {
    using R = LiveopsInAppOfferActivePack;
    static const FieldList<R> fields = FieldList<R>("LiveopsInAppOfferActivePack")
                                           .Field("PackId", &R::PackId, FieldFlag::Public)
                                           .Field("AddedTimestamp", &R::AddedTimestamp, FieldFlag::Public)
                                           .Field("IsPurchased", &R::IsPurchased, FieldFlag::Public);
    return fields;
}

const FieldList<LiveopsInAppOfferPersistentComponent>& LiveopsInAppOfferPersistentComponent::Fields() {
    using C = LiveopsInAppOfferPersistentComponent;
    // _clock is not listed, so a replaced clock is not part of the saved fields.
    static const FieldList<C> fields = FieldList<C>("LiveopsInAppOfferPersistentComponent")
                                           .Field("PurchasedPacks", &C::PurchasedPacks, FieldFlag::Public)
                                           .Field("PurchaseHistory", &C::PurchaseHistory, FieldFlag::Public)
                                           .Field("ActivePacks", &C::ActivePacks, FieldFlag::Public);
    return fields;
}

} // namespace Tarnvale::Persistence
