/*
 * Registers the screen component, opens the content folder as a scene source and loads the scene
 * from it, in that order, since each step uses the one before.
 */
#include "tests/app/demo/DemoGame.h"

#include "app/AppHost.h"
#include "engine/content/ContentDatabase.h"
#include "engine/core/Log.h"
#include "engine/reflect/FieldList.h"
#include "tests/app/demo/DemoHud.h"
#include "tests/support/TempDir.h"

namespace Tarnvale::App {

std::filesystem::path DemoContent() { return Testing::SourceDir() / "tests" / "app" / "demo" / "content"; }

DemoGame::DemoGame() = default;
DemoGame::~DemoGame() { Stop(); }

void DemoGame::Start(AppHost& host) {
    _host = &host;
    host.Components().Register<DemoHud>("DemoHud");
    _content = std::make_unique<Engine::ContentDatabase>(DemoContent(), host.Components(), host.Assets(), host.Scenes());
    host.Scenes().AddSceneSource(_content.get());
    host.Scenes().LoadSceneNow("Demo", Engine::LoadSceneMode::Single);
    Engine::Log::Info("Demo scene loaded from {}", _content->Root().string());
}

void DemoGame::Stop() {
    // The destructor calls Stop too, so a cleared _host makes a second call do nothing. The source
    // is removed while _content still owns it.
    if (_host && _content)
        _host->Scenes().RemoveSceneSource(_content.get());
    _host = nullptr;
}

} // namespace Tarnvale::App
