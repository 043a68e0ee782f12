/*
 * Shows an optional output volume card above an embedded compact settings panel. The card mirrors
 * the system's volume, mute state and output device: a 500 ms timer and device manager changes
 * both lead to syncFromSystemState, while slider moves go the other way through onValueChange. A
 * suppress flag keeps these two directions from feeding each other. The timer starts only when
 * polling is enabled and the card is showing, so prepareToShow and prepareToHide should bracket
 * the time the drawer is open. Entry points that may be called from other threads repost
 * themselves to the message thread before touching any component.
 */
#include "standalone/AudioSettingsDrawerPanel.h"

#include "platform/SystemVolumeControl.h"
#include "platform/pacing/MessageThreadCall.h"
#include "ui/constants/TemplateConstantsV2.h"
#include "ui/constants/LegacyDemoTargetIds.h"
#include "ui/locale/LocaleManager.h"
#include "ui/walkthrough/LegacyDemoRegistration.h"

namespace
{
using namespace TemplateConstantsV2;

// Runs fn at once on the message thread; from any other thread posts it, dropped if target is gone by then.
template <typename Target, typename Fn>
bool postedUnlessMessageThread (Target* target, Fn fn)
{
    // On the message thread fn is not run here: false tells the caller to go on and do the work
    // itself. True means the work was posted, and the caller must return without touching
    // components.
    if (MessageThreadCheck::isMessageThread())
        return false;

    MessageThreadCall::post (*target, fn);
    return true;
}
} // namespace

//==============================================================================
void AudioSettingsDrawerPanel::DesktopOutputVolumeSection::VolumeSliderLookAndFeel::drawLinearSlider (
    juce::Graphics& g, int x, int y, int width, int height, float, float, float, juce::Slider::SliderStyle, juce::Slider& slider)
{
    const auto track = juce::Rectangle<int> (x, y, width, height).toFloat();
    // Half the height as corner radius gives the track fully round ends.
    const auto r = 0.5f * track.getHeight();

    g.setColour (MobileUI::VOLUME_TRACK_GRAY);
    g.fillRoundedRectangle (track, r);

    // The fill comes from the slider's value, not from the positions passed in. With a range of 0
    // to 1, a value of 0.25 on a 200 px track fills 50 px. An empty range gives 0 instead of
    // dividing by zero.
    const auto range = slider.getMaximum() - slider.getMinimum();
    const auto p = range > 0.0 ? juce::jlimit (0.0, 1.0, (slider.getValue() - slider.getMinimum()) / range) : 0.0;
    const auto fw = (float) p * track.getWidth();

    if (fw <= 0.0f)
        return;

    // Muting changes only the colour; the fill keeps its length, so the level stays readable.
    if (SystemVolumeControl::isMuted())
        g.setColour (MobileUI::TEXT_WHITE_15);
    else
        g.setGradientFill (juce::ColourGradient (MobileUI::PINK_GRAD_1, track.getX(), track.getY(),
                                                 MobileUI::PINK_GRAD_2, track.getX() + fw, track.getBottom(), false));

    // A slider that cannot move the volume reads as inactive.
    if (! slider.isEnabled())
        g.setOpacity (0.45f);

    juce::Path fill;
    fill.addRoundedRectangle (track.getX(), track.getY(), fw, track.getHeight(), r, r, true, true, true, true);
    g.fillPath (fill);
}

juce::Slider::SliderLayout AudioSettingsDrawerPanel::DesktopOutputVolumeSection::VolumeSliderLookAndFeel::getSliderLayout (juce::Slider& slider)
{
    // The track takes the slider's whole bounds with no inset for a thumb, so mouse positions map
    // onto the same width that drawLinearSlider fills.
    juce::Slider::SliderLayout layout;
    layout.sliderBounds = slider.getLocalBounds();
    return layout;
}

