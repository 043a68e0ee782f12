#include "ui/colours/ColorPanel.h"
#include "ui/controls/ControlsTestSupport.h"
#include "ui/editor/EditorTestSupport.h"
#include "ui/theme/ThemeManager.h"

#include "ui/constants/TemplateConstantsV2.h"
#include "ui/locale/LocaleManager.h"
#include "ui/walkthrough/TargetRegistry.h"

#include "platform/files/KeptFileLock.h"
#include "platform/files/QueuedFileWriter.h"
#include "support/FileSizeLimit.h"
#include "support/LockHeldByAnotherProcess.h"
#include "support/LogRecorder.h"
#include "support/MessagePump.h"
#include "support/Screenshots.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

namespace
{
using Seeds = Theme::ThemeSeeds;

// A panel in a window-like parent of its own, as one editor shows it.
struct OpenPanel
{
    explicit OpenPanel (const juce::File& themeFile)
        : processor (editor_test::makeProcessor()),
          panel (std::make_unique<ColorPanel> (processor->getParameterTree(), themeFile))
    {
        root.setSize (420, 900);
        root.addAndMakeVisible (*panel);
        panel->setBounds (0, 0, 420, 900);
        Theme::ThemeManager::getInstance().registerEditorRoot (root);
    }

    ~OpenPanel() { Theme::ThemeManager::getInstance().unregisterEditorRoot (root); }

    std::unique_ptr<IXENLimiterAudioProcessor> processor;
    juce::Component root;
    std::unique_ptr<ColorPanel> panel;
};

class ColorPanelTest : public ::testing::Test
{
protected:
    juce::File themeFile = Theme::ThemeFile::getThemeFile();
};

// The saves queued so far made, and their answers handed back to the panels.
void saved()
{
    QueuedFileWriter::flush();
    brisolan::test::pumpMessages();
}

juce::var fileSlot (const juce::File& file, int k)
{
    return juce::JSON::parse (file.loadFileAsString()).getProperty ("userSlots", {})[k];
}
} // namespace

TEST_F (ColorPanelTest, EditingASeedRecoloursEveryOpenPanelAndTheState)
{
    OpenPanel first (themeFile), second (themeFile);
    juce::Label foreign;
    const auto oldPink = TemplateConstantsV2::CorePalette::ACCENT_PINK;
    foreign.setColour (juce::Label::textColourId, oldPink);
    second.root.addAndMakeVisible (foreign);

    first.panel->getColourRow (2).hexEditor.setText ("#1a2b3c", false);
    first.panel->getColourRow (2).commitText();

    EXPECT_EQ (Theme::ThemeManager::getInstance().getSeeds().accentPrimary, juce::Colour (0xFF1A2B3Cu));
    EXPECT_EQ (first.panel->getColourRow (2).hexEditor.getText(), "#1A2B3C");
    EXPECT_NE (TemplateConstantsV2::CorePalette::ACCENT_PINK, oldPink);
    // A colour of another editor that came from the old palette now shows the new one.
    EXPECT_EQ (foreign.findColour (juce::Label::textColourId), TemplateConstantsV2::CorePalette::ACCENT_PINK);
    EXPECT_EQ (first.processor->getParameterTree().state.getProperty ("theme_seed_accent_primary").toString().isNotEmpty(), true);

    // The other panel follows one message later.
    editor_test::pumpMessages();
    EXPECT_EQ (second.panel->getWorkingSeeds().accentPrimary, juce::Colour (0xFF1A2B3Cu));
    EXPECT_EQ (second.panel->getColourRow (2).getColour(), juce::Colour (0xFF1A2B3Cu));
}

