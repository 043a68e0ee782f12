/*
 * Checks how saving a limiter preset for one stage also writes a matching preset, its twin, for
 * the other stage, and how the save road decides whether a twin is due. The first fixture calls
 * the service directly and reads the written twin back as XML, so its tests compare file
 * attributes with the live parameter tree. The second goes through PresetSaver, answering the
 * overwrite question itself, and looks at the outcome and at the files in the group folders. Both
 * start from a fresh shared folder, so file counts and version numbers begin from nothing in each
 * test.
 */
#include "presets/PresetTestSupport.h"
#include "presets/library/PresetFiles.h"
#include "presets/library/PresetSaver.h"
#include "presets/library/PresetService.h"
#include "presets/library/PresetParameterGroups.h"

#include <gtest/gtest.h>

using namespace presets_test;

namespace
{
class PresetTwinTest : public PresetLibraryTest, public ::testing::Test
{
protected:
    // Saves a twin under the fixed name "Warm" and returns its root element. The target may be
    // given in another spelling, since the folder is checked against the canonical group id.
    // Saving twice with the same target therefore addresses the same preset, which the overwrite
    // test relies on.
    std::unique_ptr<juce::XmlElement> twin (const juce::String& source, const juce::String& target)
    {
        const auto result = PresetService::saveSyncedLimiterPreset ("Warm", source, target, tree(), locations.limiter);
        EXPECT_TRUE (result.success) << result.errorMessage;
        EXPECT_EQ (juce::File (result.filePath).getParentDirectory(), userFolder (PresetService::toCanonicalGroupId (target)));
        return readXml (juce::File (result.filePath));
    }
};

TEST_F (PresetTwinTest, StageOneStandardPresetGetsAStageTwoTwin)
{
    // The first two values belong to stage one and must cross over: 2.5 set on standardAttackL1S1
    // is expected as standardAttackL2S1. The last two exist for stage two alone and are set to -9
    // and 0 so that a twin copying them from the live tree would show it.
    setPlain ("typeLimiter1Slot1", 2.0f);
    setPlain ("standardAttackL1S1", 2.5f);
    setPlain ("standardThresholdL2S1", -9.0f);
    setPlain ("enabledSimpleLimiter2Slot1", 0.0f);

    const auto root = twin ("STANDARD_L1", "STANDARD_L2");
    EXPECT_EQ (root->getStringAttribute ("typeLimiter2Slot1"), "2");
    EXPECT_DOUBLE_EQ (root->getDoubleAttribute ("standardAttackL2S1"), 2.5);
    // The live threshold is -9 and the live enabled switch is 0, yet the twin holds "0.0" and "1":
    // values without a stage-one source do not leak in from the current stage-two settings.
    EXPECT_EQ (root->getStringAttribute ("standardThresholdL2S1"), "0.0");
    EXPECT_EQ (root->getStringAttribute ("enabledSimpleLimiter2Slot1"), "1");
    EXPECT_EQ (root->getStringAttribute ("syncedFrom"), "STANDARD_L1");
    EXPECT_EQ (root->getStringAttribute ("lookupId"), "STANDARD_L2");
    EXPECT_EQ (root->getStringAttribute ("category"), "STANDARD_L2");
}

TEST_F (PresetTwinTest, TwinEnvelopeFollowsTheFileFormat)
{
    // Lower-case group ids are passed on purpose; the golden comparison then covers the envelope
    // written for them, apart from the values the golden file marks "*".
    const auto result = PresetService::saveSyncedLimiterPreset ("Warm", "simple_l1", "simple_l2", tree(), locations.limiter);
    ASSERT_TRUE (result.success);
    EXPECT_EQ (result.savedCount, 7);
    EXPECT_TRUE (matchesGolden (juce::File (result.filePath), "twin.xml"));
}

TEST_F (PresetTwinTest, StageTwoSourceFillsEveryStageOneValue)
{
    // Every source value is moved off its default first, so a twin that was filled with defaults
    // could not pass the comparison below.
    scramble (tree(), PresetParameterGroups::ENHANCED_L2);
    const auto root = twin ("ENHANCED_L2", "ENHANCED_L1");
    for (const auto& id : PresetParameterGroups::ENHANCED_L1)
    {
        // Maps a stage-one id to its stage-two source by both naming patterns: enhancedAttackL1S1
        // becomes enhancedAttackL2S1, and typeLimiter1Slot1 becomes typeLimiter2Slot1. An id
        // matching neither pattern stays as it is and is compared with itself.
        const auto stageTwoId = juce::String (id).replace ("L1S1", "L2S1").replace ("Limiter1", "Limiter2");
        auto& source = parameter (stageTwoId);
        juce::XmlElement expected ("E");
        // The expected text comes from the same writer the service offers for parameters, so the
        // comparison is between equal formats and no rounding rule has to be repeated here.
        PresetService::saveParameterToXml (&source, "v", &expected);
        EXPECT_EQ (root->getStringAttribute (juce::String (id)), expected.getStringAttribute ("v")) << id;
    }
}

TEST_F (PresetTwinTest, StageTwoOnlyValuesHaveNoPlaceInStageOne)
{
    // In this direction the stage-two values without a counterpart are left out altogether; a
    // stray one would also change the attribute total of 15.
    const auto root = twin ("SIMPLE_L2", "SIMPLE_L1");
    EXPECT_EQ (attributeNames (*root).size(), 10 + 5);
    EXPECT_FALSE (root->hasAttribute ("thresholdSimpleLimiter2Slot1"));
    EXPECT_FALSE (root->hasAttribute ("enabledSimpleLimiter2Slot1"));
}

TEST_F (PresetTwinTest, ATwinOfTwoStageOneGroupsWritesItsOwnValues)
{
    // Source and target are both stage one, so there is no stage to translate. The twin takes the
    // target group's own live value, here 1.25.
    setPlain ("attackSimpleLimiter1Slot1", 1.25f);
    const auto root = twin ("IXEN_PASS1_L1", "SIMPLE_L1");
    EXPECT_DOUBLE_EQ (root->getDoubleAttribute ("attackSimpleLimiter1Slot1"), 1.25);
}

TEST_F (PresetTwinTest, SavingAgainOverwritesTheTwinKeepingItsIdentity)
{
    // The second save must find the first file and reuse its uuid while raising the version from 1
    // to 2. A new uuid or a second file in the folder would mean that the preset was duplicated
    // instead of updated.
    const auto first = twin ("SIMPLE_L1", "SIMPLE_L2");
    const auto second = twin ("SIMPLE_L1", "SIMPLE_L2");
    EXPECT_EQ (second->getStringAttribute ("preset_uuid"), first->getStringAttribute ("preset_uuid"));
    EXPECT_EQ (second->getIntAttribute ("version"), 2);
    EXPECT_EQ (PresetFiles::listXmlFiles (userFolder ("SIMPLE_L2"), false).size(), 1u);
}

TEST_F (PresetTwinTest, TargetWithoutParametersIsRefused)
{
    // A target group with no parameters has nothing to write, so the save reports failure with the
    // group id in its message instead of producing an empty preset.
    const auto result = PresetService::saveSyncedLimiterPreset ("Warm", "SIMPLE_L1", "GRAPHS_FULL", tree(), locations.limiter);
    EXPECT_FALSE (result.success);
    EXPECT_EQ (result.errorMessage, "No parameters found for target group: GRAPHS_FULL");
}

// The save road from the dialog's answer: the overwrite question and the twin.
class PresetSaverTest : public PresetLibraryTest, public ::testing::Test
{
protected:
    // Runs one save and answers the overwrite question at once, inside the callback. The outcome
    // is captured by reference to a local, so this helper depends on the result callback running
    // before PresetSaver::save returns.
    PresetSaver::Outcome save (const PresetSaver::Request& request, bool answerOverwrite)
    {
        PresetSaver::Outcome outcome;
        // Reset for every save, so a test reads the number of questions of its latest call and not
        // a running total.
        asked = 0;
        PresetSaver::save (
            request, tree(), locations,
            [this, answerOverwrite] (const juce::String&, PresetSaver::Kind, std::function<void (bool)> answer) {
                ++asked;
                answer (answerOverwrite);
            },
            [&outcome] (const PresetSaver::Outcome& result) { outcome = result; });
        return outcome;
    }

