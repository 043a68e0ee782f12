// Runs the built render tool on WAV files written here and reads the loudness figures of its JSON line.
#include "processor/IXENLimiterAudioProcessor.h"
#include "support/TestFolders.h"
#include "tools/render/OfflineRender.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace
{
const char* const loudnessFields[] { "IntegratedLufs", "LoudnessRangeLu", "MaxMomentaryLufs", "MaxShortTermLufs", "TruePeakDbtp" };

struct Segment
{
    double seconds;
    double peakDbfs;
};

// A 1 kHz sine of continuous phase on both channels whose peak level steps from segment to segment,
// faded in and out over 50 ms: the output, delayed by the latency, is cut off where it is faint, so the
// cut adds no inter-sample peak.
juce::AudioBuffer<float> steppedSine (std::initializer_list<Segment> segments, double rate = 48000.0)
{
    std::vector<float> samples;
    for (const auto& segment : segments)
    {
        const auto amplitude = std::pow (10.0, segment.peakDbfs / 20.0);
        for (int i = 0; i < (int) std::lround (segment.seconds * rate); ++i)
            samples.push_back ((float) (amplitude * std::sin (juce::MathConstants<double>::twoPi * 1000.0 * (double) samples.size() / rate)));
    }
    juce::AudioBuffer<float> buffer (2, (int) samples.size());
    for (int c = 0; c < 2; ++c)
        buffer.copyFrom (c, 0, samples.data(), (int) samples.size());
    const auto fade = std::min (buffer.getNumSamples() / 2, (int) (0.05 * rate));
    buffer.applyGainRamp (0, fade, 0.0f, 1.0f);
    buffer.applyGainRamp (buffer.getNumSamples() - fade, fade, 1.0f, 0.0f);
    return buffer;
}

class RenderTool : public ::testing::Test
{
protected:
    void writeWav (const juce::AudioBuffer<float>& buffer, double rate = 48000.0)
    {
        ASSERT_TRUE (input.getFile().deleteFile());
        std::unique_ptr<juce::OutputStream> stream (input.getFile().createOutputStream());
        ASSERT_NE (stream, nullptr);
        std::unique_ptr<juce::AudioFormatWriter> writer (juce::WavAudioFormat().createWriterFor (stream.get(), rate, 2, 32, {}, 0));
        ASSERT_NE (writer, nullptr);
        stream.release();
        ASSERT_TRUE (writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples()));
    }

    // The JSON line of a run with the given options, or a void var when the tool failed.
    juce::var render (const juce::StringArray& options)
    {
        juce::StringArray command { "timeout", "300", brisolan::test::renderToolPath() };
        command.addArray (options);
        command.add (input.getFile().getFullPathName());
        command.add (output.getFile().getFullPathName());

        juce::ChildProcess child;
        if (! child.start (command, juce::ChildProcess::wantStdOut))
            return {};
        const auto text = child.readAllProcessOutput();
        if (child.getExitCode() != 0)
            return {};
        return juce::JSON::parse (juce::StringArray::fromLines (text.trim()).strings.getLast());
    }

    // The written result, or an empty buffer when it cannot be read.
    juce::AudioBuffer<float> readOutput()
    {
        juce::AudioBuffer<float> buffer;
        std::unique_ptr<juce::AudioFormatReader> reader (juce::WavAudioFormat().createReaderFor (output.getFile().createInputStream().release(), true));
        if (reader != nullptr)
        {
            buffer.setSize ((int) reader->numChannels, (int) reader->lengthInSamples);
            reader->read (&buffer, 0, buffer.getNumSamples(), 0, true, true);
        }
        return buffer;
    }

    juce::TemporaryFile input { ".wav" }, output { ".wav" };
};

bool sameSamples (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
        return false;
    for (int c = 0; c < a.getNumChannels(); ++c)
        if (std::memcmp (a.getReadPointer (c), b.getReadPointer (c), sizeof (float) * (size_t) a.getNumSamples()) != 0)
            return false;
    return true;
}
} // namespace

TEST_F (RenderTool, MinusTwentyThreeLufsSineReadsMinusTwentyThreeInAndOutWhenBypassed)
{
    writeWav (steppedSine ({ { 20.0, -23.0 } }));
    const auto json = render ({ "--set", "bypass=1" });
    ASSERT_TRUE (json.isObject());

    for (const auto* side : { "input", "output" })
    {
        const auto figure = [&] (const char* field) { return (double) json[juce::Identifier (juce::String (side) + field)]; };
        EXPECT_NEAR (figure ("IntegratedLufs"), -23.0, 0.05) << side;
        EXPECT_NEAR (figure ("MaxMomentaryLufs"), -23.0, 0.1) << side;
        EXPECT_NEAR (figure ("MaxShortTermLufs"), -23.0, 0.1) << side;
        EXPECT_NEAR (figure ("LoudnessRangeLu"), 0.0, 0.1) << side;
        EXPECT_NEAR (figure ("TruePeakDbtp"), -23.0, 0.1) << side;
    }
}

// Loudness range cases as the range test signals describe them: 20 s of a 1 kHz sine at each level.
TEST_F (RenderTool, LoudnessRangeOfTheRangeTestCases)
{
    const struct
    {
        std::initializer_list<Segment> levels;
        double range;
    } cases[] { { { { 20.0, -20.0 }, { 20.0, -30.0 } }, 10.0 },
                { { { 20.0, -20.0 }, { 20.0, -15.0 } }, 5.0 } };

    for (const auto& c : cases)
    {
        writeWav (steppedSine (c.levels));
        const auto json = render ({ "--set", "bypass=1", "--block", "4096" });
        ASSERT_TRUE (json.isObject());
        EXPECT_NEAR ((double) json["inputLoudnessRangeLu"], c.range, 1.0);
        EXPECT_NEAR ((double) json["outputLoudnessRangeLu"], c.range, 1.0);
    }
}

