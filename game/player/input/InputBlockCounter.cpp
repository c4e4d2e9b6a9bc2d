/*
 * Counts live input blocks through handles that each hold a share of the counter.
 */
#include "game/player/input/InputBlockCounter.h"

namespace Tarnvale::Gameplay::Player {

namespace {

class BlockHandle final : public Engine::IDisposable {
public:
    explicit BlockHandle(std::shared_ptr<int> count) : _count(std::move(count)) { ++*_count; }
    void Dispose() override {
        if (!_count)
            return;
        --*_count;
        // Dropping the share marks the handle as spent, so a second Dispose cannot lower the count
        // again.
        _count.reset();
    }

private:
    std::shared_ptr<int> _count;
};

} // namespace

Engine::DisposablePtr InputBlockCounter::Block() { return std::make_shared<BlockHandle>(_count); }

} // namespace Tarnvale::Gameplay::Player
