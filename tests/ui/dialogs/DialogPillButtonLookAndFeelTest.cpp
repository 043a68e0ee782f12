/*
 * Checks the dialog pill button's look: which text colour goes with a fill, and when the rendered
 * button shows bright text.
 */
#include "ui/dialogs/DialogPillButtonLookAndFeel.h"
#include "ui/widgets/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

struct PillContrastCase
{
    juce::uint32 fill;
    bool lightText;
};

class DialogPillContrast : public ::testing::TestWithParam<PillContrastCase> {};

// The switch lies between the greys 0x80 (light text) and 0xA0 (dark). White at alpha 0x20 still
// gets dark text, so a faint fill is judged by its own colour.
TEST_P (DialogPillContrast, PicksTextAgainstThePillFill)
{
    const auto& c = GetParam();
    const auto text = DialogPillButtonLookAndFeel::contrastTextColour (juce::Colour (c.fill));
    EXPECT_EQ (text, c.lightText ? juce::Colour (0xFFFFFFFF) : juce::Colour (0xFF060010));
}

INSTANTIATE_TEST_SUITE_P (Fills, DialogPillContrast, ::testing::Values (
    PillContrastCase { 0xFF0C0213, true },
    PillContrastCase { 0xFFFFFFFF, false },
    PillContrastCase { 0x20FFFFFF, false },
    PillContrastCase { 0xFF808080, true },
    PillContrastCase { 0xFFA0A0A0, false }),
    [] (const auto& testInfo) { return "fill_" + std::to_string (testInfo.index); });

TEST (DialogPillButton, NarrowButtonsShowNoTextDisabledOnesFadeIt)
{
    DialogPillButtonLookAndFeel lookAndFeel;
    juce::TextButton button ("OK");
    button.setLookAndFeel (&lookAndFeel);

    // Counts nearly white, nearly opaque pixels. All three channels must pass 200, so a tinted
    // fill or faded text is not counted.
    const auto textPixels = [&button]
    {
        const auto image = widgets_test::render (button);
        int bright = 0;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (const auto c = image.getPixelAt (x, y); std::min ({ c.getRed(), c.getGreen(), c.getBlue() }) > 200 && c.getAlpha() > 200)
                    ++bright;

        return bright;
    };

    button.setSize (40, 24);
    EXPECT_EQ (textPixels(), 0);
    button.setSize (120, 24);
    EXPECT_GT (textPixels(), 0);
    // The width stays at 120, where text was just seen, so a count of 0 now comes from the
    // disabled state alone.
    button.setEnabled (false);
    EXPECT_EQ (textPixels(), 0);

    // The button does not own the look-and-feel, so it lets go before both leave scope.
    button.setLookAndFeel (nullptr);
}
