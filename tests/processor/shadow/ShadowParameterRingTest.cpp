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
    EXPECT_EQ (accepted, (int) ShadowParameterRing::capacity - 1);

    ASSERT_TRUE (ring->drainInto (*received));
    EXPECT_EQ (received->input.load(), (float) accepted);
    EXPECT_FALSE (ring->drainInto (*received));

    record->input = 42.0f;
    ring->push (*record);
    ring->clear();
    EXPECT_FALSE (ring->drainInto (*received));
}
