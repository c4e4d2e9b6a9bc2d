#include "game/startup/level/HudInstaller.h"

#include "engine/core/Exceptions.h"
#include "engine/di/DiContainer.h"
#include "engine/reflect/FieldList.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/core/pools/SceneObjectPoolBehaviour.h"
#include "game/core/pools/level/ConsumableFlyToastsPool.h"
#include "game/core/pools/level/ConsumableToastsPool.h"
#include "game/core/pools/level/DamageToastsPool.h"
#include "game/core/pools/level/SpeechToastsPool.h"
#include "game/core/pools/level/TextToastsPool.h"
#include "game/presentation/hud/GameplayScreen.h"
#include "game/presentation/hud/GameplayScreenPresenter.h"
#include "game/presentation/hud/GameplayUiInstaller.h"
#include "game/presentation/toasts/ToastsService.h"
#include "game/presentation/ui/ScreenFactory.h"
#include "game/startup/level/HudConsumables.h"
#include "game/startup/level/HudExpeditions.h"
#include "game/startup/level/HudInterstitials.h"
#include "game/startup/level/HudLiveops.h"
#include "game/presentation/audio/SoundService.h"
#include "game/startup/level/HudSoundHooks.h"
#include "game/startup/level/HudMinimapIndicators.h"
#include "game/startup/level/HudWorld.h"
#include "game/world/pools/GameplayPoolsService.h"

