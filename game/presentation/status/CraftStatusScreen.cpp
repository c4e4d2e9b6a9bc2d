/*
 * Fills the screen with one pooled row for each craft building that has a view and is busy when
 * Run is called, and takes it all down again in Stop. The presenter passes the services in through
 * Construct, then calls Run, which blocks input, picks the buildings and lets AddRow bind a row to
 * each. From then on a row is driven by its building's state property alone. The rows in _items,
 * the input block and the subscriptions are the state Run builds and Stop gives back.
 */
#include "game/presentation/status/CraftStatusScreen.h"

#include "engine/reflect/FieldList.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "game/core/pools/SceneObjectPoolBehaviour.h"
#include "game/presentation/hud/IHudWorld.h"
#include "game/presentation/status/CraftStatusPanel.h"
#include "game/presentation/ui/IPlayerInputBlocker.h"
#include "game/presentation/widgets/ClickStreams.h"

namespace Tarnvale::Gameplay::Ui {

// Copies only the wired parts and the title. Rows, services, input block and subscriptions start
// empty, so a copy needs its own Construct and Run.
CraftStatusScreen::CraftStatusScreen(const CraftStatusScreen& other)
    : ScreenBase(other), _backgroundButton(other._backgroundButton), _craftStatusPanelPool(other._craftStatusPanelPool),
      _craftStatusPanelsRoot(other._craftStatusPanelsRoot), _title(other._title) {}

const Engine::FieldList<CraftStatusScreen>& CraftStatusScreen::Fields() {
    using S = CraftStatusScreen;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("CraftStatusScreen")
                                                   .Base(ScreenBase::Fields())
                                                   .Field("_backgroundButton", &S::_backgroundButton)
                                                   .Field("_craftStatusPanelPool", &S::_craftStatusPanelPool)
                                                   .Field("_craftStatusPanelsRoot", &S::_craftStatusPanelsRoot)
                                                   .Field("_title", &S::_title);
    return fields;
}

void CraftStatusScreen::SetParts(const Parts& parts) {
    _backgroundButton = parts.BackgroundButton;
    _craftStatusPanelPool = parts.PanelPool;
    _craftStatusPanelsRoot = parts.PanelsRoot;
}

Engine::Observable<Engine::Unit> CraftStatusScreen::OnCloseButtonClickAsObservable() {
    return ScreenBase::OnCloseButtonClickAsObservable().Merge(ClickStreams::Of(_backgroundButton));
}

// Must come before Run. Only the pointers are kept, and Run does without a null input or world: no
// block is taken, or no rows are listed.
void CraftStatusScreen::Construct(IPlayerInputBlocker* input, Hud::IHudWorld* world, Hud::IHudCameraTargeting* cameras) {
    _playerInputService = input;
    _world = world;
    _cameraTargetingService = cameras;
}

void CraftStatusScreen::Run(Engine::CancellationToken) {
    _title.SetLocalizedText();
    if (_playerInputService)
        _blockInput = _playerInputService->BlockInput();
    // The bag has to exist before the loop, because AddRow adds to it without a check.
    _disposables = std::make_unique<Engine::CompositeDisposable>();
    // The choice is made once: a building that is idle now gets no row, even if it starts working
    // while the screen is open.
    if (_world)
        for (Hud::IHudCraftBuilding* flow : _world->CraftBuildings())
            if (flow->HasCraftBuildingView() && flow->CraftState() != Hud::CraftBuildingStates::Idle)
                AddRow(*flow);
    // Runs after the last row is in, so one rebuild covers them all. The cast gives null for a
    // missing root or a plain Transform, and the rebuild is skipped.
    if (auto* root = dynamic_cast<Engine::RectTransform*>(_craftStatusPanelsRoot))
        Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(root);
}

void CraftStatusScreen::AddRow(Hud::IHudCraftBuilding& flow) {
    if (!_craftStatusPanelPool)
        return;
    Engine::GameObject* object = _craftStatusPanelPool->Pop(true);
    auto* panel = object->GetComponent<CraftStatusPanel>();
    // An object without the panel component goes straight back to the pool. It never enters
    // _items, so Stop would not return it.
    if (!panel) {
        _craftStatusPanelPool->Push(object);
        return;
    }
    _items.push_back(panel);
    if (_craftStatusPanelsRoot) {
        object->GetTransform()->SetParent(_craftStatusPanelsRoot, false);
        // A reused object may keep an old place among its siblings; moving it last keeps the rows
        // in the order of CraftBuildings.
        object->GetTransform()->SetAsLastSibling();
    }
    // The services go in before the subscription, so no state can reach the panel ahead of them.
    panel->Init(_playerInputService, _cameraTargetingService);
    // The callback ignores the value it is given and hands over the whole building. It holds the
    // building by reference, so the building must live until Stop disposes the bag.
    _disposables->Add(flow.CraftStateProperty().AsObservable().Subscribe(
        [panel, &flow](const Hud::CraftBuildingStates&) { panel->StateChanged(flow); }));
}

// Can be called twice or without a Run: the list is emptied and both owners are moved out, which
// leaves them null for the next call.
void CraftStatusScreen::Stop() {
    for (CraftStatusPanel* panel : _items) {
        panel->Clear();
        if (_craftStatusPanelPool)
            _craftStatusPanelPool->Push(panel->GetGameObject());
    }
    _items.clear();
    if (auto block = std::move(_blockInput))
        block->Dispose();
    if (auto bag = std::move(_disposables))
        bag->Dispose();
}

CraftStatusScreenPresenter::CraftStatusScreenPresenter(ScreenFactory& factory, IPlayerInputBlocker& input,
                                                       Hud::IHudWorld& world, Hud::IHudCameraTargeting& cameras)
    : ScreenPresenterBase<CraftStatusScreen>(factory), _input(input), _world(world), _cameras(cameras) {}

void CraftStatusScreenPresenter::OnRun(Engine::CancellationToken ct) {
    Screen()->Construct(&_input, &_world, &_cameras);
    Screen()->Run(ct);
}

void CraftStatusScreenPresenter::OnStop() {
    if (CraftStatusScreen* screen = Screen())
        screen->Stop();
}

} // namespace Tarnvale::Gameplay::Ui
