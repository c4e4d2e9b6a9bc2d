/*
 * Supplies the recorders and the prepared level that the tutorial step tests run on. The
 * constructor fills the config records first, then binds the services and builds the indicator
 * pool and the equipment service on top of them. A test afterwards creates buildings, pickups or
 * markers under the shared root and adds steps, which ConstructBase wires to those services. The
 * highlight recorder writes into the presenter's call list, so arrows and screen calls can be
 * checked as one sequence. The destructor clears the craft buildings and the bench while the
 * services they were built on still exist.
 */
#include "tests/game/progression/steps/StepsFixture.h"

#include <variant>

#include "engine/platform/PlayerPrefs.h"
#include "engine/reflect/FieldList.h"
#include "engine/reflect/ReadContext.h"
#include "engine/rx/Disposable.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "game/combat/equipment/EquipmentsData.h"
#include "game/combat/weapons/WeaponsData.h"
#include "game/consumables/ConsumableData.h"
#include "game/consumables/ConsumablePersistenceIdAsset.h"
#include "game/core/services/prefs/EnginePrefsService.h"
#include "game/persistence/PersistenceServiceExtension.h"
#include "game/persistence/catalogue/ValuePersistentComponents.h"
#include "game/presentation/indicators/OffscreenIndicator.h"
#include "game/presentation/indicators/OffscreenIndicatorsPool.h"
#include "game/progression/offers/TargetResourceFlow.h"
#include "game/world/ConfigIdProvider.h"
#include "game/world/WorldObjectIdProvider.h"

