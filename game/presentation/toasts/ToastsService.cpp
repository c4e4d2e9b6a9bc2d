/*
 * Takes toasts from their pools, places and fills them, starts their animation and brings them
 * back later through one ring of pending returns. Rising toasts enter the ring as soon as they are
 * shown, fly toasts when their flight ends. The frame loop calls OnPlayerLoop, which pushes back
 * the entries that are due. Run must come before the first show, because toasts shown without a
 * loop are not queued. Flight callbacks can outlive the service, so they share a flag that tells
 * them whether it still exists.
 */
#include "game/presentation/toasts/ToastsService.h"

#include <algorithm>

#include "engine/async/PlayerLoop.h"
#include "engine/core/Exceptions.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/pools/level/ConsumableFlyToastsPool.h"
#include "game/core/pools/level/ConsumableToastsPool.h"
#include "game/core/pools/level/DamageToastsPool.h"
#include "game/core/pools/level/SpeechToastsPool.h"
#include "game/core/pools/level/TextToastsPool.h"
#include "game/presentation/hud/ConsumableCounterView.h"
#include "game/presentation/hud/GameplayScreen.h"
#include "game/presentation/hud/IHudConsumables.h"
#include "game/presentation/toasts/ConsumableFlyToast.h"
#include "game/presentation/toasts/ConsumableToast.h"
#include "game/presentation/widgets/BaseButton.h"
#include "game/world/pools/GameplayPoolsService.h"

