/*
 * Small animator helpers: one evaluates an animator at creation, one finds a clip by name, and one
 * drives a state's progress through a float parameter. For the last, entering the state picks the
 * start position and hashes the parameter name, and each update then advances and writes the
 * position.
 */
#include "game/presentation/utils/AnimatorTools.h"

#include <cmath>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/async/PlayerLoop.h"
#include "engine/reflect/FieldList.h"
#include "engine/scene/GameObject.h"
#include "game/core/utils/random/EngineRandom.h"

namespace Tarnvale::Utils::Extensions {

namespace {
constexpr float kMaxEntryPosition = 0.75f;
}

const Engine::FieldList<AnimatorUpdatePrewarm>& AnimatorUpdatePrewarm::Fields() {
    static const Engine::FieldList<AnimatorUpdatePrewarm> fields =
        Engine::FieldList<AnimatorUpdatePrewarm>("AnimatorUpdatePrewarm");
    return fields;
}

void AnimatorUpdatePrewarm::Awake() {
    // A zero step evaluates the pose without advancing time.
    if (auto* animator = GetGameObject()->GetComponent<Engine::Animator>())
        animator->Update(0.0f);
}

std::shared_ptr<const Engine::AnimationClip> AnimatorUtil::GetAnimationClip(const Engine::Animator& animator,
                                                                            std::string_view name) {
    for (auto& clip : animator.Clips())
        if (clip && clip->Name() == name)
            return clip;
    return nullptr;
}

void RandomStateEntryPosition::OnStateEnter(Engine::Animator&, const Engine::AnimatorStateInfo&, int) {
    _position = Random::EngineRandom::Value() * kMaxEntryPosition;
    _parameterHash = Engine::Animator::StringToHash(_stateProgressParameter);
}

void RandomStateEntryPosition::OnStateUpdate(Engine::Animator& animator, const Engine::AnimatorStateInfo& state, int) {
    const Engine::PlayerLoop* loop = Engine::PlayerLoop::Current();
    const float delta = loop ? loop->DeltaTime() : 0.0f;
    // Dividing by the length turns seconds into a fraction of the clip: at 0.9, a 0.5 s step in a
    // 2 s state adds 0.25 and wraps to 0.15. A zero length would divide by zero, so the position
    // then stays put.
    if (state.length > 0.0f)
        _position = std::fmod(_position + delta / state.length, 1.0f);
    animator.SetFloat(_parameterHash, _position);
}

} // namespace Tarnvale::Utils::Extensions
