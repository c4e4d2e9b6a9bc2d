#pragma once

#include <memory>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/reflect/FieldListFwd.h"
#include "engine/ui/Color.h"
#include "game/combat/targets/WeaponAttackTargetView.h"
#include "game/presentation/vfx/VfxId.h"

namespace Engine {
class Animator;
class CompositeDisposable;
class GameObject;
class Material;
class MeshRenderer;
} // namespace Engine
namespace Tarnvale::Gameplay::Vfx {
class VfxService;
}

namespace Tarnvale::Gameplay::Combat {

/// The view of an acid blob: as its health falls it shrinks by blend shape 1 of its renderers at
/// `_acidReductionRate` weight units per second (it never grows back), once damaged its idle
/// animator and `_disabledObjects` go off, and every announced state plays a splash tinted
/// `_acidColor` (the death splash at 0 health). The machine that sucks it borrows its colour and
/// material. Main thread.
class WeaponAttackTargetAcidView : public WeaponAttackTargetView {
public:
    WeaponAttackTargetAcidView() = default;
    WeaponAttackTargetAcidView(const WeaponAttackTargetAcidView& other);
    ~WeaponAttackTargetAcidView() override;

    void ChangeState(float health, WeaponFlow* weapon) override;

    const Engine::Color& AcidColor() const { return _acidColor; }
    /// The first acid renderer's material; null without renderers.
    std::shared_ptr<Engine::Material> AcidMaterial() const;

    /// Authoring, for objects built by code.
    void SetAcid(Engine::Animator* animator, std::vector<Engine::MeshRenderer*> renderers, float reductionRate,
                 Engine::Color color) {
        _acidAnimator = animator;
        _acidSkinnedMeshRenderers = std::move(renderers);
        _acidReductionRate = reductionRate;
        _acidColor = color;
    }
    void SetSplashes(Vfx::VfxId damage, Vfx::VfxId death) {
        _acidDamageVfxId = std::move(damage);
        _acidDeathVfxId = std::move(death);
    }
    std::vector<Engine::GameObject*>& DisabledObjects() { return _disabledObjects; }

    static const Engine::FieldList<WeaponAttackTargetAcidView>& Fields();

protected:
    void OnInit() override;
    void OnClear() override;

private:
    Engine::Task<> AcidBlendShapeChangeAsync(float ratio, Engine::CancellationToken ct);
    void SetShrink(float weight);
    void PlaySplash();

    Engine::Animator* _acidAnimator = nullptr;
    std::vector<Engine::MeshRenderer*> _acidSkinnedMeshRenderers;
    std::vector<Engine::GameObject*> _disabledObjects;
    float _acidReductionRate = 1.0f;
    Vfx::VfxId _acidDamageVfxId;
    Vfx::VfxId _acidDeathVfxId;
    Engine::Color _acidColor = Engine::Color::White();
    std::unique_ptr<Engine::CancellationTokenSource> _cts;
    std::unique_ptr<Engine::CompositeDisposable> _disposable;
    std::shared_ptr<Vfx::VfxService> _vfxService;
};

} // namespace Tarnvale::Gameplay::Combat
