/*
 * Shared ground for the browser tests: a fixture with a processor, a temporary preset library and
 * an open panel, plus helpers that act on them. Tests change parameters and files through the
 * helpers, click buttons or rows, and read the outcome from the panel or the parameter tree. Much
 * of the panel's work arrives as posted messages, so a test has to pump the loop between an action
 * and its check. Row clicks go straight to the table's model, with no real mouse involved.
 */
#pragma once

#include "presets/library/PresetFileIdentity.h"
#include "presets/library/PresetLocations.h"
#include "presets/library/PresetService.h"
#include "processor/IXENLimiterAudioProcessor.h"
#include "support/MessagePump.h"
#include "support/Screenshots.h"
#include "support/TestEnvironment.h"
#include "ui/locale/LocaleManager.h"
#include "ui/presets/PresetPanel.h"

#include <gtest/gtest.h>

namespace browser_test
{
using brisolan::test::pumpMessages;
using brisolan::test::pumpUntil;
using brisolan::test::saveScreenshot;
using brisolan::test::screenshotFolder;

// The editor's backdrop behind the browser, so screenshots show what a user sees.
class Backdrop : public juce::Component
{
public:
    void paint (juce::Graphics& g) override
    {
        // The gradient is linear and runs from the top left corner to the bottom right one, so it
        // follows the component's size.
        g.setGradientFill ({ juce::Colour (0xFF120822), 0.0f, 0.0f, juce::Colour (0xFF05010A), (float) getWidth(), (float) getHeight(), false });
        g.fillAll();
    }
};

// Presses a button as a user does: the click arrives through the message loop.
inline void press (juce::Button& button)
{
    button.triggerClick();
    pumpMessages();
}

// A real processor, a fresh preset library below a temporary shared folder, and the browser at 1000 x 600
// inside a parent, opened as the library drawer opens it.
class BrowserFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The language is set before the panel is built, since its texts are made from the loaded
        // locale.
        LocaleManager::getInstance().loadLocale ("en");
        // A folder made for this test keeps its presets apart from the user's own library.
        shared = brisolan::test::makeTemporaryFolder ("shared");
        locations = PresetLocations::underSharedDirectory (shared);
        panel = std::make_unique<PresetPanel> (tree(), processor, locations);
        parent.setBounds (0, 0, 1000, 600);
        parent.addAndMakeVisible (*panel);
        panel->setBounds (parent.getLocalBounds());
        panel->onCloseRequested = [this] { ++closeRequests; };
        panel->show();
        pumpMessages();
    }

    void TearDown() override
    {
        // The panel goes while the processor and the parent are still alive. The pump then
        // delivers the messages it left behind before those go too.
        panel.reset();
        pumpMessages();
    }

    juce::AudioProcessorValueTreeState& tree() { return processor.getParameterTree(); }

    // Gives the value in the parameter's own units, such as -4 for a threshold, not the 0 to 1
    // value it is stored as. The id has to name a parameter of the tree.
    float plain (const juce::String& id)
    {
        auto* p = tree().getParameter (id);
        return p->convertFrom0to1 (p->getValue());
    }

    void setPlain (const juce::String& id, float value)
    {
        auto* p = tree().getParameter (id);
        // Listeners are told as for a change by the host, but no gesture is opened around it.
        p->setValueNotifyingHost (p->convertTo0to1 (value));
    }

    // A property that was not set gives a void var, which reads as an empty string or false.
    juce::var property (const juce::String& name) { return tree().state.getProperty (name); }

    juce::File userFolder (const juce::String& group) const { return locations.limiter.getDirectoryForGroup (group, false); }

    // The row of table 3 that lists the named preset, or -1.
    int rowOf (const juce::String& name) const
    {
        const auto& rows = panel->getRows (3);

        // The table also holds rows that are not presets, so the kind is checked along with the
        // name. With equal names the first row wins.
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].kind == PresetPanel::TableRow::Kind::Preset && rows[i].info.name == name)
                return (int) i;

        return -1;
    }

    void doubleClickRow (int table, int row)
    {
        auto* list = panel->getTable (table).getTableListBox();
        const auto event = juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, list, list,
                                             juce::Time::getCurrentTime(), {}, juce::Time::getCurrentTime(), 2, false);
        // This reports the double click alone. The row is not selected first, unlike in clickRow.
        list->getModel()->cellDoubleClicked (row, 1, event);
    }

    void clickRow (int table, int row)
    {
        auto* list = panel->getTable (table).getTableListBox();
        const auto event = juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, list, list,
                                             juce::Time::getCurrentTime(), {}, juce::Time::getCurrentTime(), 1, false);
        // Selecting comes before the click report, the order in which a JUCE table handles a real
        // click, so the model sees the row as selected.
        list->selectRow (row);
        list->getModel()->cellClicked (row, 1, event);
    }

    // Members are destroyed in reverse order, so the panel, declared after the processor and the
    // parent, goes before both.
    IXENLimiterAudioProcessor processor;
    juce::File shared;
    PresetLocations locations;
    Backdrop parent;
    std::unique_ptr<PresetPanel> panel;
    int closeRequests = 0;
};

} // namespace browser_test
