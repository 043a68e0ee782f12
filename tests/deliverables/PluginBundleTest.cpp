/*
 * Checks the built VST3 and LV2 bundles against the parameter list that readExpectedParameters
 * returns, so what a host sees and what the processor declares cannot drift apart. The VST3 is
 * loaded and run through JUCE's own hosting, while the LV2 is examined through the lv2info tool
 * and the text of its Turtle files. The catalogue size is held as a number of its own, which
 * catches a parameter lost from the processor and the bundles alike. No test depends on another
 * having run.
 */
#include "deliverables/DeliverableFixture.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using brisolan::test::readExpectedParameters;
using brisolan::test::vst3IdFor;

namespace
{
// Adding or removing a parameter means changing this number too: it is compared with the
// processor's list and with the LV2 declarations.
constexpr int catalogueSize = 263;

juce::File vst3Bundle()
{
    // The binary lives in <bundle>.vst3/Contents/<arch>-linux/.
    return juce::File (brisolan::test::vst3BinaryDirectory()).getParentDirectory().getParentDirectory();
}

juce::File lv2Bundle()
{
    return juce::File (brisolan::test::lv2BundleDirectory());
}
} // namespace

TEST (Deliverables, ProcessorListsTheWholeCatalogue)
{
    EXPECT_EQ (readExpectedParameters().size(), (size_t) catalogueSize);
}

TEST (Deliverables, Vst3BundleLoadsWithEveryParameter)
{
    const auto bundle = vst3Bundle();
    ASSERT_TRUE (bundle.isDirectory()) << bundle.getFullPathName();

    juce::AudioPluginFormatManager formats;
    formats.addDefaultFormats();
    juce::VST3PluginFormat* vst3 = nullptr;
    // The format manager owns the formats, so the pointer found here is valid only as long as
    // `formats` lives.
    for (int i = 0; i < formats.getNumFormats(); ++i)
        if (auto* f = dynamic_cast<juce::VST3PluginFormat*> (formats.getFormat (i)))
            vst3 = f;
    ASSERT_NE (vst3, nullptr);

    juce::OwnedArray<juce::PluginDescription> found;
    vst3->findAllTypesForFile (found, bundle.getFullPathName());
    // The test must stop here on any other count, because found[0] is read next.
    ASSERT_EQ (found.size(), 1);
    EXPECT_EQ (found[0]->name, "Brisolan Limiter");

    juce::String error;
    auto instance = formats.createPluginInstance (*found[0], 48000.0, 512, error);
    ASSERT_NE (instance, nullptr) << error;

    // A set, so two parameters sharing an ID would count once and show up as a missing entry in
    // the size check below.
    std::set<juce::String> hostedIds;
    for (auto* parameter : instance->getParameters())
        if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (parameter))
        {
            hostedIds.insert (hosted->getParameterID());
            EXPECT_TRUE (hosted->getName (1024).isNotEmpty()) << "a host lists every parameter by name: " << hosted->getParameterID();
        }

    const auto expected = readExpectedParameters();
    ASSERT_EQ (expected.size(), (size_t) catalogueSize);
    for (const auto& parameter : expected)
        EXPECT_EQ (hostedIds.count (vst3IdFor (parameter.id)), 1u) << parameter.id;

    // The host may add one bypass parameter of its own.
    EXPECT_LE (hostedIds.size(), expected.size() + 1);
    // With the 263 of the catalogue, the host may therefore list 263 or 264 distinct IDs.
    EXPECT_GE (hostedIds.size(), expected.size());

    // One silent block at the rate and size the instance was created with; the output is not
    // examined, only that the calls complete.
    instance->prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> buffer (2, 512);
    buffer.clear();
    juce::MidiBuffer midi;
    instance->processBlock (buffer, midi);
    instance->releaseResources();
}