namespace Tarnvale::Gameplay::Tutorial::Testing {

namespace {

/// Any non-null address serves as a handle: the recording never reads through it.
Indicators::IArrowHandle* HandleOf(const Engine::Transform* target) {
    // The target's own address doubles as the handle, so HideTargetArrow can cast it back and find
    // the same entry in `live` without a lookup table.
    return reinterpret_cast<Indicators::IArrowHandle*>(const_cast<Engine::Transform*>(target));
}

std::string Text(const Services::Analytics::AnalyticsValue& value) {
    if (const auto* text = std::get_if<std::string>(&value.Value))
        return *text;
    // The "i" suffix keeps types apart in the recorded line: the integer 5 prints as 5i, the text
    // "5" as 5, so a parameter sent with the wrong type fails the comparison. Other value types
    // come out as "?".
    if (const auto* number = std::get_if<std::int32_t>(&value.Value))
        return std::to_string(*number) + "i";
    return "?";
}

} // namespace

std::shared_ptr<Engine::IDisposable> RecordingHighlight::SetHighlightInfoIcon(World::WorldObjectFlow*, const std::string&,
                                                                              Engine::CancellationToken) {
    return Engine::Disposable::Empty();
}
std::shared_ptr<Engine::IDisposable> RecordingHighlight::SetHighlightInfoIcon(const std::string&, Engine::CancellationToken) {
    return Engine::Disposable::Empty();
}
Engine::Task<> RecordingHighlight::HighlightInfoIcon(World::WorldObjectFlow*, const std::string&, Engine::CancellationToken) {
    // The lone co_return is what makes this body a coroutine; the task finishes without waiting
    // for anything.
    co_return;
}
Indicators::IArrowHandle* RecordingHighlight::ShowTargetArrow(Engine::Transform* target, float) {
    // `shown` only grows, while `live` is a set. Showing one target twice adds 2 to `shown` but
    // leaves a single entry in `live`, and one hide removes it.
    ++shown;
    live.insert(target);
    // Null until StepsFixture points it at a list, so the recorder also works on its own.
    if (calls)
        calls->push_back("Arrow");
    return HandleOf(target);
}
void RecordingHighlight::HideTargetArrow(Indicators::IArrowHandle* handle) {
    // Erasing by key does nothing when the address is absent, so hiding the same arrow twice is
    // harmless. `shown` is left alone because it counts shows, not arrows that are up.
    live.erase(reinterpret_cast<const Engine::Transform*>(handle));
}
Engine::Task<> RecordingHighlight::HideTargetArrowAsync(Indicators::IArrowHandle* handle) {
    HideTargetArrow(handle);
    co_return;
}
Engine::Task<> RecordingHighlight::HideTargetUIArrowAsync(Indicators::IArrowHandle*) { co_return; }

// A null message and an empty one give the same line, the bare key.
void RecordingAnalytics::ReportEvent(const std::string& key, const Services::Analytics::AnalyticsMessage* message) {
    std::string line = key;
    if (message) {
        // The separator is a space before the first parameter and a comma from then on: key "done"
        // with a=1 and b="x" becomes "done a=1i,b=x".
        std::string sep = " ";
        for (const auto& [name, value] : *message) {
            line += sep + name + "=" + Text(value);
            sep = ",";
        }
    }
    events.push_back(line);
}

// Matches the whole key, in recorded order. The space added to the key keeps "step" from matching
// "step_end a=1i", and the equality test catches events recorded without parameters.
std::vector<std::string> RecordingAnalytics::Of(const std::string& key) const {
    std::vector<std::string> found;
    for (const auto& event : events)
        if (event.rfind(key + " ", 0) == 0 || event == key)
            found.push_back(event);
    return found;
}

StepsFixture::StepsFixture() {
    // Sharing the presenter's list puts "Arrow" in its true place among the "Show ..." calls. The
    // pointer is raw, so the list has to outlive the last arrow shown.
    highlight->calls = &presenter->calls;
    configs->records["Plot"] = nlohmann::json::parse(R"({"UnlockDuration": 30, "UnlockPrice": [{"Name": "Wood", "Amount": 5}]})");
    configs->records["Paid"] = nlohmann::json::parse(R"({"UnlockPrice": [{"Name": "Wood", "Amount": 5}]})");
    configs->records["Free"] = nlohmann::json::parse(R"({"UnlockDuration": 30})");
    configs->records["Gate"] = nlohmann::json::parse(R"({"UnlockPrice": [{"Name": "Wood", "Amount": 10}]})");
    configs->records["Sawmill"] = nlohmann::json::parse(
        R"({"CraftPrice": [{"Name": "Wood", "Amount": 4}], "CraftDuration": 30, "CraftResult": {"Name": "Stone", "Amount": 1}})");
    configs->records["Pickup_Wood"] = nlohmann::json::parse(R"({"Rewards": [{"Name": "Wood", "Amount": 10}]})");
    // A level's price is what it costs to reach that level. The first entry is therefore free, and
    // going from level 1 to 2 takes the Wood 20 of the second entry.
    configs->records["Axe"] = nlohmann::json::parse(R"({"RotationSpeed": 10, "Upgrade": {"Levels": [
        {"Price": [], "Damage": 10},
        {"Price": [{"Name": "Wood", "Amount": 20}], "Damage": 16, "Duration": 30},
        {"Price": [{"Name": "Wood", "Amount": 40}], "Damage": 24, "Duration": 30},
        {"Price": [{"Name": "Wood", "Amount": 60}], "Damage": 30, "Duration": 30}]}})");
    configs->records["Equipment_Backpack"] = nlohmann::json::parse(R"({"Upgrade": {"Levels": [{"Price": [], "Health": 10}]}})");

    container->Bind<World::WorldObjectsService>().FromInstance(world);
    container->Bind<Services::Analytics::IAnalyticsService>().FromInstance(
        std::static_pointer_cast<Services::Analytics::IAnalyticsService>(analytics));
    Core::VibrationServiceParams params;
    // Without a cooldown, pulses requested close together are not held back, so Pulses() can count
    // them one by one.
    params.Cooldown = 0;
    auto prefs = std::make_shared<Core::EnginePrefsService>(std::make_shared<Engine::PlayerPrefs>(dir / "prefs.json"));
    // The aliasing constructor with an empty owner yields a shared_ptr that points at the
    // fixture's loop without owning it. Dropping the last copy does not delete the loop, which
    // must outlive the service.
    _vibration = std::make_shared<Core::VibrationService>(
        prefs, _haptics, std::shared_ptr<Engine::PlayerLoop>(std::shared_ptr<void>(), &loop.Loop()), params);
    _vibration->Init();
    container->Bind<Core::VibrationService>().FromInstance(_vibration);

    // The runner's kind of off-screen indicator.
    _indicatorKind = std::make_shared<Core::ScriptableIdAsset>();
    _indicatorKind->SetGuid("c7a1e3f5092b4d6e8c7a1e3f5092b4d5");
    flow->SetOffscreenIndicatorId(_indicatorKind);
    Engine::GameObject* templates = scene->CreateGameObject("Templates");
    Engine::GameObject* indicatorTemplate = templates->CreateChild("IndicatorBuilding");
    Engine::GameObject* rotation = indicatorTemplate->CreateChild("Rotation");
    auto* icon = rotation->CreateChild("Icon")->AddComponent<Engine::Image>();
    indicatorTemplate->AddComponent<Indicators::OffscreenIndicator>()->SetParts(icon, rotation->GetTransform(), 0.8f);
    auto* pool = scene->CreateGameObject("Indicators")->AddComponent<Indicators::OffscreenIndicatorsPool>();
    // The runner was given this same id above. If the two differed, the pool would hold no
    // template for the kind of indicator the runner asks for.
    pool->SetBindings({{_indicatorKind->Id(), indicatorTemplate}});
    pool->Construct(*container);
    indicators = std::make_shared<Indicators::OffscreenIndicatorsService>(
        Indicators::OffscreenIndicatorsServiceArgs{scene->CreateGameObject("IndicatorCanvas")->GetTransform(), pool}, _hudWorld,
        _hudExpeditions);

    backpackId = std::make_shared<Combat::EquipmentId>();
    backpackId->SetGuid(Core::Guid::NewGuid());
    // The catalogue entry names the "Equipment_Backpack" record filled in above and shares its id
    // object with `backpackId`, so tests can refer to the same equipment.
    auto equipmentData = std::make_shared<Combat::EquipmentsData>(
        std::vector<Combat::EquipmentData>{Combat::EquipmentData("Backpack", backpackId, "Equipment_Backpack")}, backpackId);
    equipments = std::make_shared<Combat::EquipmentsService>(level, equipmentData, configs, world, consumables);
    equipments->Init();
    container->Bind<Combat::EquipmentsService>().FromInstance(equipments);
}

