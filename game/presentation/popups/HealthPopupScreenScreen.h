#pragma once

#include <string_view>

#include "engine/reflect/FieldListFwd.h"
#include "game/presentation/ui/PopupScreenBase.h"
#include "game/presentation/ui/ScreenName.h"
#include "game/presentation/ui/ScreenPresenterBase.h"

namespace Tarnvale::Gameplay::Ui {

class HealthBarView;

/// The small health bar over a target that is being attacked. The attacker shows it with height
/// multiplier 0 (on the anchor itself), fills the bar through GetHealthBarView() and stops the
/// presenter to hide it.
class HealthPopupScreenScreen : public PopupScreenBase {
public:
    HealthPopupScreenScreen() = default;
    HealthPopupScreenScreen(const HealthPopupScreenScreen& other) = default;

    std::string_view Name() const override { return ScreenName::HealthPopup; }

    /// Called by the presenter's run; nothing to prepare yet.
    void Init() {}
    /// Clears the bar.
    void Clear();

    HealthBarView* GetHealthBarView() const { return _healthBarView; }
    void SetHealthBarView(HealthBarView* view) { _healthBarView = view; }

    static const Engine::FieldList<HealthPopupScreenScreen>& Fields();

private:
    HealthBarView* _healthBarView = nullptr;
};

/// Runs a HealthPopupScreenScreen and clears its bar when stopped, so a pooled popup keeps no
/// catch-up running.
class HealthPopupScreenPresenter : public ScreenPresenterBase<HealthPopupScreenScreen> {
public:
    explicit HealthPopupScreenPresenter(ScreenFactory& factory) : ScreenPresenterBase(factory) {}

protected:
    void OnRun(Engine::CancellationToken) override { Screen()->Init(); }
    void OnStop() override {
        if (HealthPopupScreenScreen* screen = Screen())
            screen->Clear();
    }
};

} // namespace Tarnvale::Gameplay::Ui