namespace Tarnvale::Gameplay::Toasts {

namespace {
// One delay for all pools is what keeps the ring sorted by due time; a delay per pool would break
// the check of the front entry alone.
constexpr double kReturnDelaySeconds = 2.0;
// Damage numbers come in bursts (a pulse over a crowd, a hit on each of several targets).
constexpr int kLeastDamageToastsPrewarm = 8;
constexpr std::size_t kLeastReturnsCapacity = 64;

// Throws with the pool's name when a template lacks the component, so callers can use the result
// without a null check.
template <typename T>
T* RequireComponent(Engine::GameObject* object, const char* poolName) {
    T* component = object->GetComponentInChildren<T>(true);
    if (!component)
        throw Engine::InvalidOperationException(std::string("The template of ") + poolName + " has no toast component.");
    return component;
}
} // namespace

// Only stores references and prewarm counts; nothing is popped or scheduled until Run. The damage
// count is raised to at least 8, so a pool asking for 3 gets 8 and one asking for 20 keeps 20.
ToastsService::ToastsService(World::GameplayPoolsService& pools, Engine::Transform* toastsParent,
                             Hud::IHudConsumables& consumables, Engine::Transform* gameCamera,
                             Hud::GameplayScreen& gameplayScreen, Hud::IHudExpeditions& expeditions,
                             const Engine::ICanvasCamera* canvasCamera)
    : _consumableToastsPool(pools.Get<Pools::ConsumableToastsPool>()),
      _consumableFlyToastsPool(pools.Get<Pools::ConsumableFlyToastsPool>()),
      _textToastsPool(pools.Get<Pools::TextToastsPool>()),
      _damageToastsPool(pools.Get<Pools::DamageToastsPool>()),
      _speechToastsPool(pools.Get<Pools::SpeechToastsPool>()),
      _toastsParent(toastsParent),
      _consumablesData(consumables),
      _gameCameraTransform(gameCamera),
      _canvasCamera(canvasCamera),
      _gameplayScreen(gameplayScreen),
      _expeditionsService(expeditions),
      _damageToastsPrewarm(std::max(pools.Get<Pools::DamageToastsPool>().PrewarmAmount(), kLeastDamageToastsPrewarm)),
      _textToastsPrewarm(pools.Get<Pools::TextToastsPool>().PrewarmAmount()) {}

// The flag goes down first and lives on in the copies held by flight callbacks, which then no
// longer touch this object.
ToastsService::~ToastsService() {
    *_alive = false;
    Dispose();
}

void ToastsService::Run() {
    Engine::PlayerLoop* loop = Engine::PlayerLoop::Current();
    if (!loop)
        throw Engine::InvalidOperationException("No frame loop is running.");
    // A second call while running does nothing, so the system is not added to the loop twice.
    if (_loop)
        return;
    PrewarmTextToasts(_damageToastsPool, _damageToastsPrewarm);
    PrewarmTextToasts(_textToastsPool, _textToastsPrewarm);
    // Four times the prewarmed toasts, but at least 64: counts of 8 and 10 give 72, while 8 and 0
    // would give 32 and so get 64.
    const std::size_t capacity = std::max<std::size_t>(
        kLeastReturnsCapacity, static_cast<std::size_t>(_damageToastsPrewarm + _textToastsPrewarm) * 4);
    // A plain resize would split a wrapped ring, but the ring is empty here: nothing is queued
    // while `_loop` is null, and Dispose resets the head and count.
    if (_returns.size() < capacity)
        _returns.resize(capacity);
    // Set only after the prewarm, so if that throws the service still counts as not running.
    _loop = loop;
    loop->AddSystem(Engine::PlayerLoopTiming::Update, Engine::PlayerLoopOrder::Scripts, this);
}

void ToastsService::PrewarmTextToasts(Pools::ISceneObjectPool& pool, int count) {
    if (count <= 0)
        return;
    pool.EnsurePooledObjectCount(count);
    // All are taken before any goes back; pushing each one at once could let the pool hand out the
    // same object again and leave others unprepared.
    std::vector<Engine::GameObject*> taken;
    taken.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        taken.push_back(pool.Pop(false));
    for (Engine::GameObject* object : taken) {
        // Under the toasts parent once, so its child list holds as many as were ever prewarmed.
        object->GetTransform()->SetParent(_toastsParent, true);
        RequireComponent<TextToast>(object, "the text toasts pool")->Prewarm();
    }
    for (Engine::GameObject* object : taken)
        pool.Push(object);
}

// Harmless to repeat, or to call before Run. The ring keeps its storage, and a later Run can start
// the returns again.
void ToastsService::Dispose() {
    if (!_loop)
        return;
    _loop->RemoveSystem(Engine::PlayerLoopTiming::Update, this);
    _loop = nullptr;
    _returnHead = 0;
    _returnCount = 0;
}

// Copies the entries in queue order to the start of a larger ring. With size 64 and head 60,
// entries 0 to 3 come from slots 60 to 63 and entry 4 from slot 0, so the head has to become 0.
void ToastsService::GrowReturns() {
    std::vector<PendingReturn> grown(std::max<std::size_t>(kLeastReturnsCapacity, _returns.size() * 2));
    for (std::size_t i = 0; i < _returnCount; ++i)
        grown[i] = _returns[(_returnHead + i) % _returns.size()];
    _returns = std::move(grown);
    _returnHead = 0;
}

void ToastsService::HandToReturnQueue(Pools::ISceneObjectPool& pool, Engine::GameObject* toast) {
    // Before Run, or after Dispose, the toast stays out.
    if (!_loop)
        return;
    // Must come before the slot is computed: in a full ring the next slot is the head, and writing
    // there would lose the oldest entry.
    if (_returnCount == _returns.size())
        GrowReturns();
    // The slot wraps round: with size 64, head 62 and 3 waiting, the new entry goes to slot (62 +
    // 3) % 64 = 1.
    _returns[(_returnHead + _returnCount) % _returns.size()] = {_loop->Time() + kReturnDelaySeconds, &pool, toast};
    ++_returnCount;
}

// Looks only at the front entry, which is the earliest due, and stops at the first one that must
// still wait. The loop pointer is tested on each pass because a push may lead to Dispose.
void ToastsService::OnPlayerLoop(Engine::PlayerLoop& loop, Engine::PlayerLoopTiming) {
    // A tiny slack absorbs the float steps the clock adds up.
    const double now = loop.Time() + 1e-6;
    // Taken off the queue before the push: a push may show (and queue) another toast.
    while (_loop && _returnCount > 0 && _returns[_returnHead].due <= now) {
        // Copied, since a push that queues another toast can grow the ring and move its storage.
        const PendingReturn item = _returns[_returnHead];
        _returnHead = (_returnHead + 1) % _returns.size();
        --_returnCount;
        item.pool->Push(item.toast);
    }
}

// The position is set after the parent, so it is the final world position. The camera's rotation
// is copied once; the toast does not follow later camera turns.
void ToastsService::PlaceToast(Engine::Transform* toast, glm::vec3 position) {
    toast->SetParent(_toastsParent, true);
    toast->SetPosition(position);
    if (_gameCameraTransform)
        toast->SetRotation(_gameCameraTransform->Rotation());
}

void ToastsService::ShowConsumableToast(const ConsumableToastArgs& args) {
    ShowIconToast(_consumablesData.Get(args.PersistenceId).IconSprite, args.Amount, args.WorldPoint);
}

// The sprite and amount are written before the animation starts. With the default one-second move
// the toast is already hidden when its return falls due.
void ToastsService::ShowIconToast(const std::string& sprite, int amount, glm::vec3 worldPoint) {
    Engine::GameObject* object = _consumableToastsPool.Pop(true);
    auto* toast = RequireComponent<ConsumableToast>(object, "ConsumableToastsPool");
    PlaceToast(object->GetTransform(), worldPoint);
    toast->SetIconSprite(sprite);
    toast->SetAmount(amount);
    toast->Show();
    HandToReturnQueue(_consumableToastsPool, object);
}

// `fill` runs before this returns, so the callers' lambdas may capture their arguments by
// reference. The returned toast belongs to the pool again after the delay, and the pointer should
// not be used beyond that.
template <typename Fill>
TextToast* ToastsService::ShowText(Pools::ISceneObjectPool& pool, glm::vec3 worldPoint, Fill&& fill) {
    Engine::GameObject* object = pool.Pop(true);
    auto* toast = RequireComponent<TextToast>(object, "the text toasts pool");
    PlaceToast(object->GetTransform(), worldPoint);
    fill(*toast);
    toast->Show();
    HandToReturnQueue(pool, object);
    return toast;
}

TextToast* ToastsService::ShowTextToast(glm::vec3 worldPoint, const std::string& text) {
    return ShowText(_textToastsPool, worldPoint, [&text](TextToast& toast) { toast.SetText(text); });
}

TextToast* ToastsService::ShowTextToast(glm::vec3 worldPoint, Localization::DynamicLocalizationBinding& binding,
                                        const std::string& defaultText, const std::string& additionalText) {
    return ShowText(_textToastsPool, worldPoint,
                    [&](TextToast& toast) { toast.SetText(binding, defaultText, additionalText); });
}

TextToast* ToastsService::ShowDamageToast(glm::vec3 worldPoint, const std::string& text) {
    return ShowText(_damageToastsPool, worldPoint, [&text](TextToast& toast) { toast.SetText(text); });
}

// Picks the destination in order: hidden first, then cards or a running expedition, then the
// counter. During an expedition even a consumable with a counter flies to the inventory button.
// When the button or counter is missing, FlyTo gets a null target and the HUD as parent.
void ToastsService::ShowConsumableFlyToast(const Core::Guid& id, glm::vec3 start, glm::vec3 end,
                                           std::function<void()> callback) {
    const Hud::HudConsumableInfo& info = _consumablesData.Get(id);
    if (info.Type == Hud::HudConsumableType::Hidden) {
        // Nothing flies, but callers that finish their work on arrival must not wait for ever.
        if (callback)
            callback();
        return;
    }
    Engine::Transform* hud = _gameplayScreen.GetTransform();
    if (info.Type == Hud::HudConsumableType::Card || _expeditionsService.IsExpedition()) {
        Ui::BaseButton* inventory = _gameplayScreen.InventoryButton();
        Engine::Transform* target = inventory ? inventory->GetTransform() : nullptr;
        FlyTo(id, target, target ? target->Parent() : hud, start, end, std::move(callback));
        return;
    }
    Hud::ConsumableCounterView* counter = _gameplayScreen.GetConsumableCounter(id);
    Engine::Transform* target = counter ? static_cast<Engine::Transform*>(counter->GetIconTransform()) : nullptr;
    FlyTo(id, target, hud, start, end, std::move(callback));
}

void ToastsService::ShowConsumableFlyToast(const Core::Guid& id, Engine::Transform* target, glm::vec3 start, glm::vec3 end) {
    FlyTo(id, target, target ? target->Parent() : _gameplayScreen.GetTransform(), start, end, nullptr);
}

// Moves the toast's own transform with a single tween and does not use its FlyToastAnimation
// flight, only that animation's show root.
void ToastsService::ShowConsumableFlyToastToObject(const Core::Guid& id, glm::vec3 startPositionUI,
                                                   glm::vec3 endPositionUI, float duration, glm::vec3 scale,
                                                   Engine::Ease ease, std::function<void()> callback) {
    Engine::GameObject* object = _consumableFlyToastsPool.Pop(true);
    auto* toast = RequireComponent<ConsumableFlyToast>(object, "ConsumableFlyToastsPool");
    Engine::Canvas* canvas = toast->GetCanvas();
    if (canvas)
        canvas->GetTransform()->SetLocalPosition(glm::vec3(0.0f));
    Engine::Transform* transform = object->GetTransform();
    transform->SetParent(_toastsParent, true);
    transform->SetLocalRotation(glm::quat(1, 0, 0, 0));
    transform->SetPosition(startPositionUI);
    transform->SetLocalScale(scale);

    // The toast may have parts on one object; each is put back on the layer it had.
    Engine::GameObject* canvasObject = canvas ? canvas->GetGameObject() : nullptr;
    Engine::GameObject* iconObject = toast->GetIcon() ? toast->GetIcon()->GetGameObject() : nullptr;
    // All three layers are read before any is changed. If the canvas sits on the toast's own
    // object, reading its layer later would record the UI layer as the one to restore.
    const int layer = object->Layer();
    const int canvasLayer = canvasObject ? canvasObject->Layer() : layer;
    const int iconLayer = iconObject ? iconObject->Layer() : layer;
    // A project without a "UI" layer draws the toast on the layers it has.
    if (const int uiLayer = Engine::Layers::NameToLayer("UI"); uiLayer >= 0) {
        object->SetLayer(uiLayer);
        if (canvasObject)
            canvasObject->SetLayer(uiLayer);
        if (iconObject)
            iconObject->SetLayer(uiLayer);
    }
    toast->SetIconSprite(_consumablesData.Get(id).IconSprite);
    toast->SetActive(true);

    // What the landing restores, kept apart: the tween's callback holds only a small capture.
    struct Landing {
        // A shared copy, so it can be read after the service itself is gone.
        std::shared_ptr<bool> alive;
        Engine::GameObject* object;
        ConsumableFlyToast* toast;
        Engine::GameObject* canvasObject;
        Engine::GameObject* iconObject;
        int layer, canvasLayer, iconLayer;
        std::function<void()> callback;
    };
    auto landing = std::make_shared<Landing>(
        Landing{_alive, object, toast, canvasObject, iconObject, layer, canvasLayer, iconLayer, std::move(callback)});
    Engine::Tweens::Jump(transform, endPositionUI, 3.0f, 1, duration)
        .SetEase(ease)
        .SetId(toast)
        .SetLink(object)
        .OnComplete([this, landing] {
            landing->toast->SetActive(false);
            landing->object->SetLayer(landing->layer);
            if (landing->canvasObject)
                landing->canvasObject->SetLayer(landing->canvasLayer);
            if (landing->iconObject)
                landing->iconObject->SetLayer(landing->iconLayer);
            // Tested before any member is used, because `this` may be gone. The caller's callback
            // runs either way, and the two-second wait counts from the landing.
            if (*landing->alive)
                HandToReturnQueue(_consumableFlyToastsPool, landing->object);
            if (landing->callback)
                landing->callback();
        });
}

// The common path of the flights to the HUD. The toast is queued from the arrival callback and not
// here, as the length of the flight is up to the animation.
void ToastsService::FlyTo(const Core::Guid& id, Engine::Transform* target, Engine::Transform* parent, glm::vec3 start,
                          glm::vec3 end, std::function<void()> callback) {
    Engine::GameObject* object = _consumableFlyToastsPool.Pop(true);
    auto* toast = RequireComponent<ConsumableFlyToast>(object, "ConsumableFlyToastsPool");
    PlaceToast(object->GetTransform(), start);
    // ShowConsumableFlyToastToObject leaves its own scale on the toasts it uses, and both methods
    // share one pool.
    object->GetTransform()->SetLocalScale(glm::vec3(1.0f));
    toast->SetIconSprite(_consumablesData.Get(id).IconSprite);
    FlyToastAnimation* animation = toast->GetAnimation();
    // A local copy for the lambda; reading the member through `this` would need the service to be
    // alive.
    const std::shared_ptr<bool> alive = _alive;
    auto arrived = [this, alive, object, callback = std::move(callback)] {
        if (*alive)
            HandToReturnQueue(_consumableFlyToastsPool, object);
        if (callback)
            callback();
    };
    // Without an animation the toast counts as arrived at once, so it still returns to the pool
    // and the caller is still told.
    if (!animation) {
        arrived();
        return;
    }
    animation->Show(target, parent, end, std::move(arrived), _random, _canvasCamera);
}

} // namespace Tarnvale::Gameplay::Toasts
