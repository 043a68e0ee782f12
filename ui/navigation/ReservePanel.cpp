/*
 * Runs a self-test of the processor and shows what came out. The test button, or the test
 * parameter through it, leads to startTest, which asks the processor for a run, notes a sequence
 * number and starts a poll. pollTestResult waits for the result with that number and passes it to
 * showResult, or reports that none came. Both waveform views receive the same samples, zoom and
 * position; the stereo mode decides which cards show and how they share the height. Locale and
 * parameter callbacks write to the widgets, so they are registered after the widgets exist and
 * removed in the destructor.
 */
#include "ui/navigation/ReservePanel.h"

#include "processor/IXENLimiterAudioProcessor.h"
#include "ui/constants/TemplateConstantsV2.h"
#include "ui/locale/LocaleManager.h"
#include "ui/locale/LocaleStrings.h"
#include "ui/navigation/ReserveSliderLnF.h"
#include "ui/navigation/TestWaveformView.h"
#include "platform/pacing/MessageThreadCall.h"

#include <cmath>

namespace TC = TemplateConstantsV2;

namespace
{

const char* const reserveCloseIcon =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24">)"
    R"(<path fill="#FFFFFF" d="M19 6.41L17.59 5 12 10.59 6.41 5 5 6.41 10.59 12 5 17.59 6.41 19 12 13.41 17.59 19 19 17.59 13.41 12z"/></svg>)";

void setButtonText (juce::Button& button, const juce::String& text)
{
    if (button.getButtonText() != text)
    {
        button.setButtonText (text);
        button.repaint();
    }
}
} // namespace

ReservePanel::ReservePanel (juce::AudioProcessorValueTreeState& s, IXENLimiterAudioProcessor& p)
    : state (s), processor (p)
{
    setBorderThickness (1.4f);

    for (auto* label : { &leftPeakLabel, &rightPeakLabel })
    {
        label->setFont (juce::Font (12.0f));
        label->setColour (juce::Label::textColourId, TC::Text::PRIMARY);
    }
    leftPeakLabel.setText ("L: -- dBFS", juce::dontSendNotification);
    rightPeakLabel.setText ("R: -- dBFS", juce::dontSendNotification);

    // The button callbacks hold the panel weakly: the reference turns null once the panel is
    // destroyed, and a callback that runs after that does nothing.
    const juce::WeakReference<ReservePanel> weakThis (this);

    closeButton = std::make_unique<ToggleIconButtonComponent>();
    closeButton->setUpAsCloseButton (reserveCloseIcon);
    closeButton->onClick = [weakThis]
    {
        if (weakThis != nullptr && weakThis->onCloseRequested)
            weakThis->onCloseRequested();
    };

    // A 70 px dial leaves the 100 px container room for its title below.
    carrierKnob = std::make_unique<RotaryKnobContainer> ("CARRIER FREQ", 0.7f);
    carrierKnob->setRange (20.0, 20000.0, 1.0);
    carrierKnob->getSlider().setSkewFactor (1.0);
    carrierKnob->setDecimalPlaces (0);
    carrierKnob->getSlider().setValue (4000.0, juce::sendNotificationSync);

    testButton = std::make_unique<HorizontalButton> ("TEST");
    testButton->setStateTexts ("TEST", "TESTING...");
    // The toggle state stands for a test being awaited and is set by startTest and pollTestResult,
    // so a click must not flip it by itself.
    testButton->setClickingTogglesState (false);
    testButton->setFontHeight (14.0f);
    testButton->onClick = [weakThis]
    {
        if (weakThis != nullptr)
            weakThis->startTest();
    };

    modeButton = std::make_unique<HorizontalButton> ("STEREO");
    // This button does toggle on each click, so both states get the same text; otherwise the
    // caption would alternate with the toggle state instead of following stereoMode.
    modeButton->setStateTexts ("STEREO", "STEREO");
    modeButton->setFontHeight (12.0f);
    modeButton->setClickingTogglesState (true);
    modeButton->onClick = [weakThis]
    {
        if (weakThis != nullptr)
            weakThis->advanceStereoMode();
    };

    leftCard.setBackgroundHidden (true);
    rightCard.setBackgroundHidden (true);
    leftView = std::make_unique<TestWaveformView>();
    rightView = std::make_unique<TestWaveformView>();
    leftView->showsLeft = true;
    rightView->showsLeft = false;
    leftCard.addAndMakeVisible (*leftView);
    rightCard.addAndMakeVisible (*rightView);

    autoViewToggle = std::make_unique<ToggleButtonContainer> ("AUTO VIEW");
    autoViewToggle->getButton().setToggleState (false, juce::dontSendNotification);
    autoViewToggle->getButton().onClick = [weakThis]
    {
        if (weakThis == nullptr)
            return;

        const auto on = weakThis->autoViewToggle->getButton().getToggleState();
        for (auto* view : { weakThis->leftView.get(), weakThis->rightView.get() })
        {
            view->autoView = on;
            view->repaint();
        }
        weakThis->repaint();
    };

    miniSliderLookAndFeel = std::make_unique<ReserveSliderLnF>();

    for (auto* slider : { &zoomSlider, &positionSlider })
    {
        slider->setSliderStyle (juce::Slider::LinearHorizontal);
        slider->setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        slider->setLookAndFeel (miniSliderLookAndFeel.get());
        slider->addListener (this);
    }
    zoomSlider.setRange (0.01, 1.0);
    zoomSlider.setValue (1.0, juce::dontSendNotification);
    positionSlider.setRange (0.0, 1.0);
    positionSlider.setValue (0.0, juce::dontSendNotification);
    // At full zoom there is nothing to move along; sliderValueChanged enables this slider once the
    // zoom drops below 1.
    positionSlider.setEnabled (false);

    for (auto* child : std::initializer_list<juce::Component*> { closeButton.get(), &leftPeakLabel, &rightPeakLabel, carrierKnob.get(), testButton.get(),
                                                                 modeButton.get(), &leftCard, &rightCard, autoViewToggle.get(), &zoomSlider, &positionSlider })
        addAndMakeVisible (*child);

    LocaleManager::getInstance().addLocaleListener (this);
    parameterRelay = std::make_unique<ParameterChangeRelay> (state, juce::StringArray { "reserveTestButton", "reserveStereoMode" },
                                                             [this] (const juce::String& id, float value) { parameterChanged (id, value); });

    setLookAndFeel (&panelLookAndFeel);
}

