/*
 * Switches between main and angry music according to how many enemies the player has. Run starts a
 * coroutine that loops until its token is cancelled: wait for enemies, play the angry music, wait
 * for them to leave, fade it out, then fade the main music in. Dispose, the destructor and a
 * repeated Run all cancel that token.
 */
#include "game/presentation/audio/SoundService.h"

#include <algorithm>

#include "engine/async/Awaiters.h"
#include "engine/async/PlayerLoop.h"
#include "game/core/async/CancellationTokenSourceExtension.h"
#include "game/presentation/audio/SoundBinding.h"
#include "game/presentation/audio/SoundsData.h"
#include "game/presentation/hud/IHudWorld.h"

namespace Tarnvale::Gameplay::Audio {

SoundService::SoundService(std::shared_ptr<SoundsData> data, std::shared_ptr<Core::IPrefsService> prefsService,
                           std::shared_ptr<Hud::IHudWorld> world, SoundServiceParams params)
    : SoundServiceBase(std::move(data), std::move(params), std::move(prefsService)), _world(std::move(world)) {}

SoundService::~SoundService() { Utils::CancellationTokenSourceExtension::CancelThenDispose(_cts); }

void SoundService::Run() {
    SoundServiceBase::Run();
    // Cancels the loop of an earlier Run, so that two loops do not compete for the music.
    Utils::CancellationTokenSourceExtension::CancelThenDispose(_cts);
    _cts = std::make_unique<Engine::CancellationTokenSource>();
    AngryMusicWorkAsync(_cts->Token()).Forget();
}

void SoundService::Dispose() {
    Utils::CancellationTokenSourceExtension::CancelThenDispose(_cts);
    _cts.reset();
    SoundServiceBase::Dispose();
}

int SoundService::EnemiesCount() const {
    // Looked up every frame: the world answers from its cache until its objects change, and a
    // player that respawns is found again.
    const Hud::IHudPlayer* player = _world ? _world->FindPlayer() : nullptr;
    // No player counts as no enemies, so a player who disappears mid-fight also leads back to the
    // main music.
    return player ? player->EnemiesCount().Value() : 0;
}

void SoundService::PlayAngryMusic(bool angry) {
    RequestSoundPlay(angry ? Data()->AngryMusicSoundId() : Data()->MainMusicSoundId());
}

Engine::Task<> SoundService::AngryMusicWorkAsync(Engine::CancellationToken ct) {
    const SoundId& mainId = Data()->MainMusicSoundId();
    const SoundId& angryId = Data()->AngryMusicSoundId();
    // Without both ids there is nothing to switch between, so the task ends here and only another
    // Run starts it again.
    if (mainId.IsEmpty() || angryId.IsEmpty())
        co_return;
    auto hasPlayer = [this] { return _world && _world->FindPlayer() != nullptr; };
    co_await Engine::WaitUntil(hasPlayer, ct);
    const float duration = Data()->TransitDuration();
    auto hunted = [this] { return EnemiesCount() > 0; };
    auto released = [this] { return EnemiesCount() < 1; };
    while (true) {
        // Gives up at least one frame on each pass, even when the duration is 0 and both fades are
        // skipped.
        co_await Engine::Yield(ct);
        co_await Engine::WaitUntil(hunted, ct);
        // The request also sets the source back to the binding's volume, undoing what an earlier
        // fade left there.
        PlayAngryMusic(true);
        co_await Engine::WaitUntil(released, ct);

        const SoundBinding* angry = GetAudioSound(angryId);
        const float angryVolume = angry ? angry->Volume() : 1.0f;
        // Time is added after the factor is taken, so the fade begins at full volume: with a
        // duration of 2 and frames of 0.5 the factors are 0, 0.25, 0.5 and 0.75. A new enemy ends
        // the fade early; the main fade-in is then skipped if that enemy is still there, and the
        // next pass returns to the angry music.
        for (float t = 0.0f; t < duration && !(EnemiesCount() > 0);) {
            co_await Engine::Yield(ct);
            const float f = std::clamp(t / duration, 0.0f, 1.0f);
            t += Engine::PlayerLoop::Current()->DeltaTime();
            SetVolume(angryId, angryVolume * (1.0f - f));
        }

        PlayAngryMusic(false);
        const SoundBinding* main = GetAudioSound(mainId);
        const float mainVolume = main ? main->Volume() : 1.0f;
        for (float t = 0.0f; t < duration && EnemiesCount() < 1;) {
            co_await Engine::Yield(ct);
            const float f = std::clamp(t / duration, 0.0f, 1.0f);
            t += Engine::PlayerLoop::Current()->DeltaTime();
            SetVolume(mainId, mainVolume * f);
        }
    }
}

} // namespace Tarnvale::Gameplay::Audio
