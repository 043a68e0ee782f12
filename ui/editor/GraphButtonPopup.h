#pragma once

#include "platform/pacing/CoalescedCall.h"
#include "ui/locale/LocaleListener.h"
#include "ui/parameters/ParameterChangeRelay.h"
#include "ui/parameters/RelayedButtonAttachment.h"
#include "ui/theme/ThemeRefreshable.h"
#include "ui/widgets/AppDesLookAndFeel.h"
#include "ui/widgets/HorizontalButton.h"
#include "ui/widgets/HorizontalButtonWToggle.h"
#include "ui/widgets/RoundedPanelBase.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <functional>
#include <memory>

class IXENLimiterAudioProcessor;

// Eight window pills, each bound to the shown flag of one detached window. A pill turned on (by a click,
// or by its parameter changing anywhere) opens the window above the editor; turned off, it closes it.
// Opening and closing are coalesced: a pill toggled many times within a pace (a host automating its
// parameter) opens or closes its window once, as its latest state says.
class GraphButtonPopup : public RoundedPanelBase,
                         public Theme::ThemeRefreshable,
                         private juce::Button::Listener,
                         private LocaleListener
{
public:
    static constexpr int numPills = 8;

    GraphButtonPopup (juce::AudioProcessorValueTreeState& state, IXENLimiterAudioProcessor& processor);
    ~GraphButtonPopup() override;

    std::function<void()> onCloseRequested;
    // Set by the owner: the window an opened window is ordered above when this popup's own window has no
    // native window.
    std::function<juce::Component*()> fallbackWindowParent;

    juce::Button& getPill (int index) const;
    HorizontalButton& getCloseButton() noexcept { return *closeButton; }

    void resized() override;
    void refreshThemeColours() override;

private:
    void applyLocale();
    void buttonClicked (juce::Button*) override;
    void applyPillWindows();
    void parameterChanged (const juce::String& parameterID, float newValue);
    void localeChanged() override;

    RoundedPanelBase backingA, backingB;
    std::unique_ptr<HorizontalButton> closeButton;
    std::array<std::unique_ptr<HorizontalButton>, 7> pills;
    std::unique_ptr<HorizontalButtonWToggle> loudnessPill;
    juce::AudioProcessorValueTreeState& apvts;
    IXENLimiterAudioProcessor& processor;
    std::array<std::unique_ptr<RelayedButtonAttachment>, numPills> attachments;
    AppDesLookAndFeel lookAndFeel;
    std::unique_ptr<ParameterChangeRelay> parameterRelay;
    std::array<bool, numPills> pillChanged {};
    CoalescedCall windowChanges { [this] { applyPillWindows(); } };

    JUCE_DECLARE_WEAK_REFERENCEABLE (GraphButtonPopup)
};
