/*
 * Draws text into off-screen images and judges the installed typeface by the pixels that come out.
 * The fixture installs the typeface before each test, and the tests then ask for fonts by size and
 * style. Single glyphs are turned into strings of ink and blank, so that missing or repeated
 * shapes can be counted, while other checks compare capital heights and text widths. Two tests
 * also leave PNG pictures in the build folder's locale-render directory.
 */
#include "ui/locale/LocaleTypeface.h"

#include "ui/locale/LocaleStrings.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <set>

namespace
{
juce::Image render (const juce::String& text, const juce::Font& font, int width, int height)
{
    juce::Image image (juce::Image::RGB, width, height, true);
    juce::Graphics g (image);
    g.fillAll (juce::Colours::white);
    g.setColour (juce::Colours::black);
    g.setFont (font);
    // The last argument turns off the ellipsis, so a text that is too wide is not replaced by a
    // shortened one.
    g.drawText (text, image.getBounds(), juce::Justification::centredLeft, false);
    return image;
}

// The picture of one glyph as text, so that equal pictures compare equal.
std::string fingerprint (const juce::Image& image, int& inkedPixels)
{
    // One character per pixel, row by row, without the image's size: a 40 by 40 picture gives 1600
    // characters. Only pictures of the same size can be compared this way.
    std::string bits;
    inkedPixels = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            // Smoothed glyph edges are grey; those darker than half brightness count as ink.
            const bool ink = image.getPixelAt (x, y).getBrightness() < 0.5f;
            inkedPixels += ink ? 1 : 0;
            bits += ink ? '#' : '.';
        }
    return bits;
}

// Missing glyphs come out as nothing or as one repeated box; real glyphs differ from each other.
void expectDistinctGlyphs (const juce::String& characters, const juce::Font& font)
{
    // Equal pictures collapse into one entry, so the characters passed in must not repeat: "ABA"
    // yields two shapes against a length of three and fails. A space fails too, as it has no ink.
    std::set<std::string> shapes;
    for (auto c = characters.getCharPointer(); ! c.isEmpty(); ++c)
    {
        int inked = 0;
        shapes.insert (fingerprint (render (juce::String::charToString (*c), font, 40, 40), inked));
        EXPECT_GT (inked, 10) << "no ink for U+" << juce::String::toHexString ((int) *c);
    }
    EXPECT_EQ (shapes.size(), (size_t) characters.length()) << characters;
}

class LocaleTypefaceTest : public ::testing::Test
{
protected:
    // The fonts below are mostly built without a family name, so the face they resolve to depends
    // on this call.
    void SetUp() override { LocaleTypeface::installAsDefault(); }
};

TEST_F (LocaleTypefaceTest, DefaultFontCoversJapaneseAndCyrillic)
{
    // Stops here when no suitable font is installed, as the glyph checks would then fail without
    // telling why.
    ASSERT_TRUE (LocaleTypeface::familyName().isNotEmpty()) << "no font with Japanese glyphs found (fonts-noto-cjk)";

    const juce::Font plain (30.0f);
    const juce::Font bold (30.0f, juce::Font::bold);
    EXPECT_EQ (plain.getTypefacePtr()->getName(), LocaleTypeface::familyName());
    // Bold text must resolve to a face whose own style is Bold.
    EXPECT_EQ (bold.getTypefacePtr()->getStyle(), "Bold");

    for (const auto& font : { plain, bold })
    {
        expectDistinctGlyphs (juce::String::fromUTF8 ("プリセット設定閉"), font);
        expectDistinctGlyphs (juce::String::fromUTF8 ("ДЖЗИЛФЦЧЩЫЮЯ"), font);
        expectDistinctGlyphs (juce::String::fromUTF8 ("ÇÕÉÑßÊ"), font);
    }
}

// The rows of a glyph's picture that hold ink: its top and bottom.
juce::Range<int> inkRows (const juce::Image& image)
{
    juce::Range<int> rows;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getBrightness() < 0.5f)
            {
                // The first inked row replaces the empty range. Joining it to the default range of
                // 0 to 0 would keep the start at 0 whatever the glyph's top.
                rows = rows.isEmpty() ? juce::Range<int> (y, y + 1) : rows.getUnionWith (y);
                // One dark pixel settles the row; this leaves the inner loop only.
                break;
            }
    return rows;
}

