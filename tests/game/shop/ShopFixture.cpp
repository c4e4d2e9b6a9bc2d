/*
 * Sets up a shop service over real saves in a temporary folder, with fakes for the store, weapon,
 * ads and random draws. The constructor loads the content and calls Open, which opens the saves
 * and starts recording ledger changes; MakeShop or StartShop then builds the service on top. Close
 * takes this down again, and Reopen saves, closes and opens over the same folder to stand for an
 * app restart. The Saved helpers read the shop's state straight from the shared storage, past the
 * service.
 */
#include "tests/game/shop/ShopFixture.h"

#include <chrono>
#include <nlohmann/json.hpp>

#include "engine/content/AssetTypeRegistry.h"
#include "engine/content/ComponentTypeRegistry.h"
#include "engine/content/ContentDatabase.h"
#include "engine/scene/SceneManager.h"
#include "game/consumables/ConsumablesRegistration.h"
#include "game/consumables/TransactionSource.h"
#include "game/core/ids/ScriptableIdAsset.h"
#include "game/core/services/Cipher.h"
#include "game/persistence/LevelPersistenceService.h"
#include "game/persistence/PersistenceRegistration.h"
#include "game/persistence/PersistenceServiceExtension.h"
#include "game/persistence/PersistentObject.h"
#include "game/persistence/catalogue/ValuePersistentComponents.h"
#include "game/shop/ShopRegistration.h"
#include "game/world/WorldObjectIdAsset.h"
#include "tests/game/GameSaves.h"
#include "tests/support/SettleWrites.h"

