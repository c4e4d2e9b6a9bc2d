/*
 * Runs the real game inside the host application. Start registers the content types, builds the
 * content database, passes the host's services to the game's start-up and launches one waiting
 * coroutine for each give in the options. The script world is made just before the game starts and
 * is lent to the host. Stop cancels the gives and the script's loads, stops the game and then
 * takes the content out of the scene manager. A started flag ties the two together, so that Stop
 * acts once per Start.
 */
#include "app/game/TarnvaleGame.h"

#include <imgui.h>

#include "app/AppHost.h"
#include "app/DebugConsole.h"
#include "app/game/ScriptGameWorld.h"
#include "engine/async/Awaiters.h"
#include "engine/async/PlayerLoop.h"
#include "engine/content/ContentDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/RunSeed.h"
#include "engine/platform/IUtcClock.h"
#include "engine/di/DiContainer.h"
#include "engine/sdk/AdMediationStandIn.h"
#include "engine/sdk/StorePurchaseStandIn.h"
#include "game/consumables/ConsumablesService.h"
#include "game/consumables/TransactionType.h"
#include "game/core/utils/random/EngineRandom.h"
#include "game/startup/project/ProjectStartup.h"

namespace Tarnvale::App {

TarnvaleGame::TarnvaleGame() = default;

TarnvaleGame::~TarnvaleGame() {
    // A start that threw halfway still owns a run-wide scope; end it before the content goes.
    if (_started)
        Stop();
}

void TarnvaleGame::Start(AppHost& host) {
    _host = &host;
    // The shared engine was made before the run chose its seed.
    if (host.Seed())
        Utils::Random::EngineRandom::SetSeed(*host.Seed());
    // The database is built over these two registries, so the types go in first.
    Startup::GameStartup::RegisterContentTypes(host.Components(), host.Assets());
    _content = std::make_unique<Engine::ContentDatabase>(host.Application().ContentRoot(), host.Components(),
                                                         host.Assets(), host.Scenes());
    host.Scenes().AddSceneSource(_content.get());
    Startup::GameStartupArgs args;
    args.Loop = &host.Loop();
    args.Scenes = &host.Scenes();
    args.Content = _content.get();
    args.Application = &host.Application();
    args.Events = &host.Events();
    args.Keyboard = &host.Keyboard();
    args.UtcClock = host.UtcClock();
    // Set before the game starts, so that if its start throws, the destructor still runs Stop.
    _started = true;
    // Made before the game starts so that its log sink hears the first level load; made later, it
    // could miss the line that names the running level.
    _scriptWorld = std::make_unique<ScriptGameWorld>(_game);
    _game.Start(std::move(args));
    // The panel captures this object, so it must not be drawn after the game is destroyed.
    if (DebugConsole* console = host.Console())
        console->AddPanel("SDK stand-ins", [this] { DrawSdkStandIns(); });
    if (!host.Options().Gives.empty()) {
        _gives = std::make_unique<Engine::CancellationTokenSource>();
        for (const DeveloperGive& give : host.Options().Gives)
            GiveAsync(host, give, _gives->Token()).Forget();
    }
}

// The give is copied into the coroutine, which may wait many frames; the host is held by reference
// and must outlive it.
Engine::Task<> TarnvaleGame::GiveAsync(AppHost& host, DeveloperGive give, Engine::CancellationToken ct) {
    while (true) {
        // The frame is the earliest one, not an exact one. A give set for frame 100 whose ledger
        // is ready at frame 140 is made at 140.
        if (host.Loop().FrameCount() >= give.Frame) {
            Engine::DiContainer* level = _game.LevelContainer();
            auto ledger = level ? level->TryResolve<Consumables::ConsumablesService>() : nullptr;
            if (ledger && ledger->IsInitialized()) {
                const Consumables::TransactionSource source("DeveloperGive", Consumables::TransactionType::Get);
                if (ledger->TryGiveAmount(give.Consumable, give.Amount, source, 1.0f))
                    Engine::Log::Info("--give: {} {} given at frame {}", give.Amount, give.Consumable, host.Loop().FrameCount());
                else
                    Engine::Log::Warning("--give: the level has no consumable '{}'", give.Consumable);
                // Ends after one attempt, whether it worked or not, so an unknown consumable is
                // warned of once and not on each frame.
                co_return;
            }
        }
        co_await Engine::Yield(ct);
    }
}

void TarnvaleGame::DrawSdkStandIns() {
    using Answer = Engine::AdMediationStandIn::Answer;
    Engine::DiContainer* project = _game.ProjectContainer();
    auto ads = project ? project->TryResolve<Engine::AdMediationStandIn>() : nullptr;
    if (!ads) {
        ImGui::TextDisabled("No ad-mediation stand-in in this run.");
        return;
    }
    static constexpr Answer kAnswers[] = {Answer::Reward, Answer::Close, Answer::CloseThenReward, Answer::DisplayFail,
                                          Answer::NoFill};
    // The names follow the order of kAnswers, so the row picked in the list is also the index of
    // the answer.
    const char* names[std::size(kAnswers)];
    int current = 0;
    for (std::size_t i = 0; i < std::size(kAnswers); ++i) {
        names[i] = Engine::AdMediationStandIn::ToString(kAnswers[i]);
        if (kAnswers[i] == ads->GetAnswer())
            current = static_cast<int>(i);
    }
    // Combo returns true just in the frame where the choice changes, so the answer is not set
    // again on every draw.
    if (ImGui::Combo("Advert answer", &current, names, static_cast<int>(std::size(kAnswers))))
        ads->SetAnswer(kAnswers[current]);
    ImGui::Text("Adverts on screen: %d", ads->ShowingCount());
    if (auto store = project->TryResolve<Engine::StorePurchaseStandIn>()) {
        using StoreAnswer = Engine::StorePurchaseStandIn::Answer;
        static constexpr StoreAnswer kStoreAnswers[] = {StoreAnswer::Success, StoreAnswer::Failure, StoreAnswer::Cancel};
        const char* storeNames[std::size(kStoreAnswers)];
        int storeCurrent = 0;
        for (std::size_t i = 0; i < std::size(kStoreAnswers); ++i) {
            storeNames[i] = Engine::StorePurchaseStandIn::ToString(kStoreAnswers[i]);
            if (kStoreAnswers[i] == store->GetAnswer())
                storeCurrent = static_cast<int>(i);
        }
        if (ImGui::Combo("Store answer", &storeCurrent, storeNames, static_cast<int>(std::size(kStoreAnswers))))
            store->SetAnswer(kStoreAnswers[storeCurrent]);
    }
}

// Null before Start. The game keeps ownership, so the caller must not delete it.
IScriptWorld* TarnvaleGame::ScriptWorld() { return _scriptWorld.get(); }

std::optional<std::string> TarnvaleGame::StartFailure() const {
    // The start-up is asked only once the project container exists. No answer can therefore mean
    // not started, still starting, stopped or running well.
    if (!_started || !_game.ProjectContainer())
        return std::nullopt;
    const Startup::ProjectStartup& startup = _game.Startup();
    if (!startup.IsFailed())
        return std::nullopt;
    return startup.FailureReason();
}

void TarnvaleGame::Stop() {
    if (!_started)
        return;
    // Cleared first, so a second call, such as the destructor's, returns at once.
    _started = false;
    // The gives still waiting unwind in the frames Stop steps.
    if (_gives)
        _gives->Cancel();
    // Cancelled before the game stops, so that a script's load broken off by the shutdown is not
    // logged as a failure.
    if (_scriptWorld)
        _scriptWorld->Stop();
    _game.Stop();
    // Removed last, so the content is still registered while the game shuts down. The pointer is
    // still valid, because the database is not released here.
    _host->Scenes().RemoveSceneSource(_content.get());
}

} // namespace Tarnvale::App
