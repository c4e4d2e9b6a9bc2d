/*
 * Runs the SDK and Firebase installers in a real container and checks when they start a local
 * reward-code backend. The host address in the build settings decides: a loopback address starts
 * the backend, another leaves it stopped. Install() prepares settings and bindings, and the tests
 * then resolve services from the container. With the backend running, a code is redeemed through
 * the whole client path.
 */
#include <filesystem>

#include "engine/di/DiContainer.h"
#include "engine/di/InstallerRegistry.h"
#include "engine/platform/BuildSettings.h"
#include "game/services/ServicesRegistration.h"
#include "game/services/installers/ServicesInstallers.h"
#include "tests/game/services/RewardCodesFixture.h"
#include "tests/support/FreePort.h"

namespace Tarnvale::Testing {
namespace {

/// The SDK and reward-code installers over settings of the test's own: the backend's port is a
/// free one, and the address the client is sent to is the row's.
class FirebaseInstallerTest : public ::testing::Test {
protected:
    // Installers are registered before they are created by name, and everything they depend on is
    // bound before they run. Initialize() comes last, once all bindings are complete. Call it once
    // at the start of a test.
    void Install(const std::string& hostAddress) {
        Services::RegisterServicesInstallers();
        application->SetPersistentDataPath(temp.Path());
        application->SetContentRoot(SourceDir() / "content");
        // A fresh port per test keeps a run from colliding with another process, and the same
        // number goes into the functions domain below.
        port = FreePort();
        container.Bind<Engine::Application>().FromInstance(application);
        container.Bind<Engine::PlayerLoop>().FromInstance(loopPtr);
        container.Bind<Engine::IUtcClock>().FromInstance(std::make_shared<Engine::FakeUtcClock>());
        container.Bind<Engine::BuildSettings>().FromInstance(std::make_shared<Engine::BuildSettings>(
            std::map<std::string, std::string>{{"RewardCodesFunctionsDomain", ".functions.tarnvale.test:" + std::to_string(port)},
                                               {"RewardCodesHostAddress", hostAddress},
                                               {"RewardCodesConnectTimeoutSeconds", "1"},
                                               {"RewardCodesReadTimeoutSeconds", "2"},
                                               {"CloudAuthStandInSecret", "installer test secret"}}));
        container.BindInterfacesTo<Core::EnginePrefsService>();
        container.Bind<Engine::PlayerPrefs>().FromInstance(std::make_shared<Engine::PlayerPrefs>(temp / "prefs.json"));
        for (const char* name : {"SdkInstaller", "FirebaseInstaller"})
            Engine::InstallerRegistry::Create(name)->InstallBindings(container);
        container.Initialize();
    }
    ~FirebaseInstallerTest() override {
        // As the run ends: the scope disposes, then a few frames let what it cancelled unwind.
        container.Dispose();
        loop.Step(3);
    }

    // Steps frames until the task ends, at most 5000 times. The sleep gives work outside the loop
    // real time to progress, and the limit turns a hang into a failed assertion after roughly five
    // seconds or more.
    template <typename T>
    bool Finish(Engine::Task<T>& task) {
        for (int i = 0; i < 5000 && !task.IsCompleted(); ++i) {
            loop.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return task.IsCompleted();
    }

    TempDir temp;
    LoopStepper loop;
    // An aliasing pointer with an empty owner: it points at the loop but never deletes it. It must
    // therefore stay declared after loop, which has to outlive its users.
    std::shared_ptr<Engine::PlayerLoop> loopPtr{std::shared_ptr<Engine::PlayerLoop>(), &loop.Loop()};
    std::shared_ptr<Engine::Application> application = std::make_shared<Engine::Application>();
    Engine::DiContainer container;
    int port = 0;
};

TEST_F(FirebaseInstallerTest, ALoopbackAddressStartsTheLocalBackendAndTheClientRedeemsThere) {
    Install("127.0.0.1");
    // The backend listens on the port chosen in Install(), the one the client's domain names.
    EXPECT_EQ(container.Resolve<Engine::CloudFunctionsStandIn>()->Port(), port);
    // The certificate file appears only when the backend starts, which is why the other test
    // checks for its absence.
    EXPECT_TRUE(std::filesystem::exists(temp / "sdk" / "cloud_functions_ca.pem"));
    container.Resolve<Cloud::IFirebaseService>()->Init();
    auto redeem = container.Resolve<RewardCodes::IRewardCodeService>()->RedeemRewardCodeAsync("Welcome", {});
    ASSERT_TRUE(Finish(redeem));
    EXPECT_EQ(redeem.GetResult().Payload->at("name"), "Crystals");
    // Still 1 after the redemption, so redeeming reused the existing sign-in.
    EXPECT_EQ(container.Resolve<Engine::CloudPlatformStandIn>()->SignInCount(), 1) << "signed in at start";
}

TEST_F(FirebaseInstallerTest, AnotherAddressLeavesTheLocalBackendStopped) {
    Install("192.0.2.1"); // nothing is sent there: the test makes no call
    // Zero is the port of a backend that is not listening.
    EXPECT_EQ(container.Resolve<Engine::CloudFunctionsStandIn>()->Port(), 0);
    EXPECT_FALSE(std::filesystem::exists(temp / "sdk" / "cloud_functions_ca.pem"));
}

} // namespace
} // namespace Tarnvale::Testing
