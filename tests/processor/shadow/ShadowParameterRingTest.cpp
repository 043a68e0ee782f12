/*
 * Checks the ring that carries parameter records to a shadow. A push into a full ring is refused,
 * and a drain empties the ring, leaves the newest accepted record in the target and returns false
 * when nothing was waiting.
 */
#include "processor/shadow/ShadowParameterRing.h"

#include <gtest/gtest.h>

#include <memory>

TEST (ShadowParameterRing, NewestRecordWinsAndAFullRingSkips)
{
    auto ring = std::make_unique<ShadowParameterRing>();
    auto record = std::make_unique<MultibandParameterSnapshot>();
    auto received = std::make_unique<MultibandParameterSnapshot>();

    EXPECT_FALSE (ring->drainInto (*received));

    int accepted = 0;
    for (int i = 1; i <= 10; ++i)
    {
        record->input = (float) i;
        accepted += ring->push (*record) ? 1 : 0;
    }
    // One slot fewer than the capacity can be filled. The records beyond that are refused and do
    // not replace older ones, so the drained input equals the number accepted.
    EXPECT_EQ (accepted, (int) ShadowParameterRing::capacity - 1);

    ASSERT_TRUE (ring->drainInto (*received));
    EXPECT_EQ (received->input.load(), (float) accepted);
    EXPECT_FALSE (ring->drainInto (*received));

    record->input = 42.0f;
    ring->push (*record);
    ring->clear();
    EXPECT_FALSE (ring->drainInto (*received));
}

// Every field of every kind travels: a field the copy missed would leave the shadow on a stale setting.
TEST (ShadowParameterRing, RecordsArriveWithEveryField)
{
    auto ring = std::make_unique<ShadowParameterRing>();
    auto record = std::make_unique<MultibandParameterSnapshot>();
    auto received = std::make_unique<MultibandParameterSnapshot>();

    const auto fields = MultibandParameterSnapshot::getFields();
    // Neighbouring fields get different values, such as 1, 3, 1, 5 for the first four, and none is
    // zero.
    const auto valueFor = [] (size_t index) { return index % 2 == 0 ? 1.0f : (float) (index + 2); };
    for (size_t i = 0; i < fields.size(); ++i)
        record->store (fields[i], valueFor (i));

    // One waiting record and several: the second round also has to pass over the older ones.
    for (auto pushes : { 1, 3 })
    {
        // A fresh target each round, so fields copied in the first cannot hide a gap in the
        // second.
        received = std::make_unique<MultibandParameterSnapshot>();
        for (int p = 0; p < pushes; ++p)
            ASSERT_TRUE (ring->push (*record));
        ASSERT_TRUE (ring->drainInto (*received));

        for (size_t i = 0; i < fields.size(); ++i)
        {
            const auto& f = fields[i];
            if (f.floatMember != nullptr)
                EXPECT_EQ (((*received).*f.floatMember).load(), ((*record).*f.floatMember).load()) << f.id;
            else if (f.intMember != nullptr)
                EXPECT_EQ (((*received).*f.intMember).load(), ((*record).*f.intMember).load()) << f.id;
            else
                EXPECT_EQ (((*received).*f.flagMember).load(), ((*record).*f.flagMember).load()) << f.id;
        }
    }
}
