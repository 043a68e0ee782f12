#pragma once

#include "ui/meters/CompositeMeter.h"
#include "ui/parameters/RelayedSliderAttachment.h"
#include "ui/theme/ThemeRefreshable.h"
#include "ui/widgets/ArrowButtonComponent.h"
#include "ui/widgets/RoundedPanelBase.h"
#include "ui/widgets/ValueFieldLabel.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

// What the column and the row form of a meter card share: a title, a stereo bar meter fed by six getters,
// and, when bound to a gain parameter, a slider with its value as an editable number in dB and an optional
// adaptive-drive line. The card does no metering: its owner fills the getters' values and calls
// refreshMeter every 16 ms.
class MeterSectionBase : public RoundedPanelBase,
                         public Theme::ThemeRefreshable
{
public:
    using Getter = Gui::CompositeMeter::Getter;

    // Left and right primary (peak), secondary (RMS) and label values, in dB.
    struct Getters
    {
        Getter leftPrimary, rightPrimary, leftSecondary, rightSecondary, leftLabel, rightLabel;
    };

    ~MeterSectionBase() override;

    void paint (juce::Graphics& g) override { RoundedPanelBase::paint (g); }

    // Brings the title, the value text and the adaptive line up to date; unforced at most every 100 ms and
    // only while an adaptive getter is set.
    void updateValueDisplay (bool force);

    void setTitle (const juce::String& newTitle) { title = newTitle; }
    // The width at the section's top left that its panel lays a control over (the padlock): a centred title
    // keeps clear of it where the section is wide enough.
    void keepTitleClearOf (int leftWidth)
    {
        if (std::exchange (titleLead, leftWidth) != leftWidth)
            resized();
    }
    void setSliderTooltip (const juce::String& text);
    void setAdaptiveReadout (std::function<bool()> enabled, std::function<float()> value);
    // The millisecond clock of the throttle (the system's by default; tests step their own).
    void setClock (std::function<juce::uint32()> newClock) { clock = std::move (newClock); }

    void setMeterActive (bool shouldBeActive) noexcept { meterActive = shouldBeActive; }
    bool isMeterActive() const noexcept { return meterActive; }

    // The owner's 16 ms work: the throttled display update, then the bars' tick (which repaints what moved).
    void refreshMeter();

    void refreshThemeColours() override;

    // Reads typed text as a gain in dB: commas count as points, other characters are dropped, and the
    // number is read from the start. Nothing when no number is left.
    static std::optional<double> parseTypedValue (const juce::String& typed);

    Gui::CompositeMeter& getMeter() noexcept { return meter; }
    juce::Slider* getSlider() noexcept { return slider.get(); }
    juce::Label& getTitleLabel() noexcept { return titleLabel; }
    juce::Label& getValueLabel() noexcept { return valueLabel; }
    juce::Label& getAdaptiveLabel() noexcept { return adaptiveLabel; }
    ArrowButtonComponent& getLayoutArrow() noexcept { return rowToggleButton; }
    bool hasSlider() const noexcept { return slider != nullptr; }

    static constexpr const char* layoutArrowTooltip
        = "Change metering panel between row and column layout. Toggle between horizontal and vertical meter arrangements.";

    // What differs between the column and the row form at construction.
    struct Form
    {
        bool row = false;
        bool showChannelLabels = true;
        std::unique_ptr<juce::LookAndFeel> sliderLookAndFeel;
    };

protected:
    MeterSectionBase (const juce::String& title, Getters getters, juce::AudioProcessorValueTreeState* state,
                      const juce::String& parameterId, bool reductionStyle, bool inverted, Form form);

    virtual void applyThemeColours();

    // Shows the layout arrow pointing one way and calls fn on a click; an empty fn hides it.
    void installLayoutArrow (std::function<void()> fn, ArrowButtonComponent::Direction direction);

    static int textWidth (const juce::Label& label, const juce::String& text);

    juce::String title;
    const bool hasParameter;
    juce::Label titleLabel;
    ValueFieldLabel valueLabel;
    juce::Label adaptiveLabel;
    Gui::CompositeMeter meter;
    std::unique_ptr<juce::LookAndFeel> sliderLookAndFeel;
    std::unique_ptr<juce::Slider> slider;
    std::unique_ptr<RelayedSliderAttachment> sliderAttachment;
    juce::RangedAudioParameter* gainParameter = nullptr;
    bool showRowToggle = false;
    int titleLead = 0;
    ArrowButtonComponent rowToggleButton;
    std::function<void()> rowToggleCallback;

private:
    void setupSlider (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId, bool row);
    void setupValueLabelEditing();
    void commitTypedValue();

    std::function<bool()> adaptiveEnabled;
    std::function<float()> adaptiveValue;
    std::function<juce::uint32()> clock { juce::Time::getMillisecondCounter };
    juce::uint32 lastUpdateMs = 0;
    juce::String lastValueText, lastAdaptiveText;
    int lastValueTextWidth = 0;
    bool meterActive = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MeterSectionBase)
};
