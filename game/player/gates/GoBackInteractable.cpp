/*
 * Holds the player back while a listed building is still locked. RunAsync first looks for that
 * building and ends at once if there is none; otherwise it moves the player, shows the speech and
 * then points the camera at the building, each step starting after the one before.
 */
#include "game/player/gates/GoBackInteractable.h"

#include "engine/async/Awaiters.h"
#include "engine/core/Exceptions.h"
#include "engine/reflect/FieldList.h"
#include "game/world/WorldObjectIdCodec.h"
#include "engine/scene/ComponentType.h"
#include "game/player/PlayerFlow.h"
#include "game/world/IUnlockBuilding.h"
#include "game/world/WorldObjectsService.h"

namespace Tarnvale::Gameplay::Player {

const Engine::FieldList<GoBackInteractable::SpeechUnlockingInfo>& GoBackInteractable::SpeechUnlockingInfo::Fields() {
    using I = SpeechUnlockingInfo;
    static const Engine::FieldList<I> fields = Engine::FieldList<I>("SpeechUnlockingInfo")
                                                   .Field("UnlockIds", &I::UnlockIds)
                                                   .Field("LocalizedText", &I::LocalizedText)
                                                   .Field("Text", &I::Text)
                                                   .Field("Time", &I::Time);
    return fields;
}

void GoBackInteractable::OnCopied(const Engine::CopyMap& map) {
    // The base maps its own references first, then CopyPoint handles the gate's point. The unlock
    // ids need no mapping: the copy shares them with its source and looks the buildings up at run
    // time.
    SpeechGateBase::OnCopied(map);
    CopyPoint(map);
}

const Engine::FieldList<GoBackInteractable>& GoBackInteractable::Fields() {
    using G = GoBackInteractable;
    // _point is inherited, so its member pointer has the base's type; the cast turns it into one
    // of this class for the list.
    static const Engine::FieldList<G> fields = Engine::FieldList<G>("GoBackInteractable")
                                                   .Base(InteractableBase::Fields())
                                                   .Field("_point", static_cast<Engine::Transform* G::*>(&G::_point))
                                                   .Field("_speechUnlockingInfo", &G::_speechUnlockingInfo);
    return fields;
}

Engine::Task<> GoBackInteractable::RunAsync(Engine::CancellationToken ct) {
    Engine::Transform* target = nullptr;
    // List order decides the target: with A unlocked and B and C locked, B is taken and C is not
    // looked at.
    for (const auto& id : _speechUnlockingInfo.UnlockIds) {
        World::WorldObjectFlow* flow = id ? _world->GetObject(*id) : nullptr;
        auto* building = dynamic_cast<World::IUnlockBuilding*>(flow);
        // A null id, an id without an object and an object that cannot be unlocked all arrive here
        // as null.
        if (!building)
            throw Engine::InvalidOperationException("buildingFlow is not found : " + (id ? id->StringValue() : std::string()));
        if (building->UnlockState().Value() == World::UnlockBuildingStates::Unlocked)
            continue;
        target = flow->GetTransform();
        break;
    }
    if (!target)
        co_return;
    // Cancellation at this point ends the run before the player is looked up or moved.
    co_await Engine::Yield(ct);
    PlayerFlow& player = FindPlayer();
    co_await MoveTo(player, ct);
    co_await SpeechAsync(player, _speechUnlockingInfo.LocalizedText, _speechUnlockingInfo.Text, _speechUnlockingInfo.Time, ct);
    FocusTarget(target);
}

} // namespace Tarnvale::Gameplay::Player
