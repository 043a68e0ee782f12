/*
 * Builds the full, ordered list of host-visible parameters and hands it to the value tree state as
 * one layout. Small helpers create a parameter of a chosen class and append it to a shared vector,
 * while local subclasses in createParameterLayout() alter only what hosts are told about
 * automation and meta behaviour. Identifiers and defaults pair up with MultibandParameterSnapshot:
 * wherever a parameter has a field there, its default here equals that field's initialiser, so a
 * changed default must be changed in both places. The sequence of calls is itself data, because it
 * fixes the position hosts see.
 */
#include "processor/IXENLimiterAudioProcessor.h"
#include "processor/parameters/AdaptiveSlowAverageWeights.h"

namespace
{
using Parameters = std::vector<std::unique_ptr<juce::RangedAudioParameter>>;

// Gives every parameter the same version hint, 0, so the hint sets no parameter apart from another
// and the string alone carries the identity. The value tree state finds parameters and restores
// saved values by this string: it has to be unique within the layout, and renaming one cuts it off
// from values saved under the old name.
juce::ParameterID makeId (const char* id)
{
    return { id, 0 };
}

// Param picks the concrete class and defaults to the plain JUCE one; a caller names a subclass
// only to change its automation or meta flag. This overload takes a ready-made range, for a skew
// or a step. The two overloads differ in argument count, five here and six in the other, so the
// compiler cannot mix them up.
template <typename Param = juce::AudioParameterFloat>
void addFloat (Parameters& params, const char* id, const char* name, juce::NormalisableRange<float> range, float defaultValue)
{
    // The vector holds pointers to the common base class, so parameters of different types share
    // one list, and each is owned by the vector until the layout takes it over. The position of
    // this push is the parameter's position in the layout.
    params.push_back (std::make_unique<Param> (makeId (id), name, range, defaultValue));
}

// Continuous and linear. The framework's minimum/maximum/default constructor would put the range on a
// 0.01 grid, which cannot hold defaults such as 0.0001 or 0.02 on a range starting at 0.001.
template <typename Param = juce::AudioParameterFloat>
void addFloat (Parameters& params, const char* id, const char* name, float minimum, float maximum, float defaultValue)
{
    // A range built from two bounds has no step and no skew, so values are not snapped. On a 0.01
    // grid starting at 0.001, 0.02 would snap to 0.021, and on one starting at 0, 0.0001 would
    // snap to 0.
    addFloat<Param> (params, id, name, juce::NormalisableRange<float> (minimum, maximum), defaultValue);
}

// Both bounds are inclusive, and the maximum must be greater than the minimum. There is no class
// argument as in the other helpers, so integer parameters keep the framework's own automation and
// meta answers.
void addInt (Parameters& params, const char* id, const char* name, int minimum, int maximum, int defaultValue)
{
    params.push_back (std::make_unique<juce::AudioParameterInt> (makeId (id), name, minimum, maximum, defaultValue));
}

// The parameter's plain value is 0 or 1, which lands on the same side of both flag conversions in
// the snapshot (above 0.5, or 0.5 and up).
template <typename Param = juce::AudioParameterBool>
void addBool (Parameters& params, const char* id, const char* name, bool defaultValue)
{
    params.push_back (std::make_unique<Param> (makeId (id), name, defaultValue));
}

// The plain value is the index into choices, and defaultIndex counts from zero. Saved state keeps
// the index, so inserting or reordering entries changes what an old value selects. Appending also
// moves automation, since hosts work with index / (count - 1): with four entries index 1 is 0.333,
// with five it is 0.25.
template <typename Param = juce::AudioParameterChoice>
void addChoice (Parameters& params, const char* id, const char* name, const juce::StringArray& choices, int defaultIndex)
{
    params.push_back (std::make_unique<Param> (makeId (id), name, choices, defaultIndex));
}
} // namespace

