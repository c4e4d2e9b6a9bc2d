#pragma once

#include <string>
#include <utility>

namespace Tarnvale::Gameplay::Ui {

class ScreenBase;

/// One action of a screen: the action name and the view that raised it (not owned).
class ScreenActionInfo {
public:
    ScreenActionInfo(std::string actionName, ScreenBase* screen) : _actionName(std::move(actionName)), _screen(screen) {}

    const std::string& ActionName() const { return _actionName; }
    ScreenBase* Screen() const { return _screen; }

private:
    std::string _actionName;
    ScreenBase* _screen;
};

} // namespace Tarnvale::Gameplay::Ui
