/*
 * Turns the first entry into an interaction zone into the activation of one pack, followed by its
 * offer screen. OnInit fetches the saved flag, OnRunAsync subscribes to the zone while the flag is
 * clear, and OnTriggerActivated sets the flag, calls the live-ops service and drops the
 * subscription. The saved flag is what IsTriggered reads, so it guards zone entries and manual
 * triggering alike.
 */
#include "game/shop/liveops/LiveopsOneTimeTriggerFlow.h"

#include "engine/core/Log.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/GameObject.h"
#include "game/interaction/interactables/InteractableBase.h"
#include "game/persistence/LevelPersistenceService.h"
#include "game/persistence/PersistenceServiceExtension.h"
#include "game/persistence/catalogue/ValuePersistentComponents.h"
#include "game/shop/liveops/ILiveopsService.h"

namespace Tarnvale::Shop::Liveops {

// Copies the authored fields only. The service, saved flag, subscription and subject start fresh,
// so a copy shares neither the trigger state nor the listeners of its source.
LiveopsOneTimeTriggerFlow::LiveopsOneTimeTriggerFlow(const LiveopsOneTimeTriggerFlow& other)
    : WorldObjectFlow(other), _interactable(other._interactable), _liveopsPackId(other._liveopsPackId),
      _disableOnTrigger(other._disableOnTrigger), _visualRoot(other._visualRoot) {}

const Engine::FieldList<LiveopsOneTimeTriggerFlow>& LiveopsOneTimeTriggerFlow::Fields() {
    using F = LiveopsOneTimeTriggerFlow;
    static const Engine::FieldList<F> fields = Engine::FieldList<F>("LiveopsOneTimeTriggerFlow")
                                                   .Base(WorldObjectFlow::Fields())
                                                   .Field("_interactable", &F::_interactable)
                                                   .Field("_liveopsPackId", &F::_liveopsPackId)
                                                   .Field("_disableOnTrigger", &F::_disableOnTrigger)
                                                   .Field("_visualRoot", &F::_visualRoot);
    return fields;
}

// After a copy both pointers still name the source's objects; the map swaps them for their
// counterparts in the copy.
void LiveopsOneTimeTriggerFlow::OnCopied(const Engine::CopyMap& map) {
    WorldObjectFlow::OnCopied(map);
    _interactable = map.MapAs(_interactable);
    _visualRoot = map.MapAs(_visualRoot);
}

void LiveopsOneTimeTriggerFlow::SetParts(Gameplay::Interaction::InteractableBase* interactable, std::string packId,
                                         Engine::GameObject* visualRoot, bool disableOnTrigger) {
    _interactable = interactable;
    _liveopsPackId = std::move(packId);
    _visualRoot = visualRoot;
    _disableOnTrigger = disableOnTrigger;
}

// Reads as not triggered until OnInit has fetched the flag.
bool LiveopsOneTimeTriggerFlow::IsTriggered() const { return _persistence && _persistence->Value(); }

void LiveopsOneTimeTriggerFlow::OnInit() {
    // The level storage is required, as it is dereferenced below, while the live-ops service may
    // be missing.
    auto storage = Resolve<Persistence::LevelPersistenceService>();
    _liveopsService = TryResolve<ILiveopsService>();
    _persistence = Persistence::PersistenceServiceExtension::GetOrAddComponent<Persistence::LiveopsOneTimeTriggerPersistentComponent>(
        *storage, *Id());
    // A zone spent in an earlier session must start hidden, because OnTriggerActivated will not
    // run again to hide it.
    if (IsTriggered() && _disableOnTrigger)
        DisableVisuals();
}

Engine::Task<> LiveopsOneTimeTriggerFlow::OnRunAsync(Engine::CancellationToken) {
    if (IsTriggered())
        co_return;
    if (!_interactable) {
        Engine::Log::Warning("[LiveopsOneTimeTrigger] Interactable is not assigned on {}", GetGameObject()->Name());
        co_return;
    }
    // Drops the subscription of an earlier run first, so that one entry is not handled twice. The
    // task then ends at once; the new subscription lives on until the trigger fires or the flow
    // stops.
    DisposeEnter();
    _disposable = std::make_unique<Engine::CompositeDisposable>();
    _disposable->Add(_interactable->OnEnterInteractAsObservable().Subscribe(
        [this](Gameplay::Interaction::IInteractAgent* const&) { OnTriggerActivated(); }));
}

void LiveopsOneTimeTriggerFlow::OnTriggerActivated() {
    // Without the flag object the event could not be remembered, so nothing fires at all.
    if (!_persistence || IsTriggered())
        return;
    // Set before the service is called, so the trigger is spent whatever ActivatePack answers, and
    // a nested call stops at the check above.
    _persistence->SetValue(true);
    if (!_liveopsPackId.empty() && _liveopsService) {
        Engine::Log::Info("[LiveopsOneTimeTrigger] Activating Liveops pack: {}", _liveopsPackId);
        // False also covers a pack that is already active or bought; its offer is then not opened
        // from here.
        if (_liveopsService->ActivatePack(_liveopsPackId)) {
            const InAppOfferDefinition* found = nullptr;
            for (const InAppOfferDefinition& definition : _liveopsService->GetAllPackDefinitions())
                if (definition.PackId() == _liveopsPackId) {
                    found = &definition;
                    break;
                }
            if (found)
                _liveopsService->ShowInAppOffer(Gameplay::Ui::ScreenOpenType::Auto, found);
            else
                Engine::Log::Warning("[LiveopsOneTimeTrigger] Pack definition not found for: {}", _liveopsPackId);
        } else {
            Engine::Log::Info("[LiveopsOneTimeTrigger] Liveops pack was not activated, skipping auto-show: {}", _liveopsPackId);
        }
    }
    // Listeners are told even when the pack id is empty, the service is missing or the activation
    // was refused.
    _triggeredSubject.OnNext(_liveopsPackId);
    if (_disableOnTrigger)
        DisableVisuals();
    DisposeEnter();
}

void LiveopsOneTimeTriggerFlow::ResetTriggerState() {
    if (_persistence)
        _persistence->SetValue(false);
    // Without this setting the trigger never hid anything, so there is nothing to show again.
    if (!_disableOnTrigger)
        return;
    if (_visualRoot)
        _visualRoot->SetActive(true);
    if (_interactable)
        _interactable->SetInteractionActive(true);
}

void LiveopsOneTimeTriggerFlow::DisableVisuals() {
    if (_visualRoot)
        _visualRoot->SetActive(false);
    if (_interactable)
        _interactable->SetInteractionActive(false);
}

void LiveopsOneTimeTriggerFlow::DisposeEnter() {
    // Moving the bag out first leaves the member null, so a repeated or nested call does nothing.
    if (auto disposable = std::move(_disposable))
        disposable->Dispose();
}

void LiveopsOneTimeTriggerFlow::OnStop() { DisposeEnter(); }

void LiveopsOneTimeTriggerFlow::OnClear() {
    DisposeEnter();
    // Completes the stream for its subscribers; OnStop leaves it open.
    _triggeredSubject.OnCompleted();
}

} // namespace Tarnvale::Shop::Liveops
