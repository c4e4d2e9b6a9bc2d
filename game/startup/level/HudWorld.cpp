/*
 * Finds the HUD's objects by casting the flows in the world's registry to the interfaces the HUD
 * knows. The two lookups meant for frequent calls, the craft building check and the player, keep
 * their result together with the registry version it was made from, and walk the registry again
 * only when that version differs. The plain lists are built anew on each call. Unlock buildings do
 * not implement a HUD interface themselves, so each one asked for gets a wrapper that this object
 * owns and hands out again.
 */
#include "game/startup/level/HudWorld.h"

#include "engine/core/Exceptions.h"
#include "engine/rx/Subject.h"
#include "game/buildings/exits/UnlockExpeditionsBuildingView.h"
#include "game/buildings/unlock/UnlockBuildingFlow.h"
#include "game/buildings/unlock/UnlockBuildingInteractable.h"
#include "game/progression/TutorialFlow.h"
#include "game/progression/TutorialNotificationComponent.h"
#include "game/world/IPlayerWorldObject.h"

namespace Tarnvale::Startup {

namespace {

/// An unlockable building as the HUD reads it. The expeditions building's own view opens the
/// expedition screens when the player enters it, so the HUD is not told of those entries too (a
/// second opening in the same frame would show nothing).
class HudUnlockBuilding final : public Gameplay::Hud::IHudUnlockBuilding {
public:
    explicit HudUnlockBuilding(Gameplay::Buildings::UnlockBuildingFlow& flow) : _flow(flow) {}
    const Engine::IReadOnlyReactiveProperty<World::UnlockBuildingStates>& StateProperty() const override {
        return _flow.UnlockState();
    }
    // The components are looked up when this is called, not when the player enters, so a view or
    // interactable attached later does not change a stream already handed out.
    Engine::Observable<Engine::Unit> OnEnterInteractAsObservable() const override {
        Gameplay::Buildings::UnlockExpeditionsBuildingView* view = nullptr;
        Gameplay::Buildings::UnlockBuildingInteractable* interactable = nullptr;
        // With the expeditions view present, or no interactable to listen to, the caller gets a
        // stream that emits nothing and can subscribe without a special case.
        if (_flow.TryGet(view) || !_flow.TryGet(interactable))
            return _never.AsObservable();
        // The HUD needs only the fact of an entry, so the agent that entered is dropped.
        return interactable->OnEnterInteractAsObservable().Select(
            [](Gameplay::Interaction::IInteractAgent* const&) { return Engine::Unit{}; });
    }
    // Identifies the wrapper: FindUnlockBuilding compares this address to reuse the wrapper
    // already made for a flow.
    const Gameplay::Buildings::UnlockBuildingFlow* Flow() const { return &_flow; }

private:
    // Not owned; the flow has to outlive every use of the wrapper.
    Gameplay::Buildings::UnlockBuildingFlow& _flow;
    // Nothing is ever pushed into it; it exists to supply the silent stream.
    Engine::Subject<Engine::Unit> _never;
};

} // namespace

using Gameplay::Hud::CraftBuildingStates;
using Gameplay::Hud::IHudCraftBuilding;
using Gameplay::Hud::IHudPlayer;
using Gameplay::Hud::IHudTradeBuilding;

HudWorld::HudWorld(std::shared_ptr<World::WorldObjectsService> world) : _world(std::move(world)) {
    if (!_world)
        throw Engine::ArgumentNullException("world");
}

bool HudWorld::AnyCraftBuildingWorkingOrDone() const {
    // The stored version starts at the largest 64-bit value, so the first call builds the list.
    // With 7 stored and the world at 8, the list is cleared, filled again and stamped 8; the next
    // call finds 8 on both sides and goes straight to the loop below.
    if (_craftBuildingsVersion != _world->ObjectsVersion()) {
        _craftBuildings.clear();
        for (const World::WorldObjectFlow* flow : _world->GetObjects())
            if (const auto* building = dynamic_cast<const IHudCraftBuilding*>(flow))
                _craftBuildings.push_back(building);
        _craftBuildingsVersion = _world->ObjectsVersion();
    }
    for (const IHudCraftBuilding* building : _craftBuildings)
        if (building->HasCraftBuildingView() && building->CraftState() != CraftBuildingStates::Idle)
            return true;
    return false;
}

std::vector<IHudCraftBuilding*> HudWorld::CraftBuildings() const {
    std::vector<IHudCraftBuilding*> buildings;
    for (World::WorldObjectFlow* flow : _world->GetObjects())
        if (auto* building = dynamic_cast<IHudCraftBuilding*>(flow))
            buildings.push_back(building);
    return buildings;
}

std::vector<IHudTradeBuilding*> HudWorld::TradeBuildings() const {
    std::vector<IHudTradeBuilding*> buildings;
    for (World::WorldObjectFlow* flow : _world->GetObjects())
        if (auto* building = dynamic_cast<IHudTradeBuilding*>(flow))
            buildings.push_back(building);
    return buildings;
}

Engine::Observable<IHudTradeBuilding*> HudWorld::OnTradeBuildingAddedAsObservable() const {
    // The filter runs before the conversion, so subscribers do not receive null for objects that
    // are not trade buildings.
    return _world->OnAddObjectObservable()
        .Where([](World::WorldObjectFlow* const& flow) { return dynamic_cast<IHudTradeBuilding*>(flow) != nullptr; })
        .Select([](World::WorldObjectFlow* const& flow) { return dynamic_cast<IHudTradeBuilding*>(flow); });
}

IHudPlayer* HudWorld::FindPlayer() const {
    if (_playerVersion != _world->ObjectsVersion()) {
        // Cleared before the walk so that a player no longer registered does not stay behind as an
        // old pointer. A null result is cached as well, until the version changes.
        _player = nullptr;
        // The player's death component answers for the player (or a flow that is one itself).
        for (World::WorldObjectFlow* flow : _world->GetObjects()) {
            if ((_player = dynamic_cast<IHudPlayer*>(flow)))
                break;
            // TryGet writes the component it finds straight into the cached pointer; a player flow
            // without one does not end the search.
            if (dynamic_cast<World::IPlayerFlow*>(flow) && flow->TryGet(_player))
                break;
        }
        _playerVersion = _world->ObjectsVersion();
    }
    return _player;
}

Gameplay::Hud::IHudTutorialNotification* HudWorld::FindTutorialNotification() const {
    auto* runner = _world->FindFirstOrDefault<Utils::Tutorial::TutorialFlow>();
    Utils::Tutorial::TutorialNotificationComponent* component = nullptr;
    return runner && runner->TryGet(component) ? component : nullptr;
}

Gameplay::Hud::IHudUnlockBuilding* HudWorld::FindUnlockBuilding(const World::WorldObjectId& id) const {
    for (World::WorldObjectFlow* object : _world->GetObjects()) {
        auto* flow = dynamic_cast<Gameplay::Buildings::UnlockBuildingFlow*>(object);
        // A flow may have no id yet, so that is checked before the comparison dereferences it.
        if (!flow || !flow->Id() || !(*flow->Id() == id))
            continue;
        for (const auto& known : _unlockBuildings)
            if (static_cast<const HudUnlockBuilding&>(*known).Flow() == flow)
                return known.get();
        // Wrappers sit behind unique_ptr, so pointers handed out earlier stay valid when the
        // vector grows and moves its elements.
        _unlockBuildings.push_back(std::make_unique<HudUnlockBuilding>(*flow));
        return _unlockBuildings.back().get();
    }
    return nullptr;
}

} // namespace Tarnvale::Startup
