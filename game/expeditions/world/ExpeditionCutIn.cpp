/*
 * Holds a block on the player's input and a camera request together for as long as an
 * ExpeditionCutIn object lives, or until Release is called.
 */
#include "game/expeditions/world/ExpeditionCutIn.h"

#include <utility>

#include "engine/async/Awaiters.h"
#include "engine/rx/IDisposable.h"
#include "game/interaction/cameras/CameraTargetingHandleAsyncExtension.h"
#include "game/interaction/cameras/ICameraTargetingHandle.h"
#include "game/interaction/cameras/ICameraTargetingService.h"
#include "game/player/input/PlayerInputService.h"

namespace Tarnvale::Gameplay::Expeditions {

ExpeditionCutIn::ExpeditionCutIn(Player::PlayerInputService* input, Interaction::ICameraTargetingService* cameras,
                                 Engine::Transform* target) {
    if (input)
        _block = input->BlockInput();
    if (cameras)
        _handle = cameras->Enqueue(target);
}

ExpeditionCutIn::~ExpeditionCutIn() { Release(); }

void ExpeditionCutIn::Release() {
    // The member is emptied before the call, so a second Release, such as the destructor's, does
    // nothing. The camera request ends before the input comes back.
    if (_handle)
        std::exchange(_handle, nullptr)->Finish();
    if (_block)
        std::exchange(_block, nullptr)->Dispose();
}

Engine::Task<> ExpeditionCutIn::WaitForFocusAsync(Engine::CancellationToken ct) {
    if (_handle)
        co_await Interaction::CameraTargetingHandleAsyncExtension::WaitForFocusAsync(*_handle, ct);
}

Engine::Task<> ExpeditionCutIn::FocusAsync(Player::PlayerInputService* input, Interaction::ICameraTargetingService* cameras,
                                           Engine::Transform* target, float seconds, Engine::CancellationToken ct) {
    // The cut-in is a local of the coroutine, so an exception from either wait below destroys it
    // and thereby releases both holds.
    ExpeditionCutIn cutIn(input, cameras, target);
    co_await cutIn.WaitForFocusAsync(ct);
    co_await Engine::Delay(seconds, ct);
    cutIn.Release();
}

} // namespace Tarnvale::Gameplay::Expeditions
