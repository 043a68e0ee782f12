/*
 * Builds and runs the spectrogram view, its settings overlay and its fading panel of view
 * controls. Static tables describe the rows; the constructor creates the widgets from them, and
 * setupSettingsOverlay fills them, loads the current parameter values and then attaches them to
 * the parameters. A drop-down change goes through applySetting to the analyzer or the spectrogram.
 * A repeating tick moves the panel's fade and decides whether it takes clicks, using the
 * availability that layoutViewControls derives from the size. Table order must match the Setting
 * and Control enums, because their values are the indices.
 */
#include "ui/visualisation/spectrum/SharedSpectrogramContainer.h"
#include "platform/pacing/MessageThreadCall.h"

#include "ui/constants/TemplateConstantsV2.h"
#include "ui/locale/LocaleManager.h"

namespace
{
// One drop-down of the overlay: the locale key of its label, its item texts and the parameter it
// follows. Item ids count from 1, parameter choices from 0.
struct SpectrogramSettingRow
{
    const char* labelKey;
    juce::StringArray items;
    const char* parameterId;
};

// The history offers exactly the parameter's fourteen lengths, so item, stored choice and shown rows agree.
const std::array<SpectrogramSettingRow, SharedSpectrogramContainer::numSettings>& settingRows()
{
    // Indexed by Setting, so a new row goes at its enum position. The window row has no texts here
    // because its names are translated at run time by getWindowItems.
    static const std::array<SpectrogramSettingRow, SharedSpectrogramContainer::numSettings> rows { {
        { "spectrogram_setting_fft_size", { "1024", "2048" }, "spectrogram_fft_size" },
        { "spectrogram_setting_window", {}, "spectrogram_window_type" },
        { "spectrogram_setting_average", { "0.02", "0.1", "0.2", "0.3", "0.5", "0.7", "0.9", "1.0" }, "spectrogram_averaging" },
        { "spectrogram_setting_release", { "10ms", "50ms", "100ms", "150ms", "200ms", "250ms", "300ms", "350ms", "400ms", "450ms", "500ms" }, "spectrogram_release" },
        { "spectrogram_setting_history", { "30", "45", "60", "75", "90", "120", "150", "180", "240", "300", "360", "420", "480", "540" }, "spectrogram_history" },
        { "spectrogram_setting_slices", { "40", "60", "80", "100", "120", "160", "200", "240", "280", "320", "360" }, "spectrogram_slices" },
        { "spectrogram_setting_fade", { "5%", "10%", "15%", "20%", "25%", "30%", "35%", "38%", "40%", "45%", "50%", "60%", "70%", "80%", "90%", "100%" }, "spectrogram_fade" },
        { "spectrogram_setting_intensity", { "40%", "50%", "60%", "70%", "80%", "90%", "100%" }, "spectrogram_intensity" },
        { "spectrogram_setting_db_floor", { "-40", "-60", "-80", "-100", "-120" }, "spectrogram_db_floor" },
        { "spectrogram_setting_projection", { "Classic", "True 3D" }, "spectrogram_projection" },
        { "spectrogram_setting_placement", { "Envelope Grid", "Envelope Fit", "Front Grid", "Front Anchor" }, "spectrogram_placement" },
    } };
    return rows;
}

// One slider of the view panel, with its range, step and shown decimals. A centred row gets 0 as
// its centre value during setup.
struct ControlRowSpec
{
    const char* name;
    const char* key;
    const char* parameterId;
    double minimum, maximum, step;
    int decimals;
    bool centred;
};

// In Control order, which the array of current values in setupSettingsOverlay follows too.
const ControlRowSpec controlRows[] {
    { "Yaw", "spectrogram_setting_yaw", "spectrogram_yaw", -180.0, 180.0, 0.1, 1, true },
    { "Pitch", "spectrogram_setting_pitch", "spectrogram_pitch", -180.0, 180.0, 0.1, 1, true },
    { "Roll", "spectrogram_setting_roll", "spectrogram_roll", 0.0, 360.0, 0.1, 1, false },
    { "Depth", "spectrogram_setting_view_depth", "spectrogram_depth", 0.0, 540.0, 1.0, 0, false },
    { "Perspective", "spectrogram_setting_perspective", "spectrogram_perspective", 0.5, 2.5, 0.01, 2, false },
};

// The position in this list is the window type handed to the analyzer, so reordering it changes
// which window a choice gives. The bound 8 and the fallback 2 (the Hann entry) in applyFftSize and
// applySetting depend on this list.
const char* const windowKeys[] { "spectrogram_window_rectangular", "spectrogram_window_triangular", "spectrogram_window_hann",
                                 "spectrogram_window_hamming", "spectrogram_window_blackman", "spectrogram_window_blackman_harris",
                                 "spectrogram_window_flat_top", "spectrogram_window_kaiser" };

// Looks up a one-based item id. An id outside the table, such as the 0 a combo box reports with
// nothing selected, gives the fallback: with slicesTable, id 5 gives 120, while 0 and 12 both give
// 80.
template <typename T, size_t N>
T itemValue (const T (&table)[N], int itemId, T fallback)
{
    return itemId >= 1 && itemId <= (int) N ? table[itemId - 1] : fallback;
}

// These tables run parallel to the item texts in settingRows. An item added there without a value
// here would silently get the fallback.
constexpr int historyTable[] { 30, 45, 60, 75, 90, 120, 150, 180, 240, 300, 360, 420, 480, 540 };
constexpr int slicesTable[] { 40, 60, 80, 100, 120, 160, 200, 240, 280, 320, 360 };
constexpr float fadeTable[] { 0.05f, 0.1f, 0.15f, 0.2f, 0.25f, 0.3f, 0.35f, 0.38f, 0.4f, 0.45f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f };
constexpr float floorTable[] { -40.0f, -60.0f, -80.0f, -100.0f, -120.0f };
constexpr float averagingTable[] { 0.02f, 0.1f, 0.2f, 0.3f, 0.5f, 0.7f, 0.9f, 1.0f };
// In seconds, while the item texts show milliseconds: "10ms" is 0.01.
constexpr float releaseTable[] { 0.01f, 0.05f, 0.1f, 0.15f, 0.2f, 0.25f, 0.3f, 0.35f, 0.4f, 0.45f, 0.5f };
} // namespace

