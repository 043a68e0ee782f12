/*
 * Builds the processor and holds its JUCE parameters against a catalogue of expected rows:
 * identity, range, default, host-visible flags, and the mapping between normalised and plain
 * values. Both sides are reduced to a common signature, one overload starting from a catalogue
 * class and the other from a live parameter, so they can be compared and counted. The first two
 * tests read parameters as constructed, while the last two move them. GoogleTest makes a fresh
 * fixture, and so a fresh processor, for each test, which keeps those moves away from the default
 * checks.
 */
#include "ParameterCatalogue.h"
#include "processor/IXENLimiterAudioProcessor.h"

#include <gtest/gtest.h>

#include <map>
#include <tuple>

namespace
{
using brisolan::test::CatalogueRow;
using brisolan::test::ParameterClass;
using brisolan::test::parameterCatalogue;

enum class Kind
{
    Float,
    Int,
    Bool,
    Choice,
    Other
};

// Kind, automatable, meta: what a host can tell about a parameter.
using Signature = std::tuple<Kind, bool, bool>;

// The twelve classes map to twelve different signatures, so a count per signature is also a count
// per class. A value outside the enumerators drops out of the switch to the Kind::Other return,
// which no listed class yields.
Signature signatureOf (ParameterClass c)
{
    switch (c)
    {
        case ParameterClass::Float:                    return { Kind::Float, true, false };
        case ParameterClass::Int:                      return { Kind::Int, true, false };
        case ParameterClass::Bool:                     return { Kind::Bool, true, false };
        case ParameterClass::Choice:                   return { Kind::Choice, true, false };
        case ParameterClass::MetaFloat:                return { Kind::Float, true, true };
        case ParameterClass::MetaBool:                 return { Kind::Bool, true, true };
        case ParameterClass::MetaChoice:               return { Kind::Choice, true, true };
        case ParameterClass::NonAutomatableFloat:      return { Kind::Float, false, false };
        case ParameterClass::NonAutomatableBool:       return { Kind::Bool, false, false };
        case ParameterClass::NonAutomatableChoice:     return { Kind::Choice, false, false };
        case ParameterClass::NonAutomatableMetaBool:   return { Kind::Bool, false, true };
        case ParameterClass::NonAutomatableMetaChoice: return { Kind::Choice, false, true };
    }
    return { Kind::Other, true, false };
}

// The four JUCE types are siblings, none derived from another, so the order of the casts doesn't
// affect the answer.
Kind kindOf (juce::AudioProcessorParameter& p)
{
    if (dynamic_cast<juce::AudioParameterFloat*> (&p) != nullptr)
        return Kind::Float;
    if (dynamic_cast<juce::AudioParameterInt*> (&p) != nullptr)
        return Kind::Int;
    if (dynamic_cast<juce::AudioParameterBool*> (&p) != nullptr)
        return Kind::Bool;
    if (dynamic_cast<juce::AudioParameterChoice*> (&p) != nullptr)
        return Kind::Choice;
    return Kind::Other;
}

Signature signatureOf (juce::AudioProcessorParameter& p)
{
    return { kindOf (p), p.isAutomatable(), p.isMetaParameter() };
}

// The plain value the parameter holds now.
float plainValueOf (juce::AudioProcessorParameter& p)
{
    if (auto* f = dynamic_cast<juce::AudioParameterFloat*> (&p))
        return f->get();
    if (auto* i = dynamic_cast<juce::AudioParameterInt*> (&p))
        return (float) i->get();
    if (auto* b = dynamic_cast<juce::AudioParameterBool*> (&p))
        return b->get() ? 1.0f : 0.0f;
    if (auto* c = dynamic_cast<juce::AudioParameterChoice*> (&p))
        return (float) c->getIndex();
    // Reached when no cast matched; the odd number makes a comparison with an ordinary default
    // fail, where a plausible 0 might pass.
    return -12345.0f;
}
} // namespace

