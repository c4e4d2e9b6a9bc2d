/*
 * Drives an input field through a click and direct Insert and Backspace calls, then compares its
 * text, caret, label, placeholder and change notices. MakeField builds the widget and subscribes
 * to its value stream, which feeds values. The typing cases share one parameterised body, while a
 * separate test covers a field that is not interactable.
 */
#include "UiFixture.h"

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/rx/IDisposable.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

namespace Engine::UiTest {
namespace {

class InputFieldTest : public UiFixture {
protected:
    // A limit of 0 means no cap: the "letters" case types seven characters under it.
    InputField* MakeField(int limit = 0) {
        Canvas* canvas = MakeCanvas("Form");
        Image* box = MakeImage(canvas, "Code", {0, 0}, {400, 100});
        auto* label = MakeRect(box, "Text")->GetGameObject()->AddComponent<Text>();
        auto* placeholder = MakeRect(box, "Placeholder")->GetGameObject()->AddComponent<Text>();
        placeholder->SetText("Enter code");
        auto* field = box->GetGameObject()->AddComponent<InputField>();
        field->SetTextComponent(label);
        field->SetPlaceholder(placeholder);
        field->SetCharacterLimit(limit);
        // Subscribed after the set-up calls, so nothing they might emit lands in values. The
        // lambda captures this, so the subscription has to end before the fixture does.
        _changes = field->OnValueChangedAsObservable().Subscribe([this](const std::string& v) { values.push_back(v); });
        return field;
    }
    void TearDown() override {
        // Null when a test stops before MakeField has subscribed.
        if (_changes)
            _changes->Dispose();
    }

    std::vector<std::string> values;
    std::shared_ptr<IDisposable> _changes;
};

struct TypingCase {
    std::string name;
    int limit;
    std::vector<std::string> typed; ///< "\b" is a backspace
    std::string text;
    // One notice per call that alters the text, not per character.
    std::size_t changes;
};

std::ostream& operator<<(std::ostream& os, const TypingCase& c) { return os << c.name; }

class InputFieldTyping : public InputFieldTest, public ::testing::WithParamInterface<TypingCase> {};

TEST_P(InputFieldTyping, TypesAtTheCaretAndTellsEachChange) {
    const TypingCase& c = GetParam();
    InputField* field = MakeField(c.limit);
    _driver.Click("Form/Code");
    ASSERT_TRUE(field->IsFocused()) << "a click focuses the field";
    for (const std::string& typed : c.typed) {
        if (typed == "\b")
            field->Backspace();
        else
            field->Insert(typed);
    }
    EXPECT_EQ(field->GetText(), c.text);
    // The caret is compared in bytes: in the limit case it stands at 7, after three two-byte
    // letters and one digit.
    EXPECT_EQ(field->CaretPosition(), c.text.size());
    EXPECT_EQ(field->TextComponent()->GetText(), c.text);
    EXPECT_EQ(field->Placeholder()->Enabled(), c.text.empty());
    EXPECT_EQ(values.size(), c.changes);
}

// With a limit of 4, three Cyrillic letters leave room for one more character, so "12345" adds
// just "1". The expected literal is split before that digit because the hex escape would otherwise
// swallow it.
INSTANTIATE_TEST_SUITE_P(
    Typing, InputFieldTyping,
    ::testing::Values(TypingCase{"letters", 0, {"we", "l", "come"}, "welcome", 3},
                      TypingCase{"backspace_takes_a_whole_character", 0, {"kod", "\xD1\x8B", "\b"}, "kod", 3},
                      TypingCase{"backspace_on_empty_does_nothing", 0, {"\b"}, "", 0},
                      TypingCase{"control_characters_are_dropped", 0, {"a\nb\tc"}, "abc", 1},
                      TypingCase{"the_limit_counts_characters", 4, {"\xD0\xBA\xD0\xBE\xD0\xB4", "12345"}, "\xD0\xBA\xD0\xBE\xD0\xB4" "1", 2},
                      TypingCase{"nothing_kept_tells_nothing", 2, {"ab", "c"}, "ab", 1}),
    [](const auto& info) { return info.param.name; });

TEST_F(InputFieldTest, ADisabledFieldTakesNoTypingButItsTextCanBeSet) {
    InputField* field = MakeField();
    field->SetInteractable(false);
    field->Insert("abc");
    EXPECT_EQ(field->GetText(), "");
    field->Focus();
    EXPECT_FALSE(field->IsFocused());
    field->SetText("set");
    field->SetTextWithoutNotify("quiet");
    EXPECT_EQ(field->GetText(), "quiet");
    // Insert was refused and SetTextWithoutNotify is silent, so the single notice comes from
    // SetText.
    EXPECT_EQ(values, (std::vector<std::string>{"set"}));
    field->GetGameObject()->SetActive(false);
    EXPECT_EQ(InputField::Focused(), nullptr);
}

} // namespace
} // namespace Engine::UiTest