int SharedSpectrogramContainer::historyRowsForItem (int id) { return itemValue (historyTable, id, 60); }
int SharedSpectrogramContainer::slicesForItem (int id) { return itemValue (slicesTable, id, 80); }
float SharedSpectrogramContainer::fadeForItem (int id) { return itemValue (fadeTable, id, 0.38f); }
// Computed instead of looked up: id 1 gives 0.4 and id 7 gives 1.0. An id of 0 is clamped to 0.4,
// so there is no separate fallback.
float SharedSpectrogramContainer::intensityForItem (int id) { return juce::jlimit (0.4f, 1.0f, 0.3f + 0.1f * (float) id); }
float SharedSpectrogramContainer::dbFloorForItem (int id) { return itemValue (floorTable, id, -100.0f); }
float SharedSpectrogramContainer::averagingTimeForItem (int id) { return itemValue (averagingTable, id, 0.1f); }
float SharedSpectrogramContainer::releaseTimeForItem (int id) { return itemValue (releaseTable, id, 0.2f); }

void SharedSpectrogramContainer::ViewControlPanel::paint (juce::Graphics& g)
{
    if (getWidth() < 1 || getHeight() < 1)
        return;
    using namespace TemplateConstantsV2::RoundedPanel;
    // Scales a theme colour's own alpha instead of replacing it, so a colour that is already
    // translucent stays proportionally so: alpha 200 at 0.76 becomes 152.
    auto scaled = [] (juce::Colour c, float f)
    { return c.withAlpha ((juce::uint8) std::min (255, juce::roundToInt ((float) c.getAlpha() * f))); };
    const auto r = getLocalBounds().toFloat();
    g.setGradientFill (juce::ColourGradient (scaled (BG_GRADIENT_1, 0.76f), 0, 0, scaled (BG_GRADIENT_2, 0.76f),
                                             r.getWidth(), r.getHeight(), false));
    g.fillRoundedRectangle (r, 15.0f);
    juce::ColourGradient border (scaled (BORDER_GRADIENT_1, 0.78f), 0, 0, scaled (BORDER_GRADIENT_4, 0.78f), r.getWidth(),
                                 r.getHeight(), false);
    border.addColour (0.08, scaled (BORDER_GRADIENT_2, 0.78f));
    border.addColour (0.87, scaled (BORDER_GRADIENT_3, 0.78f));
    g.setGradientFill (border);
    // The outline is inset by half a pixel so that most of its 1.4 px stroke falls inside the
    // component's bounds, where it is not clipped.
    g.drawRoundedRectangle (0.5f, 0.5f, std::max (r.getWidth() - 1.0f, 0.0f), std::max (r.getHeight() - 1.0f, 0.0f), 15.0f, 1.4f);
}

