/*
 * Shows input, output and delta loudness in five columns, with an enable toggle and a reset button
 * beside them. The figures live in two display arrays that the cards read through getters, so new
 * values are written there first and refreshCards then makes the cards fetch them. readLoudness
 * takes readings from the processor and passes them through one ramp per figure. Readings are
 * taken only while the container has a parent and metering is enabled.
 */
#include "ui/meters/LoudnessMeterContainer.h"

#include "processor/IXENLimiterAudioProcessor.h"
#include "ui/locale/LocaleManager.h"
#include "platform/pacing/MessageThreadCall.h"
#include "ui/widgets/WidgetIcons.h"

LoudnessMeterContainer::LoudnessMeterContainer (const juce::String& nameToUse, IXENLimiterAudioProcessor& processorToUse,
                                                juce::AudioProcessorValueTreeState& parametersToUse)
    : name (nameToUse), processor (processorToUse), parameters (parametersToUse),
      truePeakReader (processorToUse.getLoudnessReadout().claimTruePeakReader()),
      instanceGate (processorToUse.getDeferredWorkGate())
{
    LocaleManager::getInstance().addLocaleListener (this);

    setBorderThickness (0.0f);
    repaint();
    setBackgroundHidden (true);
    repaint();

    // Fills the arrays before any card is given a getter on them. The cards do not exist yet, so
    // resetDisplays must not touch them.
    resetDisplays();
    ticker.start (16);

    inputCard = std::make_unique<LoudnessQuadValueSection> ("INPUT", figureGetter (inputDisplay, 0), figureGetter (inputDisplay, 1),
                                                            figureGetter (inputDisplay, 2), figureGetter (inputDisplay, 3));
    addAndMakeVisible (*inputCard);

    inputTruePeak = std::make_unique<MeterSectionWithSlider> ("INPUT", truePeakGetters (inputDisplay), nullptr, juce::String(), false, false, "True Peak");
    addAndMakeVisible (*inputTruePeak);

    outputCard = std::make_unique<LoudnessQuadValueSection> ("OUTPUT", figureGetter (outputDisplay, 0), figureGetter (outputDisplay, 1),
                                                             figureGetter (outputDisplay, 2), figureGetter (outputDisplay, 3));
    addAndMakeVisible (*outputCard);

    outputTruePeak = std::make_unique<MeterSectionWithSlider> ("OUTPUT", truePeakGetters (outputDisplay), nullptr, juce::String(), false, false, "True Peak");
    addAndMakeVisible (*outputTruePeak);

    deltaCard = std::make_unique<LoudnessQuadValueSection> ("DELTA", deltaGetter (0), deltaGetter (1), deltaGetter (2), deltaGetter (3));
    addAndMakeVisible (*deltaCard);

    enableToggle = std::make_unique<ToggleButtonContainer> (juce::String());
    enableToggle->setTooltip ("Enable/disable loudness metering");
    enableToggle->getButton().setIconFromSvg (WidgetIcons::makeSvg (WidgetIcons::powerPath));
    enableAttachment = std::make_unique<RelayedButtonAttachment> (parameters, "loudnessMeterEnabled", enableToggle->getButton());
    addAndMakeVisible (*enableToggle);

    resetButton = std::make_unique<ToggleButtonContainer> (juce::String());
    resetButton->setTooltip ("Reset all loudness measurements");
    resetButton->getButton().setIconFromSvg (WidgetIcons::makeSvg (refreshIconPath));
    // The safe pointer turns a click handled after the container is gone into a no-op.
    resetButton->getButton().onClick = [safeThis = juce::Component::SafePointer<LoudnessMeterContainer> (this)]
    {
        if (safeThis != nullptr)
            safeThis->reset();
    };
    addAndMakeVisible (*resetButton);

    // The texts of the current language from the start, not only after the next change.
    applyLocalisedTexts();
}

