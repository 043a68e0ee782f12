/*
 * Lays out the shared meter panel as three columns and supplies the factory that builds its cards.
 * Reading, ticking and resetting stay in MeterPanelBase.
 */
#include "ui/meters/MeterContainerWithSliders.h"

#include "processor/IXENLimiterAudioProcessor.h"

namespace
{
// getColumnSection() casts the base's cards to MeterSectionWithSlider without a check, so this
// factory must go on building exactly that type.
std::unique_ptr<MeterSectionBase> makeColumnSection (const juce::String& title, MeterSectionBase::Getters getters,
                                                     juce::AudioProcessorValueTreeState* state, const juce::String& parameterId,
                                                     bool reductionStyle, bool inverted)
{
    return std::make_unique<MeterSectionWithSlider> (title, std::move (getters), state, parameterId, reductionStyle, inverted);
}
} // namespace

MeterContainerWithSliders::MeterContainerWithSliders (const juce::String& titleToUse, IXENLimiterAudioProcessor& processorToUse,
                                                      juce::AudioProcessorValueTreeState& stateToUse, juce::LookAndFeel*, Source sourceToUse)
    : MeterPanelBase (titleToUse, processorToUse, stateToUse, sourceToUse, sourceToUse == Source::Editor ? 0 : MeterCursorLease::firstSpareCursor,
                      makeColumnSection)
{
}

MeterContainerWithSliders::~MeterContainerWithSliders()
{
    ticker.stop();
}

void MeterContainerWithSliders::setRowToggleCallback (std::function<void()> fn)
{
    rowToggleCallback = fn;
    // Card 2 is DRIVE. The copy above must come first, since this line moves fn away.
    getColumnSection (2).setRowToggleCallback (std::move (fn));
}

void MeterContainerWithSliders::resized()
{
    auto area = contentArea();

    // Three cards and two gaps need 315 px; a narrower panel shrinks the rightmost cards first.
    for (size_t i = 0; i < 3; ++i)
    {
        if (i > 0)
            area.removeFromLeft (std::min (area.getWidth(), cardGap));

        sections[i]->setBounds (area.removeFromLeft (std::min (area.getWidth(), cardWidth)));
    }

    // The padlocks take their positions from the cards' new bounds, so they are placed last.
    placeLocks();
}