TEST_F (ColorPanelTest, HexEntryAppliesWholeColoursOnlyAndRestoresTheCurrentOneOtherwise)
{
    struct Case
    {
        const char* typed;
        std::optional<juce::uint32> applied;
    };

    const Case cases[] = { { "#1a2b3c", 0xFF1A2B3Cu }, { "1A2B3C", 0xFF1A2B3Cu }, { "#1A2B3C80", 0xFF1A2B3Cu },
                           { "#12345", std::nullopt }, { "", std::nullopt }, { "#", std::nullopt }, { "#1A2B3", std::nullopt } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        OpenPanel open (themeFile);
        auto& row = open.panel->getColourRow (0);
        row.setColour (juce::Colour (0xFF445566u), false);
        int calls = 0;
        const auto before = Theme::ThemeManager::getInstance().getSeeds().backgroundBase;
        row.onColourChanged = [&calls] (juce::Colour) { ++calls; };

        // Typing alone applies nothing; only a commit does.
        row.hexEditor.setText ({}, false);
        row.hexEditor.insertTextAtCaret (c.typed);
        EXPECT_EQ (calls, 0);
        row.commitText();

        if (c.applied)
        {
            EXPECT_EQ (calls, 1);
            EXPECT_EQ (row.getColour(), juce::Colour (*c.applied));
            EXPECT_EQ (row.hexEditor.getText(), "#1A2B3C");
        }
        else
        {
            EXPECT_EQ (calls, 0);
            EXPECT_EQ (row.getColour(), juce::Colour (0xFF445566u));
            EXPECT_EQ (row.hexEditor.getText(), "#445566");
            EXPECT_EQ (Theme::ThemeManager::getInstance().getSeeds().backgroundBase, before);
        }
    }
}

TEST_F (ColorPanelTest, UndoWalksBackThroughAtMostThirtyTwoChanges)
{
    OpenPanel open (themeFile);
    auto& panel = *open.panel;
    const auto original = Theme::ThemeManager::getInstance().getSeeds();
    EXPECT_FALSE (panel.getUndoButton().isEnabled());

    panel.getPresetButton (1).triggerClick();
    editor_test::pumpMessages();
    EXPECT_EQ (Theme::ThemeManager::getInstance().getSeeds().accentPrimary, juce::Colour (0xFFED1D6Bu));
    EXPECT_TRUE (panel.getUndoButton().isEnabled());

    // The preset already in force pushes nothing.
    panel.applyFactoryPreset (1);
    EXPECT_EQ (panel.getUndoStack().size(), 1u);

    panel.undo();
    EXPECT_EQ (Theme::ThemeManager::getInstance().getSeeds().accentPrimary, original.accentPrimary);
    EXPECT_FALSE (panel.getUndoButton().isEnabled());
    panel.undo();
    EXPECT_EQ (Theme::ThemeManager::getInstance().getSeeds().accentPrimary, original.accentPrimary);

    for (int step = 1; step <= 40; ++step)
        panel.getPastelRow().slider.setValue (step, juce::sendNotificationSync);

    ASSERT_EQ (panel.getUndoStack().size(), (size_t) ColorPanel::undoLimit);
    EXPECT_NEAR (panel.getUndoStack().front().pastelAmount, 0.08f, 0.0001f);
    EXPECT_NEAR (Theme::ThemeManager::getInstance().getSeeds().pastelAmount, 0.40f, 0.0001f);
}

TEST_F (ColorPanelTest, UserSlotsAreSavedReloadedAndKeptWhenASecondPanelSavesItsOwn)
{
    OpenPanel first (themeFile), second (themeFile);

    first.panel->applyFactoryPreset (2);
    first.panel->performUserSlotAction (0, 2);
    saved();
    EXPECT_EQ (first.panel->getUserSlotButton (0).getButtonText(), "U1*");
    EXPECT_TRUE (fileSlot (themeFile, 0).isObject());

    // The second panel was built before the first saved; saving its own slot keeps the first panel's.
    second.panel->applyFactoryPreset (5);
    second.panel->performUserSlotAction (2, 2);
    saved();
    EXPECT_TRUE (fileSlot (themeFile, 0).isObject());
    EXPECT_TRUE (fileSlot (themeFile, 2).isObject());
    EXPECT_EQ (second.panel->getUserSlotButton (0).getButtonText(), "U1*");

    // Clearing in the first panel removes only its own slot.
    first.panel->performUserSlotAction (0, 3);
    saved();
    EXPECT_TRUE (fileSlot (themeFile, 0).isVoid() || fileSlot (themeFile, 0).isUndefined() || ! fileSlot (themeFile, 0).isObject());
    EXPECT_TRUE (fileSlot (themeFile, 2).isObject());

    // A panel built later reads what both saved, and loads a slot.
    OpenPanel third (themeFile);
    ASSERT_FALSE (third.panel->getUserSlots()[0].has_value());
    ASSERT_TRUE (third.panel->getUserSlots()[2].has_value());
    EXPECT_EQ (third.panel->getUserSlotButton (2).getButtonText(), "U3*");
    third.panel->applyFactoryPreset (0);
    third.panel->performUserSlotAction (2, 1);
    EXPECT_EQ (Theme::ThemeManager::getInstance().getSeeds().accentPrimary, ColorPanel::factoryPreset (5).accentPrimary);
    third.panel->undo();
    EXPECT_EQ (Theme::ThemeManager::getInstance().getSeeds().accentPrimary, ColorPanel::factoryPreset (0).accentPrimary);
}