SharedSpectrogramContainer::SharedSpectrogramContainer (juce::AudioProcessorValueTreeState& state)
    : apvts (state), spectrogram (&state)
{
    // The labels, drop-downs and slider rows have to exist before setupSettingsOverlay, which
    // reaches them by index without null checks.
    for (const auto& row : settingRows())
        addSettingRow (row.parameterId);
    for (int c = 0; c < numControls; ++c)
        rows[(size_t) c] = std::make_unique<SpectrogramViewControlRow> (controlRows[c].name, miniSliderLnF);

    spectrogram.setEnabled (true);
    spectrogram.setPlotScales (1.0f, 1.0f);
    addAndMakeVisible (spectrogram);
    setupSettingsOverlay();

    // Registered after setup because applyLocale touches each label, row and drop-down. The direct
    // call that follows brings texts and layout up to date once.
    LocaleManager::getInstance().addLocaleListener (this);
    localeChanged();
    fadeTick.start (55);
}

SharedSpectrogramContainer::~SharedSpectrogramContainer()
{
    // Teardown goes from the outside in: the tick stops first, then the attachments let go of
    // their combo boxes and sliders while those still exist, and then the slider callbacks are
    // cleared.
    fadeTick.stop();
    floorSelectorAttachment.reset();
    for (auto& a : comboAttachments)
        a.reset();
    for (auto& a : sliderAttachments)
        a.reset();
    for (auto& r : rows)
        r->getSlider().onValueChange = nullptr;
    LocaleManager::getInstance().removeLocaleListener (this);
}

// Keeps the order of windowKeys, so item id minus 1 is the window type.
juce::StringArray SharedSpectrogramContainer::getWindowItems() const
{
    juce::StringArray items;
    for (auto* key : windowKeys)
        items.add (LocaleManager::getInstance().getString (key));
    return items;
}

void SharedSpectrogramContainer::configureViewControlSlider (SpectrogramViewControlRow& row, const juce::String& text,
                                                            double minimum, double maximum, double step,
                                                            double defaultValue, int decimals)
{
    auto& slider = row.getSlider();
    row.getNameLabel().setText (text, juce::dontSendNotification);
    // The range is set before the value because a slider clips a new value to its current range.
    slider.setRange (minimum, maximum, step);
    row.updateValueText();
    row.decimals = decimals;
    slider.setNumDecimalPlacesToDisplay (std::max (decimals, 0));
    row.updateValueText();
    slider.setValue (defaultValue, juce::dontSendNotification);
    row.updateValueText();
    // Clipped like the slider's own value, so a reset cannot aim outside the range. Setup passes
    // in the value the spectrogram reports at that moment.
    row.defaultValue = slider.getRange().clipValue (defaultValue);
    // The Alt modifier makes a single click with Alt held reset the slider too, besides a
    // double-click.
    slider.setDoubleClickReturnValue (true, row.defaultValue, juce::ModifierKeys::altModifier);
    row.setTooltip (text);
    // The row becomes a child of the panel, not of the container, so it fades and blocks clicks
    // together with it. Setup therefore creates the panel first.
    if (viewControlPanel != nullptr)
        viewControlPanel->addAndMakeVisible (row);
}

// Shows a parameter's stored choice in its drop-down. Converting from the 0 to 1 range gives the
// zero-based choice, and item ids are one higher: history choice 2 selects id 3, "60". No
// notification is sent, so the change handler does not run; a parameter that is not found leaves
// the selection alone.
void SharedSpectrogramContainer::selectFromParameter (Setting s)
{
    if (auto* parameter = apvts.getParameter (settingRows()[(size_t) s].parameterId))
    {
        const auto index = (int) parameter->convertFrom0to1 (parameter->getValue());
        dropDowns[(size_t) s]->getComboBox().setSelectedId (index + 1, juce::dontSendNotification);
    }
}

