/*
 * Runs the in-app pack offers: it builds definitions from the config, keeps active and bought
 * packs in a saved component, and presents them as pooled cards, a HUD button and an offer screen.
 * RunAsync must load the component and config before the definitions. GetActivePacksOrdered joins
 * saved records with definitions, and roots, cards and button all draw on it. A successful
 * purchase passes through OnPurchaseSuccess, which records it, updates the cards and gives the
 * rewards. Spawned cards are tracked in three containers that have to change together.
 */
#include "game/shop/liveops/LiveopsService.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/IUtcClock.h"
#include "engine/render/SpriteAddresses.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/consumables/ConsumablesData.h"
#include "game/consumables/ConsumablesService.h"
#include "game/consumables/TransactionSource.h"
#include "game/core/pools/SceneObjectPoolBehaviour.h"
#include "game/core/services/configs/ConfigsServiceExtension.h"
#include "game/localization/DynamicLocalizationBinding.h"
#include "game/localization/InAppLocalizationData.h"
#include "game/persistence/PersistenceIdAsset.h"
#include "game/persistence/PersistenceServiceExtension.h"
#include "game/persistence/SharedPersistenceService.h"
#include "game/presentation/ads/AdOfferScreenRewardPanel.h"
#include "game/presentation/hud/HudButtons.h"
#include "game/presentation/ui/ScreenFactory.h"
#include "game/presentation/widgets/ClickStreams.h"
#include "game/shop/liveops/ILiveopsLevels.h"
#include "game/shop/liveops/InAppOfferRootView.h"
#include "game/shop/liveops/InAppOfferScreen.h"
#include "game/shop/liveops/InAppOfferView.h"
#include "game/shop/liveops/LiveopsSessionCounter.h"
#include "game/shop/service/ShopService.h"