class ParameterLayoutTest : public ::testing::Test
{
protected:
    // Throws for an unknown identifier as well as for a parameter of another type, since
    // dynamic_cast on a null pointer gives null. GoogleTest by default reports the exception as a
    // failure of the running test.
    juce::AudioParameterFloat& floatParameter (const char* id)
    {
        auto* p = dynamic_cast<juce::AudioParameterFloat*> (processor.getParameterTree().getParameter (id));
        if (p == nullptr)
            throw std::runtime_error (std::string ("no float parameter ") + id);
        return *p;
    }

    IXENLimiterAudioProcessor processor;
};

TEST_F (ParameterLayoutTest, EveryParameterMatchesItsCatalogueRowInOrder)
{
    const auto& catalogue = parameterCatalogue();
    const auto& parameters = processor.getParameters();
    // Stops the test on a mismatch, because the loop pairs the lists by position and one missing
    // parameter would shift the rows after it.
    ASSERT_EQ ((size_t) parameters.size(), catalogue.size());

    for (size_t i = 0; i < catalogue.size(); ++i)
    {
        const auto& row = catalogue[i];
        SCOPED_TRACE (testing::Message() << "position " << i + 1 << ": " << row.id);

        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (parameters[(int) i]);
        ASSERT_NE (parameter, nullptr);
        EXPECT_EQ (parameter->getParameterID(), juce::String (row.id));
        EXPECT_EQ (parameter->getVersionHint(), 0);
        EXPECT_EQ (parameter->getName (1024), juce::String (row.name));
        EXPECT_EQ (parameter->getLabel(), juce::String());
        EXPECT_EQ (parameter->getCategory(), juce::AudioProcessorParameter::genericParameter);
        EXPECT_FALSE (parameter->isOrientationInverted());
        EXPECT_EQ (signatureOf (*parameter), signatureOf (row.parameterClass));

        const auto& range = parameter->getNormalisableRange();
        EXPECT_FLOAT_EQ (range.start, row.minimum);
        EXPECT_FLOAT_EQ (range.end, row.maximum);
        // Nothing has moved the parameter yet, so its current value must be the default. The
        // default JUCE reports is normalised, hence the conversion in the next check.
        EXPECT_FLOAT_EQ (plainValueOf (*parameter), row.defaultValue);
        EXPECT_FLOAT_EQ (parameter->getDefaultValue(), range.convertTo0to1 (row.defaultValue));

        switch (kindOf (*parameter))
        {
            case Kind::Float:
                EXPECT_FALSE (range.symmetricSkew);
                EXPECT_FLOAT_EQ (range.interval, row.onReleaseGrid ? 0.0001f : 0.0f);
                // This skew puts 0.8 at mid-travel on a range of 0.001 to 0.95: (0.8 - 0.001) /
                // 0.949 is about 0.84194, and ln 0.5 / ln 0.84194 is about 4.0288. A skew of 1 is
                // a straight line.
                EXPECT_FLOAT_EQ (range.skew, row.onReleaseGrid ? 4.0288053f : 1.0f);
                break;
            case Kind::Int:
                EXPECT_FLOAT_EQ (range.interval, 1.0f);
                break;
            case Kind::Choice:
            {
                juce::StringArray expected;
                for (const auto& text : row.choices)
                    expected.add (text);
                EXPECT_EQ (dynamic_cast<juce::AudioParameterChoice*> (parameter)->choices, expected);
                break;
            }
            case Kind::Bool:
            case Kind::Other:
                break;
        }
    }
}

