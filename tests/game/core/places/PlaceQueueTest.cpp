/*
 * Drives a small PlaceQueue through filling, dequeuing and capacity changes. A queue that has no
 * slot to give answers with null rather than an exception, so the refusals are checked as null
 * results. A slot counts as empty when its own data says so, here when `guest` is 0, and the tests
 * fill and free slots just by writing that number.
 */
#include <gtest/gtest.h>

#include "game/core/places/PlaceQueue.h"

using Tarnvale::Utils::IPlaceQueueItemData;
using Tarnvale::Utils::PlaceQueue;

namespace {

struct Seat final : IPlaceQueueItemData {
    int guest = 0;
    bool IsEmpty() const override { return guest == 0; }
};

} // namespace

TEST(PlaceQueue, EnqueuesUpToItsCapacityAndReindexesAfterADequeue) {
    PlaceQueue<Seat> queue(2);
    EXPECT_EQ(queue.GetFirst(), nullptr);
    EXPECT_EQ(queue.Dequeue(), nullptr);
    auto first = queue.EnqueueEmpty();
    auto second = queue.EnqueueEmpty();
    EXPECT_EQ(first->Index(), 0);
    EXPECT_EQ(second->Index(), 1);
    EXPECT_EQ(queue.EnqueueEmpty(), nullptr);

    EXPECT_EQ(queue.Dequeue(), first);
    // Indexes follow the position in the queue: with the front gone, the second slot moves from 1
    // to 0 and the next enqueued one gets 1 again.
    EXPECT_EQ(second->Index(), 0);
    EXPECT_EQ(queue.GetFirst(), second);
    EXPECT_EQ(queue.EnqueueEmpty()->Index(), 1);
    EXPECT_EQ(queue.Count(), 2);
}

TEST(PlaceQueue, GetOrEnqueueEmptyReusesAnEmptySlotAndRefusesWhenFull) {
    PlaceQueue<Seat> queue(2);
    auto a = queue.GetOrEnqueueEmpty();
    EXPECT_EQ(queue.GetOrEnqueueEmpty(), a); // still empty: handed out again
    a->Data().guest = 1;
    auto b = queue.GetOrEnqueueEmpty();
    EXPECT_NE(b, a);
    b->Data().guest = 2;
    EXPECT_EQ(queue.GetEmpty(), nullptr);
    EXPECT_EQ(queue.GetOrEnqueueEmpty(), nullptr);
    a->Data().guest = 0;
    EXPECT_EQ(queue.GetOrEnqueueEmpty(), a);
}

TEST(PlaceQueue, ACapacityLoweredBelowTheCountTakesNoMoreSlots) {
    PlaceQueue<Seat> queue(3);
    queue.EnqueueEmpty();
    queue.EnqueueEmpty();
    // Two slots stay queued over a capacity of 1. One dequeue leaves 1 of 1, which is still full,
    // and only the second makes room.
    queue.SetCapacity(1);
    EXPECT_EQ(queue.EnqueueEmpty(), nullptr);
    queue.Dequeue();
    EXPECT_EQ(queue.EnqueueEmpty(), nullptr);
    queue.Dequeue();
    EXPECT_NE(queue.EnqueueEmpty(), nullptr);
    EXPECT_EQ(queue.GetAll().size(), 1u);
}
