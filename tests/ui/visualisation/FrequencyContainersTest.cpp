/*
 * Exercises the spectrum and spectrogram containers against a real processor's parameter tree and
 * reads the results back from their analyzers, views and drop-downs. Settings travel both ways: a
 * pick in a drop-down reaches the view and the parameter, and a parameter change reaches the
 * drop-down and the view. The fixture owns the processor whose tree the containers work on, so a
 * container has to be destroyed before the fixture. Button clicks and popups arrive through the
 * message queue, so the checks on them follow a pump. The layout tests need just a size, not a
 * window.
 */
#include "ui/visualisation/GraphTestSupport.h"
#include "ui/locale/LocaleStrings.h"
#include "ui/visualisation/fft/SharedFftContainer.h"
#include "ui/visualisation/spectrum/ArrowOnlyComboBoxLookAndFeel.h"
#include "ui/visualisation/spectrum/SharedSpectrogramContainer.h"

#include <gtest/gtest.h>

namespace
{
// GoogleTest builds a new fixture for each test, and with it a new processor, so a choice made in
// one test does not carry over to the next through the parameter tree.
class SpectrumContainers : public ::testing::Test
{
protected:
    SpectrumContainers() { brisolan::test::prepareX11ForWindows(); }
    ~SpectrumContainers() override
    {
        // Members are destroyed after this body has run, so the processor is released by hand
        // here. The pump that follows can then deliver what its teardown left in the queue, rather
        // than leaving it for the next test.
        processor.reset();
        graph_test::pumpMessages();
    }

    // The reference points into the processor and is good until the destructor resets it.
    // Containers local to a test body are gone by then.
    juce::AudioProcessorValueTreeState& state() { return processor->getParameterTree(); }
    // Selects a choice by its zero-based index, the way a host or a preset would. The host
    // interface takes values from 0 to 1, so the index is converted first: with five choices,
    // index 1 becomes 0.25 and index 4 becomes 1.0. The id has to be one the tree holds, because
    // getParameter returns null for an unknown one.
    void setChoice (const char* id, int index)
    {
        auto* p = state().getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 ((float) index));
    }

    std::unique_ptr<IXENLimiterAudioProcessor> processor = std::make_unique<IXENLimiterAudioProcessor>();
};

// A parent so that the handlers, which ignore a container without one, run.
struct Hosted
{
    // A JUCE parent does not own its children, so the caller keeps both objects alive for the
    // length of the test. The tests declare the parent after the container; it is therefore
    // destroyed first and detaches the container on its way out.
    template <typename Container>
    static std::unique_ptr<juce::Component> around (Container& c, int w, int h)
    {
        auto parent = std::make_unique<juce::Component>();
        parent->setSize (w, h);
        parent->addAndMakeVisible (c);
        c.setBounds (0, 0, w, h);
        return parent;
    }
};

