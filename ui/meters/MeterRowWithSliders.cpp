/*
 * Sets three row cards side by side. The base panel builds them through makeRowSection, which is
 * what makes the static_cast in getRowSection valid.
 */
#include "ui/meters/MeterRowWithSliders.h"

#include "processor/IXENLimiterAudioProcessor.h"

namespace
{
std::unique_ptr<MeterSectionBase> makeRowSection (const juce::String& title, MeterSectionBase::Getters getters,
                                                  juce::AudioProcessorValueTreeState* state, const juce::String& parameterId,
                                                  bool reductionStyle, bool inverted)
{
    return std::make_unique<MeterRowSectionWithSlider> (title, std::move (getters), state, parameterId, reductionStyle, inverted);
}
} // namespace

// The editor's panel asks for cursor 1; other sources start from the first spare one.
MeterRowWithSliders::MeterRowWithSliders (const juce::String& titleToUse, IXENLimiterAudioProcessor& processorToUse,
                                          juce::AudioProcessorValueTreeState& stateToUse, Source sourceToUse)
    : MeterPanelBase (titleToUse, processorToUse, stateToUse, sourceToUse, sourceToUse == Source::Editor ? 1 : MeterCursorLease::firstSpareCursor,
                      makeRowSection)
{
}

MeterRowWithSliders::~MeterRowWithSliders()
{
    // Stopped here, while the sections held by the base still exist.
    ticker.stop();
}

void MeterRowWithSliders::setRowDismissCallback (std::function<void()> fn)
{
    // Copied first, because the move on the next line gives fn away.
    rowToggleCallback = fn;
    getRowSection (2).setRowDismissCallback (std::move (fn));
}

void MeterRowWithSliders::resized()
{
    auto area = contentArea();
    // Two gaps of 6 px: a width of 314 gives 100, 100 and 102, the last card taking the remainder.
    const auto third = std::max ((area.getWidth() - 12) / 3, 0);

    sections[0]->setBounds (area.removeFromLeft (std::min (area.getWidth(), third)));
    area.removeFromLeft (std::min (area.getWidth(), 6));
    sections[1]->setBounds (area.removeFromLeft (std::min (area.getWidth(), third)));
    area.removeFromLeft (std::min (area.getWidth(), 6));
    sections[2]->setBounds (area);

    placeLocks();
}
