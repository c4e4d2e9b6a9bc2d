/*
 * Checks that publishing values and stepping frames allocate nothing once the subscriptions are
 * set up. The counter is therefore created after the chains are built and have carried a first
 * value or frame.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/async/PlayerLoop.h"
#include "engine/rx/EveryUpdate.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subject.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/CountingNew.h"

namespace Engine {
namespace {

using Tarnvale::Testing::AllocationCounter;

TEST(RxAllocations, PublishingThroughSubjectsOperatorsAndPropertiesAllocatesNothing) {
    // Without active counting, the zero expected below would prove nothing.
    ASSERT_TRUE(AllocationCounter::IsCounting());
    Subject<int> subject;
    ReactiveProperty<int> property(0);
    int sum = 0;
    auto a = subject.AsObservable().Where([](int v) { return v > 0; }).Select([](int v) { return v * 2; }).Skip(1).Subscribe(
        [&](int v) { sum += v; });
    auto b = subject.AsObservable().Pairwise().Subscribe([&](const Pair<int>& p) { sum += p.Current - p.Previous; });
    auto c = property.Subscribe([&](int v) { sum += v; });
    // This value goes through before counting starts: Skip(1) drops it and Pairwise keeps it as
    // the previous one.
    subject.OnNext(1);
    AllocationCounter counter;
    for (int i = 2; i < 100; ++i) {
        subject.OnNext(i);
        property.SetValue(i);
    }
    EXPECT_EQ(counter.Count(), 0u);
    EXPECT_GT(sum, 0);
}

TEST(RxAllocations, EveryUpdateFramesAllocateNothing) {
    PlayerLoop loop;
    std::int64_t last = -1;
    auto sub = EveryUpdate(&loop).Subscribe([&](std::int64_t n) { last = n; });
    loop.Step(0.1f);
    AllocationCounter counter;
    for (int i = 0; i < 50; ++i)
        loop.Step(0.1f);
    EXPECT_EQ(counter.Count(), 0u);
    // One frame before the counter and 50 after it make 51, numbered 0 to 50.
    EXPECT_EQ(last, 50);
    sub->Dispose();
}

} // namespace
} // namespace Engine
