#include "processor/IXENLimiterAudioProcessor.h"

#include <gtest/gtest.h>

TEST (ProcessorLifecycle, TwoProcessorsLiveAndDieInOneProcess)
{
    auto first = std::make_unique<IXENLimiterAudioProcessor>();
    auto second = std::make_unique<IXENLimiterAudioProcessor>();
    EXPECT_EQ (first->getTotalNumInputChannels(), 2);
    second.reset();
    first.reset();
}
