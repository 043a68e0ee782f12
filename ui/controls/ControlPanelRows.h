#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <span>
#include <vector>

// The control panel's rows as data: every knob and toggle by column, the type columns' row orders, and the
// enable rules that tie rows to the switches that make them usable, with the pure rule that reads them.
namespace ControlPanelRows
{
// The thirteen columns, in member order.
enum class ColumnId : int
{
    pass1IxenPass1, pass1Simple, pass1Standard, pass1Enhanced,
    multiband,
    pass2IxenPass1, pass2Simple, pass2Standard, pass2Enhanced,
    softLegacy, softMvp2, hardSafety, global
};

// The switches behind the enable and dim rules.
enum class EnableSwitch
{
    peakWindow, pass1Filter, pass2Filter, pass2, tone, safety, softOutput, biasedCrest
};

constexpr size_t numSwitches = 8;

using Entry = const char* const*;

struct KnobRow
{
    ColumnId column;
    const char* id;
    const char* title;
    Entry titleEntry;
    Entry tooltipEntry;
    const char* suffix;
    int decimals;
};

struct ToggleRow
{
    ColumnId column;
    const char* id;
    const char* title;
    Entry titleEntry;
    Entry tooltipEntry;
    int placement;
};

// A row one switch enables and dims; a row marked `pass2` is usable only while the second pass is on as well.
// A row is a knob, a toggle or a custom row found by name.
struct EnableRow
{
    EnableSwitch rule;
    ColumnId column;
    const char* id;
    bool pass2 = false;
};

// Every knob of the panel, column by column, in building order; every toggle; the enable rules in update order.
extern const std::span<const KnobRow> knobRows;
extern const std::span<const ToggleRow> toggleRows;
extern const std::span<const EnableRow> enableRows;

extern const std::array<Entry, 4> typeNameEntries;
extern const std::array<const char*, 4> typeHeadingIds;

// Order lists of the pass 1 and pass 2 type columns, lowest row first.
extern const std::array<std::vector<juce::String>, 4> pass1Orders;
extern const std::array<std::vector<juce::String>, 4> pass2Orders;

// The soft safety's reference, which the biased crest's rule asks beside its switch.
extern const char* const referenceModeParameter;

// The parameter behind each switch of the enable rules; the biased crest also asks the soft safety's reference.
const char* enableSwitchParameter (EnableSwitch);

// The parameters whose change lays the panel out again, and every parameter the panel watches.
extern const juce::StringArray relayoutParameters;
const juce::StringArray& watchedParameters();
bool isEnableRuleParameter (const juce::String& id);

// Which switches are on, and whether the second pass is.
struct SwitchStates
{
    std::array<bool, numSwitches> on {};
    bool pass2 = false;

    bool isOn (EnableSwitch s) const noexcept { return on[(size_t) s]; }
};

struct RowState
{
    ColumnId column;
    const char* id;
    bool usable;
};

// Every row the enable rules name, once, in update order: usable while every switch that governs it is on, and
// the second pass too for a row marked so.
std::vector<RowState> usableRows (const SwitchStates&);
} // namespace ControlPanelRows
