/*
 * Wraps each typeface the base class resolves, and makes one static instance the default.
 */
#include "ui/locale/FontFallbackLookAndFeel.h"

#include "ui/locale/FallbackTypeface.h"

juce::Typeface::Ptr FontFallbackLookAndFeel::getTypefaceForFont (const juce::Font& font)
{
    return FallbackTypeface::wrap (juce::LookAndFeel_V4::getTypefaceForFont (font));
}

FontFallbackLookAndFeel& FontFallbackLookAndFeel::installAsDefault()
{
    JUCE_ASSERT_MESSAGE_MANAGER_IS_LOCKED
    static FontFallbackLookAndFeel instance;
    if (&juce::LookAndFeel::getDefaultLookAndFeel() != &instance)
    {
        juce::LookAndFeel::setDefaultLookAndFeel (&instance);
        // Typefaces cached before the switch were not wrapped by this class; without clearing,
        // fonts could go on using them.
        juce::Typeface::clearTypefaceCache();
    }
    return instance;
}
