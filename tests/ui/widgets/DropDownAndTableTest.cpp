/*
 * Drives the drop-down and the table container without a desktop window. The drop-down tests
 * change the inner combo box with a synchronous notification, as a menu choice would, and read
 * what the recording listeners got by the time the call returns. The fixture puts the drop-down in
 * a parent because listeners are told only while it has one. The table tests check layout, removal
 * and the border's colours on a container of its own.
 */
#include "ui/constants/TemplateConstantsV2.h"
#include "ui/widgets/RoundedDropDownContainer.h"
#include "ui/widgets/StylizedTableContainer.h"
#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

namespace
{
struct RecordingListener : RoundedDropDownContainer::Listener
{
    void dropdownChanged (RoundedDropDownContainer*, int index) override
    {
        calls.add (index);

        // The index is recorded before the callback runs, so a callback that changes the listener
        // list can't lose the call that triggered it.
        if (onCall)
            onCall();
    }

    juce::Array<int> calls;
    std::function<void()> onCall;
};
} // namespace

class RoundedDropDownTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        parent.addAndMakeVisible (dropDown);
        dropDown.setItems ({ "Baseline", "Neutral", "Personalized" });
    }

    // What the user's choice in the menu does.
    void choose (int index) { dropDown.getComboBox().setSelectedItemIndex (index, juce::sendNotificationSync); }

    juce::Component parent;
    RoundedDropDownContainer dropDown { "Mode" };
    RecordingListener first, second;
};

TEST_F (RoundedDropDownTest, ItemsSelectTheFirstSilently)
{
    dropDown.addListener (&first);
    dropDown.setItems ({ "A", "B", "C" });
    EXPECT_EQ (dropDown.getComboBox().getSelectedItemIndex(), 0);
    // Item ids are the index plus one, since a juce::ComboBox uses id 0 for "nothing selected":
    // index 2 has id 3.
    EXPECT_EQ (dropDown.getComboBox().getItemId (2), 3);

    dropDown.setItems ({});
    EXPECT_EQ (dropDown.getComboBox().getSelectedItemIndex(), -1);
    EXPECT_TRUE (first.calls.isEmpty());
}

TEST_F (RoundedDropDownTest, AChoiceReachesEachListenerOnceInOrder)
{
    juce::Array<int> order;
    first.onCall = [&order] { order.add (1); };
    second.onCall = [&order] { order.add (2); };
    dropDown.addListener (&first);
    // The repeated add must not lead to a second call, and removing a null listener must leave the
    // others registered.
    dropDown.addListener (&first);
    dropDown.addListener (&second);
    dropDown.removeListener (nullptr);

    choose (2);
    EXPECT_EQ (first.calls, juce::Array<int> { 2 });
    EXPECT_EQ (order, (juce::Array<int> { 1, 2 }));
}

TEST_F (RoundedDropDownTest, AListenerRemovedDuringTheCallsIsNotCalled)
{
    // The first listener removes the second while the container is still going through its
    // listeners, so the removal has to count for the round already under way.
    first.onCall = [this] { dropDown.removeListener (&second); };
    dropDown.addListener (&first);
    dropDown.addListener (&second);
    choose (1);
    EXPECT_TRUE (second.calls.isEmpty());
}

TEST_F (RoundedDropDownTest, WithoutAParentNobodyIsTold)
{
    RoundedDropDownContainer orphan ("Orphan");
    orphan.setItems ({ "A", "B" });
    orphan.addListener (&first);
    orphan.getComboBox().setSelectedItemIndex (1, juce::sendNotificationSync);
    EXPECT_TRUE (first.calls.isEmpty());
}

TEST_F (RoundedDropDownTest, SelectingByIndexNeverNotifiesAndOutOfRangeSelectsNothing)
{
    dropDown.addListener (&first);
    // Even an explicit request for a synchronous notification stays silent here; only a change
    // made on the combo box itself reaches the listeners.
    dropDown.setSelectedItemIndex (2, juce::sendNotificationSync);
    EXPECT_EQ (dropDown.getComboBox().getSelectedItemIndex(), 2);
    dropDown.setSelectedItemIndex (7);
    EXPECT_EQ (dropDown.getComboBox().getSelectedItemIndex(), -1);
    // Delivers whatever is queued first, so that a notification sent asynchronously would be seen
    // too.
    widgets_test::pumpMessages();
    EXPECT_TRUE (first.calls.isEmpty());
}

