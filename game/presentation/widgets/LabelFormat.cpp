/*
 * Keeps a label's first non-empty text, so later label writes cannot replace the format.
 */
#include "game/presentation/widgets/LabelFormat.h"

#include "engine/ui/Text.h"

namespace Tarnvale::Gameplay::Ui {

const std::string& LabelFormat::Capture(const Engine::Text& label) {
    if (_format.empty())
        _format = label.GetText();
    return _format;
}

} // namespace Tarnvale::Gameplay::Ui
