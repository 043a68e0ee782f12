/*
 * Tests the enable rules as data: a set of switch states goes in, and a list of rows, each marked
 * usable or not, comes out. The cases start from everything on and turn off single switches, which
 * shows which switch governs which row and that one switch off is enough where two govern it. No
 * panel is built, so a failure here points at the rules and not at the way a panel applies them.
 */
#include "ui/controls/ControlPanelRows.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>

using namespace ControlPanelRows;

namespace
{
// Builds the switch states from the exceptions, so a case names only what is off. The pass2
// argument sets a field of its own, apart from EnableSwitch::pass2 in the list: a case can turn
// off either one alone.
SwitchStates allOnBut (std::initializer_list<EnableSwitch> off, bool pass2 = true)
{
    SwitchStates switches;
    switches.on.fill (true);
    for (auto s : off)
        switches.on[(size_t) s] = false;
    switches.pass2 = pass2;
    return switches;
}

// Looks a row up by column and id together, since one id may stand in several columns. strcmp
// compares the characters, because equal ids need not share an address.
bool usable (const std::vector<RowState>& rows, ColumnId column, const char* id)
{
    for (const auto& row : rows)
        if (row.column == column && std::strcmp (row.id, id) == 0)
            return row.usable;
    // Without this failure a misspelt id would return false and quietly satisfy a case that
    // expects an unusable row.
    ADD_FAILURE() << id << " is no row of the enable rules";
    return false;
}

// The text in what also becomes the test's name, once its spaces and commas are replaced, so it
// has to stay unique after that step.
struct RowCase
{
    const char* what;
    SwitchStates switches;
    ColumnId column;
    const char* id;
    bool usable;
};

class ControlPanelUsableRows : public ::testing::TestWithParam<RowCase> {};
} // namespace

TEST_P (ControlPanelUsableRows, ARowIsUsableWhileEverySwitchThatGovernsItIsOn)
{
    const auto& c = GetParam();
    EXPECT_EQ (usable (usableRows (c.switches), c.column, c.id), c.usable);
}

// Most cases come in pairs that fence a rule in: with the pass 2 filter off its cutoff row is
// unusable, while the threshold row in the same column stays usable. The name function turns each
// space and comma into an underscore, as gtest names allow no others: "pass 2 off, filter on"
// becomes "pass_2_off__filter_on".
INSTANTIATE_TEST_SUITE_P (
    Rules, ControlPanelUsableRows,
    ::testing::Values (
        RowCase { "all on", allOnBut ({}), ColumnId::pass2IxenPass1, "maxFilterCutoffLimiter2Slot1", true },
        RowCase { "pass 2 filter off", allOnBut ({ EnableSwitch::pass2Filter }), ColumnId::pass2IxenPass1, "maxFilterCutoffLimiter2Slot1", false },
        RowCase { "pass 2 filter off, threshold", allOnBut ({ EnableSwitch::pass2Filter }), ColumnId::pass2IxenPass1, "thresholdLimiter2Slot1", true },
        // Governed by the pass 2 filter and by pass 2: the second switch off is enough.
        RowCase { "pass 2 off, filter on", allOnBut ({ EnableSwitch::pass2 }), ColumnId::pass2IxenPass1, "maxFilterSlopeLimiter2Slot1", false },
        RowCase { "second pass off", allOnBut ({}, false), ColumnId::pass2Enhanced, "enhancedMaxFilterLengthL2S1", false },
        RowCase { "second pass off, pass 1", allOnBut ({}, false), ColumnId::pass1Enhanced, "enhancedMaxFilterLengthL1S1", true },
        RowCase { "peak window off", allOnBut ({ EnableSwitch::peakWindow }), ColumnId::global, "ixenMaxFilterHoldSamples", false },
        RowCase { "peak window off, pass 2", allOnBut ({ EnableSwitch::peakWindow }), ColumnId::pass2Enhanced, "enhancedMaxFilterHoldL2S1", false },
        RowCase { "pass 1 filter off", allOnBut ({ EnableSwitch::pass1Filter }), ColumnId::pass1IxenPass1, "maxFilterSlopeLimiter1Slot1", false },
        RowCase { "tone off", allOnBut ({ EnableSwitch::tone }), ColumnId::multiband, "reconstruction_method", false },
        RowCase { "safety off", allOnBut ({ EnableSwitch::safety }), ColumnId::hardSafety, "safety_knee", false },
        RowCase { "soft output off", allOnBut ({ EnableSwitch::softOutput }), ColumnId::softLegacy, "outCrestComp", false },
        RowCase { "crest not biased", allOnBut ({ EnableSwitch::biasedCrest }), ColumnId::softMvp2, "softSafetyExploitAmount", false },
        RowCase { "crest not biased, deadband", allOnBut ({ EnableSwitch::biasedCrest }), ColumnId::softMvp2, "softSafetyDeadband", true },
        RowCase { "all off", allOnBut ({ EnableSwitch::peakWindow, EnableSwitch::pass1Filter, EnableSwitch::pass2Filter, EnableSwitch::pass2,
                                         EnableSwitch::tone, EnableSwitch::safety, EnableSwitch::softOutput, EnableSwitch::biasedCrest }, false),
                  ColumnId::pass2Standard, "standardAutoEnvModeL2S1", false }),
    [] (const auto& test) { return juce::String (test.param.what).replaceCharacters (" ,", "__").toStdString(); });

// Each row comes once, so that a row two switches govern is set once, from both.
TEST (ControlPanelUsableRows, EveryRowTheRulesNameComesOnceAndAllAreUsableWithEverySwitchOn)
{
    const auto rows = usableRows (allOnBut ({}));
    for (size_t i = 0; i < rows.size(); ++i)
    {
        EXPECT_TRUE (rows[i].usable) << rows[i].id;
        // Starting at i + 1 compares each pair once and no row with itself. The same id in two
        // different columns is allowed; only column and id together must be unique. The
        // std::string makes the comparison go by characters instead of by pointer.
        for (size_t j = i + 1; j < rows.size(); ++j)
            EXPECT_FALSE (rows[i].column == rows[j].column && std::string (rows[i].id) == rows[j].id) << rows[i].id;
    }
}