// The base fixture's members are still alive while this body runs, so the raw building pointers
// can be used, provided no test has destroyed those objects. `bench` stays null unless MakeBench
// was called.
StepsFixture::~StepsFixture() {
    for (auto* craft : crafts)
        craft->Clear();
    equipments->Dispose();
    if (bench)
        bench->Clear();
}

void StepsFixture::ConstructBase(TutorialStepBase& step) {
    // The arguments go by position. The null ones are services this fixture does not supply, so a
    // step kind that uses one of them needs it filled in here first.
    step.Construct(level, presenter, nullptr, indicators, nullptr, nullptr, nullptr, world, CatalogueOf(*consumables), consumables,
                   nullptr, nullptr, nullptr, nullptr, highlight, cheatInfo, nullptr);
}

std::shared_ptr<World::WorldObjectIdAsset> StepsFixture::Asset(const World::WorldObjectId& id) {
    auto asset = std::make_shared<World::WorldObjectIdAsset>();
    // Copying the guid as text makes a separate asset that names the same object, just as an
    // authored asset would.
    asset->SetGuid(id.GetGuid().ToString());
    return asset;
}

std::shared_ptr<Consumables::ConsumablePersistenceIdAsset> StepsFixture::Asset(const Consumables::ConsumablePersistenceId& id) {
    auto asset = std::make_shared<Consumables::ConsumablePersistenceIdAsset>();
    asset->SetGuid(id.GetGuid().ToString());
    return asset;
}

std::shared_ptr<Consumables::ConsumablePersistenceIdAsset> StepsFixture::ConsumableAsset(const std::string& name) const {
    // Both lookups are dereferenced directly, so the name must be in the consumables catalogue.
    return Asset(*consumables->Data().GetData(name)->Id());
}

TutorialInfo StepsFixture::Info(const std::string& text, const std::string& json) {
    TutorialInfo info;
    Engine::ReadContext ctx("Info.json");
    TutorialInfo::Fields().Read(info, nlohmann::json::parse(json), ctx);
    // Set after the read, so the text passed in wins whatever the json holds. The tests look for
    // it in the recorded "Show <text>" calls.
    info.UpdateTaskText({Localization::DynamicLocalizationBinding(), text});
    return info;
}

Buildings::UnlockBuildingFlow* StepsFixture::Plot(const std::string& name, const std::string& config) {
    return MakeBuilding(name, config);
}

