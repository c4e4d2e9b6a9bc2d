/*
 * Runs an NPC's request from the first talk to its departure. OnRunAsync repeats WaitEnter, which
 * covers the player's entering and leaving of the zone, until the request is completed, and then
 * starts CheckOutOfDistance. During a visit PopupCheckAsync runs beside WaitEnter, refreshing the
 * craft popup and recounting the product each frame. Progress lives in the saved dialog flags,
 * which is why a later run can pick up where an earlier one ended. One token source covers the run
 * and a linked one covers the check of a single visit.
 */
#include "game/progression/dialogs/DialogFlowView.h"

#include <utility>

#include <glm/geometric.hpp>

#include "engine/async/Awaiters.h"
#include "engine/core/Exceptions.h"
#include "engine/reflect/FieldList.h"
#include "engine/rx/ObservableTasks.h"
#include "engine/rx/Unit.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "game/buildings/craft/CraftBuildingFlow.h"
#include "game/consumables/ConsumablesData.h"
#include "game/consumables/ConsumablesService.h"
#include "game/interaction/interactables/InteractableBase.h"
#include "game/persistence/catalogue/ProgressionPersistentComponents.h"
#include "game/presentation/hud/GameplayScreenPresenter.h"
#include "game/presentation/popups/SpeechScreen.h"
#include "game/presentation/ui/GameplayScreenPopups.h"
#include "game/presentation/ui/ScreenOpenType.h"
#include "game/presentation/widgets/ClickStreams.h"
#include "game/progression/dialogs/CraftBuildingDialogInteractable.h"
#include "game/progression/dialogs/CraftDialogView.h"
#include "game/progression/dialogs/DialogFlow.h"
#include "game/progression/dialogs/DialogPopupScreen.h"
#include "game/progression/dialogs/DialogUi.h"
#include "game/progression/dialogs/DialogView.h"
#include "game/world/IPlayerWorldObject.h"
#include "game/world/WorldObjectsService.h"