// Undoes the constructor's links while the members are still whole. Members are destroyed in
// reverse order of declaration, so both look-and-feel objects would go before the widgets that use
// them; they are detached here first. The poll, the button callbacks and the relay are ended
// because each leads back into this panel.
ReservePanel::~ReservePanel()
{
    setLookAndFeel (nullptr);
    resultPoll.stop();

    for (auto* slider : { &zoomSlider, &positionSlider })
    {
        slider->removeListener (this);
        slider->setLookAndFeel (nullptr);
    }

    closeButton->onClick = nullptr;
    testButton->onClick = nullptr;
    modeButton->onClick = nullptr;
    autoViewToggle->getButton().onClick = nullptr;
    parameterRelay.reset();
    LocaleManager::getInstance().removeLocaleListener (this);
}

juce::String ReservePanel::text (const char* const* table)
{
    return LocaleStrings::getLocalizedText (table, state);
}

// Converts a linear peak to decibels with one decimal: 0.5 gives 20 * log10 (0.5) = -6.02, shown
// as -6.0. The 1.0e-8 floor keeps zero out of the logarithm; it stands for -160 dB, which the next
// step raises to -100.
juce::String ReservePanel::formatPeak (const juce::String& shortName, float peakMagnitude, const juce::String& unit)
{
    auto level = 20.0 * std::log10 (std::max ((double) peakMagnitude, 1.0e-8));
    // The negated comparison catches NaN too: it passes through std::max and the logarithm, fails
    // the > test and is shown as -100.0.
    if (! (level > -100.0))
        level = -100.0;

    return shortName + ": " + juce::String (level, 1) + unit;
}

