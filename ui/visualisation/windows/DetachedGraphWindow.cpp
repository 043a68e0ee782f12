/*
 * Runs a detached window for any graph kind from one table row: createContentComponent builds the
 * view and setupWindowProperties then sets its size and limits. For the kinds up to waveform, a
 * data tick calls updateFromSharedData, which hands the processor's buffers or sample rate to the
 * view while the window is visible. Painting, ticks and calls to the outside run through a shared
 * gate that the window holds itself. callbackDepth records when the window's own code is on the
 * stack, so that whoever closes it knows not to delete it yet.
 */
#include "ui/visualisation/windows/DetachedGraphWindow.h"

#include "platform/pacing/MessageThreadCall.h"
#include "processor/IXENLimiterAudioProcessor.h"
#include "ui/constants/TemplateConstantsV2.h"
#include "ui/locale/LocaleStrings.h"
#include "ui/visualisation/graphs/GraphContentFactory.h"
#include "ui/visualisation/graphs/GraphFrameSink.h"
#include "ui/visualisation/graphs/StereoRunningWindows.h"

namespace IXENWindowing
{
namespace
{
// Rows are looked up by the number of the kind, so their order must follow GraphKind. The two
// sizes serve only for construction; setupWindowProperties sets another size for several kinds,
// such as 532 x 400 for the spectrum built at 390 x 280.
const DetachedGraphWindow::Spec specs[] = {
    { GraphKind::vectorscope, LocaleStrings::windowbuttonpanel_vectorscope, IXENMeterWindow::Vectorscope, 800, 600, "lissajousButton" },
    { GraphKind::polar_sample, LocaleStrings::windowbuttonpanel_polar_sample, IXENMeterWindow::PolarSample, 532, 400, "polarSampleButton" },
    { GraphKind::polar_level, LocaleStrings::windowbuttonpanel_polar_level, IXENMeterWindow::PolarLevel, 532, 400, "polarLevelButton" },
    { GraphKind::spectrum, LocaleStrings::windowbuttonpanel_spectrum, IXENMeterWindow::FFT, 390, 280, "spectrumButton" },
    { GraphKind::spectrogram, LocaleStrings::windowbuttonpanel_spectrogram, IXENMeterWindow::Spectrogram, 800, 500, "spectrogramButton" },
    { GraphKind::waveform, LocaleStrings::windowbuttonpanel_waveform, IXENMeterWindow::Waveform, 600, 400, "waveformGraphButton" },
    { GraphKind::metering, LocaleStrings::windowbuttonpanel_metering, IXENMeterWindow::Metering, 400, 350, "meteringWindowButton" },
    { GraphKind::loudness, LocaleStrings::windowbuttonpanel_loudness, IXENMeterWindow::LoudnessMeter, 555, 300, "loudnessWindowButton" },
};

// Paints the content, whole, only while the gate is open.
class GatedPaint final : public juce::CachedComponentImage
{
public:
    // The component it is set on takes ownership of this object. The shared pointer keeps the gate
    // alive for as long as a paint may still ask it.
    GatedPaint (juce::Component& c, std::shared_ptr<DeferredWorkGate> g) : content (c), gate (std::move (g)) {}

