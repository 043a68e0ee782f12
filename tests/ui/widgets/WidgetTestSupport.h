#pragma once

#include "ui/theme/ThemeManager.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace juce
{
// The framework's own step of its dispatch loop; the build permits no modal loops, so tests drive the
// queue through it directly.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace widgets_test
{
// Runs every message already posted to the message thread, and any they post in turn.
inline void pumpMessages (int rounds = 8)
{
    for (int i = 0; i < rounds; ++i)
        while (juce::dispatchNextMessageOnSystemQueue (true))
        {
        }
}

// A mouse event at a position in the component's own coordinates.
inline juce::MouseEvent mouseAt (juce::Component& component, juce::Point<float> position, int clicks = 1)
{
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

// The smallest processor that can own a parameter tree.
class TreeProcessor : public juce::AudioProcessor
{
public:
    const juce::String getName() const override { return "tree"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}
};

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

        if (withDriveMode)
            layout.add (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { "factory_drive_mode", 1 }, "Factory Preset Drive",
                                                                      juce::StringArray { "Baseline", "Neutral", "Personalized" }, 1,
                                                                      juce::AudioParameterChoiceAttributes().withAutomatable (false)));
        return layout;
    }

    void set (const juce::String& id, float plainValue)
    {
        auto* parameter = state.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
    }

    float get (const juce::String& id) const
    {
        auto* parameter = state.getParameter (id);
        return parameter->convertFrom0to1 (parameter->getValue());
    }

    TreeProcessor processor;
    juce::AudioProcessorValueTreeState state;
};

// Switches the process theme for the lifetime of the object, and back to the default theme after.
class ScopedTheme
{
public:
    explicit ScopedTheme (juce::Colour backgroundBase)
    {
        auto seeds = Theme::ThemeManager::getInstance().getSeeds();
        seeds.backgroundBase = backgroundBase;
        Theme::ThemeManager::getInstance().setSeeds (seeds);
    }

    ~ScopedTheme() { Theme::ThemeManager::getInstance().setSeeds (Theme::ThemeSeeds {}); }

private:
    JUCE_DECLARE_NON_COPYABLE (ScopedTheme)
};

inline const juce::Colour lightBackground { 0xFFF3F1F7 };
} // namespace widgets_test
