#pragma once

#include <string_view>

#include "engine/reflect/FieldListFwd.h"
#include "game/presentation/ui/ScreenBase.h"
#include "game/presentation/ui/ScreenName.h"

namespace Tarnvale::Gameplay::Ui {

class HealthBarView;

/// The boss health screen: one health bar at the top of the screen.
class HealthBarScreen : public ScreenBase {
public:
    HealthBarScreen() = default;
    HealthBarScreen(const HealthBarScreen& other) = default;

    std::string_view Name() const override { return ScreenName::Health; }

    HealthBarView* View() const { return _view; }
    void SetView(HealthBarView* view) { _view = view; }

    static const Engine::FieldList<HealthBarScreen>& Fields();

private:
    HealthBarView* _view = nullptr;
};

} // namespace Tarnvale::Gameplay::Ui
