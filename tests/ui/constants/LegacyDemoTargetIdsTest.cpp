#include "ui/constants/LegacyDemoTargetIds.h"

#include <gtest/gtest.h>

namespace
{
namespace Ids = LegacyDemoTargetIds;

TEST (LegacyDemoTargetIds, RowsOfButtonsCountFromOneWithoutPadding)
{
    EXPECT_EQ (Ids::indexedId (Ids::Button::colorFactoryPresetPrefix, 1), "button.color.factoryPreset1");
    EXPECT_EQ (Ids::indexedId (Ids::Button::colorFactoryPresetPrefix, 10), "button.color.factoryPreset10");
    EXPECT_EQ (Ids::indexedId (Ids::Button::colorUserSlotPrefix, 4), "button.color.userSlot4");
}

TEST (LegacyDemoTargetIds, IdentifiersThatBreakTheUsualFormKeepTheirText)
{
    EXPECT_EQ (Ids::Panel::editor, "editor.main");
    EXPECT_EQ (Ids::Panel::learn, "learn.panel");
    EXPECT_EQ (Ids::Button::learnWalkthroughsTab, "learn.walkthroughsTab");
    EXPECT_EQ (Ids::Button::reset, "button.bottomBar.reset");
    EXPECT_EQ (Ids::Button::essentialsMoodEnergetic, "button.essentials.moodAggressive");
    EXPECT_EQ (Ids::Control::softSafetyType, "control.auto.softSafetyType");
    EXPECT_EQ (Ids::Control::essentialsDrive, "control.essentials.macroSlider1");
    EXPECT_EQ (Ids::Control::pass2IxenThreshold, "control.pass2.ixen.threshold");
    EXPECT_EQ (Ids::Control::factoryDriveMode, "control.factoryDriveMode");
    EXPECT_EQ (Ids::State::convolutionProfileBrowserVisible, "state.convolution.profileBrowserVisible");
}

TEST (LegacyDemoTargetIds, MatchingIsExact)
{
    EXPECT_EQ (Ids::Panel::limiterSlot, "panel.limiterSlot");
    EXPECT_NE (Ids::Panel::limiterSlot, juce::String ("panel.limiterslot"));
}
} // namespace