//==============================================================================
AudioSettingsDrawerPanel::DesktopOutputVolumeSection::DesktopOutputVolumeSection (juce::AudioProcessorValueTreeState& state,
                                                                                juce::AudioDeviceManager& devices)
    : valueTreeState (state),
      deviceManager (devices)
{
    titleLabel.setFont (juce::Font (14.0f, juce::Font::bold));
    titleLabel.setJustificationType (juce::Justification::centredLeft);
    // The labels let clicks through to the section beneath them.
    titleLabel.setInterceptsMouseClicks (false, false);
    deviceLabel.setFont (juce::Font (11.0f, juce::Font::plain));
    deviceLabel.setJustificationType (juce::Justification::centredLeft);
    deviceLabel.setInterceptsMouseClicks (false, false);
    notSettableLabel.setFont (juce::Font (11.0f, juce::Font::plain));
    notSettableLabel.setJustificationType (juce::Justification::centredRight);
    notSettableLabel.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (titleLabel);
    addAndMakeVisible (deviceLabel);
    // Added hidden; applySliderEnablement decides whether it shows.
    addChildComponent (notSettableLabel);

    sliderLookAndFeel = std::make_unique<VolumeSliderLookAndFeel>();
    volumeSlider = std::make_unique<juce::Slider> (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);
    volumeSlider->setLookAndFeel (sliderLookAndFeel.get());
    // Steps of 0.01 leave the shown value at most about 0.005 from the system's, which is the
    // tolerance syncFromSystemState allows. A system volume of 0.503 shows as 0.50, is off by
    // 0.003 and is not set again on each poll.
    volumeSlider->setRange (0.0, 1.0, 0.01);
    volumeSlider->setDoubleClickReturnValue (false, 0.0);
    volumeSlider->setMouseCursor (juce::MouseCursor::PointingHandCursor);
    // Each value change from the user is written to the system at once. The weak reference covers
    // a call that outlives the section.
    volumeSlider->onValueChange = [weakThis = juce::WeakReference<DesktopOutputVolumeSection> (this)]
    {
        if (weakThis != nullptr && ! weakThis->suppressSliderCallback && weakThis->volumeSlider != nullptr)
            SystemVolumeControl::setVolume ((float) weakThis->volumeSlider->getValue());
    };
    addAndMakeVisible (*volumeSlider);

    deviceManager.addChangeListener (this);
    const auto name = deviceManager.getAudioDeviceSetup().outputDeviceName;
    SystemVolumeControl::setTargetDeviceName (name);
    deviceLabelText = name;

    // This property enables the slider even where the system reports the volume as not settable.
    // It is read before applySliderEnablement, which needs it.
    forceVolumeSlider = (bool) valueTreeState.state.getProperty ("force_volume_slider", false);
    volumeSettable = SystemVolumeControl::isVolumeSettable();
    applySliderEnablement();
    muted = SystemVolumeControl::isMuted();

    localeChanged();
    syncFromSystemState();
    // The sync above refreshes the label only when the name differs from deviceLabelText, which
    // already holds it, so the first text has to be set here.
    refreshDeviceLabel();
    refreshThemeColours();

    // applyTimerStartRule can only start the timer, so its callers stop it first when the
    // conditions may no longer hold.
    stopTimer();
    applyTimerStartRule();
}

AudioSettingsDrawerPanel::DesktopOutputVolumeSection::~DesktopOutputVolumeSection()
{
    stopTimer();

    deviceManager.removeChangeListener (this);

    // The slider must let go of the look and feel before that object is destroyed, as it holds
    // only a plain pointer to it.
    volumeSlider->onValueChange = nullptr;
    volumeSlider->setLookAndFeel (nullptr);
}

void AudioSettingsDrawerPanel::DesktopOutputVolumeSection::applySliderEnablement()
{
    if (volumeSlider != nullptr)
        volumeSlider->setEnabled (volumeSettable || forceVolumeSlider);

    // The note follows volumeSettable alone, so a slider enabled by force still carries it.
    notSettableLabel.setVisible (! volumeSettable);
}