void StepsFixture::MakeBench(int stored) {
    // One id ties together the catalogue entry, the provider on the upgrade object and the saved
    // component at the end. With a different guid in any of them, the stored level would belong to
    // some other weapon.
    axeId = World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid());
    container->Bind<Combat::WeaponsData>().FromInstance(std::make_shared<Combat::WeaponsData>(std::vector<Combat::WeaponData>{
        Combat::WeaponData("Axe", axeId, World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid()), 1)}));
    auto* weaponObject = root->CreateChild("AxeUpgrade");
    auto* weaponProvider = weaponObject->AddComponent<World::WorldObjectIdProvider>();
    weaponProvider->SetId(axeId);
    auto* config = weaponObject->AddComponent<World::ConfigIdProvider>();
    config->SetId("Axe");
    axe = weaponObject->AddComponent<Combat::UpgradeFlow>();
    axe->SetIdProvider(weaponProvider);
    axe->SetConfigIdProvider(config);
    auto* benchObject = root->CreateChild("WeaponBench");
    auto* benchProvider = benchObject->AddComponent<World::WorldObjectIdProvider>();
    benchProvider->SetId(World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid()));
    bench = benchObject->AddComponent<Buildings::UpgradeBuildingFlow>();
    bench->SetIdProvider(benchProvider);
    // The bench has an id of its own for itself and borrows the weapon's provider to know which
    // weapon it upgrades.
    bench->SetWeaponIdProvider(weaponProvider);
    // The entry is created if the level has none yet. Its value is written directly, so no price
    // is taken and no timer runs.
    auto saved = Persistence::PersistenceServiceExtension::GetOrAddComponent<Persistence::UpgradePersistentComponent>(*level, *axeId);
    saved->SetValue(stored);
}

// `name` only names the scene object; the config is "Pickup_Wood" whatever is passed. A fresh guid
// per call lets several pickups exist side by side.
Pickup::PickupFlow* StepsFixture::MakePickup(const std::string& name) {
    auto* object = root->CreateChild(name);
    auto* provider = object->AddComponent<World::WorldObjectIdProvider>();
    provider->SetId(World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid()));
    auto* config = object->AddComponent<World::ConfigIdProvider>();
    config->SetId("Pickup_Wood");
    auto* pickup = object->AddComponent<Pickup::PickupFlow>();
    pickup->SetIdProvider(provider);
    pickup->SetConfigIdProvider(config);
    return pickup;
}

Buildings::CraftBuildingFlow* StepsFixture::Sawmill() {
    auto* object = root->CreateChild("Sawmill");
    auto* provider = object->AddComponent<World::WorldObjectIdProvider>();
    provider->SetId(World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid()));
    auto* config = object->AddComponent<World::ConfigIdProvider>();
    config->SetId("Sawmill");
    auto* craft = object->AddComponent<Buildings::CraftBuildingFlow>();
    craft->SetIdProvider(provider);
    craft->SetConfigIdProvider(config);
    // Registered here so the destructor clears it; a craft building made another way has to be
    // cleared by its test.
    crafts.push_back(craft);
    return craft;
}

std::string StepsFixture::LastCall(const std::string& prefix) const {
    // Searches from the newest call back, and rfind at position 0 accepts a match at the start
    // only. For "Show A", "Arrow", "Show B" the prefix "Show " gives "Show B".
    for (auto it = presenter->calls.rbegin(); it != presenter->calls.rend(); ++it)
        if (it->rfind(prefix, 0) == 0)
            return *it;
    return {};
}

World::WorldObjectFlow* StepsFixture::Marker(const std::string& name, float x) {
    auto* object = root->CreateChild(name);
    object->GetTransform()->SetLocalPosition({x, 0.0f, 0.0f});
    auto* provider = object->AddComponent<World::WorldObjectIdProvider>();
    provider->SetId(World::WorldObjectId::CreateWorldObjectWithGuid(Core::Guid::NewGuid()));
    auto* marker = object->AddComponent<OneTimeResource::Consumable::TargetResourceFlow>();
    marker->SetIdProvider(provider);
    return marker;
}

void StepsFixture::Skip(std::function<void(World::WorldObjectFlow*)> next) {
    Project::Cheats::TutorialCheatData data;
    data.NextTutorial = std::move(next);
    // The skip is started without being awaited, so the frames stepped below give the cancelled
    // step time to clean up and the runner time to report its end.
    flow->SkipCurrentStep(std::move(data)).Forget();
    loop.Step(5);
}

} // namespace Tarnvale::Gameplay::Tutorial::Testing
