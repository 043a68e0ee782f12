#include "processor/IXENLimiterAudioProcessor.h"

#include "account/TaskManager.h"

namespace
{
juce::String readShared (const std::atomic<std::shared_ptr<const juce::String>>& text)
{
    return *text.load();
}
} // namespace

IXENLimiterAudioProcessor::IXENLimiterAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      parameters (*this, nullptr, "Parameters", createParameterLayout())
{
    TaskManager::addRef();

    nowPlaying.onUpdate = [this] (const NowPlayingInfo::Metadata& metadata) { handleNowPlayingUpdate (metadata); };

    setDefaultStateProperties();
    registerParameterListeners();
    seedLiveRecord();

    visualizationEngine = std::make_unique<IXENVisualization::IXENVisualizationEngine>();

    restartProductStateHistory ("Initial");
    ensureActiveProductStateSlot ("Initial");
    registerProductStatePropertyListeners();
}

IXENLimiterAudioProcessor::~IXENLimiterAudioProcessor()
{
    aliveFlag->store (false);

    if (parameterListenersRegistered)
    {
        for (auto* parameter : getParameters())
            if (parameter != nullptr)
                parameter->removeListener (this);
        parameterListenersRegistered = false;
    }

    unregisterProductStatePropertyListeners();
    cancelPendingUpdate();
    nowPlaying.onUpdate = nullptr;

    TaskManager::release();

    visualizationEngine.reset();
    unregisterParameterListeners();
}

//==============================================================================
void IXENLimiterAudioProcessor::setDefaultStateProperties()
{
    auto state = parameters.state;
    state.setProperty ("profile_sync_last_attempt_ms", (juce::int64) 0, nullptr);
    state.setProperty ("profile_sync_last_success_ms", (juce::int64) 0, nullptr);
    state.setProperty ("profile_sync_last_error", juce::String(), nullptr);
    state.setProperty ("cloud_sync_mode", true, nullptr);
    state.setProperty ("mood_macro_override", 1, nullptr);
    state.setProperty ("graph_layout_defaults_revision", "2026-09-30-split-column-width-600-v1", nullptr);
    state.setProperty ("background_default_revision", "2026-10-default-background-v1", nullptr);
    state.setProperty ("theme_auto_mode", 0, nullptr);
    state.setProperty ("aiAgentMode", 0, nullptr);
    state.setProperty ("player_playlist_index", -1, nullptr);
    state.setProperty ("player_position_seconds", 0.0, nullptr);
    state.setProperty ("player_selected_index", -1, nullptr);
    state.setProperty ("player_panel_collapsed", true, nullptr);
    state.setProperty ("player_expanded", false, nullptr);
}

const juce::StringArray& IXENLimiterAudioProcessor::getUnobservedParameterIds()
{
    static const juce::StringArray ids { "demoOutputGain", "demoPlayerEnabled", "polar_sample_yaw", "polar_sample_pitch",
                                         "polar_sample_roll", "polar_sample_perspective", "polar_sample_3d",
                                         "onboarding_completed", "graph_inspector_active", "reserveTestButton",
                                         "reserveStereoMode", "current_language" };
    return ids;
}

void IXENLimiterAudioProcessor::registerParameterListeners()
{
    for (auto* parameter : getParameters())
        if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter))
            if (! getUnobservedParameterIds().contains (withId->paramID))
                parameters.addParameterListener (withId->paramID, this);
}

void IXENLimiterAudioProcessor::unregisterParameterListeners()
{
    for (auto* parameter : getParameters())
        if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter))
            parameters.removeParameterListener (withId->paramID, this);
}

void IXENLimiterAudioProcessor::seedLiveRecord()
{
}

//==============================================================================
// Parameter changes, state save and load, and product state: processor/state/IXENLimiterAudioProcessorState.cpp.

//==============================================================================
juce::String IXENLimiterAudioProcessor::getNowPlayingTitle() const { return readShared (nowPlayingTitle); }
juce::String IXENLimiterAudioProcessor::getNowPlayingArtist() const { return readShared (nowPlayingArtist); }

void IXENLimiterAudioProcessor::handleNowPlayingUpdate (const NowPlayingInfo::Metadata& metadata)
{
    const auto title = metadata.title.trim();
    const auto artist = metadata.artist.trim();

    const bool nothingPlaying = title.isEmpty() && artist.isEmpty();
    const bool changed = title != getNowPlayingTitle() || artist != getNowPlayingArtist();

    nowPlayingTitle.exchange (std::make_shared<const juce::String> (title));
    nowPlayingArtist.exchange (std::make_shared<const juce::String> (artist));

    if (nothingPlaying || ! changed)
        return;

    if (auto* leveling = parameters.getRawParameterValue ("inputLevelingEnabled"))
        if (leveling->load() > 0.5f)
            adaptAnalysisArmed.exchange (true);
}

//==============================================================================
void IXENLimiterAudioProcessor::prepareToPlay (double sampleRate, int)
{
    if (visualizationEngine != nullptr)
        visualizationEngine->start (meterBuffer, sampleRate);
}

void IXENLimiterAudioProcessor::releaseResources() {}

bool IXENLimiterAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    return layouts.getMainInputChannelSet() == juce::AudioChannelSet::stereo()
        && layouts.getMainOutputChannelSet() == juce::AudioChannelSet::stereo();
}

void IXENLimiterAudioProcessor::processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) {}

//==============================================================================
juce::AudioProcessorEditor* IXENLimiterAudioProcessor::createEditor()
{
    return new juce::GenericAudioProcessorEditor (*this);
}

bool IXENLimiterAudioProcessor::hasEditor() const { return true; }

const juce::String IXENLimiterAudioProcessor::getName() const { return "Brisolan Limiter"; }
bool IXENLimiterAudioProcessor::acceptsMidi() const { return false; }
bool IXENLimiterAudioProcessor::producesMidi() const { return false; }
bool IXENLimiterAudioProcessor::isMidiEffect() const { return false; }
double IXENLimiterAudioProcessor::getTailLengthSeconds() const { return 0.02; }

int IXENLimiterAudioProcessor::getNumPrograms() { return 1; }
int IXENLimiterAudioProcessor::getCurrentProgram() { return 0; }
void IXENLimiterAudioProcessor::setCurrentProgram (int) {}
const juce::String IXENLimiterAudioProcessor::getProgramName (int) { return {}; }
void IXENLimiterAudioProcessor::changeProgramName (int, const juce::String&) {}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new IXENLimiterAudioProcessor();
}