TEST_F (SpectrumContainers, SpectrumStartsWithTheStoredSettingsAndAppliesPicks)
{
    {
        // This block ends the first container's life before the choices below are changed, so
        // these checks see the parameter defaults alone.
        SharedFftContainer defaults (state());
        auto& a = defaults.getSpectrum().getAnalyzer();
        EXPECT_EQ (a.getFftSize(), 1024);
        EXPECT_EQ (a.getWindowType(), 2);
        EXPECT_NEAR (a.getAveragingTime(), 0.1f, 1e-6f);
        // The coefficients have the form 1 - exp(-1/t). The default attack has t = 0.6 and comes
        // to about 0.811; the default release has t = 3 and comes to about 0.283, so levels rise
        // faster than they fall.
        EXPECT_NEAR (a.getAttackCoefficient(), 1.0f - std::exp (-1.0f / 0.6f), 1e-6f);
        EXPECT_NEAR (a.getReleaseCoefficient(), 1.0f - std::exp (-1.0f / 3.0f), 1e-6f);
        EXPECT_FALSE (defaults.isSettingsOverlayVisible());
        EXPECT_FALSE (defaults.getDropDown (SharedFftContainer::fftSizeSetting).isVisible());
    }

    // These are set before the container exists, so its constructor has to pick up the stored
    // values; no later change notification would bring them.
    setChoice ("fft_averaging", 0);
    setChoice ("fft_attack", 0);
    setChoice ("fft_release", 0);
    SharedFftContainer container (state());
    auto parent = Hosted::around (container, 300, 200);
    auto& spectrum = container.getSpectrum();
    auto& a = spectrum.getAnalyzer();
    EXPECT_NEAR (a.getAveragingWeight(), 0.5654018f, 1e-6f);
    // 0.99999994 is the largest float below 1, so the shortest attack follows its input almost at
    // once while the coefficient stays under 1. The shortest release, 0.8111244, equals the
    // default attack above: both have t = 0.6.
    EXPECT_NEAR (a.getAttackCoefficient(), 0.99999994f, 1e-7f);
    EXPECT_NEAR (a.getReleaseCoefficient(), 0.8111244f, 1e-6f);

    // 16384 slows the view's repaint to 12 Hz; the same pick twice reconfigures once.
    auto& size = container.getDropDown (SharedFftContainer::fftSizeSetting).getComboBox();
    // Combo box ids start at 1 because JUCE keeps 0 for "nothing selected". Id 5 is therefore
    // choice index 4, which is the raw value 4.0 read back from the parameter below. Synchronous
    // notification lets the checks follow without a pump.
    size.setSelectedId (5, juce::sendNotificationSync);
    EXPECT_EQ (a.getFftSize(), 16384);
    // Integer division, as the expected period is a whole number of milliseconds: 1000 / 12 gives
    // 83, and 1000 / 60 further down gives 16.
    EXPECT_EQ (spectrum.getRepaintPeriodMs(), 1000 / 12);
    EXPECT_EQ (state().getRawParameterValue ("fft_size")->load(), 4.0f);
    size.setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (a.getFftSize(), 2048);
    EXPECT_EQ (spectrum.getRepaintPeriodMs(), 1000 / 60);
    spectrum.setEnabled (true);
    EXPECT_EQ (spectrum.getRepaintPeriodMs(), 16) << "the next drain's switch-on restores 16 ms";

    // A host step of the release moves the hidden drop-down and the coefficient.
    setChoice ("fft_release", 4);
    graph_test::pumpMessages();
    // Choice index 4 shows as id 5. Its time of 12 gives a coefficient of about 0.080, the slower
    // fall expected of a longer release.
    EXPECT_EQ (container.getDropDown (SharedFftContainer::releaseSetting).getComboBox().getSelectedId(), 5);
    EXPECT_NEAR (a.getReleaseCoefficient(), 1.0f - std::exp (-1.0f / 12.0f), 1e-6f);

    // Gear opens, cross closes and clears the gear.
    container.getSettingsButton().triggerClick();
    graph_test::pumpMessages();
    EXPECT_TRUE (container.isSettingsOverlayVisible());
    EXPECT_TRUE (container.getDropDown (SharedFftContainer::windowSetting).isVisible());
    container.getCloseButton().triggerClick();
    graph_test::pumpMessages();
    EXPECT_FALSE (container.isSettingsOverlayVisible());
    EXPECT_FALSE (container.getSettingsButton().getToggleState());
}

// Guards the unregistering of parameter listeners in both containers. A listener left behind would
// be called on a destroyed object by the changes after the inner block.
TEST_F (SpectrumContainers, ParameterChangesAfterAContainerIsGoneTouchNothing)
{
    {
        SharedFftContainer spectrum (state());
        SharedSpectrogramContainer spectrogram (state());
    }
    setChoice ("fft_averaging", 3);
    setChoice ("fft_size", 2);
    setChoice ("spectrogram_history", 2);
    setChoice ("spectrogram_db_floor", 1);
    // Here 0.9 is already the normalised position within the yaw range, not an angle in degrees.
    state().getParameter ("spectrogram_yaw")->setValueNotifyingHost (0.9f);
    graph_test::pumpMessages();

    // A live container still follows them.
    SharedSpectrogramContainer spectrogram (state());
    // History index 2 is 60 rows and floor index 1 is -60 dB. Both were set while no container
    // existed, so this one takes them from the tree as it is built.
    EXPECT_EQ (spectrogram.getSpectrogram().getHistoryFrames(), 60);
    EXPECT_EQ (spectrogram.getSpectrogram().getDbFloor(), -60.0f);
}

