#pragma once

#include <vector>

#include "engine/reflect/FieldListFwd.h"

namespace Engine {
class GameObject;
}
namespace Tarnvale::Utils::Tutorial {
class TutorialFlow;
}

namespace Tarnvale::Gameplay::Tutorial {

class ITutorialInfo;
class ITutorialUnlockPriceFlow;
class TutorialScreenFocus;

/// The task screen's required-item panels. The panels themselves are not built yet: the roots
/// are authored so the layout holds, and every call does nothing.
class TutorialScreenRequiredPresenter {
public:
    void Init(Utils::Tutorial::TutorialFlow&, TutorialScreenFocus&) {}
    void Run(ITutorialInfo&, ITutorialUnlockPriceFlow*) {}
    void Hide() {}
    void RequiredItemsButtonActive(bool) {}

    const std::vector<Engine::GameObject*>& Panels() const { return _panels; }
    static const Engine::FieldList<TutorialScreenRequiredPresenter>& Fields();

private:
    std::vector<Engine::GameObject*> _panels;
};

} // namespace Tarnvale::Gameplay::Tutorial
