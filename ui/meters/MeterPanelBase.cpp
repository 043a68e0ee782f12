/*
 * Drives three meter cards from one value feed. Each tick first looks for a processor reset, then
 * updates the feed, notes whether a value moved, refreshes the cards and picks the next tick
 * period. The cards pull their numbers through getters made from the feed, so the feed must be
 * updated before they refresh. Language and theme changes arrive through listeners and restyle the
 * same cards.
 */
#include "ui/meters/MeterPanelBase.h"

#include "processor/IXENLimiterAudioProcessor.h"
#include "ui/locale/LocaleManager.h"
#include "ui/locale/LocaleStrings.h"
#include "ui/locale/TooltipStrings.h"
#include "ui/theme/ThemeManager.h"

namespace
{
struct SectionSetup
{
    const char* title;
    const char* parameterId;
    const char* lockId;
    bool reduction;
};

// Every time stamp compared with settleMs comes from this clock, so the differences stay
// meaningful.
double meterClockMs()
{
    return CostPacer::messageThread().now();
}

// The order matches the groups in the constructor and the indices of sections and locks. The
// reduction flag is passed to the factory twice, as the reduction style and as the inversion.
constexpr SectionSetup sectionSetups[3] = { { "INPUT", "input", "input_lock", false },
                                          { "OUTPUT", "output", "output_lock", false },
                                          { "DRIVE", "drive", "drive_lock", true } };
} // namespace

MeterPanelBase::MeterPanelBase (const juce::String& titleToUse, IXENLimiterAudioProcessor& processorToUse,
                                juce::AudioProcessorValueTreeState& stateToUse, Source sourceToUse, int preferredCursor,
                                const SectionFactory& makeSection)
    : source (sourceToUse),
      title (titleToUse),
      processor (processorToUse),
      state (stateToUse),
      feed (processorToUse.meterBuffer, preferredCursor),
      seenResetCount (processorToUse.getMeterResetCount())
{
    processor.provideViewRings();
    LocaleManager::getInstance().addLocaleListener (this);
    Theme::ThemeManager::getInstance().addChangeListener (this);

    setBorderThickness (1.4f);
    repaint();

    const MeterValueFeed::Group groups[3] = { MeterValueFeed::input, MeterValueFeed::output, MeterValueFeed::drive };

    for (size_t i = 0; i < 3; ++i)
    {
        const auto& setup = sectionSetups[i];
        sections[i] = makeSection (setup.title, gettersFor (groups[i]), &state, setup.parameterId, setup.reduction, setup.reduction);
        addAndMakeVisible (*sections[i]);
    }

    // Both callbacks capture this panel and are stored in a card it owns. A missing parameter
    // counts as levelling switched off.
    sections[2]->setAdaptiveReadout (
        [this]
        {
            auto* leveling = state.getParameter ("inputLevelingEnabled");
            return leveling != nullptr && leveling->getValue() > 0.5f;
        },
        [this] { return processor.getAdaptiveDriveDb(); });
    sections[2]->updateValueDisplay (true);

    for (size_t i = 0; i < 3; ++i)
    {
        locks[i] = std::make_unique<LockButtonComponent>();
        locks[i]->setParameterAttachment (state, sectionSetups[i].lockId);
        locks[i]->setTooltip (lockTooltips[i]);
        addAndMakeVisible (*locks[i]);
    }

    applyLocalisedTexts();
    // Without this stamp the start value of 0 could make the panel look long settled and drop it
    // to the resting period at once.
    lastChangeMs = meterClockMs();
    ticker.start (framePeriodMs);
}

MeterPanelBase::~MeterPanelBase()
{
    // The tick and both listener registrations lead back into this object, so they end before its
    // members are destroyed.
    ticker.stop();
    LocaleManager::getInstance().removeLocaleListener (this);
    Theme::ThemeManager::getInstance().removeChangeListener (this);
}

// A group value is the base index of its six readings in the feed, and the offset picks one of
// them. The order here must match the fields of Getters.
MeterSectionBase::Getters MeterPanelBase::gettersFor (MeterValueFeed::Group group) const
{
    return { feed.getter (group + MeterValueFeed::leftPrimary), feed.getter (group + MeterValueFeed::rightPrimary),
             feed.getter (group + MeterValueFeed::leftSecondary), feed.getter (group + MeterValueFeed::rightSecondary),
             feed.getter (group + MeterValueFeed::leftLabel), feed.getter (group + MeterValueFeed::rightLabel) };
}

void MeterPanelBase::updateMeterValuesFromSource()
{
    const IXENVisualization::MeterSnapshot* snapshot = nullptr;

    // Without an engine the feed is given a null snapshot.
    if (auto* engine = processor.getVisualizationEngine())
        snapshot = &engine->getSnapshot ((int) source);

    feed.update (snapshot);
}

