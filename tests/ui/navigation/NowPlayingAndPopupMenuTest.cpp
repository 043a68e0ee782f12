// The now-playing strip (its line, its no-media text, its quiet polls), the navigation column's container
// without a now-playing strip, and the rail's popup-menu look.
#include "ui/navigation/IxenPopupMenuLookAndFeel.h"
#include "ui/navigation/NavigationMasterPanel.h"
#include "ui/navigation/NavigationPanel.h"
#include "ui/navigation/NowPlayingStatusPanel.h"

#include "processor/IXENLimiterAudioProcessor.h"
#include "ui/constants/TemplateConstantsV2.h"
#include "ui/editor/EditorTestSupport.h"
#include "ui/locale/LocaleManager.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

namespace
{
// Stands in front of a track line only; the no-media text is shown without it. The character is
// built from its code point, which keeps the source free of non-ASCII text.
const juce::String nowPlayingNote = juce::String::charToString ((juce::juce_wchar) 0x266B) + "  ";

// A plain struct that tests create as a local, not a GoogleTest fixture. The panel is declared
// last and so destroyed first, before the processor it refers to and the metadata its reader
// returns.
struct NowPlayingFixture
{
    NowPlayingFixture()
    {
        // The locale manager is a singleton shared by all tests in the process, so the language is
        // set here instead of relying on what an earlier test left.
        LocaleManager::getInstance().initialize ("en");
        brisolan::test::pumpMessages();
        // The reader captures this and returns whatever metadata holds at the time of a refresh,
        // so the fixture must stay where it was built.
        panel.readMetadata = [this] { return metadata; };
        panel.setBounds (0, 0, 180, 46);
        panel.refreshNowPlaying();
    }

    // Changes the metadata and refreshes at once, so a test need not wait for a poll.
    void play (const juce::String& title, const juce::String& artist)
    {
        metadata.title = title;
        metadata.artist = artist;
        panel.refreshNowPlaying();
    }

    std::unique_ptr<IXENLimiterAudioProcessor> processor = editor_test::makeProcessor();
    NowPlayingInfo::Metadata metadata;
    NowPlayingStatusPanel panel { *processor };
};

void savePopupScreenshot (const juce::Image& image, const juce::String& name)
{
    const auto file = juce::File (brisolan::test::buildDirectory()).getChildFile ("screenshots/" + name + ".png");
    file.getParentDirectory().createDirectory();
    // JUCE's FileOutputStream appends to an existing file, so an old picture has to be removed
    // first or the new one would be written behind it.
    file.deleteFile();
    juce::FileOutputStream out (file);
    ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
}
} // namespace

