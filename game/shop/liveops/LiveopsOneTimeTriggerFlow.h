#pragma once

#include <memory>
#include <string>

#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "game/world/WorldObjectFlow.h"

namespace Engine {
class GameObject;
}
namespace Tarnvale::Persistence {
class LiveopsOneTimeTriggerPersistentComponent;
}
namespace Tarnvale::Gameplay::Interaction {
class InteractableBase;
}

namespace Tarnvale::Shop::Liveops {

class ILiveopsService;

/// A zone that activates one live-ops pack the first time the player walks in, then opens its
/// offer. Fires once per level save: the flag is the level storage's bool under the flow's id.
class LiveopsOneTimeTriggerFlow : public World::WorldObjectFlow {
public:
    LiveopsOneTimeTriggerFlow() = default;
    LiveopsOneTimeTriggerFlow(const LiveopsOneTimeTriggerFlow& other);

    /// The pack id each time the trigger fires.
    Engine::Observable<std::string> OnTriggeredAsObservable() const { return _triggeredSubject.AsObservable(); }
    /// Fires as an enter would (once only, like the zone).
    void TriggerManually() { OnTriggerActivated(); }
    /// Clears the saved flag and shows the visuals and the zone again.
    void ResetTriggerState();
    bool IsTriggered() const;

    Gameplay::Interaction::InteractableBase* Interactable() const { return _interactable; }
    const std::string& LiveopsPackId() const { return _liveopsPackId; }

    /// Authoring, for objects made by code.
    void SetParts(Gameplay::Interaction::InteractableBase* interactable, std::string packId, Engine::GameObject* visualRoot,
                  bool disableOnTrigger = true);
    void OnCopied(const Engine::CopyMap& map) override;
    static const Engine::FieldList<LiveopsOneTimeTriggerFlow>& Fields();

protected:
    void OnInit() override;
    Engine::Task<> OnRunAsync(Engine::CancellationToken ct) override;
    void OnStop() override;
    void OnClear() override;

private:
    void OnTriggerActivated();
    void DisableVisuals();
    void DisposeEnter();

    Gameplay::Interaction::InteractableBase* _interactable = nullptr;
    std::string _liveopsPackId;
    bool _disableOnTrigger = true;
    Engine::GameObject* _visualRoot = nullptr;

    std::shared_ptr<ILiveopsService> _liveopsService;
    std::shared_ptr<Persistence::LiveopsOneTimeTriggerPersistentComponent> _persistence;
    std::unique_ptr<Engine::CompositeDisposable> _disposable;
    Engine::Subject<std::string> _triggeredSubject;
};

} // namespace Tarnvale::Shop::Liveops
