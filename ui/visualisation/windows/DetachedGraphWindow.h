#pragma once

#include "platform/pacing/FrameSource.h"
#include "platform/pacing/PaintCostBracket.h"
#include "platform/pacing/Tick.h"
#include "processor/services/DeferredWorkGate.h"
#include "ui/visualisation/graphs/GraphLayoutState.h"
#include "ui/visualisation/windows/StandaloneGraphWindowHost.h"
#include "ui/visualisation/windows/WindowingFramework.h"
#include "ui/widgets/EventDrivenTooltip.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>

class IXENLimiterAudioProcessor;

namespace IXENWindowing
{
// One detached analysis window of a graph kind. The kinds differ only in data (title, size rules, ring
// and cursor, button parameter), which the window takes from a table; the view itself comes from the
// graph content factory, as in a tile. Its display frames run the ticks of the view it shows. Its data,
// its content's paint, its calls on the processor and the pointer's events pass the instance's deferred-work
// gate, so that a window an instance destroyed on another thread left to the message thread touches nothing
// of it.
class DetachedGraphWindow : public IXENMeterWindow,
                            public FrameSource::Holder
{
public:
    static constexpr int dataPeriodMs = 33;

    struct Spec
    {
        GraphKind kind;
        const char* const* titleTable;   // the name its graph button shows, per language
        WindowType type;
        int builtWidth, builtHeight;
        const char* buttonParameter;
    };

    static const Spec& specFor (GraphKind kind);

    DetachedGraphWindow (GraphKind kind, IXENLimiterAudioProcessor& processor, juce::AudioProcessorValueTreeState& state);
    ~DetachedGraphWindow() override;

    std::function<void (const juce::String&, bool)> onParameterChange;
    std::function<void()> onClose;

    GraphKind getKind() const noexcept { return spec.kind; }
    const Spec& getSpec() const noexcept { return spec; }
    juce::Component* getContainer() const noexcept { return container.get(); }
    juce::ComponentBoundsConstrainer* getWindowConstrainer() const noexcept { return constrainer.get(); }

    // True while one of the window's own callbacks runs: a close then must not delete the window at once.
    bool isInsideOwnCallback() const noexcept { return callbackDepth > 0; }

    void startDataTicks() { if (hasDataTicks()) dataTicks.start (dataPeriodMs); }
    bool hasDataTicks() const noexcept;
    void stopDataTicks() { dataTicks.stop(); }
    void detachFromProcessor();

    void createContentComponent() override;
    void setupWindowProperties() override;
    juce::Colour getLiveWindowBackgroundColour() const override;
    void updateFromSharedData() override;
    void closeButtonPressed() override;
    void visibilityChanged() override;

    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    bool hitTest (int x, int y) override;

    FrameSource& getFrameSource() noexcept override { return frames; }
    void runTickWork (const std::function<void()>& work) override;

private:
    void dataTick();
    void setViewActive (bool active);

    struct CallbackScope
    {
        explicit CallbackScope (int& d) : depth (d) { ++depth; }
        ~CallbackScope() { --depth; }
        int& depth;
    };

    const Spec& spec;
    FrameSource frames { *this };
    IXENLimiterAudioProcessor* processor;
    juce::AudioProcessorValueTreeState& apvts;
    const std::shared_ptr<DeferredWorkGate> gate;
    std::unique_ptr<juce::Component> container;
    std::unique_ptr<StandaloneGraphWindowHost> host;
    std::unique_ptr<juce::ComponentBoundsConstrainer> constrainer;
    std::unique_ptr<EventDrivenTooltip> tooltip;   // the loudness window only
    Tick dataTicks { *this, [this] { dataTick(); } };
    PaintCostBracket paintCost;
    int callbackDepth = 0;
};
} // namespace IXENWindowing