TEST_F (ColorPanelTest, APendingSaveIsWrittenWhenThePanelCloses)
{
    {
        OpenPanel open (themeFile);
        open.panel->applyFactoryPreset (3);
        EXPECT_TRUE (open.panel->isSavePending());
    }

    QueuedFileWriter::flush();
    const auto current = Theme::ThemeFile::readCurrentSeeds (themeFile);
    ASSERT_TRUE (current.has_value());
    EXPECT_EQ (current->accentPrimary, ColorPanel::factoryPreset (3).accentPrimary);
}

namespace
{
CustomNoticeDialog* noticeIn (juce::Component& panel)
{
    for (auto* child : panel.getChildren())
        if (auto* notice = dynamic_cast<CustomNoticeDialog*> (child))
            return notice;

    return nullptr;
}
} // namespace

// A save the user asked for that fails (here a folder stands where the theme file goes) is shown in the
// panel with its reason; one the panel makes by itself is only logged.
TEST_F (ColorPanelTest, ASaveTheUserAskedForThatFailsIsShown)
{
    const auto blocked = brisolan::test::makeTemporaryFolder ("theme").getChildFile ("color_theme.json");
    ASSERT_TRUE (blocked.createDirectory());
    OpenPanel open (blocked);

    open.panel->performUserSlotAction (0, 2);
    saved();
    auto* notice = noticeIn (*open.panel);
    ASSERT_NE (notice, nullptr);
    EXPECT_EQ (notice->getTitle(), "Colours Not Saved");
    EXPECT_TRUE (notice->getMessage().contains (blocked.getFullPathName())) << notice->getMessage();

    notice->getOkButton().triggerClick();
    brisolan::test::pumpMessages();
    EXPECT_EQ (noticeIn (*open.panel), nullptr);

    open.panel->getSaveButton().triggerClick();
    brisolan::test::pumpMessages();   // the click
    saved();
    EXPECT_NE (noticeIn (*open.panel), nullptr);
}

// On a disk with no room (the file size limit, set around the one save) the colours are not called saved: the
// notice gives the system's reason, and the theme file keeps what it held.
TEST_F (ColorPanelTest, ASaveOnAFullDiskIsShownWithItsReasonAndKeepsTheOldTheme)
{
    ASSERT_TRUE (Theme::ThemeFile::write (themeFile, {}, {}).result.wasOk());
    OpenPanel open (themeFile);

    open.panel->performUserSlotAction (0, 2);   // the first save after opening writes the theme as shown
    saved();
    ASSERT_EQ (noticeIn (*open.panel), nullptr);
    const auto saved = themeFile.loadFileAsString();
    {
        const brisolan::test::ScopedFileSizeLimit noRoom (0);
        open.panel->performUserSlotAction (1, 2);
        QueuedFileWriter::flush();
    }
    brisolan::test::pumpMessages();

    auto* notice = noticeIn (*open.panel);
    ASSERT_NE (notice, nullptr);
    EXPECT_EQ (notice->getTitle(), "Colours Not Saved");
    EXPECT_TRUE (notice->getMessage().contains (std::strerror (EFBIG))) << notice->getMessage();
    EXPECT_EQ (themeFile.loadFileAsString(), saved);
    EXPECT_EQ (themeFile.getParentDirectory().getNumberOfChildFiles (juce::File::findFiles, ".color_theme*"), 0) << "a temporary was left";
}

namespace
{
struct SavePath
{
    const char* name;
    std::function<void (ColorPanel&)> act;
};

// Every way the user's action reaches the theme file: the pending save of a typed colour and of a theme
// preset, and the saves made at once.
const std::vector<SavePath>& savePaths()
{
    static const std::vector<SavePath> paths {
        { "typed colour", [] (ColorPanel& panel)
          {
              auto& row = panel.getColourRow (0);
              row.hexEditor.setText ({}, false);
              row.hexEditor.insertTextAtCaret ("#1A2B3C");
              row.commitText();
          } },
        { "theme preset", [] (ColorPanel& panel) { panel.getPresetButton (4).onClick(); } },
        { "user slot", [] (ColorPanel& panel) { panel.performUserSlotAction (1, 2); } },
        { "save button", [] (ColorPanel& panel) { panel.getSaveButton().onClick(); } },
    };
    return paths;
}
} // namespace

