#pragma once

#include "platform/pacing/CostPacer.h"
#include "platform/pacing/Tick.h"
#include "ui/theme/ThemeRefreshable.h"
#include "ui/visualisation/graphs/GraphFrameSink.h"
#include "ui/visualisation/stereo/PolarityLineDisplay.h"
#include "ui/visualisation/stereo/StereoBalanceDisplay.h"

#include <juce_gui_basics/juce_gui_basics.h>

// What the three stereo-field containers share: a title above the view, the correlation meter to its
// right, the balance meter below, and the tick that moves both meters. The feeders hand every frame to
// the view and, with non-finite samples as 0, to the two meters.
class StereoFieldContainer : public juce::Component,
                             public Theme::ThemeRefreshable,
                             public GraphFrameSink
{
public:
    // Non-finite samples enter the meters as 0.
    void addMeterFrame (float left, float right) override;
    // Moves both meters towards their targets; nowMs comes from a monotonic clock.
    void updateMeters (double nowMs);

    SharedMetering::PolarityLineDisplay& getPolarityDisplay() noexcept { return polarityDisplay; }
    SharedMetering::StereoBalanceDisplay& getBalanceDisplay() noexcept { return balanceDisplay; }
    juce::Label& getTitleLabel() noexcept { return titleLabel; }

    void visibilityChanged() override;
    void paint (juce::Graphics&) override {}
    void resized() override;
    void refreshThemeColours() override;
    // The message thread's clock, the one its ticks (the meters' among them) run on.
    static double nowMs() { return CostPacer::messageThread().now(); }

protected:
    StereoFieldContainer (int intervalMs, bool wideView);
    // Adds the view and the meters and starts the meters' tick; called by the subclass once its view exists.
    void initialise (juce::Component& view, const juce::String& title);
    // After a tick that moved a meter. The view repaints itself on its own tick.
    virtual void repaintAfterTick() { repaintMeters(); }
    void repaintMeters();

private:
    // Each tick: moves both meters and repaints what moved.
    void stepMeters();

    juce::Component* viewComponent = nullptr;
    SharedMetering::PolarityLineDisplay polarityDisplay;
    SharedMetering::StereoBalanceDisplay balanceDisplay;
    juce::Label titleLabel;
    int intervalMs;
    bool wideView;
    Tick meterTick { *this, [this] { stepMeters(); } };
};