// The order matters: items go in before a selection is made, since an id without an item cannot be
// selected, and selections are made before the attachments take over.
void SharedSpectrogramContainer::setupSettingsOverlay()
{
    auto& locale = LocaleManager::getInstance();
    juce::WeakReference<SharedSpectrogramContainer> weak (this);

    // The panel starts transparent, hidden and deaf to the mouse, the same state as a fade of 0.
    // Buffering it to an image lets each fade step reuse the drawn card and rows instead of
    // painting them again.
    viewControlPanel = std::make_unique<ViewControlPanel>();
    viewControlPanel->setAlpha (0.0f);
    viewControlPanel->setBufferedToImage (true);
    viewControlPanel->setInterceptsMouseClicks (false, false);
    viewControlPanel->setVisible (false);
    addChildComponent (*viewControlPanel);

    createSettingsButtons();
    setSettingsTooltips (locale.getString ("spectrogram_settings_tooltip"), locale.getString ("spectrogram_close_settings_tooltip"));

    auto installHandler = [this, weak] (Setting s)
    {
        // The handler holds a weak reference, so a change delivered after the container is gone
        // does nothing. It also ignores changes while the container has no parent.
        dropDowns[(size_t) s]->getComboBox().onChange = [weak, s]
        {
            if (weak != nullptr && weak->getParentComponent() != nullptr)
                weak->applySetting (s);
        };
    };
    for (int i = 0; i < numSettings; ++i)
    {
        const auto& row = settingRows()[(size_t) i];
        configureSettingsLabel (*labels[(size_t) i], locale.getString (row.labelKey), 14.0f);
        auto& dropDown = *dropDowns[(size_t) i];
        addAndMakeVisible (dropDown);
        dropDown.setItems (i == windowSetting ? getWindowItems() : row.items);
        dropDown.setFontHeight (14.0f);
        dropDown.getComboBox().setLookAndFeel (&dropDown.getDropDownLookAndFeel());
        dropDown.getComboBox().repaint();
        dropDown.scheduleAsyncComboThemeSync();
        selectFromParameter ((Setting) i);
        // These are FFT size, window, averaging, release and dB floor. History, slices, fade and
        // intensity get their handlers after the attachments exist; projection and placement get
        // none, as applySetting has no work for them.
        if (i <= releaseSetting || i == dbFloorSetting)
            installHandler ((Setting) i);
    }

    for (int c = 0; c < numControls; ++c)
    {
        const auto& spec = controlRows[c];
        auto& row = *rows[(size_t) c];
        // Read in Control order, to match controlRows[c].
        const double current[] { spectrogram.getYaw(), spectrogram.getPitch(), spectrogram.getRoll(),
                                 spectrogram.getDepth(), spectrogram.getPerspective() };
        configureViewControlSlider (row, locale.getString (spec.key), spec.minimum, spec.maximum, spec.step, current[c], spec.decimals);
        if (spec.centred)
            row.setCenterValue (0.0);
        // The raw value is in the parameter's real units, so it goes to the slider unconverted.
        // Without such a parameter the slider keeps the spectrogram's value.
        if (auto* value = apvts.getRawParameterValue (spec.parameterId))
            row.getSlider().setValue (value->load(), juce::dontSendNotification);
        row.updateValueText();
    }

    // An attachment is made where the parameter exists. The dB floor is left out here because two
    // combo boxes share it, and both are attached below.
    for (int i = 0; i < numSettings; ++i)
        if (i != dbFloorSetting && apvts.getParameter (settingRows()[(size_t) i].parameterId) != nullptr)
            comboAttachments[(size_t) i] = std::make_unique<RelayedComboBoxAttachment> (
                apvts, settingRows()[(size_t) i].parameterId, dropDowns[(size_t) i]->getComboBox());
    for (int c = 0; c < numControls; ++c)
        if (apvts.getParameter (controlRows[c].parameterId) != nullptr)
            sliderAttachments[(size_t) c] = std::make_unique<RelayedSliderAttachment> (
                apvts, controlRows[c].parameterId, rows[(size_t) c]->getSlider());
    // The chevron beside the view buttons and the settings' dB Floor are one setting.
    if (apvts.getParameter ("spectrogram_db_floor") != nullptr)
    {
        comboAttachments[dbFloorSetting] = std::make_unique<RelayedComboBoxAttachment> (
            apvts, "spectrogram_db_floor", dropDowns[dbFloorSetting]->getComboBox());
        floorSelectorAttachment = std::make_unique<RelayedComboBoxAttachment> (apvts, "spectrogram_db_floor", spectrogram.getFloorSelector());
    }

    for (auto s : { historySetting, slicesSetting, fadeSetting, intensitySetting })
        installHandler (s);
    // A second pass after attaching, here and in the slider loop below, so that the widgets end up
    // showing the stored parameter values.
    for (auto s : { historySetting, slicesSetting, fadeSetting, intensitySetting, projectionSetting, placementSetting })
        selectFromParameter (s);
    for (int c = 0; c < numControls; ++c)
    {
        if (auto* value = apvts.getRawParameterValue (controlRows[c].parameterId))
            rows[(size_t) c]->getSlider().setValue (value->load(), juce::dontSendNotification);
        rows[(size_t) c]->updateValueText();
    }
    // Selecting from the parameter is silent, so these three are pushed by hand. Calling
    // applySetting directly also avoids the handler's parent check, which would fail during
    // construction.
    for (auto s : { fftSizeSetting, windowSetting, dbFloorSetting })
        applySetting (s);
    setSettingsOverlayVisible (false);
}

