#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/async/Cancellation.h"
#include "engine/async/PlayerLoop.h"
#include "engine/sdk/IAdMediationSdk.h"

namespace Engine {
class ContentDatabase;
class SceneManager;
} // namespace Engine

namespace Tarnvale::Services::Ads {

/// A stand-in advert drawn over the game: the "AdvertOverlay" template on its own canvas in the
/// surviving-objects scene (above the HUD, below the consent dialog) with the advert's kind, its
/// placement, a countdown and a close button. With a player (a window) the advert stays until the
/// close is pressed; without one it closes itself when the countdown ends. A template that cannot
/// be read is logged and the advert closes at once, unpaid. Main thread.
class AdvertOverlayScreen final : public Engine::IAdMediationStandInScreen {
public:
    static constexpr const char* TemplateName = "AdvertOverlay";
    /// Paths under the template's root.
    static constexpr const char* KindPath = "Card/Kind";
    static constexpr const char* PlacementPath = "Card/Placement";
    static constexpr const char* CountdownPath = "Card/Countdown";
    static constexpr const char* CloseButtonPath = "Card/CloseButton";

    /// What the advert's subtitle reads for a placement: a name a player can read, never the raw
    /// placement (analytics' spelling); empty for a placement it does not know.
    static std::string PlacementTitle(std::string_view placement);

    AdvertOverlayScreen(std::shared_ptr<Engine::ContentDatabase> content, std::shared_ptr<Engine::SceneManager> scenes,
                        std::shared_ptr<Engine::PlayerLoop> loop, bool playerCloses);
    /// Ends the countdowns of the adverts still up; they report nothing.
    ~AdvertOverlayScreen() override;
    AdvertOverlayScreen(const AdvertOverlayScreen&) = delete;
    AdvertOverlayScreen& operator=(const AdvertOverlayScreen&) = delete;

    bool PlayerCloses() const override { return _playerCloses; }
    void Show(Engine::AdMediationAdKind kind, const std::string& placement, double seconds,
              std::function<void(bool countdownEnded)> closed) override;

private:
    std::shared_ptr<Engine::ContentDatabase> _content;
    std::shared_ptr<Engine::SceneManager> _scenes;
    std::shared_ptr<Engine::PlayerLoop> _loop;
    bool _playerCloses;
    Engine::CancellationTokenSource _lifetime;
};

} // namespace Tarnvale::Services::Ads