namespace Tarnvale::Startup {

namespace {

using Gameplay::Hud::GameplayScreen;
using Gameplay::Hud::GameplayScreenPresenter;
using Gameplay::Hud::GameplayUiRoots;
using Gameplay::Hud::IHudConsumables;
using Gameplay::Hud::IHudExpeditions;
using Gameplay::Hud::IHudInterstitials;
using Gameplay::Hud::IHudMinimapIndicators;
using Gameplay::Hud::IHudWorld;
using Gameplay::Hud::IInterstitialScreenReference;
using Gameplay::Toasts::ToastsService;
using Gameplay::Ui::ScreenFactory;

/// A pool of `templateRoot` under `parent`; made inactive so its creation callback sees the template.
template <typename TPool>
TPool* MakePool(Engine::GameObject& parent, const char* name, Engine::GameObject* templateRoot) {
    Engine::GameObject* object = parent.CreateChild(name);
    object->SetActive(false);
    auto* pool = object->AddComponent<TPool>();
    pool->SetTemplate(templateRoot);
    object->SetActive(true);
    return pool;
}

/// Keeps what a HUD object holds by reference alive until the object itself is gone.
template <typename T, typename... Deps>
std::shared_ptr<T> Owning(T* made, std::shared_ptr<Deps>... deps) {
    return std::shared_ptr<T>(made, [deps...](T* p) { delete p; });
}

} // namespace

const Engine::FieldList<HudInstaller>& HudInstaller::Fields() {
    using S = HudInstaller;
    static const Engine::FieldList<S> fields = Engine::FieldList<S>("HudInstaller")
                                                   .Field("_pools", &S::_pools)
                                                   .Field("_consumableCounter", &S::_consumableCounter)
                                                   .Field("_consumableCounterHard", &S::_consumableCounterHard)
                                                   .Field("_consumableToast", &S::_consumableToast)
                                                   .Field("_consumableFlyToast", &S::_consumableFlyToast)
                                                   .Field("_textToast", &S::_textToast)
                                                   .Field("_damageToast", &S::_damageToast)
                                                   .Field("_speechToast", &S::_speechToast);
    return fields;
}

void HudInstaller::InstallBindings(Engine::DiContainer& container) {
    const std::string where = "HudInstaller on '" + GetGameObject()->Path() + "'";
    if (!_pools)
        throw Engine::InvalidOperationException(where + " has no _pools (the level's GameplayPoolsService).");
    auto require = [&where](const Engine::TemplateRef& ref, const char* field) {
        if (!ref.root)
            throw Engine::InvalidOperationException(where + ": " + field + " names no template ('" + ref.name + "').");
        return ref.root;
    };
    Engine::GameObject* counter = require(_consumableCounter, "_consumableCounter");
    Engine::GameObject* counterHard = require(_consumableCounterHard, "_consumableCounterHard");
    Engine::GameObject* toast = require(_consumableToast, "_consumableToast");
    Engine::GameObject* flyToast = require(_consumableFlyToast, "_consumableFlyToast");
    Engine::GameObject* textToast = require(_textToast, "_textToast");
    Engine::GameObject* damageToast = require(_damageToast, "_damageToast");
    Engine::GameObject* speechToast = require(_speechToast, "_speechToast");

    auto screen = container.Resolve<GameplayScreen>();
    if (!_poolsMade) {
        _poolsMade = true;
        Engine::GameObject& pools = *_pools->GetGameObject();
        screen->SetCounterPools(MakePool<Pools::SceneObjectPoolBehaviour>(pools, "ConsumableCounters", counter),
                                MakePool<Pools::SceneObjectPoolBehaviour>(pools, "ConsumableCountersHard", counterHard));
        MakePool<Pools::ConsumableToastsPool>(pools, "ConsumableToasts", toast);
        MakePool<Pools::ConsumableFlyToastsPool>(pools, "ConsumableFlyToasts", flyToast);
        MakePool<Pools::TextToastsPool>(pools, "TextToasts", textToast);
        MakePool<Pools::DamageToastsPool>(pools, "DamageToasts", damageToast);
        MakePool<Pools::SpeechToastsPool>(pools, "SpeechToasts", speechToast);
    }

    container.Bind<HudConsumables, IHudConsumables, Engine::IDisposable>().To<HudConsumables>();
    container.Bind<HudExpeditions, IHudExpeditions>().To<HudExpeditions>();
    container.Bind<HudWorld, IHudWorld>().To<HudWorld>();
    container.Bind<HudMinimapIndicators, IHudMinimapIndicators>().To<HudMinimapIndicators>();
    container.Bind<HudInterstitials, IHudInterstitials>().To<HudInterstitials>();
    container.BindInterfacesTo<HudSoundHooks>();
    container.Bind<ToastsService, Engine::IDisposable>().FromMethod([](Engine::DiContainer& c) {
        auto pools = c.Resolve<World::GameplayPoolsService>();
        auto roots = c.Resolve<GameplayUiRoots>();
        auto consumables = c.Resolve<IHudConsumables>();
        auto screen = c.Resolve<GameplayScreen>();
        auto expeditions = c.Resolve<IHudExpeditions>();
        Engine::Camera* camera = Engine::Camera::Main();
        return Owning(new ToastsService(*pools, roots->ToastsRoot, *consumables, camera ? camera->GetTransform() : nullptr,
                                        *screen, *expeditions),
                      consumables, expeditions);
    });
    container.Bind<ScreenFactory>().FromMethod([](Engine::DiContainer& c) {
        auto pools = c.Resolve<World::GameplayPoolsService>();
        return std::make_shared<ScreenFactory>(*pools, c.Resolve<GameplayUiRoots>()->UiScreenParent);
    });
    container.Bind<GameplayScreenPresenter, IInterstitialScreenReference, Engine::IDisposable>().FromMethod(
        [](Engine::DiContainer& c) {
            auto screen = c.Resolve<GameplayScreen>();
            auto consumables = c.Resolve<IHudConsumables>();
            auto expeditions = c.Resolve<IHudExpeditions>();
            auto toasts = c.Resolve<ToastsService>();
            auto factory = c.Resolve<ScreenFactory>();
            auto world = c.Resolve<IHudWorld>();
            auto minimap = c.Resolve<IHudMinimapIndicators>();
            auto interstitials = c.Resolve<IHudInterstitials>();
            // Live-ops may be absent from a level: the in-app button is then left alone.
            std::shared_ptr<HudLiveops> liveops;
            if (auto service = c.TryResolve<Standins::ILiveopsService>())
                liveops = std::make_shared<HudLiveops>(std::move(service));
            Gameplay::Hud::HudServices services{world.get(), minimap.get(), interstitials.get(), liveops.get()};
            auto mainCamera = [] { return static_cast<const Engine::ICanvasCamera*>(Engine::Camera::Main()); };
            return Owning(new GameplayScreenPresenter(*screen, *consumables, *expeditions, toasts.get(), *factory, services,
                                                      mainCamera),
                          consumables, expeditions, toasts, factory, world, minimap, interstitials, liveops);
        });
}

} // namespace Tarnvale::Startup
