#include "BackgroundTestSupport.h"

#include "ui/backgrounds/AtmosphericBackgroundTesk.h"
#include "ui/constants/TemplateConstantsV2.h"

#include <gtest/gtest.h>

namespace
{
using namespace background_test;
namespace A = TemplateConstantsV2::Atmospheric;
namespace B = TemplateConstantsV2::AtmosphericB;

// The themeable slots the orbs read, with the fixed grey values of the twin.
struct SlotSwap
{
    SlotSwap()
    {
        for (size_t i = 0; i < slots.size(); ++i)
        {
            saved[i] = *slots[i];
            *slots[i] = *greys[i];
        }
    }

    ~SlotSwap()
    {
        for (size_t i = 0; i < slots.size(); ++i)
            *slots[i] = saved[i];
    }

    std::array<juce::Colour*, 15> slots { &A::BASE, &A::RADIAL_LARGE, &A::RADIAL_MEDIUM_1, &A::RADIAL_MEDIUM_2, &A::RADIAL_SMALL,
                                          &A::RADIAL_ROAM, &A::RADIAL_UPPER_1, &A::RADIAL_UPPER_2, &A::DODGE_PRIMARY,
                                          &A::DODGE_SECONDARY, &A::OVERLAY_GRAD_1, &A::OVERLAY_GRAD_2, &A::WAVY_SET_0,
                                          &A::WAVY_SET_1, &A::WAVY_SET_2 };
    std::array<const juce::Colour*, 15> greys { &B::BASE, &B::RADIAL_LARGE, &B::RADIAL_MEDIUM_1, &B::RADIAL_MEDIUM_2, &B::RADIAL_SMALL,
                                                &B::RADIAL_ROAM, &B::RADIAL_UPPER_1, &B::RADIAL_UPPER_2, &B::DODGE_PRIMARY,
                                                &B::DODGE_SECONDARY, &B::OVERLAY_GRAD_1, &B::OVERLAY_GRAD_2, &B::WAVY_SET_0,
                                                &B::WAVY_SET_1, &B::WAVY_SET_2 };
    std::array<juce::Colour, 15> saved;
};

TEST (AtmosphericBackground, GreyTwinDrawsThePlainPictureWithTheGreyColours)
{
    for (const auto phase : { 0.0f, 0.37f, 12.5f })
    {
        SCOPED_TRACE (phase);
        AtmosphericBackgroundTesk twin (true);
        twin.setSize (400, 180);
        twin.setAnimationPhase (phase);
        const auto grey = render (twin);

        const SlotSwap swap;
        AtmosphericBackground plain (true);
        plain.setSize (400, 180);
        plain.setAnimationPhase (phase);
        EXPECT_TRUE (samePixels (render (plain), grey));
    }
}

TEST (AtmosphericBackground, StillInstanceShowsTheFirstFrameWhateverPauseAndResumeSay)
{
    AtmosphericBackground style (true);
    style.setSize (200, 150);
    const auto first = render (style);

    style.resumeAnimation();
    EXPECT_EQ (style.getTickIntervalMs(), 0);
    pumpMessages();
    EXPECT_EQ (style.getAnimationPhase(), 0.0f);
    EXPECT_TRUE (samePixels (render (style), first));
}
} // namespace
