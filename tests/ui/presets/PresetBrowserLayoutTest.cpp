/*
 * Sets the browser and its dialogs to known sizes and compares the bounds of their parts with
 * worked pixel numbers. The browser tests use the panel that the fixture opens at 1000 by 600, and
 * some resize it, change its category or type into the search box first. The dialog tests show
 * cards in a plain component and read bounds local to each card. Clicks, typed text and language
 * changes reach the panel through messages, so those tests pump the message loop before they look.
 * A changed margin, gap or button size in the layout code has to be worked through these numbers
 * too.
 */
#include "PresetBrowserTestSupport.h"

#include "ui/backgrounds/DynamicBackgroundContainer.h"
#include "ui/presets/CustomConfirmDialog.h"
#include "ui/dialogs/CustomNoticeDialog.h"
#include "ui/presets/CustomPresetDeleteDialog.h"
#include "ui/presets/CustomPresetResaveDialog.h"
#include "ui/presets/CustomPresetSaveDialog.h"
#include "ui/dialogs/CardDoor.h"
#include "ui/locale/LocaleStrings.h"
#include "ui/text/FontHeightFitting.h"

#include "support/GlyphRecorder.h"

// Where the browser and its dialogs put their parts, checked against the worked numbers of the design.

namespace
{
using namespace browser_test;
using R = juce::Rectangle<int>;

class PresetBrowserLayout : public BrowserFixture
{
};
} // namespace

TEST_F (PresetBrowserLayout, TheBrowserAt1000By600)
{
    // The numbers below hold only for this state. Another category hides the pass tables, and a
    // single subcategory collapses table 2, which would move table 3 to the left.
    ASSERT_EQ (panel->getSelectedCategory(), "LIMITER");
    ASSERT_GE (panel->getRows (2).size(), 2u);
    // Running the layout by hand ties the bounds below to the category and rows just checked, with
    // no size change needed to trigger it.
    panel->resized();

    // The top row runs from left to right with 10 px gaps up to the All button: the label ends at
    // 12 + 60 = 72 and the editor starts at 82. The three source buttons stand 8 px apart, as in
    // 412 + 80 + 8 = 500. The settings button is placed from the right edge: 950 + 30 leaves 20
    // px.
    EXPECT_EQ (panel->getSearchLabel().getBounds(), R (12, 8, 60, 30));
    EXPECT_EQ (panel->getSearchEditor().getBounds(), R (82, 8, 220, 30));
    EXPECT_EQ (panel->getFilterButton().getBounds(), R (312, 8, 90, 30));
    EXPECT_EQ (panel->getAllButton().getBounds(), R (412, 8, 80, 30));
    EXPECT_EQ (panel->getFactoryButton().getBounds(), R (500, 8, 80, 30));
    EXPECT_EQ (panel->getUserButton().getBounds(), R (588, 8, 80, 30));
    EXPECT_EQ (panel->getSettingsButton().getBounds(), R (950, 8, 30, 30));

    // The title spans the three left tables, from 12 to 302 + 321 = 623. After a 15 px gap the
    // pass tables start at 638 and end at 988, 12 px from the edge.
    EXPECT_EQ (panel->getSectionTitleLabel().getBounds(), R (12, 58, 611, 20));
    EXPECT_EQ (panel->getTable (1).getBounds(), R (12, 78, 120, 474));
    EXPECT_EQ (panel->getTable (2).getBounds(), R (137, 78, 160, 474));
    EXPECT_EQ (panel->getTable (3).getBounds(), R (302, 78, 321, 474));
    // The two pass tables share the 474 px height of the others. Less a 15 px gap that leaves 459,
    // an odd number, so the upper one gets 230 and the lower one 229, and both columns end at 552.
    EXPECT_EQ (panel->getTable (4).getBounds(), R (638, 78, 350, 230));
    EXPECT_EQ (panel->getTable (5).getBounds(), R (638, 323, 350, 229));

    // The bottom row starts 10 px below the tables. Four buttons step by 90 from the left margin,
    // while the other two are set from the right: 908 + 80 = 988, the same right edge as the pass
    // tables.
    for (const auto& [component, x] : { std::pair<juce::Component*, int> { &panel->getLoadButton(), 12 },
                                        { &panel->getSaveButton(), 102 },
                                        { &panel->getResaveButton(), 192 },
                                        { &panel->getDeleteButton(), 282 },
                                        { &panel->getKeepOpenButton(), 818 },
                                        { &panel->getCloseButton(), 908 } })
        EXPECT_EQ (component->getBounds(), R (x, 562, 80, 30)) << component->getName();

    // The title is centred on the whole width: 400 + 200 / 2 = 500.
    EXPECT_EQ (panel->getTitleLabel().getBounds(), R (400, 562, 200, 30));
    EXPECT_EQ (panel->getDialogLayer().getBounds(), R (0, 0, 1000, 600));

    // The still background, with round corners, behind every other part and passing every click through.
    auto& background = panel->getBackgroundContainer();
    EXPECT_EQ (background.getBounds(), R (2, 2, 996, 596));
    // Index 0 is the backmost child in JUCE, so a part added later still paints over the
    // background.
    EXPECT_EQ (panel->getIndexOfChildComponent (&background), 0);
    EXPECT_TRUE (background.isSnapshotMode());
    EXPECT_TRUE (background.roundedCornersEnabled);
    EXPECT_FLOAT_EQ (background.cornerRadius, 15.0f);
    // getComponentAt gives null even at the centre when a component and its children refuse the
    // mouse, which is what lets clicks through.
    EXPECT_EQ (background.getComponentAt (background.getLocalBounds().getCentre()), nullptr);
}