TEST_F (RenderTool, SilentOrTooShortFilesGiveNullFigures)
{
    writeWav (steppedSine ({ { 2.0, -1000.0 } }));
    auto json = render ({});
    ASSERT_TRUE (json.isObject());
    for (const auto* side : { "input", "output" })
        for (const auto* field : loudnessFields)
            EXPECT_TRUE (json[juce::Identifier (juce::String (side) + field)].isVoid()) << side << field;

    // 0.2 s: too short for a momentary window; the true peak is still measured.
    writeWav (steppedSine ({ { 0.2, -20.0 } }));
    json = render ({ "--set", "bypass=1" });
    ASSERT_TRUE (json.isObject());
    for (const auto* field : { "inputIntegratedLufs", "inputLoudnessRangeLu", "inputMaxMomentaryLufs", "inputMaxShortTermLufs" })
        EXPECT_TRUE (json[field].isVoid()) << field;
    EXPECT_NEAR ((double) json["inputTruePeakDbtp"], -20.0, 0.1);
}

// Offline renders leave out what only runs live: the input leveling's analysis needs a live host, so only
// with --realtime does it reach a decision that changes the output. Without the leveling both are the same.
TEST_F (RenderTool, RealtimeRendersRunTheInputLevelingsLiveAnalysis)
{
    writeWav (steppedSine ({ { 8.0, -6.0 } }));
    const auto renderOutput = [this] (const juce::StringArray& options)
    {
        EXPECT_TRUE (render (options).isObject()) << options.joinIntoString (" ");
        return readOutput();
    };

    const auto offline = renderOutput ({ "--set", "inputLevelingEnabled=1" });
    const auto live = renderOutput ({ "--realtime", "--set", "inputLevelingEnabled=1" });
    ASSERT_GT (offline.getNumSamples(), 0);
    EXPECT_FALSE (sameSamples (offline, live));

    EXPECT_TRUE (sameSamples (renderOutput ({}), renderOutput ({ "--realtime" })));
}

namespace
{
// Music-like enough to keep every stage at work: two tones under bursts of noise and single-sample
// transients, up to full scale.
juce::AudioBuffer<float> busySignal (double seconds, double rate = 48000.0)
{
    juce::AudioBuffer<float> buffer (2, (int) (seconds * rate));
    std::mt19937 random (7);
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        const auto t = i / rate;
        const auto tones = 0.3 * std::sin (juce::MathConstants<double>::twoPi * 110.0 * t) + 0.2 * std::sin (juce::MathConstants<double>::twoPi * 2300.0 * t);
        const auto burst = std::fmod (t, 0.4) < 0.15 ? 0.5f : 0.05f;
        for (int c = 0; c < 2; ++c)
            buffer.setSample (c, i, i % 4801 == 0 ? 1.0f : (float) tones + burst * noise (random));
    }
    return buffer;
}

struct ShippedCase
{
    const char* name;
    std::vector<OfflineRender::Setting> settings;
    std::vector<OfflineRender::Automation> automation;
};

// The tool's arguments that give `c`'s settings and automation.
juce::StringArray toolArguments (const ShippedCase& c)
{
    juce::StringArray arguments;
    for (const auto& s : c.settings)
        arguments.addArray ({ "--set", s.id + "=" + juce::String (s.value) });
    for (const auto& a : c.automation)
        arguments.addArray ({ "--at", juce::String (a.seconds) + ":" + a.setting.id + "=" + juce::String (a.setting.value) });
    return arguments;
}
} // namespace

// The shipped tool links the audio path with link-time optimisation, these tests without: the same file
// with the same settings gives the same bytes through both.
TEST_F (RenderTool, TheShippedToolGivesTheBytesOfTheTestedProcessor)
{
    const ShippedCase cases[] {
        { "the default chain", {}, {} },
        { "the whole chain",
          { { "enabledSimpleLimiter1Slot1", 1.0f }, { "enabledSimpleLimiter2Slot1", 1.0f }, { "typeLimiter1Slot1", 3.0f },
            { "typeLimiter2Slot1", 3.0f }, { "maxFilterEnableLimiter1Slot1", 1.0f }, { "maxFilterEnableLimiter2Slot1", 1.0f },
            { "tone", 1.0f }, { "safety_enabled", 1.0f }, { "inputLevelingEnabled", 1.0f }, { "outputLevelingEnabled", 1.0f },
            { "loudnessMeterEnabled", 1.0f }, { "drive", 6.0f } },
          {} },
        { "automation in mid-file",
          { { "enabledSimpleLimiter2Slot1", 1.0f } },
          { { 0.7, { "drive", 6.0f } }, { 1.3, { "tone", 1.0f } }, { 1.9, { "threshold", -9.0f } }, { 2.6, { "safety_enabled", 1.0f } } } },
    };

    const auto signal = busySignal (3.05);
    writeWav (signal);

    for (const auto& c : cases)
    {
        ASSERT_TRUE (render (toolArguments (c)).isObject()) << c.name;
        const auto shipped = readOutput();

        auto tested = signal;
        IXENLimiterAudioProcessor processor;
        OfflineRender { c.settings, c.automation }.run (processor, tested, 48000.0);

        ASSERT_EQ (shipped.getNumSamples(), tested.getNumSamples()) << c.name;
        EXPECT_TRUE (sameSamples (shipped, tested)) << c.name;
        EXPECT_FALSE (sameSamples (tested, signal)) << c.name << ": the chain changed nothing, which shows nothing";
    }
}
