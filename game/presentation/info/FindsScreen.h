#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include <glm/vec3.hpp>

#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/CompositeDisposable.h"
#include "game/consumables/ConsumableData.h"
#include "game/localization/DynamicLocalizedField.h"
#include "game/presentation/ui/ScreenBase.h"
#include "game/presentation/ui/ScreenName.h"

namespace Engine {
class Button;
class Image;
class Text;
class Transform;
class VideoPlayer;
} // namespace Engine
namespace Tarnvale::Gameplay::Toasts {
class ToastsService;
}

namespace Tarnvale::Gameplay::Info {

/// What a finds screen shows and where a find picked up in the level flies on closing.
struct FindsScreenArgs {
    Consumables::ConsumableData ConsumableData;
    Toasts::ToastsService* Toasts = nullptr;
    /// Opened from a pickup in the level (not from the inventory).
    bool LevelInteract = false;
    glm::vec3 ToastPosition{0.0f};
    /// The HUD's inventory button; null flies nothing.
    Engine::Transform* ToastEndTransform = nullptr;
};

/// The parts both finds screens share: the background button, the two fixed labels and the
/// fly toast of a picked-up find, shown on every close click.
class FindsScreenBase : public Ui::ScreenBase {
public:
    FindsScreenBase() = default;
    FindsScreenBase(const FindsScreenBase& other);

    std::string_view Name() const override { return Ui::ScreenName::Finds; }
    void Init(FindsScreenArgs args);
    void Clear();

    Engine::Button* BackgroundButton() const { return _backgroundButton; }
    void SetBackgroundButton(Engine::Button* button) { _backgroundButton = button; }
    void SetLabelFields(Localization::DynamicLocalizedField title, Localization::DynamicLocalizedField gotIt) {
        _titleField = std::move(title);
        _gotItField = std::move(gotIt);
    }

protected:
    /// Opens `_disposables`, and with a find from the level flies it to the inventory button on each close.
    void BeginRun();
    /// The close button's clicks, merged with the background's when `withBackground`.
    Engine::Observable<Engine::Unit> CloseStream(bool withBackground);
    static const Engine::FieldList<FindsScreenBase>& BaseFields();

    Engine::Button* _backgroundButton = nullptr;
    Localization::DynamicLocalizedField _titleField;
    Localization::DynamicLocalizedField _gotItField;
    std::optional<FindsScreenArgs> _args;
    std::unique_ptr<Engine::CompositeDisposable> _disposables;
};

/// A find with its picture and description. Picked up in the level, a tap anywhere closes it too.
class FindsScreen : public FindsScreenBase {
public:
    FindsScreen() = default;
    FindsScreen(const FindsScreen& other) = default;

    Engine::Observable<Engine::Unit> OnCloseButtonClickAsObservable() override;
    void Run();

    Engine::Text* DescriptionText() const { return _text; }
    Engine::Image* Picture() const { return _image; }
    void SetParts(Engine::Text* text, Engine::Image* image) {
        _text = text;
        _image = image;
    }
    static const Engine::FieldList<FindsScreen>& Fields();

private:
    Engine::Text* _text = nullptr;
    Engine::Image* _image = nullptr;
};

/// A find with its video. A tap on the video pauses and plays it; its end shows the replay icon.
/// Opened from the inventory, a tap anywhere closes it too.
class FindsScreenVideo : public FindsScreenBase {
public:
    FindsScreenVideo() = default;
    FindsScreenVideo(const FindsScreenVideo& other) = default;

    Engine::Observable<Engine::Unit> OnCloseButtonClickAsObservable() override;
    void Run();

    Engine::VideoPlayer* GetVideoPlayer() const { return _videoPlayer; }
    Engine::Image* PlayStateImage() const { return _playStateImage; }
    Engine::Button* TapVideoButton() const { return _tapVideoButton; }
    struct Parts {
        Engine::VideoPlayer* VideoPlayer = nullptr;
        Engine::Image* PlayStateImage = nullptr;
        Engine::Button* TapVideoButton = nullptr;
        std::string ResumePlay, PauseIcon, ReplayIcon;
    };
    void SetParts(const Parts& parts);
    static const Engine::FieldList<FindsScreenVideo>& Fields();

private:
    Engine::VideoPlayer* _videoPlayer = nullptr;
    Engine::Image* _playStateImage = nullptr;
    std::string _resumePlay;
    std::string _pauseIcon;
    std::string _replayIcon;
    Engine::Button* _tapVideoButton = nullptr;
};

} // namespace Tarnvale::Gameplay::Info
