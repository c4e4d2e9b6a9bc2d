/*
 * Draws one advert per Show call as an instance of a template and runs it until it ends. Show
 * builds the object, fills its texts, wires the close button and hands over to the coroutine
 * RunOverlayAsync, which counts down frame by frame, destroys the object and calls closed. The two
 * share a pressed flag, which the button sets and the loop polls. The _lifetime token ties running
 * countdowns to the life of the screen.
 */
#include "game/services/ads/AdvertOverlayScreen.h"

#include <cmath>
#include <utility>

#include "engine/async/Awaiters.h"
#include "engine/async/Task.h"
#include "engine/content/ContentDatabase.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/rx/IDisposable.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/services/ads/RewardedAdResult.h"

namespace Tarnvale::Services::Ads {

namespace {

// Looks up a part by its path below the root and throws both when the path leads nowhere and when
// the object there lacks a T, so callers use the result without a null check. Show turns the
// exception into an unpaid close.
template <typename T>
T* FindPart(Engine::GameObject& root, const char* path) {
    Engine::Transform* part = root.GetTransform()->Find(path);
    T* found = part ? part->GetGameObject()->GetComponent<T>() : nullptr;
    if (!found)
        throw Engine::InvalidOperationException(std::string("template '") + AdvertOverlayScreen::TemplateName +
                                                "' has no part at '" + root.Name() + "/" + path + "'");
    return found;
}

/// One advert on screen: counts down in unscaled time (game time stands still under a rewarded
/// advert), ends on the close or, without a player, at zero; destroys its object and reports once.
Engine::Task<> RunOverlayAsync(Engine::Handle<Engine::GameObject> root, Engine::Handle<Engine::Text> countdown,
                               std::shared_ptr<bool> pressed, double seconds, bool playerCloses,
                               std::function<void(bool)> closed, std::shared_ptr<Engine::PlayerLoop> loop,
                               Engine::DisposablePtr click, Engine::CancellationToken ct) {
    double left = seconds;
    // The count below is clamped to zero or more, so -1 never matches it and the first pass writes
    // the text.
    int shown = -1;
    // A press ends the loop in both modes. With playerCloses set, left may run below zero while
    // the loop waits for that press; otherwise reaching zero ends it. The handle is tested on each
    // pass because the object can be destroyed elsewhere between frames.
    while (root && !*pressed && (playerCloses || left > 0)) {
        // The epsilon keeps summed frame times from showing a second too many.
        const int whole = static_cast<int>(std::ceil(std::max(left - 1e-6, 0.0)));
        if (whole != shown && countdown) {
            shown = whole;
            countdown->SetText(whole > 0 ? std::to_string(whole) : "");
        }
        co_await Engine::Yield(ct, loop.get());
        left -= loop->UnscaledDeltaTime();
    }
    click->Dispose();
    if (Engine::GameObject* alive = root.Get())
        Engine::GameObject::Destroy(alive);
    // Tells whether the full time ran, not how the advert ended: of 5 seconds, a press after 3
    // leaves 2 and reports false, while a press after 6 leaves -1 and reports true.
    closed(left <= 0);
}

} // namespace

std::string AdvertOverlayScreen::PlacementTitle(std::string_view placement) {
    using L = RewardedAdsLocation;
    static constexpr std::pair<const char*, const char*> kTitles[] = {
        {L::Common, "A reward"},
        {L::SpeedUpCraft, "Speeds up the craft"},
        {L::SpeedUpUpgrade, "Speeds up the upgrade"},
        {L::SpeedUpFix, "Speeds up the repair"},
        {L::SpeedUpTrade, "Speeds up the trade"},
        {L::SpeedUpCollector, "Speeds up the collector"},
        {L::AdOffer, "A special offer"},
        {L::Get, "Gets what is missing"},
        {L::SpeedUpBooster, "The speed booster"},
        {L::ShieldBooster, "The shield booster"},
        {L::DamageBooster, "The damage booster"},
        {L::ExpeditionRevive, "Revives you on the spot"},
        {L::ExpeditionReEnter, "Replays the expedition"},
        {L::ExpeditionX2Reward, "Doubles what you gathered"},
        {L::TradeResources, "Resources for the trade"},
        {L::GiveConsumablesCraft, "Resources for the craft"},
        {L::GiveConsumablesUpgrade, "Resources for the upgrade"},
        {L::OneTimeResource, "A one-time reward"},
        {L::WeaponRV, "The machine gun"},
        {L::Turret, "The turret"},
        {L::Interstitial, "A short break"},
    };
    // The string_view comparison matches characters, not pointers. A placement added without a row
    // here gets an empty subtitle rather than its raw name.
    for (const auto& [known, title] : kTitles)
        if (placement == known)
            return title;
    return {};
}

AdvertOverlayScreen::AdvertOverlayScreen(std::shared_ptr<Engine::ContentDatabase> content,
                                         std::shared_ptr<Engine::SceneManager> scenes,
                                         std::shared_ptr<Engine::PlayerLoop> loop, bool playerCloses)
    : _content(std::move(content)), _scenes(std::move(scenes)), _loop(std::move(loop)), _playerCloses(playerCloses) {
    if (!_content || !_scenes || !_loop)
        throw Engine::ArgumentNullException("AdvertOverlayScreen needs the content, the scenes and the loop");
}

// The coroutine holds copies of the loop and the token and never touches this object, so
// cancelling is all that is needed to end it.
AdvertOverlayScreen::~AdvertOverlayScreen() {
    _lifetime.Cancel();
    _lifetime.Dispose();
}

void AdvertOverlayScreen::Show(Engine::AdMediationAdKind kind, const std::string& placement, double seconds,
                               std::function<void(bool countdownEnded)> closed) {
    // Declared outside the try so the handler can destroy a half-built object; it is still null
    // when loading or instantiating the template fails.
    Engine::GameObject* root = nullptr;
    try {
        const Engine::GameObject* original = _content->LoadTemplate(TemplateName);
        root = Engine::GameObject::Instantiate(*original, _scenes->DontDestroyOnLoadScene());
        FindPart<Engine::Text>(*root, KindPath)
            ->SetText(kind == Engine::AdMediationAdKind::Rewarded ? "Rewarded advert" : "Interstitial advert");
        FindPart<Engine::Text>(*root, PlacementPath)->SetText(PlacementTitle(placement));
        auto* countdown = FindPart<Engine::Text>(*root, CountdownPath);
        auto* close = FindPart<Engine::Button>(*root, CloseButtonPath);
        // Held by shared pointer because both the click handler and the coroutine outlive this
        // call.
        auto pressed = std::make_shared<bool>(false);
        auto click = close->OnClickAsObservable().Subscribe([pressed](const Engine::Unit&) { *pressed = true; });
        root->SetActive(true);
        // The parts are looked up before closed is moved away, so a missing part still leaves the
        // handler a callback to report to.
        RunOverlayAsync(root->GetHandle(), countdown->GetHandleAs<Engine::Text>(), pressed, seconds, _playerCloses,
                        std::move(closed), _loop, std::move(click), _lifetime.Token())
            .Forget();
    } catch (const std::exception& e) {
        Engine::Log::Error("[AdMediation] The advert can not be drawn: {}; it closes unpaid", e.what());
        if (root)
            Engine::GameObject::Destroy(root);
        closed(false);
    }
}

} // namespace Tarnvale::Services::Ads