TEST (NowPlayingStatusPanel, TrackLineJoinsArtistAndTitle)
{
    struct Case
    {
        const char* title;
        const char* artist;
        const char* line;
    };
    // Both parts are trimmed before they are joined, and the dash appears only if both still hold
    // text. Spaces alone therefore give an empty line, which the panel treats as no media.
    const Case cases[] = {
        { "Song", "Band", "Band - Song" }, { "Song", "", "Song" }, { "", "Band", "Band" },
        { "  Song ", " Band  ", "Band - Song" }, { "   ", "  ", "" }, { "", "", "" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (NowPlayingStatusPanel::describeTrack (c.title, c.artist), c.line) << c.title << "|" << c.artist;
}

TEST (NowPlayingStatusPanel, ShowsTheTrackOrADimmedNoMediaText)
{
    NowPlayingFixture f;
    EXPECT_EQ (f.panel.getCaptionLabel().getText(), "NOW PLAYING");
    EXPECT_EQ (f.panel.getTrackLabel().getText(), "No media playing");
    EXPECT_EQ (f.panel.getTrackLabel().findColour (juce::Label::textColourId), TemplateConstantsV2::Text::DISABLED);

    f.play ("Song", "");
    EXPECT_EQ (f.panel.getTrackLabel().getText(), nowPlayingNote + "Song");
    EXPECT_EQ (f.panel.getTrackLabel().findColour (juce::Label::textColourId), TemplateConstantsV2::Text::PRIMARY);

    // The counter is compared before and after an identical refresh, since the label's text alone
    // could not show that it had been set again.
    const auto changes = f.panel.getDisplayChanges();
    f.play ("Song", "");
    EXPECT_EQ (f.panel.getDisplayChanges(), changes) << "an unchanged track changes nothing";

    f.play ("   ", " ");
    EXPECT_FALSE (f.panel.hasMedia());
    EXPECT_EQ (f.panel.getTrackLabel().getText(), "No media playing");
    // 8 px at each side of a 180 px strip leave 164.
    EXPECT_EQ (f.panel.getTrackLabel().getBounds(), juce::Rectangle<int> (8, 18, 164, 23));
}

TEST (NowPlayingStatusPanel, ALanguageChangeSwitchesTheNoMediaTextOnlyWhileNothingPlays)
{
    NowPlayingFixture f;
    LocaleManager::getInstance().loadLocale ("de");
    brisolan::test::pumpMessages();
    EXPECT_EQ (f.panel.getTrackLabel().getText(), LocaleManager::getInstance().getString ("nowplaying_no_media"));
    // Needed besides the line above, which would also hold if the German text had not loaded and
    // both sides were still English.
    EXPECT_NE (f.panel.getTrackLabel().getText(), "No media playing");

    f.play ("Song", "Band");
    // Switching back while a track plays updates the caption but must leave the track line alone.
    LocaleManager::getInstance().loadLocale ("en");
    brisolan::test::pumpMessages();
    EXPECT_EQ (f.panel.getCaptionLabel().getText(), "NOW PLAYING");
    EXPECT_EQ (f.panel.getTrackLabel().getText(), nowPlayingNote + "Band - Song");
}

TEST (NavigationMasterPanel, WithoutNowPlayingTheNavigationFillsTheColumn)
{
    auto processor = editor_test::makeProcessor();
    NavigationPanel navigation (processor->getParameterTree(), *processor, nullptr);
    juce::Label windowButtons;
    NavigationMasterPanel master;
    master.setNavigationPanel (&navigation);
    master.setWindowButtonPanel (&windowButtons);
    // Made visible after it was handed over, so hiding it once at that moment would not be enough:
    // the layout run by setBounds has to do it.
    windowButtons.setVisible (true);
    master.setBounds (0, 0, 180, 500);
    // Without a strip, neither its 46 px nor the 4 px gap is taken off the height.
    EXPECT_EQ (navigation.getBounds(), juce::Rectangle<int> (0, 0, 180, 500));
    EXPECT_FALSE (windowButtons.isVisible()) << "kept hidden on every layout";
    EXPECT_EQ (windowButtons.getParentComponent(), nullptr);
}

TEST (IxenPopupMenuLookAndFeel, TextStartsAfterTheTickAndStopsBeforeTheArrow)
{
    const juce::Rectangle<int> area (0, 0, 200, 24);
    EXPECT_EQ (IxenPopupMenuLookAndFeel::textInset (area, true), 29);
    EXPECT_EQ (IxenPopupMenuLookAndFeel::textInset (area, false), 10);
    const auto plain = IxenPopupMenuLookAndFeel::textArea (area, false, false);
    const auto withArrow = IxenPopupMenuLookAndFeel::textArea (area, false, true);
    // The inset of 10 applies on both sides: 200 - 20 = 180, so the plain text ends at 190. With
    // an arrow it has to end before 185.
    EXPECT_EQ (plain, juce::Rectangle<int> (10, 0, 180, 24));
    EXPECT_LT (withArrow.getRight(), plain.getRight() - 5);
    EXPECT_EQ (IxenPopupMenuLookAndFeel::getShared().getPopupMenuFont().getHeight(), 14.0f);
    EXPECT_EQ (&IxenPopupMenuLookAndFeel::getShared(), &IxenPopupMenuLookAndFeel::getShared());
}

TEST (IxenPopupMenuLookAndFeel, AnInactiveItemIsNeverHighlighted)
{
    auto& lf = IxenPopupMenuLookAndFeel::getShared();
    // Draws one item without text on a clear image and reads the pixel at its centre, so the
    // colour found comes from the highlight and not from a letter.
    const auto pillColourAt = [&lf] (bool active, bool highlighted)
    {
        juce::Image image (juce::Image::ARGB, 200, 24, true);
        juce::Graphics g (image);
        lf.drawPopupMenuItem (g, { 0, 0, 200, 24 }, false, active, highlighted, false, false, "", {}, nullptr, nullptr);
        return image.getPixelAt (100, 12);
    };

    EXPECT_EQ (pillColourAt (true, true), TemplateConstantsV2::Dropdown::ITEM_HIGHLIGHT);
    // Compared with the same inactive item drawn without highlight, so the pointer must make no
    // difference to this pixel.
    EXPECT_EQ (pillColourAt (false, true), pillColourAt (false, false));
    EXPECT_NE (pillColourAt (false, true), TemplateConstantsV2::Dropdown::ITEM_HIGHLIGHT);

    // A sample menu as the rail shows it, for a look.
    juce::Image menu (juce::Image::ARGB, 220, 6 + 5 * 26 + 10 + 6, true);
    {
        // The inner block ends the life of the Graphics object before the image is saved, so the
        // drawing is complete by then.
        juce::Graphics g (menu);
        lf.drawPopupMenuBackground (g, menu.getWidth(), menu.getHeight());
        struct Item
        {
            const char* text;
            bool separator, active, highlighted, ticked, subMenu;
            const char* shortcut;
        };
        const Item items[] = {
            { "Adaptive Drive  \xc2\xb7  On", false, true, false, true, false, "" },
            { "Limiter  \xc2\xb7  Off", false, true, true, false, false, "" },
            { "", true, true, false, false, false, "" },
            { "Graphs", false, false, false, false, false, "" },
            { "Split", false, true, false, false, true, "" },
            { "Meters", false, true, false, false, false, "ctrl+m" },
        };
        auto y = 6;
        for (const auto& item : items)
        {
            // Five rows of 26 and one separator of 10, starting at 6, end at 146. That leaves 6 px
            // at the bottom of the 152 px image. Each item is drawn 2 px shorter than its row,
            // which keeps neighbours apart.
            const auto h = item.separator ? 10 : 26;
            // The item texts hold UTF-8 bytes for the middle dot, so they go through
            // CharPointer_UTF8. JUCE's constructor from a plain char pointer expects ASCII, which
            // is enough for the shortcuts.
            lf.drawPopupMenuItem (g, { 4, y, 212, h - 2 }, item.separator, item.active, item.highlighted, item.ticked, item.subMenu,
                                  juce::String (juce::CharPointer_UTF8 (item.text)), item.shortcut, nullptr, nullptr);
            y += h;
        }
    }
    savePopupScreenshot (menu, "navigation_rail_popup_menu");
}