TEST_F (RoundedDropDownTest, FaceKeepsTheItemTextSoTheSelectionStaysReadable)
{
    choose (2);
    // Two different widths force the layout to run again after the choice, and the chosen text has
    // to survive it.
    dropDown.setBounds (0, 0, 200, 30);
    dropDown.setBounds (0, 0, 220, 30);
    juce::Label* label = nullptr;

    for (auto* child : dropDown.getComboBox().getChildren())
        if (auto* l = dynamic_cast<juce::Label*> (child))
            label = l;

    ASSERT_NE (label, nullptr);
    EXPECT_EQ (label->getText(), "Personalized");
    EXPECT_EQ (dropDown.getComboBox().getSelectedItemIndex(), 2);
    EXPECT_EQ (label->findColour (juce::Label::textColourId), TemplateConstantsV2::Dropdown::TEXT);
    // At 220 x 30 the label starts at 8 and ends at 200, which leaves 20 pixels on the right, with
    // one pixel free above and below.
    EXPECT_EQ (label->getBounds(), juce::Rectangle<int> (8, 1, 192, 28));
}

TEST_F (RoundedDropDownTest, QueuedColourPassAfterDestructionDoesNothing)
{
    auto doomed = std::make_unique<RoundedDropDownContainer> ("Doomed");
    doomed->setItems ({ "A" });
    doomed.reset();
    // Runs what the destroyed drop-down may have left in the message queue. Getting past this line
    // without a crash is the whole check.
    widgets_test::pumpMessages();
    SUCCEED();
}

TEST (RoundedDropDownMenu, TickedRowsIndentTheirTextPastTheTick)
{
    RoundedDropDownContainer dropDown ("Menu");
    auto& lookAndFeel = dropDown.getDropDownLookAndFeel();

    // Draws one active, unhighlighted row and returns the first column from fromX on that holds a
    // nearly opaque pixel, or -1 if there is none. Starting at 24 skips the tick, so the same
    // search finds the text of a ticked row.
    const auto inkStart = [&lookAndFeel] (bool ticked, int fromX)
    {
        juce::Image image (juce::Image::ARGB, 300, 30, true);
        juce::Graphics g (image);
        lookAndFeel.drawPopupMenuItem (g, { 0, 0, 300, 30 }, false, true, false, ticked, false, "Item", {}, nullptr, nullptr);

        // The row background is translucent; look for the opaque text instead.
        for (int x = fromX; x < 300; ++x)
            for (int y = 0; y < 30; ++y)
                if (image.getPixelAt (x, y).getAlpha() > 0xF0)
                    return x;

        return -1;
    };

    EXPECT_GE (inkStart (false, 0), 10);
    EXPECT_LT (inkStart (false, 0), 14);
    EXPECT_LT (inkStart (true, 0), 12); // the tick
    EXPECT_GE (inkStart (true, 24), 35);
    EXPECT_LT (inkStart (true, 24), 39);
}

TEST (StylizedTable, TableSitsInsideTheBorderWithAMargin)
{
    StylizedTableContainer container;
    container.setTableListBox (std::make_unique<juce::TableListBox>());
    // The container has not been sized yet, so this also fixes its initial size: 392 + 2 * 4 = 400
    // and 292 + 2 * 4 = 300.
    EXPECT_EQ (container.getTableListBox()->getBounds(), juce::Rectangle<int> (4, 4, 392, 292));

    // Two margins of 4 need 8 pixels; at 7 the width left over would be -1 and has to end up as 0.
    container.setSize (7, 7);
    EXPECT_EQ (container.getTableListBox()->getWidth(), 0);

    container.setTableListBox (nullptr);
    EXPECT_EQ (container.getTableListBox(), nullptr);
    EXPECT_EQ (container.getNumChildComponents(), 0);
}

TEST (StylizedTable, CustomBorderGradientStopsFollowingTheTheme)
{
    StylizedTableContainer container;
    const auto saved = TemplateConstantsV2::StylizedTable::BORDER_START;

    container.setBorderGradient (juce::ColourGradient (juce::Colours::red, 0, 0, juce::Colours::blue, 1, 1, false));
    TemplateConstantsV2::StylizedTable::BORDER_START = juce::Colours::green;
    container.refreshThemeColours();
    // The theme colour is shared by the whole process, so it is put back as soon as the refresh
    // has read it.
    TemplateConstantsV2::StylizedTable::BORDER_START = saved;

    EXPECT_NE (container.getTableLookAndFeel().borderStartColour, juce::Colours::green);
    const auto image = widgets_test::render (container);
    // The pixel lies on the left border halfway down, where the custom gradient is still more red
    // than blue.
    EXPECT_GT (image.getPixelAt (0, 150).getRed(), image.getPixelAt (0, 150).getBlue());
}
