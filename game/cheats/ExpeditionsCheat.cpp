/*
 * Opens the expeditions selection screen on a list that the level is known to have. Three panel
 * requests lead to two checks, one for the first list and one for a named list, and both finish in
 * Open. The checks read the service's args at each press and log a warning when they fail, so the
 * presenter is not asked for a missing list.
 */
#include "game/cheats/ExpeditionsCheat.h"

#include "engine/core/Log.h"
#include "game/cheats/CheatOptions.h"
#include "game/expeditions/ExpeditionsArgsData.h"
#include "game/expeditions/ExpeditionsService.h"
#include "game/presentation/hud/GameplayScreenPresenter.h"
#include "game/presentation/ui/ScreenOpenType.h"

namespace Tarnvale::Project::Cheats {

ExpeditionsCheat::ExpeditionsCheat(std::shared_ptr<Gameplay::Expeditions::ExpeditionsService> expeditions,
                                   std::shared_ptr<Gameplay::Hud::GameplayScreenPresenter> hud)
    : _expeditions(std::move(expeditions)), _hud(std::move(hud)) {}

void ExpeditionsCheat::Initialize() {
    _options = CheatOptions::Current();
    _subscriptions.Add(_options->ExpeditionsSelectionScreenRequested, [this] { ShowExpeditionsSelectionScreen(); });
    _subscriptions.Add(_options->ExpeditionsMinesRequested, [this] { ShowExpeditionsMinesScreen(); });
    _subscriptions.Add(_options->ExpeditionsCityRequested, [this] { ShowExpeditionsCityScreen(); });
}

void ExpeditionsCheat::Dispose() { _subscriptions.RemoveAll(); }

void ExpeditionsCheat::ShowExpeditionsSelectionScreen() {
    const auto& args = _expeditions->GetServiceArgs();
    // The args are tested first, since without them there is no list array to look at.
    if (!args || args->ExpeditionsInfoArgsListArray().empty()) {
        Engine::Log::Warning("[Cheats] The level has no expedition list");
        return;
    }
    // front() is valid only because the empty array was turned away above. With the lists "City"
    // and "Mines" in that order, this opens "City".
    Open(args->ExpeditionsInfoArgsListArray().front().Name);
}

void ExpeditionsCheat::ShowList(const std::string& name) {
    const auto& args = _expeditions->GetServiceArgs();
    // The name must match one of the level's lists: "Mines" on a level that has only "City" logs
    // the name and stops.
    if (!args || !args->GetExpeditionsInfoArgsListByName(name)) {
        Engine::Log::Warning("[Cheats] The level has no expedition list '{}'", name);
        return;
    }
    Open(name);
}

// Checks nothing itself, so callers must pass a name already found in the args.
void ExpeditionsCheat::Open(const std::string& name) {
    _hud->RunExpeditionsSelectionScreen(Gameplay::Ui::ScreenOpenType::Cheat, nullptr, name);
}

} // namespace Tarnvale::Project::Cheats