TEST_F (SpectrumContainers, SpectrumOverlayLayout)
{
    SharedFftContainer container (state());
    container.setSize (300, 200);
    // The button keeps a margin of 8 from the right edge at this size: 267 + 25 = 292 out of 300.
    // At 1000 x 600 below it grows to 30 and the margin to 12: 958 + 30 = 988.
    EXPECT_EQ (container.getSettingsButton().getBounds(), juce::Rectangle<int> (267, 4, 25, 25));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (container.getBackdropCard (i).getBounds(), juce::Rectangle<int> (60, 16, 224, 168));
    // Positions inside the card start 12 in from its edges. The card spans x 60 to 284 and starts
    // at y 16, so the cross ends at 284 - 12 = 272 and sits at 16 + 12 = 28.
    EXPECT_EQ (container.getCloseButton().getBounds(), juce::Rectangle<int> (248, 28, 24, 24));
    EXPECT_EQ (container.getLabel (SharedFftContainer::fftSizeSetting).getBounds(), juce::Rectangle<int> (72, 60, 60, 18));
    // Columns are 60 wide with gaps of 10, giving x = 72, 142 and 212. A drop-down sits directly
    // under its label, at 60 + 18 = 78, and the next row starts 56 lower, at 116.
    EXPECT_EQ (container.getDropDown (SharedFftContainer::windowSetting).getBounds(), juce::Rectangle<int> (142, 78, 60, 28));
    EXPECT_EQ (container.getDropDown (SharedFftContainer::averagingSetting).getX(), 212);
    EXPECT_EQ (container.getLabel (SharedFftContainer::attackSetting).getBounds(), juce::Rectangle<int> (72, 116, 60, 18));
    EXPECT_EQ (container.getDropDown (SharedFftContainer::releaseSetting).getBounds(), juce::Rectangle<int> (142, 134, 60, 28));

    container.setSize (1000, 600);
    // The card stays 16 from the right, top and bottom edges at the three sizes tested: it ends at
    // 284 of 300, 984 of 1000 and 84 of 100. Its width varies, from 384 here down to 52 in the
    // smallest container.
    EXPECT_EQ (container.getBackdropCard (0).getBounds(), juce::Rectangle<int> (600, 16, 384, 568));
    EXPECT_EQ (container.getSettingsButton().getBounds(), juce::Rectangle<int> (958, 8, 30, 30));
    container.setSize (100, 80);
    EXPECT_EQ (container.getBackdropCard (0).getBounds(), juce::Rectangle<int> (32, 16, 52, 48));
}

TEST_F (SpectrumContainers, SpectrogramStartsFromItsParameters)
{
    // The choices are stored before the container is built, and the queue is not pumped
    // afterwards, so the constructor alone has to bring the values into the view, the sliders and
    // their labels.
    setChoice ("spectrogram_fft_size", 1);
    setChoice ("spectrogram_window_type", 4);
    setChoice ("spectrogram_db_floor", 4);
    setChoice ("spectrogram_history", 0);
    setChoice ("spectrogram_slices", 5);
    setChoice ("spectrogram_fade", 7);
    // Yaw is a continuous parameter, so its 30 degrees are converted to the normalised range here
    // and back again by the container. That round trip is the reason for the tolerance in the yaw
    // checks.
    state().getParameter ("spectrogram_yaw")->setValueNotifyingHost (state().getParameter ("spectrogram_yaw")->convertTo0to1 (30.0f));
    SharedSpectrogramContainer container (state());
    auto& view = container.getSpectrogram();
    EXPECT_EQ (view.getAnalyzer().getFftSize(), 2048);
    // The hop is three quarters of the transform size: 2048 * 3 / 4 = 1536.
    EXPECT_EQ (view.getAnalyzer().getHopSize(), 1536);
    EXPECT_EQ (view.getAnalyzer().getWindowType(), 4);
    // Floor choices go down in steps of 20 from -40, so index 4 is -40 - 4 * 20 = -120 dB.
    EXPECT_EQ (view.getDbFloor(), -120.0f);
    EXPECT_EQ (view.getDbCeiling(), 0.0f);
    EXPECT_EQ (view.getHistoryFrames(), 30);
    EXPECT_EQ (view.getRenderedSlices(), 160);
    EXPECT_FLOAT_EQ (view.getFadeOpacity(), 0.38f);
    EXPECT_NEAR (view.getYaw(), 30.0f, 1e-3f);
    EXPECT_NEAR (container.getRow (SharedSpectrogramContainer::yawControl).getSlider().getValue(), 30.0, 1e-3);
    EXPECT_EQ (container.getRow (SharedSpectrogramContainer::yawControl).getValueLabel().getText(), "30.0");
}

