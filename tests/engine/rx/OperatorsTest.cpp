/*
 * Runs the stream operators over hand-fed subjects and compares what comes out with an expected
 * list. Most tests attach a Recorder, which writes items, errors and completion as text into one
 * vector, so content and order are checked together. Others count calls or ask HasObservers, to
 * see whether ending or disposing a chain also detaches it from its source.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/rx/Subject.h"

namespace Engine {
namespace {

/// Records what a stream delivers, as text, so a test compares one list.
template <typename T>
struct Recorder {
    std::vector<std::string> events;
    DisposablePtr subscription;

    void Attach(const Observable<T>& stream) {
        // The handlers capture this, so the recorder must stay at its address for as long as the
        // stream can deliver.
        subscription = stream.Subscribe([this](const T& v) { events.push_back(ToText(v)); },
                                        [this](std::exception_ptr e) {
                                            // An exception_ptr gives no access to its message, so
                                            // it is thrown again and caught to read what().
                                            // Something not derived from std::exception would
                                            // leave this handler.
                                            try {
                                                std::rethrow_exception(e);
                                            } catch (const std::exception& error) {
                                                events.push_back(std::string("error:") + error.what());
                                            }
                                        },
                                        [this] { events.push_back("done"); });
    }

    static std::string ToText(int v) { return std::to_string(v); }
    static std::string ToText(const std::string& v) { return v; }
    // Written as previous>current, so the neighbours 1 and 2 become "1>2".
    static std::string ToText(const Pair<int>& p) {
        return std::to_string(p.Previous) + ">" + std::to_string(p.Current);
    }
};

using Events = std::vector<std::string>;

TEST(Operators, WhereSelectSkipChain) {
    Subject<int> source;
    Recorder<std::string> out;
    out.Attach(source.AsObservable()
                   .Where([](int v) { return v % 2 == 0; })
                   .Skip(1)
                   .Select([](int v) { return "x" + std::to_string(v); }));
    // Where lets 2, 4 and 6 through, Skip drops the 2, and Select makes x4 and x6. The order of
    // the chain matters: skipping first would drop the 1 and let x2 appear.
    for (int v = 1; v <= 6; ++v)
        source.OnNext(v);
    source.OnCompleted();
    EXPECT_EQ(out.events, (Events{"x4", "x6", "done"}));
}

TEST(Operators, ThrowingPredicateEndsTheSubscriptionWithItsError) {
    Subject<int> source;
    Recorder<int> out;
    out.Attach(source.AsObservable().Where([](int v) {
        if (v == 2)
            throw InvalidOperationException("bad item");
        return true;
    }));
    source.OnNext(1);
    source.OnNext(2);
    // The predicate threw on 2, which went to the error handler and not out of OnNext. By now the
    // chain is detached, so 3 leaves no event.
    source.OnNext(3);
    EXPECT_EQ(out.events, (Events{"1", "error:bad item"}));
    EXPECT_FALSE(source.HasObservers());
}

TEST(Operators, PairwiseHandsOutNeighbours) {
    Subject<int> source;
    Recorder<Pair<int>> out;
    out.Attach(source.AsObservable().Pairwise());
    // Three items make two pairs, because the first has no predecessor and produces nothing by
    // itself.
    for (int v : {1, 2, 5})
        source.OnNext(v);
    EXPECT_EQ(out.events, (Events{"1>2", "2>5"}));
}

TEST(Operators, FirstTakesOneMatchingItemThenDetaches) {
    Subject<int> source;
    Recorder<int> out;
    out.Attach(source.AsObservable().First([](int v) { return v > 1; }));
    // 1 fails the predicate, 2 is delivered and followed at once by completion, and 3 finds no
    // observer left.
    for (int v : {1, 2, 3})
        source.OnNext(v);
    EXPECT_EQ(out.events, (Events{"2", "done"}));
    EXPECT_FALSE(source.HasObservers());
}

TEST(Operators, FirstOnAnEmptyStreamFails) {
    Subject<int> source;
    Recorder<int> out;
    out.Attach(source.AsObservable().First());
    source.OnCompleted();
    EXPECT_EQ(out.events, (Events{"error:Sequence contains no elements."}));
}

TEST(Operators, MergeInterleavesAndCompletesAfterTheLastSource) {
    Subject<int> a, b;
    Recorder<int> out;
    out.Attach(a.AsObservable().Merge(b.AsObservable()));
    a.OnNext(1);
    b.OnNext(2);
    a.OnCompleted();
    // One source has ended, but the merged stream must stay open for the other; "done" may appear
    // after b completes as well.
    b.OnNext(3);
    EXPECT_EQ(out.events, (Events{"1", "2", "3"}));
    b.OnCompleted();
    EXPECT_EQ(out.events, (Events{"1", "2", "3", "done"}));
}

TEST(Operators, MergeFailsWithTheFirstErrorAndDetachesFromTheOthers) {
    Subject<int> a, b;
    Recorder<int> out;
    out.Attach(Observable<int>::Merge({a.AsObservable(), b.AsObservable()}));
    a.OnError(std::make_exception_ptr(InvalidOperationException("a failed")));
    // The error from a has ended the merged stream and its subscription to b, so this item goes
    // nowhere.
    b.OnNext(1);
    EXPECT_EQ(out.events, (Events{"error:a failed"}));
    EXPECT_FALSE(b.HasObservers());
}

TEST(Operators, MergeKeepsRunningWhenTheHandleIsDropped) {
    Subject<int> a, b;
    int count = 0;
    (void)a.AsObservable().Merge(b.AsObservable()).Subscribe([&](int) { ++count; });
    // The handle was discarded above, yet both sources still deliver: dropping a handle is not the
    // same as disposing it.
    a.OnNext(1);
    b.OnNext(2);
    EXPECT_EQ(count, 2);
}

TEST(Operators, DisposingTheChainDetachesFromTheSource) {
    Subject<int> source;
    int count = 0;
    auto sub = source.AsObservable().Where([](int) { return true; }).Select([](int v) { return v; }).Subscribe(
        [&](int) { ++count; });
    source.OnNext(1);
    // Disposing the outermost handle must work back through Select and Where to the subject, so 2
    // is not counted.
    sub->Dispose();
    source.OnNext(2);
    EXPECT_EQ(count, 1);
    EXPECT_FALSE(source.HasObservers());
}

TEST(Operators, CreateIgnoresCallsAfterTheEnd) {
    auto stream = Observable<int>::Create([](std::shared_ptr<IObserver<int>> observer) {
        // The callback emits before it has returned its disposable, so the end cannot be enforced
        // by disposing that; the 2 sent after OnCompleted has to be dropped on its way to the
        // recorder.
        observer->OnNext(1);
        observer->OnCompleted();
        observer->OnNext(2);
        return Disposable::Empty();
    });
    Recorder<int> out;
    out.Attach(stream);
    EXPECT_EQ(out.events, (Events{"1", "done"}));
}

TEST(Operators, ErrorWithoutHandlerThroughAChainIsRaisedAgain) {
    Subject<int> source;
    auto sub = source.AsObservable().Select([](int v) { return v * 2; }).Subscribe([](int) {});
    // The subscriber gave no error handler, so the error travels through Select and comes back out
    // of the publisher's own OnError call.
    EXPECT_THROW(source.OnError(std::make_exception_ptr(InvalidOperationException("boom"))),
                 InvalidOperationException);
}

} // namespace
} // namespace Engine
