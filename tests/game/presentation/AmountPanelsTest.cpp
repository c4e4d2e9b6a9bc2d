/*
 * Exercises the widgets that write amounts into text labels: plain numbers, a fill bar, short
 * forms, a done mark, animated counting and colour. The tests build small widget trees on the
 * fixture's canvas, call the setters and read back the label, the fill or the scale. The animated
 * cases advance the fixture's loop by hand, so their results depend on how many steps are run
 * between a call and its check.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/presentation/widgets/AmountPanel.h"
#include "game/presentation/widgets/AmountProgressPanel.h"
#include "game/presentation/widgets/ConsumablesAmountPanel.h"
#include "tests/game/presentation/PresentationFixture.h"

namespace Tarnvale::Gameplay::Ui::UiTesting {
namespace {

class AmountPanelsTest : public PresentationFixture {
protected:
    // The authored text is set here, before a panel receives the label, because the panels take
    // their format from the text they find.
    Engine::Text* MakeLabel(const std::string& name, const std::string& authored) {
        auto* label = MakeRect(_canvasRect, name, {0, 0}, {200, 60})->GetGameObject()->AddComponent<Engine::Text>();
        label->SetText(authored);
        return label;
    }

    // Builds the panel with the label as first child and the optional done mark as second, an
    // order the done test relies on. The last part passed is the panel's own rect, whose scale the
    // pulse test reads.
    ConsumablesAmountPanel* MakeConsumablesPanel(const std::string& authored, bool withDone = false) {
        Engine::RectTransform* rect = MakeRect(_canvasRect, "Amount", {0, 0}, {240, 80});
        _amountLabel = MakeLabel("Label", authored);
        _amountLabel->GetTransform()->SetParent(rect, false);
        Engine::Transform* done = nullptr;
        if (withDone)
            done = MakeRect(rect, "Done", {0, 0}, {60, 60});
        auto* panel = rect->GetGameObject()->AddComponent<ConsumablesAmountPanel>();
        panel->SetParts(nullptr, _amountLabel, nullptr, done, rect);
        return panel;
    }

    // Null until MakeConsumablesPanel sets it; the tests of the other panels keep their label in a
    // local.
    Engine::Text* _amountLabel = nullptr;
};

TEST_F(AmountPanelsTest, AmountPanelKeepsItsAuthoredFormat) {
    Engine::Text* label = MakeLabel("Label", "{0}/{1}");
    auto* panel = label->GetGameObject()->AddComponent<AmountPanel>();
    panel->SetLabel(label);
    panel->SetAmount(3, 10);
    EXPECT_EQ(label->GetText(), "3/10");
    // By now the label reads "3/10" and has no placeholders left, so this call works only if the
    // panel kept the format.
    panel->SetAmount(12000, 20000);
    EXPECT_EQ(label->GetText(), "12000/20000") << "plain integers, from the first authored format";
}

TEST_F(AmountPanelsTest, AmountProgressPanelFillsAndWrites) {
    Engine::Text* label = MakeLabel("Label", "{0} of {1}");
    auto* amount = label->GetGameObject()->AddComponent<AmountPanel>();
    amount->SetLabel(label);
    auto* fill = MakeRect(_canvasRect, "Fill", {0, 0}, {200, 20})->GetGameObject()->AddComponent<Engine::Image>();
    auto* panel = _canvasRect->GetGameObject()->AddComponent<AmountProgressPanel>();
    panel->SetParts(fill, amount);
    // 3 of 4 gives a fill of 0.75, and the same call passes both numbers on to the amount panel's
    // label.
    panel->SetAmount(3, 4);
    EXPECT_FLOAT_EQ(fill->FillAmount(), 0.75f);
    EXPECT_EQ(label->GetText(), "3 of 4");
}

TEST_F(AmountPanelsTest, ConsumablesPanelWritesShortFormsInTheAuthoredFormat) {
    ConsumablesAmountPanel* panel = MakeConsumablesPanel("{0}/{1}");
    // Writing the bare "7" first wipes the placeholders from the label, so the two-number call has
    // to use the stored format.
    panel->SetAmount(7);
    EXPECT_EQ(_amountLabel->GetText(), "7") << "the one-number form is the bare number";
    panel->SetAmount(1500, 20000);
    EXPECT_EQ(_amountLabel->GetText(), "1.5k/20k") << "the format captured before the first write";
}

TEST_F(AmountPanelsTest, ConsumablesPanelDoneSwapsTheLabelForTheDoneMark) {
    ConsumablesAmountPanel* panel = MakeConsumablesPanel("{0}", true);
    // Child 0 is the label, child 1 the done mark.
    Engine::GameObject* done = _amountLabel->GetGameObject()->Parent()->ChildAt(1);
    panel->SetDone(true);
    EXPECT_TRUE(done->ActiveSelf());
    EXPECT_FALSE(_amountLabel->GetGameObject()->ActiveSelf());
    panel->SetDone(false);
    EXPECT_FALSE(done->ActiveSelf());
    EXPECT_TRUE(_amountLabel->GetGameObject()->ActiveSelf());
}

TEST_F(AmountPanelsTest, CountUpShowsOnlyWholeNumbersAndEndsOnTheTarget) {
    ConsumablesAmountPanel* panel = MakeConsumablesPanel("{0}");
    panel->SetAmountAnimated(3, false);
    // Holds the distinct texts seen. A jump from 3 to 10 could give two at the most, so more than
    // two proves that values in between were shown.
    std::set<std::string> seen;
    panel->SetAmountAnimated(10, true);
    for (int frame = 0; frame < 15; ++frame) {
        _loop.Step();
        seen.insert(_amountLabel->GetText());
    }
    EXPECT_EQ(_amountLabel->GetText(), "10");
    for (const std::string& text : seen)
        EXPECT_EQ(text.find('.'), std::string::npos) << text;
    EXPECT_GT(seen.size(), 2u) << "it counts, not jumps";
}

TEST_F(AmountPanelsTest, AnimatingToTheSameAmountWritesAtOnceAndPulses) {
    ConsumablesAmountPanel* panel = MakeConsumablesPanel("{0}");
    Engine::Transform* rect = panel->GetTransform();
    panel->SetAmountAnimated(5, false);
    // The text is checked before the loop steps, so it has to be written within the call; the
    // scale is above 1 after one step and back at 1 after three more.
    panel->SetAmountAnimated(5, true);
    EXPECT_EQ(_amountLabel->GetText(), "5");
    _loop.Step();
    EXPECT_GT(rect->LocalScale().x, 1.0f);
    _loop.Step(3);
    EXPECT_FLOAT_EQ(rect->LocalScale().x, 1.0f);
}

TEST_F(AmountPanelsTest, ASecondCountStartsFromTheFirstTarget) {
    ConsumablesAmountPanel* panel = MakeConsumablesPanel("{0}");
    // A longer duration keeps the first count unfinished after two steps, which the assertion
    // below confirms.
    panel->SetChangeDuration(1.0f);
    panel->SetAmountAnimated(0, false);
    panel->SetAmountAnimated(100, true);
    _loop.Step(2);
    ASSERT_NE(_amountLabel->GetText(), "100");
    panel->SetAmountAnimated(200, true);
    _loop.Step();
    // The label was still short of 100 when the second call came. Passing 100 after a single step
    // shows that the new count starts at the old target, not at the number on display.
    EXPECT_GT(std::stoi(_amountLabel->GetText()), 100) << "counts on from the first call's target";
    _loop.Step(12);
    EXPECT_EQ(_amountLabel->GetText(), "200");
}

TEST_F(AmountPanelsTest, AmountColourResetsToTheDefault) {
    ConsumablesAmountPanel* panel = MakeConsumablesPanel("{0}");
    panel->SetAmountColor({0.92f, 0.38f, 0.27f, 1});
    EXPECT_EQ(_amountLabel->GetColor(), Engine::Color(0.92f, 0.38f, 0.27f, 1));
    panel->ResetAmountColor();
    EXPECT_EQ(_amountLabel->GetColor(), Engine::Color::White());
}

} // namespace
} // namespace Tarnvale::Gameplay::Ui::UiTesting
