/*
 * Keeps a clip's events sorted as they are added, equal times in order of adding; set the length
 * first, since it bounds each time.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>

namespace Engine {

void AnimationClip::AddEvent(AnimationEvent event) {
    event.time = std::clamp(event.time, 0.0f, _length);
    const auto at = std::upper_bound(_events.begin(), _events.end(), event.time,
                                     [](float t, const AnimationEvent& e) { return t < e.time; });
    _events.insert(at, std::move(event));
}

} // namespace Engine
