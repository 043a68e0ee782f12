// The audio settings drawer in the application window: device selector, system output volume over a fake
// mixer, and the input mute kept across a restart.
#include "support/X11TestDisplay.h"
#include "StandaloneFixture.h"
#include "support/TestEnvironment.h"
#include "fakes/FakeSystemVolumeBackend.h"

#include "platform/SystemVolumeControl.h"
#include "processor/IXENLimiterAudioProcessor.h"
#include "standalone/AudioSettingsDrawerPanel.h"
#include "standalone/CustomStandaloneFilterWindow.h"
#include "ui/bars/TopBarPanel.h"
#include "ui/colours/ColorPanel.h"
#include "ui/constants/LegacyDemoTargetIds.h"
#include "ui/constants/TemplateConstantsV2.h"
#include "ui/editor/IXENLimiterAudioProcessorEditorV2.h"
#include "ui/editor/MasterEditor.h"
#include "ui/editor/RightSlidePanelHost.h"
#include "ui/locale/LocaleCase.h"
#include "ui/locale/LocaleManager.h"
#include "ui/theme/ThemeManager.h"
#include "ui/walkthrough/TargetRegistry.h"

#include "support/GlyphRecorder.h"
#include "support/ManualPacerClock.h"
#include "platform/pacing/Tick.h"
#include "support/Screenshots.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
using Editor = IXENLimiterAudioProcessorEditorV2;
using Section = AudioSettingsDrawerPanel::DesktopOutputVolumeSection;

class AudioSettingsDrawerTest : public StandaloneFixture
{
protected:
    void SetUp() override
    {
        if (! brisolan::test::hasDisplay())
            GTEST_SKIP() << "needs an X display (run under xvfb-run)";

        brisolan::test::prepareX11ForWindows();
        StandaloneFixture::SetUp();

        auto backend = std::make_unique<FakeSystemVolumeBackend>();
        mixer = backend.get();
        mixer->devices["Fake Stereo"] = { 0.37f, true, false, 0 };
        mixer->devices["Fake Other"] = { 0.8f, true, false, 0 };
        mixer->defaultDevice = "Fake Stereo";
        previousBackend = SystemVolumeControl::setBackend (std::move (backend));
    }

    void TearDown() override
    {
        window.reset();
        productProcessor.reset();
        SystemVolumeControl::setBackend (std::move (previousBackend));
    }

    CustomStandalonePluginHolder::Options productOptions()
    {
        auto o = options();
        o.createProcessor = [] { return std::make_unique<IXENLimiterAudioProcessor>(); };
        return o;
    }

    void openWindow()
    {
        window = std::make_unique<CustomStandaloneFilterWindow> ("Brisolan Limiter", juce::Colours::black, productOptions());
        brisolan::test::pumpMessages();
    }

    Editor& editor()
    {
        auto* master = dynamic_cast<MasterEditor*> (window->getContentComponent());
        return *master->getMainEditor();
    }

    // Steps a drawer's slide on a clock the test moves, a display's frame at a time, until `done` holds: a
    // busy machine leaves a slide no less finished. Four seconds of that clock are more than any slide takes.
    static bool slideUntil (RightSlidePanelHost& host, const std::function<bool()>& done)
    {
        brisolan::test::ManualPacerClock clock;

        for (int frame = 0; frame < 240 && ! done(); ++frame)
        {
            brisolan::test::pumpMessages();
            clock.advance (1000.0 / 60.0);
            Tick::stepTicksOf (host);
        }

        return done();
    }

    AudioSettingsDrawerPanel& openDrawer()
    {
        editor().openAudioSettingsDrawer();
        auto* host = editor().getDrawerHost (Editor::Drawer::audioSettings);
        EXPECT_TRUE (slideUntil (*host, [host] { return host->getProgress() >= 1.0f; }));
        return dynamic_cast<AudioSettingsDrawerPanel&> (*editor().getAudioSettingsDrawerPanel());
    }