// The four filter pills in every language, at the design width and at a narrow one: each label is drawn whole
// inside its pill, clear of the round ends, never below the labels' floor, and at the pill's own face where
// the row has room for it.
TEST_F (PresetBrowserLayout, TheFilterPillsShowTheirTextsWholeAtAReadableFaceInEveryLanguage)
{
    // The position in this list is the language number written to the parameters below, so the
    // order has to match it, and the list needs an entry for each number under numLanguages.
    const char* const languages[] = { "en", "ru", "jp", "pt", "de", "es", "fr" };
    // At 760 px the labels may shrink, but not below smallestFittedFontHeight. The two wider sizes
    // must keep the pill's own font height.
    const struct { int width; bool roomForTheOwnFace; } widths[] = { { 1000, true }, { 880, true }, { 760, false } };
    HorizontalButton* const pills[] = { &panel->getFilterButton(), &panel->getAllButton(), &panel->getFactoryButton(), &panel->getUserButton() };

    for (int language = 0; language < LocaleStrings::numLanguages; ++language)
    {
        // The language is held in two places, the parameter tree and the locale manager. Both are
        // set before the panel rereads its texts, and the pump lets posted updates finish before
        // painting.
        LocaleStrings::setLanguageForAllParams (tree(), language);
        LocaleManager::getInstance().loadLocale (languages[language]);
        panel->localeChanged();
        pumpMessages();

        for (const auto& [width, roomForTheOwnFace] : widths)
        {
            panel->setSize (width, 600);
            // The check works on the text that painting really produces, not on the font a pill
            // reports, so a label squeezed or cut during drawing is noticed.
            const auto runs = brisolan::test::paintedRuns (*panel);

            for (auto* pill : pills)
            {
                const auto where = juce::String (languages[language]) + " at " + juce::String (width) + ", " + pill->getButtonText();
                const auto area = pill->getBoundsInParent().toFloat();
                juce::String shown;

                for (const auto& run : runs)
                {
                    // A run belongs to the pill that holds the centre of its ink. Testing the
                    // centre and not the whole run keeps text that spills over the edge in the
                    // check, where the margin tests below can catch it.
                    if (! area.contains (run.ink.getCentre()))
                        continue;

                    shown << run.text;
                    EXPECT_GE (run.height, smallestFittedFontHeight) << where;
                    if (roomForTheOwnFace)
                    {
                        EXPECT_FLOAT_EQ (run.height, pill->getFontHeight()) << where;
                    }
                    EXPECT_FALSE (run.cut) << where;
                    // The ink must stay 3 px inside each end of the pill. For the Filter button at
                    // the design width, 312 to 402, that means between 315 and 399.
                    EXPECT_GE (run.ink.getX(), area.getX() + 3.0f) << where;
                    EXPECT_LE (run.ink.getRight(), area.getRight() - 3.0f) << where;
                }

                // The joined runs are compared without spaces, so a label drawn in several pieces
                // still matches. This also catches a pill that draws nothing: the loop above would
                // then check nothing, but the joined text would be empty.
                EXPECT_EQ (shown, pill->getButtonText().removeCharacters (" ")) << where;
            }
        }
    }

    // The locale manager is a single instance for the whole process, so English is put back for
    // whatever runs next.
    LocaleStrings::setLanguageForAllParams (tree(), 0);
    LocaleManager::getInstance().loadLocale ("en");
    pumpMessages();
}