namespace Tarnvale::Shop::Testing {

namespace {
constexpr const char* kShopDataGuid = "e5a7c9db4c6f4b8dae5a7c9db4c6f4b6";
constexpr const char* kConsumablesGuid = "bff2f7a6816c4733bde1083e53751374";

/// The content folder read once for the whole program.
struct Content {
    Engine::ComponentTypeRegistry components;
    Engine::AssetTypeRegistry assets;
    Engine::SceneManager scenes;
    std::unique_ptr<Engine::ContentDatabase> database;
    // The database is built last because it is handed the registries and needs the asset types
    // already in them.
    Content() {
        Consumables::RegisterConsumablesTypes(assets);
        Persistence::RegisterPersistenceAssets(assets);
        assets.RegisterOnce<Core::ScriptableIdAsset>("ScriptableId");
        assets.RegisterOnce<World::WorldObjectIdAsset>("WorldObjectId");
        RegisterShopTypes(assets);
        database = std::make_unique<Engine::ContentDatabase>(Tarnvale::Testing::SourceDir() / "content", components, assets,
                                                             scenes);
    }
    static Content& Get() {
        static Content content;
        return content;
    }
};
} // namespace

// Returns a copy because the database lives as long as the program: a test that renames or clears
// items in its copy leaves the next test's content as it was. Null when the asset is not found.
std::shared_ptr<ShopData> LoadContentShopData() {
    auto data = Content::Get().database->FindAsset<ShopData>(kShopDataGuid);
    return data ? std::make_shared<ShopData>(*data) : nullptr;
}

ShopFixture::ShopFixture() {
    // The aliasing constructor with an empty owner gives a pointer that does not own the loop.
    // This holds because `loop` is declared before `time` and is therefore destroyed after it.
    time = std::make_shared<Core::TimeService>(std::shared_ptr<Engine::PlayerLoop>(std::shared_ptr<void>(), &loop.Loop()), clock);
    catalogue = Content::Get().database->FindAsset<Consumables::ConsumablesData>(kConsumablesGuid);
    data = LoadContentShopData();
    configs->records["ShopConfig"] = {{"WeaponLevel", 1}};
    args.ConfigId = "ShopConfig";
    Open();
}

ShopFixture::~ShopFixture() {
    Close();
    loop.Step(1);
}

void ShopFixture::Open() {
    OpenSaves(dir.Path(), catalogue);
    // An id the catalogue lacks is recorded as "?". Taking a free Wood slot, for example, gives
    // "Wood 25 SpecialShop/IAP".
    _changes = consumables->OnConsumablesChangeAmountAsObservable().Subscribe([this](const Consumables::ConsumablesChangeAmount& change) {
        const auto* row = catalogue->GetData(change.Id);
        changes.push_back((row ? row->Name() : "?") + " " + std::to_string(change.Amount) + " " + change.Source.Name() + "/" +
                          change.Source.Type());
    });
}

// The shop and the subscription go before the storages they work on, and pending saves are settled
// before DropSaves. `shop` is null here when a test never made one.
void ShopFixture::Close() {
    if (shop)
        shop->Dispose();
    shop.reset();
    if (_changes)
        _changes->Dispose();
    SettleSaves(loop);
    DropSaves();
}

void ShopFixture::MakeShop() {
    shop = std::make_shared<ShopService>(data, consumables, catalogue, weapon, time, shared, configs, interstitials, store, random,
                                         args);
    shop->Init();
}

void ShopFixture::StartShop() {
    MakeShop();
    shop->RunAsync().Forget();
    loop.Step(1);
}

// The shop is disposed before the save so that it is no longer running during the frames the save
// takes. Close then disposes the same shop again, so ShopService::Dispose has to accept a second
// call.
void ShopFixture::Reopen() {
    if (shop)
        shop->Dispose();
    auto save = shared->SaveAsync();
    Tarnvale::Testing::StepWhile(loop, [&save] { return !save.IsCompleted(); });
    Close();
    loop.Step(1);
    Open();
}

void ShopFixture::Restart() {
    Reopen();
    StartShop();
}

void ShopFixture::Frames(int frames) {
    for (int i = 0; i < frames; ++i) {
        clock->Advance(std::chrono::milliseconds(100));
        loop.Step(1);
    }
}

void ShopFixture::Away(double seconds) { clock->Advance(std::chrono::milliseconds(static_cast<long long>(seconds * 1000))); }

void ShopFixture::Give(const std::string& name, int amount) {
    consumables->ChangeAmount(name, amount, Consumables::TransactionSource("Test", "Test"));
}

int ShopFixture::Amount(const std::string& name) {
    int amount = 0;
    consumables->TryGetAmount(*catalogue->GetData(name)->Id(), amount);
    return amount;
}

std::shared_ptr<Consumables::ConsumablePersistenceId> ShopFixture::IdOf(const std::string& name) {
    return catalogue->GetData(name)->Id();
}

namespace {
// Null when the storage holds no object for the shop yet. The callers then return an empty list or
// -100, which cannot be mistaken for a drawn index.
std::shared_ptr<Persistence::PersistentObject> ShopObject(Persistence::SharedPersistenceService& shared, const ShopData& data) {
    std::shared_ptr<Persistence::PersistentObject> object;
    shared.TryGet(data.PersistenceId->Id(), object);
    return object;
}
} // namespace

std::vector<int> ShopFixture::SavedVariants() {
    auto object = ShopObject(*shared, *data);
    return object ? object->GetOrAdd<Persistence::ShopSpecialItemsPersistentComponent>()->Value().value_or(std::vector<int>())
                  : std::vector<int>();
}

std::vector<ShopSpecialItemStates> ShopFixture::SavedStates() {
    auto object = ShopObject(*shared, *data);
    return object ? object->GetOrAdd<Persistence::ShopSpecialItemsStatePersistentComponent>()->Value().value_or(
                        std::vector<ShopSpecialItemStates>())
                  : std::vector<ShopSpecialItemStates>();
}

int ShopFixture::SavedCardIndex() {
    auto object = ShopObject(*shared, *data);
    return object ? object->GetOrAdd<Persistence::ShopCardItemPersistentComponent>()->Value() : -100;
}

} // namespace Tarnvale::Shop::Testing
