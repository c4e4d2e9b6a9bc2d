/*
 * Checks that CancelThenDispose brings a cancellation source to its end from whatever state the
 * owner left it in. The table test puts a source in one of five starting states, makes the call
 * and looks at callbacks and flags. The other tests cover null handles, the moment of cancellation
 * and errors thrown by token callbacks. Together they require that a second call is harmless,
 * while a callback's own error still reaches the caller.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/core/Exceptions.h"
#include "game/core/async/CancellationTokenSourceExtension.h"

using Engine::CancellationTokenSource;
using Tarnvale::Utils::CancellationTokenSourceExtension::CancelThenDispose;

namespace {

/// What the owner did to the source before it ends the run.
enum class Before { Nothing, Cancelled, Disposed, CancelledThenDisposed, EndedOnce };

struct EndCase {
    std::string name;
    Before before;
    bool callbackRuns; // whether this call runs the token callback
};

class CancelThenDisposeStates : public testing::TestWithParam<EndCase> {};

} // namespace

TEST(CancelThenDispose, NullDoesNothing) {
    // The cast gives the null a pointer type, so this line tests the raw pointer form; the next
    // two test empty smart pointers.
    EXPECT_NO_THROW(CancelThenDispose(static_cast<CancellationTokenSource*>(nullptr)));
    EXPECT_NO_THROW(CancelThenDispose(std::unique_ptr<CancellationTokenSource>()));
    EXPECT_NO_THROW(CancelThenDispose(std::shared_ptr<CancellationTokenSource>()));
}

TEST_P(CancelThenDisposeStates, EndsCancelledAndDisposedWithoutRaising) {
    CancellationTokenSource cts;
    int callbacks = 0;
    cts.Token().Register([&] { ++callbacks; });
    switch (GetParam().before) {
    case Before::Nothing:
        break;
    case Before::Cancelled:
        cts.Cancel();
        break;
    case Before::Disposed:
        cts.Dispose();
        break;
    case Before::CancelledThenDisposed:
        cts.Cancel();
        cts.Dispose();
        break;
    case Before::EndedOnce:
        // Ends the source through the function under test, so the call below is the second one on
        // the same source.
        CancelThenDispose(&cts);
        break;
    }
    // Some rows run the callback during setup. For already_cancelled the count is 1 before and 1
    // after the call, a difference of 0; for live it goes from 0 to 1.
    const int callbacksBefore = callbacks;

    EXPECT_NO_THROW(CancelThenDispose(&cts));

    EXPECT_EQ(callbacks - callbacksBefore, GetParam().callbackRuns ? 1 : 0);
    EXPECT_TRUE(cts.IsDisposed());
    // A source disposed without being cancelled stays uncancelled: nothing moves it back to live.
    EXPECT_EQ(cts.IsCancellationRequested(), GetParam().before != Before::Disposed);
}

// The callback runs in this call for the live row alone. In the others the source was already
// cancelled or disposed.
INSTANTIATE_TEST_SUITE_P(Rows, CancelThenDisposeStates,
                         testing::Values(EndCase{"live", Before::Nothing, true},
                                         EndCase{"already_cancelled", Before::Cancelled, false},
                                         EndCase{"disposed_elsewhere", Before::Disposed, false},
                                         EndCase{"cancelled_and_disposed_elsewhere", Before::CancelledThenDisposed, false},
                                         EndCase{"called_twice", Before::EndedOnce, false}),
                         [](const auto& info) { return info.param.name; });

TEST(CancelThenDispose, CancelsTheTokenInsideTheCall) {
    CancellationTokenSource cts;
    // The token is taken while the source is live and read after disposal, so it must keep
    // reporting the cancellation.
    auto token = cts.Token();
    CancelThenDispose(&cts);
    EXPECT_TRUE(token.IsCancellationRequested());
}

TEST(CancelThenDispose, ThrowingCallbackReachesTheCallerAfterTheSourceIsDisposed) {
    auto cts = std::make_unique<CancellationTokenSource>();
    std::vector<std::string> journal;
    cts->Token().Register([&] {
        journal.push_back("first");
        throw std::runtime_error("callback failed");
    });
    // Registered after the throwing callback to show that one failure does not keep later
    // callbacks from running.
    cts->Token().Register([&] { journal.push_back("second"); });

    try {
        CancelThenDispose(cts);
        FAIL() << "the callback's error was swallowed";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "callback failed");
        EXPECT_TRUE(cts->IsDisposed());
    }
    EXPECT_EQ(journal, (std::vector<std::string>{"first", "second"}));
    // The pointer is passed without giving up ownership, so the source can be ended again. The
    // callback's error is not raised a second time.
    EXPECT_NO_THROW(CancelThenDispose(cts));
}

TEST(CancelThenDispose, DisposedErrorRaisedByACallbackIsNotMistakenForADisposedSource) {
    CancellationTokenSource cts;
    // The function accepts an already disposed source quietly. Swallowing this exception type from
    // anywhere inside the cancel would also hide a callback's failure about some other object, so
    // the error must come through and the source must still end disposed.
    cts.Token().Register([] { throw Engine::ObjectDisposedException("Widget"); });
    EXPECT_THROW(CancelThenDispose(&cts), Engine::ObjectDisposedException);
    EXPECT_TRUE(cts.IsDisposed());
}
