#pragma once

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/async/PlayerLoopSystem.h"
#include "engine/rx/IDisposable.h"
#include "engine/tween/Ease.h"
#include "game/core/ids/Guid.h"

namespace Engine {
class GameObject;
class ICanvasCamera;
class Transform;
} // namespace Engine

namespace Tarnvale::Pools {
class ISceneObjectPool;
}

namespace Tarnvale::Localization {
class DynamicLocalizationBinding;
}

namespace Tarnvale::World {
class GameplayPoolsService;
}

namespace Tarnvale::Gameplay::Hud {
class GameplayScreen;
class IHudConsumables;
class IHudExpeditions;
} // namespace Tarnvale::Gameplay::Hud

namespace Tarnvale::Gameplay::Toasts {

class TextToast;

/// The args of an icon toast.
struct ConsumableToastArgs {
    Core::Guid PersistenceId;
    int Amount = 0;
    glm::vec3 WorldPoint{0.0f};
};

/// Short-lived feedback over world points and on the HUD: icon, text and damage toasts that rise
/// and fade, and fly toasts that carry a consumable icon to its HUD counter (or to the inventory
/// button). Every toast goes back to its pool two seconds after it was shown (fly toasts: after
/// they arrive), whatever its animation is doing then. One per level scene; main thread only.
///
/// Ownership: the pools, the toasts parent, the catalogue, the HUD screen and the expeditions
/// outlive the service; `Dispose` ends the returns (toasts still waiting then stay out).
///
/// Showing and returning toasts allocates nothing in steady play: `Run` readies the text and
/// damage toasts' first show and sizes the return queue, which only grows past its most in flight.
class ToastsService : public Engine::IDisposable, private Engine::IPlayerLoopSystem {
public:
    /// `gameCamera` may be null (toasts then keep their own rotation). `canvasCamera`, the camera
    /// that draws the game, places a fly toast's icon on the HUD for its last leg; without one the
    /// icon keeps its world placement. Both outlive the service.
    ToastsService(World::GameplayPoolsService& pools, Engine::Transform* toastsParent, Hud::IHudConsumables& consumables,
                  Engine::Transform* gameCamera, Hud::GameplayScreen& gameplayScreen, Hud::IHudExpeditions& expeditions,
                  const Engine::ICanvasCamera* canvasCamera = nullptr);
    ToastsService(const ToastsService&) = delete;
    ToastsService& operator=(const ToastsService&) = delete;
    ~ToastsService() override;

    /// Readies the text toasts and starts the returns on the current frame loop; call once before
    /// showing toasts. Throws InvalidOperationException when no frame loop runs.
    void Run();
    void Dispose() override;

    /// An icon toast with the consumable's sprite and "+amount" at the args' point.
    void ShowConsumableToast(const ConsumableToastArgs& args);
    void ShowIconToast(const std::string& sprite, int amount, glm::vec3 worldPoint);
    /// Flies one icon of `id` to its HUD counter; cards, and everything during an expedition, fly to
    /// the inventory button. `callback` (may be empty) runs once on arrival; for a hidden
    /// consumable nothing flies and it runs at once.
    void ShowConsumableFlyToast(const Core::Guid& id, glm::vec3 start, glm::vec3 end, std::function<void()> callback);
    /// Flies one icon of `id` to `target`, moving under the target's parent for the last leg.
    void ShowConsumableFlyToast(const Core::Guid& id, Engine::Transform* target, glm::vec3 start, glm::vec3 end);
    /// Jumps one icon of `id` from `startPositionUI` to `endPositionUI` (world positions of points on
    /// the UI, a building's payment point say) over `duration`, at `scale`, with `ease`. The toast,
    /// its canvas and its icon draw on the "UI" layer while it flies and get their layers back when
    /// it lands; `callback` (may be empty) runs then, and the toast goes back to its pool two
    /// seconds later.
    void ShowConsumableFlyToastToObject(const Core::Guid& id, glm::vec3 startPositionUI, glm::vec3 endPositionUI,
                                        float duration, glm::vec3 scale, Engine::Ease ease, std::function<void()> callback);
    TextToast* ShowTextToast(glm::vec3 worldPoint, const std::string& text);
    /// A text toast localized from `binding` (formatted with `additionalText` as {0} when that is
    /// not empty), showing `defaultText` until, or instead of, the translation.
    TextToast* ShowTextToast(glm::vec3 worldPoint, Localization::DynamicLocalizationBinding& binding,
                             const std::string& defaultText, const std::string& additionalText = {});
    TextToast* ShowDamageToast(glm::vec3 worldPoint, const std::string& text);

    /// Toasts waiting for their return (for tests).
    std::size_t PendingReturns() const { return _returnCount; }

private:
    struct PendingReturn {
        double due = 0;
        Pools::ISceneObjectPool* pool = nullptr;
        Engine::GameObject* toast = nullptr;
    };

    void OnPlayerLoop(Engine::PlayerLoop& loop, Engine::PlayerLoopTiming timing) override;
    /// Makes `count` toasts wait in `pool` and takes each once under the toasts parent, its text,
    /// rise and handles set up, so their first show allocates nothing.
    void PrewarmTextToasts(Pools::ISceneObjectPool& pool, int count);
    void GrowReturns();
    void HandToReturnQueue(Pools::ISceneObjectPool& pool, Engine::GameObject* toast);
    void PlaceToast(Engine::Transform* toast, glm::vec3 position);
    void FlyTo(const Core::Guid& id, Engine::Transform* target, Engine::Transform* parent, glm::vec3 start, glm::vec3 end,
               std::function<void()> callback);
    /// Pops, places and plays a text toast, `fill` writing its text, and queues its return.
    template <typename Fill>
    TextToast* ShowText(Pools::ISceneObjectPool& pool, glm::vec3 worldPoint, Fill&& fill);

    // One queue for every pool: all toasts wait the same time, so it stays in order of due time.
    std::vector<PendingReturn> _returns; // a ring: _returnCount entries from _returnHead
    std::size_t _returnHead = 0;
    std::size_t _returnCount = 0;
    Engine::PlayerLoop* _loop = nullptr; // set while returns run
    Pools::ISceneObjectPool& _consumableToastsPool;
    Pools::ISceneObjectPool& _consumableFlyToastsPool;
    Pools::ISceneObjectPool& _textToastsPool;
    Pools::ISceneObjectPool& _damageToastsPool;
    Pools::ISceneObjectPool& _speechToastsPool;
    Engine::Transform* _toastsParent;
    Hud::IHudConsumables& _consumablesData;
    Engine::Transform* _gameCameraTransform;
    const Engine::ICanvasCamera* _canvasCamera;
    Hud::GameplayScreen& _gameplayScreen;
    Hud::IHudExpeditions& _expeditionsService;
    int _damageToastsPrewarm = 0;
    int _textToastsPrewarm = 0;
    std::mt19937 _random{20261226u};
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

} // namespace Tarnvale::Gameplay::Toasts
