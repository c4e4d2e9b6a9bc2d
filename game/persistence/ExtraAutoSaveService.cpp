/*
 * Run subscribes to the advert streams first, then polls until the step-end stream exists and
 * subscribes to that too. The subscriptions sit in one composite, shared by the service and the
 * coroutine, through which Dispose reaches a Run that is still waiting.
 */
#include "game/persistence/ExtraAutoSaveService.h"

#include "engine/async/Awaiters.h"

namespace Tarnvale::Persistence {

ExtraAutoSaveService::ExtraAutoSaveService(std::shared_ptr<SharedPersistenceService> sharedPersistenceService,
                                           std::shared_ptr<LevelPersistenceService> levelPersistenceService,
                                           std::shared_ptr<IExtraAutoSaveSources> sources)
    : _sharedPersistenceService(std::move(sharedPersistenceService)),
      _levelPersistenceService(std::move(levelPersistenceService)),
      _sources(std::move(sources)) {}

ExtraAutoSaveService::~ExtraAutoSaveService() {
    Dispose();
}

Engine::Task<> ExtraAutoSaveService::Run(Engine::CancellationToken ct) {
    auto disposables = std::make_shared<Engine::CompositeDisposable>();
    _disposables = disposables;
    // Copied into locals and captured by value: the service may be gone when the wait below ends
    // or an event comes.
    auto shared = _sharedPersistenceService;
    auto level = _levelPersistenceService;
    // Adverts are saved for first: a level without a guided-progression flow shows adverts too.
    for (const auto& beforeAds : _sources->BeforeAdsStartedAsObservables())
        if (beforeAds)
            disposables->Add(beforeAds.Subscribe([shared, level](const Engine::Unit&) {
                shared->Save();
                level->Save();
            }));

    auto sources = _sources;
    IExtraAutoSaveSources* source = sources.get();
    Engine::Observable<Engine::Unit> stepEnds;
    // NOTE: a named awaiter: g++ 12 may destroy an awaited temporary twice.
    auto flowExists = Engine::WaitUntil(
        [&stepEnds, source] {
            // Kept outside the lambda, so the stream found by the last poll is the one subscribed
            // to below.
            stepEnds = source->FindTutorialStepEndAsObservable();
            return static_cast<bool>(stepEnds);
        },
        ct);
    co_await flowExists;
    // Dispose came during the wait, so no step-end subscription is made.
    if (disposables->IsDisposed())
        co_return;
    disposables->Add(stepEnds.Subscribe([shared, level](const Engine::Unit&) {
        shared->SaveAsync().Forget();
        level->SaveAsync().Forget();
    }));
}

void ExtraAutoSaveService::Dispose() {
    if (_disposables)
        _disposables->Dispose();
}

} // namespace Tarnvale::Persistence