//==============================================================================
void ReservePanel::resized()
{
    const auto W = getWidth(), H = getHeight();
    const auto w = std::max (0, W - 24);
    auto h = std::max (0, H - 24);
    // Takes up to n pixels from left and returns what it got: with 20 left and 26 asked, it
    // returns 20 and leaves 0. Later calls then return 0, so sizes never go negative and a low
    // panel runs out of height in its bottom rows.
    const auto take = [] (int& left, int n) { const auto t = std::min (n, std::max (0, left)); left -= t; return t; };

    auto y = 12;
    const auto hh = take (h, 26);
    y += hh + take (h, 12);

    auto remaining = w;
    const auto closeWidth = take (remaining, 30);
    closeButton->setBounds (12 + w - closeWidth, 12, closeWidth, hh);
    closeButton->toFront (false);
    take (remaining, 6);

    const auto modeWidth = take (remaining, 70);
    modeButton->setBounds (12 + remaining, 12, modeWidth, hh);
    take (remaining, 6);

    testButton->setBounds (12 + (remaining - 80) / 2, 12, 80, 26);

    const auto zoomHeight = take (h, 18);
    zoomSlider.setBounds (12, y, w, zoomHeight);
    y += zoomHeight + take (h, 12);

    // The cards get what the rows below do not need: 18 px for the position slider and 102 for the
    // readout row with its 100 px knob. Two cards add two gaps of 12, hence 144; one card adds
    // one, hence 132. With H = 500, h is 408 here, so stereo gives two cards of 132 and a single
    // mode one of 276, and either way 120 remain. The minimum of 232 keeps the requested heights
    // at 44 and 100 or more, though take still cuts them to the height there is.
    const auto budget = std::max (h, 232);
    const auto placeCard = [&] (RoundedPanelBase& card, TestWaveformView& view, int height)
    {
        const auto cardHeight = take (h, height);
        card.setBounds (12, y, w, cardHeight);
        view.setBounds (card.getLocalBounds().reduced (6));
        y += cardHeight + take (h, 12);
    };

    if (stereoMode == 0)
    {
        placeCard (leftCard, *leftView, (budget - 144) / 2);
        placeCard (rightCard, *rightView, (budget - 144) / 2);
    }
    else if (stereoMode == 1)
    {
        placeCard (leftCard, *leftView, budget - 132);
    }
    else
    {
        placeCard (rightCard, *rightView, budget - 132);
    }

    const auto positionHeight = take (h, 18);
    positionSlider.setBounds (12, y, w, positionHeight);
    const auto y0 = y + positionHeight;
    const auto r = h;

    // Readout row [label 80, gap 8, knob 70, gap 8, label 80], centred.
    const auto knobHeight = 100, knobWidth = 70;
    // The labels and gaps beside the knob add up to 80 + 8 + 8 + 80 = 176. With w = 400 the pad is
    // (400 - 246) / 2 = 77, which puts the three items at x = 89, 177 and 255.
    const auto pad = std::max (0, w - knobWidth - 176) / 2;
    leftPeakLabel.setBounds (12 + pad, y0 + (r - 16) / 2, 80, 16);
    carrierKnob->setBounds (100 + pad, y0 + (r - knobHeight) / 2, knobWidth, knobHeight);
    rightPeakLabel.setBounds (108 + pad + knobWidth, y0 + (r - 16) / 2, 80, 16);

    autoViewToggle->setVisible (false);
}

//==============================================================================
void ReservePanel::startTest()
{
    const auto frequency = (float) carrierKnob->getSlider().getValue();

    // Refused while a test runs: then the running test is the one to wait for.
    processor.startSelfTest (frequency);
    // Zero counts as no test: pollTestResult accepts no result while this is 0.
    awaitedSequence = processor.getSelfTestSequence();

    testButton->setToggleState (true, juce::dontSendNotification);
    // Disabling the button also shuts out the test parameter, as parameterChanged clicks it only
    // while it is enabled.
    testButton->setEnabled (false);
    resultPoll.start (33);
}

