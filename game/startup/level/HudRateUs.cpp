/*
 * Opens the rate-us screen by giving the HUD a way to build its presenter and then asking the HUD
 * to show it. The adapter keeps shares of what the presenter needs and copies them into the maker
 * at each request.
 */
#include "game/startup/level/HudRateUs.h"

#include <utility>

#include "engine/core/Exceptions.h"
#include "game/consumables/ConsumablesData.h"
#include "game/consumables/ConsumablesService.h"
#include "game/presentation/ads/RateUsPresenter.h"
#include "game/presentation/hud/GameplayScreenPresenter.h"
#include "game/presentation/ui/IPlayerInputBlocker.h"
#include "game/presentation/ui/ScreenFactory.h"

namespace Tarnvale::Startup {

HudRateUs::HudRateUs(std::shared_ptr<Gameplay::Hud::GameplayScreenPresenter> hud,
                     std::shared_ptr<Consumables::ConsumablesService> consumables,
                     std::shared_ptr<const Consumables::ConsumablesData> consumablesData,
                     std::shared_ptr<Gameplay::Ui::ScreenFactory> factory, std::shared_ptr<Gameplay::Ui::IPlayerInputBlocker> input)
    : _hud(std::move(hud)), _consumables(std::move(consumables)), _consumablesData(std::move(consumablesData)),
      _factory(std::move(factory)), _input(std::move(input)) {
    // The input blocker is left out of the test: it is optional and reaches the presenter as a
    // null pointer when absent.
    if (!_hud || !_consumables || !_consumablesData || !_factory)
        throw Engine::ArgumentNullException("HudRateUs needs the HUD, the ledger, the catalogue and the screen factory");
}

void HudRateUs::ShowRateUs(Services::Ratings::IRateUsService& service) {
    // The maker keeps its own shares (not the HUD's, which holds the maker).
    _hud->SetPresenterFactory(Gameplay::Hud::HudScreenKind::RateUs,
                              [&service, consumables = _consumables, data = _consumablesData, factory = _factory,
                               input = _input]() -> std::shared_ptr<Gameplay::Hud::AnyScreenPresenter> {
                                  // The catalogue goes in as a shared pointer, the ledger, the
                                  // factory and the input blocker as references or a raw pointer.
                                  // The deleter below therefore holds those last three and not the
                                  // catalogue.
                                  auto* made = new Gameplay::Ui::Ads::RateUsPresenter(service, data, *consumables, *factory,
                                                                                      input.get());
                                  return std::shared_ptr<Gameplay::Ui::Ads::RateUsPresenter>(
                                      made, [consumables, factory, input](auto* p) { delete p; });
                              });
    // Comes after the maker is set, so that this opening uses the service passed in this call.
    _hud->ShowRateUs();
}

} // namespace Tarnvale::Startup