namespace Tarnvale::DialogRequests {

// The copy gets its own _alive from the member initializer; a shared one would let the destruction
// of one object silence the callbacks of the other.
DialogFlowView::DialogFlowView(const DialogFlowView& other)
    : World::WorldObjectComponentBase(other), _craftBuildingFlow(other._craftBuildingFlow), _trigger(other._trigger),
      _uiBuildingLines(other._uiBuildingLines), _dialogView(other._dialogView) {}

// The flag drops first, so a dialog callback that arrives during this teardown does nothing;
// afterwards its weak pointer has expired.
DialogFlowView::~DialogFlowView() {
    *_alive = false;
    if (_disposable)
        _disposable->Dispose();
    for (auto* source : {&_cts, &_popupCheck})
        if (*source) {
            (*source)->Cancel();
            (*source)->Dispose();
        }
}

const Engine::FieldList<DialogFlowView>& DialogFlowView::Fields() {
    using V = DialogFlowView;
    static const Engine::FieldList<V> fields = Engine::FieldList<V>("DialogFlowView")
                                                   .Field("_craftBuildingFlow", &V::_craftBuildingFlow)
                                                   .Field("_trigger", &V::_trigger)
                                                   .Field("_uiBuildingLines", &V::_uiBuildingLines)
                                                   .Field("_dialogView", &V::_dialogView);
    return fields;
}

void DialogFlowView::OnCopied(const Engine::CopyMap& map) {
    World::WorldObjectComponentBase::OnCopied(map);
    // The copy constructor took over the source's pointers, so each is passed through the copy map
    // here.
    _craftBuildingFlow = map.MapAs(_craftBuildingFlow);
    _trigger = map.MapAs(_trigger);
    _uiBuildingLines = map.MapAs(_uiBuildingLines);
    _dialogView = map.MapAs(_dialogView);
}

void DialogFlowView::OnInit() {
    _dialogFlow = GetFlow<DialogFlow>();
    const std::string name = GetGameObject()->Name();
    if (!_dialogFlow)
        throw Engine::InvalidOperationException("DialogFlowView '" + name + "' sits on no DialogFlow.");
    if (!_dialogView)
        throw Engine::InvalidOperationException("DialogFlowView '" + name + "' has no DialogView.");
    _dialogView->Init(*_dialogFlow);
    if (!_dialogView->Config())
        throw Engine::InvalidOperationException("DialogFlowView '" + name + "' has a dialog without a record.");
    // Icon() reads index 1 without a check, and Title() likewise dereferences the config, so both
    // are settled here at init.
    if (_dialogView->Icons().size() < 2)
        throw Engine::InvalidOperationException("DialogFlowView '" + name + "' needs two icons (the player's and its own), has " +
                                                std::to_string(_dialogView->Icons().size()) + ".");
    if (!_craftBuildingFlow || !_trigger)
        throw Engine::InvalidOperationException("DialogFlowView '" + name + "' has no craft building or no zone.");
    _consumablesService = _dialogFlow->Resolve<Consumables::ConsumablesService>();
    // The presenter may be missing: the talk popup and the final words are then skipped, while the
    // request itself still runs.
    _gameplayScreenPresenter = _dialogFlow->TryResolve<Gameplay::Hud::GameplayScreenPresenter>();
    _worldObjectsService = _dialogFlow->Resolve<World::WorldObjectsService>();
}

void DialogFlowView::OnRun() {
    _cts = std::make_unique<Engine::CancellationTokenSource>();
    OnRunAsync(_cts->Token()).Forget();
}

void DialogFlowView::OnStop() {
    if (_disposable)
        _disposable->Dispose();
    _disposable.reset();
    // A source may already be cancelled, _popupCheck at the end of a visit and _cts by
    // CheckOutOfDistance. They are not disposed here; the destructor does that.
    for (auto* source : {&_popupCheck, &_cts})
        if (*source && !(*source)->IsCancellationRequested())
            (*source)->Cancel();
    // The popups hang over this object: they go with its run.
    StopTalkPopup();
    if (_speechScreenPresenter)
        _speechScreenPresenter->Stop();
}

bool DialogFlowView::IsFirstInteraction() const { return _dialogView && _dialogView->IsFirstInteraction(); }

bool DialogFlowView::IsCompleted() const { return _dialogView && _dialogView->IsCompleted(); }

// The write goes to the saved flag, the one on which the DialogFlow of NPCs later in the chain
// waits.
void DialogFlowView::SetCompleted(bool value) {
    if (auto* flags = _dialogView->DialogPersistence())
        flags->IsCompleted = value;
}

const std::string& DialogFlowView::Title() const { return _dialogView->Config()->Title; }
const std::string& DialogFlowView::Icon() const { return _dialogView->Icons()[1]; }

// IsDeactive is saved, so the next OnRunAsync hides the NPC at once, whatever the distance to the
// player.
void DialogFlowView::Hide() {
    if (auto* flags = _dialogView ? _dialogView->DialogPersistence() : nullptr)
        flags->IsDeactive = true;
    GetGameObject()->SetActive(false);
    SetActive(_uiBuildingLines, false);
}

void DialogFlowView::DestroyCraftPopup() { _trigger->HideCraftPopup(); }

void DialogFlowView::StopTalkPopup() {
    // Moving the pointer out empties the member before Stop runs, so a repeated call finds nothing
    // to stop.
    if (auto popup = std::move(_dialogPopupScreenPresenter))
        popup->Stop();
}

Engine::Task<> DialogFlowView::OnRunAsync(Engine::CancellationToken ct) {
    try {
        const auto* flags = _dialogView->DialogPersistence();
        const bool deactive = flags && flags->IsDeactive;
        // Covers two cases: a request completed earlier whose NPC is still shown, and an NPC that
        // Hide has already put away.
        if ((GetGameObject()->ActiveSelf() && _dialogFlow->DeactiveOnFinish() && IsCompleted()) || deactive) {
            Hide();
            co_return;
        }
        _trigger->InitDialog(Title(), Icon());
        // For an NPC already talked to, the craft popup comes back at the start of the run, but
        // stays only if the building is working or done.
        if (IsFirstInteraction() && !_trigger->OnExternalInteract(Title(), Icon(), false))
            DestroyCraftPopup();
        SetActive(_uiBuildingLines, false);
        co_await Engine::Delay(0.1, ct);
        while (!ct.IsCancellationRequested() && !IsCompleted())
            co_await WaitEnter(ct);
        CheckOutOfDistance(ct).Forget();
    } catch (const Engine::OperationCanceledException&) {
    }
}

// Covers one round of the request. Before the first talk it waits for an entry, offers the talk
// button and waits for the exit; the common part below then waits for another exit, so this branch
// spans two visits. After the talk a round is one entry and one exit. Cancelling ct ends any of
// these waits with an exception that OnRunAsync catches.
Engine::Task<> DialogFlowView::WaitEnter(Engine::CancellationToken ct) {
    if (!IsFirstInteraction()) {
        co_await Engine::FirstAsync(_trigger->OnInteractAsObservable(), ct);
        StopTalkPopup();
        if (_gameplayScreenPresenter)
            _dialogPopupScreenPresenter =
                _gameplayScreenPresenter->ScreenPopups().ShowScreen<DialogPopupScreenPresenter, DialogPopupScreen>(
                    GetTransform(), Gameplay::Ui::ScreenOpenType::Interactable, 0.8f);
        // Drops the click subscription of the previous popup before the new button gets its own.
        if (_disposable)
            _disposable->Dispose();
        _disposable = std::make_shared<Engine::CompositeDisposable>();
        DialogPopupScreen* popup = _dialogPopupScreenPresenter ? _dialogPopupScreenPresenter->Screen() : nullptr;
        if (Engine::Button* talk = popup ? popup->ShowDialogButton() : nullptr) {
            talk->GetGameObject()->SetActive(true);
            const std::weak_ptr<bool> alive = _alive;
            _disposable->Add(Gameplay::Ui::ClickStreams::Of(talk).Subscribe([this, talk, alive](const Engine::Unit&) {
                // Hidden on the first click, so one popup cannot start the dialog twice.
                talk->GetGameObject()->SetActive(false);
                // The dialog's end callback is not part of _disposable and can come after this
                // object is gone, so it checks _alive before it touches any member.
                _dialogView->RunDialog([this, alive] {
                    if (auto live = alive.lock(); live && *live)
                        AfterTalk();
                });
            }));
        }
        co_await Engine::FirstAsync(_trigger->OnExitInteractAsObservable(), ct);
    } else {
        SetActive(_uiBuildingLines, true);
        co_await Engine::FirstAsync(_trigger->OnInteractAsObservable(), ct);
        _trigger->OnExternalInteract(Title(), Icon(), true);
    }

    if (_popupCheck)
        _popupCheck->Dispose();
    // Linked to ct, so stopping the run also stops the check, while cancelling _popupCheck leaves
    // the run going.
    _popupCheck = std::make_unique<Engine::CancellationTokenSource>(
        Engine::CancellationTokenSource::CreateLinkedTokenSource(ct, Engine::CancellationToken::None()));
    PopupCheckAsync(_popupCheck->Token()).Forget();
    co_await Engine::FirstAsync(_trigger->OnExitInteractAsObservable(), ct);
    // The count at the exit replaces whatever the check stored during the visit, and decides the
    // branch below.
    SetCompleted(CheckCompleted());
    _popupCheck->Cancel();
    // PopupCheckAsync may still be suspended in its own Yield; the frame lets it see the
    // cancellation before the popup is closed, or it could show it again.
    co_await Engine::Yield(ct);
    if (IsCompleted()) {
        ShowFinalWords();
        DestroyCraftPopup();
        SetActive(_uiBuildingLines, false);
        _trigger->OnExternalExitInteract(Title(), Icon());
    } else if (!_trigger->OnExternalExitInteract(Title(), Icon())) {
        DestroyCraftPopup();
    }
    StopTalkPopup();
}

// Runs when the dialog ends. Despite its name, FirstInteraction is set once the first talk is
// over. The craft popup is shown from here because the per-frame check of this round starts only
// after the player's exit.
void DialogFlowView::AfterTalk() {
    if (auto* flags = _dialogView->DialogPersistence())
        flags->FirstInteraction = true;
    SetActive(_uiBuildingLines, true);
    _trigger->OnExternalInteract(Title(), Icon(), true);
}

Engine::Task<> DialogFlowView::PopupCheckAsync(Engine::CancellationToken ct) {
    try {
        // Ends at once when the player left without talking, so no craft popup shows before the
        // request has been made.
        while (!ct.IsCancellationRequested() && !IsCompleted() && IsFirstInteraction()) {
            _trigger->OnExternalInteract(Title(), Icon(), true);
            co_await Engine::Yield(ct);
            SetCompleted(CheckCompleted());
            if (IsCompleted())
                DestroyCraftPopup();
        }
    } catch (const Engine::OperationCanceledException&) {
    }
}

bool DialogFlowView::CheckCompleted() const {
    const auto& result = _craftBuildingFlow->Config().CraftResult;
    const Consumables::ConsumableData* product = _consumablesService->Data().GetData(result.Name);
    if (!product)
        throw Engine::InvalidOperationException("DialogFlowView '" + GetGameObject()->Name() + "' asks for '" +
                                                result.Name + "', which no consumable is.");
    // No amount found counts as zero, so the comparison below still holds.
    int amount = 0;
    if (!_consumablesService->TryGetAmount(*product->Id(), amount))
        amount = 0;
    // With a craft result of 3 units, holding 2 gives false and holding 3 or more gives true. The
    // product is only counted here, not taken.
    return amount >= result.Amount;
}

void DialogFlowView::ShowFinalWords() {
    const auto& words = _dialogView->Config()->FinalWords;
    // A record whose override left out the final words says nothing.
    if (!words || !_gameplayScreenPresenter)
        return;
    _speechScreenPresenter =
        _gameplayScreenPresenter->ScreenPopups().ShowScreen<Gameplay::Ui::SpeechScreenPresenter, Gameplay::Ui::SpeechScreen>(
            GetTransform(), Gameplay::Ui::ScreenOpenType::Interactable, 1.0f);
    Gameplay::Ui::SpeechScreen* bubble = _speechScreenPresenter ? _speechScreenPresenter->Screen() : nullptr;
    if (!bubble)
        return;
    // Held weakly, so the bubble's end callback does not keep the presenter alive and does nothing
    // once it is gone.
    std::weak_ptr<Gameplay::Ui::SpeechScreenPresenter> presenter = _speechScreenPresenter;
    bubble->Show(words->Duration, words->Title, [presenter] {
        if (auto live = presenter.lock())
            live->Stop();
    });
}

Engine::Task<> DialogFlowView::CheckOutOfDistance(Engine::CancellationToken ct) {
    try {
        // Without DeactiveOnFinish the loop is skipped and the run's source is cancelled straight
        // away, as nothing is left to wait for.
        while (!ct.IsCancellationRequested() && IsCompleted() && _dialogFlow->DeactiveOnFinish()) {
            // No player may exist yet; the search is then repeated on the next frame.
            auto* player = dynamic_cast<World::WorldObjectFlow*>(_worldObjectsService->FindFirstOrDefault<World::IPlayerFlow>());
            if (player) {
                Engine::Transform* playerTransform = player->GetTransform();
                Engine::Transform* own = GetTransform();
                auto near = [playerTransform, own] {
                    return glm::distance(playerTransform->Position(), own->Position()) < DEACTIVE_DISTANCE;
                };
                // At a distance of 24.9 the NPC stays; at exactly 25 it is hidden.
                while (near())
                    co_await Engine::Yield(ct);
                Hide();
            }
            co_await Engine::Yield(ct);
        }
        if (_cts && !_cts->IsCancellationRequested())
            _cts->Cancel();
    } catch (const Engine::OperationCanceledException&) {
    }
}

} // namespace Tarnvale::DialogRequests