// Runs on each tick of resultPoll until the awaited result arrives or the processor is found idle
// without it. While a test runs, or while the panel has no parent, the poll carries on.
void ReservePanel::pollTestResult()
{
    if (getParentComponent() == nullptr)
        return;

    // Read before taking the result: a test that has ended has published its result by then.
    const auto running = processor.isSelfTestRunning();

    if (running)
    {
        testButton->setEnabled (false);
        testButton->setToggleState (true, juce::dontSendNotification);
    }

    SelfTestResult result;

    // A result with another sequence number is not shown; the poll then goes on if a test is
    // running and otherwise ends below.
    if (processor.takeSelfTestResult (result) && result.sequence == awaitedSequence && awaitedSequence != 0)
    {
        showResult (result);
        testButton->setEnabled (true);
        testButton->setToggleState (false, juce::dontSendNotification);
        resultPoll.stop();
        return;
    }

    if (! running)
    {
        // Ended without a result of ours (not prepared, or prepared again meanwhile): say so where it would be.
        testButton->setEnabled (true);
        testButton->setToggleState (false, juce::dontSendNotification);
        setButtonText (*testButton, text (LocaleStrings::reservepanel_test));
        for (auto* view : { leftView.get(), rightView.get() })
        {
            view->leftSamples.clear();
            view->rightSamples.clear();
            view->message = LocaleManager::getInstance().getString ("reservepanel_no_result");
            view->repaint();
        }
        resultPoll.stop();
    }
}

// Replaces the result in both views but leaves viewZoom, viewPosition and autoView alone, so the
// chosen section carries over from one test to the next. Clearing message removes the note that
// pollTestResult sets when no result came.
void ReservePanel::showResult (const SelfTestResult& result)
{
    for (auto* view : { leftView.get(), rightView.get() })
    {
        view->message.clear();
        view->leftSamples = result.outputLeft;
        view->rightSamples = result.outputRight;
        view->sampleRate = result.sampleRate;
        view->peakMagnitudes = { result.peakLeft, result.peakRight };
        view->peakIndices = { result.peakIndexLeft, result.peakIndexRight };
        view->windowStart = result.windowStart;
        view->windowEnd = result.windowEnd;
        view->pulseIndex = result.spikeIndex;
        view->repaint();
    }

    const auto unit = text (LocaleStrings::units_dbfs);
    leftPeakLabel.setText (formatPeak (text (LocaleStrings::left_short), result.peakLeft, unit), juce::dontSendNotification);
    rightPeakLabel.setText (formatPeak (text (LocaleStrings::right_short), result.peakRight, unit), juce::dontSendNotification);
}

//==============================================================================
void ReservePanel::applyModeText()
{
    // Indexed by stereoMode in the order stereo, left, right; the clamp in setStereoMode keeps the
    // index inside the table.
    const char* const* tables[] = { LocaleStrings::reservepanel_mode_stereo, LocaleStrings::reservepanel_mode_left, LocaleStrings::reservepanel_mode_right };
    const auto modeText = text (tables[stereoMode]);

    if (modeButton->getButtonText() != modeText)
    {
        modeButton->setStateTexts (modeText, modeText);
        modeButton->repaint();
    }
}

// The one place where stereoMode changes; the mode button and the parameter both arrive here. Mode
// 1 hides the right card and mode 2 the left.
void ReservePanel::setStereoMode (int mode)
{
    stereoMode = juce::jlimit (0, 2, mode);
    applyModeText();

    leftView->showsLeft = true;
    rightView->showsLeft = false;
    leftCard.setVisible (stereoMode != 2);
    rightCard.setVisible (stereoMode != 1);
    leftView->repaint();
    rightView->repaint();
    // Called directly because the panel's size stays the same here, yet the card heights depend on
    // the mode.
    resized();
}