    size_t filesIn (const juce::String& group) const { return PresetFiles::listXmlFiles (userFolder (group), false).size(); }

    int asked = 0;
};

TEST_F (PresetSaverTest, TypeAndColumnChooseTheGroupAndTheTwin)
{
    // The type is accepted in lower case, and the last field picks the column: false makes
    // SIMPLE_L2 the main preset and SIMPLE_L1 its twin. Nothing exists yet under that name, so no
    // question is asked.
    const auto outcome = save ({ "Warm", "simple", "", false }, true);
    ASSERT_TRUE (outcome.succeeded());
    EXPECT_EQ (outcome.groupId, "SIMPLE_L2");
    ASSERT_TRUE (outcome.twin.has_value());
    EXPECT_TRUE (outcome.twin->success);
    EXPECT_EQ (filesIn ("SIMPLE_L2"), 1u);
    EXPECT_EQ (filesIn ("SIMPLE_L1"), 1u);
    EXPECT_EQ (asked, 0);

    // SOFT_MVP2 names no stage, and its save yields no twin at all, which differs from a twin that
    // was tried and failed.
    const auto noTwin = save ({ "Soft", "SOFT_MVP2", "", true }, true);
    EXPECT_TRUE (noTwin.succeeded());
    EXPECT_FALSE (noTwin.twin.has_value());

    // A type that already carries its stage suffix wins over the column flag: the flag is true,
    // yet the group stays ENHANCED_L2, and no twin is made.
    const auto suffixed = save ({ "Stage", "ENHANCED_L2", "", true }, true);
    EXPECT_EQ (suffixed.groupId, "ENHANCED_L2");
    EXPECT_FALSE (suffixed.twin.has_value());
}

TEST_F (PresetSaverTest, CancellingTheOverwriteWritesNeitherThePresetNorItsTwin)
{
    ASSERT_TRUE (save ({ "Warm", "ENHANCED", "", true }, true).succeeded());
    // The folders held nothing before the save above, so the front entry is the file just written.
    // The texts are kept to prove later that neither file was touched.
    const auto primary = PresetFiles::listXmlFiles (userFolder ("ENHANCED_L1"), false).front();
    const auto twinFile = PresetFiles::listXmlFiles (userFolder ("ENHANCED_L2"), false).front();
    const auto primaryText = primary.loadFileAsString();
    const auto twinText = twinFile.loadFileAsString();

    // Without a changed value, a write that should not have happened would be harder to tell from
    // no write.
    setPlain ("enhancedAttackL1S1", 3.0f);
    const auto cancelled = save ({ "Warm", "ENHANCED", "", true }, false);
    EXPECT_EQ (asked, 1);
    EXPECT_TRUE (cancelled.cancelled);
    EXPECT_FALSE (cancelled.twin.has_value());
    EXPECT_EQ (primary.loadFileAsString(), primaryText);
    EXPECT_EQ (twinFile.loadFileAsString(), twinText);

    // One question covers both files, so the count is 1 although two are overwritten. The twin's
    // version is 2 and not 3, which shows that the cancelled attempt did not count as a save.
    const auto confirmed = save ({ "Warm", "ENHANCED", "", true }, true);
    EXPECT_EQ (asked, 1);
    EXPECT_TRUE (confirmed.succeeded());
    EXPECT_EQ (readXml (twinFile)->getIntAttribute ("version"), 2);
}

TEST_F (PresetSaverTest, AFailedSaveWritesNoTwin)
{
    // A file where the group folder belongs: the preset cannot be written.
    userFolder ("STANDARD_L1").deleteRecursively();
    userFolder ("STANDARD_L1").replaceWithText ("in the way");

    // The main preset fails first, and the twin must not be written on its own, so the STANDARD_L2
    // folder stays empty even though nothing blocks it.
    const auto outcome = save ({ "Warm", "STANDARD", "", true }, true);
    EXPECT_FALSE (outcome.succeeded());
    EXPECT_EQ (outcome.result.error, PresetService::SaveError::cannotCreateFolder);
    EXPECT_FALSE (outcome.twin.has_value());
    EXPECT_EQ (filesIn ("STANDARD_L2"), 0u);
}

// One name and the verdict expected for it. The label becomes part of the test name, so it may
// hold only letters, digits and underscores.
struct TwinNameCase
{
    const char* label;
    juce::String name;
    PresetSaver::NameProblem problem;
};

class PresetSaverNames : public PresetSaverTest, public ::testing::WithParamInterface<TwinNameCase> {};

TEST_P (PresetSaverNames, RejectedNamesWriteNothing)
{
    // FULL_STATE is used so that a single folder tells the whole story: one file for an accepted
    // name, none for a rejected one.
    const auto outcome = save ({ GetParam().name, "FULL_STATE", "", true }, true);
    EXPECT_EQ (outcome.nameProblem, GetParam().problem);
    EXPECT_EQ (filesIn ("FULL_STATE"), GetParam().problem == PresetSaver::NameProblem::none ? 1u : 0u);
}

// An empty name and a name of spaces are separate problems. The last case guards against refusing
// too much: brackets, dots and inner spaces are allowed.
INSTANTIATE_TEST_SUITE_P (Names, PresetSaverNames,
                          ::testing::Values (TwinNameCase { "empty", "", PresetSaver::NameProblem::empty },
                                             TwinNameCase { "slash", "A/B", PresetSaver::NameProblem::invalidCharacters },
                                             TwinNameCase { "colon", "A:B", PresetSaver::NameProblem::invalidCharacters },
                                             TwinNameCase { "backslash", "A\\B", PresetSaver::NameProblem::invalidCharacters },
                                             TwinNameCase { "quote", "A\"B", PresetSaver::NameProblem::invalidCharacters },
                                             TwinNameCase { "only_spaces", "   ", PresetSaver::NameProblem::onlySpaces },
                                             TwinNameCase { "brackets_and_dots", "Warm [v2] 1.0", PresetSaver::NameProblem::none }),
                          [] (const auto& instance) { return std::string (instance.param.label); });

TEST (PresetSaverForbidden, NamesEachForbiddenCharacterOnceInTheOrderTyped)
{
    // The star appears twice in the input but once in the answer, and the order follows the text:
    // star, slash, backslash. The last check types every forbidden character once in the
    // constant's own order, so the answer equals the constant.
    EXPECT_EQ (PresetSaver::forbiddenCharactersIn ("a*b/c*d\\e"), "*/\\");
    EXPECT_EQ (PresetSaver::forbiddenCharactersIn ("Warm [v2] 1.0"), "");
    EXPECT_EQ (PresetSaver::forbiddenCharactersIn ("/:*?<>|\\\""), juce::String (PresetSaver::forbiddenNameCharacters));
}
} // namespace
