/*
 * Chooses the component for a graph kind in two steps: a table of registered builders is asked
 * first, and a fixed chain of kinds answers where the table has no entry. `setBuilder` changes the
 * table that `create` reads, so a registration affects components created after it and leaves
 * existing ones alone.
 */
#include "ui/visualisation/graphs/GraphContentFactory.h"

#include "processor/IXENLimiterAudioProcessor.h"
#include "ui/meters/LoudnessMeterContainer.h"
#include "ui/meters/MeterContainerWithSliders.h"
#include "ui/visualisation/graphs/GraphPlaceholderView.h"
#include "ui/visualisation/stereo/SharedPolarLevelContainer.h"
#include "ui/visualisation/stereo/SharedPolarSampleContainer.h"
#include "ui/visualisation/stereo/SharedVectorscopeContainer.h"
#include "ui/visualisation/fft/SharedFftContainer.h"
#include "ui/visualisation/spectrum/SharedSpectrogramContainer.h"

#include <array>

namespace GraphContentFactory
{
namespace
{
std::array<Builder, GraphLayout::numPlaceableKinds>& builders()
{
    // Being local to the function, the table is constructed on first use, so a registration that
    // runs during static initialisation still finds it ready. Its entries start as empty
    // functions, which `create` reads as "use the built-in one".
    static std::array<Builder, GraphLayout::numPlaceableKinds> table;
    return table;
}

std::unique_ptr<juce::Component> builtIn (GraphKind kind, juce::AudioProcessorValueTreeState& state,
                                          IXENLimiterAudioProcessor& processor)
{
    if (kind == GraphKind::metering)
        return std::make_unique<MeterContainerWithSliders> ("METERS", processor, state, nullptr, MeterPanelBase::Source::Graph);
    if (kind == GraphKind::vectorscope)
        return std::make_unique<SharedVectorscopeContainer> (state);
    if (kind == GraphKind::polar_sample)
        return std::make_unique<SharedPolarSampleContainer> (state);
    if (kind == GraphKind::polar_level)
        return std::make_unique<SharedPolarLevelContainer> (state);
    if (kind == GraphKind::spectrum)
        return std::make_unique<SharedFftContainer> (state);
    if (kind == GraphKind::spectrogram)
        return std::make_unique<SharedSpectrogramContainer> (state);
    if (kind == GraphKind::loudness)
        return std::make_unique<LoudnessMeterContainer> ("Loudness", processor, state);
    // The waveform has no case above, so without a registered builder it ends here with its title
    // on a placeholder.
    return std::make_unique<GraphPlaceholderView> (placeholderTitle (kind), kind <= GraphKind::polar_level);
}
} // namespace

juce::String placeholderTitle (GraphKind kind)
{
    switch (kind)
    {
        case GraphKind::vectorscope:  return "Vectorscope";
        case GraphKind::polar_sample: return "Polar Sample";
        case GraphKind::polar_level:  return "Polar Level";
        case GraphKind::spectrum:     return "Spectrum";
        case GraphKind::spectrogram:  return "Spectrogram";
        case GraphKind::waveform:     return "Waveform";
        case GraphKind::metering:     return "Metering";
        case GraphKind::loudness:     return "Loudness";
        case GraphKind::mobile:
        default:                      return {};
    }
}

void setBuilder (GraphKind kind, Builder builder)
{
    // A kind outside the table is ignored without a sign to the caller.
    if (kind >= 0 && kind < GraphLayout::numPlaceableKinds)
        builders()[(size_t) kind] = std::move (builder);
}

std::unique_ptr<juce::Component> create (GraphKind kind, Host host, juce::AudioProcessorValueTreeState& state,
                                         IXENLimiterAudioProcessor& processor)
{
    // The range check has to come before the table is indexed, since the cast to `size_t` would
    // turn a negative kind into a huge index.
    if (kind < 0 || kind >= GraphLayout::numPlaceableKinds)
        return nullptr;
    // A registered builder has the last word: whatever it returns is passed on, without falling
    // back to the built-in component if that is null.
    if (const auto& builder = builders()[(size_t) kind])
        return builder (host, state, processor);
    return builtIn (kind, state, processor);
}
} // namespace GraphContentFactory