    void paint (juce::Graphics& g) override { gate->run ([&] { content.paintEntireComponent (g, false); }); }
    // Nothing is cached here, so both invalidate calls return true to let the repaint go on to the
    // parent.
    bool invalidateAll() override { return true; }
    bool invalidate (const juce::Rectangle<int>&) override { return true; }
    void releaseResources() override {}

private:
    juce::Component& content;
    const std::shared_ptr<DeferredWorkGate> gate;
};
} // namespace

const DetachedGraphWindow::Spec& DetachedGraphWindow::specFor (GraphKind kind)
{
    // A kind outside 0..7 takes the nearest end row instead of reading past the table.
    return specs[(size_t) juce::jlimit (0, 7, (int) kind)];
}

// The base class is built before `spec` is bound, so its arguments must call specFor again rather
// than read the member.
DetachedGraphWindow::DetachedGraphWindow (GraphKind kind, IXENLimiterAudioProcessor& owner, juce::AudioProcessorValueTreeState& state)
    : IXENMeterWindow (LocaleStrings::getLocalizedText (specFor (kind).titleTable, state), specFor (kind).type, specFor (kind).builtWidth, specFor (kind).builtHeight),
      spec (specFor (kind)), processor (&owner), apvts (state), gate (owner.getDeferredWorkGate())
{
}

// The order matters. The ticks end first, and the base lets go of the content and the constrainer
// before they are deleted, since it holds both without owning them. The host goes before the
// container, whose raw pointer it was given.
DetachedGraphWindow::~DetachedGraphWindow()
{
    dataTicks.stop();
    if (tooltip != nullptr)
        tooltip->detachFromComponent (this);
    clearContentComponent();
    onClose = nullptr;
    onParameterChange = nullptr;
    tooltip.reset();
    setConstrainer (nullptr);
    constrainer.reset();
    host.reset();
    container.reset();
}

bool DetachedGraphWindow::hasDataTicks() const noexcept
{
    // Relies on the order of GraphKind: metering and loudness come after waveform, and for them
    // startDataTicks does nothing.
    return spec.kind <= GraphKind::waveform;
}

// Once onParameterChange is empty, hiding the window no longer writes its button parameter. close
// depends on this when it hides a window it will delete later.
void DetachedGraphWindow::detachFromProcessor()
{
    dataTicks.stop();
    onClose = nullptr;
    onParameterChange = nullptr;
}

void DetachedGraphWindow::createContentComponent()
{
    // The old host points at the old container, so it goes before the container is replaced.
    host.reset();
    container = GraphContentFactory::create (spec.kind, GraphContentFactory::Host::window, apvts, *processor);
    if (spec.kind == GraphKind::metering)
    {
        // The metering view sits in the window without a host, so the gate goes on the view
        // itself. The `true` below makes the window take the content's size.
        container->setCachedComponentImage (new GatedPaint (*container, gate));
        setContentNonOwned (container.get(), true);
        return;
    }
    host = std::make_unique<StandaloneGraphWindowHost> (container.get(), &apvts);
    host->onPaintStart = [this] { paintCost.begin(); };
    host->setCachedComponentImage (new GatedPaint (*host, gate));
    // Only the loudness window is sized from its content here; the other hosted views are
    // stretched to the window.
    setContentNonOwned (host.get(), spec.kind == GraphKind::loudness);
}

void DetachedGraphWindow::setupWindowProperties()
{
    struct Rule { int w, h, minW, maxW, minH, maxH; };
    auto applyRule = [this] (Rule r, bool fixedAspect)
    {
        setSize (r.w, r.h);
        constrainer = std::make_unique<juce::ComponentBoundsConstrainer>();
        // The ratio comes from the starting size, so 800 x 400 keeps the waveform at 2:1. A height
        // of zero gives 0, which means no fixed ratio.
        if (fixedAspect)
            constrainer->setFixedAspectRatio (r.h > 0 ? std::max ((double) r.w / (double) r.h, 0.0) : 0.0);
        // Rule lists both width limits before the height limits, while setSizeLimits takes the two
        // minimums first.
        constrainer->setSizeLimits (r.minW, r.minH, r.maxW, r.maxH);
        setConstrainer (constrainer.get());
        setResizable (true, true);
    };

    switch (spec.kind)
    {
        case GraphKind::spectrum:    applyRule ({ 532, 400, 320, 1600, 280, 1200 }, true); break;
        case GraphKind::spectrogram: applyRule ({ 900, 560, 520, 1800, 340, 1200 }, true); break;
        case GraphKind::waveform:    applyRule ({ 800, 400, 400, 1200, 300, 800 }, true); break;
        case GraphKind::loudness:
            applyRule ({ 580, 300, 580, 750, 300, 400 }, false);
            tooltip = std::make_unique<EventDrivenTooltip>();
            tooltip->showDelayMs = 900;
            tooltip->attachToComponent (this);
            break;
        // This kind gets no constrainer, so getWindowConstrainer returns null for it.
        case GraphKind::metering:
            setSize (335, 370);
            setResizable (true, true);
            refreshThemeColours();
            break;
        case GraphKind::vectorscope:
        case GraphKind::polar_sample:
        case GraphKind::polar_level:
        case GraphKind::mobile:
        default:
            setResizable (true, true);
            setSize (800, 600);
            constrainer = std::make_unique<juce::ComponentBoundsConstrainer>();
            constrainer->setMinimumHeight (80);
            // The vectorscope may take any shape above the minimum height; the others here keep
            // 1.33.
            if (spec.kind != GraphKind::vectorscope)
                constrainer->setFixedAspectRatio ((double) 1.33f);
            setConstrainer (constrainer.get());
            break;
    }
}

juce::Colour DetachedGraphWindow::getLiveWindowBackgroundColour() const
{
    if (spec.kind == GraphKind::metering)
        return TemplateConstantsV2::CorePalette::NEAR_BLACK;
    return IXENMeterWindow::getLiveWindowBackgroundColour();
}

void DetachedGraphWindow::setViewActive (bool active)
{
    // Does nothing for a view that is not a GraphFrameSink or has no data ticks, and calls it only
    // on a real change.
    if (auto* sink = dynamic_cast<GraphFrameSink*> (container.get()))
        if (spec.kind <= GraphKind::waveform && sink->isGraphActive() != active)
            sink->setGraphActive (active);
}

void DetachedGraphWindow::updateFromSharedData()
{
    auto* sink = dynamic_cast<GraphFrameSink*> (container.get());
    if (sink == nullptr || processor == nullptr)
        return;

    const auto rate = processor->getSampleRate();
    switch (spec.kind)
    {
        case GraphKind::vectorscope:
            // With nothing to read, the tick ends before setViewActive, so it does not wake a view
            // that has no new data.
            if (processor->vectorscopeBuffer.numAvailable (0) == 0) return;
            setViewActive (true);
            sink->drain (processor->vectorscopeBuffer, 0);
            break;
        case GraphKind::polar_sample:
            if (processor->polarSampleBuffer.numAvailable (0) == 0) return;
            setViewActive (true);
            sink->drain (processor->polarSampleBuffer, 0);
            break;
        case GraphKind::polar_level:
            if (processor->polarLevelBuffer.numAvailable (0) == 0) return;
            setViewActive (true);
            sink->drain (processor->polarLevelBuffer, 0);
            break;
        case GraphKind::spectrum:
            if (processor->fftBuffer.numAvailable (0) == 0) return;
            setViewActive (true);
            // The rate can still be 0 before the host has prepared the processor, and the view
            // then keeps the one it has.
            if (rate > 0.0) sink->setSampleRate (rate);
            sink->drain (processor->fftBuffer, 0);
            break;
        case GraphKind::spectrogram:
            setViewActive (true);
            if (rate > 0.0) sink->setSampleRate (rate);
            // The spectrogram reads the same buffer as the spectrum but with its own cursor, not
            // 0.
            sink->drain (processor->fftBuffer, SharedVisualization::SharedFFTBuffer::detachedSpectrogram);
            break;
        case GraphKind::waveform:
            // This tick passes the waveform only the sample rate; it drains no buffer for it.
            if (rate > 0.0) sink->setSampleRate (rate);
            break;
        case GraphKind::metering:
        case GraphKind::loudness:
        case GraphKind::mobile:
        default:
            break;
    }
}

void DetachedGraphWindow::dataTick()
{
    const CallbackScope scope (callbackDepth);
    if (isVisible())
        updateFromSharedData();
}

// The ticks of the window and of its views read the processor's rings and meters.
void DetachedGraphWindow::runTickWork (const std::function<void()>& work)
{
    // The local copy of the pointer keeps the gate alive until run returns, even if the work
    // deletes this window and its member with it.
    std::shared_ptr<DeferredWorkGate> (gate)->run (work);
}

// As the editor's, the window's whole paint counts as paced work. The framework skips the window's own
// paint where the opaque host covers it, so the host opens the count too.
void DetachedGraphWindow::paint (juce::Graphics& g)
{
    paintCost.begin();
    IXENMeterWindow::paint (g);
}

void DetachedGraphWindow::paintOverChildren (juce::Graphics& g)
{
    IXENMeterWindow::paintOverChildren (g);
    // The count closes after the children and the base's overlay are painted, so it covers the
    // whole window.
    paintCost.end();
}

// Once its instance is going, the window holds no point: no mouse event reaches it or any view inside it.
bool DetachedGraphWindow::hitTest (int x, int y)
{
    return ! gate->isClosing() && IXENMeterWindow::hitTest (x, y);
}

void DetachedGraphWindow::visibilityChanged()
{
    // The parameter change below can lead back to close. The raised depth makes close retire the
    // window instead of deleting it while this method still runs.
    const CallbackScope scope (callbackDepth);
    juce::DocumentWindow::visibilityChanged();
    setViewActive (isVisible());
    if (! isVisible() && onParameterChange)
    {
        // A copy is called, because close clears onParameterChange through detachFromProcessor and
        // would destroy the function while it runs.
        auto callback = onParameterChange;
        gate->run ([&] { callback (spec.buttonParameter, false); });
    }
}

void DetachedGraphWindow::closeButtonPressed()
{
    // Posted rather than run here, since onClose may delete the window while the click on its
    // button is still being handled.
    MessageThreadCall::post (*this, [] (DetachedGraphWindow& self)
    {
        // onClose can delete the window, and with it the function and the gate pointer, so both
        // are held as copies during the call.
        if (auto close = self.onClose)
            std::shared_ptr<DeferredWorkGate> (self.gate)->run (close);
    });
}
} // namespace IXENWindowing
