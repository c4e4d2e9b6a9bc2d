/*
 * Checks what is disposed, in which order and how often when a CompositeDisposable is cleared,
 * disposed or destroyed. BagFixture's Item makes a disposable that writes its id into disposed, so
 * order and repeats can be read from that list.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Subject.h"

namespace Engine {
namespace {

struct BagFixture : testing::Test {
    std::vector<int> disposed;
    DisposablePtr Item(int id) {
        return Disposable::Create([this, id] { disposed.push_back(id); });
    }
};

TEST_F(BagFixture, ClearDisposesItemsInOrderAndKeepsTheBagOpen) {
    CompositeDisposable bag;
    bag.Add(Item(1));
    bag.Add(Item(2));
    bag.Clear();
    EXPECT_EQ(disposed, (std::vector<int>{1, 2}));
    // Had Clear closed the bag, item 3 would be disposed right here.
    bag.Add(Item(3));
    EXPECT_EQ(disposed.size(), 2u);
    EXPECT_EQ(bag.Count(), 1u);
    EXPECT_FALSE(bag.IsDisposed());
}

TEST_F(BagFixture, AddingToADisposedBagDisposesAtOnce) {
    CompositeDisposable bag;
    bag.Dispose();
    bag.Add(Item(7));
    EXPECT_EQ(disposed, std::vector<int>{7});
    EXPECT_EQ(bag.Count(), 0u);
}

TEST_F(BagFixture, DestroyingTheBagDisposesItsItems) {
    {
        CompositeDisposable bag;
        bag.Add(Item(1));
    }
    EXPECT_EQ(disposed, std::vector<int>{1});
}

TEST_F(BagFixture, ItemDisposingTheBagAgainIsHarmless) {
    CompositeDisposable bag;
    // The action calls back into the Dispose that is running it; item 2 must still be disposed
    // exactly once.
    bag.Add(Disposable::Create([&] { bag.Dispose(); }));
    bag.Add(Item(2));
    bag.Dispose();
    EXPECT_EQ(disposed, std::vector<int>{2});
}

TEST_F(BagFixture, AFailingItemDoesNotStopTheOthers) {
    CompositeDisposable bag;
    bag.Add(Disposable::Create([] { throw InvalidOperationException("dispose failed"); }));
    bag.Add(Item(2));
    // The exception reaches the caller, but item 2 is disposed all the same.
    EXPECT_THROW(bag.Dispose(), InvalidOperationException);
    EXPECT_EQ(disposed, std::vector<int>{2});
}

TEST_F(BagFixture, CreateRunsItsActionOnce) {
    auto item = Item(1);
    item->Dispose();
    item->Dispose();
    EXPECT_EQ(disposed, std::vector<int>{1});
}

TEST(AddTo, SubscriptionEndsWithItsOwnersBag) {
    Subject<int> subject;
    CompositeDisposable bag;
    int count = 0;
    // The bag holds the subscription, so the returned handle can be dropped.
    AddTo(subject.Subscribe([&](int) { ++count; }), bag);
    subject.OnNext(1);
    bag.Dispose();
    subject.OnNext(2);
    EXPECT_EQ(count, 1);
}

} // namespace
} // namespace Engine
