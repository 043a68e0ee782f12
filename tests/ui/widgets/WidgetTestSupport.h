/*
 * Gives widget tests synthetic mouse events, rendered images, a real parameter tree and a
 * temporary theme. A test builds a WidgetTree, attaches widgets to its state, drives them with
 * mouseAt and reads the outcome back through get or render. The theme belongs to the whole
 * process, so ScopedTheme has to outlive the painting that depends on it.
 */
#pragma once

#include "ui/theme/ThemeManager.h"

#include "support/MessagePump.h"
#include "support/ParameterValues.h"
#include "support/TreeProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace widgets_test
{
using brisolan::test::pumpMessages;

// A mouse event at a position in the component's own coordinates.
inline juce::MouseEvent mouseAt (juce::Component& component, juce::Point<float> position, int clicks = 1)
{
    // One timestamp serves as both the event time and the mouse-down time, and position is
    // likewise both the current and the mouse-down point, so the event describes a press without
    // any drag.
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(), position, juce::ModifierKeys::leftButtonModifier,
             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
             juce::MouseInputSource::defaultTiltY, &component, &component, now, position, now, clicks, false };
}

// Paints the component with its children into an image, as the screen would show it.
inline juce::Image render (juce::Component& component, float scale = 1.0f)
{
    return component.createComponentSnapshot (component.getLocalBounds(), true, scale);
}

using brisolan::test::TreeProcessor;

// A parameter tree holding the few parameters the widgets bind to.
struct WidgetTree
{
    explicit WidgetTree (bool withDriveMode = true)
        : state (processor, nullptr, "Parameters", makeLayout (withDriveMode))
    {
    }

    static juce::AudioProcessorValueTreeState::ParameterLayout makeLayout (bool withDriveMode)
    {
        juce::AudioProcessorValueTreeState::ParameterLayout layout;
        layout.add (std::make_unique<juce::AudioParameterInt> (juce::ParameterID { "current_language", 1 }, "Current Language", 0, 6, 0));
        layout.add (std::make_unique<juce::AudioParameterBool> (juce::ParameterID { "input_lock", 1 }, "Input Gain Lock", false));
        layout.add (std::make_unique<juce::AudioParameterBool> (juce::ParameterID { "output_lock", 1 }, "Output Gain Lock", false));

        // With false the tree has no factory_drive_mode parameter at all, which lets a test cover
        // a widget whose parameter is absent. With true it starts at index 1, "Neutral".
        if (withDriveMode)
            layout.add (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { "factory_drive_mode", 1 }, "Factory Preset Drive",
                                                                      juce::StringArray { "Baseline", "Neutral", "Personalized" }, 1,
                                                                      juce::AudioParameterChoiceAttributes().withAutomatable (false)));
        return layout;
    }

    void set (const juce::String& id, float plainValue) { brisolan::test::setPlain (state, id, plainValue); }
    float get (const juce::String& id) const { return brisolan::test::plainValue (state, id); }

    // The processor must stay declared before state: state is constructed with a reference to it
    // and has to be destroyed first.
    TreeProcessor processor;
    juce::AudioProcessorValueTreeState state;
};

// Switches the process theme for the lifetime of the object, and back to the default theme after.
class ScopedTheme
{
public:
    explicit ScopedTheme (juce::Colour backgroundBase)
    {
        // Starts from the current seeds so that only the background base changes.
        auto seeds = Theme::ThemeManager::getInstance().getSeeds();
        seeds.backgroundBase = backgroundBase;
        Theme::ThemeManager::getInstance().setSeeds (seeds);
    }

    // Restores default-constructed seeds, not those found at construction, so an inner ScopedTheme
    // also ends the effect of an outer one.
    ~ScopedTheme() { Theme::ThemeManager::getInstance().setSeeds (Theme::ThemeSeeds {}); }

private:
    JUCE_DECLARE_NON_COPYABLE (ScopedTheme)
};

inline const juce::Colour lightBackground { 0xFFF3F1F7 };
} // namespace widgets_test
