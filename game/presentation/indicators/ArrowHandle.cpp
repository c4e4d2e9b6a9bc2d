/*
 * Keeps one process-wide stack of arrow handles, where Retain fills a handle with its arrow and
 * Release empties it for the next use.
 */
#include "game/presentation/indicators/ArrowHandle.h"

namespace Tarnvale::Gameplay::Indicators {

ArrowHandle::Stack& ArrowHandle::Pool() {
    static Stack stack;
    return stack;
}

ArrowHandle* ArrowHandle::Retain(ArrowView* arrow) {
    Stack& pool = Pool();
    ArrowHandle* handle = nullptr;
    if (pool.waiting.empty()) {
        pool.made.push_back(std::make_unique<ArrowHandle>());
        handle = pool.made.back().get();
        // Makes room for every handle made so far, so Release's push_back need not allocate.
        pool.waiting.reserve(pool.made.size());
    } else {
        handle = pool.waiting.back();
        pool.waiting.pop_back();
    }
    handle->_arrow = arrow;
    return handle;
}

void ArrowHandle::Release(ArrowHandle* handle) {
    handle->_arrow = nullptr;
    Pool().waiting.push_back(handle);
}

int ArrowHandle::CreatedCount() { return static_cast<int>(Pool().made.size()); }

} // namespace Tarnvale::Gameplay::Indicators
