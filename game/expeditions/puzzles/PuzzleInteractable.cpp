/*
 * Keeps an interaction pending one frame at a time until its token is cancelled, without using the
 * agent.
 */
#include "game/expeditions/puzzles/PuzzleInteractable.h"

#include "engine/async/Awaiters.h"

namespace Tarnvale::Gameplay::Expeditions::Puzzles {

Engine::Task<> PuzzleInteractable::OnInteractAsync(Interaction::IInteractAgent&, Engine::CancellationToken ct) {
    while (!ct.IsCancellationRequested())
        co_await Engine::NextFrame(ct);
}

} // namespace Tarnvale::Gameplay::Expeditions::Puzzles
