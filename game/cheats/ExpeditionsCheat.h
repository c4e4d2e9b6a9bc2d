#pragma once

#include <memory>
#include <string>

#include "engine/di/IInitializable.h"
#include "engine/di/Inject.h"
#include "engine/rx/IDisposable.h"
#include "game/cheats/CheatSubscriptions.h"

namespace Tarnvale::Gameplay::Expeditions {
class ExpeditionsService;
}
namespace Tarnvale::Gameplay::Hud {
class GameplayScreenPresenter;
}

namespace Tarnvale::Project::Cheats {

class CheatOptions;

/// The Expeditions buttons: the expeditions selection screen on the first list, or on "Mines"
/// or "City". Nothing is loaded; a level without such a list logs it and opens nothing.
class ExpeditionsCheat : public Engine::IInitializable, public Engine::IDisposable {
public:
    using Inject = Engine::Inject<Gameplay::Expeditions::ExpeditionsService, Gameplay::Hud::GameplayScreenPresenter>;
    ExpeditionsCheat(std::shared_ptr<Gameplay::Expeditions::ExpeditionsService> expeditions,
                     std::shared_ptr<Gameplay::Hud::GameplayScreenPresenter> hud);

    void Initialize() override;
    void Dispose() override;

    void ShowExpeditionsSelectionScreen();
    void ShowExpeditionsMinesScreen() { ShowList("Mines"); }
    void ShowExpeditionsCityScreen() { ShowList("City"); }

private:
    void ShowList(const std::string& name);
    void Open(const std::string& name);

    std::shared_ptr<Gameplay::Expeditions::ExpeditionsService> _expeditions;
    std::shared_ptr<Gameplay::Hud::GameplayScreenPresenter> _hud;
    std::shared_ptr<CheatOptions> _options;
    CheatSubscriptions _subscriptions;
};

} // namespace Tarnvale::Project::Cheats