TEST_F (SpectrumContainers, SpectrogramDropDownsDriveTheViewAndTheHistoryListMatchesTheParameter)
{
    SharedSpectrogramContainer container (state());
    auto parent = Hosted::around (container, 900, 520);
    auto& view = container.getSpectrogram();

    auto& history = container.getDropDown (SharedSpectrogramContainer::historySetting).getComboBox();
    // The cast exposes the choice texts, which setChoice does not need. It gives null if the
    // parameter is of another type, so the test stops there before using it.
    auto* parameter = dynamic_cast<juce::AudioParameterChoice*> (state().getParameter ("spectrogram_history"));
    ASSERT_NE (parameter, nullptr);
    ASSERT_EQ (history.getNumItems(), parameter->choices.size());
    for (int i = 0; i < history.getNumItems(); ++i)
    {
        // The list and the parameter have to agree in order as well as in text, since a pick is
        // passed on by position. The text is also the number of rows: getIntValue reads the digits
        // at its start.
        EXPECT_EQ (history.getItemText (i), parameter->choices[i]);
        history.setSelectedItemIndex (i, juce::sendNotificationSync);
        EXPECT_EQ (parameter->getIndex(), i);
        EXPECT_EQ (view.getHistoryFrames(), parameter->choices[i].getIntValue());
    }

    // The window pick rebuilds only the window; the size pick clears the history once.
    for (int i = 0; i < 48000; ++i)
        view.pushSample (0.1f * std::sin ((float) i * 0.2f), 0.0f);
    const auto filled = view.getHistoryFilled();
    ASSERT_GT (filled, 0);
    container.getDropDown (SharedSpectrogramContainer::windowSetting).getComboBox().setSelectedId (5, juce::sendNotificationSync);
    EXPECT_EQ (view.getAnalyzer().getWindowType(), 4);
    EXPECT_EQ (view.getHistoryFilled(), filled);
    auto& size = container.getDropDown (SharedSpectrogramContainer::fftSizeSetting).getComboBox();
    size.setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (view.getAnalyzer().getHopSize(), 1536);
    EXPECT_EQ (view.getHistoryFilled(), 0);
    view.pushSample (0.0f, 0.0f);
    // JUCE's combo box sends no change when the id it is given is already selected, so this repeat
    // leaves the transform size at 2048.
    size.setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (view.getAnalyzer().getFftSize(), 2048);

    // dB floor from the overlay and from a preset (through the attachment).
    container.getDropDown (SharedSpectrogramContainer::dbFloorSetting).getComboBox().setSelectedId (5, juce::sendNotificationSync);
    EXPECT_EQ (view.getDbFloor(), -120.0f);
    // Index 0 is -40 dB. The change comes from the parameter side this time, and the queue is
    // pumped before the view is read.
    setChoice ("spectrogram_db_floor", 0);
    graph_test::pumpMessages();
    EXPECT_EQ (view.getDbFloor(), -40.0f);

    container.getDropDown (SharedSpectrogramContainer::intensitySetting).getComboBox().setSelectedId (1, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (view.getIntensityAlpha(), 0.4f);
    container.getDropDown (SharedSpectrogramContainer::intensitySetting).getComboBox().setSelectedId (7, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (view.getIntensityAlpha(), 1.0f);
    // Items such as 99 and -1 match no entry, yet the lookups still return a usable value: 60 rows
    // and an opacity of 0.38.
    EXPECT_EQ (SharedSpectrogramContainer::historyRowsForItem (99), 60);
    EXPECT_EQ (SharedSpectrogramContainer::slicesForItem (0), 80);
    EXPECT_FLOAT_EQ (SharedSpectrogramContainer::fadeForItem (-1), 0.38f);
}

// The chevron beside STEREO and the settings' dB Floor are one setting: the same choices, and a pick in
// either, or a change of the parameter, shows in both and in the view at once.
TEST_F (SpectrumContainers, TheSpectrogramFloorChevronAndTheSettingsDbFloorAreOneSetting)
{
    SharedSpectrogramContainer container (state());
    auto parent = Hosted::around (container, 900, 520);
    auto& view = container.getSpectrogram();
    auto& chevron = view.getFloorSelector();
    auto& settings = container.getDropDown (SharedSpectrogramContainer::dbFloorSetting).getComboBox();
    auto* parameter = dynamic_cast<juce::AudioParameterChoice*> (state().getParameter ("spectrogram_db_floor"));
    ASSERT_NE (parameter, nullptr);

    // An assertion, because the loop below reads both lists by the same index.
    ASSERT_EQ (chevron.getNumItems(), settings.getNumItems());
    for (int i = 0; i < chevron.getNumItems(); ++i)
    {
        // Matching ids matter as much as matching texts: the selection is compared by id below, so
        // the same id has to mean the same floor in both boxes.
        EXPECT_EQ (chevron.getItemText (i), settings.getItemText (i));
        EXPECT_EQ (chevron.getItemId (i), settings.getItemId (i));
    }

    // The default is choice index 3, shown as id 4: -40 - 3 * 20 = -100 dB.
    EXPECT_EQ (chevron.getSelectedId(), 4);
    EXPECT_EQ (settings.getSelectedId(), 4);
    EXPECT_EQ (view.getDbFloor(), -100.0f);

    struct Pick { juce::ComboBox* box; int id; float floor; };
    // The picks alternate between the two boxes, and each id differs from the one before it (4,
    // then 2, 5 and 1). A repeated id would send no notification and prove nothing.
    for (const auto& pick : { Pick { &chevron, 2, -60.0f }, Pick { &settings, 5, -120.0f }, Pick { &chevron, 1, -40.0f } })
    {
        pick.box->setSelectedId (pick.id, juce::sendNotificationSync);
        graph_test::pumpMessages();
        // Id and index differ by one: id 2 has to arrive as index 1, which is -60 dB.
        EXPECT_EQ (parameter->getIndex(), pick.id - 1);
        EXPECT_EQ (chevron.getSelectedId(), pick.id);
        EXPECT_EQ (settings.getSelectedId(), pick.id);
        EXPECT_EQ (view.getDbFloor(), pick.floor);
    }

    setChoice ("spectrogram_db_floor", 2);   // a preset or the host
    graph_test::pumpMessages();
    EXPECT_EQ (chevron.getSelectedId(), 3);
    EXPECT_EQ (settings.getSelectedId(), 3);
    EXPECT_EQ (view.getDbFloor(), -80.0f);

    // A container built later starts from the same value in both places.
    SharedSpectrogramContainer later (state());
    EXPECT_EQ (later.getSpectrogram().getFloorSelector().getSelectedId(), 3);
    EXPECT_EQ (later.getSpectrogram().getDbFloor(), -80.0f);
}

// The floor chevrons open the menu every drop-down of the product shows, ticked item and all.
TEST (ArrowOnlyComboBoxMenu, IsDrawnAsTheDropDownsMenuIs)
{
    ArrowOnlyComboBoxLookAndFeel chevron;
    RoundedDropDownContainer::DropDownLookAndFeel dropDown;
    const auto draw = [] (juce::LookAndFeel& lookAndFeel)
    {
        // The image starts out cleared to transparent. Otherwise leftover memory could differ
        // between the two images and count as a difference in drawing.
        juce::Image image (juce::Image::ARGB, 120, 100, true);
        juce::Graphics g (image);
        lookAndFeel.drawPopupMenuBackground (g, 120, 100);
        const char* const texts[] { "-40", "-60", "-80" };
        // One item for each state: the first is plain, the second ticked, the third highlighted.
        // The rows start at y = 6, 34 and 62 and the last ends at 88, inside the image's 100.
        for (int i = 0; i < 3; ++i)
            lookAndFeel.drawPopupMenuItem (g, { 4, 6 + 28 * i, 112, 26 }, false, true, i == 2, i == 1, false, texts[i], {}, nullptr, nullptr);
        return image;
    };

    const auto a = draw (chevron), b = draw (dropDown);
    int differing = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            differing += a.getPixelAt (x, y) != b.getPixelAt (x, y) ? 1 : 0;
    EXPECT_EQ (differing, 0);
    // The pixels cover three short texts; the font height is compared as well because JUCE also
    // uses the menu font to work out item sizes.
    EXPECT_EQ (chevron.getPopupMenuFont().getHeight(), dropDown.getPopupMenuFont().getHeight());
    EXPECT_TRUE (chevron.getPopupMenuFont().isBold());
}

// The spectrogram with its floor menu open, over a window as a user sees it.
TEST_F (SpectrumContainers, SpectrogramFloorMenuScreenshot)
{
    // The window is declared before the container and so outlives it. It holds the container
    // without owning it, and the container is detached at the end while both still exist.
    juce::DocumentWindow window ("spectrogram", juce::Colours::black, 0, false);
    SharedSpectrogramContainer container (state());
    container.setSize (900, 520);
    // The second argument makes the window fit its content, so the container gets its size
    // beforehand.
    window.setContentNonOwned (&container, true);
    window.setUsingNativeTitleBar (false);
    window.addToDesktop (0);
    window.setVisible (true);
    // Moves the tick to -60 dB, away from the default of -100, so that the picture shows a choice
    // the test made.
    setChoice ("spectrogram_db_floor", 1);
    graph_test::pumpMessages();

    auto& chevron = container.getSpectrogram().getFloorSelector();
    chevron.showPopup();
    // The popup opens asynchronously, so the test waits for it, with a limit. A menu that fails to
    // open is reported instead of hanging the run.
    EXPECT_TRUE (graph_test::pumpUntil ([&chevron] { return chevron.isPopupActive(); }, 2000));
    graph_test::pumpMessages();
    graph_test::saveScreenshot (window, "spectrogram_floor_menu");
    // The first menu is closed, and the queue pumped, before the second one is opened; otherwise
    // it could still be on screen in the next screenshot.
    juce::PopupMenu::dismissAllActiveMenus();
    graph_test::pumpMessages();

    // The settings' dB Floor beside it, for comparison.
    container.getSettingsButton().triggerClick();
    graph_test::pumpMessages();
    auto& settings = container.getDropDown (SharedSpectrogramContainer::dbFloorSetting).getComboBox();
    settings.showPopup();
    EXPECT_TRUE (graph_test::pumpUntil ([&settings] { return settings.isPopupActive(); }, 2000));
    graph_test::pumpMessages();
    graph_test::saveScreenshot (window, "spectrogram_settings_db_floor_menu");
    juce::PopupMenu::dismissAllActiveMenus();
    graph_test::pumpMessages();
    window.clearContentComponent();
    window.removeFromDesktop();
}

TEST_F (SpectrumContainers, SpectrogramViewControlPanelLayoutAndFade)
{
    SharedSpectrogramContainer container (state());
    container.setSize (900, 520);
    // The panel ends 8 from the right edge: 780 + 112 = 892. Its height holds five rows of 46 at a
    // spacing of 50, with 8 above and below: 8 + 4 * 50 + 46 + 8 = 262.
    EXPECT_EQ (container.getViewControlPanelBounds(), juce::Rectangle<int> (780, 54, 112, 262));
    EXPECT_EQ (container.getRow (SharedSpectrogramContainer::yawControl).getBounds(), juce::Rectangle<int> (9, 8, 94, 46));
    EXPECT_EQ (container.getRow (SharedSpectrogramContainer::perspectiveControl).getBounds(), juce::Rectangle<int> (9, 8 + 4 * 50, 94, 46));
    EXPECT_FALSE (container.getViewControlPanel().isVisible());

    // Fade steps are called directly rather than left to a timer, so the values do not depend on
    // how fast the test runs. Each step moves the fade by 0.14.
    const float fadeIn[] { 0.14f, 0.28f, 0.42f };
    for (int tick = 0; tick < 3; ++tick)
        container.stepViewControlFade (true);
    EXPECT_NEAR (container.getViewControlFade(), fadeIn[2], 1e-5f);
    // The controls respond at 0.42 but not at 0.28 on the way down. Visibility lasts longer: the
    // panel still shows at 0.14 and is hidden when the fade reaches 0.
    EXPECT_TRUE (container.areViewControlsInteractive());
    EXPECT_TRUE (container.getViewControlPanel().isVisible());
    container.stepViewControlFade (false);
    EXPECT_NEAR (container.getViewControlFade(), 0.28f, 1e-5f);
    EXPECT_FALSE (container.areViewControlsInteractive());
    container.stepViewControlFade (false);
    EXPECT_TRUE (container.getViewControlPanel().isVisible());
    container.stepViewControlFade (false);
    EXPECT_FALSE (container.getViewControlPanel().isVisible());

    // The open overlay fades the panel out although the pointer stays.
    for (int i = 0; i < 8; ++i)
        container.stepViewControlFade (true);
    EXPECT_FLOAT_EQ (container.getViewControlFade(), 1.0f);
    container.setSettingsOverlayVisible (true);
    // The argument still says the pointer is over the panel, but the open overlay wins: 1 - 0.14 =
    // 0.86.
    container.stepViewControlFade (true);
    EXPECT_NEAR (container.getViewControlFade(), 0.86f, 1e-5f);

    // Too small: hidden at once with empty bounds; the fade then falls even while hovering.
    container.setSettingsOverlayVisible (false);
    container.setSize (359, 300);
    EXPECT_FALSE (container.getViewControlPanel().isVisible());
    EXPECT_TRUE (container.getViewControlPanel().getBounds().isEmpty());
    container.stepViewControlFade (true);
    EXPECT_NEAR (container.getViewControlFade(), 0.72f, 1e-5f);
    container.setSize (400, 259);
    EXPECT_FALSE (container.areViewControlsAvailable());
}

TEST_F (SpectrumContainers, SpectrogramOverlayLayout)
{
    SharedSpectrogramContainer container (state());
    container.setSize (332, 270);
    EXPECT_EQ (container.getBackdropCard (2).getBounds(), juce::Rectangle<int> (32, 16, 284, 238));
    // The card ends at 32 + 284 = 316, and the cross 12 inside that, at 304. The 260 is the card's
    // width without its padding of 12 on both sides.
    EXPECT_EQ (container.getCloseButton().getBounds(), juce::Rectangle<int> (32 + 260 - 12, 28, 24, 24));
    EXPECT_EQ (container.getLabel (SharedSpectrogramContainer::fftSizeSetting).getBounds(), juce::Rectangle<int> (44, 28, 80, 18));
    // Columns are 80 wide with gaps of 10, so the third starts at 44 + 2 * 90 = 224. This
    // drop-down, level with the cross, is 60 wide instead of 80.
    EXPECT_EQ (container.getDropDown (SharedSpectrogramContainer::averagingSetting).getBounds(), juce::Rectangle<int> (224, 46, 60, 28));
    // Second column, fourth row: x = 44 + 90 = 134, and y adds three row steps of 56 and the label
    // height of 18 to the first row's 28.
    EXPECT_EQ (container.getDropDown (SharedSpectrogramContainer::placementSetting).getBounds(), juce::Rectangle<int> (134, 28 + 3 * 56 + 18, 80, 28));
}

TEST_F (SpectrumContainers, ViewTextsFollowTheLanguage)
{
    SharedFftContainer spectrum (state());
    SharedSpectrogramContainer spectrogram (state());
    LocaleStrings::setLanguageForAllParams (state(), 4);
    // The test calls localeChanged itself after setting the language, so the new texts can be
    // checked without waiting for any notification.
    spectrum.getSpectrum().localeChanged();
    spectrogram.getSpectrogram().localeChanged();
    EXPECT_EQ (spectrum.getSpectrum().getViewButton (3).getButtonText(), "MITTE");
    EXPECT_EQ (spectrogram.getSpectrogram().getViewButton (4).getButtonText(), "SEITEN");

    // The window list keeps the chosen window across a language change.
    auto& window = spectrogram.getDropDown (SharedSpectrogramContainer::windowSetting).getComboBox();
    // A silent pick is not passed on to the parameter, so rebuilding the list has to carry over
    // the box's own selection. The count of 8 shows that the entries are replaced, not appended a
    // second time.
    window.setSelectedId (6, juce::dontSendNotification);
    spectrogram.localeChanged();
    EXPECT_EQ (window.getSelectedId(), 6);
    EXPECT_EQ (window.getNumItems(), 8);
    // The checks above are expectations, not assertions, so this line is reached and language 0 is
    // set again even when one of them fails.
    LocaleStrings::setLanguageForAllParams (state(), 0);
}
} // namespace
