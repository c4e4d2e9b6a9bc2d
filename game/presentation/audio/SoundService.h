#pragma once

#include <memory>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/di/Inject.h"
#include "game/presentation/audio/SoundServiceBase.h"

namespace Tarnvale::Gameplay::Hud {
class IHudWorld;
}

namespace Tarnvale::Gameplay::Audio {

/// The level's sound service: the base's sounds and switches, and the combat-music switch. While
/// enemies hunt the player the table's angry music replaces the main music; when the last one
/// lets go the angry music fades out over TransitDuration, then the main music starts again and
/// fades in over the same time. The switch waits while the level has no player or either music
/// id is empty. Level object scope; main thread only.
class SoundService final : public SoundServiceBase {
public:
    using Inject = Engine::Inject<SoundsData, Core::IPrefsService, Hud::IHudWorld>;

    /// `world` outlives the service (the level's HUD view of its world objects).
    SoundService(std::shared_ptr<SoundsData> data, std::shared_ptr<Core::IPrefsService> prefsService,
                 std::shared_ptr<Hud::IHudWorld> world, SoundServiceParams params);
    ~SoundService() override;

    /// The base's Run, then starts the combat-music switch (not awaited).
    void Run() override;
    /// Ends the combat-music switch and the switch subscriptions.
    void Dispose() override;

private:
    Engine::Task<> AngryMusicWorkAsync(Engine::CancellationToken ct);
    void PlayAngryMusic(bool angry);
    /// The player's enemy count now (0 while there is no player).
    int EnemiesCount() const;

    std::shared_ptr<Hud::IHudWorld> _world;
    std::unique_ptr<Engine::CancellationTokenSource> _cts;
};

} // namespace Tarnvale::Gameplay::Audio
