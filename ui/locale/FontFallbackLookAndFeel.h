#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The process's default look-and-feel, through which the framework resolves every font: its own default,
// except that each face it gives draws a character it lacks with a system face that has it
// (FallbackTypeface).
class FontFallbackLookAndFeel : public juce::LookAndFeel_V4
{
public:
    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;

    // Makes the one instance the default look-and-feel. Message thread; once per process.
    static FontFallbackLookAndFeel& installAsDefault();
};
