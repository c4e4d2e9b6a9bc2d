#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"
#include "game/presentation/ui/IScreenPresenter.h"
#include "game/presentation/ui/ScreenBase.h"
#include "game/presentation/ui/ScreenFactory.h"

namespace Engine {
class ICanvasCamera;
}

namespace Tarnvale::Gameplay::Ui {

/// Screens that hang over a point in the world: each popup is a presenter run over a canvas view
/// that is placed every frame, in the last pre-late-update, at the point's projection raised by
/// multiplier x `PopupPositionUp` canvas units. Owned by the HUD presenter; world objects keep the
/// presenter ShowScreen returns and Stop it to close the popup, before their point is destroyed.
class GameplayScreenPopups {
public:
    static constexpr float PopupPositionUp = 400.0f;
    /// The current main camera of the level, or null while there is none.
    using MainCameraSource = std::function<const Engine::ICanvasCamera*()>;

    /// `factory` outlives the registry.
    GameplayScreenPopups(ScreenFactory& factory, MainCameraSource mainCamera)
        : _screenFactory(factory), _mainCamera(std::move(mainCamera)) {}
    ~GameplayScreenPopups();
    GameplayScreenPopups(const GameplayScreenPopups&) = delete;
    GameplayScreenPopups& operator=(const GameplayScreenPopups&) = delete;

    /// Runs a popup of presenter type P over `popupPoint` and returns the running presenter. A
    /// new presenter (made from the factory alone) is used unless an idle one of type P is kept.
    /// A run that fails at once (no view template) leaves no entry and rethrows here.
    template <typename P, typename V>
    std::shared_ptr<P> ShowScreen(Engine::Transform* popupPoint, ScreenOpenType openType, float heightMultiplier) {
        static_assert(std::is_base_of_v<IScreenPresenter<V>, P>, "P must present a V");
        static_assert(std::is_constructible_v<P, ScreenFactory&>, "P needs a constructor taking a ScreenFactory alone");
        std::shared_ptr<Entry> entry = FindIdle(typeid(P));
        if (!entry) {
            entry = std::make_shared<Entry>();
            entry->presenter = std::make_shared<P>(_screenFactory);
            entry->type = &typeid(P);
            _screenInfoList.push_back(entry);
        }
        Start(entry, popupPoint, openType, heightMultiplier);
        return std::static_pointer_cast<P>(entry->presenter);
    }

    /// Stops every popup and forgets them all.
    void Clear();
    /// How many popups are kept (running ones, as a rule).
    std::size_t Count() const { return _screenInfoList.size(); }
    /// From now on every popup's rect is kept inside its parent's rect, `top` canvas units below its
    /// upper edge (the HUD's top bar) and `margin` from the other edges. Until then popups are not held.
    void SetSafeArea(float top, float margin) {
        _safeTop = top;
        _safeMargin = margin;
    }

private:
    struct Entry {
        std::shared_ptr<IScreenPresenter<ScreenBase>> presenter;
        const std::type_info* type = nullptr;
        std::unique_ptr<Engine::CancellationTokenSource> cts;
        std::shared_ptr<Engine::CompositeDisposable> disposable;
    };

    std::shared_ptr<Entry> FindIdle(const std::type_info& type) const;
    void Start(const std::shared_ptr<Entry>& entry, Engine::Transform* popupPoint, ScreenOpenType openType,
               float heightMultiplier);
    void Remove(const std::shared_ptr<Entry>& entry);
    static void EndRun(Entry& entry);
    Engine::Task<> WorkPopupScreenAsync(ScreenBase* view, Engine::Handle<Engine::Transform> popupPoint,
                                        float heightMultiplier, Engine::CancellationToken ct);

    std::vector<std::shared_ptr<Entry>> _screenInfoList;
    ScreenFactory& _screenFactory;
    MainCameraSource _mainCamera;
    float _safeTop = -1.0f; // negative: no safe area
    float _safeMargin = 0.0f;
};

} // namespace Tarnvale::Gameplay::Ui