// On a full disk every save path tells "Colours Not Saved" with the system's reason where the user acted,
// the file keeps what it held and the save stays owed; one the panel's close makes is logged.
TEST_F (ColorPanelTest, EverySaveOnAFullDiskIsToldWhereTheUserActed)
{
    for (const auto& path : savePaths())
    {
        SCOPED_TRACE (path.name);
        ASSERT_TRUE (Theme::ThemeFile::write (themeFile, ColorPanel::factoryPreset (1), {}).result.wasOk());
        const auto saved = themeFile.loadFileAsString();
        OpenPanel open (themeFile);
        {
            const brisolan::test::ScopedFileSizeLimit noRoom (0);
            path.act (*open.panel);
            if (open.panel->isSavePending())
                open.panel->savePending();   // what its timer does
            QueuedFileWriter::flush();
        }
        brisolan::test::pumpMessages();

        auto* notice = noticeIn (*open.panel);
        ASSERT_NE (notice, nullptr);
        EXPECT_EQ (notice->getTitle(), "Colours Not Saved");
        EXPECT_TRUE (notice->getMessage().contains (std::strerror (EFBIG))) << notice->getMessage();
        EXPECT_EQ (themeFile.loadFileAsString(), saved);
        EXPECT_TRUE (open.panel->isSavePending()) << "a failed save is no longer owed";

        const brisolan::test::LogRecorder log;
        {
            const brisolan::test::ScopedFileSizeLimit noRoom (0);
            open.panel.reset();
            QueuedFileWriter::flush();
        }
        EXPECT_TRUE (log.lineWith ("The colours were not saved").contains (std::strerror (EFBIG))) << log.all().joinIntoString ("\n");
        EXPECT_EQ (themeFile.loadFileAsString(), saved);
    }
}

// Another instance holding the theme file's lock holds up nothing: the save returns at once, stays pending,
// and is written once the lock is free (the holder died holding it).
TEST_F (ColorPanelTest, ALockHeldByAnotherInstanceFreezesNothingAndTheSaveFollows)
{
    ASSERT_TRUE (Theme::ThemeFile::write (themeFile, {}, {}).result.wasOk());
    OpenPanel open (themeFile);
    brisolan::test::LockHeldByAnotherProcess other (KeptFileLock::lockFileFor (themeFile).getFullPathName().toStdString());
    ASSERT_TRUE (other.holding);

    for (const auto& path : savePaths())
    {
        SCOPED_TRACE (path.name);
        path.act (*open.panel);
        if (open.panel->isSavePending())
            open.panel->savePending();
        saved();
        EXPECT_TRUE (open.panel->isSavePending());
        EXPECT_EQ (noticeIn (*open.panel), nullptr);
    }
    EXPECT_FALSE (fileSlot (themeFile, 1).isObject()) << "written while another instance held the lock";

    const auto preset = Theme::ThemeFile::writeCurrentSeeds (themeFile, ColorPanel::factoryPreset (2)).result;
    EXPECT_TRUE (preset.failed());
    EXPECT_TRUE (preset.getErrorMessage().contains ("another instance")) << preset.getErrorMessage();

    other.release();
    open.panel->savePending();
    saved();
    EXPECT_FALSE (open.panel->isSavePending());
    EXPECT_TRUE (fileSlot (themeFile, 1).isObject());
    const auto current = Theme::ThemeFile::readCurrentSeeds (themeFile);
    ASSERT_TRUE (current.has_value());
    EXPECT_EQ (current->accentPrimary, ColorPanel::factoryPreset (4).accentPrimary);
}

TEST_F (ColorPanelTest, TheBackgroundStyleIsReadThroughTheChoiceIndexAndSurvivesALanguageChange)
{
    auto processor = editor_test::makeProcessor();
    auto& state = processor->getParameterTree();
    auto* choice = dynamic_cast<juce::AudioParameterChoice*> (state.getParameter ("backgroundStyle"));
    ASSERT_NE (choice, nullptr);
    *choice = 21;

    ColorPanel panel (state, themeFile);
    auto* dropDown = panel.getBackgroundStyleDropDown();
    ASSERT_NE (dropDown, nullptr);
    EXPECT_EQ (dropDown->getComboBox().getSelectedItemIndex(), 21);
    EXPECT_EQ (dropDown->getComboBox().getNumItems(), 27);

    panel.localeChanged();
    EXPECT_EQ (dropDown->getComboBox().getSelectedItemIndex(), 21);
    EXPECT_EQ (choice->getIndex(), 21);

    dropDown->getComboBox().setSelectedItemIndex (4, juce::sendNotificationSync);
    EXPECT_EQ (choice->getIndex(), 4);
}