namespace Tarnvale::Shop::Liveops {

using Persistence::LiveopsInAppOfferActivePack;

namespace {
// Shared by ShowInAppOffer and SpawnInAppOfferView; each logs a second line that tells which of
// them refused.
constexpr const char* kNoValidDefinition = "[Liveops] No valid in-app offer definition provided.";

const char* BoolText(bool value) { return value ? "True" : "False"; }
} // namespace

LiveopsService::LiveopsService(LiveopsServiceDeps deps, LiveopsInAppOfferArgs args)
    : _deps(std::move(deps)), _args(std::move(args)) {}

LiveopsService::~LiveopsService() {
    *_alive = false;
    Dispose();
}

Engine::Task<> LiveopsService::RunAsync(Engine::CancellationToken ct) {
    // Taken before the first await, because _alive itself cannot be read once the service is
    // destroyed.
    const std::shared_ptr<bool> alive = _alive;
    TryLoadPersistentComponent();
    TryLoadConfig();
    co_await LoadAllPackDefinitionsAsync(ct);
    if (!*alive)
        co_return;
    // Both steps need the definitions, so they wait for the load. The HUD button may have been
    // attached earlier, when no pack could be found yet, and is refreshed here.
    TryShowInAppOfferOnStart();
    UpdateHudButtonVisibility();
}

// The service goes on without the component, with less to offer: ActivatePack refuses, the ordered
// list is empty and a purchase is not recorded.
void LiveopsService::TryLoadPersistentComponent() {
    if (!_deps.SharedPersistence) {
        Engine::Log::Warning("[Liveops] SharedPersistenceService is null, cannot load persistent component.");
        return;
    }
    if (!_args.PersistenceId) {
        Engine::Log::Warning("[Liveops] PersistenceId is null, cannot load persistent component.");
        return;
    }
    auto object = Persistence::PersistenceServiceExtension::GetOrCreate(*_deps.SharedPersistence, _args.PersistenceId->Id());
    if (!object) {
        Engine::Log::Warning("[Liveops] Failed to get or create persistent object.");
        return;
    }
    _inAppOfferPersistentComponent = object->GetOrAdd<Persistence::LiveopsInAppOfferPersistentComponent>();
    if (!_inAppOfferPersistentComponent) {
        Engine::Log::Warning("[Liveops] Failed to get or add LiveopsInAppOfferPersistentComponent.");
        return;
    }
    // Gives the component whole seconds since the clock's epoch, with fractions cut off: 12.9 s
    // becomes 12. The lambda holds the clock and not this service.
    if (auto clock = _deps.Clock)
        _inAppOfferPersistentComponent->SetClock([clock] {
            return static_cast<std::int64_t>(
                std::chrono::duration_cast<std::chrono::seconds>(clock->UtcNow().time_since_epoch()).count());
        });
    Engine::Log::Info("[Liveops] Loaded persistent component with {} purchased packs, {} active packs.",
                      _inAppOfferPersistentComponent->PurchasedPacks.size(), _inAppOfferPersistentComponent->ActivePacks.size());
}

void LiveopsService::TryLoadConfig() {
    if (!_deps.Configs || _args.ConfigId.empty())
        return;
    // A config that cannot be read must not end RunAsync, so the error is logged and the config is
    // left empty, which later reads as no packs.
    try {
        _inAppOfferConfig = Core::ConfigsServiceExtension::Get<LiveopsInAppOfferConfig>(*_deps.Configs, _args.ConfigId);
    } catch (const std::exception& e) {
        _inAppOfferConfig.reset();
        Engine::Log::Warning("[Liveops] Failed to load in-app offer config: {}", e.what());
    }
}

// Resolves to the loaded sprite's name, or to an empty string when there is no address or the load
// fails, so a bad image costs the pack only that image. The arguments are references held across
// the await: callers must await this directly and keep them alive meanwhile.
Engine::Task<std::string> LiveopsService::LoadSpriteAsync(const std::string& address, const char* lead,
                                                          const std::string& packId, Engine::CancellationToken ct) {
    if (address.empty())
        co_return std::string();
    try {
        // Thrown into the handler below, so that a missing loader is logged with its pack just
        // like a failed load.
        if (!_deps.Sprites)
            throw Engine::InvalidOperationException("No sprite loader");
        co_return co_await _deps.Sprites->LoadSpriteAsync(address, ct);
    } catch (const std::exception& e) {
        // The lead text ends with an opening quote that is closed here, giving for example
        // "[Liveops] Failed to load sprite for pack 'p1': reason".
        Engine::Log::Error("{}{}': {}", lead, packId, e.what());
    }
    co_return std::string();
}

Engine::Task<> LiveopsService::LoadAllPackDefinitionsAsync(Engine::CancellationToken ct) {
    // Invalidates the pointers that FindDefinition handed out before. Until the finished list is
    // moved in below, lookups find nothing.
    _allPackDefinitions.clear();
    if (!_inAppOfferConfig || _inAppOfferConfig->PurchasePacks.empty()) {
        Engine::Log::Info("[Liveops] No purchase packs found in config.");
        co_return;
    }
    const std::shared_ptr<bool> alive = _alive;
    // A copy: the awaits below must not read a config that a later run replaced.
    const std::vector<LiveopsInAppOfferPurchasePackConfig> rows = _inAppOfferConfig->PurchasePacks;
    // Collected locally across the awaits, so other methods never see a half-built list.
    std::vector<InAppOfferDefinition> built;
    for (const LiveopsInAppOfferPurchasePackConfig& row : rows) {
        // Rewards, product id and pack id are required. A row is logged for the first one it lacks
        // and skipped, and the remaining rows still load.
        if (row.Rewards.empty()) {
            Engine::Log::Error("[Liveops] Pack config has no rewards, skipping.");
            continue;
        }
        if (row.ProductId.empty()) {
            Engine::Log::Error("[Liveops] Pack config has no ProductId, skipping.");
            continue;
        }
        if (row.Id.empty()) {
            Engine::Log::Error("[Liveops] Pack config has no Id, skipping.");
            continue;
        }
        std::string price = PackPriceText(row);
        std::string crossedOutPrice = PackCrossedOutPriceText(row);
        std::string picture = co_await LoadSpriteAsync(row.Picture, "[Liveops] Failed to load sprite for pack '", row.Id, ct);
        std::string headerImage =
            co_await LoadSpriteAsync(row.HeaderImage, "[Liveops] Failed to load header image for pack '", row.Id, ct);
        std::string mainImage = co_await LoadSpriteAsync(row.MainImage, "[Liveops] Failed to load main image for pack '", row.Id, ct);
        // Checked before _args is used: the service may have been destroyed during the sprite
        // loads.
        if (!*alive)
            co_return;
        // Stays in place when no localized header exists or it comes out empty. The header is more
        // than a caption, as it is also passed to the shop with the purchase; an empty description
        // is allowed.
        std::string header = "LiveopsOffer";
        std::string description;
        if (Localization::InAppLocalizationData* texts = _args.LocalizationData.get()) {
            if (Localization::DynamicLocalizationBinding* binding = texts->GetHeaderByPackId(row.Id)) {
                std::string text = binding->LocalizeText().value_or(std::string());
                if (!text.empty())
                    header = std::move(text);
            }
            if (Localization::DynamicLocalizationBinding* binding = texts->GetPackDescriptionByPackId(row.Id))
                description = binding->LocalizeText().value_or(std::string());
        }
        InAppOfferDefinition definition(row.Rewards, row.ProductId, row.ProductAmount, std::move(header), std::move(description),
                                        std::move(picture), std::move(headerImage), std::move(mainImage), std::move(price),
                                        std::move(crossedOutPrice), row.Id, row.Type, row.Level);
        if (definition.HasRewards())
            built.push_back(std::move(definition));
    }
    _allPackDefinitions = std::move(built);
    Engine::Log::Info("[Liveops] Loaded {} pack definitions from config.", _allPackDefinitions.size());
}

// The pointer leads into _allPackDefinitions and is valid only until the next load, so copy the
// definition to keep it across an await. With duplicate ids the first one wins.
const InAppOfferDefinition* LiveopsService::FindDefinition(const std::string& packId) const {
    for (const InAppOfferDefinition& definition : _allPackDefinitions)
        if (definition.PackId() == packId)
            return &definition;
    return nullptr;
}

// A negative level is on offer everywhere. Otherwise the indices must match: a pack with level 2
// shows only while level 2 is active, and without a level source only packs of level 0 match.
bool LiveopsService::IsOnOfferHere(const InAppOfferDefinition& definition) const {
    if (definition.Level() < 0)
        return true;
    const int level = _deps.Levels ? _deps.Levels->GetActiveLevelIndex() : 0;
    return definition.Level() == level;
}

// Unpurchased packs come first, newest first, then the bought ones, oldest first. With A added at
// 100 and B at 200, and C (50) and D (150) bought, the result is B, A, C, D.
std::vector<LiveopsInAppOfferActivePack> LiveopsService::GetActivePacksOrdered() const {
    if (!_inAppOfferPersistentComponent)
        return {};
    const auto& active = _inAppOfferPersistentComponent->ActivePacks;
    if (active.empty())
        return active;
    std::vector<LiveopsInAppOfferActivePack> unpurchased;
    std::vector<LiveopsInAppOfferActivePack> bought;
    for (const LiveopsInAppOfferActivePack& record : active) {
        // Records without a definition, or meant for another level, are left out of the result but
        // stay in the saved component.
        const InAppOfferDefinition* definition = FindDefinition(record.PackId);
        if (!definition || !IsOnOfferHere(*definition))
            continue;
        (_inAppOfferPersistentComponent->HasPurchased(record.PackId) ? bought : unpurchased).push_back(record);
    }
    // Stable, so equal times keep activation order and runs repeat.
    std::stable_sort(unpurchased.begin(), unpurchased.end(),
                     [](const auto& a, const auto& b) { return a.AddedTimestamp > b.AddedTimestamp; });
    std::stable_sort(bought.begin(), bought.end(), [](const auto& a, const auto& b) { return a.AddedTimestamp < b.AddedTimestamp; });
    unpurchased.insert(unpurchased.end(), bought.begin(), bought.end());
    return unpurchased;
}

// The ordered list starts with the newest unpurchased pack, so the first match is the answer. The
// result points into the definitions list and is null when no pack qualifies.
const InAppOfferDefinition* LiveopsService::GetNewestUnpurchasedActivePack() const {
    if (_inAppOfferPersistentComponent)
        for (const LiveopsInAppOfferActivePack& record : GetActivePacksOrdered()) {
            if (_inAppOfferPersistentComponent->HasPurchased(record.PackId))
                continue;
            const InAppOfferDefinition* definition = FindDefinition(record.PackId);
            if (definition && definition->HasRewards())
                return definition;
        }
    Engine::Log::Warning("[Liveops] No unpurchased active pack found.");
    return nullptr;
}

void LiveopsService::TryShowInAppOfferOnStart() {
    if (!_inAppOfferPersistentComponent || !_deps.SessionCounter || !_inAppOfferConfig)
        return;
    // Asked before a pack is looked up; the count is reset only once there is one to show, so a
    // start without an offer does not use up the sessions counted so far.
    if (!_deps.SessionCounter->ShouldAutoShowInAppOffer(_inAppOfferConfig->SessionsBetweenShows))
        return;
    const InAppOfferDefinition* pack = GetNewestUnpurchasedActivePack();
    if (!pack)
        return;
    _deps.SessionCounter->ResetSessions();
    ShowInAppOffer(Gameplay::Ui::ScreenOpenType::RequiredClick, pack);
}

// One button is served at a time. Attaching the same one again changes nothing, another one
// replaces it, and null only detaches the current one.
void LiveopsService::AttachInAppOfferPanel(Gameplay::Hud::InAppButton* panel) {
    if (panel && panel == _inAppOfferButton)
        return;
    if (_inAppOfferButton)
        DetachInAppOfferPanel(_inAppOfferButton);
    if (!panel)
        return;
    _inAppOfferButton = panel;
    _panelDisposables = std::make_unique<Engine::CompositeDisposable>();
    _panelDisposables->Add(panel->OnButtonClickAsObservable().Subscribe([this](const Engine::Unit&) {
        // The pack is chosen at the click and not at attachment, so the button follows later
        // activations and purchases.
        ShowInAppOffer(Gameplay::Ui::ScreenOpenType::RequiredClick, GetNewestUnpurchasedActivePack());
    }));
    UpdateHudButtonVisibility();
}

void LiveopsService::DetachInAppOfferPanel(Gameplay::Hud::InAppButton* panel) {
    // A button that has already been replaced may still report its removal; that must not detach
    // its successor.
    if (!panel || panel != _inAppOfferButton)
        return;
    if (auto bag = std::move(_panelDisposables))
        bag->Dispose();
    _inAppOfferButton = nullptr;
}

void LiveopsService::UpdateHudButtonVisibility() {
    if (!_inAppOfferButton)
        return;
    // Decided by the saved records and the current level. An inactive button returns early and
    // keeps its last picture.
    const bool active = HasUnpurchasedActivePacks();
    Engine::Log::Info("[Liveops] UpdateHudButtonVisibility: Setting button active = {}", BoolText(active));
    _inAppOfferButton->GetGameObject()->SetActive(active);
    if (!active)
        return;
    if (const InAppOfferDefinition* pack = GetNewestUnpurchasedActivePack())
        if (Engine::Image* image = _inAppOfferButton->Image())
            image->SetSpriteName(pack->Picture());
}

// Replaces the screen that is open, if there is one. The order matters: cancel the old run, stop
// its presenter, and only then build the new one, since the assignment creates the new presenter
// before it destroys the old.
void LiveopsService::ShowInAppOffer(Gameplay::Ui::ScreenOpenType openType, const InAppOfferDefinition* definition) {
    if (!_deps.ConsumablesData || !_deps.ScreenFactory) {
        Engine::Log::Error("[Liveops] In-app offer dependencies are not configured.");
        return;
    }
    if (!definition || !definition->HasRewards()) {
        Engine::Log::Error(kNoValidDefinition);
        Engine::Log::Error("[Liveops] No in-app offer definition available.");
        return;
    }
    const std::string crossedOutPrice = GetCrossedOutPrice(definition);
    // The old screen closes before its presenter goes.
    if (auto cts = std::move(_inAppOfferScreenCts)) {
        cts->Cancel();
        cts->Dispose();
    }
    if (_inAppOfferScreenPresenter)
        _inAppOfferScreenPresenter->Stop();
    _inAppOfferScreenPresenter = std::make_unique<InAppOfferScreenPresenter>(
        *_deps.ScreenFactory, _deps.PlayerInput, _deps.ConsumablesData, *this, *definition, crossedOutPrice);
    _currentShownPackId = definition->PackId();
    _inAppOfferScreenCts = std::make_unique<Engine::CancellationTokenSource>();
    // Not awaited, so the caller continues at once. The screen's run is ended through the token
    // source, which has to stay in the member for that.
    _inAppOfferScreenPresenter->RunAsync(openType, _inAppOfferScreenCts->Token()).Forget();
}

// The definition's own text wins. If it is empty, the config row with the same id and a percentage
// above 0 is tried, which can still give an empty text when the row has no price.
std::string LiveopsService::GetCrossedOutPrice(const InAppOfferDefinition* definition) const {
    if (!definition)
        return {};
    if (!definition->CrossedOutPrice().empty())
        return definition->CrossedOutPrice();
    if (_inAppOfferConfig)
        for (const LiveopsInAppOfferPurchasePackConfig& row : _inAppOfferConfig->PurchasePacks)
            if (row.Id == definition->PackId() && row.CrossedOutAmountPercent > 0)
                return PackCrossedOutPriceText(row);
    return definition->CrossedOutPrice();
}

// True means the pack was newly activated by this call; an empty id, a missing component, or a
// pack that is already bought or active gives false. LiveopsOneTimeTriggerFlow opens the offer
// only on true.
bool LiveopsService::ActivatePack(const std::string& packId) {
    if (packId.empty())
        return false;
    if (!_inAppOfferPersistentComponent) {
        Engine::Log::Warning("[Liveops] ActivatePack({}): Persistent component is null, cannot activate.", packId);
        return false;
    }
    if (_inAppOfferPersistentComponent->HasPurchased(packId)) {
        Engine::Log::Info("[Liveops] ActivatePack({}): Already purchased, skipping activation.", packId);
        return false;
    }
    if (_inAppOfferPersistentComponent->IsPackActive(packId)) {
        Engine::Log::Info("[Liveops] ActivatePack({}): Already active, skipping activation.", packId);
        return false;
    }
    // The record must exist before the updates below, because roots, cards and HUD button are all
    // worked out from the active records.
    _inAppOfferPersistentComponent->AddActivePack(packId);
    // A one-time trigger saves its flag at once: its activation must not wait for a later save.
    _inAppOfferPersistentComponent->RequestSave();
    Engine::Log::Info("[Liveops] Pack activated: {}", packId);
    UpdateAllRootsVisibility();
    TrySpawnPendingInAppOffer();
    UpdateHudButtonVisibility();
    return true;
}

void LiveopsService::DeactivatePack(const std::string& packId) {
    if (packId.empty())
        return;
    if (_inAppOfferPersistentComponent)
        _inAppOfferPersistentComponent->RemoveActivePack(packId);
    Engine::Log::Info("[Liveops] Pack deactivated: {}", packId);
    // Recounted after the removal: a root whose last pack went is hidden, and the button goes when
    // no unpurchased pack is left.
    UpdateAllRootsVisibility();
    UpdateHudButtonVisibility();
}

bool LiveopsService::IsPackActive(const std::string& packId) const {
    return _inAppOfferPersistentComponent && _inAppOfferPersistentComponent->IsPackActive(packId);
}

// The component's own answer, without the definition and level filter that GetActivePacksOrdered
// applies.
std::vector<LiveopsInAppOfferActivePack> LiveopsService::GetActivePacks() const {
    return _inAppOfferPersistentComponent ? _inAppOfferPersistentComponent->GetActivePacks() : std::vector<LiveopsInAppOfferActivePack>{};
}

bool LiveopsService::HasPurchased(const std::string& packId) {
    if (!_inAppOfferPersistentComponent) {
        Engine::Log::Warning("[Liveops] HasPurchased({}): Persistent component is null.", packId);
        return false;
    }
    const bool purchased = _inAppOfferPersistentComponent->HasPurchased(packId);
    Engine::Log::Info("[Liveops] HasPurchased({}): {}", packId, BoolText(purchased));
    return purchased;
}

int LiveopsService::GetTimesPurchased(const std::string& packId) const {
    return _inAppOfferPersistentComponent ? _inAppOfferPersistentComponent->GetTimesPurchased(packId) : 0;
}

std::vector<Persistence::LiveopsInAppOfferPurchaseRecord> LiveopsService::GetPurchaseHistory() const {
    return _inAppOfferPersistentComponent ? _inAppOfferPersistentComponent->GetPurchaseHistoryOrdered()
                                          : std::vector<Persistence::LiveopsInAppOfferPurchaseRecord>{};
}

std::vector<Persistence::LiveopsInAppOfferPurchasedPack> LiveopsService::GetPurchasedPacks() const {
    return _inAppOfferPersistentComponent ? _inAppOfferPersistentComponent->GetPurchasedPacksOrdered()
                                          : std::vector<Persistence::LiveopsInAppOfferPurchasedPack>{};
}

// Looks only at packs on offer in the current level, so an unpurchased pack of another level does
// not light the HUD button.
bool LiveopsService::HasUnpurchasedActivePacks() {
    if (_inAppOfferPersistentComponent)
        for (const LiveopsInAppOfferActivePack& record : GetActivePacksOrdered())
            if (!_inAppOfferPersistentComponent->HasPurchased(record.PackId)) {
                Engine::Log::Info("[Liveops] HasUnpurchasedActivePacks: Found unpurchased pack {}", record.PackId);
                return true;
            }
    Engine::Log::Info("[Liveops] HasUnpurchasedActivePacks: No unpurchased packs available for current level.");
    return false;
}

void LiveopsService::RegisterInAppOfferRoot(InAppOfferRootView* root) {
    if (!root || !root->IsValid())
        return;
    // One root per type: a later root takes the place of an earlier one with the same type.
    _registeredInAppOfferRoots[root->Type()] = root;
    if (Localization::InAppLocalizationData* texts = _args.LocalizationData.get())
        if (Localization::DynamicLocalizationBinding* binding = texts->GetRootHeaderByType(root->Type())) {
            root->SetHeader(binding->LocalizeText().value_or(std::string()));
            if (root->Header())
                Localization::DynamicLocalizationBinding::ManualSetLocalizedFont(root->Header());
        }
    UpdateRootVisibility(*root, root->Type());
    // Packs activated before their root existed get their cards now.
    TrySpawnPendingInAppOffer();
}

void LiveopsService::UnregisterInAppOfferRoot(InAppOfferRootView* root) {
    if (!root)
        return;
    auto found = _registeredInAppOfferRoots.find(root->Type());
    // A root that has been replaced under its type must not remove the newer one.
    if (found == _registeredInAppOfferRoots.end() || found->second != root)
        return;
    // Runs backwards because DespawnInAppOfferView erases from this list: taking out index 2 of
    // three leaves 0 and 1 where they are.
    for (std::size_t i = _spawnedViews.size(); i-- > 0;) {
        InAppOfferView* view = _spawnedViews[i];
        if (view && root->Content() && view->GetTransform()->IsChildOf(root->Content()))
            DespawnInAppOfferView(view);
    }
    _registeredInAppOfferRoots.erase(found);
}

// Bought packs count too, so a root stays visible after its pack is purchased. No pack hides the
// root, one shows it without the arrow, and two or more show the arrow as well.
void LiveopsService::UpdateRootVisibility(InAppOfferRootView& root, const std::string& type) {
    int count = 0;
    for (const LiveopsInAppOfferActivePack& record : GetActivePacksOrdered())
        if (const InAppOfferDefinition* definition = FindDefinition(record.PackId); definition && definition->Type() == type)
            ++count;
    root.SetVisible(count > 0);
    root.SetArrowVisible(count > 1);
}

void LiveopsService::UpdateAllRootsVisibility() {
    for (auto& [type, root] : _registeredInAppOfferRoots)
        if (root)
            UpdateRootVisibility(*root, type);
}

// The parent is part of the test, since a card of the same pack under another root does not count
// for this one.
bool LiveopsService::HasViewUnder(const Engine::Transform* content, const std::string& packId) const {
    for (InAppOfferView* view : _spawnedViews) {
        auto found = _viewToPackId.find(view);
        if (found != _viewToPackId.end() && found->second == packId && view->GetTransform()->IsChildOf(content))
            return true;
    }
    return false;
}

// Can be called repeatedly: a pack that already has a card under its root is passed over. Packs
// whose root is not registered or not valid are skipped and picked up by a later call.
void LiveopsService::TrySpawnPendingInAppOffer() {
    if (_registeredInAppOfferRoots.empty())
        return;
    for (const LiveopsInAppOfferActivePack& record : GetActivePacksOrdered()) {
        const InAppOfferDefinition* definition = FindDefinition(record.PackId);
        if (!definition || !definition->HasRewards())
            continue;
        auto found = _registeredInAppOfferRoots.find(definition->Type());
        if (found == _registeredInAppOfferRoots.end() || !found->second || !found->second->IsValid())
            continue;
        if (!HasViewUnder(found->second->Content(), definition->PackId()))
            SpawnInAppOfferView(found->second->Content(), definition);
    }
}

// Takes a card from the pool, fills it and starts tracking it; null on failure. The purchase
// button is wired only for a pack that has not been bought.
InAppOfferView* LiveopsService::SpawnInAppOfferView(Engine::Transform* parent, const InAppOfferDefinition* definition) {
    if (!_args.ViewPool) {
        Engine::Log::Error("[Liveops] InAppOfferViewPool is not configured.");
        return nullptr;
    }
    if (!definition || !definition->HasRewards()) {
        Engine::Log::Error(kNoValidDefinition);
        Engine::Log::Error("[Liveops] No valid in-app offer definition for spawning view.");
        return nullptr;
    }
    Engine::GameObject* object = _args.ViewPool->Pop(true);
    InAppOfferView* view = object ? object->GetComponent<InAppOfferView>() : nullptr;
    if (!view) {
        Engine::Log::Error("[Liveops] Failed to spawn InAppOfferView from pool.");
        // An object without the card component goes back, so a failed spawn does not drain the
        // pool.
        if (object)
            _args.ViewPool->Push(object);
        return nullptr;
    }
    Engine::Transform* transform = object->GetTransform();
    // Places the card in its new parent's local space and resets position and scale, which a
    // pooled object may still carry from earlier use.
    transform->SetParent(parent, false);
    transform->SetLocalPosition({0, 0, 0});
    transform->SetLocalScale({1, 1, 1});
    // Init comes before SetRewards, which adds nothing without the cell pool and the catalogue.
    view->Init(_args.ConsumableItemsPool, _deps.ConsumablesData);
    view->SetRewards(definition->Rewards(), definition->Header(), definition->Description(), definition->Price(),
                     definition->Picture(), definition->ExtraHeaderImage(), definition->ExtraMainImage(),
                     GetCrossedOutPrice(definition));
    if (_inAppOfferPersistentComponent && _inAppOfferPersistentComponent->HasPurchased(definition->PackId())) {
        view->SetPurchased();
    } else if (view->ActionButton()) {
        // The card's own copy: the definitions list may be rebuilt while the card shows.
        InAppOfferDefinition copy = *definition;
        view->SetDisposables(Gameplay::Ui::ClickStreams::Of(view->ActionButton()).Subscribe([this, copy](const Engine::Unit&) {
            Engine::Log::Info("[Liveops] Purchase button clicked for product: {}", copy.ProductId());
            PurchaseLiveopsPackAsync(&copy).Forget();
        }));
    } else {
        Engine::Log::Error("[Liveops] View or ActionButton is null, cannot configure purchase action.");
    }
    _spawnedViews.push_back(view);
    _viewToPackId[view] = definition->PackId();
    // The handle lets DespawnInAppOfferView find out whether the scene has destroyed the card,
    // without touching the raw pointer.
    _viewObjects[view] = object->GetHandle();
    return view;
}

// Stops tracking the card in all three containers, then returns it to the pool. A card the scene
// has already destroyed is only forgotten.
void LiveopsService::DespawnInAppOfferView(InAppOfferView* view) {
    if (!view)
        return;
    // This and the lookups below compare the pointer's value only, so they also work for a
    // destroyed card.
    std::erase(_spawnedViews, view);
    _viewToPackId.erase(view);
    auto object = _viewObjects.find(view);
    const bool alive = object != _viewObjects.end() && !object->second.IsDestroyed();
    if (object != _viewObjects.end())
        _viewObjects.erase(object);
    if (!alive)
        return;
    // Must run before the card goes back, because it returns the item cells to their pool and
    // drops the buy subscription.
    view->ResetContent();
    if (_args.ViewPool)
        _args.ViewPool->Push(view->GetGameObject());
    else
        Engine::GameObject::Destroy(view->GetGameObject());
}

Engine::Task<bool> LiveopsService::PurchaseLiveopsPackAsync(std::string packId) {
    const InAppOfferDefinition* definition = FindDefinition(packId);
    if (!definition) {
        Engine::Log::Error("[Liveops] Pack not found: {}", packId);
        co_return false;
    }
    co_return co_await PurchaseLiveopsPackAsync(definition);
}

// Asks the shop and, on success, records the purchase and gives the rewards before it resolves to
// true. A null definition, a missing shop or a refused purchase gives false.
Engine::Task<bool> LiveopsService::PurchaseLiveopsPackAsync(const InAppOfferDefinition* definition) {
    if (!definition) {
        Engine::Log::Error("[Liveops] Cannot purchase null definition.");
        co_return false;
    }
    if (!_deps.Shop) {
        Engine::Log::Error("[Liveops] ShopService is not available, cannot purchase {}.", definition->PackId());
        co_return false;
    }
    // The caller's definition may go while the store answers (a card given back, a screen replaced).
    const InAppOfferDefinition pack = *definition;
    const std::shared_ptr<bool> alive = _alive;
    Engine::Log::Info("[Liveops] PurchaseLiveopsPackAsync for product: {}, pack: {}", pack.ProductId(), pack.PackId());
    const bool purchased = co_await _deps.Shop->PurchaseLiveopsItemAsync(pack.ProductId(), pack.Header());
    // Once the service is gone its members cannot be used, so only the shop's answer is handed
    // back.
    if (!*alive)
        co_return purchased;
    Engine::Log::Info("[Liveops] Purchase result: {}", BoolText(purchased));
    if (!purchased)
        co_return false;
    OnPurchaseSuccess(pack);
    co_return true;
}

void LiveopsService::OnPurchaseSuccess(const InAppOfferDefinition& definition) {
    // Recorded first, so that the updates below see the pack as bought: it no longer lights the
    // HUD button and moves to the bought part of the order.
    if (_inAppOfferPersistentComponent)
        _inAppOfferPersistentComponent->RecordPurchase(definition.PackId(), definition.ProductId(), definition.ProductAmount());
    // Goes through all the cards, as one pack can have a card under more than one parent.
    for (InAppOfferView* view : _spawnedViews) {
        auto found = _viewToPackId.find(view);
        if (found != _viewToPackId.end() && found->second == definition.PackId())
            view->SetPurchased();
    }
    UpdateAllRootsVisibility();
    UpdateHudButtonVisibility();
    HandleSuccessfulPurchase(definition);
}

void LiveopsService::GiveRewards(const std::vector<Consumables::RewardAmountConfig>& rewards) {
    if (!_deps.ConsumablesService)
        return;
    const Consumables::TransactionSource source("HardShop", "IAP");
    for (const Consumables::RewardAmountConfig& reward : rewards)
        _deps.ConsumablesService->TryGiveAmount(reward, source, 1.0f);
}

// Gives the rewards, then tries to show them in a panel. The panel is display only: without one
// the player has still been given everything, and its button merely closes it.
void LiveopsService::HandleSuccessfulPurchase(const InAppOfferDefinition& definition) {
    Engine::Log::Info("[Liveops] HandleSuccessfulPurchase for {}, rewards count: {}", definition.PackId(), definition.Rewards().size());
    // Given at once: a paid pack must not hang on a claim that a level change or a kill can skip.
    GiveRewards(definition.Rewards());
    Gameplay::Ui::Ads::AdOfferScreenRewardPanel* panel = SpawnRewardPanel();
    if (!panel) {
        Engine::Log::Info("[Liveops] No reward panel pool, giving rewards directly.");
        return;
    }
    Engine::Log::Info("[Liveops] Showing reward panel.");
    panel->SetRewards(definition.Rewards());
    // Laid out only after SetRewards has filled the panel, and only if its transform is a
    // RectTransform.
    if (auto* rect = dynamic_cast<Engine::RectTransform*>(panel->GetGameObject()->GetTransform()))
        Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
    // Created after SpawnRewardPanel, which may close an earlier panel and dispose the bag held
    // for it; a bag made sooner would be lost with that one.
    _rewardPanelDisposable = std::make_unique<Engine::CompositeDisposable>();
    _rewardPanelDisposable->Add(panel->OnClickButtonAsObservable().Subscribe([this, panel](const Engine::Unit&) {
        Engine::Log::Info("[Liveops] Reward claim button clicked, closing the reward panel.");
        DespawnRewardPanel(panel);
    }));
}

Gameplay::Ui::Ads::AdOfferScreenRewardPanel* LiveopsService::SpawnRewardPanel() {
    if (!_args.RewardPanelPool) {
        Engine::Log::Error("[Liveops] RewardPanelPool is not configured.");
        return nullptr;
    }
    // One panel at a time. Closing the earlier one costs the player nothing, since its rewards
    // were given before it was shown.
    if (_activeRewardPanel)
        DespawnRewardPanel(_activeRewardPanel);
    Engine::GameObject* object = _args.RewardPanelPool->Pop(true);
    auto* panel = object ? object->GetComponent<Gameplay::Ui::Ads::AdOfferScreenRewardPanel>() : nullptr;
    // The panel needs the item pool and the catalogue for its cells; if either is missing, the
    // popped object is returned and the caller goes on without a panel.
    if (!panel || !_args.ConsumableItemsPool || !_deps.ConsumablesData) {
        Engine::Log::Error("[Liveops] Failed to spawn RewardPanel from pool.");
        if (object)
            _args.RewardPanelPool->Push(object);
        return nullptr;
    }
    if (_deps.ScreenFactory && _deps.ScreenFactory->Parent()) {
        object->GetTransform()->SetParent(_deps.ScreenFactory->Parent(), false);
        object->GetTransform()->SetLocalScale({1, 1, 1});
        // Puts the panel after the other children of the screens' parent.
        object->GetTransform()->SetAsLastSibling();
    }
    panel->Init(_args.ConsumableItemsPool, _deps.ConsumablesData);
    _activeRewardPanel = panel;
    _activeRewardPanelObject = object->GetHandle();
    return panel;
}

void LiveopsService::DespawnRewardPanel(Gameplay::Ui::Ads::AdOfferScreenRewardPanel* panel) {
    if (!panel)
        return;
    // Only the active panel has a handle and a click subscription to clean up; another panel goes
    // straight to being cleared and returned.
    if (panel == _activeRewardPanel) {
        const bool destroyed = _activeRewardPanelObject.IsDestroyed();
        _activeRewardPanel = nullptr;
        _activeRewardPanelObject = {};
        if (auto bag = std::move(_rewardPanelDisposable))
            bag->Dispose();
        // The scene has already taken the object, so it can be neither cleared nor pooled. The
        // members are reset by now, and a new panel can be spawned.
        if (destroyed)
            return;
    }
    panel->Clear();
    if (_args.RewardPanelPool)
        _args.RewardPanelPool->Push(panel->GetGameObject());
    else
        Engine::GameObject::Destroy(panel->GetGameObject());
}

// Can run twice, as the destructor calls it again: each step leaves its member empty, so the
// second pass finds nothing to do.
void LiveopsService::Dispose() {
    // The screen's token is cancelled before its presenter is stopped and destroyed, the same
    // order as in ShowInAppOffer.
    if (auto cts = std::move(_inAppOfferScreenCts)) {
        cts->Cancel();
        cts->Dispose();
    }
    if (auto bag = std::move(_panelDisposables))
        bag->Dispose();
    if (_inAppOfferScreenPresenter && _inAppOfferScreenPresenter->IsRunning())
        _inAppOfferScreenPresenter->Stop();
    _inAppOfferScreenPresenter.reset();
    _inAppOfferButton = nullptr;
    _currentShownPackId.clear();
    if (_activeRewardPanel)
        DespawnRewardPanel(_activeRewardPanel);
    // Iterates over a copy, because each despawn erases from _spawnedViews.
    const std::vector<InAppOfferView*> views = _spawnedViews;
    for (InAppOfferView* view : views)
        DespawnInAppOfferView(view);
    _spawnedViews.clear();
    _viewToPackId.clear();
    _viewObjects.clear();
}

} // namespace Tarnvale::Shop::Liveops