// A name the user types may hold letters the interface face lacks: they are drawn with a face that has
// them, as tall as the interface face's own capitals, and the texts the interface face covers keep the very
// widths they had.
TEST_F (LocaleTypefaceTest, LettersTheInterfaceFaceLacksAreDrawnWithAFaceThatHasThem)
{
    ASSERT_TRUE (LocaleTypeface::familyName().isNotEmpty()) << "no font with Japanese glyphs found (fonts-noto-cjk)";
    for (const auto& font : { juce::Font (30.0f), juce::Font (30.0f, juce::Font::bold) })
    {
        const auto name = font.isBold() ? "bold" : "plain";
        expectDistinctGlyphs (juce::String::fromUTF8 ("ŻółćŁźĄęŚńĞışŐűŘůĆđ"), font);
        expectDistinctGlyphs (juce::String::fromUTF8 ("ΩΣλπΔ"), font);
        expectDistinctGlyphs (juce::String::fromUTF8 ("ĂâȘțẞ"), font);

        // The larger size makes a difference in height easier to see: the tolerance of 2 rows is
        // 2.5 percent of 80.
        const auto big = font.withHeight (80.0f);
        // Ł is an L with a stroke through its stem, so both should share the same top and bottom.
        const auto fallbackCapital = inkRows (render (juce::String::fromUTF8 ("Ł"), big, 80, 100));
        const auto ownCapital = inkRows (render ("L", big, 80, 100));
        EXPECT_NEAR (fallbackCapital.getStart(), ownCapital.getStart(), 2) << name;
        EXPECT_NEAR (fallbackCapital.getEnd(), ownCapital.getEnd(), 2) << name;

        const auto sheet = render (juce::String::fromUTF8 ("Żółć · Łódź · Straße · Ελληνικά · ПРЕСЕТ · プリセット"), font, 900, 44);
        const auto file = juce::File (brisolan::test::buildDirectory()).getChildFile ("locale-render/typed_name_" + juce::String (name) + ".png");
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
        // A FileOutputStream on an existing file starts at its end, so an old picture would stay
        // in front of the new one.
        file.deleteFile();
        {
            juce::FileOutputStream out (file);
            ASSERT_TRUE (out.openedOk() && juce::PNGImageFormat().writeImageToStream (sheet, out));
        }

        // The same family and style asked of the system directly, as the measure for widths
        // without any substitute face.
        const auto ownFace = juce::Typeface::createSystemTypefaceFor (juce::Font (LocaleTypeface::familyName(), font.getTypefaceStyle(), 30.0f));
        for (const auto* text : { "LIMITER FULL STATE", "Release 169.70 ms", "ПРЕСЕТ Настройки", "プリセット設定" })
        {
            const auto t = juce::String::fromUTF8 (text);
            // A Typeface measures for a font height of 1, so its result is scaled by 30: a text
            // 5.5 heights wide comes to 165.
            EXPECT_FLOAT_EQ (font.getStringWidthFloat (t), ownFace->getStringWidth (t) * 30.0f) << name << ": " << text;
        }
    }
}

// Writes one line per language into the build folder, so the glyphs can be looked at.
TEST_F (LocaleTypefaceTest, RendersOneLineInEachLanguage)
{
    constexpr int lineHeight = 44;
    juce::Image sheet (juce::Image::RGB, 900, lineHeight * LocaleStrings::numLanguages, true);
    {
        // The drawing context lives in its own block and is gone before the sheet is written out.
        juce::Graphics g (sheet);
        g.fillAll (juce::Colours::white);
        g.setColour (juce::Colours::black);
        g.setFont (juce::Font (26.0f));

        for (int index = 0; index < LocaleStrings::numLanguages; ++index)
        {
            const auto line = juce::String::fromUTF8 (LocaleStrings::presetsettings_title[index]) + "  ·  "
                              + juce::String::fromUTF8 (LocaleStrings::presetsettings_mode_baseline[index]) + "  ·  "
                              + juce::String::fromUTF8 (LocaleStrings::presetsettings_close_tooltip[index]);
            // Leaves 12 pixels free on either side, 876 of 900 for the text. Row 2 starts at 88.
            g.drawText (line, 12, index * lineHeight, sheet.getWidth() - 24, lineHeight, juce::Justification::centredLeft, false);
        }
    }

    const auto file = juce::File (brisolan::test::buildDirectory()).getChildFile ("locale-render/languages.png");
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    file.deleteFile();
    {
        // The stream closes at the end of this block, so the size check after it sees the complete
        // file.
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk());
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (sheet, out));
    }
    EXPECT_GT (file.getSize(), 1000);

    // The Japanese line must show real glyphs.
    const auto japanese = juce::String::fromUTF8 (LocaleStrings::presetsettings_title[2]);
    // Relies on the title having neither a space nor a repeated character, since either would fail
    // the glyph check.
    expectDistinctGlyphs (japanese, juce::Font (26.0f));
}
} // namespace
