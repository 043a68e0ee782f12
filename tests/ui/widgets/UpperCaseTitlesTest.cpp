/*
 * Checks that three kinds of control show their titles in upper case for letters beyond ASCII,
 * including ß, which grows into two letters.
 */
#include "ui/widgets/HorizontalButtonWDualToggle.h"
#include "ui/widgets/RotaryKnobContainer.h"
#include "ui/widgets/ToggleButtonContainer.h"

#include <gtest/gtest.h>

#include <clocale>

TEST (UpperCaseTitles, KnobToggleAndPillUpperCaseAccentedCyrillicAndSharpS)
{
    // In this locale the C library's own case conversion leaves accented and Cyrillic letters
    // alone, so the controls cannot be relying on it.
    std::setlocale (LC_ALL, "C");
    const std::pair<const char*, const char*> titles[] = {
        { "désactivé", "DÉSACTIVÉ" },
        { "diseño", "DISEÑO" },
        { "áudio", "ÁUDIO" },
        { "größe", "GRÖSSE" },
        { "выход", "ВЫХОД" },
    };
    for (const auto& [title, upper] : titles)
    {
        const auto text = juce::String::fromUTF8 (title), expected = juce::String::fromUTF8 (upper);
        SCOPED_TRACE (expected);

        RotaryKnobContainer knob (text);
        knob.setSize (300, 140);
        EXPECT_EQ (knob.getTitleLabel().getText(), expected);

        // Starts with another title, so the expected text must arrive through setLabelText.
        ToggleButtonContainer toggle (juce::String ("x"));
        toggle.setLabelText (text);
        toggle.setSize (300, 40);
        EXPECT_EQ (toggle.getLabel().getText(), expected);

        HorizontalButtonWDualToggle pill (text);
        pill.setButtonText (text);
        pill.setSize (400, 32);
        juce::Image image (juce::Image::ARGB, 400, 32, true);
        juce::Graphics g (image);
        // The pill is painted before its display text is read; the image serves only as a target.
        pill.paintEntireComponent (g, false);
        EXPECT_EQ (pill.getDisplayText(), expected);
    }
}