void AudioSettingsDrawerPanel::DesktopOutputVolumeSection::syncFromSystemState()
{
    const auto name = deviceManager.getAudioDeviceSetup().outputDeviceName;
    SystemVolumeControl::setTargetDeviceName (name);

    // With no device name the label holds the localized fallback, which differs from the empty
    // name; refreshDeviceLabel then puts the same fallback back.
    if (name != deviceLabelText)
    {
        deviceLabelText = name;
        deviceLabelIsFallback = name.isEmpty();
        refreshDeviceLabel();
    }

    if (const auto settable = SystemVolumeControl::isVolumeSettable(); settable != volumeSettable)
    {
        volumeSettable = settable;
        applySliderEnablement();
    }

    if (volumeSlider == nullptr)
        return;

    // A control that cannot be set still shows where the system has it.
    if (const auto systemVolume = SystemVolumeControl::getVolume(); std::abs (systemVolume - (float) volumeSlider->getValue()) > 0.005f)
    {
        // Without this block a system reading, rounded to the slider's 0.01 steps, would be
        // written back as a new setting.
        suppressSliderCallback = true;
        volumeSlider->setValue (systemVolume, juce::dontSendNotification);
        suppressSliderCallback = false;
    }

    // Mute is not part of the slider's value, so a change in it needs a repaint of its own; the
    // colour is chosen while drawing.
    if (const auto nowMuted = SystemVolumeControl::isMuted(); nowMuted != muted)
    {
        muted = nowMuted;
        volumeSlider->repaint();
    }
}

void AudioSettingsDrawerPanel::DesktopOutputVolumeSection::refreshDeviceLabel()
{
    if (deviceLabelText.isEmpty())
    {
        deviceLabelText = LocaleManager::getInstance().getString ("audio_settings_system_output_label");
        deviceLabelIsFallback = true;
    }

    deviceLabel.setText (deviceLabelText, juce::dontSendNotification);
}

void AudioSettingsDrawerPanel::DesktopOutputVolumeSection::localeChanged()
{
    auto& locale = LocaleManager::getInstance();
    titleLabel.setText (locale.getString ("audio_settings_output_volume_title"), juce::dontSendNotification);
    notSettableLabel.setText (locale.getString ("audio_settings_volume_not_settable"), juce::dontSendNotification);

    // Only the fallback text is translated again; a real device name survives a change of
    // language.
    if (deviceLabelText.isEmpty() || deviceLabelIsFallback)
    {
        deviceLabelText = locale.getString ("audio_settings_system_output_label");
        deviceLabelIsFallback = true;
        deviceLabel.setText (deviceLabelText, juce::dontSendNotification);
    }
}

void AudioSettingsDrawerPanel::DesktopOutputVolumeSection::setPollEnabled (bool enabled)
{
    pollEnabled = enabled;

    if (enabled)
    {
        // Syncing at once spares the reopened drawer up to 500 ms of stale values.
        syncFromSystemState();
        applyTimerStartRule();
    }
    else
    {
        stopTimer();
    }
}

void AudioSettingsDrawerPanel::DesktopOutputVolumeSection::applyTimerStartRule()
{
    // isShowing also needs every parent to be visible, so a section inside a hidden drawer does
    // not poll.
    if (volumeSlider != nullptr && pollEnabled && isShowing())
        startTimer (500);
}

void AudioSettingsDrawerPanel::DesktopOutputVolumeSection::visibilityChanged()
{
    stopTimer();
    applyTimerStartRule();
}

void AudioSettingsDrawerPanel::DesktopOutputVolumeSection::parentHierarchyChanged()
{
    // Moving to another parent can change isShowing without a change in the section's own
    // visibility.
    stopTimer();
    applyTimerStartRule();
}

void AudioSettingsDrawerPanel::DesktopOutputVolumeSection::changeListenerCallback (juce::ChangeBroadcaster*)
{
    if (postedUnlessMessageThread (this, [] (DesktopOutputVolumeSection& s) { s.syncFromSystemState(); }))
        return;

    syncFromSystemState();
}

void AudioSettingsDrawerPanel::DesktopOutputVolumeSection::timerCallback()
{
    // Hiding a parent does not call this section's visibilityChanged, so the timer checks for
    // itself and stops at its next tick. A later setPollEnabled (true) starts it again.
    if (getParentComponent() != nullptr && pollEnabled && isShowing())
        syncFromSystemState();
    else
        stopTimer();
}

void AudioSettingsDrawerPanel::DesktopOutputVolumeSection::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    g.setColour (Text::PRIMARY.withAlpha ((juce::uint8) 0x0F));
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 12.0f);
    g.setColour (Text::PRIMARY.withAlpha ((juce::uint8) 0x14));
    // The half-pixel inset keeps the 1 px outline inside the bounds; jmax guards sizes below one
    // pixel.
    g.drawRoundedRectangle (0.5f, 0.5f, juce::jmax (0.0f, w - 1.0f), juce::jmax (0.0f, h - 1.0f), 12.0f, 1.0f);
}