// Keeps zoom and position consistent. zoomFraction is treated as the share in view, so the
// position can run from 0 to 1 - zoomFraction, the span. At zoom 0.1 the span is 0.9; if the
// position is 0.9 and the zoom goes to 0.25, the span drops to 0.75 and the position is pulled
// back to 0.75. At zoom 1 the span is 0, and the position slider is set to 0 and disabled.
void ReservePanel::sliderValueChanged (juce::Slider* slider)
{
    // Moving either slider switches auto view off in both views, not just in the visible one.
    const auto setViews = [this] (auto&& apply)
    {
        for (auto* view : { leftView.get(), rightView.get() })
        {
            apply (*view);
            view->autoView = false;
            view->repaint();
        }
    };

    if (slider == &zoomSlider)
    {
        zoomFraction = juce::jlimit (0.01f, 1.0f, (float) zoomSlider.getValue());
        const auto span = std::max (0.0f, 1.0f - zoomFraction);

        if (span <= 0.0f)
        {
            positionSlider.setEnabled (false);
            positionSlider.setValue (0.0, juce::dontSendNotification);
        }
        else
        {
            const auto old = positionSlider.getValue();
            positionSlider.setEnabled (true);
            positionSlider.setRange (0.0, span);
            // Without notification, this correction does not call sliderValueChanged again; the
            // views get the corrected position further down.
            positionSlider.setValue (juce::jlimit (0.0, (double) span, old), juce::dontSendNotification);
        }

        setViews ([this] (TestWaveformView& view) { view.viewZoom = zoomFraction; });
        const auto position = juce::jlimit (0.0f, std::min (span, 1.0f), (float) positionSlider.getValue());
        setViews ([position] (TestWaveformView& view) { view.viewPosition = position; });
    }
    else if (slider == &positionSlider)
    {
        const auto span = std::max (0.0f, 1.0f - zoomFraction);

        if (span <= 0.0f)
        {
            positionSlider.setEnabled (false);
            positionSlider.setValue (0.0, juce::dontSendNotification);
            setViews ([] (TestWaveformView& view) { view.viewPosition = 0.0f; });
            return;
        }

        positionSlider.setEnabled (true);
        const auto value = juce::jlimit (0.0f, span, (float) positionSlider.getValue());
        if ((double) value != positionSlider.getValue())
            positionSlider.setValue (value, juce::dontSendNotification);
        setViews ([value] (TestWaveformView& view) { view.viewPosition = value; });
    }
}

//==============================================================================
void ReservePanel::parameterChanged (const juce::String& parameterId, float newValue)
{
    if (parameterId == "reserveTestButton" && newValue > 0.5f)
    {
        // Going through the button gives the parameter the same path as a mouse click, and a
        // request during a wait is ignored because the button is disabled.
        if (testButton->isEnabled())
            testButton->triggerClick();
    }
    else if (parameterId == "reserveStereoMode")
    {
        // The listener receives the choice index itself: 0 stereo, 1 left, 2 right.
        const auto mode = juce::jlimit (0, 2, juce::roundToInt (newValue));

        if (stereoMode != mode)
            setStereoMode (mode);
    }
}

void ReservePanel::localeChanged()
{
    MessageThreadCall::run (*this, [] (ReservePanel& self) { self.applyLocale(); });
}

// Relabels the panel in the current language. The peak readouts return to the "--" placeholder and
// show levels again with the next result. Without a parent nothing is done.
void ReservePanel::applyLocale()
{
    if (getParentComponent() == nullptr)
        return;

    const auto unit = text (LocaleStrings::units_dbfs);
    leftPeakLabel.setText (text (LocaleStrings::left_short) + ": --" + unit, juce::dontSendNotification);
    rightPeakLabel.setText (text (LocaleStrings::right_short) + ": --" + unit, juce::dontSendNotification);
    carrierKnob->setLabelText (text (LocaleStrings::reservepanel_carrier_freq));

    const auto testText = text (LocaleStrings::reservepanel_test), testingText = text (LocaleStrings::reservepanel_testing);
    testButton->setStateTexts (testText, testingText);
    // The panel's own wait, not the processor's flag: the test's thread clears that a moment after its result
    // was taken, and nothing would relabel the button afterwards.
    setButtonText (*testButton, isAwaitingResult() ? testingText : testText);
    applyModeText();
    autoViewToggle->setLabelText (text (LocaleStrings::reservepanel_auto_view));

    for (auto* view : { leftView.get(), rightView.get() })
    {
        view->leftCaption = text (LocaleStrings::reservepanel_left);
        view->rightCaption = text (LocaleStrings::reservepanel_right);
        view->peakCaption = text (LocaleStrings::reservepanel_peak);
        view->pulseCaption = text (LocaleStrings::reservepanel_pulse);
        view->repaint();
    }

    repaint();
}