// Takes the size from the item's text, not its id: "2048" has a base-2 logarithm of 11, and the
// order is held to 10 or 11. Empty text reads as 0 and changes nothing.
void SharedSpectrogramContainer::applyFftSize()
{
    auto& analyzer = spectrogram.getAnalyzer();
    const auto n = dropDowns[fftSizeSetting]->getComboBox().getText().getIntValue();
    if (n <= 0)
        return;
    const auto order = juce::jlimit (10, 11, (int) std::log2 ((double) n));
    const auto windowId = dropDowns[windowSetting]->getComboBox().getSelectedId();
    // Choosing the current size again returns here, which keeps the history on screen.
    if (order == analyzer.getOrder())
        return;
    // Held over both the reconfiguration and the history reset, so code that takes the same lock
    // does not meet the new size with old rows. The mutex is recursive, so these calls may lock it
    // again on this thread.
    const std::lock_guard<std::recursive_mutex> guard (analyzer.getLock());
    analyzer.reconfigure (order, windowId >= 1 && windowId <= 8 ? windowId - 1 : 2);
    spectrogram.resetHistory();
    spectrogram.startFrames();
}

// Turns the selected item id into a value and hands it to the analyzer or the spectrogram. It
// reads the drop-down, not the parameter, so the selection must be up to date before a direct
// call.
void SharedSpectrogramContainer::applySetting (Setting s)
{
    const auto id = dropDowns[(size_t) s]->getComboBox().getSelectedId();
    auto& analyzer = spectrogram.getAnalyzer();
    switch (s)
    {
        case fftSizeSetting:    applyFftSize(); break;
        // Ids 1 to 8 become types 0 to 7; no selection gives type 2.
        case windowSetting:     analyzer.setWindowType (id >= 1 && id <= 8 ? id - 1 : 2); break;
        case averagingSetting:  analyzer.setAveragingTime (averagingTimeForItem (id)); break;
        // Turns a time constant into the share of the distance covered per step of 1/60 s. A
        // release of 0.2 s gives 1 - exp(-0.0833), about 0.08; 0.01 s gives about 0.81, a much
        // faster fall.
        case releaseSetting:    analyzer.setReleaseCoefficient (1.0f - std::exp (-(1.0f / 60.0f) / releaseTimeForItem (id))); break;
        case historySetting:    spectrogram.setHistoryFrames (historyRowsForItem (id)); break;
        case slicesSetting:     spectrogram.setRenderedSlices (slicesForItem (id)); break;
        case fadeSetting:       spectrogram.setFadeOpacity (fadeForItem (id)); break;
        case intensitySetting:  spectrogram.setIntensityAlpha (intensityForItem (id)); break;
        case dbFloorSetting:    spectrogram.setDbFloor (dbFloorForItem (id)); break;
        case projectionSetting:
        case placementSetting:
        case numSettings:       break;
    }
}