void AudioSettingsDrawerPanel::DesktopOutputVolumeSection::resized()
{
    // Rows take their height from what remains, top first, so a short section loses the slider
    // before the title. At a height of 74 there are 58 px to share: title 20, device 16, gap 6,
    // slider 10. At 40 there are 24: title 20, device 4, and nothing for the slider.
    const auto iw = juce::jmax (0, getWidth() - 24);
    auto remaining = juce::jmax (0, getHeight() - 16);
    auto y = 8;

    const auto titleHeight = juce::jmin (remaining, 20);
    titleLabel.setBounds (12, y, iw, titleHeight);
    // The note shares the title's row, right-aligned in its right half. Subtracting iw / 2 gives
    // it the odd pixel: a width of 101 splits into 50 and 51.
    notSettableLabel.setBounds (12 + iw / 2, y, iw - iw / 2, titleHeight);
    y += titleHeight;
    remaining -= titleHeight;

    const auto deviceHeight = juce::jmin (remaining, 16);
    deviceLabel.setBounds (12, y, iw, deviceHeight);
    y += deviceHeight;
    remaining -= deviceHeight;

    const auto gap = juce::jmin (remaining, 6);
    y += gap;
    remaining -= gap;

    if (volumeSlider != nullptr)
        volumeSlider->setBounds (12, y, iw, juce::jmin (remaining, 10));
}

void AudioSettingsDrawerPanel::DesktopOutputVolumeSection::refreshThemeColours()
{
    titleLabel.setColour (juce::Label::textColourId, Text::PRIMARY);
    deviceLabel.setColour (juce::Label::textColourId, Text::PRIMARY.withAlpha ((juce::uint8) 0xAD));
    notSettableLabel.setColour (juce::Label::textColourId, Text::PRIMARY.withAlpha ((juce::uint8) 0xAD));

    if (volumeSlider != nullptr)
        volumeSlider->repaint();

    repaint();
}

//==============================================================================
AudioSettingsDrawerPanel::AudioSettingsDrawerPanel (juce::AudioProcessorValueTreeState& state, juce::AudioDeviceManager* deviceManager,
                                                    InputMuteSwitch* inputMute)
    : valueTreeState (state)
{
    LocaleManager::getInstance().addLocaleListener (this);
    setOpaque (false);
    setInterceptsMouseClicks (true, true);

    // The output volume belongs to the application; a plug-in host owns its own output.
    if (deviceManager != nullptr)
    {
        outputVolumeSection = std::make_unique<DesktopOutputVolumeSection> (valueTreeState, *deviceManager);
        addAndMakeVisible (*outputVolumeSection);
    }

    compactPanel = std::make_unique<CompactAudioSettingsPanel> (valueTreeState, deviceManager, inputMute);
    compactPanel->setEmbedded (true);
    // The panel's close request is passed on to whatever callback the drawer's owner has set at
    // that moment, if any.
    compactPanel->onCloseRequested = [weakThis = juce::WeakReference<AudioSettingsDrawerPanel> (this)]
    {
        if (weakThis != nullptr && weakThis->onCloseRequested)
            weakThis->onCloseRequested();
    };
    addAndMakeVisible (*compactPanel);

    // Both calls use compactPanel without a null check, so they must come after it is built.
    localeChanged();
    refreshThemeColours();
}

AudioSettingsDrawerPanel::~AudioSettingsDrawerPanel()
{
    // Unregistering comes first, so that no locale change reaches the drawer once compactPanel is
    // gone. The callbacks are cleared before the children are destroyed.
    LocaleManager::getInstance().removeLocaleListener (this);
    compactPanel->onCloseRequested = nullptr;
    onCloseRequested = nullptr;
    outputVolumeSection.reset();
    compactPanel.reset();
}

void AudioSettingsDrawerPanel::prepareToShow()
{
    // The posted call enters this method again on the message thread, where the check returns
    // false and the body runs, so it is reposted only once.
    if (postedUnlessMessageThread (this, [] (AudioSettingsDrawerPanel& p) { p.prepareToShow(); }))
        return;

    if (outputVolumeSection != nullptr)
        outputVolumeSection->setPollEnabled (true);
}