    std::unique_ptr<IXENLimiterAudioProcessor> productProcessor;
    FakeSystemVolumeBackend* mixer = nullptr;
    std::unique_ptr<SystemVolumeBackend> previousBackend;
    std::unique_ptr<CustomStandaloneFilterWindow> window;
};
} // namespace

TEST_F (AudioSettingsDrawerTest, ShowsTheDeviceSelectorAndFollowsTheSystemVolume)
{
    openWindow();
    auto& drawer = openDrawer();
    auto* section = drawer.getOutputVolumeSection();
    ASSERT_NE (section, nullptr);
    ASSERT_NE (drawer.getCompactPanel().getDeviceSelector(), nullptr);
    EXPECT_TRUE (drawer.getCompactPanel().getDeviceSelector()->isShowing());
    EXPECT_TRUE (drawer.getCompactPanel().getMuteInputToggle().isShowing());
    EXPECT_EQ (section->getBounds(), juce::Rectangle<int> (12, 12, 396, 74));
    EXPECT_EQ (drawer.getCompactPanel().getY(), 86);

    // Opening shows the system's volume without writing it back, and starts the poll.
    EXPECT_EQ (section->getDeviceLabel().getText(), "Fake Stereo");
    EXPECT_NEAR (section->getVolumeSlider().getValue(), 0.37, 0.001);
    EXPECT_EQ (mixer->devices["Fake Stereo"].writes, 0);
    EXPECT_TRUE (section->isPolling());
    EXPECT_TRUE (section->getVolumeSlider().isEnabled());
    EXPECT_FALSE (section->getNotSettableLabel().isVisible());

    brisolan::test::saveScreenshotOnDarkBackground (editor(), "audio_settings_drawer_standalone");
    brisolan::test::saveScreenshotOnDarkBackground (drawer, "audio_settings_drawer_panel");

    // The slider drives the system volume.
    section->getVolumeSlider().setValue (0.6, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (mixer->devices["Fake Stereo"].volume, 0.6f);

    // Changes made elsewhere reach the slider within a poll; a change of 0.005 or less does not move it. The
    // poll reads the volume before the mute, so the mute showing proves a poll saw the small change.
    mixer->devices["Fake Stereo"].volume = 0.604f;
    mixer->devices["Fake Stereo"].muted = true;
    ASSERT_TRUE (brisolan::test::pumpUntil ([section] { return section->isMutedShown(); })) << "no poll came";
    EXPECT_NEAR (section->getVolumeSlider().getValue(), 0.6, 0.0001);
    mixer->devices["Fake Stereo"].volume = 0.2f;
    EXPECT_TRUE (brisolan::test::pumpUntil ([section] { return std::abs (section->getVolumeSlider().getValue() - 0.2) < 0.001; }));
    EXPECT_TRUE (section->isMutedShown());

    // Another output device relabels the section and shows that device's volume without waiting for the poll.
    auto& deviceManager = window->getPluginHolder()->getDeviceManager();
    auto setup = deviceManager.getAudioDeviceSetup();
    setup.outputDeviceName = setup.inputDeviceName = "Fake Other";
    ASSERT_TRUE (deviceManager.setAudioDeviceSetup (setup, true).isEmpty());
    brisolan::test::pumpMessages();
    EXPECT_EQ (section->getDeviceLabel().getText(), "Fake Other");
    EXPECT_NEAR (section->getVolumeSlider().getValue(), 0.8, 0.001);

    // The close button hides the drawer and stops the poll.
    drawer.getCompactPanel().getCloseButton().triggerClick();
    brisolan::test::pumpMessages();
    EXPECT_FALSE (section->isPolling());
    EXPECT_FALSE (editor().getDrawerHost (Editor::Drawer::audioSettings)->isShown());

    // Reopening shows the same drawer again.
    editor().toggleAudioSettingsDrawer();
    EXPECT_EQ (editor().getAudioSettingsDrawerPanel(), &drawer);
    EXPECT_TRUE (section->isPolling());

    // From another thread the request is carried out on the message thread.
    std::thread ([&drawer] { drawer.prepareToHide(); }).join();
    EXPECT_TRUE (section->isPolling());
    brisolan::test::pumpMessages();
    EXPECT_FALSE (section->isPolling());
}

TEST_F (AudioSettingsDrawerTest, TheAudioSettingsButtonTurnsOffTheMomentTheDrawerCloses)
{
    const std::vector<std::pair<const char*, std::function<void()>>> closers {
        { "own close button", [this] { editor().getAudioSettingsDrawerPanel()->onCloseRequested(); } },
        { "top bar", [this] { editor().toggleAudioSettingsDrawer(); } },
        { "another drawer", [this] { editor().openSettingsGeneralDrawer(); } },
    };

    openWindow();
    auto* button = editor().getTopBar()->getAudioSettingsButton();
    ASSERT_NE (button, nullptr);

    for (const auto& [name, close] : closers)
    {
        editor().openAudioSettingsDrawer();
        auto* opening = editor().getDrawerHost (Editor::Drawer::audioSettings);
        ASSERT_NE (opening, nullptr) << name;
        ASSERT_TRUE (slideUntil (*opening, [opening] { return ! opening->isAnimating(); })) << name;
        ASSERT_TRUE (button->getToggleState()) << name;

        close();
        auto* host = editor().getDrawerHost (Editor::Drawer::audioSettings);
        EXPECT_FALSE (host->isShown()) << name;
        EXPECT_TRUE (host->isAnimating()) << name;
        EXPECT_FALSE (button->getToggleState()) << name;

        ASSERT_TRUE (slideUntil (*host, [host] { return ! host->isAnimating(); })) << name;
        EXPECT_FALSE (button->getToggleState()) << name;
    }
}

TEST_F (AudioSettingsDrawerTest, AVolumeThatCannotBeSetIsShownAndSaidSo)
{
    mixer->devices["Fake Stereo"] = { 0.45f, false, false, 0, true };

    for (const bool force : { false, true })
    {
        SCOPED_TRACE (force ? "forced slider" : "plain");
        openWindow();
        auto& state = dynamic_cast<IXENLimiterAudioProcessor*> (window->getPluginHolder()->getProcessor())->getParameterTree();
        state.state.setProperty ("force_volume_slider", force, nullptr);

        auto* section = openDrawer().getOutputVolumeSection();
        ASSERT_NE (section, nullptr);
        EXPECT_FALSE (section->isVolumeSettable());
        EXPECT_NEAR (section->getVolumeSlider().getValue(), 0.45, 0.001);
        EXPECT_TRUE (section->getNotSettableLabel().isVisible());
        EXPECT_EQ (section->getNotSettableLabel().getText(), "Volume cannot be set");
        EXPECT_EQ (section->getVolumeSlider().isEnabled(), force);

        // Moving a forced slider writes nothing, and the next poll puts it back where the system has it.
        section->getVolumeSlider().setValue (0.9, juce::sendNotificationSync);
        EXPECT_EQ (mixer->devices["Fake Stereo"].writes, 0);
        section->syncFromSystemState();
        EXPECT_NEAR (section->getVolumeSlider().getValue(), 0.45, 0.001);

        if (! force)
            brisolan::test::saveScreenshotOnDarkBackground (*openDrawer().getOutputVolumeSection(), "audio_settings_volume_not_settable");

        window.reset();
    }
}

TEST_F (AudioSettingsDrawerTest, TheInputMuteIsToggledFromTheDrawerAndKeptAcrossARestart)
{
    openWindow();
    auto& indicator = editor().getTopBar()->getMuteIndicator();
    EXPECT_EQ (indicator.isVisible(), window->isInputMuted()) << "the top bar shows the mute from the start";
    window->setMuteInput (false);
    EXPECT_FALSE (indicator.isVisible());
    auto& toggle = openDrawer().getCompactPanel().getMuteInputToggle();
    EXPECT_FALSE (toggle.getToggleState());

    toggle.triggerClick();
    brisolan::test::pumpMessages();
    EXPECT_TRUE (window->isInputMuted());
    EXPECT_TRUE (toggle.getToggleState());
    EXPECT_TRUE (indicator.isVisible());
    EXPECT_EQ (indicator.getText(), "Mute");

    // A change made elsewhere reaches the toggle.
    window->setMuteInput (false);
    EXPECT_FALSE (toggle.getToggleState());
    toggle.triggerClick();
    brisolan::test::pumpMessages();
    ASSERT_TRUE (window->isInputMuted());

    window.reset();
    startNewRun();
    openWindow();
    EXPECT_TRUE (window->isInputMuted());
    EXPECT_TRUE (editor().getTopBar()->getMuteIndicator().isVisible());
    EXPECT_TRUE (openDrawer().getCompactPanel().getMuteInputToggle().getToggleState());

    openDrawer().getCompactPanel().getMuteInputToggle().triggerClick();
    brisolan::test::pumpMessages();
    window.reset();
    startNewRun();
    openWindow();
    EXPECT_FALSE (window->isInputMuted());
}

// Without the application's device manager and input mute the drawer is the compact panel alone: no output
// volume, no device selector, no mute toggle. Standing alone, the compact panel has its own still background
// and card; embedded, the drawer supplies them.
TEST_F (AudioSettingsDrawerTest, WithoutDevicesTheDrawerIsTheCompactPanelAlone)
{
    LocaleManager::getInstance().initialize ("en");
    LocaleManager::getInstance().loadLocale ("en");
    productProcessor = std::make_unique<IXENLimiterAudioProcessor>();
    auto& state = productProcessor->getParameterTree();
    AudioSettingsDrawerPanel drawer (state);
    drawer.setSize (420, 700);
    EXPECT_EQ (drawer.getOutputVolumeSection(), nullptr);
    auto& compact = drawer.getCompactPanel();
    EXPECT_TRUE (compact.isVisible());
    EXPECT_TRUE (compact.isEmbedded());
    EXPECT_EQ (compact.getBounds(), drawer.getLocalBounds());
    EXPECT_EQ (compact.getDeviceSelector(), nullptr);
    EXPECT_FALSE (compact.getMuteInputToggle().isVisible());
    EXPECT_EQ (compact.getTitleLabel().getText(), "Audio Settings");
    EXPECT_EQ (compact.getViewport().getY(), 62);
    ASSERT_NE (compact.getBackground(), nullptr);
    EXPECT_FALSE (compact.getBackground()->isVisible());
    brisolan::test::saveScreenshotOnDarkBackground (drawer, "audio_settings_drawer_without_devices");

    auto closes = 0;
    drawer.onCloseRequested = [&closes] { ++closes; };
    compact.getCloseButton().triggerClick();
    brisolan::test::pumpMessages();
    EXPECT_EQ (closes, 1);

    CompactAudioSettingsPanel lone (state);
    lone.setSize (400, 600);
    EXPECT_TRUE (lone.getBackground()->isVisible());
    EXPECT_EQ (lone.getBackground()->getBounds(), lone.getLocalBounds());
    EXPECT_FLOAT_EQ (lone.getBorderThickness(), 1.4f);
    lone.setEmbedded (true);
    EXPECT_FALSE (lone.getBackground()->isVisible());
    EXPECT_FLOAT_EQ (lone.getBorderThickness(), 0.0f);
}

TEST_F (AudioSettingsDrawerTest, FollowsThemeAndLanguageChangesDownToTheSelectorsOwnControls)
{
    openWindow();
    auto& drawer = openDrawer();
    auto& compact = drawer.getCompactPanel();
    juce::ComboBox* combo = nullptr;

    std::function<void (juce::Component&)> findCombo = [&] (juce::Component& c)
    {
        for (auto* child : c.getChildren())
        {
            if (combo == nullptr)
                combo = dynamic_cast<juce::ComboBox*> (child);

            findCombo (*child);
        }
    };
    findCombo (*compact.getDeviceSelector());
    ASSERT_NE (combo, nullptr);

    Theme::ThemeManager::getInstance().setSeeds (ColorPanel::factoryPreset (2));
    drawer.refreshThemeColours();
    EXPECT_EQ (combo->findColour (juce::ComboBox::outlineColourId), TemplateConstantsV2::CorePalette::ACCENT_PURPLE);
    EXPECT_EQ (compact.getTitleLabel().findColour (juce::Label::textColourId), TemplateConstantsV2::Text::PRIMARY);

    // A device name is kept over a language change; the texts follow it.
    LocaleManager::getInstance().loadLocale ("de");
    brisolan::test::pumpMessages();
    EXPECT_EQ (compact.getTitleLabel().getText(), "Audio-Einstellungen");
    EXPECT_EQ (compact.getMuteInputToggle().getButtonText(), "Audioeingang stummschalten");
    EXPECT_EQ (drawer.getOutputVolumeSection()->getTitleLabel().getText(), juce::String (juce::CharPointer_UTF8 ("Ausgangslautst\xc3\xa4rke")));
    EXPECT_EQ (drawer.getOutputVolumeSection()->getDeviceLabel().getText(), "Fake Stereo");
}

// The drawer publishes itself, its output volume section and its device settings as walkthrough targets;
// the targets act on the drawer's own controls.
TEST_F (AudioSettingsDrawerTest, RegistersItsWalkthroughTargets)
{
    namespace Ids = LegacyDemoTargetIds;
    openWindow();
    auto& drawer = openDrawer();
    auto& compact = drawer.getCompactPanel();
    TargetRegistry registry;
    drawer.registerDemoTargets (registry);

    const auto component = [&registry] (const juce::String& id) -> juce::Component*
    {
        const auto* target = registry.find (id);
        return target != nullptr ? target->component.get() : nullptr;
    };

    EXPECT_EQ (component (Ids::Panel::nativeAudioSettingsDrawer), &drawer);
    EXPECT_EQ (component (Ids::Panel::nativeAudioSettingsDialog), &drawer);
    EXPECT_EQ (component (Ids::Panel::nativeAudioSettingsOutputSection), drawer.getOutputVolumeSection());
    EXPECT_EQ (component (Ids::Button::nativeAudioSettingsClose), &compact.getCloseButton());
    EXPECT_EQ (component (Ids::Panel::nativeAudioSettingsViewport), &compact.getViewport());
    EXPECT_EQ (component (Ids::Panel::nativeAudioSettingsDeviceSelector), compact.getDeviceSelector());
    EXPECT_EQ (component (Ids::Control::nativeAudioSettingsMuteInput), &compact.getMuteInputToggle());

    // The device choices are the selector's combo boxes, found by their labels.
    auto* outputDevice = component (Ids::Control::nativeAudioSettingsOutputDevice);
    ASSERT_NE (dynamic_cast<juce::ComboBox*> (outputDevice), nullptr);
    EXPECT_TRUE (compact.getDeviceSelector()->isParentOf (outputDevice));
    EXPECT_EQ (registry.find (Ids::Control::nativeAudioSettingsOutputDevice)->kind, "semantic");

    // The slider and toggle targets read and write their controls.
    const auto* volume = registry.find (Ids::Control::nativeAudioSettingsOutputVolume);
    ASSERT_NE (volume, nullptr);
    volume->setValue (0.5);
    EXPECT_DOUBLE_EQ (drawer.getOutputVolumeSection()->getVolumeSlider().getValue(), 0.5);
    EXPECT_DOUBLE_EQ ((double) volume->getValue(), 0.5);

    const auto* mute = registry.find (Ids::Control::nativeAudioSettingsMuteInput);
    const auto wasMuted = compact.getMuteInputToggle().getToggleState();
    mute->setValue (! wasMuted);
    EXPECT_EQ ((bool) mute->getValue(), ! wasMuted);
    mute->setValue (wasMuted);
    EXPECT_EQ (compact.getMuteInputToggle().getToggleState(), wasMuted);

    auto closes = 0;
    drawer.onCloseRequested = [&closes] { ++closes; };
    registry.find (Ids::Button::nativeAudioSettingsClose)->action();
    brisolan::test::pumpMessages();
    EXPECT_EQ (closes, 1);

    // The drawer goes before the registry it wrote to.
    drawer.onCloseRequested = nullptr;
    window.reset();
}

// The panel registers its device choices again at every layout; once its registry is gone it writes nowhere.
TEST_F (AudioSettingsDrawerTest, ARegistryThatGoesFirstIsNoLongerWrittenTo)
{
    openWindow();
    auto& compact = openDrawer().getCompactPanel();
    auto registry = std::make_unique<TargetRegistry>();
    compact.registerDemoTargets (*registry, { "panel", {}, {}, {}, {}, "output", "input", "rate", "buffer" });
    ASSERT_NE (registry->find ("output"), nullptr);
    registry.reset();

    // Under AddressSanitizer a write through a pointer kept to it is caught here.
    compact.setSize (compact.getWidth() + 10, compact.getHeight() + 10);
    compact.resized();
    EXPECT_NE (compact.getDeviceSelector(), nullptr);
}

// The sound system names some of its devices by a long description of a plug-in ("Rate Converter Plugin Using
// Samplerate Library"): the Output choice shows it whole, narrower, within its box, and its list is no wider
// than the box, so nothing runs past the window's edge.
TEST (AudioSettingsDeviceNames, ALongDeviceNameShowsWholeWithinItsBoxAndItsList)
{
    const juce::String longName ("Rate Converter Plugin Using Samplerate Library");
    CompactAudioSettingsPanel::CompactAudioLookAndFeel lookAndFeel;
    juce::ComboBox box;
    box.setLookAndFeel (&lookAndFeel);
    box.setBounds (0, 0, 220, 26);
    box.addItem ("Default ALSA Output", 1);
    box.addItem (longName, 2);
    box.setSelectedId (2, juce::dontSendNotification);

    const auto wholeAndInside = [] (juce::Component& c, const juce::String& shown)
    {
        juce::StringArray problems;
        for (const auto& run : brisolan::test::paintedRuns (c))
            if (run.text != shown.removeCharacters (" ") || run.ink.getX() < -0.5f || run.ink.getRight() > (float) c.getWidth() + 0.5f)
                problems.add (run.text + " " + run.ink.toString());
        return problems;
    };
    EXPECT_TRUE (wholeAndInside (box, longName).isEmpty()) << wholeAndInside (box, longName).joinIntoString ("\n");

    juce::Label label;
    lookAndFeel.getOptionsForComboBoxPopupMenu (box, label);
    int width = 0, height = 0;
    lookAndFeel.getIdealPopupMenuItemSize (longName, false, 24, width, height);
    EXPECT_LE (width, box.getWidth()) << "the list is as wide as its box";

    struct Item : juce::Component
    {
        Item (CompactAudioSettingsPanel::CompactAudioLookAndFeel& l, juce::String t) : laf (l), text (std::move (t)) {}
        void paint (juce::Graphics& g) override
        {
            laf.drawPopupMenuItem (g, getLocalBounds(), false, true, false, false, false, text, {}, nullptr, nullptr);
        }
        CompactAudioSettingsPanel::CompactAudioLookAndFeel& laf;
        juce::String text;
    } item (lookAndFeel, longName);
    item.setSize (box.getWidth(), 24);
    brisolan::test::saveScreenshotOnDarkBackground (box, "audio_output_long_name_box");
    brisolan::test::saveScreenshotOnDarkBackground (item, "audio_output_long_name_list_item");
    EXPECT_TRUE (wholeAndInside (item, LocaleCase::toUpper (longName)).isEmpty()) << wholeAndInside (item, LocaleCase::toUpper (longName)).joinIntoString ("\n");
    box.setLookAndFeel (nullptr);
}