// Moves the fade by one step and brings visibility, alpha, mouse handling and child order into
// line with it.
void SharedSpectrogramContainer::stepViewControlFade (bool pointerOver)
{
    if (viewControlPanel == nullptr)
        return;
    // With the controls switched off there is no fade-out: the panel goes at once, and mouse
    // handling is withdrawn if it was on.
    if (! viewControlsEnabled)
    {
        viewControlFade = 0.0f;
        viewControlPanel->setAlpha (0.0f);
        viewControlPanel->setVisible (false);
        if (viewControlsInteractive)
        {
            viewControlsInteractive = false;
            viewControlPanel->setInterceptsMouseClicks (false, false);
        }
        return;
    }
    const auto hover = viewControlsAvailable && ! isSettingsOverlayVisible() && ! viewControlPanelBounds.isEmpty() && pointerOver;
    const auto target = hover ? 1.0f : 0.0f;
    // A full fade takes eight steps: seven of 0.14 reach 0.98, and the eighth is cut off at 1. The
    // min and max stop it from overshooting and swinging around the target.
    if (std::abs (viewControlFade - target) > 0.001f)
        viewControlFade = viewControlFade < target ? std::min (target, viewControlFade + 0.14f)
                                                   : std::max (target, viewControlFade - 0.14f);
    // The panel stays visible after the pointer leaves until the fade has run down to 0.01.
    const auto shown = (hover || viewControlFade > 0.01f) && viewControlsAvailable;
    if (viewControlPanel->isVisible() != shown)
        viewControlPanel->setVisible (shown);
    if (std::abs (viewControlPanel->getAlpha() - viewControlFade) > 0.001f)
        viewControlPanel->setAlpha (viewControlFade);
    // Clicks are accepted once the panel can be seen: fading in, that is the third step, at 0.42.
    // Below the threshold they pass through to the view beneath.
    const auto interactive = shown && viewControlFade > 0.35f;
    if (interactive != viewControlsInteractive)
    {
        viewControlsInteractive = interactive;
        viewControlPanel->setInterceptsMouseClicks (interactive, interactive);
    }
    // Reordering repaints: only when the panel and the gear are not already the two front children.
    const auto count = getNumChildComponents();
    // The last child is drawn in front, so the gear belongs at the end and the panel just before
    // it.
    const auto ordered = getIndexOfChildComponent (settingsButton.get()) == count - 1
                      && getIndexOfChildComponent (viewControlPanel.get()) == count - 2;
    if (shown && ! ordered)
    {
        // The gear is raised second so that it ends up above the panel. Passing false leaves the
        // keyboard focus where it is.
        viewControlPanel->toFront (false);
        settingsButton->toFront (false);
    }
}

void SharedSpectrogramContainer::updateViewControlOverlayFade()
{
    // Child components count as well, because the spectrogram covers the whole container and would
    // otherwise hide the pointer from it.
    stepViewControlFade (isMouseOverOrDragging (true));
}

// The fade keeps its value while hidden and goes on from there when the tick restarts.
void SharedSpectrogramContainer::visibilityChanged()
{
    if (isVisible())
        fadeTick.start (55);
    else
        fadeTick.stop();
}

void SharedSpectrogramContainer::localeChanged()
{
    MessageThreadCall::run (*this, [] (SharedSpectrogramContainer& self) { self.applyLocale(); });
}