LoudnessMeterContainer::~LoudnessMeterContainer()
{
    // Ticker and locale listener go first, so neither can call into a container that is being
    // taken apart.
    ticker.stop();
    LocaleManager::getInstance().removeLocaleListener (this);
    // The attachment refers to the toggle's button and has to go while that button still exists.
    enableAttachment.reset();
    // An instance destroyed on another thread took its readout with it.
    instanceGate->run ([this] { processor.getLoudnessReadout().releaseTruePeakReader (truePeakReader); });
}

LoudnessQuadValueSection::Getter LoudnessMeterContainer::figureGetter (const Figures& figures, int field) const
{
    // Holds a reference and not a copy: the array must outlive the card and be overwritten in
    // place, as resetDisplays and readLoudness do.
    return [&figures, field] { return figures[(size_t) field]; };
}

LoudnessQuadValueSection::Getter LoudnessMeterContainer::deltaGetter (int field) const
{
    // Output minus input, worked out at each call: -14 in and -9 out give 5.
    return [this, field] { return outputDisplay[(size_t) field] - inputDisplay[(size_t) field]; };
}

MeterSectionBase::Getters LoudnessMeterContainer::truePeakGetters (const Figures& figures) const
{
    const auto left = figureGetter (figures, 4);
    const auto right = figureGetter (figures, 5);
    // One left and right pair fills all three pairs of getters, so every part of the section shows
    // the same peak.
    return { left, right, left, right, left, right };
}

float LoudnessMeterContainer::guardReading (int field, float reading) noexcept
{
    // A reading that is not finite becomes the figure's own start value, so it never enters a ramp
    // or the delta.
    return std::isfinite (reading) ? reading : startFigures[(size_t) field];
}

void LoudnessMeterContainer::resetDisplays()
{
    inputDisplay = startFigures;
    outputDisplay = startFigures;

    for (size_t field = 0; field < 6; ++field)
    {
        for (auto* ramps : { &inputRamps, &outputRamps })
        {
            auto& ramp = (*ramps)[field];
            // A ramp takes six calls of getNextValue to reach a new target. Setting current and
            // target together makes the start figure appear at once.
            ramp.reset (6);
            ramp.setCurrentAndTargetValue (startFigures[field]);
        }
    }
}

void LoudnessMeterContainer::readLoudness()
{
    if (getParentComponent() == nullptr)
        return;

    // Metering off: nothing new is read, but every column still shows what it holds (the floor at first).
    if (auto* enabled = parameters.getParameter ("loudnessMeterEnabled"); enabled != nullptr && enabled->getValue() <= 0.5f)
    {
        refreshCards (true);
        return;
    }

    for (int field = 0; field < 6; ++field)
    {
        const auto step = [field] (juce::SmoothedValue<float>& ramp, float reading)
        {
            // Fields 4 and 5, the true peaks, jump up at once so that a short peak is shown in
            // full; they fall along the ramp. Other figures ramp both ways: from -20 to a new
            // target of -14 they show -19, -18 and so on, and arrive at the sixth step.
            if (field >= 4 && reading > ramp.getCurrentValue())
                ramp.setCurrentAndTargetValue (reading);
            else if (! juce::approximatelyEqual (reading, ramp.getTargetValue()))
                ramp.setTargetValue (reading);

            return ramp.getNextValue();
        };

        inputDisplay[(size_t) field] = step (inputRamps[(size_t) field], guardReading (field, takeReading (field)));
        // Input readings have the indices 0 to 5 and output readings 6 to 11, so field 2 is read
        // at 2 and 8. takeReading casts the index, which ties this to the order of
        // LoudnessReadout::Field.
        outputDisplay[(size_t) field] = step (outputRamps[(size_t) field], guardReading (field, takeReading (6 + field)));
    }

    if (getParentComponent() != nullptr)
        refreshCards (true);
}

float LoudnessMeterContainer::takeReading (int index) noexcept
{
    return processor.getLoudnessReadout().take ((LoudnessReadout::Field) index, truePeakReader);
}

