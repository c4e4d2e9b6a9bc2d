#pragma once

#include <memory>

#include "engine/async/TaskCompletionSource.h"
#include "engine/di/Inject.h"
#include "engine/rx/IDisposable.h"
#include "engine/sdk/ICloudPlatformSdk.h"
#include "game/services/cloud/IFirebaseService.h"

namespace Engine {
class Application;
class PlayerLoop;
} // namespace Engine

namespace Tarnvale::Core {
class IPrefsService;
}

namespace Tarnvale::Services::Cloud {

/// The cloud platform bridge. Init checks the SDK's dependencies (they complete off the main
/// thread; the rest runs back on it), then enables analytics collection with a 30-minute session
/// time-out and reports uncaught exceptions as fatal. A debug build also sets the SDK's two
/// debug-mode preference keys to "true" and logs "debug_test_event". Started and failed are final.
/// Dispose ends a start that never came: its waiters end with OperationCanceledException.
class FirebaseService final : public IFirebaseService, public Engine::IDisposable {
public:
    using Inject = Engine::Inject<Engine::ICloudPlatformSdk, Core::IPrefsService, Engine::Application, Engine::PlayerLoop>;
    using Interfaces = Engine::Interfaces<IFirebaseService>;

    static constexpr double SessionTimeoutSeconds = 30 * 60;

    FirebaseService(std::shared_ptr<Engine::ICloudPlatformSdk> sdk, std::shared_ptr<Core::IPrefsService> prefs,
                    std::shared_ptr<Engine::Application> application, std::shared_ptr<Engine::PlayerLoop> loop);

    void Init() override;
    void SendEvent(const std::string& eventName, const FirebaseEventParameters* parameters) override;
    Engine::Task<> WaitForReadyAsync(Engine::CancellationToken ct) override;
    void Dispose() override;

    /// True once the SDK has started.
    bool IsReady() const { return _ready->Status() == Engine::TaskStatus::Succeeded; }

private:
    static Engine::Task<> InitAsync(std::shared_ptr<Engine::ICloudPlatformSdk> sdk,
                                    std::shared_ptr<Engine::TaskCompletionSource<bool>> ready,
                                    std::shared_ptr<Engine::PlayerLoop> loop, bool debugBuild,
                                    Engine::CancellationToken lifetime);

    std::shared_ptr<Engine::ICloudPlatformSdk> _sdk;
    std::shared_ptr<Core::IPrefsService> _prefs;
    std::shared_ptr<Engine::Application> _application;
    std::shared_ptr<Engine::PlayerLoop> _loop;
    std::shared_ptr<Engine::TaskCompletionSource<bool>> _ready;
    Engine::CancellationTokenSource _lifetime;
    bool _started = false;
};

} // namespace Tarnvale::Services::Cloud