TEST_F (ColorPanelTest, LaysOutTheNormalAndCompactForms)
{
    OpenPanel open (themeFile);
    auto& panel = *open.panel;
    panel.showCards = true;
    panel.setBounds (0, 0, 420, 860);

    EXPECT_EQ (panel.getColourRow (0).getBounds(), juce::Rectangle<int> (16, 201, 388, 52));
    EXPECT_EQ (panel.getColourRow (3).getY(), 375);
    EXPECT_EQ (panel.getPastelRow().getY(), 445);
    EXPECT_EQ (panel.getPresetButton (0).getBounds(), juce::Rectangle<int> (16, 711, 34, 34));
    EXPECT_EQ (panel.getUndoButton().getBounds(), juce::Rectangle<int> (302, 711, 102, 34));
    EXPECT_FALSE (panel.getSaveButton().isVisible());
    brisolan::test::saveScreenshotOnDarkBackground (open.root, "colour_panel_normal");

    panel.compactLayout = true;
    panel.setBounds (0, 0, 420 + panel.getViewport().getScrollBarThickness(), 600);
    panel.resized();
    EXPECT_TRUE (panel.getSaveButton().isVisible());
    EXPECT_EQ (panel.getPresetButton (0).getPosition(), juce::Point<int> (80, 657));
    EXPECT_EQ (panel.getUndoButton().getBounds(), juce::Rectangle<int> (12, 735, 125, 32));
    EXPECT_EQ (panel.getSaveButton().getBounds(), juce::Rectangle<int> (147, 735, 125, 32));
    EXPECT_EQ (panel.getDoneButton().getBounds(), juce::Rectangle<int> (283, 735, 125, 32));
}

// The wheel over a slider scrolls the panel and leaves the slider alone; the close button scrolls away with
// the title instead of lying over the rows that pass beneath it.
TEST_F (ColorPanelTest, TheWheelScrollsThePanelAndTheCloseButtonScrollsWithTheTitle)
{
    OpenPanel open (themeFile);
    auto& panel = *open.panel;
    panel.showCards = true;
    panel.compactLayout = true;
    panel.setBounds (0, 0, 420 + panel.getViewport().getScrollBarThickness(), 600);
    panel.resized();

    auto& slider = panel.getPastelRow().slider;
    const auto before = slider.getValue();
    juce::MouseWheelDetails wheel {};
    wheel.deltaY = -0.5f;
    slider.mouseWheelMove (controls_test::mouseAt (slider, slider.getLocalBounds().getCentre().toFloat(), {}), wheel);

    EXPECT_DOUBLE_EQ (slider.getValue(), before);
    ASSERT_GT (panel.getViewport().getViewPositionY(), 0);

    const auto inPanel = [&panel] (juce::Component& c) { return panel.getLocalArea (&c, c.getLocalBounds()); };
    auto* dropDown = panel.getBackgroundStyleDropDown();
    ASSERT_NE (dropDown, nullptr);

    for (const auto scroll : { 10, 40, 70 })
    {
        panel.getViewport().setViewPosition (0, scroll);
        EXPECT_FALSE (inPanel (panel.getCloseButton()).intersects (inPanel (*dropDown))) << scroll;
    }

    panel.getViewport().setViewPosition (0, 60);
    brisolan::test::saveScreenshotOnDarkBackground (open.root, "colour_panel_scrolled");
}

// The picker's channel sliders carry the panel's language.
TEST_F (ColorPanelTest, ThePickersChannelNamesAreTranslated)
{
    auto& locale = LocaleManager::getInstance();
    const auto previous = locale.getCurrentLanguage();
    locale.loadLocale ("fr");

    ColorPanel::ColourPickerCallout picker (juce::Colours::red, [] (juce::Colour) {});
    juce::StringArray names;

    for (auto* child : picker.colourSelector.getChildren())
        if (auto* slider = dynamic_cast<juce::Slider*> (child))
            names.add (slider->getName());

    locale.loadLocale (previous);
    ASSERT_GE (names.size(), 3);
    EXPECT_EQ (names[0], "rouge");
    EXPECT_EQ (names[1], "vert");
    EXPECT_EQ (names[2], "bleu");
}