void LoudnessMeterContainer::refreshCards (bool includeDelta)
{
    inputCard->updateValueDisplay();
    inputTruePeak->refreshMeter();
    outputCard->updateValueDisplay();
    outputTruePeak->refreshMeter();

    // reset leaves the delta card out; it follows at the next readLoudness.
    if (includeDelta)
        deltaCard->updateValueDisplay();
}

void LoudnessMeterContainer::visibilityChanged()
{
    if (isVisible())
    {
        // What was held while hidden is old news.
        for (auto field : { LoudnessReadout::inputTruePeakL, LoudnessReadout::inputTruePeakR,
                            LoudnessReadout::outputTruePeakL, LoudnessReadout::outputTruePeakR })
            processor.getLoudnessReadout().take (field, truePeakReader);

        // Started only after the stale peaks have been taken. The ramps are untouched, so the
        // figures move on from where they stood.
        ticker.start (16);
    }
    else
        ticker.stop();
}

void LoudnessMeterContainer::reset()
{
    // The processor is reset even without a parent; only the display part depends on one.
    processor.resetAllLoudnessMeters();

    if (getParentComponent() != nullptr)
    {
        resetDisplays();
        refreshCards (false);

        if (isVisible())
            repaint();
    }

    // Puts the toggle back without notifying listeners, so the button works as a plain push
    // button.
    resetButton->getButton().setToggleState (false, juce::dontSendNotification);
}

void LoudnessMeterContainer::localeChanged()
{
    // The work changes components, which JUCE allows only on the message thread.
    MessageThreadCall::run (*this, [] (LoudnessMeterContainer& self) { self.applyLocale(); });
}

void LoudnessMeterContainer::applyLocale()
{
    // Without a parent the change is skipped. The constructor has none yet, which is why it calls
    // applyLocalisedTexts directly.
    if (getParentComponent() == nullptr)
        return;

    applyLocalisedTexts();
}

void LoudnessMeterContainer::applyLocalisedTexts()
{
    auto& locale = LocaleManager::getInstance();
    const auto input = locale.getString ("loudnessmeter_input");
    const auto output = locale.getString ("loudnessmeter_output");
    const auto truePeak = locale.getString ("loudnessmeter_true_peak");

    inputCard->setTitle (input);
    inputCard->refreshLocalizedText();

    inputTruePeak->setTitle (input);
    inputTruePeak->updateValueDisplay (true);
    // Called by hand because JUCE calls resized only when the size changes, and a new title does
    // not change it.
    inputTruePeak->resized();
    inputTruePeak->setCaption (truePeak);

    outputCard->setTitle (output);
    outputCard->refreshLocalizedText();

    outputTruePeak->setTitle (output);
    outputTruePeak->updateValueDisplay (true);
    outputTruePeak->resized();
    outputTruePeak->setCaption (truePeak);

    deltaCard->setTitle (locale.getString ("loudnessmeter_delta"));
    deltaCard->refreshLocalizedText();

    repaint();
}

void LoudnessMeterContainer::resized()
{
    auto x = 0;
    const auto w = getWidth();
    const auto h = getHeight();
    juce::Component* columns[5] = { inputCard.get(), inputTruePeak.get(), outputCard.get(), outputTruePeak.get(), deltaCard.get() };

    for (int i = 0; i < 5; ++i)
    {
        // A column gets up to 101 px of what is left. At a width of 250 the first two get 101 px,
        // the third 36 px and the rest none; at full size the columns and gaps take 534 px.
        const auto columnWidth = std::min (std::max (w - x, 0), 101);
        columns[i]->setBounds (x, 0, columnWidth, h);
        x += columnWidth;
        x += std::min (std::max (w - x, 0), i < 4 ? 6 : 5);
    }

    enableToggle->setBounds (x, 0, 30, 40);
    // The second button starts below the first, at 40 px, or at the container's height if that is
    // less: 35 px gives 30 + 5.
    resetButton->setBounds (x, std::min (h, 30) + std::min (h - std::min (h, 30), 10), 30, 40);
    enableToggle->repaint();
    resetButton->repaint();
}
