#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/reflect/FieldListFwd.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "engine/rx/Unit.h"
#include "engine/scene/Component.h"
#include "engine/tween/Ease.h"

namespace Engine {
class Image;
class Transform;
} // namespace Engine

namespace Tarnvale::Gameplay::Tweening {

/// Flies a batch of copies of an item icon to a point, such as a HUD counter. Callers take a
/// flyer from the level's `ItemFlyersPool`, place it at the start, call Init, await RunAsync and
/// then call Clear.
class ItemsFlyer : public Engine::Component {
public:
    static constexpr float kDefaultItemScaleDuration = 0.4f;
    static constexpr float kDefaultItemFlyDelay = 0.2f;
    static constexpr float kDefaultItemFlyDuration = 0.4f;
    static constexpr float kDefaultItemScaleMultiplier = 0.3f;

    ItemsFlyer() = default;
    /// The authored fields only.
    ItemsFlyer(const ItemsFlyer& other);

    /// Takes every image under the root, inactive ones included, as the icons, and turns them off.
    void Init();
    /// Flies up to `amount` icons showing `icon` to the world point `toPosition`; completes when
    /// the whole batch has had time to arrive (one delay step after the last icon's sequence).
    /// Cancelling `ct` ends it with a cancellation and kills the sequences, which restores the icons.
    Engine::Task<> RunAsync(std::string icon, int amount, glm::vec3 toPosition, Engine::CancellationToken ct);
    /// Kills every sequence of this flyer.
    void Clear();
    /// One event per icon that arrives. Subscribers dispose their handles.
    Engine::Observable<Engine::Unit> OnItemFlyEndAsObservalbe() const { return _flyEndSubject.AsObservable(); }

    const std::vector<Engine::Image*>& Icons() const { return _icons; }
    /// Authoring, for flyers built by code.
    void SetParts(Engine::Transform* root, Engine::Ease flyMoveEase);

    static const Engine::FieldList<ItemsFlyer>& Fields();

protected:
    void OnDestroy() override;

private:
    Engine::Transform* _root = nullptr;
    float _itemScaleDuration = kDefaultItemScaleDuration;
    float _itemFlyDelay = kDefaultItemFlyDelay;
    float _itemFlyDuration = kDefaultItemFlyDuration;
    float _itemScaleMultiplier = kDefaultItemScaleMultiplier;
    Engine::Ease _flyMoveEase = Engine::Ease::OutQuad;
    std::vector<Engine::Image*> _icons;
    Engine::Subject<Engine::Unit> _flyEndSubject;
};

} // namespace Tarnvale::Gameplay::Tweening
