#pragma once

#include <string>

#include "engine/reflect/FieldListFwd.h"
#include "engine/scene/Component.h"
#include "engine/tween/Sequence.h"
#include "game/presentation/widgets/LabelFormat.h"

namespace Engine {
class Image;
class Text;
class Transform;
} // namespace Engine

namespace Tarnvale::Gameplay::Ui {

/// A fill bar with a late bar that follows it (an increase flashes in behind the main bar, a
/// decrease restarts it from empty), an amount text and a "full" label. Every part is optional.
class ProgressView : public Engine::Component {
public:
    static constexpr float kLateFillSeconds = 1.2f;

    ProgressView() = default;
    ProgressView(const ProgressView& other);

    void SetProgress(int amount, int maxAmount);
    void UpdateView(int amount, int maxAmount) { SetProgress(amount, maxAmount); }
    void SetImage(const std::string& sprite);

    struct Parts {
        Engine::Transform* amountPanel = nullptr;
        Engine::Text* amountLabel = nullptr;
        Engine::Text* fullLabel = nullptr;
        Engine::Image* progressFillImage = nullptr;
        Engine::Image* lateProgressFillImage = nullptr;
        Engine::Image* icon = nullptr;
    };
    void SetParts(const Parts& parts);
    static const Engine::FieldList<ProgressView>& Fields();

protected:
    void OnDestroy() override { _lateSequence.Kill(); }

private:
    void WriteAmount(int amount, int maxAmount, bool show);

    Engine::Transform* _amountPanel = nullptr;
    Engine::Text* _amountLabel = nullptr;
    Engine::Text* _fullLabel = nullptr;
    Engine::Image* _progressFillImage = nullptr;
    Engine::Image* _lateProgressFillImage = nullptr;
    Engine::Image* _icon = nullptr;
    Engine::Sequence _lateSequence;
    LabelFormat _amountLabelFormat;
};

} // namespace Tarnvale::Gameplay::Ui
