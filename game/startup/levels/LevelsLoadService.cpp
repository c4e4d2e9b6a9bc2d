/*
 * Runs level changes one at a time: stores the choice, ends and saves the old level, loads the new
 * scene and starts it. The public loads check the request, wait for a running load and meet in the
 * overload that takes level data. The stored choice is a base index and a scene name, and a
 * non-empty name wins over the index. One token source lasts as long as a level, the other as long
 * as the service. Init must come before any load, since it supplies the screen and the stored
 * values.
 */
#include "game/startup/levels/LevelsLoadService.h"

#include <cstdint>

#include "engine/async/Awaiters.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "game/core/scene/SceneExtension.h"
#include "game/services/analytics/CommonAnalytics.h"
#include "game/persistence/PersistenceServiceExtension.h"
#include "game/startup/level/GameplayStartup.h"
#include "game/startup/project/LoadingScreen.h"

namespace Tarnvale::Startup {

namespace {
namespace Ext = Persistence::PersistenceServiceExtension;

/// Frames a load waits after cancelling the old level, so that loops waiting on any timing of the
/// frame loop have unwound before the old scene is destroyed.
constexpr int kUnwindFrames = 2;

/// Marks a load as running for the life of the guard, failures included. It shares the flag, so
/// a load that unwinds after its service was disposed touches nothing of the service.
class LoadingGuard {
public:
    explicit LoadingGuard(std::shared_ptr<bool> flag) : _flag(std::move(flag)) { *_flag = true; }
    ~LoadingGuard() { *_flag = false; }
    // A copy's destructor would clear the flag while the first guard's load is still running.
    LoadingGuard(const LoadingGuard&) = delete;
    LoadingGuard& operator=(const LoadingGuard&) = delete;

private:
    std::shared_ptr<bool> _flag;
};
} // namespace

// Both token sources exist from the start; a null level source later marks the service as
// disposed.
LevelsLoadService::LevelsLoadService(std::shared_ptr<Persistence::SharedPersistenceService> sharedPersistenceService,
                                     std::shared_ptr<Persistence::LevelPersistenceService> levelPersistenceService,
                                     std::shared_ptr<Services::Analytics::IAnalyticsService> analyticsService,
                                     std::shared_ptr<Engine::SceneManager> scenes, Levels::LevelsServiceArgs args)
    : _args(std::move(args)), _sharedPersistenceService(std::move(sharedPersistenceService)),
      _levelPersistenceService(std::move(levelPersistenceService)), _analyticsService(std::move(analyticsService)),
      _scenes(std::move(scenes)), _cts(std::make_unique<Engine::CancellationTokenSource>()),
      _disposeCts(std::make_unique<Engine::CancellationTokenSource>()) {}

LevelsLoadService::~LevelsLoadService() = default;

// Resolves the stored values and the base level list; the loads refuse to run until the screen is
// set here.
void LevelsLoadService::Init(LoadingScreen* loadingScreen) {
    if (!loadingScreen)
        throw Engine::ArgumentNullException("loadingScreen");
    if (!_args.PersistenceId)
        throw Engine::InvalidOperationException("LevelsServiceArgs has no PersistenceId.");
    _screen = loadingScreen;
    const Persistence::PersistenceId id = _args.PersistenceId->Id();
    auto object = Ext::GetOrCreate(*_sharedPersistenceService, id);
    _levelInOrderPersistence = object->GetOrAdd<Persistence::LevelIndexPersistentComponent>();
    _levelAllPersistence = object->GetOrAdd<Persistence::LevelNamePersistentComponent>();
    _levelsInOrder.clear();
    // An id that resolves to no level keeps its place as null, so the indexes still match the
    // authored order. If the second of three ids is unknown, the third is still index 2.
    for (const auto& levelId : _args.LevelsInOrder)
        _levelsInOrder.push_back(levelId && levelId->Id() ? GetLevelData(*levelId->Id()) : nullptr);
}

// Null entries and levels without an id are skipped; among duplicates the first one wins.
std::shared_ptr<Levels::LevelData> LevelsLoadService::GetLevelData(const World::WorldObjectId& id) const {
    if (_args.AllLevelsData)
        for (const auto& level : _args.AllLevelsData->GetLevels())
            if (level && level->Id() && level->Id()->Equals(id))
                return level;
    return nullptr;
}

std::shared_ptr<Levels::LevelData> LevelsLoadService::GetLevelData(std::string_view sceneName) const {
    if (_args.AllLevelsData)
        for (const auto& level : _args.AllLevelsData->GetLevels())
            if (level && level->SceneName() == sceneName)
                return level;
    return nullptr;
}

// Gives the position in the base order, or -1 for a level outside it, such as an expedition that
// is not listed there.
int LevelsLoadService::GetLevelIndex(const World::WorldObjectId& id) const {
    for (size_t i = 0; i < _levelsInOrder.size(); ++i)
        if (_levelsInOrder[i] && _levelsInOrder[i]->Id() && _levelsInOrder[i]->Id()->Equals(id))
            return static_cast<int>(i);
    return -1;
}

// Reads 0 before Init, the same as for a new save.
int LevelsLoadService::GetActiveLevelIndex() const {
    return _levelInOrderPersistence ? _levelInOrderPersistence->Value() : 0;
}

// Null stands both for an index out of range and for an entry that resolved to no level.
std::shared_ptr<Levels::LevelData> LevelsLoadService::GetActiveLevelData() const {
    const int index = GetActiveLevelIndex();
    if (index < 0 || index >= static_cast<int>(_levelsInOrder.size()))
        return nullptr;
    return _levelsInOrder[static_cast<size_t>(index)];
}

// A missing store and a null value both come out as an empty string, so callers test a single
// case.
std::string LevelsLoadService::GetStoredSceneName() const {
    return _levelAllPersistence ? _levelAllPersistence->Value().value_or("") : "";
}

// Each load replaces the source, so a token kept from an earlier level is already cancelled. Ask
// again after a load.
Engine::CancellationToken LevelsLoadService::LevelToken() const {
    return _cts ? _cts->Token() : Engine::CancellationToken::None();
}

void LevelsLoadService::ThrowIfBlocked() const {
    if (_isLevelLoadBlocked)
        throw Engine::InvalidOperationException("Level load is blocked");
}

void LevelsLoadService::ThrowIfNotInitialized() const {
    if (!_cts)
        throw Engine::ObjectDisposedException("LevelsLoadService");
    if (!_screen)
        throw Engine::InvalidOperationException("LevelsLoadService is used before Init.");
}

// The flag and token are copied to locals, so the loop touches no member of the service after it
// suspends. Disposal ends the wait with a cancellation.
Engine::Task<> LevelsLoadService::WaitForRunningLoadAsync() {
    const auto loading = _loading;
    const Engine::CancellationToken life = _disposeCts->Token();
    while (*loading)
        co_await Engine::Yield(life);
}

// Both values are written together: an empty name lets the index decide, and any other name
// overrides it.
void LevelsLoadService::StoreLevel(int index, std::string sceneName) {
    _levelInOrderPersistence->SetValue(index);
    _levelAllPersistence->SetValue(std::optional<std::string>(std::move(sceneName)));
}

Engine::Task<> LevelsLoadService::LoadLevelAsync() {
    ThrowIfNotInitialized();
    ThrowIfBlocked();
    co_await WaitForRunningLoadAsync();
    // Read after the wait, because the load that was running may have stored another choice.
    const std::string sceneName = GetStoredSceneName();
    if (!sceneName.empty()) {
        if (auto data = GetLevelData(sceneName)) {
            co_await LoadLevelAsync(std::move(data));
            co_return;
        }
        // Falling back through LoadLevelInOrderAsync also stores index 0 and an empty name, so the
        // next start does not meet the bad name again.
        Engine::Log::Error("[LevelsLoadService] The stored level scene '{}' names no level; loading the first base level",
                           sceneName);
        co_await LoadLevelInOrderAsync(0);
        co_return;
    }
    const int index = GetActiveLevelIndex();
    // With three base levels the valid indexes are 0 to 2; -1, 3 or a null entry falls back to
    // level 0.
    if (index < 0 || index >= static_cast<int>(_levelsInOrder.size()) || !_levelsInOrder[static_cast<size_t>(index)]) {
        Engine::Log::Error("[LevelsLoadService] The stored base level index {} names no level; loading the first base level",
                           index);
        co_await LoadLevelInOrderAsync(0);
        co_return;
    }
    co_await LoadLevelInOrderAsync(index);
}

Engine::Task<> LevelsLoadService::LoadLevelInOrderAsync(int index) {
    ThrowIfNotInitialized();
    ThrowIfBlocked();
    if (index < 0 || index >= static_cast<int>(_levelsInOrder.size()))
        throw Engine::ArgumentOutOfRangeException("index: no base level " + std::to_string(index) + " (there are " +
                                                  std::to_string(_levelsInOrder.size()) + ")");
    auto data = _levelsInOrder[static_cast<size_t>(index)];
    if (!data)
        throw Engine::InvalidOperationException("Base level " + std::to_string(index) + " names no level in AllLevelsData.");
    co_await WaitForRunningLoadAsync();
    // Checked again because loads may have been blocked during the wait. Storing comes after it,
    // so a refused load leaves the saved choice as it was.
    ThrowIfBlocked();
    StoreLevel(index, "");
    co_await LoadLevelAsync(std::move(data));
}

Engine::Task<> LevelsLoadService::LoadLevelAllAsync(std::string name) {
    ThrowIfNotInitialized();
    ThrowIfBlocked();
    auto data = GetLevelData(name);
    if (!data)
        throw Engine::KeyNotFoundException("No level has the scene name '" + name + "'.");
    co_await WaitForRunningLoadAsync();
    ThrowIfBlocked();
    // The base index stays as it is, so the game can return to that base level once the name is
    // emptied.
    StoreLevel(GetActiveLevelIndex(), data->SceneName());
    co_await LoadLevelAsync(std::move(data));
}

// Stores a base level without loading it. The scene name is stored too, so the next LoadLevelAsync
// finds the level by name.
void LevelsLoadService::SetLevelAllPersistence(int index) {
    ThrowIfNotInitialized();
    if (index < 0 || index >= static_cast<int>(_levelsInOrder.size()) || !_levelsInOrder[static_cast<size_t>(index)])
        throw Engine::ArgumentOutOfRangeException("index: no base level " + std::to_string(index));
    StoreLevel(index, _levelsInOrder[static_cast<size_t>(index)]->SceneName());
}

// The common path of all loads. It does not store the choice; callers do that beforehand.
Engine::Task<> LevelsLoadService::LoadLevelAsync(std::shared_ptr<Levels::LevelData> data) {
    ThrowIfNotInitialized();
    ThrowIfBlocked();
    if (!data)
        throw Engine::ArgumentNullException("data");
    co_await WaitForRunningLoadAsync();
    ThrowIfBlocked();
    // Taken after the wait, since a guard made earlier would clear the flag of the load still
    // running.
    LoadingGuard guard(_loading);
    _runningLevelData = data;
    // Every wait below ends with a cancellation once the service is disposed (the end of the run).
    const Engine::CancellationToken life = _disposeCts->Token();

    // The old level's loops are told to stop before anything of theirs is saved or destroyed. The
    // new source must exist before the token is taken, or the new level would start out cancelled.
    _cts->Cancel();
    _cts->Dispose();
    _cts = std::make_unique<Engine::CancellationTokenSource>();
    const Engine::CancellationToken token = _cts->Token();

    _screen->Show();
    Engine::Log::Info("#TEST_HEALTH [LevelsLoadService] LoadLevelAsync - Saving current level persistence before scene load");
    // Must come before LoadLevelPersistenceAsync, which clears this data and changes the level
    // index. Here the service still holds the old level's state.
    co_await _levelPersistenceService->SaveAsync();
    co_await Engine::DelayFrame(kUnwindFrames, life);

    Engine::Log::Info("[LevelsLoadService] Loading level scene '{}' (base level {})", data->SceneName(), GetActiveLevelIndex());
    auto operation = _scenes->LoadScene(data->SceneName(), Engine::LoadSceneMode::Single);
    co_await Engine::WaitUntil([&operation] { return operation->IsDone(); }, life);
    // The scene is used below only after this check. On failure the guard's destructor clears the
    // flag, so another load can begin.
    if (!operation->Succeeded())
        throw Engine::InvalidOperationException(operation->Error());
    auto gameplayStartup = Utils::SceneExtension::Resolve<GameplayStartup>(*operation->GetScene());

    // The level's saved data has to be in place before InitAsync, which starts the level from it.
    co_await LoadLevelPersistenceAsync();
    co_await gameplayStartup->InitAsync(token);
    _screen->Hide();
    // The event below is sent after this completes, so a start that fails or is cancelled is not
    // reported as loaded.
    co_await gameplayStartup->RunAsync(token);

    const int index = GetActiveLevelIndex();
    Services::Analytics::AnalyticsMessage message;
    message.Add(Services::Analytics::AnalyticsParameters::Name, std::int32_t{index});
    _analyticsService->ReportEvent(Services::Analytics::AnalyticsKeys::LoadLevel, message);
    Engine::Log::Info("[LevelsLoadService] Level '{}' loaded and running (base level {})", data->SceneName(), index);
}

Engine::Task<> LevelsLoadService::LoadLevelPersistenceAsync() {
    Engine::Log::Info(
        "#TEST_HEALTH [LevelsLoadService] LoadLevelPersistence - Clearing level persistence (shared persistence is preserved)");
    // The order matters: old data is cleared first, and the index is set before Init so that Init
    // reads the new level's data.
    _levelPersistenceService->Clear();
    const int index = GetActiveLevelIndex();
    Engine::Log::Info("#TEST_HEALTH [LevelsLoadService] LoadLevelPersistence - Setting level index to {}", index);
    _levelPersistenceService->SetLevelIndex(index);
    Engine::Log::Info("#TEST_HEALTH [LevelsLoadService] LoadLevelPersistence - Initializing persistence (reading from disk)");
    _levelPersistenceService->Init();
    const Engine::CancellationToken life = _disposeCts->Token();
    co_await Engine::Yield(life);
}

// Saves only the shared storage; the level's own data is saved by LoadLevelAsync before the scene
// changes.
Engine::Task<> LevelsLoadService::LeaveLevelAsync() {
    Engine::Log::Info("#TEST_HEALTH [LevelsLoadService] LeaveLevel - Saving shared persistence only (level persistence will "
                      "be saved before next level load)");
    co_await _sharedPersistenceService->SaveAsync();
    Engine::Log::Info("#TEST_HEALTH [LevelsLoadService] LeaveLevel - Save completed");
}

// A second call finds no level source and returns. The level's token is cancelled first, then the
// life token that ends the waits of a running load. The life source is kept as an object, while
// the level source is reset to mark the service as disposed.
void LevelsLoadService::Dispose() {
    if (!_cts)
        return;
    _cts->Cancel();
    _cts->Dispose();
    _cts.reset();
    _disposeCts->Cancel();
    _disposeCts->Dispose();
}

} // namespace Tarnvale::Startup
