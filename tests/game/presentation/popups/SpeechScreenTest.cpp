/*
 * Drives the speech bubble through its whole life: fade in, hold, fade out, callback. The fixture
 * builds the bubble from scene objects and puts a localization package and service over tables in
 * memory, which a test can hold back to keep a text pending. Each test starts localization first,
 * then calls Show and steps the loop by seconds, reading the label, the font, the group's alpha
 * and the callback counters.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/localization/LocalizationSettings.h"
#include "engine/localization/LocalizedString.h"
#include "engine/ui/CanvasGroup.h"
#include "game/localization/DynamicLocalizationBinding.h"
#include "game/localization/LocaleFontsData.h"
#include "game/localization/LocalizationService.h"
#include "game/presentation/popups/SpeechScreen.h"
#include "game/presentation/popups/SpeechScreenAnimation.h"
#include "tests/game/localization/LocalizationFixture.h"
#include "tests/game/presentation/PresentationFixture.h"

namespace Tarnvale::Gameplay::Ui::UiTesting {
namespace {

using Localization::Testing::FakeLevelReloader;
using Localization::Testing::MemoryPersistence;

/// A bubble built by code over English and Russian tables in memory (fonts "DejaVuSans" and
/// "FreeSans"), Russian selected; frames of 1/8 s, so the fades land on frames.
class SpeechFixture : public PresentationFixture {
protected:
    // An eighth is exact in binary, so sums of frames carry no rounding error; a fade of 0.5 s
    // takes four frames.
    static constexpr float kFrame = 0.125f;
    static constexpr float kFade = 0.5f;

    SpeechFixture() : PresentationFixture(kFrame) {
        // The Russian text differs from both the English one and the key, so a label reading
        // "Privet" can only have come from the Russian table.
        _tables->Table("en", "English").Set("UI", "Hi", "Hello");
        _tables->Table("ru", "Russian").Set("UI", "Hi", "Privet");
        _fonts->SetLocalizationIdText(Localization::Testing::kLocalizationIdGuid);
        _fonts->SetLocaleFonts({{"en", "DejaVuSans"}, {"ru", "FreeSans"}});
    }
    // The service goes first, while the package is still current. The current pointer is then
    // cleared, because it does not own the package, which is freed with the members.
    ~SpeechFixture() override {
        _service.reset();
        Engine::LocalizationSettings::SetCurrent(nullptr);
    }

    void SetUp() override {
        PresentationFixture::SetUp();
        Engine::GameObject* object = MakeRect(_canvasRect, "Speech", {0, 0}, {640, 120})->GetGameObject();
        _speech = object->AddComponent<SpeechScreen>();
        auto* animation = object->AddComponent<SpeechScreenAnimation>();
        Engine::RectTransform* bubble = MakeRect(object->GetTransform(), "Bubble", {0, 0}, {200, 80});
        _group = bubble->GetGameObject()->AddComponent<Engine::CanvasGroup>();
        bubble->GetGameObject()->AddComponent<Engine::Image>();
        _label = MakeRect(bubble, "Label", {0, 0}, {136, 40})->GetGameObject()->AddComponent<Engine::Text>();
        animation->SetParts(bubble->GetGameObject(), _group, kFade, Engine::Ease::OutQuad);
        _speech->SetParts(bubble, _label, animation);
        // The bubble starts switched off, so a test that finds it on knows that Show did it.
        bubble->GetGameObject()->SetActive(false);
    }

    /// Makes the package and the service; `held` keeps the Russian tables loading.
    void StartLocalization(bool held = false) {
        // The hold comes before the package exists, so no Russian look-up can finish ahead of it.
        if (held)
            _tables->Hold("ru");
        _package = std::make_shared<Engine::LocalizationSettings>(
            std::vector<Engine::Locale>{Engine::Locale("en", "English"), Engine::Locale("ru", "Russian")}, _tables);
        // The package is made current and its locale chosen before the service is built, so the
        // service starts with Russian already selected.
        Engine::LocalizationSettings::SetCurrent(_package.get());
        _package->SetSelectedLocale(*_package->FindLocale("ru"));
        _service = std::make_unique<Localization::LocalizationService>(
            std::make_shared<MemoryPersistence>(), std::make_shared<FakeLevelReloader>(), _package, _fonts);
    }
    // Rounds to whole frames: 3 s is 24 steps.
    void StepSeconds(float seconds) { _loop.Step(static_cast<int>(seconds / kFrame + 0.5f)); }
    // The callback keeps a reference, so the counter must outlive any bubble that can still call
    // it.
    std::function<void()> Count(int& counter) {
        return [&counter] { ++counter; };
    }

    std::shared_ptr<Testing::ControlledTableSource> _tables = std::make_shared<Testing::ControlledTableSource>();
    std::shared_ptr<Localization::LocaleFontsData> _fonts = std::make_shared<Localization::LocaleFontsData>();
    std::shared_ptr<Engine::LocalizationSettings> _package;
    std::unique_ptr<Localization::LocalizationService> _service;
    SpeechScreen* _speech = nullptr;
    Engine::CanvasGroup* _group = nullptr;
    Engine::Text* _label = nullptr;
};

TEST_F(SpeechFixture, APlainBubbleFadesInHoldsFadesOutAndCallsBackOnceAtItsEnd) {
    StartLocalization();
    int callbacks = 0;
    _speech->Show(3.0f, "Bring wood to the sawmill", Count(callbacks));
    EXPECT_TRUE(_speech->GetGameObject()->ActiveSelf()) << "a plain text shows at once";
    EXPECT_EQ(_label->GetText(), "Bring wood to the sawmill");
    EXPECT_EQ(_label->FontName(), "FreeSans") << "with the selected locale's font";
    // The bubble is already on but fully transparent; its fade begins with the frames that follow.
    EXPECT_FLOAT_EQ(_group->Alpha(), 0.0f);

    struct Point {
        float at;
        float alpha;
        int callbacks;
    };
    float now = 0.0f;
    // The 3 s include both fades: in until 0.5, hold until 2.5, out until 3.0. The callback comes
    // with the end of the fade-out, and the point at 4.0 shows that it does not come again.
    for (const Point& point : {Point{0.5f, 1, 0}, Point{1.5f, 1, 0}, Point{2.5f, 1, 0}, Point{3.0f, 0, 1}, Point{4.0f, 0, 1}}) {
        StepSeconds(point.at - now);
        now = point.at;
        EXPECT_NEAR(_group->Alpha(), point.alpha, 1e-5f) << "at " << now << " s";
        EXPECT_EQ(callbacks, point.callbacks) << "at " << now << " s";
    }
    // Child 0 is the bubble built in SetUp, the object given to the animation as its first part.
    EXPECT_FALSE(_speech->Animation()->GetGameObject()->GetTransform()->GetChild(0)->GetGameObject()->ActiveSelf())
        << "the show root goes off at the end";
}

TEST_F(SpeechFixture, ALocalizedBubbleStaysHiddenWhileItsTextIsPendingThenShowsWithTheLocalesFont) {
    StartLocalization(true);
    Localization::DynamicLocalizationBinding hi(Engine::LocalizedString("UI", "Hi"));
    int callbacks = 0;
    _speech->Show(3.0f, hi, "Hi", Count(callbacks));
    // Some frames pass with the table held, so the bubble has had the chance to appear too early.
    _loop.Step(3);
    EXPECT_FALSE(_speech->GetGameObject()->ActiveSelf()) << "invisible while the look-up is pending";

    // One frame after the release is enough for the text to arrive and the bubble to show.
    _tables->Release("ru");
    _loop.Step();
    EXPECT_TRUE(_speech->GetGameObject()->ActiveSelf());
    // The table's text is used, not the "Hi" passed along as fallback.
    EXPECT_EQ(_label->GetText(), "Privet");
    EXPECT_EQ(_label->FontName(), "FreeSans");
    StepSeconds(3.0f);
    EXPECT_EQ(callbacks, 1);
}

TEST_F(SpeechFixture, ASecondShowKillsTheFirstAndStartsOver) {
    StartLocalization();
    int first = 0;
    int second = 0;
    _speech->Show(3.0f, "One", Count(first));
    StepSeconds(1.0f);
    _speech->Show(3.0f, "Two", Count(second));
    EXPECT_FLOAT_EQ(_group->Alpha(), 0.0f) << "the new bubble starts from nothing";
    StepSeconds(2.5f);
    EXPECT_NEAR(_group->Alpha(), 1.0f, 1e-5f) << "the first bubble's fade-out never runs";
    StepSeconds(0.5f);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(first, 0);
}

TEST_F(SpeechFixture, ABubbleWithoutACallbackIsRefused) {
    StartLocalization();
    // `{}` makes an empty callback, and Show throws at the call rather than when the bubble ends.
    EXPECT_THROW(_speech->Show(3.0f, "Hi", {}), Engine::ArgumentNullException);
}

} // namespace
} // namespace Tarnvale::Gameplay::Ui::UiTesting
