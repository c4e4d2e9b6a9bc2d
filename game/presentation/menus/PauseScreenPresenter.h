#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/rx/CompositeDisposable.h"
#include "game/presentation/menus/PauseScreen.h"
#include "game/presentation/ui/ScreenPresenterBase.h"

namespace Engine {
class GameObject;
}
namespace Tarnvale::Localization {
class ILocalizationService;
}
namespace Tarnvale::Gameplay::Hud {
class IHudExpeditions;
}

namespace Tarnvale::Gameplay::Menus {

/// Runs the pause screen over the level's services: fills the language dropdown (a choice reloads
/// the level), scrolls its opened list to the current language, and in an expedition leaves it.
/// The HUD makes one per level and opens it from its pause button. Every service outlives the
/// presenter. Main thread only.
class PauseScreenPresenter final : public Ui::ScreenPresenterBase<PauseScreen> {
public:
    PauseScreenPresenter(Ui::ScreenFactory& factory, PauseScreenServices services, Hud::IHudExpeditions& expeditions,
                         Localization::ILocalizationService& localization, std::function<void()> onPromoCode,
                         std::string version);

    /// Brings the current language's row of an opened list into view: nothing when the content
    /// fits its viewport, else the row's offset over the overflow (1 is the top).
    static void ScrollToCurrentLang(Engine::GameObject& list, const CustomTextDropdown& dropdown);

protected:
    void OnRun(Engine::CancellationToken ct) override;
    void OnStop() override;

private:
    PauseScreenServices _services;
    Hud::IHudExpeditions& _expeditions;
    Localization::ILocalizationService& _localization;
    std::function<void()> _onPromoCode;
    std::string _version;
    std::shared_ptr<Engine::CompositeDisposable> _disposable;
};

} // namespace Tarnvale::Gameplay::Menus
