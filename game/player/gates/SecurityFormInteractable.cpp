/*
 * Holds back a player who has not collected one pickup. The base class starts `RunAsync` on entry;
 * it looks the pickup up, reads its collected flag, then uses the base's walk, speech and focus in
 * that order. One token goes into each waiting step, so cancelling it stops the sequence wherever
 * it stands.
 */
#include "game/player/gates/SecurityFormInteractable.h"

#include "engine/async/Awaiters.h"
#include "engine/reflect/FieldList.h"
#include "game/world/WorldObjectIdCodec.h"
#include "engine/scene/ComponentType.h"
#include "game/interaction/pickups/PickupFlow.h"
#include "game/persistence/catalogue/ValuePersistentComponents.h"
#include "game/player/PlayerFlow.h"
#include "game/world/WorldObjectsService.h"

namespace Tarnvale::Gameplay::Player {

const Engine::FieldList<SecurityFormInteractable::SpeechInfo>& SecurityFormInteractable::SpeechInfo::Fields() {
    using I = SpeechInfo;
    static const Engine::FieldList<I> fields = Engine::FieldList<I>("SpeechInfo")
                                                   .Field("LocalizedText", &I::LocalizedText)
                                                   .Field("Text", &I::Text)
                                                   .Field("Time", &I::Time);
    return fields;
}

// The copy constructor leaves `_point` on the source's transform, so it has to go through the copy
// map here.
void SecurityFormInteractable::OnCopied(const Engine::CopyMap& map) {
    SpeechGateBase::OnCopied(map);
    CopyPoint(map);
}

const Engine::FieldList<SecurityFormInteractable>& SecurityFormInteractable::Fields() {
    using S = SecurityFormInteractable;
    // `_point` is declared in SpeechGateBase, so `&S::_point` has the base's member type; the cast
    // makes it a member of S, as this list expects.
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("SecurityFormInteractable")
                                                   .Base(InteractableBase::Fields())
                                                   .Field("_securityFormId", &S::_securityFormId)
                                                   .Field("_point", static_cast<Engine::Transform* S::*>(&S::_point))
                                                   .Field("_speechInfo", &S::_speechInfo);
    return fields;
}

Engine::Task<> SecurityFormInteractable::RunAsync(Engine::CancellationToken ct) {
    Pickup::PickupFlow* pickup = nullptr;
    // Without an id the lookup gives null each time, so the run waits here until its token is
    // cancelled.
    while (!(pickup = _securityFormId ? _world->GetObject<Pickup::PickupFlow>(*_securityFormId) : nullptr))
        co_await Engine::Yield(ct);
    auto* collected = pickup->IsDeactivatePersistence();
    // A pickup without this component counts as nothing to wait for, just like a collected one.
    if (!collected || collected->Value())
        co_return;
    co_await Engine::Yield(ct);
    PlayerFlow& player = FindPlayer();
    Engine::Transform* target = pickup->GetTransform();
    co_await MoveTo(player, ct);
    co_await SpeechAsync(player, _speechInfo.LocalizedText, _speechInfo.Text, _speechInfo.Time, ct);
    // `SpeechAsync` has finished its own camera request by the time it returns, so the focus comes
    // after it.
    FocusTarget(target);
}

} // namespace Tarnvale::Gameplay::Player