// Replaces the translated texts in place, then lays out again.
void SharedSpectrogramContainer::applyLocale()
{
    auto& locale = LocaleManager::getInstance();
    applyThemeColours();
    setSettingsTooltips (locale.getString ("spectrogram_settings_tooltip"), locale.getString ("spectrogram_close_settings_tooltip"));
    for (int i = 0; i < numSettings; ++i)
        labels[(size_t) i]->setText (locale.getString (settingRows()[(size_t) i].labelKey), juce::dontSendNotification);
    for (int c = 0; c < numControls; ++c)
    {
        const auto text = locale.getString (controlRows[c].key);
        rows[(size_t) c]->getNameLabel().setText (text, juce::dontSendNotification);
        rows[(size_t) c]->setTooltip (text);
    }
    auto& window = *dropDowns[windowSetting];
    // The choice is remembered by index because its text changes with the language.
    const auto previous = window.getComboBox().getSelectedItemIndex();
    window.setItems (getWindowItems());
    // The clamp turns -1, nothing selected, into the first item. No notification is sent, since a
    // new language does not change the analysis.
    window.getComboBox().setSelectedItemIndex (juce::jlimit (0, window.getComboBox().getNumItems() - 1, previous),
                                               juce::dontSendNotification);
    window.syncComboThemeColours();
    window.scheduleAsyncComboThemeSync();
    resized();
    repaint();
}

void SharedSpectrogramContainer::applyThemeColours()
{
    for (auto& l : labels)
        l->setColour (juce::Label::textColourId, TemplateConstantsV2::WindowContainer::CONTROL_LABEL);
}

void SharedSpectrogramContainer::refreshThemeColours()
{
    refreshSettingsColours();
    for (auto& r : rows)
        r->applyThemeColours();
    spectrogram.refreshThemeColours();
    // The card reads its colours while painting and is buffered, so without a repaint the old
    // image would stay.
    if (viewControlPanel != nullptr)
        viewControlPanel->repaint();
    repaint();
}

void SharedSpectrogramContainer::resized()
{
    // The view panel is laid out before the overlay because both raise their children, and the one
    // that runs last ends up in front.
    spectrogram.setBounds (getLocalBounds());
    layoutViewControls();
    const auto w = getWidth(), h = getHeight();
    auto rnd = [] (double x) { return (int) std::nearbyint (x); };
    // The scale is 1 at 340 x 250 and follows the tighter dimension. That size passes 22, 30 and
    // 10 below; 680 x 500 is capped at 1.5 and passes 30, 30 and 15.
    const auto t = juce::jlimit (0.8, 1.5, std::min ((double) h / 250.0, (double) w / 340.0));
    placeSettingsButton (3, juce::jlimit (18, 30, rnd (22 * t)), juce::jlimit (24, 30, rnd (30 * t)), rnd (10 * t));
    layoutOverlay();
}

void SharedSpectrogramContainer::layoutViewControls()
{
    const auto w = getWidth(), h = getHeight();
    // Below 360 x 260 the panel gets empty bounds, and the fade step then treats it as
    // unavailable.
    viewControlsAvailable = viewControlsEnabled && w >= 360 && h >= 260;
    viewControlPanelBounds = {};
    if (viewControlPanel == nullptr)
        return;
    // Follows the present fade, so resizing neither flashes a hidden panel nor drops a shown one.
    viewControlPanel->setVisible (viewControlsAvailable && viewControlFade > 0.01f);
    if (! viewControlsAvailable)
    {
        viewControlPanel->setBounds ({});
        return;
    }
    auto rnd = [] (double x) { return (int) std::nearbyint (x); };
    // At 900 x 520 the scale is 1, giving a padding of 8, a top offset of 46, rows of 46 and gaps
    // of 4. The wanted height is 5 * 46 + 2 * 8 + 4 * 4 = 262, and the panel lands at x 780, y 54,
    // 112 wide.
    const auto s = juce::jlimit (0.8, 1.35, std::min ((double) h / 520.0, (double) w / 900.0));
    const auto pad = juce::jlimit (6, 12, rnd (8 * s)), top0 = juce::jlimit (42, 58, rnd (46 * s));
    const auto reserve = juce::jlimit (12, 28, rnd (18 * s)), panelW = juce::jlimit (96, 132, rnd (112 * s));
    const auto rowH = juce::jlimit (42, 52, rnd (46 * s)), inset = juce::jlimit (8, 12, rnd (9 * s));
    const auto innerY = juce::jlimit (7, 11, rnd (8 * s)), gap = juce::jlimit (3, 6, rnd (4 * s));
    const auto freeW = std::max (w - 2 * pad, 0);
    auto freeH = std::max (h - 2 * pad, 0);
    // Each deduction is limited to what is left, so the free height cannot turn negative.
    const auto top = std::min (top0, freeH);
    freeH -= top;
    freeH -= std::min (reserve, freeH);
    const auto height = std::min (freeH, 5 * rowH + 2 * innerY + 4 * gap);
    const auto width = std::min (panelW, freeW);
    viewControlPanelBounds = { pad + freeW - width, pad + top, width, height };
    viewControlPanel->setBounds (viewControlPanelBounds);

    const auto rowW = std::max (width - 2 * inset, 0);
    auto y = innerY;
    auto remaining = std::max (height - 2 * innerY, 0);
    for (int c = 0; c < numControls; ++c)
    {
        // Rows take their height from the top down. When the panel is shorter than wanted, the
        // lower ones get what remains, down to zero.
        const auto rh = std::min (rowH, remaining);
        rows[(size_t) c]->setBounds (inset, y, rowW, rh);
        rows[(size_t) c]->setVisible (true);
        y += rh;
        remaining -= rh;
        if (c + 1 < numControls)
        {
            const auto g = std::min (gap, remaining);
            y += g;
            remaining -= g;
        }
    }
    viewControlPanel->toFront (false);
    settingsButton->toFront (false);
}