TEST_F (ColorPanelTest, ThePickerIsSingleFollowsItsRowAndAppliesPickedColours)
{
    OpenPanel open (themeFile);
    auto& panel = *open.panel;

    panel.getColourRow (0).swatchButton.triggerClick();
    editor_test::pumpMessages();
    panel.getColourRow (1).swatchButton.triggerClick();
    editor_test::pumpMessages();

    auto* picker = panel.getActivePicker();
    ASSERT_NE (picker, nullptr);
    int pickers = 0;

    for (auto* child : panel.getChildren())
        pickers += dynamic_cast<ColorPanel::ColourPickerCallout*> (child) != nullptr ? 1 : 0;

    EXPECT_EQ (pickers, 1);
    EXPECT_EQ (picker->getBounds(), juce::Rectangle<int> (70, 275, 280, 350));

    picker->colourSelector.setCurrentColour (juce::Colour (0xFF336699u), juce::sendNotificationAsync);
    editor_test::pumpMessages();
    EXPECT_EQ (Theme::ThemeManager::getInstance().getSeeds().panelTint, juce::Colour (0xFF336699u));
    EXPECT_EQ (panel.getColourRow (1).hexEditor.getText(), "#336699");

    brisolan::test::saveScreenshotOnDarkBackground (open.root, "colour_panel_picker_open");

    picker->closeButton.triggerClick();
    editor_test::pumpMessages();
    EXPECT_EQ (panel.getActivePicker(), nullptr);
}

TEST_F (ColorPanelTest, WalkthroughTargetsReachThePanelsControls)
{
    OpenPanel open (themeFile);
    TargetRegistry registry;
    open.panel->registerDemoTargets (registry);
    EXPECT_EQ (registry.size(), 20u);

    const auto* style = registry.find ("control.color.backgroundStyle");
    ASSERT_NE (style, nullptr);
    EXPECT_EQ (style->component.get(), static_cast<juce::Component*> (open.panel->getBackgroundStyleDropDown()));

    const auto* preset = registry.find ("button.color.factoryPreset10");
    ASSERT_NE (preset, nullptr);
    preset->action();
    editor_test::pumpMessages();
    EXPECT_EQ (Theme::ThemeManager::getInstance().getSeeds().backgroundBase, juce::Colour (0xFFE4E2EEu));

    int closes = 0;
    open.panel->onCloseRequested = [&closes] { ++closes; };
    registry.find ("button.color.close")->action();
    EXPECT_EQ (closes, 1);
}

TEST_F (ColorPanelTest, TheRecolourPassTakesTheFirstPairAndLiftsDarkOpaqueLabelText)
{
    juce::Component root;
    juce::Label darkLabel, halfDarkLabel, faintLabel;
    juce::TextButton button;

    for (auto* child : std::initializer_list<juce::Component*> { &darkLabel, &halfDarkLabel, &faintLabel, &button })
        root.addAndMakeVisible (child);

    darkLabel.setColour (juce::Label::textColourId, juce::Colour (0xFF101010u));
    halfDarkLabel.setColour (juce::Label::textColourId, juce::Colour (0x80101010u));
    faintLabel.setColour (juce::Label::textColourId, juce::Colour (0x7F101010u));
    button.setColour (juce::TextButton::buttonColourId, juce::Colour (0xFF112233u));

    const std::vector<std::pair<juce::Colour, juce::Colour>> pairs { { juce::Colour (0xFF112233u), juce::Colour (0xFF445566u) },
                                                                      { juce::Colour (0xFF112233u), juce::Colour (0xFF778899u) } };
    ColorPanel::repaintComponentTree (&root, pairs);
    ColorPanel::repaintComponentTree (nullptr, pairs);

    EXPECT_EQ (darkLabel.findColour (juce::Label::textColourId), TemplateConstantsV2::Text::PRIMARY);
    EXPECT_EQ (halfDarkLabel.findColour (juce::Label::textColourId), TemplateConstantsV2::Text::PRIMARY);
    EXPECT_EQ (faintLabel.findColour (juce::Label::textColourId), juce::Colour (0x7F101010u));
    EXPECT_EQ (button.findColour (juce::TextButton::buttonColourId), juce::Colour (0xFF445566u));
    EXPECT_FALSE (button.isColourSpecified (juce::TextButton::textColourOffId));
    EXPECT_EQ (ColorPanel::snapshotTrackedColours().size(), 373u);
}
