#pragma once

#include "platform/pacing/Tick.h"
#include "ui/locale/LocaleListener.h"
#include "ui/meters/MeterSectionBase.h"
#include "ui/meters/MeterValueFeed.h"
#include "ui/theme/ThemeRefreshable.h"
#include "ui/widgets/LockButtonComponent.h"
#include "ui/widgets/RoundedPanelBase.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <functional>
#include <memory>

class IXENLimiterAudioProcessor;

// What the meter column and the meter row share: the INPUT, OUTPUT and DRIVE cards with their padlocks,
// the value feed behind their getters, the 16 ms tick, and the reactions to language and theme changes.
// Whoever holds the panel, it ticks itself on the window's frames, on the shared ledger's clock; its holder
// only tells it whether it is active.
class MeterPanelBase : public RoundedPanelBase,
                       public Theme::ThemeRefreshable,
                       private juce::ChangeListener,
                       private LocaleListener
{
public:
    enum class Source : int
    {
        Editor = 0,
        Graph = 1
    };

    ~MeterPanelBase() override;

    // Refreshes the values from the snapshot or the ring.
    void updateMeterValuesFromSource();

    // An inactive panel does not tick. Turning a panel on again starts it from the newest ring frame, not
    // from where it stopped.
    void setActive (bool shouldBeActive);
    bool isActive() const noexcept { return active; }

    // A panel whose values have not changed for settleMs stands still (its ballistics have come to rest
    // long before): it is ticked every restingPeriodMs until a value moves again, else every framePeriodMs.
    static constexpr int framePeriodMs = 16, restingPeriodMs = 100;
    static constexpr double settleMs = 4000.0;
    int wantedTickPeriodMs() const;
    bool isTicking() const noexcept { return ticker.isRunning(); }
    int getTickPeriodMs() const noexcept { return ticker.getPeriodMs(); }

    // The interface side of the processor's metering reset: values back to their start, cards refreshed.
    void resetMeterValues();

    void refreshThemeColours() override;

    Source getSource() const noexcept { return source; }
    const juce::String& getTitle() const noexcept { return title; }
    const MeterValueFeed& getFeed() const noexcept { return feed; }
    MeterSectionBase& getInputSection() noexcept { return *sections[0]; }
    MeterSectionBase& getOutputSection() noexcept { return *sections[1]; }
    MeterSectionBase& getDriveSection() noexcept { return *sections[2]; }
    LockButtonComponent& getLock (int index) noexcept { return *locks[(size_t) index]; }

    static constexpr const char* lockTooltips[3] = { "Lock Input Gain during preset loading",
                                                     "Lock Output Gain during preset loading",
                                                     "Lock Drive during preset loading" };

protected:
    using SectionFactory = std::function<std::unique_ptr<MeterSectionBase> (const juce::String& title, MeterSectionBase::Getters,
                                                                             juce::AudioProcessorValueTreeState*, const juce::String& parameterId,
                                                                             bool reductionStyle, bool inverted)>;

    MeterPanelBase (const juce::String& title, IXENLimiterAudioProcessor& processor, juce::AudioProcessorValueTreeState& state,
                    Source source, int preferredCursor, const SectionFactory& makeSection);

    // The area the cards share: the whole panel, less a 10 px margin at the left, top and bottom for a
    // graph panel.
    juce::Rectangle<int> contentArea() const;

    // Places the padlocks in the top-left corners of the cards.
    void placeLocks();

    // The language texts: titles from the per-language tables, slider tooltips.
    void applyLocalisedTexts();

    const Source source;
    bool active = true;
    const juce::String title;
    IXENLimiterAudioProcessor& processor;
    juce::AudioProcessorValueTreeState& state;
    MeterValueFeed feed;
    std::array<std::unique_ptr<MeterSectionBase>, 3> sections;
    std::array<std::unique_ptr<LockButtonComponent>, 3> locks;
    std::function<void()> rowToggleCallback;
    uint32_t seenResetCount = 0;
    std::array<float, 18> lastValues {};
    double lastChangeMs = 0.0;
    Tick ticker { *this, [this] { readMeters(); } };

private:
    // The 16 ms work of the tick: a reset the processor asked for since the last one, else new values,
    // then each card's refresh. Nothing but the reset while inactive.
    void readMeters();
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void localeChanged() override { applyLocalisedTexts(); }
    MeterSectionBase::Getters gettersFor (MeterValueFeed::Group group) const;
    bool takeProcessorReset();
    void noteValueChanges();

    JUCE_DECLARE_NON_COPYABLE (MeterPanelBase)
};