TEST_F (ParameterLayoutTest, HostSeesTheStatedTotals)
{
    // operator[] creates a missing count at zero, so a kind or signature that never occurs reads
    // as 0 in the checks below.
    std::map<Kind, int> byKind;
    std::map<Signature, int> bySignature;
    int notAutomatable = 0, meta = 0, both = 0;

    for (auto* parameter : processor.getParameters())
    {
        const auto signature = signatureOf (*parameter);
        ++byKind[std::get<0> (signature)];
        ++bySignature[signature];
        notAutomatable += parameter->isAutomatable() ? 0 : 1;
        meta += parameter->isMetaParameter() ? 1 : 0;
        // The conditional operator binds looser than &&, so this adds 1 just when both halves
        // hold. Such a parameter is counted in notAutomatable and meta as well.
        both += ! parameter->isAutomatable() && parameter->isMetaParameter() ? 1 : 0;
    }

    // The figures interlock: 162 + 10 + 62 + 29 gives 263, and the class counts below add up to
    // 263 too. Adding a parameter means changing the total, its kind and its class together, plus
    // the flag counts where they apply.
    EXPECT_EQ (processor.getParameters().size(), 263);
    EXPECT_EQ (byKind[Kind::Float], 162);
    EXPECT_EQ (byKind[Kind::Int], 10);
    EXPECT_EQ (byKind[Kind::Bool], 62);
    EXPECT_EQ (byKind[Kind::Choice], 29);
    EXPECT_EQ (byKind[Kind::Other], 0);
    EXPECT_EQ (notAutomatable, 76);
    EXPECT_EQ (meta, 26);
    EXPECT_EQ (both, 17);

    const std::map<ParameterClass, int> perClass {
        { ParameterClass::MetaFloat, 2 },
        { ParameterClass::MetaBool, 3 },
        { ParameterClass::MetaChoice, 4 },
        { ParameterClass::NonAutomatableFloat, 15 },
        { ParameterClass::NonAutomatableBool, 25 },
        { ParameterClass::NonAutomatableChoice, 19 },
        { ParameterClass::NonAutomatableMetaBool, 15 },
        { ParameterClass::NonAutomatableMetaChoice, 2 },
        { ParameterClass::Float, 145 },
        { ParameterClass::Bool, 19 },
        { ParameterClass::Choice, 4 },
        { ParameterClass::Int, 10 },
    };
    for (const auto& [parameterClass, count] : perClass)
        EXPECT_EQ (bySignature[signatureOf (parameterClass)], count) << "class " << (int) parameterClass;
}

TEST_F (ParameterLayoutTest, ReleaseRangesPutPointEightAtMidTravelOnTheirGrid)
{
    struct Sample
    {
        float normalised, plain;
    };
    const Sample samples[] { { 0.0f, 0.001f }, { 0.5f, 0.8f }, { 1.0f, 0.95f } };

    for (const auto* id : { "outputLimiterRelease", "softSafetyLimiterReleaseMVP2" })
    {
        SCOPED_TRACE (id);
        auto& parameter = floatParameter (id);

        for (const auto& s : samples)
        {
            parameter.setValueNotifyingHost (s.normalised);
            EXPECT_NEAR (parameter.get(), s.plain, 1.0e-6f);
            EXPECT_NEAR (parameter.convertTo0to1 (s.plain), s.normalised, 1.0e-4f);
        }

        for (const auto normalised : { 0.13f, 0.37f, 0.71f, 0.93f })
        {
            parameter.setValueNotifyingHost (normalised);
            // Counts grid steps from the range start, so a value on the grid gives a nearly whole
            // number: 0.5729 gives 5719. Dividing by 0.0001 magnifies float rounding
            // ten-thousandfold, so the check allows 0.01 of a step.
            const auto steps = (parameter.get() - 0.001f) / 0.0001f;
            EXPECT_NEAR (steps, std::round (steps), 1.0e-2f) << "normalised " << normalised;
        }
    }
}

TEST_F (ParameterLayoutTest, OtherFloatsMapLinearly)
{
    struct Sample
    {
        const char* id;
        float normalised, plain;
    };
    // On a linear range the plain value is start + normalised * (end - start), so position 0 gives
    // the start itself, as in the last sample.
    const Sample samples[] {
        { "input", 0.5f, 0.0f },
        { "threshold", 0.25f, -22.5f },
        { "adaptTargetPercent", 0.5f, 1.0f },
        { "adaptLongWindowMs", 0.5f, 315000.0f },
        { "spectrogram_yaw", 0.25f, -90.0f },
        { "htProfile0DriveDb", 0.0f, -1.0f },
    };

    for (const auto& s : samples)
    {
        auto& parameter = floatParameter (s.id);
        parameter.setValueNotifyingHost (s.normalised);
        // The tolerance grows with the value: 0.315 for 315000, where neighbouring floats lie
        // about 0.03 apart, with a floor of 1.0e-6 for a sample at 0.
        EXPECT_NEAR (parameter.get(), s.plain, 1.0e-6f * std::max (1.0f, std::abs (s.plain))) << s.id;
    }
}
