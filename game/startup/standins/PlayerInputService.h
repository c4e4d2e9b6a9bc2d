/*
 * Logs the joystick input's run and keeps a count of the input blocks now held. BlockInput raises
 * the count and hands back a disposable that lowers it; BlockCount reads the same shared integer.
 */
#pragma once

#include <memory>

#include "engine/di/Inject.h"
#include "engine/rx/Disposable.h"
#include "game/presentation/ui/IPlayerInputBlocker.h"
#include "game/startup/standins/StandinService.h"

namespace Tarnvale::Standins {

/// Least form of the joystick input: nothing to sample; blocks are counted and recorded.
class PlayerInputService : public StandinService, public Gameplay::Ui::IPlayerInputBlocker {
public:
    using Inject = Engine::Inject<StandinCallLog>;
    using Interfaces = Engine::Interfaces<Gameplay::Ui::IPlayerInputBlocker>;
    explicit PlayerInputService(std::shared_ptr<StandinCallLog> log) : StandinService(std::move(log), "PlayerInputService") {}
    Engine::Task<> RunAsync() { return RecordAsync("RunAsync"); }

    std::shared_ptr<Engine::IDisposable> BlockInput() override {
        Record("BlockInput");
        ++*_blocks;
        // The lambda captures the shared pointer and not this, so a handle may outlive the
        // service. Two blocks give a count of 2, and disposing one leaves 1; the release itself is
        // not logged.
        return Engine::Disposable::Create([blocks = _blocks] { --*blocks; });
    }
    /// Blocks held now.
    int BlockCount() const { return *_blocks; }

private:
    std::shared_ptr<int> _blocks = std::make_shared<int>(0);
};

} // namespace Tarnvale::Standins