TEST_F (PresetBrowserLayout, PassTablesNeedTheLimiterCategoryAndRoom)
{
    // False means that both pass tables are hidden. True means that at least one of them shows.
    const auto passTablesShown = [this] { return panel->getTable (4).isVisible() || panel->getTable (5).isVisible(); };

    // The width limit lies between these two sizes: 880 px is too narrow and 899 px is enough.
    panel->setSize (880, 600);
    EXPECT_FALSE (passTablesShown());
    panel->setSize (899, 600);
    EXPECT_TRUE (passTablesShown());

    // COLOR: one subcategory, so the subcategory table collapses and the presets sit beside the categories.
    panel->setSize (1000, 600);
    panel->cellClickedForTable (1, 2);
    EXPECT_EQ (panel->getSelectedCategory(), "COLOR");
    EXPECT_FALSE (passTablesShown());
    EXPECT_TRUE (panel->getTable (2).getBounds().isEmpty());
    // Table 3 takes over the place of the collapsed table 2, 5 px after the categories (12 + 120 +
    // 5 = 137), and without the pass tables it runs to the right margin: 137 + 851 = 988.
    EXPECT_EQ (panel->getTable (3).getBounds(), R (137, 78, 851, 474));
}

TEST_F (PresetBrowserLayout, TheClearButtonFollowsTheSearchText)
{
    // With true the editor announces the change, but JUCE posts that notice, so the panel hears of
    // it during the pump.
    panel->getSearchEditor().setText ("warm", true);
    pumpMessages();
    EXPECT_TRUE (panel->getClearSearchButton().isVisible());
    // 302 is the right edge of the search editor. The 22 px button ends 4 px before it and is
    // centred in its height: 8 + (30 - 22) / 2 = 12.
    EXPECT_EQ (panel->getClearSearchButton().getBounds(), R (302 - 26, 12, 22, 22));
    EXPECT_EQ (panel->getSearchText(), "warm");

    panel->getClearSearchButton().triggerClick();
    pumpMessages();
    EXPECT_FALSE (panel->getClearSearchButton().isVisible());
    EXPECT_TRUE (panel->getSearchEditor().getText().isEmpty());
    EXPECT_TRUE (panel->getSearchText().isEmpty());
}

