/*
 * Sends a batch of icon images to a point, with one tween sequence per icon. Init must fill the
 * icon list before RunAsync, which takes icons from its front. The sequences carry the flyer as
 * their id, so Clear and OnDestroy can stop them together. A kill hides the icon and restores its
 * start position, which readies it for the next run.
 */
#include "game/presentation/tweens/ItemsFlyer.h"

#include <algorithm>

#include "engine/async/Awaiters.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"

namespace Tarnvale::Gameplay::Tweening {

// The icon list and the event subject start empty, so a copy needs its own Init and its own
// subscribers.
ItemsFlyer::ItemsFlyer(const ItemsFlyer& other)
    : Engine::Component(other), _root(other._root), _itemScaleDuration(other._itemScaleDuration),
      _itemFlyDelay(other._itemFlyDelay), _itemFlyDuration(other._itemFlyDuration),
      _itemScaleMultiplier(other._itemScaleMultiplier), _flyMoveEase(other._flyMoveEase) {}

const Engine::FieldList<ItemsFlyer>& ItemsFlyer::Fields() {
    using S = ItemsFlyer;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("ItemsFlyer")
                                                   .Field("_root", &S::_root)
                                                   .Field("_itemScaleDuration", &S::_itemScaleDuration)
                                                   .Field("_itemFlyDelay", &S::_itemFlyDelay)
                                                   .Field("_itemFlyDuration", &S::_itemFlyDuration)
                                                   .Field("_itemScaleMultiplier", &S::_itemScaleMultiplier)
                                                   .Field("_flyMoveEase", &S::_flyMoveEase);
    return fields;
}

void ItemsFlyer::SetParts(Engine::Transform* root, Engine::Ease flyMoveEase) {
    _root = root;
    _flyMoveEase = flyMoveEase;
}

void ItemsFlyer::Init() {
    _icons.clear();
    if (_root)
        _root->GetGameObject()->GetComponentsInChildren<Engine::Image>(_icons, true);
    for (Engine::Image* icon : _icons)
        icon->GetGameObject()->SetActive(false);
}

Engine::Task<> ItemsFlyer::RunAsync(std::string icon, int amount, glm::vec3 toPosition, Engine::CancellationToken ct) {
    // Clipped to the icons found by Init: an amount of 10 with 6 icons flies 6, and -1 flies none.
    const int count = std::clamp(amount, 0, static_cast<int>(_icons.size()));
    for (int i = 0; i < count; ++i) {
        Engine::Image* image = _icons[static_cast<size_t>(i)];
        Engine::GameObject* object = image->GetGameObject();
        Engine::Transform* transform = image->GetTransform();
        image->SetSpriteName(icon);
        transform->SetLocalScale(glm::vec3(_itemScaleMultiplier));
        object->SetActive(true);
        const glm::vec3 position = transform->Position();
        // Read back before the scale drops to 0: it is both the size to grow to and the size the
        // kill restores.
        const glm::vec3 scale = transform->LocalScale();
        transform->SetLocalScale(glm::vec3(0.0f));

        Engine::Sequence sequence = Engine::Tweens::NewSequence();
        sequence.Append(Engine::Tweens::Scale(transform, scale, _itemScaleDuration));
        // All icons grow at once but leave in turn: with the defaults, the third waits 2 * 0.2 =
        // 0.4 before its move.
        sequence.AppendInterval(_itemFlyDelay * static_cast<float>(i));
        sequence.Append(Engine::Tweens::Move(transform, toPosition, _itemFlyDuration));
        sequence.SetEase(_flyMoveEase);
        sequence.SetLink(object);
        sequence.SetId(this);
        sequence.OnComplete([this] { _flyEndSubject.OnNext(Engine::Unit{}); });
        sequence.OnKill([handle = object->GetHandle(), position, scale] {
            if (Engine::GameObject* go = handle.Get()) {
                go->SetActive(false);
                go->GetTransform()->SetPosition(position);
                go->GetTransform()->SetLocalScale(scale);
            }
        });
        sequence.WithCancellation(ct);
    }
    // With the defaults and 3 icons this waits 0.4 + 0.4 + 0.6 = 1.4, while the last sequence
    // lasts 1.2.
    co_await Engine::Delay(_itemFlyDuration + _itemScaleDuration + _itemFlyDelay * static_cast<float>(count), ct);
}

void ItemsFlyer::Clear() { Engine::Tweens::Kill(this); }

void ItemsFlyer::OnDestroy() {
    // The completion callbacks hold a bare `this`, so running sequences must not outlive the
    // flyer; the kill is skipped when no tween manager is current.
    if (Engine::TweenManager::TryCurrent())
        Engine::Tweens::Kill(this);
}

} // namespace Tarnvale::Gameplay::Tweening