void AudioSettingsDrawerPanel::prepareToHide()
{
    if (postedUnlessMessageThread (this, [] (AudioSettingsDrawerPanel& p) { p.prepareToHide(); }))
        return;

    // The section is missing when no device manager was given; there is then nothing to poll.
    if (outputVolumeSection != nullptr)
        outputVolumeSection->setPollEnabled (false);
}

void AudioSettingsDrawerPanel::localeChanged()
{
    if (postedUnlessMessageThread (this, [] (AudioSettingsDrawerPanel& p) { p.localeChanged(); }))
        return;

    if (outputVolumeSection != nullptr)
        outputVolumeSection->localeChanged();

    compactPanel->localeChanged();
}

void AudioSettingsDrawerPanel::refreshThemeColours()
{
    if (outputVolumeSection != nullptr)
        outputVolumeSection->refreshThemeColours();

    compactPanel->refreshThemeColours();
    repaint();
}

void AudioSettingsDrawerPanel::resized()
{
    const auto w = getWidth(), h = getHeight();

    if (outputVolumeSection != nullptr)
    {
        outputVolumeSection->setVisible (true);
        // Margin and section give way in turn on a low drawer. At a height of 400 the section
        // takes 74 px from y = 12 and the panel gets 314 from y = 86; at 50 the section gets 38
        // and the panel none.
        const auto top = juce::jmin (h, 12);
        const auto rest = h - top;
        const auto sh = juce::jmin (rest, 74);
        outputVolumeSection->setBounds (12, top, juce::jmax (0, w - 24), juce::jmax (0, sh));
        compactPanel->setBounds (0, top + sh, w, rest - sh);
    }
    else
    {
        compactPanel->setBounds (getLocalBounds());
    }
}

void AudioSettingsDrawerPanel::DesktopOutputVolumeSection::registerDemoTargets (TargetRegistry& registry)
{
    namespace Ids = LegacyDemoTargetIds;
    LegacyDemoRegistration::registerPanel (registry, Ids::Panel::nativeAudioSettingsOutputSection, this, {});

    const auto weakThis = juce::WeakReference<DesktopOutputVolumeSection> (this);
    RegisteredTarget target;
    target.component = volumeSlider.get();
    target.kind = "slider";
    target.getValue = [weakThis]
    {
        auto* section = weakThis.get();
        // An empty var tells the registry's caller that the section is gone.
        return section != nullptr ? juce::var (section->volumeSlider->getValue()) : juce::var();
    };
    target.setValue = [weakThis] (const juce::var& value)
    {
        // The synchronous notification runs onValueChange before setValue returns, so a demo moves
        // the system volume just as a drag does. The slider limits the value to 0 to 1.
        if (auto* section = weakThis.get())
            section->volumeSlider->setValue ((double) value, juce::sendNotificationSync);
    };
    registry.registerTarget (Ids::Control::nativeAudioSettingsOutputVolume, target);
}

void AudioSettingsDrawerPanel::registerDemoTargets (TargetRegistry& registry)
{
    namespace Ids = LegacyDemoTargetIds;
    // The same component answers to both the drawer and the dialog id.
    LegacyDemoRegistration::registerPanel (registry, Ids::Panel::nativeAudioSettingsDrawer, this, {});
    LegacyDemoRegistration::registerPanel (registry, Ids::Panel::nativeAudioSettingsDialog, this, {});

    if (outputVolumeSection != nullptr)
        outputVolumeSection->registerDemoTargets (registry);

    // The controls belong to the compact panel, so it is handed the ids and registers them itself.
    CompactAudioSettingsPanel::DemoTargetIds ids;
    ids.closeButton = Ids::Button::nativeAudioSettingsClose;
    ids.viewport = Ids::Panel::nativeAudioSettingsViewport;
    ids.deviceSelector = Ids::Panel::nativeAudioSettingsDeviceSelector;
    ids.muteInput = Ids::Control::nativeAudioSettingsMuteInput;
    ids.outputDevice = Ids::Control::nativeAudioSettingsOutputDevice;
    ids.inputDevice = Ids::Control::nativeAudioSettingsInputDevice;
    ids.sampleRate = Ids::Control::nativeAudioSettingsSampleRate;
    ids.bufferSize = Ids::Control::nativeAudioSettingsBufferSize;
    compactPanel->registerDemoTargets (registry, ids);
}
