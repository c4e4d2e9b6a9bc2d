#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClipData.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentAudioDevice.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/reflect/ReadContext.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subject.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoopSystem.h"
#include "engine/scene/SceneManager.h"
#include "game/core/services/prefs/EnginePrefsService.h"
#include "game/presentation/audio/SoundService.h"
#include "game/presentation/audio/SoundsData.h"
#include "game/presentation/hud/IHudWorld.h"
#include "tests/support/LoopStepper.h"
#include "tests/support/TempDir.h"

namespace Tarnvale::Gameplay::Audio::AudioTesting {

/// A player whose hunters the test sets.
class FakePlayer final : public Hud::IHudPlayer {
public:
    Engine::Observable<Engine::Unit> OnDeathAfterAnimEndPlayerAsObservable() const override { return _died.AsObservable(); }
    Engine::Task<> RespawnPlayerAsync() override { co_return; }
    const Engine::IReadOnlyReactiveProperty<int>& EnemiesCount() const override { return enemies; }
    Engine::Transform* PlayerTransform() const override { return nullptr; }
    Engine::ReactiveProperty<int> enemies{0};

private:
    Engine::Subject<Engine::Unit> _died;
};

/// A world that has a player only once the test places one.
class FakeWorld final : public Hud::IHudWorld {
public:
    bool AnyCraftBuildingWorkingOrDone() const override { return false; }
    std::vector<Hud::IHudTradeBuilding*> TradeBuildings() const override { return {}; }
    Engine::Observable<Hud::IHudTradeBuilding*> OnTradeBuildingAddedAsObservable() const override {
        return _added.AsObservable();
    }
    Hud::IHudPlayer* FindPlayer() const override { return player.get(); }
    std::unique_ptr<FakePlayer> player;

private:
    Engine::Subject<Hud::IHudTradeBuilding*> _added;
};

inline SoundId NewSoundId(const std::string& name) {
    SoundId id;
    id.SetGuid(Core::Guid::NewGuid());
    id.SetName(name);
    return id;
}

/// A clip recipe rendered as the content reader would.
inline std::shared_ptr<Engine::AudioClipData> ToneClip(const std::string& name, float hz, float seconds) {
    auto data = std::make_shared<Engine::AudioClipData>();
    data->SetName(name);
    data->SetTone(hz, seconds, 0.5f);
    Engine::ReadContext ctx(name + ".asset.json");
    data->AfterRead(ctx);
    return data;
}

/// A level's sound service on the silent device, on a 60 fps loop: a valley table of two looping
/// musics (main 0.5, angry 0.6, a fade of 2 s), a one-shot, a footstep loop of kind None, and
/// a binding without clips. The prefs live in a temporary folder.
class SoundFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    SoundFixture()
        : _loop(kFrame), _audio(_loop.Loop()), _sceneLoop(_loop.Loop(), _scenes), _scene(_scenes.CreateScene("Level")) {
        Engine::AudioSystem::SetDevice(&_device);
        _playerPrefs = std::make_shared<Engine::PlayerPrefs>(_dir.Path() / "prefs.json");
        _prefs = std::make_shared<Core::EnginePrefsService>(_playerPrefs);
        _world = std::make_shared<FakeWorld>();
    }
    /// Disposing ends the combat-music loop; one more frame lets its wait unwind, so no coroutine
    /// frame outlives the loop.
    ~SoundFixture() override {
        if (_service) {
            _service->Dispose();
            _loop.Step();
        }
        _service.reset();
        Engine::AudioSystem::SetDevice(nullptr);
    }

    std::shared_ptr<SoundsData> ValleyTable(SoundId main, SoundId angry) {
        std::vector<SoundBinding> sounds;
        sounds.emplace_back(mainId, AudioSourceType::Music, true, 0.5f,
                            std::vector<std::shared_ptr<Engine::AudioClipData>>{ToneClip("MainLoop", 220, 16)});
        sounds.emplace_back(angryId, AudioSourceType::Music, true, 0.6f,
                            std::vector<std::shared_ptr<Engine::AudioClipData>>{ToneClip("AngryLoop", 330, 8)});
        sounds.emplace_back(clickId, AudioSourceType::OneShot, false, 0.8f,
                            std::vector<std::shared_ptr<Engine::AudioClipData>>{ToneClip("Click", 1200, 0.5f)});
        sounds.emplace_back(stepsId, AudioSourceType::None, true, 1.0f,
                            std::vector<std::shared_ptr<Engine::AudioClipData>>{ToneClip("Steps", 90, 0.5f)});
        sounds.emplace_back(silentId, AudioSourceType::OneShot, false, 1.0f,
                            std::vector<std::shared_ptr<Engine::AudioClipData>>{});
        auto data = std::make_shared<SoundsData>(std::move(main), std::move(angry), 2.0f, std::move(sounds));
        data->SetName("ValleySounds");
        return data;
    }

    /// Makes the service over `data` (the valley table by default), then Init.
    SoundService& Make(std::shared_ptr<SoundsData> data = nullptr, bool noSoundException = false) {
        SoundServiceParams params;
        params.CommonAudioSourceRoot = _scene->CreateGameObject("Audio")->GetTransform();
        params.NoSoundException = noSoundException;
        _service = std::make_shared<SoundService>(data ? data : ValleyTable(mainId, angryId), _prefs, _world, params);
        _service->Init();
        return *_service;
    }
    /// Make, Run and the main music, as the level start-up does.
    SoundService& Start() {
        Make();
        _service->Run();
        _service->RequestSoundPlay(mainId);
        return *_service;
    }

    /// The voice of a source on the silent device (null when none sounds).
    const Engine::SilentAudioDevice::Voice* VoiceOf(const Engine::AudioSource* source) const {
        return source ? _device.Find(source->Voice()) : nullptr;
    }

    SoundId mainId = NewSoundId("ValleyMusic");
    SoundId angryId = NewSoundId("ValleyAngry");
    SoundId clickId = NewSoundId("UiClick");
    SoundId stepsId = NewSoundId("Footsteps");
    SoundId silentId = NewSoundId("Silent");
    SoundId unboundId = NewSoundId("Unbound");

    Testing::TempDir _dir;
    Testing::LoopStepper _loop;
    Engine::AudioSystem _audio;
    Engine::SilentAudioDevice _device;
    Engine::SceneManager _scenes;
    Engine::SceneLoopSystem _sceneLoop;
    Engine::Scene* _scene;
    std::shared_ptr<Engine::PlayerPrefs> _playerPrefs;
    std::shared_ptr<Core::EnginePrefsService> _prefs;
    std::shared_ptr<FakeWorld> _world;
    std::shared_ptr<SoundService> _service;
};

} // namespace Tarnvale::Gameplay::Audio::AudioTesting