TEST (Deliverables, Lv2BundleDescribesThePluginAndEveryParameter)
{
    const auto bundle = lv2Bundle();
    ASSERT_TRUE (bundle.getChildFile ("manifest.ttl").existsAsFile());

    // LV2_PATH lists folders that contain bundles, hence the parent. Setting it also keeps lv2info
    // from finding a copy installed elsewhere.
    const auto info = brisolan::test::runAndCapture ({ "env", "LV2_PATH=" + bundle.getParentDirectory().getFullPathName(),
                                                        "lv2info", BRISOLAN_LV2_URI });
    EXPECT_TRUE (info.startsWith (BRISOLAN_LV2_URI)) << info;
    EXPECT_TRUE (info.contains ("Brisolan Limiter"));

    const auto dsp = bundle.getChildFile ("dsp.ttl").loadFileAsString();
    EXPECT_TRUE (dsp.contains ("doap:revision \"" BRISOLAN_VERSION "\"")) << "the project's version, as the VST3 has it";
    for (const auto& parameter : readExpectedParameters())
    {
        // The search relies on the exact layout of the generated Turtle: the escaped ID, a line
        // break, a tab, then the type. Including the type skips places that merely refer to the
        // parameter.
        const auto start = dsp.indexOf ("plug:" + juce::URL::addEscapeChars (parameter.id, true) + "\n\ta lv2:Parameter ;");
        ASSERT_GE (start, 0) << parameter.id;
        // A declaration ends at the first " .\n", so the values read below cannot come from the
        // next parameter.
        const auto block = dsp.substring (start, dsp.indexOf (start, " .\n"));

        const auto numberAfter = [&block] (const juce::String& key)
        {
            // From "lv2:minimum -12.5 ;" this takes the text between the spaces around the number
            // and gives -12.5. A key that is absent reads as 0.
            return block.fromFirstOccurrenceOf (key + " ", false, false).upToFirstOccurrenceOf (" ", false, false).getDoubleValue();
        };
        EXPECT_TRUE (block.contains ("rdfs:label \"" + parameter.name + "\"")) << parameter.id;
        EXPECT_NEAR (numberAfter ("lv2:minimum"), parameter.minimum, 1e-4) << parameter.id;
        EXPECT_NEAR (numberAfter ("lv2:maximum"), parameter.maximum, 1e-4) << parameter.id;
        EXPECT_NEAR (numberAfter ("lv2:default"), parameter.defaultValue, 1e-4) << parameter.id;
    }
    // The loop above shows that every expected parameter is declared; this count shows that
    // nothing else is.
    int declared = 0;
    for (auto i = dsp.indexOf ("a lv2:Parameter ;"); i >= 0; i = dsp.indexOf (i + 1, "a lv2:Parameter ;"))
        ++declared;
    EXPECT_EQ (declared, catalogueSize);
}

// What a host shows of the LV2 bundle besides the parameters: the maintainer's mailbox, the preset's label
// and every parameter's name, as the host's own library reads them.
TEST (Deliverables, Lv2BundleNamesItsMaintainerPresetAndEveryParameter)
{
    const auto bundle = lv2Bundle();
    const auto info = brisolan::test::runAndCapture ({ "env", "LV2_PATH=" + bundle.getParentDirectory().getFullPathName(),
                                                        "lv2info", BRISOLAN_LV2_URI });
    const auto lines = juce::StringArray::fromLines (info);
    const auto valueOf = [&lines] (const juce::String& key)
    {
        // The colon belongs to the match: without it "Author" would also fit the "Author Email"
        // line. The value starts after the first colon only, so one that contains a colon itself
        // stays whole.
        for (const auto& line : lines)
            if (line.trim().startsWith (key + ":"))
                return line.fromFirstOccurrenceOf (":", false, false).trim();
        return juce::String();
    };
    EXPECT_EQ (valueOf ("Author"), "Brisolan") << info;
    EXPECT_EQ (valueOf ("Author Email"), "mailto:support@brisolan.audio") << info;
    EXPECT_EQ (valueOf ("Author Homepage"), "https://brisolan.audio") << info;

    // Stops at the heading, or at lines.size() when there is none; the assertion then fails before
    // the line after it is read.
    int presets = 0;
    while (presets < lines.size() && lines[presets].trim() != "Presets:")
        ++presets;
    ASSERT_LT (presets + 1, lines.size()) << info;
    EXPECT_EQ (lines[presets + 1].trim(), "Brisolan Limiter") << info;

    const auto dsp = bundle.getChildFile ("dsp.ttl").loadFileAsString();
    EXPECT_FALSE (dsp.contains ("rdfs:label \"\"")) << "no parameter, port or preset without a name";
    const auto expected = readExpectedParameters();
    const auto bypass = std::find_if (expected.begin(), expected.end(), [] (const auto& p) { return p.id == "bypass"; });
    ASSERT_NE (bypass, expected.end());
    EXPECT_EQ (bypass->name, "Bypass");
}
