// brisolan_render: runs an audio file (or a generated test signal) through the processor offline, block by
// block, writes the result and prints one JSON line with the figures of the run, among them the loudness
// of what went in and what came out, measured over the whole signal by the offline loudness meter
// (inputIntegratedLufs, inputLoudnessRangeLu, inputMaxMomentaryLufs, inputMaxShortTermLufs,
// inputTruePeakDbtp and the same with output); a figure the signal does not define (silence, a signal
// too short for the window) is null. The signal is measured as the processor takes it: two channels,
// a one-channel file on both.
//
//   brisolan_render [options] <input.wav|flac|generate:KIND[:FREQ]> <output.wav>
//     --set id=value     set a parameter (repeatable)
//     --at S:id=value    set a parameter as a host's automation would, at the first block from S seconds on
//                        (repeatable)
//     --block N          block size (default 512)
//     --rate R           sample rate of a generated signal (default 48000)
//     --seconds S        length of a generated signal (default 10)
//     --level DB         peak level of a generated signal in dBFS (default 0)
//   Generated kinds: sine[:Hz], bursts, transients.

#include "platform/text/BoundedJson.h"
#include "processor/IXENLimiterAudioProcessor.h"
#include "processor/loudness/LoudnessSummaryMeter.h"
#include "tools/render/OfflineRender.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_events/juce_events.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <map>
#include <random>

namespace
{
struct Options
{
    juce::String input, output;
    OfflineRender render;
    double rate = 48000.0;
    double seconds = 10.0;
    float levelDb = 0.0f;
};

[[noreturn]] void fail (const juce::String& message)
{
    std::cerr << "brisolan_render: " << message << "\n";
    std::exit (2);
}

Options parseArguments (const juce::StringArray& args)
{
    Options options;
    juce::StringArray positional;

    for (int i = 0; i < args.size(); ++i)
    {
        const auto& arg = args[i];
        const auto next = [&]
        {
            if (i + 1 >= args.size())
                fail ("missing value after " + arg);
            return args[++i];
        };

        if (arg == "--set")
        {
            const auto assignment = next();
            if (! assignment.containsChar ('='))
                fail ("--set wants id=value, got " + assignment);
            options.render.settings.push_back ({ assignment.upToFirstOccurrenceOf ("=", false, false),
                                                 assignment.fromFirstOccurrenceOf ("=", false, false).getFloatValue() });
        }
        else if (arg == "--at")
        {
            const auto event = next();
            const auto assignment = event.fromFirstOccurrenceOf (":", false, false);
            if (! event.containsChar (':') || ! assignment.containsChar ('='))
                fail ("--at wants seconds:id=value, got " + event);
            options.render.automation.push_back ({ event.upToFirstOccurrenceOf (":", false, false).getDoubleValue(),
                                                   { assignment.upToFirstOccurrenceOf ("=", false, false),
                                                     assignment.fromFirstOccurrenceOf ("=", false, false).getFloatValue() } });
        }
        else if (arg == "--block")
            options.render.blockSize = next().getIntValue();
        else if (arg == "--rate")
            options.rate = next().getDoubleValue();
        else if (arg == "--seconds")
            options.seconds = next().getDoubleValue();
        else if (arg == "--level")
            options.levelDb = next().getFloatValue();
        else if (arg == "--realtime")
            options.render.realtime = true;
        else if (arg.startsWith ("--"))
            fail ("unknown option " + arg);
        else
            positional.add (arg);
    }

    if (positional.size() != 2)
        fail ("usage: brisolan_render [--set id=value]... [--at S:id=value]... [--block N] [--rate R] [--seconds S] [--level DB] [--realtime] <input> <output.wav>");

    if (options.render.blockSize < 1 || options.render.blockSize > 65536)
        fail ("block size out of range: " + juce::String (options.render.blockSize));
    if (! (options.rate > 0.0 && options.rate <= 768000.0))
        fail ("sample rate out of range");

    options.input = positional[0];
    options.output = positional[1];
    return options;
}

juce::AudioBuffer<float> generate (const juce::String& spec, const Options& options)
{
    const auto kind = spec.fromFirstOccurrenceOf ("generate:", false, false).upToFirstOccurrenceOf (":", false, false);
    const auto parameter = spec.fromLastOccurrenceOf (":", false, false).getDoubleValue();
    const auto numSamples = (int) (options.seconds * options.rate);
    const auto amplitude = juce::Decibels::decibelsToGain (options.levelDb);
    juce::AudioBuffer<float> buffer (2, numSamples);
    std::mt19937 random (1234);
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);

    for (int i = 0; i < numSamples; ++i)
    {
        const auto t = i / options.rate;
        float left = 0.0f, right = 0.0f;

        if (kind == "sine")
        {
            const auto hz = parameter > 0.0 ? parameter : 1000.0;
            left = (float) std::sin (juce::MathConstants<double>::twoPi * hz * t);
            right = (float) std::sin (juce::MathConstants<double>::twoPi * hz * t + 0.3);
        }
        else if (kind == "bursts")
        {
            const auto on = std::fmod (t, 0.12) < 0.05;
            left = on ? noise (random) : 0.0f;
            right = on ? noise (random) : 0.0f;
        }
        else if (kind == "transients")
        {
            left = right = 0.06f * (float) std::sin (juce::MathConstants<double>::twoPi * 220.0 * t);
            if (i % (int) (0.031 * options.rate) < 3)
                left = right = (i % 2 == 0 ? 1.0f : -1.0f);
        }
        else
        {
            fail ("unknown signal " + kind);
        }

        buffer.setSample (0, i, amplitude * left);
        buffer.setSample (1, i, amplitude * right);
    }

