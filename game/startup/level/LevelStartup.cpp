/*
 * Brings up one level's services in two passes, first Init for those that have it and then Run, in
 * the order written here. Services whose later work nobody waits for are started and let go with
 * Forget, so either pass can complete while they are still busy. The shop and the liveops service
 * may be absent and are tested before use; the others are called without a check. InitAsync has to
 * come before RunAsync, since neither method checks that the other has run.
 */
#include "game/startup/level/LevelStartup.h"

#include "engine/async/Awaiters.h"
#include "engine/tween/TweenManager.h"

namespace Tarnvale::Startup {

// Only stores what it is given; no service is called until InitAsync, so construction has no
// effect on the level.
LevelStartup::LevelStartup(
    std::shared_ptr<World::GameplayPoolsService> gameplayPoolsService,
    std::shared_ptr<Consumables::ConsumablesService> consumablesService,
    std::shared_ptr<Gameplay::Expeditions::ExpeditionsService> expeditionsService,
    std::shared_ptr<Gameplay::Hud::GameplayScreenPresenter> gameplayScreenPresenter,
    std::shared_ptr<Gameplay::Player::PlayerInputService> playerInputService,
    std::shared_ptr<Gameplay::Player::PlayerInputPresenter> playerInputPresenter,
    std::shared_ptr<Gameplay::Combat::PlayerInventoryService> playerInventoryService,
    std::shared_ptr<Gameplay::Combat::NavigationService> navigationService,
    std::shared_ptr<Gameplay::Toasts::ToastsService> toastsService,
    std::vector<std::shared_ptr<Services::Analytics::IAnalyticsTracker>> analyticsTrackers,
    std::shared_ptr<Gameplay::Audio::SoundService> soundService,
    std::shared_ptr<World::WorldObjectsService> worldObjectsService,
    std::shared_ptr<Cutscene::CutsceneService> cutsceneService,
    std::shared_ptr<Gameplay::Indicators::OffscreenIndicatorsService> offscreenIndicatorsService,
    std::shared_ptr<Core::VibrationService> vibrationService,
    std::shared_ptr<Gameplay::Combat::EquipmentsService> equipmentsService,
    std::shared_ptr<Gameplay::Quests::QuestsService> questsService, std::shared_ptr<Shop::ShopService> shopService,
    std::shared_ptr<Gameplay::Audio::SoundsData> soundsData, std::shared_ptr<Gameplay::Buildings::BoosterService> boosterService,
    std::shared_ptr<Gameplay::OneTimeResource::Consumable::IOneTimeResourceService> oneTimeResourceService,
    std::shared_ptr<Gameplay::OneTimeResource::WorldObject::IOneTimeResourceWorldObjectService> oneTimeResourceWorldObjectService,
    std::shared_ptr<Standins::IWeaponOneTimeService> weaponOneTimeService,
    std::shared_ptr<Standins::ITurretsSerivce> turretsService,
    std::shared_ptr<Services::Ads::IInterstitialsRewardedAdsService> interstitialsRewardedAdsService,
    std::shared_ptr<Persistence::IExtraAutoSaveService> extraAutoSaveService,
    std::shared_ptr<Services::Ratings::IRateUsService> rateUsService, std::shared_ptr<Shop::Liveops::ILiveopsService> liveopsService)
    : _gameplayPoolsService(std::move(gameplayPoolsService)), _consumablesService(std::move(consumablesService)),
      _expeditionsService(std::move(expeditionsService)), _gameplayScreenPresenter(std::move(gameplayScreenPresenter)),
      _playerInputService(std::move(playerInputService)), _playerInputPresenter(std::move(playerInputPresenter)),
      _playerInventoryService(std::move(playerInventoryService)), _navigationService(std::move(navigationService)),
      _toastsService(std::move(toastsService)), _analyticsTrackers(std::move(analyticsTrackers)),
      _soundService(std::move(soundService)), _worldObjectsService(std::move(worldObjectsService)),
      _cutsceneService(std::move(cutsceneService)), _offscreenIndicatorsService(std::move(offscreenIndicatorsService)),
      _vibrationService(std::move(vibrationService)), _equipmentsService(std::move(equipmentsService)),
      _questsService(std::move(questsService)), _shopService(std::move(shopService)),
      _soundsData(std::move(soundsData)), _boosterService(std::move(boosterService)),
      _oneTimeResourceService(std::move(oneTimeResourceService)),
      _oneTimeResourceWorldObjectService(std::move(oneTimeResourceWorldObjectService)),
      _weaponOneTimeService(std::move(weaponOneTimeService)), _turretsService(std::move(turretsService)),
      _interstitialsRewardedAdsService(std::move(interstitialsRewardedAdsService)),
      _extraAutoSaveService(std::move(extraAutoSaveService)),
      _rateUsService(std::move(rateUsService)), _liveopsService(std::move(liveopsService)) {}

Engine::Task<> LevelStartup::InitAsync(Engine::CancellationToken ct) {
    // Tested before anything is touched, so a cancelled start leaves no service half initialised.
    // Further down the token is only handed on and not tested again by this method.
    ct.ThrowIfCancellationRequested();
    // There may be no current tween manager, in which case the capacities are left alone. They are
    // set ahead of the services' own Init calls.
    if (auto* tweens = Engine::TweenManager::TryCurrent())
        tweens->SetCapacity(TweenersCapacity, SequencesCapacity);
    // Awaited, so no other service is initialised until the pools are ready; a failure here stops
    // the whole pass.
    co_await _gameplayPoolsService->InitAsync(ct);
    _consumablesService->Init();
    _equipmentsService->Init();
    // Gives up control once, with pools, consumables and equipment already initialised. Nothing
    // after this point is awaited, so the remaining calls run in one stretch after it resumes.
    co_await Engine::Yield(ct);
    // Receives the screen presenter here, before the presenter's own Run in RunAsync.
    _interstitialsRewardedAdsService->Init(*_gameplayScreenPresenter);
    _soundService->Init();
    _expeditionsService->Init();
    _worldObjectsService->Init();
    _playerInputPresenter->Init();
    _playerInventoryService->Init();
    _navigationService->Init();
    _vibrationService->Init();
    // The shop is optional; RunAsync repeats this test, and the two have to stay in step.
    if (_shopService)
        _shopService->Init();
    _boosterService->Init();
    _oneTimeResourceService->Init();
    _oneTimeResourceWorldObjectService->Init();
    // These two are not awaited: InitAsync can complete, and the quests below be initialised,
    // while they are still working. Code placed after them must not count on them being ready.
    _weaponOneTimeService->Init(ct).Forget();
    _turretsService->Init(ct).Forget();
    _questsService->Init();
}

Engine::Task<> LevelStartup::RunAsync(Engine::CancellationToken ct) {
    // The only await in this pass: nothing below starts until the cutscene service completes, and
    // if it throws, none of the rest is started.
    co_await _cutsceneService->RunAsync(ct);
    _worldObjectsService->Run();
    // Let go so that the screen and the player's services do not wait for it.
    if (_liveopsService)
        _liveopsService->RunAsync(ct).Forget();
    _gameplayScreenPresenter->Run();
    _playerInventoryService->Run();
    // Neither input call takes the token, so cancelling it does not reach them through this
    // method.
    _playerInputService->RunAsync().Forget();
    _playerInputPresenter->RunAsync().Forget();
    _toastsService->Run();
    _offscreenIndicatorsService->Run();
    _equipmentsService->Run();
    _soundService->Run();
    // Requested only once the sound service is running, so this line has to stay below its Run.
    _soundService->RequestSoundPlay(_soundsData->MainMusicSoundId());
    _vibrationService->Run();
    // Started without the token, unlike the services that follow with one.
    if (_shopService)
        _shopService->RunAsync().Forget();
    // From here on most services get the token and are not awaited, so this pass completes with
    // their work still under way, and cancellation is left to each of them.
    _interstitialsRewardedAdsService->Run(ct).Forget();
    _boosterService->Run();
    _oneTimeResourceService->RunAsync(ct).Forget();
    _oneTimeResourceWorldObjectService->RunAsync(ct).Forget();
    _weaponOneTimeService->RunAsync(ct).Forget();
    _turretsService->RunAsync(ct).Forget();
    _extraAutoSaveService->Run(ct).Forget();
    _rateUsService->Run(ct).Forget();
    // Trackers come last, once every service above has been started, and run in the order they
    // were supplied; an empty list is fine.
    for (const auto& tracker : _analyticsTrackers)
        tracker->Run();
}

} // namespace Tarnvale::Startup