void SharedSpectrogramContainer::layoutOverlay()
{
    const auto w = getWidth(), h = getHeight();
    const auto areaW = std::max (w - 16, 0), areaH = std::max (h - 16, 0);
    // The card is anchored to the right and stops growing at a span of 300. A container 400 wide
    // has an area of 384, so the card starts at x 100 and is 284 wide.
    const auto span = std::min (juce::jlimit (16, 536, areaW) - 16, 300);
    const auto cardX = areaW - span + 16;
    placeBackdropCards ({ cardX, 16, std::max (0, span - 16), std::max (0, std::min (areaH, 254) - 16) });
    // Raising to 24 before subtracting the two 12 px margins makes the inner size bottom out at 0.
    const auto iw = std::max (span - 16, 24) - 24;
    const auto ih = std::max (std::min (areaH, 254) - 16, 24) - 24;
    closeSettingsButton->setBounds (cardX + iw - 12, 28, 24, 24);

    const auto x0 = cardX + 12;
    // Three columns with two gaps of 10: an inner width of 260 gives 80 each, at x 112, 202 and
    // 292. The running remainder below shrinks the later columns first when space is short.
    const auto cw = (iw - 20) / 3;
    const auto w1 = std::min (cw, iw);
    auto left = iw - w1;
    const auto g1 = std::min (left, 10);
    left -= g1;
    const auto w2 = std::min (cw, left);
    left -= w2;
    const auto g2 = std::min (left, 10);
    left -= g2;
    const auto w3 = std::min (cw, left);
    const int colX[] { x0, x0 + w1 + g1, x0 + w1 + g1 + w2 + g2 };
    const int colW[] { w1, w2, w3 };

    // The layout order of the drop-downs; numSettings marks the empty cell.
    const Setting grid[4][3] { { fftSizeSetting, windowSetting, averagingSetting },
                               { releaseSetting, historySetting, slicesSetting },
                               { fadeSetting, intensitySetting, dbFloorSetting },
                               { projectionSetting, placementSetting, numSettings } };
    auto remaining = ih;
    auto top = 28;
    for (auto& gridRow : grid)
    {
        // A full row is an 18 px label over a 28 px drop-down. Four rows and three gaps need 214,
        // exactly the inner height at full size. With less, the label takes its share first and
        // the drop-down gets the rest.
        const auto block = std::min (remaining, 46);
        const auto labelH = std::min (remaining, 18);
        const auto dropH = std::min (block - labelH, 28);
        for (int col = 0; col < 3; ++col)
        {
            const auto s = gridRow[col];
            if (s == numSettings)
                continue;
            // The cell under the close button leaves it room; its label centres over the narrower drop-down.
            const auto width = s == averagingSetting ? std::max (colW[col] - 20, 0) : colW[col];
            labels[(size_t) s]->setBounds (colX[col], top, width, labelH);
            dropDowns[(size_t) s]->setBounds (colX[col], top + labelH, width, std::max (dropH, 0));
        }
        const auto gap = std::min (remaining - block, 10);
        top += block + gap;
        remaining -= block + gap;
    }
    // Has to come last, because layoutViewControls has just raised the view panel and the gear.
    bringSettingsToFront();
}