TEST_F (PresetBrowserLayout, DialogsTakeTheirDesignSizesAndShrinkInsideTheLayer)
{
    // In the browser's own layer.
    panel->showFactoryResetConfirmation();
    ASSERT_NE (panel->getConfirmDialog(), nullptr);
    // Centred in the layer: (1000 - 450) / 2 = 275 and (600 - 250) / 2 = 175.
    EXPECT_EQ (panel->getConfirmDialog()->getBounds(), R (275, 175, 450, 250));

    juce::Component layer;
    layer.setSize (1000, 600);

    auto notice = CustomNoticeDialog::show (&layer, "Title", "Message", {});
    EXPECT_EQ (notice->getBounds(), R (275, 185, 450, 230));
    // Bounds of buttons are local to the card. OK is centred, (450 - 120) / 2 = 165, and ends 20
    // px above the bottom: 230 - 20 - 40 = 170.
    EXPECT_EQ (notice->getOkButton().getBounds(), R (165, 170, 120, 40));

    CustomPresetDeleteDialog deleteDialog ("Name");
    CardDoor::show (layer, deleteDialog, 450, 250);
    EXPECT_EQ (deleteDialog.getCancelButton().getBounds(), R (20, 190, 120, 40));
    EXPECT_EQ (deleteDialog.getDeleteButton().getBounds(), R (310, 190, 120, 40));

    CustomPresetResaveDialog resave ("Question");
    CardDoor::show (layer, resave, 520, 240);
    EXPECT_EQ (resave.getBounds(), R (240, 180, 520, 240));

    auto confirm = CustomConfirmDialog::show (&layer, "Title", "Message", {}, "OK", "CANCEL");
    // Two equal buttons fill the card between 32 px margins with a 20 px gap: 32 + 183 + 20 = 235,
    // and 235 + 183 = 418 = 450 - 32.
    EXPECT_EQ (confirm->getCancelButton().getBounds(), R (32, 190, 183, 40));
    EXPECT_EQ (confirm->getConfirmButton().getBounds(), R (235, 190, 183, 40));
    EXPECT_EQ (confirm->messageArea(), R (30, 70, 390, 104));
    EXPECT_EQ (confirm->messageLineLimit(), 5);

    // Small layers: 32 px less than the layer in each direction, buttons keeping their size.
    layer.setSize (400, 200);
    auto small = CustomNoticeDialog::show (&layer, "Title", "Message", {});
    EXPECT_EQ (small->getBounds(), R (16, 16, 368, 168));
    EXPECT_EQ (small->getOkButton().getBounds(), R (124, 108, 120, 40));

    layer.setSize (400, 300);
    CustomPresetResaveDialog narrowResave ("Question");
    CardDoor::show (layer, narrowResave, 520, 240);
    // Only the width is cut, from 520 to 400 - 32 = 368. The height of 240 fits into 300 - 32 =
    // 268, so the buttons stay at y 180.
    EXPECT_EQ (narrowResave.getWidth(), 368);
    EXPECT_EQ (narrowResave.getCancelButton().getBounds(), R (20, 180, 140, 40));
    EXPECT_EQ (narrowResave.getConfirmButton().getBounds(), R (208, 180, 140, 40));

    layer.setSize (340, 300);
    auto narrow = CustomConfirmDialog::show (&layer, "Title", "Message", {}, "OK", "CANCEL");
    EXPECT_EQ (narrow->getBounds().getWidth(), 308);
    // A narrow card uses tighter margins, 16 px at the sides of the message, which leaves 308 - 32
    // = 276. The area also starts higher and ends closer to the buttons, so it grows from 104 to
    // 134 px and takes seven lines, not five.
    EXPECT_EQ (narrow->messageArea(), R (16, 50, 276, 134));
    EXPECT_EQ (narrow->messageLineLimit(), 7);
    // The buttons get 12 px margins and a 10 px gap here: 12 + 137 + 10 = 159, and 159 + 137 = 296
    // = 308 - 12.
    EXPECT_EQ (narrow->getCancelButton().getBounds(), R (12, 190, 137, 40));
    EXPECT_EQ (narrow->getConfirmButton().getBounds(), R (159, 190, 137, 40));
}

TEST_F (PresetBrowserLayout, TheSaveDialogRowsWithAndWithoutTheColumnChoice)
{
    CustomPresetSaveDialog dialog ("Save Preset");
    dialog.setSize (500, 400);
    // The three fields start 70 px apart, at 95, 165 and 235, with 20 px margins on both sides.
    EXPECT_EQ (dialog.nameEditor.getBounds(), R (20, 95, 460, 30));
    EXPECT_EQ (dialog.typeComboBox.getBounds(), R (20, 165, 460, 30));
    EXPECT_EQ (dialog.descriptionEditor.getBounds(), R (20, 235, 460, 60));
    EXPECT_EQ (dialog.saveButton.getBounds(), R (310, 340, 80, 40));
    EXPECT_EQ (dialog.cancelButton.getBounds(), R (400, 340, 80, 40));

    // The synchronous notification runs the dialog's change handler inside this call, so the new
    // layout can be checked without pumping messages.
    dialog.typeComboBox.setSelectedId (5, juce::sendNotificationSync);
    EXPECT_TRUE (dialog.limiterColumnToggle.isVisible());
    EXPECT_EQ (dialog.sourceColumnLabel.getBounds(), R (20, 210, 460, 20));
    EXPECT_EQ (dialog.limiterColumnToggle.getBounds(), R (20, 235, 460, 25));
    // The column choice takes the place of the description, which moves down to 300 and halves to
    // 30 px. The buttons lose 10 px of height but still end at 380.
    EXPECT_EQ (dialog.descriptionEditor.getBounds(), R (20, 300, 460, 30));
    EXPECT_EQ (dialog.saveButton.getBounds(), R (310, 350, 80, 30));

    // A type without a column choice must bring the first layout back in full, so nothing of the
    // squeezed rows may stick.
    dialog.typeComboBox.setSelectedId (8, juce::sendNotificationSync);
    EXPECT_FALSE (dialog.limiterColumnToggle.isVisible());
    EXPECT_EQ (dialog.descriptionEditor.getBounds(), R (20, 235, 460, 60));
}
