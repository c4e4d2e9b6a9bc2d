/*
 * Shows a screen with two ways onward and connects its buttons to the actions that open the other
 * screens. The screen only offers click streams and settles its own layout; the presenter
 * subscribes to them in OnRun and lets go in OnStop. What a run holds, the input block and the
 * subscriptions, lives in two presenter members that are filled at the start and emptied at the
 * end.
 */
#include "game/presentation/info/CombatPowerRequirementScreen.h"

#include "engine/async/Awaiters.h"
#include "engine/reflect/FieldList.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "game/presentation/ui/ScreenParameters.h"
#include "game/presentation/widgets/ClickStreams.h"

namespace Tarnvale::Gameplay::Info {

const Engine::FieldList<CombatPowerRequirementScreen>& CombatPowerRequirementScreen::Fields() {
    using S = CombatPowerRequirementScreen;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("CombatPowerRequirementScreen")
                                                   .Base(Ui::ScreenBase::Fields())
                                                   .Field("_root", &S::_root)
                                                   .Field("_backgroundButton", &S::_backgroundButton)
                                                   .Field("_shopButton", &S::_shopButton)
                                                   .Field("_equipmentButton", &S::_equipmentButton)
                                                   .Field("_localizedFields", &S::_localizedFields);
    return fields;
}

// Sets the four widgets only; the localized texts are not among the parts and are listed in
// Fields.
void CombatPowerRequirementScreen::SetParts(const Parts& parts) {
    _root = parts.Root;
    _backgroundButton = parts.Background;
    _shopButton = parts.Shop;
    _equipmentButton = parts.Equipment;
}

Engine::Observable<Engine::Unit> CombatPowerRequirementScreen::OnCloseButtonClickAsObservable() {
    // A click on the background counts as a close, just like one on the base screen's own close
    // button.
    return Ui::ScreenBase::OnCloseButtonClickAsObservable().Merge(Ui::ClickStreams::Of(_backgroundButton));
}

Engine::Observable<Engine::Unit> CombatPowerRequirementScreen::OnShopButtonClickAsObservable() const {
    return Ui::ClickStreams::Of(_shopButton);
}

Engine::Observable<Engine::Unit> CombatPowerRequirementScreen::OnEquipmentButtonClickAsObservable() const {
    return Ui::ClickStreams::Of(_equipmentButton);
}

void CombatPowerRequirementScreen::RebuildLayout() {
    // Counted even when there is no root to rebuild, so a RunAsync that reaches its end adds 2
    // either way.
    ++_layoutRebuilds;
    if (_root)
        Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(_root);
}

Engine::Task<> CombatPowerRequirementScreen::RunAsync(Engine::CancellationToken ct) {
    for (Localization::DynamicLocalizedField& field : _localizedFields)
        field.SetLocalizedText();
    // The texts are set before the first wait, so both rebuilds measure the translated strings. A
    // cancelled token ends the task at one of the waits, and the rebuilds after it do not happen.
    co_await Engine::Yield(ct);
    RebuildLayout();
    co_await Engine::Yield(ct);
    RebuildLayout();
}

CombatPowerRequirementScreenPresenter::CombatPowerRequirementScreenPresenter(Ui::ScreenFactory& factory,
                                                                             Ui::IPlayerInputBlocker* input,
                                                                             OpenAction runShopScreen,
                                                                             OpenAction runInventoryScreen)
    : Ui::ScreenPresenterBase<CombatPowerRequirementScreen>(factory), _input(input),
      _runShopScreenAction(std::move(runShopScreen)), _runInventoryScreenAction(std::move(runInventoryScreen)) {}

void CombatPowerRequirementScreenPresenter::OnRun(Engine::CancellationToken ct) {
    // The blocker is optional; without one the screen runs and the player's input stays as it was.
    if (_input)
        _blockInput = _input->BlockInput();
    CombatPowerRequirementScreen* screen = Screen();
    // Not awaited: the layout settles over the next frames while the buttons are already connected
    // below.
    screen->RunAsync(ct).Forget();
    _disposable = std::make_unique<Engine::CompositeDisposable>();
    _disposable->Add(screen->OnShopButtonClickAsObservable().Subscribe([this, screen](Engine::Unit) {
        // The action is reported first, then the other screen is asked for, and Stop comes last
        // because OnStop disposes the bag that holds this very subscription. An empty open action
        // is skipped, and the screen still closes.
        screen->ScreenAction(Ui::ScreenParameters::Shop);
        if (_runShopScreenAction)
            _runShopScreenAction(Ui::ScreenOpenType::Auto);
        Stop();
    }));
    _disposable->Add(screen->OnEquipmentButtonClickAsObservable().Subscribe([this, screen](Engine::Unit) {
        screen->ScreenAction(Ui::ScreenParameters::Inventory);
        if (_runInventoryScreenAction)
            _runInventoryScreenAction(Ui::ScreenOpenType::Auto);
        Stop();
    }));
}

void CombatPowerRequirementScreenPresenter::OnStop() {
    // Moving the pointer out leaves the member null before Dispose runs, so a repeated or nested
    // OnStop finds nothing left to release. The same holds for the bag below.
    if (auto block = std::move(_blockInput))
        block->Dispose();
    if (auto bag = std::move(_disposable))
        bag->Dispose();
}

} // namespace Tarnvale::Gameplay::Info
