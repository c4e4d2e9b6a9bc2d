/*
 * Runs the shipped game headless, moves its camera to the Sawmill through the targeting service,
 * and checks the final camera position and the saved picture. SawmillRequest wraps the game and
 * starts a coroutine beside it, which waits for the level, enqueues the request and asks the host
 * to quit. RunAndShoot runs the host to its end and then loads the picture. The tests read the
 * request's public fields afterwards, so the flags must be checked before the positions mean
 * anything.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/AppHost.h"
#include "app/IGame.h"
#include "app/game/TarnvaleGame.h"
#include "engine/async/Awaiters.h"
#include "engine/content/ContentDatabase.h"
#include "engine/di/DiContainer.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "game/interaction/cameras/CameraProvider.h"
#include "game/interaction/cameras/CameraTargetingHandleAsyncExtension.h"
#include "game/interaction/cameras/ICameraTargetingHandle.h"
#include "game/interaction/cameras/ICameraTargetingService.h"
#include "game/startup/GameStartup.h"
#include "tests/support/Picture.h"
#include "tests/support/TempDir.h"

namespace Tarnvale::Gameplay::Interaction {
namespace {

namespace fs = std::filesystem;

// Searches depth first and tests the object before its children, so the first exact match on the
// way down wins. The object must not be null, and null comes back when nothing in the subtree has
// the name.
Engine::GameObject* FindNamed(Engine::GameObject* object, const std::string& name) {
    if (object->Name() == name)
        return object;
    for (int i = 0; i < object->GetTransform()->ChildCount(); ++i)
        if (Engine::GameObject* found = FindNamed(object->GetTransform()->GetChild(i)->GetGameObject(), name))
            return found;
    return nullptr;
}

/// The shipped game in a fresh data folder: once Level_1 runs, the camera is asked to the Sawmill;
/// when it arrives the run ends there, or (with `finish`) the request is finished and the run ends
/// once the player camera shows again.
class SawmillRequest : public App::IGame {
public:
    explicit SawmillRequest(bool finish) : _finish(finish) {}

    void Start(App::AppHost& host) override {
        _host = &host;
        // The shipped game starts first, because the coroutine asks it for its level container.
        // Nobody awaits the forgotten task, so the token is the way to end it early.
        _shipped.Start(host);
        RunAsync(_source.Token()).Forget();
    }

    void Stop() override {
        // The coroutine is told to give up before the game it reads from is stopped.
        _source.Cancel();
        _shipped.Stop();
    }

    // Stays false if the run ends before the camera arrives, in which case both positions are
    // still zero.
    bool focused = false;
    bool backOnPlayer = false;
    glm::vec3 focusedCameraPosition{0.0f};
    glm::vec3 finalCameraPosition{0.0f};

private:
    Engine::Task<> RunAsync(Engine::CancellationToken ct) {
        std::shared_ptr<ICameraTargetingService> service;
        Engine::Transform* sawmill = nullptr;
        // Polls once a frame until the service and the Sawmill are both found. The container is
        // null while no level is up, and the yield at the top keeps the continue from spinning
        // within one frame.
        while (!service || !sawmill) {
            co_await Engine::Yield(ct);
            Engine::DiContainer* level = _shipped.Game().LevelContainer();
            if (!level)
                continue;
            service = level->TryResolve<ICameraTargetingService>();
            // The loops don't stop at a find, so with several matches the one under the last root
            // searched is kept.
            for (Engine::Scene* scene : _host->Scenes().LoadedScenes())
                for (Engine::GameObject* root : scene->GetRootGameObjects())
                    if (Engine::GameObject* found = FindNamed(root, "Sawmill"))
                        sawmill = found->GetTransform();
        }
        // Let the level settle on the player's view first.
        for (int i = 0; i < 20; ++i)
            co_await Engine::Yield(ct);
        auto provider = _shipped.Game().LevelContainer()->Resolve<CameraProvider>();
        auto brain = _shipped.Game().LevelContainer()->Resolve<Engine::CameraBrain>();
        // The handle is kept because the same request is later finished through it.
        std::shared_ptr<ICameraTargetingHandle> handle = service->Enqueue(sawmill);
        co_await CameraTargetingHandleAsyncExtension::WaitForFocusAsync(*handle, ct);
        focused = true;
        focusedCameraPosition = provider->GameCamera()->GetTransform()->Position();
        if (_finish) {
            handle->Finish();
            co_await Engine::Yield(ct);
            // Both conditions are needed: the player camera may already be the active one while
            // the view is still blending towards it, and a position read then would lie somewhere
            // between the two.
            while (brain->IsBlending() || brain->ActiveVirtualCamera() != provider->PlayerCamera())
                co_await Engine::Yield(ct);
            backOnPlayer = true;
        }
        // A few frames more so the picture shows the settled view.
        for (int i = 0; i < 3; ++i)
            co_await Engine::Yield(ct);
        // Read after the extra frames and right before the quit, so the numbers belong to the view
        // in the picture.
        finalCameraPosition = provider->GameCamera()->GetTransform()->Position();
        _host->RequestQuit();
    }

    bool _finish;
    App::AppHost* _host = nullptr;
    App::TarnvaleGame _shipped;
    Engine::CancellationTokenSource _source;
};

struct Shot {
    // Starts at -1 so that a run that never reported can't pass for exit code 0.
    int exitCode = -1;
    int width = 0;
    int height = 0;
    bool loaded = false;
};

Shot RunAndShoot(SawmillRequest& game, const fs::path& png, const fs::path& data) {
    App::AppOptions options;
    options.Headless = true;
    options.Frames = 1500;
    options.Width = 540;
    options.Height = 960;
    options.Screenshot = png;
    options.Content = Testing::SourceDir() / "content";
    options.DataDir = data;
    Shot shot;
    {
        // The inner scope destroys the host before the picture is loaded.
        App::AppHost host(options);
        shot.exitCode = host.Run(game);
    }
    const ::Tarnvale::Testing::Picture picture(png);
    shot.loaded = picture.Loaded();
    shot.width = picture.Width();
    shot.height = picture.Height();
    ::Tarnvale::Testing::OfferToDocs(png);
    return shot;
}

TEST(CameraTargetingScreenshot, Level1WithARequestOnTheSawmillFocused) {
    Testing::TempDir dir;
    SawmillRequest game(false);
    const Shot shot = RunAndShoot(game, dir.Path() / "camera-request-sawmill.png", dir.Path() / "data");
    EXPECT_EQ(shot.exitCode, 0);
    // The position checks below make sense only if the camera arrived, so the test stops here
    // otherwise.
    ASSERT_TRUE(game.focused);
    EXPECT_TRUE(shot.loaded);
    EXPECT_EQ(shot.width, 540);
    // Framed from the player camera's angle (58 degrees) and distance (16.5) over the Sawmill at (6.5, 0, 7).
    EXPECT_NEAR(game.finalCameraPosition.x, 6.5f, 0.05f);
    // The height is 16.5 * sin(58°) = 13.99. The distance back is 16.5 * cos(58°) = 8.74, which
    // gives z = 7 - 8.74 = -1.74.
    EXPECT_NEAR(game.finalCameraPosition.y, 13.99f, 0.05f);
    EXPECT_NEAR(game.finalCameraPosition.z, -1.74f, 0.05f);
}

TEST(CameraTargetingScreenshot, AfterFinishTheViewIsThePlayerCamerasAgain) {
    Testing::TempDir dir;
    SawmillRequest game(true);
    const Shot shot = RunAndShoot(game, dir.Path() / "camera-request-finished.png", dir.Path() / "data");
    EXPECT_EQ(shot.exitCode, 0);
    ASSERT_TRUE(game.backOnPlayer);
    EXPECT_TRUE(shot.loaded);
    EXPECT_NEAR(game.finalCameraPosition.x, 0.0f, 0.05f);
    EXPECT_NEAR(game.finalCameraPosition.y, 13.99f, 0.05f);
    // The same offset taken from (0, 0, 0): height 13.99 and z = 0 - 8.74. A view still on the
    // Sawmill would give x = 6.5 and z = -1.74.
    EXPECT_NEAR(game.finalCameraPosition.z, -8.74f, 0.05f);
}

} // namespace
} // namespace Tarnvale::Gameplay::Interaction
