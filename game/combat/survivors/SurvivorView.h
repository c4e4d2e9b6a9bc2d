#pragma once

#include <memory>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/CompositeDisposable.h"
#include "game/world/WorldObjectComponentBase.h"

namespace Engine {
class GameObject;
class Text;
class Transform;
} // namespace Engine
namespace Tarnvale::Core {
class ScriptableIdAsset;
}
namespace Tarnvale::Gameplay::Indicators {
class OffscreenIndicator;
class OffscreenIndicatorsService;
} // namespace Tarnvale::Gameplay::Indicators
namespace Tarnvale::Gameplay::Ui {
class GameplayScreenPopups;
class ProgressScreen;
class ProgressScreenPresenter;
} // namespace Tarnvale::Gameplay::Ui

namespace Tarnvale::Gameplay::Combat {

class SurvivorAnimations;
class SurvivorFlow;
class SurvivorSkinsPool;
class SurvivorsData;

/// A survivor's looks: from its init to its clear it wears the skin of its id from the level's
/// survivor skins, shows its floating text and, while it waits and has an indicator kind, an
/// off-screen indicator with its icon. Shows the rescue's progress popup over the HUD's world
/// popups.
class SurvivorView : public World::WorldObjectComponentBase {
public:
    static constexpr float kDefaultUnlockDuration = 2.0f;
    /// How long the end text shows before the survivor walks; not the unlock duration.
    static constexpr float kEndTextSeconds = 2.0f;

    SurvivorView();
    /// The authored fields; no skin, no indicator, no popup.
    SurvivorView(const SurvivorView& other);
    ~SurvivorView() override;

    /// Waits until the survivor is unlocked, then plays the unlock sequence: indicator off, the
    /// unlock animation, the end text for 2 s, the floating text hidden, the walk animation.
    Engine::Task<> WorkAsync(Engine::CancellationToken ct);
    /// Fills a progress popup over `popupPoint` for the unlock duration; returns at once while one
    /// is shown. Throws InvalidOperationException "ProgressScreen is not found" when none can be
    /// shown; cancelling `ct` ends it with a cancellation.
    Engine::Task<> ShowProgressPopupAsync(Engine::Transform* popupPoint, Engine::CancellationToken ct);
    /// Closes a shown popup and, while the survivor is locked, puts the start text back. Completes
    /// at once.
    Engine::Task<> HideProgressPopupAsync();
    void ShowTargetText();
    /// Adds (once) and sets the icon of the indicator, or removes it; nothing without an indicator
    /// kind.
    void UpdateOffscreenIndicator(bool isEnabled);

    /// The popup's screen, or null while none is shown.
    Ui::ProgressScreen* ProgressScreen() const;
    Indicators::OffscreenIndicator* OffscreenIndicator() const { return _offscreenIndicator; }
    Engine::GameObject* Skin() const { return _skin; }
    Engine::Text* Text() const { return _text; }
    float UnlockDuration() const { return _unlockDuration; }

    /// Authoring, for survivors built by code.
    void SetParts(SurvivorAnimations* animations, Engine::Text* text, Engine::Transform* viewRoot, Engine::Transform* skinRoot) {
        _animations = animations;
        _text = text;
        _viewRoot = viewRoot;
        _skinRoot = skinRoot;
    }
    void SetOffscreenIndicatorId(std::shared_ptr<Core::ScriptableIdAsset> id) { _offscreenIndicatorId = std::move(id); }
    void SetUnlockDuration(float seconds) { _unlockDuration = seconds; }

    void OnCopied(const Engine::CopyMap& map) override;
    static const Engine::FieldList<SurvivorView>& Fields();

protected:
    /// Takes the skin (the pool's errors and "SkinView is not found" fail it) and the services.
    void OnInit() override;
    /// Returns the skin, drops the indicator and the popup, hides the view root.
    void OnClear() override;

private:
    void SetText(const std::string& text);
    void StopPopup();

    std::shared_ptr<Core::ScriptableIdAsset> _offscreenIndicatorId;
    SurvivorAnimations* _animations = nullptr;
    float _unlockDuration = kDefaultUnlockDuration;
    Engine::Text* _text = nullptr;
    Engine::Transform* _viewRoot = nullptr;
    Engine::Transform* _skinRoot = nullptr;

    SurvivorSkinsPool* _skinsPool = nullptr;
    Engine::GameObject* _skin = nullptr;
    SurvivorFlow* _flow = nullptr;
    std::shared_ptr<Indicators::OffscreenIndicatorsService> _offscreenIndicatorsService;
    Indicators::OffscreenIndicator* _offscreenIndicator = nullptr;
    std::unique_ptr<Engine::CompositeDisposable> _disposable;
    std::shared_ptr<SurvivorsData> _survivorsData;
    Ui::GameplayScreenPopups* _popups = nullptr;
    std::shared_ptr<void> _popupsOwner;
    std::shared_ptr<Ui::ProgressScreenPresenter> _progressScreenPresenter;
};

} // namespace Tarnvale::Gameplay::Combat