void MeterPanelBase::readMeters()
{
    // A reset has already refreshed the cards, so this tick ends without reading new values over
    // it.
    if (takeProcessorReset())
        return;

    if (! active)
        return;

    updateMeterValuesFromSource();
    noteValueChanges();

    for (auto& section : sections)
        section->refreshMeter();

    // The timer is restarted only when the period changes, not on every tick.
    if (ticker.getPeriodMs() != wantedTickPeriodMs())
        ticker.start (wantedTickPeriodMs());
}

void MeterPanelBase::noteValueChanges()
{
    for (size_t i = 0; i < lastValues.size(); ++i)
    {
        const auto value = feed.get ((int) i);

        if (value != lastValues[i])
        {
            lastValues[i] = value;
            lastChangeMs = meterClockMs();
        }
    }
}

int MeterPanelBase::wantedTickPeriodMs() const
{
    // With the last change at 10000 ms, the panel ticks every 16 ms up to 13999 and every 100 ms
    // from 14000 on. A moving value is thus noticed at the next resting tick, which restores the
    // fast period.
    return ! active || meterClockMs() - lastChangeMs >= settleMs ? restingPeriodMs : framePeriodMs;
}

// The processor counts its metering resets; an editor panel that is shown follows each one once. A panel
// without a parent lets it pass.
bool MeterPanelBase::takeProcessorReset()
{
    const auto count = processor.getMeterResetCount();

    if (count == seenResetCount)
        return false;

    // The count is stored before the source and parent are checked, so a reset that was passed
    // over isn't replayed once the panel is shown. Several resets between two ticks are followed
    // as one.
    seenResetCount = count;

    if (source != Source::Editor || getParentComponent() == nullptr)
        return false;

    resetMeterValues();
    return true;
}

void MeterPanelBase::setActive (bool shouldBeActive)
{
    // Repeating the current state must not skip ring frames or restart the timer.
    if (shouldBeActive == active)
        return;

    active = shouldBeActive;

    if (! active)
    {
        ticker.stop();
        return;
    }

    feed.skipToNewest();
    // Gives the panel a full settling time at the frame period, however long it was off.
    lastChangeMs = meterClockMs();
    ticker.start (framePeriodMs);
}

void MeterPanelBase::resetMeterValues()
{
    feed.reset();
    lastChangeMs = meterClockMs();

    for (auto& section : sections)
    {
        if (section != nullptr)
        {
            // The ballistics are cleared before the refresh, so the card doesn't glide down from
            // its old level.
            section->getMeter().resetBallistics();
            section->refreshMeter();
        }
    }

    if (active)
        repaint();
}

juce::Rectangle<int> MeterPanelBase::contentArea() const
{
    const auto w = getWidth();
    const auto h = getHeight();

    if (source != Source::Graph)
        return { 0, 0, w, h };

    const auto x = std::min (w, 10);
    const auto y = std::min (h, 10);
    // A graph panel of 300 by 200 gives an area of 290 by 180 at (10, 10), with no margin at the
    // right. The min calls keep the size from going negative: a height of 15 leaves 0.
    return { x, y, w - x, h - y - std::min (h - y, 10) };
}

// Reads the cards' bounds, so resized() calls it after placing them.
void MeterPanelBase::placeLocks()
{
    const auto area = contentArea();

    for (size_t i = 0; i < 3; ++i)
    {
        locks[i]->setBounds (sections[i]->getX() + 3, area.getY() + 4, 18, 18);
        // The padlock starts 3 px into the card and is 18 px wide, so the title is told to stay
        // clear of the first 22 px.
        sections[i]->keepTitleClearOf (locks[i]->getRight() + 1 - sections[i]->getX());
    }
}

void MeterPanelBase::applyLocalisedTexts()
{
    const char* const* titles[3] = { LocaleStrings::metercontainer_input, LocaleStrings::metercontainer_output,
                                     LocaleStrings::metercontainer_drive };
    const char* const* tooltips[3] = { TooltipStrings::meter_input, TooltipStrings::meter_output, TooltipStrings::meter_drive };

    for (size_t i = 0; i < 3; ++i)
    {
        sections[i]->setTitle (LocaleStrings::getLocalizedText (titles[i], state));
        sections[i]->updateValueDisplay (true);
        // Lays the card out again by hand, because a new title doesn't change its bounds and so
        // triggers no resize.
        sections[i]->resized();
    }

    for (size_t i = 0; i < 3; ++i)
        sections[i]->setSliderTooltip (TooltipStrings::getTooltipText (tooltips[i], state));

    repaint();
}

void MeterPanelBase::refreshThemeColours()
{
    for (auto& section : sections)
        section->refreshThemeColours();

    for (auto& lock : locks)
        lock->repaint();

    repaint();
}

void MeterPanelBase::changeListenerCallback (juce::ChangeBroadcaster* broadcaster)
{
    if (broadcaster == &Theme::ThemeManager::getInstance())
        refreshThemeColours();
}
