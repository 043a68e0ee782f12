/*
 * Pins down where a column puts its knobs, toggles and custom rows, and which heights it asks for.
 * Rows stack upwards from 10 pixels above the bottom edge, in the order that puts the last added
 * lowest, or by the ids in rowOrder and secondRowOrder with the first id lowest. The layout tests
 * add rows and fill the lists before calling setSize, because the size change is what triggers the
 * layout.
 */
#include "ui/widgets/InnerColumnComponent.h"

#include <gtest/gtest.h>

class InnerColumnTest : public ::testing::Test
{
protected:
    // The raw pointer is taken before the move, since the column receives ownership; it stays good
    // while the column keeps the knob.
    RotaryKnobContainer* addKnob (const juce::String& id)
    {
        auto knob = std::make_unique<RotaryKnobContainer> (id);
        auto* raw = knob.get();
        column.addKnob (std::move (knob), id);
        return raw;
    }

    ToggleButtonContainer* addToggle (const juce::String& id)
    {
        auto toggle = std::make_unique<ToggleButtonContainer> (id);
        auto* raw = toggle.get();
        column.addToggle (std::move (toggle), id);
        return raw;
    }

    InnerColumnComponent column;
};

TEST_F (InnerColumnTest, DefaultOrderStacksFromTheBottomUp)
{
    auto* first = addKnob ("attack");
    auto* second = addKnob ("release");
    auto* toggle = addToggle ("auto_rel");
    column.setSize (100, 400);

    // The toggle ends at 390 and each row above ends 6 higher than the last one starts: 350 - 6 =
    // 344, then 244 - 6 = 238.
    EXPECT_EQ (toggle->getBounds(), juce::Rectangle<int> (5, 350, 90, 40));
    EXPECT_EQ (second->getBounds(), juce::Rectangle<int> (5, 244, 70, 100));
    EXPECT_EQ (first->getBounds(), juce::Rectangle<int> (5, 138, 70, 100));
    EXPECT_EQ (first->dialHeight, 70);
    EXPECT_EQ (first->labelHeight, 25);
    EXPECT_EQ (column.getPreferredHeight(), 262);
}

TEST_F (InnerColumnTest, AtItsPreferredHeightTheTopKnobKeepsAFullBox)
{
    auto* first = addKnob ("attack");
    auto* second = addKnob ("release");
    addToggle ("auto_rel");
    column.setSize (100, column.getPreferredHeight());

    // Counting up from 252, the top knob would span 0 to 100. It is held at the top margin of 5
    // with its full height, so it ends at 105 and the gap to 106 shrinks to 1.
    EXPECT_EQ (first->getBounds(), juce::Rectangle<int> (5, 5, 70, 100));
    EXPECT_EQ (second->getY() - first->getBottom(), 1);
}

TEST_F (InnerColumnTest, EmptyColumnWantsItsMarginsOrTheMinimum)
{
    EXPECT_EQ (column.getPreferredHeight(), 10);
    column.minimumHeight = 300;
    EXPECT_EQ (column.getPreferredHeight(), 300);
}

TEST_F (InnerColumnTest, NullRowsAreIgnored)
{
    column.addKnob (nullptr, "x");
    column.addToggle (nullptr, "y");
    EXPECT_EQ (column.getNumChildComponents(), 0);
    EXPECT_EQ (column.getHeightForParameterId ("x"), 0);
}

TEST_F (InnerColumnTest, OrderedListSkipsUnknownIdsAndWidensTheGapAfterTheGlobalLabel)
{
    juce::Component label;
    auto* a = addKnob ("a");
    auto* b = addKnob ("b");
    column.addCustomComponent (label, "global_label", 20);
    column.rowOrder = { "a", "missing", "global_label", "b" };
    column.setSize (100, 400);

    // The unknown id takes neither room nor gap: a spans 290 to 390, the label 264 to 284, and b
    // ends at 252.
    EXPECT_EQ (a->getBottom(), 390);
    EXPECT_EQ (a->getY() - label.getBottom(), 6);
    EXPECT_EQ (label.getY() - b->getBottom(), 12);
    EXPECT_EQ (label.getHeight(), 20);
}

TEST_F (InnerColumnTest, AKnobAndAToggleUnderOneIdPlaceTheKnob)
{
    auto* knob = addKnob ("shared");
    auto* toggle = addToggle ("shared");
    // Marker bounds that must survive the layout, which shows that the toggle was not placed.
    toggle->setBounds (1, 2, 3, 4);
    column.rowOrder = { "shared" };
    column.setSize (100, 400);

    EXPECT_EQ (knob->getBottom(), 390);
    EXPECT_EQ (toggle->getBounds(), juce::Rectangle<int> (1, 2, 3, 4));
    EXPECT_EQ (column.getHeightForParameterId ("shared"), 100);
}

TEST_F (InnerColumnTest, TwoListsSplitTheColumnAndTheTallerListSetsTheHeight)
{
    auto* a = addKnob ("a");
    auto* b = addToggle ("b");
    auto* c = addKnob ("c");
    column.rowOrder = { "a", "b" };
    column.secondRowOrder = { "c" };
    column.setSize (201, 400);

    EXPECT_EQ (a->getX(), 5);
    // Of 201 pixels the left half spans 5 to 100, and the right one starts at 101.
    EXPECT_EQ (b->getBounds().getWidth(), 95);
    EXPECT_EQ (c->getX(), 101);
    EXPECT_EQ (column.getPreferredHeight(), 10 + 100 + 6 + 40);
}

TEST_F (InnerColumnTest, CustomRowsAreCountedAtTheStandardHeightWithoutASecondList)
{
    juce::Component custom;
    column.addCustomComponent (custom, "meter", 60);
    column.setSize (100, 400);

    EXPECT_EQ (custom.getHeight(), 60);
    EXPECT_EQ (column.getHeightForParameterId ("meter"), 60);
    EXPECT_EQ (column.getPreferredHeight(), 10 + 25);
}

TEST_F (InnerColumnTest, TooShortAColumnStillGivesFullSizedControls)
{
    auto* knob = addKnob ("a");
    auto* toggle = addToggle ("b");
    column.setSize (100, 60);

    EXPECT_EQ (toggle->getHeight(), 40);
    EXPECT_EQ (knob->getHeight(), 100);
}

TEST_F (InnerColumnTest, AtTheHeightForItsOrderedRowsTheTopRowKeepsItsFullHeight)
{
    juce::Component heading, label;
    addKnob ("attack");
    addToggle ("auto_rel");
    column.addCustomComponent (label, "global_label", 20);
    column.addCustomComponent (heading, "heading", 20);
    column.rowOrder = { "auto_rel", "missing", "global_label", "attack", "heading" };

    // Margins 5 + 10, rows 40 + 20 + 100 + 20, gaps 6 + 12 + 6.
    EXPECT_EQ (column.getHeightForOrderedRows(), 219);

    column.setSize (100, column.getHeightForOrderedRows());
    EXPECT_EQ (heading.getBounds(), juce::Rectangle<int> (5, 5, 90, 20));

    // Counted from the bottom, the heading now ends at 17, just 12 below the top margin. Unlike a
    // knob, a custom row gives up height there.
    column.setSize (100, column.getHeightForOrderedRows() - 8);
    EXPECT_LT (heading.getHeight(), 20);
}