    return buffer;
}

juce::AudioBuffer<float> readFile (const juce::File& file, double& rate)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));

    if (reader == nullptr)
        fail ("cannot read " + file.getFullPathName());
    if (reader->lengthInSamples > (juce::int64) std::numeric_limits<int>::max() / 2)
        fail ("file too long: " + file.getFullPathName());

    rate = reader->sampleRate;
    juce::AudioBuffer<float> buffer (2, (int) reader->lengthInSamples);
    reader->read (&buffer, 0, buffer.getNumSamples(), 0, true, true);   // mono fills both channels
    return buffer;
}

void writeFile (const juce::File& file, const juce::AudioBuffer<float>& buffer, double rate)
{
    file.deleteFile();
    std::unique_ptr<juce::FileOutputStream> stream (file.createOutputStream());
    if (stream == nullptr)
        fail ("cannot write " + file.getFullPathName());

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), rate, 2, 32, {}, 0));
    if (writer == nullptr)
        fail ("cannot write a WAV file at this rate");
    stream.release();   // the writer owns it now

    if (! writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples()))
        fail ("write failed: " + file.getFullPathName());
}

float peakDb (const juce::AudioBuffer<float>& buffer)
{
    return juce::Decibels::gainToDecibels (buffer.getMagnitude (0, buffer.getNumSamples()), -200.0f);
}

float rmsDb (const juce::AudioBuffer<float>& buffer)
{
    double sum = 0.0;
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            sum += (double) buffer.getSample (c, i) * buffer.getSample (c, i);
    const auto count = std::max (1, buffer.getNumChannels() * buffer.getNumSamples());
    return juce::Decibels::gainToDecibels ((float) std::sqrt (sum / count), -200.0f);
}

LoudnessSummaryMeter::Summary measureLoudness (const juce::AudioBuffer<float>& buffer, double rate)
{
    LoudnessSummaryMeter meter (rate);
    meter.process (buffer.getReadPointer (0), buffer.getReadPointer (1), buffer.getNumSamples());
    meter.finish();
    return meter.getSummary();
}

juce::var finiteOrNull (double value)
{
    return std::isfinite (value) ? juce::var (value) : juce::var();
}

void addLoudness (juce::DynamicObject& json, const juce::String& side, const LoudnessSummaryMeter::Summary& summary)
{
    // The range is defined once a short-term value has passed its absolute gate.
    const auto rangeDefined = summary.shortTermMax >= -70.0;
    json.setProperty (side + "IntegratedLufs", finiteOrNull (summary.integrated));
    json.setProperty (side + "LoudnessRangeLu", rangeDefined ? finiteOrNull (summary.range) : juce::var());
    json.setProperty (side + "MaxMomentaryLufs", finiteOrNull (summary.momentaryMax));
    json.setProperty (side + "MaxShortTermLufs", finiteOrNull (summary.shortTermMax));
    json.setProperty (side + "TruePeakDbtp", finiteOrNull (summary.truePeakMax));
}
} // namespace

int main (int argc, char* argv[])
{
    const juce::ScopedJuceInitialiser_GUI juceInitialiser;
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    auto options = parseArguments (args);
    auto rate = options.rate;
    auto audio = options.input.startsWith ("generate:")
                     ? generate (options.input, options)
                     : readFile (juce::File::getCurrentWorkingDirectory().getChildFile (options.input), rate);
    const auto inputPeak = peakDb (audio);
    const auto inputLoudness = measureLoudness (audio, rate);

    auto processor = std::make_unique<IXENLimiterAudioProcessor>();
    const auto elapsed = options.render.run (*processor, audio, rate);

    writeFile (juce::File::getCurrentWorkingDirectory().getChildFile (options.output), audio, rate);

    const auto seconds = audio.getNumSamples() / rate;
    auto* json = new juce::DynamicObject();
    json->setProperty ("sampleRate", rate);
    json->setProperty ("blockSize", options.render.blockSize);
    json->setProperty ("latencySamples", processor->getLatencySamples());
    json->setProperty ("audioSeconds", seconds);
    json->setProperty ("processingSeconds", elapsed);
    json->setProperty ("realTimeFactor", seconds > 0.0 ? elapsed / seconds : 0.0);   // below 1: faster than real time
    json->setProperty ("timesRealTime", elapsed > 0.0 ? seconds / elapsed : 0.0);
    json->setProperty ("inputPeakDb", inputPeak);
    json->setProperty ("outputPeakDb", peakDb (audio));
    json->setProperty ("outputRmsDb", rmsDb (audio));
    json->setProperty ("nonFiniteInputBlocks", (int) processor->getBlockStatistics().nonFiniteInputBlocks.load());
    // With "loudnessMeterEnabled" on: blocks the processor's own loudness meters had no room for.
    json->setProperty ("loudnessMeterDroppedBlocks", (juce::int64) processor->getLoudnessDroppedBlocks());
    addLoudness (*json, "input", inputLoudness);
    addLoudness (*json, "output", measureLoudness (audio, rate));
    std::cout << BoundedJson::toText (juce::var (json), true) << std::endl;
    return 0;
}
