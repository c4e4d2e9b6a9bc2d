/*
 * Connects the pause screen to localization and expedition control. OnRun initialises and runs the
 * screen, then fills the dropdown and collects its own subscriptions in a bag that OnStop
 * disposes. Language choices go to the localization service, and each opened list is scrolled a
 * frame later to the selected row. A leave click reports the action, starts leaving and stops the
 * presenter.
 */
#include "game/presentation/menus/PauseScreenPresenter.h"

#include <algorithm>

#include "engine/async/Awaiters.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/localization/ILocalizationService.h"
#include "game/presentation/hud/IHudConsumables.h"
#include "game/presentation/menus/CustomTextDropdown.h"
#include "game/presentation/ui/ScreenParameters.h"

namespace Tarnvale::Gameplay::Menus {

namespace {

Engine::Task<> ScrollNextFrameAsync(Engine::GameObject* list, CustomTextDropdown* dropdown, Engine::CancellationToken ct) {
    // The list is announced before its rows are filled, so measuring must wait a frame. The
    // dropdown can close meanwhile, hence the check for a destroyed list.
    co_await Engine::Yield(ct);
    if (list->IsDestroyed())
        co_return;
    PauseScreenPresenter::ScrollToCurrentLang(*list, *dropdown);
}

} // namespace

PauseScreenPresenter::PauseScreenPresenter(Ui::ScreenFactory& factory, PauseScreenServices services,
                                           Hud::IHudExpeditions& expeditions,
                                           Localization::ILocalizationService& localization,
                                           std::function<void()> onPromoCode, std::string version)
    : Ui::ScreenPresenterBase<PauseScreen>(factory), _services(services), _expeditions(expeditions),
      _localization(localization), _onPromoCode(std::move(onPromoCode)), _version(std::move(version)) {}

void PauseScreenPresenter::OnRun(Engine::CancellationToken ct) {
    _disposable = std::make_shared<Engine::CompositeDisposable>();
    PauseScreen* screen = Screen();
    screen->Init(_services, _expeditions.IsExpedition(), _onPromoCode, _version);
    screen->Run();

    // Options and value go in before the listener, so opening selects no locale.
    if (CustomTextDropdown* dropdown = screen->LangDropdown()) {
        dropdown->SetOptions(_localization.Options());
        dropdown->SetValueWithoutNotify(_localization.LocalizeIndex());
        _disposable->Add(dropdown->OnValueChangedAsObservable().Subscribe(
            [this](int value) { _localization.LocaleSelected(value).Forget(); }));
        _disposable->Add(dropdown->OnDropdownListCreated().Subscribe(
            [dropdown, ct](Engine::GameObject* list) { ScrollNextFrameAsync(list, dropdown, ct).Forget(); }));
    }
    if (Engine::Button* restore = screen->Restore())
        restore->GetGameObject()->SetActive(false);
    _disposable->Add(screen->OnLeaveButtonClickAsObservable().Subscribe([this, screen](Engine::Unit) {
        // Asked again at click time, because the button's visibility was decided at opening and
        // the expedition may have ended since.
        if (!_expeditions.IsExpedition())
            return;
        screen->ScreenAction(Ui::ScreenParameters::Leave);
        _expeditions.LeaveExpeditionAsync(false).Forget();
        Stop();
    }));
}

void PauseScreenPresenter::OnStop() {
    // Moving the bag out empties the member first, so a second OnStop, or one reached while
    // disposing, finds nothing to dispose.
    if (auto bag = std::move(_disposable))
        bag->Dispose();
}

void PauseScreenPresenter::ScrollToCurrentLang(Engine::GameObject& list, const CustomTextDropdown& dropdown) {
    auto* scroll = list.GetComponentInChildren<Engine::ScrollRect>(true);
    if (scroll == nullptr)
        return;
    Engine::Transform* viewportTransform = scroll->GetTransform()->Find("Viewport");
    auto* viewport = viewportTransform ? dynamic_cast<Engine::RectTransform*>(viewportTransform) : nullptr;
    Engine::RectTransform* content = scroll->Content();
    if (viewport == nullptr || content == nullptr || content->ChildCount() == 0)
        return;
    auto* row = dynamic_cast<Engine::RectTransform*>(content->GetChild(0));
    if (row == nullptr)
        return;
    const float overflow = content->GetRect().height - viewport->GetRect().height;
    // Besides skipping lists that need no scrolling, this keeps the division below away from zero.
    if (overflow <= 0.0f)
        return;
    // Rows are taken to be as high as the first. With rows of 40, a content of 400 and a viewport
    // of 160, the overflow is 240: value 3 gives 120 / 240 = 0.5 and position 0.5, while value 8
    // gives 1.33, clamped to 1, and position 0, the bottom.
    const float p = row->GetRect().height * static_cast<float>(dropdown.Value()) / overflow;
    scroll->SetVerticalNormalizedPosition(1.0f - std::clamp(p, 0.0f, 1.0f));
}

} // namespace Tarnvale::Gameplay::Menus