// Creates the parameters in one pass and returns them by value; nothing is registered until the
// value tree state consumes the layout. The subclasses are declared inside the function because
// only the calls below use them, and local types are valid template arguments for the helpers.
juce::AudioProcessorValueTreeState::ParameterLayout IXENLimiterAudioProcessor::createParameterLayout()
{
    // Hosts read these two answers through the plug-in wrapper, so each parameter keeps its class.
    class MetaAudioParameterFloat : public juce::AudioParameterFloat
    {
    public:
        using juce::AudioParameterFloat::AudioParameterFloat;
        ~MetaAudioParameterFloat() override = default;
        // A meta parameter tells the host that moving it may move other parameters too. The
        // inherited constructors let std::make_unique in the helpers build this class with the
        // same arguments as its base.
        bool isMetaParameter() const override { return true; }
    };

    // Used for switches that stay open to automation but are announced as affecting other
    // parameters, such as limiter_bypass and inputLevelingEnabled.
    class MetaAudioParameterBool : public juce::AudioParameterBool
    {
    public:
        using juce::AudioParameterBool::AudioParameterBool;
        ~MetaAudioParameterBool() override = default;
        bool isMetaParameter() const override { return true; }
    };

    // Used for the selectors that hosts may automate and that are announced as meta: the two
    // limiter types, the shadow analysis mode and the reconstruction method.
    class MetaAudioParameterChoice : public juce::AudioParameterChoice
    {
    public:
        using juce::AudioParameterChoice::AudioParameterChoice;
        ~MetaAudioParameterChoice() override = default;
        bool isMetaParameter() const override { return true; }
    };

    // Tells the host not to offer the parameter for automation. It remains a full parameter
    // otherwise: it has a position in the list, a default and a saved value. View angles and
    // window sizes use it.
    class NonAutomatableParameterFloat : public juce::AudioParameterFloat
    {
    public:
        using juce::AudioParameterFloat::AudioParameterFloat;
        ~NonAutomatableParameterFloat() override = default;
        bool isAutomatable() const override { return false; }
    };

    // Same answer as the float version, for display switches and view buttons. Swapping such a
    // class for the plain one would put the switch on the host's automation list.
    class NonAutomatableParameterBool : public juce::AudioParameterBool
    {
    public:
        using juce::AudioParameterBool::AudioParameterBool;
        ~NonAutomatableParameterBool() override = default;
        bool isAutomatable() const override { return false; }
    };

    // Same answer again for lists; most of the spectrum and spectrogram settings use it.
    class NonAutomatableParameterChoice : public juce::AudioParameterChoice
    {
    public:
        using juce::AudioParameterChoice::AudioParameterChoice;
        ~NonAutomatableParameterChoice() override = default;
        bool isAutomatable() const override { return false; }
    };

    // Overrides both answers: hidden from automation, yet announced as able to move other
    // parameters. The navigation buttons and force_reset depend on the pair, so neither
    // single-flag class can replace it.
    class NonAutomatableMetaParameterBool : public juce::AudioParameterBool
    {
    public:
        using juce::AudioParameterBool::AudioParameterBool;
        ~NonAutomatableMetaParameterBool() override = default;
        bool isAutomatable() const override { return false; }
        bool isMetaParameter() const override { return true; }
    };

    // The list counterpart, used by controlPanelWidthIncrement and factory_drive_mode.
    class NonAutomatableMetaParameterChoice : public juce::AudioParameterChoice
    {
    public:
        using juce::AudioParameterChoice::AudioParameterChoice;
        ~NonAutomatableMetaParameterChoice() override = default;
        bool isAutomatable() const override { return false; }
        bool isMetaParameter() const override { return true; }
    };

    // 0.8 sits at the middle of the knob travel.
    const juce::NormalisableRange<float> releaseRange (0.001f, 0.95f, 0.0001f, 4.0288053f);

    // The order is a contract with the family numbers in MultibandParameterSnapshot: 0 IXEN pass
    // 1, 1 simple, 2 standard, 3 enhanced. Both stages share the list, so reordering it would
    // switch the family of both at once.
    const juce::StringArray limiterTypes { "IXEN PASS1", "SIMPLE", "STANDARD", "ENHANCED" };
    // Shared by the spectrum and the spectrogram, which both default to index 2, "Hann".
    const juce::StringArray windowTypes { "Rectangular", "Triangular", "Hann", "Hamming",
                                          "Blackman", "Blackman-Harris", "Flat Top", "Kaiser" };
    // Shared by fft_release and spectrogram_release; both default to index 1, "50ms".
    const juce::StringArray releaseTimes { "10ms", "50ms", "100ms", "150ms", "200ms", "250ms",
                                           "300ms", "350ms", "400ms", "450ms", "500ms" };
    // One list, two starting points: fft_averaging begins at index 1, "0.1", and
    // spectrogram_averaging at index 3, "0.3". The steps are uneven, so a factor has to be looked
    // up by index, not computed from it.
    const juce::StringArray averagingFactors { "0.02", "0.1", "0.2", "0.3", "0.5", "0.7", "0.9", "1.0" };
    // Stage 1 defaults to index 1, "POST_IN", and stage 2 to index 0, "PRE_IN".
    const juce::StringArray autoEnvelopeModes { "PRE_IN", "POST_IN" };
    // The first 11 names return in the same order with a B suffix, so a B entry sits 11 places
    // after its plain one: "Matrix" is 5 and "Matrix B" is 16. An insertion among the first 22
    // breaks that spacing and shifts saved choices.
    const juce::StringArray backgroundStyles { "Orbs", "Diamonds", "Scanlines", "Starburst", "Aurora", "Matrix",
                                               "Rings", "Hexagons", "Stripes", "Bokeh", "Grain",
                                               "Orbs B", "Diamonds B", "Scanlines B", "Starburst B", "Aurora B",
                                               "Matrix B", "Rings B", "Hexagons B", "Stripes B", "Bokeh B", "Grain B",
                                               "Crossfeed", "Vendrasol", "Sound Ripples", "Synth Terrain",
                                               "Vulk Hearing Pulse" };

    // Hosts see the parameters in this order and may index saved automation by it: append nothing in
    // between, reorder nothing.
    Parameters params;
    // Equals the number of add calls below, so the vector never has to grow while they run. It is
    // a capacity, not a limit: a parameter more or less would still work.
    // MultibandParameterSnapshot has fields for 223 of the 263; the other 40, such as the window
    // size, the FFT settings and the language, have none there.
    params.reserve (263);

    // Levels and global switches
    addFloat (params, "input", "Input", -20.0f, 20.0f, 0.0f);
    addFloat (params, "output", "Output", -20.0f, 20.0f, 0.0f);
    // The range ends at 0, so unlike output this gain can only lower the level.
    addFloat<NonAutomatableParameterFloat> (params, "demoOutputGain", "Demo Output Gain", -20.0f, 0.0f, 0.0f);
    addBool<NonAutomatableMetaParameterBool> (params, "demoPlayerEnabled", "Demo Player Enabled", false);
    addFloat (params, "drive", "Drive", 0.0f, 20.0f, 0.0f);
    addFloat (params, "threshold", "Threshold", -30.0f, 0.0f, 0.0f);
    addFloat (params, "ch_link", "Ch Link", 0.0f, 1.0f, 0.0f);
    // A two-entry list here but a bool in the snapshot: index 0, "in", becomes false and index 1,
    // "out", becomes true. Swapping the two labels would therefore invert the switch for hosts and
    // saved sessions.
    addChoice (params, "bypass", "Bypass", { "in", "out" }, 0);
    addBool<MetaAudioParameterBool> (params, "limiter_bypass", "Limiter Bypass", false);
    addBool (params, "tone", "Tone", false);
    addBool (params, "useMathFunctions", "Use Math Functions", false);
    // The default is not at the middle of the travel: 0 on a range of -5 to 2 is 5/7, about 0.71,
    // of the way up.
    addFloat (params, "driveReductionScale", "Drive Reduction Scale", -5.0f, 2.0f, 0.0f);

    // Limiter family per stage
    addChoice<MetaAudioParameterChoice> (params, "typeLimiter1Slot1", "Limiter 1 Type", limiterTypes, 0);
    // Starts at "SIMPLE" while stage 1 starts at "IXEN PASS1", so the two stages run different
    // families by default.
    addChoice<MetaAudioParameterChoice> (params, "typeLimiter2Slot1", "Limiter 2 Type", limiterTypes, 1);

    // Hard output safety
    addBool (params, "safety_enabled", "Safety Enabled", false);
    // Relies on the step-free range: 0.0001 is only 0.00002 of the way from 0 to 5, and a coarse
    // step would round it away.
    addFloat (params, "safety_attack", "Safety Attack", 0.0f, 5.0f, 0.0001f);
    addFloat (params, "safety_release", "Safety Release", 1.0f, 500.0f, 20.0f);
    addFloat (params, "safety_knee", "Safety Knee", 0.0f, 12.0f, 0.0f);

    // Adaptive input leveling
    addBool<MetaAudioParameterBool> (params, "inputLevelingEnabled", "Input Leveling Enabled", false);
    // Moves in single steps, so sizes that are not powers of two are possible. Block size and
    // overlap are separate parameters, and nothing in this layout ties one to the other.
    addInt (params, "inputBlockSize", "Input Block Size", 16, 4096, 64);
    addInt (params, "inputOverlap", "Input Overlap", 16, 2048, 16);
    addFloat (params, "inputPeakSmoother", "Input Peak Smoother", 0.0f, 1.0f, 0.1f);
    addFloat (params, "inputRmsSmoother", "Input RMS Smoother", 0.0f, 1.0f, 0.1f);
    addFloat (params, "inputLimiterRelease", "Input Limiter Release", 0.001f, 0.5f, 0.01f);
    // Maximum and minimum gain share the range -12 to 12 and are set independently. The defaults,
    // 12 and -12, open the window fully.
    addFloat (params, "inMaxGainDb", "Input Max Gain", -12.0f, 12.0f, 12.0f);
    addFloat (params, "inMinGainDb", "Input Min Gain", -12.0f, 12.0f, -12.0f);
    addFloat (params, "inCrestComp", "Input Crest Compensation", 0.0f, 1.0f, 0.35f);
    addFloat (params, "adaptTargetPercent", "Adaptive Target %", 0.0f, 2.0f, 1.0f);
    addFloat (params, "adaptEvalIntervalMs", "Adaptive Eval Interval", 5.0f, 100.0f, 50.0f);
    addFloat (params, "adaptRampRateDbSec", "Adaptive Ramp Rate", 0.1f, 5.0f, 0.5f);
    addFloat (params, "adaptVelocityFloor", "Adaptive Velocity Floor", 0.0f, 0.5f, 0.0f);
    addFloat (params, "adaptMaxDriveDb", "Adaptive Max Drive", 0.0f, 24.0f, 12.0f);
    addFloat (params, "peakAdaptThreshold", "Peak Adapt Threshold", 0.8f, 1.0f, 1.0f);
    addBool (params, "adaptPeakGateMode", "Peak Gate Clamp Mode", true);
    // The time settings are in milliseconds. The short window ends at 5000 and the integrated one
    // begins at 10000, so short is always below integrated. Integrated and long overlap between
    // 30000 and 120000, so their order is not guaranteed by the ranges; the defaults give 3 s, 30
    // s and 120 s.
    addFloat (params, "adaptBaselineMs", "Adaptive Baseline", 1000.0f, 60000.0f, 5000.0f);
    addFloat (params, "adaptShortWindowMs", "Adaptive Short Window", 500.0f, 5000.0f, 3000.0f);
    addFloat (params, "adaptIntegratedWindowMs", "Adaptive Integrated Window", 10000.0f, 120000.0f, 30000.0f);
    addFloat (params, "adaptLongWindowMs", "Adaptive Long Window", 30000.0f, 600000.0f, 120000.0f);
    addFloat (params, "adaptAccelThreshold", "Adaptive Accel Threshold", 0.0f, 5.0f, 1.7f);
    addInt (params, "adaptGrEngagementEvals", "Adaptive GR Evaluation Count", 1, 16, 2);
    addFloat (params, "adaptGrEngagementDb", "Adaptive GR Threshold", 0.0f, 1.0f, 0.07f);
    addFloat (params, "adaptWeightA1Momentary", "Adaptive Weight A1 Momentary", 0.0f, 2.0f, 1.0f);
    // This weight and the three after it take their defaults from AdaptiveSlowAverageWeights, as
    // the snapshot fields do. Editing the constant keeps both in step, whereas a literal here
    // would not.
    addFloat (params, "adaptWeightBRms", "Adaptive Weight B RMS", 0.0f, 2.0f, AdaptiveSlowAverageWeights::laneBRms);
    addFloat (params, "adaptWeightBMomentary", "Adaptive Weight B Momentary",
              0.0f, 2.0f, AdaptiveSlowAverageWeights::laneBMomentary);
    addFloat (params, "adaptWeightCRms", "Adaptive Weight C RMS", 0.0f, 2.0f, AdaptiveSlowAverageWeights::laneCRms);
    addFloat (params, "adaptWeightCMomentary", "Adaptive Weight C Momentary",
              0.0f, 2.0f, AdaptiveSlowAverageWeights::laneCMomentary);
    // Default index 1 selects "slow".
    addChoice<MetaAudioParameterChoice> (params, "adaptShadowAnalysisMode", "Adaptive Shadow Analysis Mode",
              { "fast", "slow" }, 1);

    // Output leveling
    addBool (params, "outputLevelingEnabled", "Output Leveling Enabled", false);
    // The lower bounds differ from the input side: a block may be 1 and an overlap 0, where both
    // input settings start at 16. Limits cannot be copied from one side to the other.
    addInt (params, "outputBlockSize", "Output Block Size", 1, 4096, 32);
    addInt (params, "outputOverlap", "Output Overlap", 0, 2048, 16);
    addFloat (params, "outputPeakSmoother", "Output Peak Smoother", 0.0f, 1.0f, 0.73f);
    addFloat (params, "outputRmsSmoother", "Output RMS Smoother", 0.0f, 1.0f, 0.37f);
    // Uses the skewed range, so low values are squeezed into the start of the travel: the default
    // 0.1 sits at ((0.1 - 0.001) / 0.949) to the power 4.03, about 0.0001 of the way. The input
    // release is linear, so equal knob positions on the two sides mean different times.
    addFloat (params, "outputLimiterRelease", "Output Limiter Release", releaseRange, 0.1f);
    addFloat (params, "outMaxGainDb", "Output Max Gain", -12.0f, 12.0f, 12.0f);
    addFloat (params, "outMinGainDb", "Output Min Gain", -12.0f, 12.0f, -12.0f);
    addFloat (params, "outCrestComp", "Output Crest Compensation", 0.0f, 1.0f, 0.8f);

    // Output soft safety
    addInt (params, "softSafetyAlgorithm", "Soft Safety Algorithm", 0, 1, 0);
    addFloat (params, "softSafetyPeakSmootherMVP2", "Soft Safety MVP2 Peak Smoother", 0.0f, 1.0f, 0.1f);
    addFloat (params, "softSafetyRmsSmootherMVP2", "Soft Safety MVP2 RMS Smoother", 0.0f, 1.0f, 0.1f);
    // Shares the skewed range with the output leveler, but defaults to 0.01, a tenth of that one's
    // value and even closer to the bottom of the travel.
    addFloat (params, "softSafetyLimiterReleaseMVP2", "Soft Safety MVP2 Limiter Release", releaseRange, 0.01f);
    // An integer rather than a named list, so hosts show a bare number. The default, 2, is the
    // highest mode.
    addInt (params, "softSafetyReferenceMode", "Soft Safety Reference Mode", 0, 2, 2);
    addFloat (params, "softSafetyDeadband", "Soft Safety Deadband", 0.0f, 6.0f, 0.0f);
    addFloat (params, "softSafetyHoldMs", "Soft Safety Hold", 0.0f, 200.0f, 0.0f);
    addFloat (params, "softSafetyLookaheadMs", "Soft Safety Lookahead", 0.0f, 5.0f, 0.0f);
    addFloat (params, "softSafetyCrestBias", "Soft Safety Crest Bias", 0.5f, 2.0f, 1.0f);
    addFloat (params, "softSafetyExploitAmount", "Soft Safety Exploit", 0.0f, 1.0f, 0.0f);

    // Reconstruction and tone
    addFloat (params, "frequency_response", "Frequency Response", 0.0f, 1.0f, 0.3f);
    addFloat (params, "reconstruction_freq_power", "Recon K Pow", 0.0f, 2.0f, 1.0f);
    // The snapshot carries only the index; the default, 1, is "Weighted".
    addChoice<MetaAudioParameterChoice> (params, "reconstruction_method", "Recon Method",
              { "Minimum", "Weighted", "RMS", "Peak-Aware", "Pure Research" }, 1);
    addFloat (params, "tone_balance", "Tone Balance", -1.0f, 1.0f, 0.48f);
    addFloat (params, "freq_attack_scale", "Freq Atk Scale", 0.0f, 1.0f, 0.05f);
    addFloat (params, "freq_release_scale", "Freq Rel Scale", 0.0f, 1.0f, 0.05f);
    addBool (params, "attackReleaseScaleNew", "Attack Release Scale New", false);

    // Simple family
    addBool (params, "enabledSimpleLimiter1Slot1", "Enabled Simple L1S1", false);
    addFloat (params, "kneeWidthSimpleLimiter1Slot1", "Knee Width Simple L1S1", 0.0f, 20.0f, 0.0f);
    // Attack and lookahead start at 0.001 rather than 0 in the limiter families, so a value from
    // these parameters is not zero.
    addFloat (params, "attackSimpleLimiter1Slot1", "Attack Simple L1S1", 0.001f, 5.0f, 0.02f);
    addFloat (params, "releaseSimpleLimiter1Slot1", "Release Simple L1S1", 1.0f, 500.0f, 40.0f);
    addFloat (params, "lookaheadSimpleLimiter1Slot1", "Lookahead Simple L1S1", 0.001f, 15.0f, 0.3f);
    addBool (params, "enabledSimpleLimiter2Slot1", "Enabled Simple L2S1", false);
    // The simple family keeps its stage-2 threshold inside its own block. The other three families
    // have theirs at the very end of the list.
    addFloat (params, "thresholdSimpleLimiter2Slot1", "Threshold Simple L2S1", -30.0f, 0.0f, 0.0f);
    addFloat (params, "kneeWidthSimpleLimiter2Slot1", "Knee Width Simple L2S1", 0.0f, 20.0f, 10.0f);
    addFloat (params, "attackSimpleLimiter2Slot1", "Attack Simple L2S1", 0.001f, 5.0f, 0.02f);
    addFloat (params, "releaseSimpleLimiter2Slot1", "Release Simple L2S1", 1.0f, 500.0f, 20.0f);
    addFloat (params, "lookaheadSimpleLimiter2Slot1", "Lookahead Simple L2S1", 0.001f, 15.0f, 0.68f);

    // Stage timing and max filters
    addFloat (params, "attackLimiter1Slot1", "Attack L1S1", 0.001f, 5.0f, 0.02f);
    addFloat (params, "releaseLimiter1Slot1", "Release L1S1", 1.0f, 500.0f, 20.0f);
    addFloat (params, "lookaheadLimiter1Slot1", "Lookahead L1S1", 0.001f, 15.0f, 0.68f);
    addBool (params, "maxFilterEnableLimiter1Slot1", "Max Filter L1S1", false);
    addFloat (params, "maxFilterCutoffLimiter1Slot1", "Max Filter Cutoff L1S1", 50.0f, 20000.0f, 10000.0f);
    addFloat (params, "maxFilterSlopeLimiter1Slot1", "Max Filter Slope L1S1", 6.0f, 48.0f, 18.0f);
    addFloat (params, "attackLimiter2Slot1", "Attack L2S1", 0.001f, 5.0f, 0.001f);
    addFloat (params, "releaseLimiter2Slot1", "Release L2S1", 1.0f, 500.0f, 20.0f);
    addFloat (params, "lookaheadLimiter2Slot1", "Lookahead L2S1", 0.001f, 15.0f, 0.68f);
    addBool (params, "maxFilterEnableLimiter2Slot1", "Max Filter L2S1", false);
    addFloat (params, "maxFilterCutoffLimiter2Slot1", "Max Filter Cutoff L2S1", 50.0f, 20000.0f, 10000.0f);
    addFloat (params, "maxFilterSlopeLimiter2Slot1", "Max Filter Slope L2S1", 6.0f, 48.0f, 18.0f);

    // Standard family
    addFloat (params, "standardLookaheadL1S1", "Standard Lookahead L1S1", 0.001f, 15.0f, 1.2f);
    addFloat (params, "standardAttackL1S1", "Standard Attack L1S1", 0.001f, 5.0f, 0.16f);
    // Release ends at 100 for the standard and enhanced families, against 500 for the simple and
    // common stage settings.
    addFloat (params, "standardReleaseL1S1", "Standard Release L1S1", 1.0f, 100.0f, 9.0f);
    addFloat (params, "standardSmoothAmountL1S1", "Standard Smooth L1S1", 0.0f, 1.0f, 0.1f);
    addFloat (params, "standardAutoEnvTransL1S1", "Standard Auto Env Trans L1S1", 1.0f, 50.0f, 18.0f);
    addBool (params, "standardAutoEnvEnabledL1S1", "Standard Auto Attack L1S1", false);
    addBool (params, "standardAutoReleaseEnabledL1S1", "Standard Auto Release L1S1", false);
    addChoice (params, "standardAutoEnvModeL1S1", "Standard Auto Env Mode L1S1", autoEnvelopeModes, 1);
    addFloat (params, "standardLookaheadL2S1", "Standard Lookahead L2S1", 0.001f, 15.0f, 1.2f);
    addFloat (params, "standardAttackL2S1", "Standard Attack L2S1", 0.001f, 5.0f, 0.16f);
    addFloat (params, "standardReleaseL2S1", "Standard Release L2S1", 1.0f, 100.0f, 9.0f);
    // The two stages do not share all defaults: smoothing is 0.1 in stage 1 and 0.5 here, and the
    // auto envelope transition is 18 against 10.
    addFloat (params, "standardSmoothAmountL2S1", "Standard Smooth L2S1", 0.0f, 1.0f, 0.5f);
    addFloat (params, "standardAutoEnvTransL2S1", "Standard Auto Env Trans L2S1", 1.0f, 50.0f, 10.0f);
    addBool (params, "standardAutoEnvEnabledL2S1", "Standard Auto Attack L2S1", false);
    addBool (params, "standardAutoReleaseEnabledL2S1", "Standard Auto Release L2S1", false);
    addChoice (params, "standardAutoEnvModeL2S1", "Standard Auto Env Mode L2S1", autoEnvelopeModes, 0);

    // Enhanced family
    addFloat (params, "enhancedLookaheadL1S1", "Enhanced Lookahead L1S1", 0.001f, 15.0f, 0.62f);
    addFloat (params, "enhancedAttackL1S1", "Enhanced Attack L1S1", 0.001f, 5.0f, 0.3f);
    addFloat (params, "enhancedReleaseL1S1", "Enhanced Release L1S1", 1.0f, 100.0f, 18.0f);
    addFloat (params, "enhancedRunningAvgSizeL1S1", "Enhanced Running Avg L1S1", 1.0f, 256.0f, 30.0f);
    addFloat (params, "enhancedRunningAvgWeightL1S1", "Enhanced Running Avg Weight L1S1", 0.0f, 1.0f, 0.45f);
    addFloat (params, "enhancedMaxFilterLengthL1S1", "Enhanced Max Filter Length L1S1", 1.0f, 512.0f, 40.0f);
    addFloat (params, "enhancedMaxFilterHoldL1S1", "Enhanced Max Filter Hold L1S1", 0.0f, 10.0f, 0.3f);
    addFloat (params, "enhancedLookaheadL2S1", "Enhanced Lookahead L2S1", 0.001f, 15.0f, 0.62f);
    addFloat (params, "enhancedAttackL2S1", "Enhanced Attack L2S1", 0.001f, 5.0f, 0.3f);
    addFloat (params, "enhancedReleaseL2S1", "Enhanced Release L2S1", 1.0f, 100.0f, 18.0f);
    addFloat (params, "enhancedRunningAvgSizeL2S1", "Enhanced Running Avg L2S1", 1.0f, 256.0f, 30.0f);
    addFloat (params, "enhancedRunningAvgWeightL2S1", "Enhanced Running Avg Weight L2S1", 0.0f, 1.0f, 0.45f);
    addFloat (params, "enhancedMaxFilterLengthL2S1", "Enhanced Max Filter Length L2S1", 1.0f, 512.0f, 40.0f);
    addFloat (params, "enhancedMaxFilterHoldL2S1", "Enhanced Max Filter Hold L2S1", 0.0f, 10.0f, 0.3f);

    // IXEN max filter and buffer defense
    addBool (params, "isIxenMaxFilter", "IXEN Max Filter", false);
    // Whole-number parameter, yet the snapshot field that takes it is a float, as is the one for
    // the hold below. Readers get values such as 30.0.
    addInt (params, "ixenMaxFilterBufferLength", "IXEN Max Filter Buffer", 8, 512, 30);
    addInt (params, "ixenMaxFilterHoldSamples", "IXEN Max Filter Hold", 1, 256, 1);
    addBool<NonAutomatableParameterBool> (params, "buff_defense", "Buffer Defense", true);

    // Spectrum view
    addChoice<NonAutomatableParameterChoice> (params, "fft_attack", "FFT Attack",
              { "1ms", "10ms", "20ms", "30ms", "40ms", "50ms", "75ms", "100ms" }, 1);
    addChoice<NonAutomatableParameterChoice> (params, "fft_release", "FFT Release", releaseTimes, 1);
    // The labels double at each step, so size is 1024 times 2 to the index: index 4 gives 16384.
    addChoice<NonAutomatableParameterChoice> (params, "fft_size", "FFT Size",
              { "1024", "2048", "4096", "8192", "16384" }, 0);
    addChoice<NonAutomatableParameterChoice> (params, "window_type", "Window Type", windowTypes, 2);
    addChoice<NonAutomatableParameterChoice> (params, "fft_averaging", "FFT Averaging", averagingFactors, 1);
    addFloat<NonAutomatableParameterFloat> (params, "fft_hold", "FFT Hold", 0.0f, 1000.0f, 0.0f);

    // Spectrogram view
    addChoice<NonAutomatableParameterChoice> (params, "spectrogram_fft_size", "Spectrogram FFT Size",
              { "1024", "2048" }, 0);
    addChoice<NonAutomatableParameterChoice> (params, "spectrogram_window_type", "Spectrogram Window Type",
              windowTypes, 2);
    addChoice<NonAutomatableParameterChoice> (params, "spectrogram_averaging", "Spectrogram Averaging",
              averagingFactors, 3);
    addChoice<NonAutomatableParameterChoice> (params, "spectrogram_release", "Spectrogram Release", releaseTimes, 1);
    // The snapshot holds the list position, not the label: the default 10 stands for "360". Slices
    // and fade work the same way, with 5 for "160" and 15 for "100%". Their steps are uneven, so
    // code that needs the amount must map the index through a matching table.
    addChoice<NonAutomatableParameterChoice> (params, "spectrogram_history", "Spectrogram History",
              { "30", "45", "60", "75", "90", "120", "150", "180", "240", "300", "360", "420", "480", "540" }, 10);
    addChoice<NonAutomatableParameterChoice> (params, "spectrogram_slices", "Spectrogram Slices",
              { "40", "60", "80", "100", "120", "160", "200", "240", "280", "320", "360" }, 5);
    addChoice<NonAutomatableParameterChoice> (params, "spectrogram_fade", "Spectrogram Fade",
              { "5%", "10%", "15%", "20%", "25%", "30%", "35%", "38%",
                "40%", "45%", "50%", "60%", "70%", "80%", "90%", "100%" }, 15);
    addChoice<NonAutomatableParameterChoice> (params, "spectrogram_intensity", "Spectrogram Intensity",
              { "40%", "50%", "60%", "70%", "80%", "90%", "100%" }, 6);
    addChoice<NonAutomatableParameterChoice> (params, "spectrogram_projection", "Spectrogram Projection",
              { "Classic", "True 3D" }, 1);
    addChoice<NonAutomatableParameterChoice> (params, "spectrogram_placement", "Spectrogram Placement",
              { "Envelope Grid", "Envelope Fit", "Front Grid", "Front Anchor" }, 0);
    addFloat<NonAutomatableParameterFloat> (params, "spectrogram_yaw", "Spectrogram Yaw", -180.0f, 180.0f, -60.0f);
    addFloat<NonAutomatableParameterFloat> (params, "spectrogram_pitch", "Spectrogram Pitch", -180.0f, 180.0f, 25.0f);
    // Roll runs from 0 to 360, while yaw and pitch run from -180 to 180. An angle written to the
    // wrong kind would be out of range for half of the circle.
    addFloat<NonAutomatableParameterFloat> (params, "spectrogram_roll", "Spectrogram Roll", 0.0f, 360.0f, 0.0f);
    addFloat<NonAutomatableParameterFloat> (params, "spectrogram_depth", "Spectrogram Depth", 0.0f, 540.0f, 320.0f);
    addFloat<NonAutomatableParameterFloat> (params, "spectrogram_perspective", "Spectrogram Perspective",
              0.5f, 2.5f, 1.15f);
    addChoice<NonAutomatableParameterChoice> (params, "spectrogram_db_floor", "Spectrogram dB Floor",
              { "-40", "-60", "-80", "-100", "-120" }, 3);

    // Polar sample view
    addFloat<NonAutomatableParameterFloat> (params, "polar_sample_yaw", "Polar Sample Yaw", -180.0f, 180.0f, 0.0f);
    addFloat<NonAutomatableParameterFloat> (params, "polar_sample_pitch", "Polar Sample Pitch", -180.0f, 180.0f, 18.0f);
    addFloat<NonAutomatableParameterFloat> (params, "polar_sample_roll", "Polar Sample Roll", 0.0f, 360.0f, 0.0f);
    addFloat<NonAutomatableParameterFloat> (params, "polar_sample_perspective", "Polar Sample Perspective",
              0.5f, 2.5f, 1.15f);
    addBool<NonAutomatableParameterBool> (params, "polar_sample_3d", "Polar Sample 3D", false);

    // Window and display sizes
    addFloat<NonAutomatableParameterFloat> (params, "windowWidth", "Window Width", 760.0f, 1100.0f, 760.0f);
    addFloat<NonAutomatableParameterFloat> (params, "windowHeight", "Window Height", 650.0f, 800.0f, 650.0f);
    addFloat<NonAutomatableParameterFloat> (params, "party_mode", "Party Mode", 0.0f, 1.0f, 1.0f);
    // Widths rise by 100 from 230, so the width is 230 + 100 * index and the default, 1, is 330.
    // The snapshot field holds the index, not the width.
    addChoice<NonAutomatableMetaParameterChoice> (params, "controlPanelWidthIncrement", "Control Panel Width",
              { "230", "330", "430", "530", "630", "730" }, 1);
    addChoice<NonAutomatableParameterChoice> (params, "yAxisRange", "Y-Axis Range",
              { "-20", "-40", "-60", "-80", "-100" }, 4);
    addFloat<NonAutomatableParameterFloat> (params, "waveform_y_range", "Waveform Y Range", 0.0f, 9.0f, 2.0f);

    // Display switches
    addBool<NonAutomatableParameterBool> (params, "waveformInputRaw", "Waveform Input Raw", false);
    addBool<NonAutomatableParameterBool> (params, "waveformOutput", "Waveform Output", true);
    addBool<NonAutomatableParameterBool> (params, "waveformGainReduction", "Waveform Gain Reduction", true);
    addBool<NonAutomatableParameterBool> (params, "waveformON", "Waveform Graph ON", true);
    addBool<NonAutomatableParameterBool> (params, "tooltip_enabled", "Tooltip Enabled", true);
    addBool<NonAutomatableParameterBool> (params, "onboarding_completed", "Onboarding Completed", false);
    addBool<NonAutomatableParameterBool> (params, "arrow_meter", "Arrow Meter Toggle", false);
    // The exception in this block: it is open to automation and announced as meta, while the
    // switches above it are hidden from automation.
    addBool<MetaAudioParameterBool> (params, "loudnessMeterEnabled", "Loudness Meter Enabled", false);

    // View buttons
    addBool<NonAutomatableParameterBool> (params, "stereoButton", "Stereo Button", false);
    addBool<NonAutomatableParameterBool> (params, "leftButton", "Left Button", false);
    addBool<NonAutomatableParameterBool> (params, "rightButton", "Right Button", false);
    // Mid and sides start on; stereo, left and right start off. They are five separate switches,
    // and nothing in this layout makes them exclusive.
    addBool<NonAutomatableParameterBool> (params, "midButton", "Mid Button", true);
    addBool<NonAutomatableParameterBool> (params, "sidesButton", "Sides Button", true);
    addBool<NonAutomatableParameterBool> (params, "lissajousButton", "Lissajous Button", false);
    addBool<NonAutomatableParameterBool> (params, "polarSampleButton", "Polar Sample Button", false);
    addBool<NonAutomatableParameterBool> (params, "polarLevelButton", "Polar Level Button", false);
    addBool<NonAutomatableParameterBool> (params, "spectrumButton", "Spectrum Button", false);
    addBool<NonAutomatableParameterBool> (params, "spectrogramButton", "Spectrogram Button", false);
    addBool<NonAutomatableParameterBool> (params, "waveformGraphButton", "Waveform Graph Button", false);
    addBool<NonAutomatableParameterBool> (params, "meteringWindowButton", "Metering Window Button", false);
    addBool<NonAutomatableParameterBool> (params, "loudnessWindowButton", "Loudness Window Button", false);

    // Navigation
    addBool<NonAutomatableMetaParameterBool> (params, "nav1_button", "Nav 1 Button", true);
    addBool<NonAutomatableMetaParameterBool> (params, "nav2_button", "Nav 2 Button", true);
    addBool<NonAutomatableMetaParameterBool> (params, "nav3_button", "Nav 3 Button", false);
    // Feeds the snapshot field diagnosticsDrawerOpen, the one navigation button whose field has a
    // different name from its identifier.
    addBool<NonAutomatableMetaParameterBool> (params, "nav4_button", "Nav 4 Button", false);
    addBool<NonAutomatableMetaParameterBool> (params, "nav5_button", "Nav 5 Button", false);
    // The second string is only the display name. Here and in the next two lines it differs from
    // the identifier, and it can be changed without touching saved state.
    addBool<NonAutomatableMetaParameterBool> (params, "nav6_button", "TEST", false);
    addBool<NonAutomatableMetaParameterBool> (params, "nav7_button", "Help Button", false);
    addBool<NonAutomatableMetaParameterBool> (params, "nav8_button", "Meter Button", true);
    addBool<NonAutomatableMetaParameterBool> (params, "right_column_open", "Right Column Open", false);
    addBool<NonAutomatableMetaParameterBool> (params, "graph_inspector_active", "Graph Inspector Active", false);
    // Not announced as meta, unlike the pass 2, auto and safety buttons that follow.
    addBool<NonAutomatableParameterBool> (params, "globalNavButton", "Global Button", true);
    addBool<NonAutomatableMetaParameterBool> (params, "pass2NavButton", "Pass 2 Button", false);
    addBool<NonAutomatableMetaParameterBool> (params, "autoNavButton", "Auto Button", false);
    addBool<NonAutomatableMetaParameterBool> (params, "safetyNavButton", "Safety Button", false);
    addBool<NonAutomatableParameterBool> (params, "accountButton", "Account Button", false);

    // Reserve controls and background
    addBool (params, "reserveTestButton", "Reserve Test Button", false);
    addChoice (params, "reserveStereoMode", "Reserve Stereo Mode", { "STEREO", "LEFT", "RIGHT" }, 0);
    addBool<NonAutomatableParameterBool> (params, "bgAnimationPaused", "Background Animation Paused", true);
    addChoice<NonAutomatableParameterChoice> (params, "backgroundStyle", "Background Style", backgroundStyles, 0);

    // Reset and locks
    addBool<NonAutomatableMetaParameterBool> (params, "force_reset", "Force Reset", false);
    // Default index 1 is "Minimal"; index 0, "None", is a valid choice too, so readers must handle
    // it.
    addChoice<NonAutomatableParameterChoice> (params, "reset_level", "Reset Level",
              { "None", "Minimal", "Medium", "Full" }, 1);
    addBool (params, "input_lock", "Input Gain Lock", false);
    addBool (params, "output_lock", "Output Gain Lock", false);
    addBool (params, "drive_lock", "Drive Lock", false);

    // Factory drive mode and profile drives
    addChoice<NonAutomatableMetaParameterChoice> (params, "factory_drive_mode", "Factory Preset Drive",
              { "Baseline", "Neutral", "Personalized" }, 1);
    // Starts at -1, one below the main drive's 0, so readers can receive a negative value. The
    // default 0 lies 1/21 of the way up.
    addFloat<MetaAudioParameterFloat> (params, "htProfile0DriveDb", "Profile 1 Drive dB", -1.0f, 20.0f, 0.0f);
    addFloat<MetaAudioParameterFloat> (params, "htProfile1DriveDb", "Profile 2 Drive dB", -1.0f, 20.0f, 0.0f);

    // Drive/reduction curves: IXEN pass 1, simple, standard, enhanced
    addFloat (params, "ixenPass1Point0Drive", "IXEN P1 Point 0 Drive", 0.0f, 20.0f, 0.0f);
    // The curve block follows a fixed pattern: four families, six points each, drive before
    // reduction. Counting from zero, the block starts at 211, so a position is 211 + 12 * family +
    // 2 * point, plus 1 for the reduction. Standard point 3 reduction is 211 + 24 + 6 + 1 = 242.
    addFloat (params, "ixenPass1Point0Reduction", "IXEN P1 Point 0 Reduction", -1.0f, 1.0f, 0.24f);
    // Every point's drive spans the full 0 to 20. The defaults rise from point 0 to point 5, but
    // the ranges do not enforce that order.
    addFloat (params, "ixenPass1Point1Drive", "IXEN P1 Point 1 Drive", 0.0f, 20.0f, 4.0f);
    addFloat (params, "ixenPass1Point1Reduction", "IXEN P1 Point 1 Reduction", -1.0f, 1.0f, 0.05f);
    addFloat (params, "ixenPass1Point2Drive", "IXEN P1 Point 2 Drive", 0.0f, 20.0f, 8.0f);
    addFloat (params, "ixenPass1Point2Reduction", "IXEN P1 Point 2 Reduction", -1.0f, 1.0f, 0.12f);
    addFloat (params, "ixenPass1Point3Drive", "IXEN P1 Point 3 Drive", 0.0f, 20.0f, 12.0f);
    addFloat (params, "ixenPass1Point3Reduction", "IXEN P1 Point 3 Reduction", -1.0f, 1.0f, 0.19f);
    addFloat (params, "ixenPass1Point4Drive", "IXEN P1 Point 4 Drive", 0.0f, 20.0f, 16.0f);
    addFloat (params, "ixenPass1Point4Reduction", "IXEN P1 Point 4 Reduction", -1.0f, 1.0f, 0.51f);
    addFloat (params, "ixenPass1Point5Drive", "IXEN P1 Point 5 Drive", 0.0f, 20.0f, 20.0f);
    addFloat (params, "ixenPass1Point5Reduction", "IXEN P1 Point 5 Reduction", -1.0f, 1.0f, 0.68f);
    addFloat (params, "simplePoint0Drive", "Simple Point 0 Drive", 0.0f, 20.0f, 0.0f);
    addFloat (params, "simplePoint0Reduction", "Simple Point 0 Reduction", -1.0f, 1.0f, 0.34f);
    addFloat (params, "simplePoint1Drive", "Simple Point 1 Drive", 0.0f, 20.0f, 4.0f);
    addFloat (params, "simplePoint1Reduction", "Simple Point 1 Reduction", -1.0f, 1.0f, -0.21f);
    // Default drive positions are not evenly spaced in this family (0, 4, 6, 11, 16, 20), so a
    // point's drive has to be read, not derived from its number.
    addFloat (params, "simplePoint2Drive", "Simple Point 2 Drive", 0.0f, 20.0f, 6.0f);
    addFloat (params, "simplePoint2Reduction", "Simple Point 2 Reduction", -1.0f, 1.0f, -0.38f);
    addFloat (params, "simplePoint3Drive", "Simple Point 3 Drive", 0.0f, 20.0f, 11.0f);
    addFloat (params, "simplePoint3Reduction", "Simple Point 3 Reduction", -1.0f, 1.0f, -0.41f);
    addFloat (params, "simplePoint4Drive", "Simple Point 4 Drive", 0.0f, 20.0f, 16.0f);
    addFloat (params, "simplePoint4Reduction", "Simple Point 4 Reduction", -1.0f, 1.0f, 0.12f);
    addFloat (params, "simplePoint5Drive", "Simple Point 5 Drive", 0.0f, 20.0f, 20.0f);
    addFloat (params, "simplePoint5Reduction", "Simple Point 5 Reduction", -1.0f, 1.0f, 0.23f);
    addFloat (params, "standardPoint0Drive", "Standard Point 0 Drive", 0.0f, 20.0f, 0.0f);
    addFloat (params, "standardPoint0Reduction", "Standard Point 0 Reduction", -1.0f, 1.0f, 0.78f);
    addFloat (params, "standardPoint1Drive", "Standard Point 1 Drive", 0.0f, 20.0f, 4.0f);
    addFloat (params, "standardPoint1Reduction", "Standard Point 1 Reduction", -1.0f, 1.0f, -0.05f);
    addFloat (params, "standardPoint2Drive", "Standard Point 2 Drive", 0.0f, 20.0f, 8.0f);
    addFloat (params, "standardPoint2Reduction", "Standard Point 2 Reduction", -1.0f, 1.0f, -0.57f);
    addFloat (params, "standardPoint3Drive", "Standard Point 3 Drive", 0.0f, 20.0f, 12.0f);
    addFloat (params, "standardPoint3Reduction", "Standard Point 3 Reduction", -1.0f, 1.0f, -0.74f);
    addFloat (params, "standardPoint4Drive", "Standard Point 4 Drive", 0.0f, 20.0f, 16.0f);
    addFloat (params, "standardPoint4Reduction", "Standard Point 4 Reduction", -1.0f, 1.0f, -0.45f);
    addFloat (params, "standardPoint5Drive", "Standard Point 5 Drive", 0.0f, 20.0f, 20.0f);
    addFloat (params, "standardPoint5Reduction", "Standard Point 5 Reduction", -1.0f, 1.0f, -0.3f);
    addFloat (params, "enhancedPoint0Drive", "Enhanced Point 0 Drive", 0.0f, 20.0f, 0.0f);
    addFloat (params, "enhancedPoint0Reduction", "Enhanced Point 0 Reduction", -1.0f, 1.0f, 0.98f);
    addFloat (params, "enhancedPoint1Drive", "Enhanced Point 1 Drive", 0.0f, 20.0f, 4.0f);
    addFloat (params, "enhancedPoint1Reduction", "Enhanced Point 1 Reduction", -1.0f, 1.0f, 0.24f);
    addFloat (params, "enhancedPoint2Drive", "Enhanced Point 2 Drive", 0.0f, 20.0f, 8.0f);
    addFloat (params, "enhancedPoint2Reduction", "Enhanced Point 2 Reduction", -1.0f, 1.0f, -0.05f);
    addFloat (params, "enhancedPoint3Drive", "Enhanced Point 3 Drive", 0.0f, 20.0f, 12.0f);
    addFloat (params, "enhancedPoint3Reduction", "Enhanced Point 3 Reduction", -1.0f, 1.0f, 0.02f);
    addFloat (params, "enhancedPoint4Drive", "Enhanced Point 4 Drive", 0.0f, 20.0f, 15.0f);
    addFloat (params, "enhancedPoint4Reduction", "Enhanced Point 4 Reduction", -1.0f, 1.0f, 0.29f);
    addFloat (params, "enhancedPoint5Drive", "Enhanced Point 5 Drive", 0.0f, 20.0f, 20.0f);
    addFloat (params, "enhancedPoint5Reduction", "Enhanced Point 5 Reduction", -1.0f, 1.0f, 0.43f);

    // Interface language
    addInt (params, "current_language", "Current Language", 0, 6, 0);

    // Stage-2 thresholds of the IXEN pass-1, standard and enhanced families (last, after the language)
    addFloat (params, "thresholdLimiter2Slot1", "Threshold IXEN L2S1", -30.0f, 0.0f, 0.0f);
    // Position 261 counting from zero, between the IXEN and enhanced thresholds. Moving it up
    // beside the standard family would shift every parameter in between by one place.
    addFloat (params, "standardThresholdL2S1", "Threshold Standard L2S1", -30.0f, 0.0f, 0.0f);
    addFloat (params, "enhancedThresholdL2S1", "Threshold Enhanced L2S1", -30.0f, 0.0f, 0.0f);

    // The layout takes the range by moving the unique pointers out, since they cannot be copied.
    // The vector is left with empty pointers, so nothing may read params after this point.
    return { params.begin(), params.end() };
}
