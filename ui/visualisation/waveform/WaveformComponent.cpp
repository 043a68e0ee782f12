/*
 * Draws a scrolling waveform history with a dB axis, peak callouts and a row of controls. New data
 * enters in drainRings, which feeds the model from the ring buffers, pushes the view state to the
 * child views and ends in repaintIfChanged. There a change that merely adds columns scrolls the
 * layer image and repaints the touched rows, while other changes repaint the view. Painting is
 * split between the view itself and a plot surface lying between the plot's rounded corners, and
 * both draw from the same cached images. These images are rebuilt when a stored key, size, colour
 * or generation number no longer matches, so whatever alters the picture must reach one of those.
 */
#include "ui/visualisation/waveform/WaveformComponent.h"

#include "platform/pacing/MessageThreadCall.h"
#include "ui/constants/TemplateConstantsV2.h"
#include "ui/locale/LocaleManager.h"
#include "ui/locale/LocaleStrings.h"
#include "ui/locale/TooltipStrings.h"
#include "ui/theme/ThemeManager.h"
#include "ui/visualisation/graphs/AxisLabelThinning.h"
#include "ui/painting/VisibleImagePart.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace
{
namespace C = TemplateConstantsV2;

// The same origin as the integer 65 and 40 in plotArea. The plot keeps 10 pixels free at the right
// and 30 at the bottom, hence the 75 and 70 subtracted elsewhere: a view of 400 by 300 has a plot
// of 325 by 230.
constexpr float plotLeft = 65.0f, plotTop = 40.0f;

// The cast picks JUCE's overload for alpha from 0 to 255; the other one takes a float from 0 to 1.
// The colour's own alpha is replaced, not scaled.
juce::Colour withAlphaByte (juce::Colour c, int alpha) { return c.withAlpha ((juce::uint8) alpha); }

// Both ends are clamped before the cast, since converting a float outside the byte's range is
// undefined. In between it rounds to the nearest value: 0.85 gives 216.75 and so 217.
juce::uint8 opacityByte (float f)
{
    if (f <= 0.0f)
        return 0;
    if (f >= 1.0f)
        return 0xFF;
    return (juce::uint8) std::nearbyint (f * 255.0f);
}

// At most 15 pixels, and never more than half the shorter side, so two corners cannot overlap: a
// box of 100 by 20 gets 10.
float cornerRadius (float w, float h) { return std::min (15.0f, 0.5f * std::min (w, h)); }

void reduceClipToRoundedBounds (juce::Graphics& g, juce::Rectangle<float> bounds)
{
    // The clip stays on the context after the return, so callers save the graphics state first or
    // draw into a context they throw away.
    juce::Path clip;
    clip.addRoundedRectangle (bounds, cornerRadius (bounds.getWidth(), bounds.getHeight()));
    g.reduceClipRegion (clip);
}

juce::ColourGradient borderGradient (juce::Point<float> from, juce::Point<float> to)
{
    // The end colours sit at the two points given, normally opposite corners, and the stops at 8%
    // and 87% keep the main change of colour between them.
    juce::ColourGradient border (C::RoundedPanel::BORDER_GRADIENT_1, from, C::RoundedPanel::BORDER_GRADIENT_4, to, false);
    border.addColour (0.08, C::RoundedPanel::BORDER_GRADIENT_2);
    border.addColour (0.87, C::RoundedPanel::BORDER_GRADIENT_3);
    return border;
}
} // namespace

// The range slider gets its limits, its default and its optional attachment before it is listened
// to, and its value is then read once, so slider and model start from the same floor. The ticks
// start near the end, after the callbacks and children they rely on are in place.
WaveformComponent::WaveformComponent (ConsumerMode consumerMode, juce::AudioProcessorValueTreeState* state)
    : valueTreeState (state),
      mode (consumerMode),
      model (consumerMode == ConsumerMode::editor ? WaveformHistoryModel::Flavour::editor : WaveformHistoryModel::Flavour::window)
{
    LocaleManager::getInstance().addLocaleListener (this);
    Theme::ThemeManager::getInstance().addChangeListener (this);
    // The peak table is filled through this callback; drainRings itself drives the model and hands
    // the table no columns.
    model.onColumnClosed = [this] (float peakDb) { peakTable.pushColumn (peakDb); };

    // This slider is a holder for a value and is not meant to be seen: it is fully transparent,
    // ignores the mouse and is added without being made visible. The wheel over the axis and the
    // parameter both act through it, and sliderValueChanged carries the result to the model.
    rangeSlider.setSliderStyle (juce::Slider::LinearVertical);
    rangeSlider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    rangeSlider.setRange (0.0, 9.0, 0.01);
    rangeSlider.setValue (2.0, juce::dontSendNotification);
    rangeSlider.setAlpha (0.0f);
    rangeSlider.setInterceptsMouseClicks (false, false);
    addChildComponent (rangeSlider);
    // Without a state or without this parameter no attachment is made, and the slider still works
    // with its local value.
    if (state != nullptr && state->getParameter ("waveform_y_range") != nullptr)
        rangeAttachment = std::make_unique<RelayedSliderAttachment> (*state, "waveform_y_range", rangeSlider);
    rangeSlider.addListener (this);
    // Setting the value above sent no notification, so the model's floor has to be set here by
    // hand.
    model.setFloorDb (WaveformYAxis::valueToFloor (rangeSlider.getValue()));

    peakTable.setValueTreeState (state);
    addAndMakeVisible (peakTable);

    yAxisZone.onWheel = [this] (const juce::MouseWheelDetails& wheel)
    {
        // The asynchronous notification brings the new value to sliderValueChanged later on the
        // message thread, and several quick wheel steps can share one callback.
        rangeSlider.setValue (WaveformYAxis::wheelValue (rangeSlider.getValue(), wheel.deltaY), juce::sendNotificationAsync);
    };
    yAxisZone.onHoverChanged = [this] (bool hovered)
    {
        // Compared first, so repeated reports of the same hover state cost no repaint.
        if (hovered != yAxisHovered)
        {
            yAxisHovered = hovered;
            repaint();
        }
    };
    addAndMakeVisible (yAxisZone);

    for (auto* b : { &inputButton, &outputButton, &gainReductionButton })
    {
        b->setFontHeight (12.0f);
        b->setClickingTogglesState (true);
        addAndMakeVisible (*b);
    }
    // These defaults hold where no parameter is bound: output, gain reduction and graph on, input
    // off. They are set before any attachment exists.
    outputButton.setToggleState (true, juce::dontSendNotification);
    gainReductionButton.setToggleState (true, juce::dontSendNotification);
    graphToggle.setToggleState (true, juce::dontSendNotification);
    graphToggle.addListener (this);
    addAndMakeVisible (graphToggle);
    if (state != nullptr)
    {
        const std::array<std::pair<const char*, juce::Button*>, 4> bindings { std::pair<const char*, juce::Button*> { "waveformInputRaw", &inputButton },
                                                                              { "waveformOutput", &outputButton },
                                                                              { "waveformGainReduction", &gainReductionButton },
                                                                              { "waveformON", &graphToggle } };
        // A parameter missing from the state leaves its button unbound but usable.
        for (const auto& [id, button] : bindings)
            if (state->getParameter (id) != nullptr)
                buttonAttachments.push_back (std::make_unique<RelayedButtonAttachment> (*state, id, *button));
    }
    // JUCE calls onStateChange for hovering and pressing too, not just for a toggle. Going through
    // repaintIfChanged drops those calls, because its key holds the toggle states alone.
    for (auto* b : { &inputButton, &outputButton, &gainReductionButton })
        b->onStateChange = [this] { repaintIfChanged(); };

    // The toolbar's callbacks share one pattern: change the model, let pushViewState bring the
    // table, overlay and toolbar into line with it, then repaint. Reset differs, as it is posted.
    transportToolbar.onPauseToggled = [this] (bool shouldPause)
    {
        model.setPaused (shouldPause);
        pushViewState();
        repaint();
    };
    transportToolbar.onStepBack = [this] { model.stepBack(); pushViewState(); repaint(); };
    transportToolbar.onStepForward = [this] { model.stepForward(); pushViewState(); repaint(); };
    transportToolbar.onZoomIn = [this] { model.zoomIn(); pushViewState(); repaint(); };
    transportToolbar.onZoomOut = [this] { model.zoomOut(); pushViewState(); repaint(); };
    transportToolbar.onReset = [this] { resetWaveformData(); };
    transportToolbar.setPaused (false);
    transportToolbar.setForwardEnabled (false);
    addAndMakeVisible (transportToolbar);
    // With true, the events of nested children arrive here as well. The destructor removes this
    // listener again.
    addMouseListener (this, true);

    // The surface is added hidden; updatePlotSurface gives it bounds and shows it once the view is
    // large enough and the graph is on.
    plotSurface.onPaint = [this] (juce::Graphics& g) { paintPlotSurface (g); };
    addChildComponent (plotSurface);
    setOpaque (false);
    drainTick.start (4);
    scrollCheckTick.start (8);
    // Gives the buttons their first texts and tooltips, which were not set above.
    localeChanged();
}

WaveformComponent::~WaveformComponent()
{
    // The links to the outside and the ticks go first, so nothing calls into a view that is half
    // destroyed.
    LocaleManager::getInstance().removeLocaleListener (this);
    Theme::ThemeManager::getInstance().removeChangeListener (this);
    drainTick.stop();
    scrollCheckTick.stop();
    removeMouseListener (this);
    if (adaptOverlay != nullptr)
        adaptOverlay->getControlStripPanel().removeComponentListener (this);
    rangeSlider.removeListener (this);
    graphToggle.removeListener (this);
    // The attachments were given references to the buttons and the slider, so they are released
    // while those controls still exist, whatever the order of the members.
    buttonAttachments.clear();
    rangeAttachment.reset();
}

HorizontalButton& WaveformComponent::getLayerButton (int index) noexcept
{
    // An index other than 0 or 1, even one out of range, yields the gain reduction button.
    return index == 0 ? inputButton : index == 1 ? outputButton : gainReductionButton;
}

// Builds the adaptive overlay once, as soon as both the parameter state and the adapt ring are
// there. The ring arrives through setRings, so this may happen long after construction, and what
// the view already knows has to be handed over here.
void WaveformComponent::ensureOverlayComponents()
{
    if (adaptOverlay != nullptr || valueTreeState == nullptr || adaptRing == nullptr)
        return;
    // The callback may be run after the view is gone; the SafePointer is then null and the call
    // does nothing.
    juce::Component::SafePointer<WaveformComponent> safe (this);
    adaptOverlay = std::make_unique<WaveformAdaptTimelineOverlay> (*valueTreeState, adaptRing, adaptCursor(), [safe]
    {
        if (safe != nullptr && safe->onLevelingRestart)
            safe->onLevelingRestart();
    });
    adaptOverlay->onPictureChanged = [this] { repaint(); };
    // setSampleRate passes on a rate when it changes, so an overlay made after that moment would
    // miss the current one.
    if (sampleRate.load() > 0.0)
        adaptOverlay->setSampleRate (sampleRate.load());
    adaptOverlay->setViewState (model.getClampedVisibleSeconds(), model.isPaused(), std::max (0.0, model.getScrollOffsetSeconds()));
    adaptOverlay->setGraphEnabled (graphToggle.getToggleState());
    addAndMakeVisible (*adaptOverlay);
    // The overlay covers the whole view and has to lie beneath the buttons, table and toolbar.
    adaptOverlay->toBack();
    // The overlay's control strip takes rows from the plot, so its moves, resizes and changes of
    // visibility must reach plotMayHaveMoved.
    adaptOverlay->getControlStripPanel().addComponentListener (this);
    // Gives the overlay its bounds and lays the plot out again around the strip.
    resized();
}

void WaveformComponent::changeListenerCallback (juce::ChangeBroadcaster* broadcaster)
{
    if (broadcaster == &Theme::ThemeManager::getInstance())
        refreshThemeColours();
}

void WaveformComponent::buttonClicked (juce::Button* button)
{
    // The three layer buttons do not come this way; they act through onStateChange. A toggle made
    // while the view has no parent is skipped here and picked up by drainRings.
    if (button != &graphToggle || getParentComponent() == nullptr)
        return;
    if (adaptOverlay != nullptr)
        adaptOverlay->setGraphEnabled (graphToggle.getToggleState());
    updatePlotSurface();
    repaint();
}

void WaveformComponent::localeChanged()
{
    // Without a parameter state there is no language to look up, so the English literal is used.
    const auto text = [this] (const char* const* table, const char* literal)
    {
        return valueTreeState != nullptr ? LocaleStrings::getLocalizedText (table, *valueTreeState) : juce::String (literal);
    };
    const std::array<std::pair<HorizontalButton*, juce::String>, 3> texts {
        std::pair<HorizontalButton*, juce::String> { &inputButton, text (LocaleStrings::waveformcontainer_input_short, "IN") },
        { &outputButton, text (LocaleStrings::waveformcontainer_output_short, "OUT") },
        { &gainReductionButton, text (LocaleStrings::waveformcontainer_gain_reduction_short, "GR") }
    };
    for (const auto& [button, label] : texts)
    {
        // Unchanged labels are left alone, which spares the buttons a repaint.
        if (button->getButtonText() != label)
        {
            button->setStateTexts (label, label);
            button->setButtonText (label);
            button->repaint();
        }
    }
    if (showsTooltips() && valueTreeState != nullptr)
    {
        inputButton.setTooltip (TooltipStrings::getTooltipText (TooltipStrings::waveform_input, *valueTreeState));
        outputButton.setTooltip (TooltipStrings::getTooltipText (TooltipStrings::waveform_output, *valueTreeState));
        gainReductionButton.setTooltip (TooltipStrings::getTooltipText (TooltipStrings::waveform_gain_reduction, *valueTreeState));
        graphToggle.setTooltip (TooltipStrings::getTooltipText (TooltipStrings::waveform_graph, *valueTreeState));
    }
    repaint();
}

// A drag counts as hovering, even when the pointer has left the view, so the toolbar does not fade
// out under a running gesture. The toolbar is told when the state flips, not on each call.
void WaveformComponent::updateHover()
{
    const auto over = isMouseOver (true) || juce::Desktop::getInstance().getMainMouseSource().isDragging();
    if (over == mouseOverView)
        return;
    mouseOverView = over;
    transportToolbar.setTargetAlpha (over ? 1.0f : 0.0f);
}

// Both read positions jump to the write position, so the view starts with new data instead of
// working through what was written before. Either pointer may be null.
void WaveformComponent::setRings (SharedVisualization::SharedWaveformBuffer* waveform, SharedVisualization::SharedAdaptTimelineBuffer* adapt)
{
    waveformRing = waveform;
    adaptRing = adapt;
    if (waveformRing != nullptr)
        waveformRing->skipToWrite (waveformCursor());
    if (adaptRing != nullptr)
        adaptRing->skipToWrite (adaptCursor());
    // The adapt ring may have been the last thing the overlay was waiting for.
    ensureOverlayComponents();
}

// The negated comparison also rejects NaN, which fails any comparison, and isfinite rejects
// infinity. Zero and negative rates are ignored, so the last good rate stays in force.
void WaveformComponent::setSampleRate (double rate)
{
    // The graph panel hands the rate over on every one of its ticks: only a new rate changes anything.
    if (! (rate > 0.0) || ! std::isfinite (rate) || rate == sampleRate.load())
        return;
    sampleRate.store (rate);
    if (adaptOverlay != nullptr)
        adaptOverlay->setSampleRate (rate);
    peakTable.setViewState (model.getClampedVisibleSeconds(), model.isPaused(), model.getScrollOffsetSeconds());
    // Columns per second are frames per second divided by the frames gathered into one column.
    peakTable.setColumnRate (rate / WaveformHistoryModel::framesPerColumn);
    peakTable.repaintTable();
}

void WaveformComponent::setViewEnabled (bool on)
{
    // exchange stores the new state and returns the old one, so a repeated call neither restarts
    // the ticks nor skips any data.
    if (enabled.exchange (on) == on)
        return;
    if (on)
    {
        // Nothing was drained while the view was off, so the backlog is skipped. The column in
        // progress is then restarted, because what follows the gap does not continue what came
        // before it.
        if (waveformRing != nullptr)
            waveformRing->skipToWrite (waveformCursor());
        if (adaptRing != nullptr)
            adaptRing->skipToWrite (adaptCursor());
        model.restartColumn();
        drainTick.start (4);
        scrollCheckTick.start (8);
    }
    else
    {
        drainTick.stop();
        scrollCheckTick.stop();
    }
}

// One tick of the view. The sample rate comes first, as column rates depend on it; then samples go
// into the model, the scroll limits and child views follow, and the repaint is decided last, once
// the state is complete. With the graph off it returns before reading the rings.
void WaveformComponent::drainRings()
{
    if (getParentComponent() == nullptr || ! enabled.load())
        return;

    setSampleRate (currentSampleRate());
    if (adaptOverlay != nullptr)
        adaptOverlay->setGraphEnabled (graphToggle.getToggleState());
    // Catches what buttonClicked left undone, such as a toggle changed while the view had no
    // parent. At 76 by 71 the plot is one pixel wide and, without the control strip, one pixel
    // high.
    if (plotSurface.isVisible() != (graphToggle.getToggleState() && getWidth() >= 76 && getHeight() >= 71))
        updatePlotSurface();
    if (! graphToggle.getToggleState())
        return;

    if (readyToDrain())
    {
        // While paused no samples are taken in, but the limits, view state and callouts below are
        // still brought up to date.
        if (! model.isPaused() && waveformRing != nullptr)
        {
            // Lets the model advance the overlay's timeline as it takes in waveform samples, so
            // both move in step. It stays empty without an overlay, and the adapt ring is then
            // withheld too.
            WaveformHistoryModel::AdaptSampleSink sink;
            if (adaptOverlay != nullptr)
                sink = [overlay = adaptOverlay.get()] (bool hasSample, const SharedVisualization::AdaptSample& sample)
                { overlay->advanceOneWaveformSample (hasSample, sample); };
            model.drain (*waveformRing, waveformCursor(), adaptOverlay != nullptr ? adaptRing : nullptr, adaptCursor(), sink);
        }

        const auto cps = getColumnRate();
        // The limits come before pushViewState, which reads the largest scroll offset to decide
        // whether the forward button is enabled.
        model.updateScrollLimits (cps);
        pushViewState();
        model.updatePeakCallouts (cps);
    }
    repaintIfChanged();
}

// Compares all that shapes the picture with what was last shown. Equal means no work; new columns
// alone take the cheap scroll path within the frame budget; any other difference repaints the
// view.
void WaveformComponent::repaintIfChanged()
{
    // One bit for each toggle: with output, gain reduction and graph on and input off, the value
    // is 2 + 4 + 8 = 14.
    const auto layers = (inputButton.getToggleState() ? 1 : 0) | (outputButton.getToggleState() ? 2 : 0)
                        | (gainReductionButton.getToggleState() ? 4 : 0) | (graphToggle.getToggleState() ? 8 : 0);
    const PictureKey key { model.getCount(), model.getVisibleSeconds(), model.getScrollOffsetSeconds(), model.isPaused(), model.getFloorDb(), layers };
    if (key == lastPicture)
    {
        scrollRepaintDeferred = false;
        return;
    }
    const auto onlyColumns = key.columns != lastPicture.columns && key.visibleSeconds == lastPicture.visibleSeconds
                             && key.scrollOffsetSeconds == lastPicture.scrollOffsetSeconds && key.paused == lastPicture.paused
                             && key.floorDb == lastPicture.floorDb && key.layers == lastPicture.layers;
    // When the budget allows no step now, lastPicture stays as it was. The difference is therefore
    // still there on the next call, and checkDeferredScroll makes sure one follows.
    if (onlyColumns && ! frameBudget.mayStep())
    {
        scrollRepaintDeferred = true;
        return;
    }
    scrollRepaintDeferred = false;
    // Recorded only once the change is really being shown; storing it before the budget check
    // would lose a deferred step.
    lastPicture = key;
    if (onlyColumns)
    {
        showNewColumns();
        return;
    }
    // Anything else may move the whole view. Only the tick scrolls the picture on (a paint would not know
    // what else to repaint), so a jump ahead, as when the view runs again after a pause, is taken here.
    if (layerScale > 0.0f && ! layerImage.isEmpty())
        updateLayerImage (layerGeometry (layerScale));
    repaint();
}

// Scrolls the layer image by the new columns and repaints just the rows that differ, plus the
// places the callouts left and reached. It falls back to the whole plot when there is no image to
// scroll or the image was redrawn in full.
void WaveformComponent::showNewColumns()
{
    const FrameBudget::Step counted { frameBudget };
    const auto plot = plotArea();
    // Holds the whole plot until a smaller area is worked out, so the early returns leave it
    // correct.
    lastFrameArea = plot;
    if (! (layerScale > 0.0f) || layerImage.isEmpty() || ! plotSurface.isVisible())
    {
        repaint (plot);
        return;
    }
    // This must be taken before updateLayerImage, which replaces the callouts shown. The area now
    // is where the old chips have to be wiped; the one added afterwards is where the new ones
    // appear.
    auto area = calloutArea();
    const auto fullRedraws = layerImage.getFullRedraws();
    updateLayerImage (layerGeometry (layerScale));
    // A full redraw may have changed any row, so a list of changed rows would not be enough.
    if (layerImage.getFullRedraws() != fullRedraws)
    {
        repaint (plot);
        return;
    }
    area.add (calloutArea());
    // Image rows to the view's rows, rounded outwards (a row more either side at a fractional scale).
    const auto pad = juce::approximatelyEqual (layerScale, std::round (layerScale)) ? 0 : 1;
    for (const auto rows : layerImage.rowsChangedByLastUpdate())
    {
        // At a scale of 1.5 with the plot at 40, image rows 30 to 45 become 60 to 70, and the
        // padding of one widens them to 59 to 71. Rounding inwards would leave stale pixels at the
        // edges.
        const auto top = (int) std::floor ((float) plot.getY() + (float) rows.getStart() / layerScale) - pad;
        const auto bottom = (int) std::ceil ((float) plot.getY() + (float) rows.getEnd() / layerScale) + pad;
        area.add (plot.withTop (top).withBottom (bottom));
    }
    // The overlay reports its scrolling part in its own coordinates; getLocalArea turns them into
    // this view's.
    if (adaptOverlay != nullptr)
        area.add (adaptOverlay->getLocalArea (this, adaptOverlay->scrollingArea()));
    // Padding and chips can reach past the plot. Consolidating merges adjoining rectangles, so
    // fewer repaints are issued.
    area.clipTo (plot);
    area.consolidate();
    lastFrameArea = area;
    for (const auto& r : area)
        repaint (r);
}

// Gathers everything the layer image depends on. Both the tick and the paint build it here, so
// they agree on whether the image is current.
WaveformLayerImage::Geometry WaveformComponent::layerGeometry (float scale) const
{
    const auto pw = (float) getWidth() - 75.0f, ph = (float) plotArea().getHeight();
    const auto cps = getColumnRate();
    WaveformLayerImage::Geometry geometry;
    geometry.width = juce::roundToInt (pw * scale);
    geometry.height = juce::roundToInt (ph * scale);
    geometry.scale = scale;
    // Image pixels for one column: a view 875 wide has a plot of 800, which is 1600 pixels at
    // scale 2; with 8 seconds visible at 100 columns a second that makes 1600 / 800 = 2. Without a
    // known rate it falls back to 1 and avoids dividing by zero.
    geometry.pixelsPerColumn = cps > 0.0 ? (double) geometry.width / (model.getClampedVisibleSeconds() * cps) : 1.0;
    // The scroll offset counts only while paused; a running view ends at the newest column. Paused
    // 1.5 seconds back at 100 columns a second, a model with 1000 columns shows 999 - 150 = 849 as
    // its last. With no columns yet the index is -1.
    const auto offsetColumns = model.isPaused() && cps > 0.0 ? std::max (0, juce::roundToInt (model.getScrollOffsetSeconds() * cps)) : 0;
    geometry.newestColumn = model.getCount() - 1 - offsetColumns;
    geometry.floorDb = model.getFloorDb();
    geometry.topDb = WaveformYAxis::topDb;
    geometry.input = inputButton.getToggleState();
    geometry.output = outputButton.getToggleState();
    geometry.gainReduction = gainReductionButton.getToggleState();
    // The generation numbers reveal a new theme or background even when sizes and ranges are the
    // same as before.
    geometry.themeGeneration = themeGeneration;
    geometry.background = plotBackground;
    geometry.backgroundGeneration = backgroundGeneration;
    return geometry;
}

// The callouts are copied at the moment the image moves. Painting uses this copy and not the
// model's, so chips and waveform stay at the same point in time.
void WaveformComponent::updateLayerImage (const WaveformLayerImage::Geometry& geometry)
{
    layerImage.update (model, geometry);
    shownCallouts = model.getPeakCallouts();
}

juce::Rectangle<int> WaveformComponent::plotArea() const noexcept
{
    // The strip's position is relative to the overlay, hence the overlay's own y is added below.
    // The clamp keeps the plot's bottom within the full area, so a strip that lies very high
    // leaves an empty plot and not a negative height.
    const juce::Rectangle<int> whole { 65, 40, std::max (0, getWidth() - 75), std::max (0, getHeight() - 70) };
    // The adaptive control strip lies at the foot of the plot's place: the plot takes what it leaves above it.
    if (adaptOverlay != nullptr)
        if (const auto& strip = adaptOverlay->getControlStripPanel(); strip.isVisible() && ! strip.getBounds().isEmpty())
            return whole.withBottom (std::clamp (adaptOverlay->getY() + strip.getY() - stripGap, whole.getY(), whole.getBottom()));
    return whole;
}

void WaveformComponent::componentMovedOrResized (juce::Component&, bool, bool)
{
    plotMayHaveMoved();
}

void WaveformComponent::componentVisibilityChanged (juce::Component&)
{
    plotMayHaveMoved();
}

void WaveformComponent::plotMayHaveMoved()
{
    // The strip reports moves that change nothing for the plot too; comparing with the area last
    // laid out avoids rebuilding the background for them.
    if (plotArea() == laidOutPlot)
        return;
    laidOutPlot = plotArea();
    // The static picture contains the plot's frame and axis, which depend on the plot's height.
    invalidateBackground();
    updatePlotSurface();
    repaint();
}

// Brings the peak table, overlay and toolbar into line with the model. The overlay gets an offset
// of zero while running and never a negative one.
void WaveformComponent::pushViewState()
{
    const auto paused = model.isPaused();
    const auto offset = paused ? std::max (0.0, model.getScrollOffsetSeconds()) : 0.0;
    peakTable.setViewState (model.getClampedVisibleSeconds(), paused, model.getScrollOffsetSeconds());
    if (getColumnRate() > 0.0)
        peakTable.setColumnRate (getColumnRate());
    if (adaptOverlay != nullptr)
        adaptOverlay->setViewState (model.getClampedVisibleSeconds(), paused, offset);
    // The model is the authority on pausing; the toolbar is corrected only where it differs.
    if (transportToolbar.isPaused() != paused)
        transportToolbar.setPaused (paused);
    // Stepping forward makes sense only when paused behind the newest data, with some range to
    // scroll through.
    transportToolbar.setForwardEnabled (paused && model.getScrollOffsetSeconds() > 0.0 && model.getMaxScrollOffsetSeconds() > 0.0);
}

void WaveformComponent::resetWaveformData()
{
    // The reset is posted instead of run in place. The lambda captures nothing and gets the view
    // as an argument, so it keeps no pointer to it.
    MessageThreadCall::postWhileOnParent (*this, [] (WaveformComponent& self)
    {
        self.model.reset();
        self.peakTable.reset();
        self.transportToolbar.setPaused (false);
        self.transportToolbar.setForwardEnabled (false);
        if (self.adaptOverlay != nullptr)
            self.adaptOverlay->resetTimeline();
        // Comes after the model and the overlay were reset, so the children receive the new state
        // and not the old one.
        self.pushViewState();
        self.repaint();
    });
}

// Takes up a scroll step the frame budget put off. The flag is cleared in repaintIfChanged once
// the step is shown or no longer needed.
void WaveformComponent::checkDeferredScroll()
{
    if (scrollRepaintDeferred)
        repaintIfChanged();
}

void WaveformComponent::sliderValueChanged (juce::Slider* slider)
{
    if (slider != &rangeSlider)
        return;
    // A new floor moves every dB position. The static picture notices it through staticFloorDb and
    // the layer image through its geometry, so a repaint is enough.
    model.setFloorDb (WaveformYAxis::valueToFloor (rangeSlider.getValue()));
    repaint();
}

void WaveformComponent::refreshThemeColours()
{
    // The caches learn of the theme in different ways: the static picture by this flag, the layer
    // image and the surface's side pictures by the generation number, and the edge fades by
    // comparing their colour.
    staticDirty = true;
    ++themeGeneration;
    for (auto* b : { &inputButton, &outputButton, &gainReductionButton })
        b->refreshThemeColours();
    graphToggle.refreshThemeColours();
    transportToolbar.refreshThemeColours();
    if (adaptOverlay != nullptr)
        adaptOverlay->refreshThemeColours();
    peakTable.refreshThemeColours();
    repaint();
}

void WaveformComponent::resized()
{
    const auto bounds = getLocalBounds();
    const auto W = getWidth();
    // The overlay comes first because its control strip decides the plot's height, which is read
    // at the end.
    if (adaptOverlay != nullptr)
    {
        adaptOverlay->setBounds (bounds);
        adaptOverlay->toBack();
    }
    // The peak table ends where the transport begins; where not even its folded tab fits beside the
    // transport, a narrow view leaves the table out rather than lay one over the other, and a view lower
    // than their row leaves both out.
    constexpr int transportWidth = 192, tableLeft = 65, tableRightMargin = 10, foldedTabWidth = 22, gap = 6, rowBottom = 82;
    const auto rowShown = getHeight() >= rowBottom + gap;
    // Right aligned with a margin of 10, but never left of the plot. At width 400 the transport
    // starts at 198 and the table ends at 202, leaving 127 for its tab; at 280 just 7 remain of
    // the 22 needed, so the table is hidden. It shows from a width of 295.
    const auto transportX = std::max (tableLeft, W - transportWidth - 10);
    const auto tableRight = transportX - gap + tableRightMargin;
    peakTable.setBounds (bounds.withWidth (std::max (tableRight, 0)));
    peakTable.setVisible (rowShown && tableRight - tableRightMargin - tableLeft >= foldedTabWidth);
    transportToolbar.setVisible (rowShown);
    pushViewState();
    peakTable.toFront (false);
    yAxisZone.setBounds (0, 0, 65, getHeight());
    yAxisZone.toFront (false);

    // The layer buttons sit in a centred group 275 wide: at width 400 it starts at 62, which puts
    // the input button at 135.
    const auto a = std::max (0, (W - 275) / 2);
    inputButton.setBounds (a + 73, 5, 46, 30);
    outputButton.setBounds (a + 125, 5, 54, 30);
    gainReductionButton.setBounds (a + 185, 5, 50, 30);
    // Reads the gain reduction button's right edge, so that button must already have its bounds.
    // The toggle is hidden where it would come closer than the gap.
    graphToggle.setVisible (W - 40 >= gainReductionButton.getRight() + gap);
    graphToggle.setBounds (W - 40, 5, 30, 30);
    transportToolbar.setBounds (transportX, 40, transportWidth, 38);
    transportToolbar.toFront (false);
    // The reference for plotMayHaveMoved, so a later report from the strip counts only if the plot
    // really differs from this layout.
    laidOutPlot = plotArea();
    updatePlotSurface();
}

// The surface covers the plot's full width but leaves out the rows of the rounded corners, which
// the view paints itself. A plot 230 high starting at 40 has a radius of 15, so the surface runs
// from 55 to 255.
void WaveformComponent::updatePlotSurface()
{
    const auto plot = plotArea();
    const auto inset = (int) std::ceil (cornerRadius ((float) plot.getWidth(), (float) plot.getHeight()));
    const auto inside = plot.reduced (0, inset);
    const auto shown = getWidth() >= 76 && getHeight() >= 71 && graphToggle.getToggleState() && ! inside.isEmpty();
    if (shown)
        plotSurface.setBounds (inside);
    plotSurface.setVisible (shown);
    // Puts the surface behind the overlay as well, which was sent to the back earlier.
    plotSurface.toBack();
}

// Linear from the floor at the plot's bottom to topDb at its top; a level halfway between them
// lands in the middle. Levels outside give positions beyond the plot, so callers rely on clipping.
// The floor must differ from topDb.
float WaveformComponent::yFor (float db) const noexcept
{
    const auto m = model.getFloorDb();
    const auto ph = (float) plotArea().getHeight();
    return plotTop + ph - (db - m) / (WaveformYAxis::topDb - m) * ph;
}

void WaveformComponent::paint (juce::Graphics& g)
{
    // The corner bands and the surface are pieces of one frame, with the scroll step before them.
    const FrameBudget::Paint counted { frameBudget };
    const auto plot = plotArea();
    if (plotSurface.isVisible() && plot.contains (g.getClipBounds()))
    {
        // A scroll step leaves this view only the plot's rows above and below the surface (its rounded
        // corners): each band is drawn alone, so that no clip region or path spans the plot's height.
        for (const auto& band : { plot.withBottom (plotSurface.getY()), plot.withTop (plotSurface.getBottom()) })
        {
            // Each band needs a state of its own: clip reductions add up, and the second band
            // would otherwise be cut against the first and end up empty.
            juce::Graphics::ScopedSaveState saved (g);
            if (g.reduceClipRegion (band))
                paintView (g);
        }
    }
    else
    {
        paintView (g);
    }
}

// Paints from back to front: card and frame, the axis highlight, the layers, then the callouts,
// which must stay readable above the waveform.
void WaveformComponent::paintView (juce::Graphics& g)
{
    const auto plotShown = getWidth() >= 76 && getHeight() >= 71;
    const auto layersShown = plotShown && graphToggle.getToggleState();
    updateStaticLayer (g);
    {
        juce::Graphics::ScopedSaveState saved (g);
        // The plot's inside comes from the plot image (background included); the static picture supplies
        // the card around it and the plot's rounded corners.
        if (layersShown)
            excludePlotInside (g);
        VisibleImagePart::draw (g, staticLayer, getLocalBounds().toFloat());
    }
    if (yAxisHovered && (plotShown || mode == ConsumerMode::editor))
        paintHoverHighlight (g);
    if (layersShown)
        paintLayers (g);
    if (plotShown)
        paintCallouts (g);
}

// Keeps the card and plot frame in one image at physical resolution and redraws it when the size,
// scale, floor, background key, covered state or theme changes. Both the view and the plot surface
// call it, and whichever paints first does the work.
void WaveformComponent::updateStaticLayer (juce::Graphics& g)
{
    if (getWidth() < 1 || getHeight() < 1)
        return;
    auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    // Catches zero, negative and NaN scales alike.
    if (! (scale > 0.0f))
        scale = 1.0f;
    const auto iw = std::max (1, juce::roundToInt ((float) getWidth() * scale));
    const auto ih = std::max (1, juce::roundToInt ((float) getHeight() * scale));
    const auto key = backgroundKey();
    const auto plotShown = getWidth() >= 76 && getHeight() >= 71;
    const auto plotCovered = plotShown && graphToggle.getToggleState();
    if (! staticDirty && staticLayer.isValid() && staticLayer.getWidth() == iw && staticLayer.getHeight() == ih
        && staticFloorDb == model.getFloorDb() && staticKey == key && staticPlotCovered == plotCovered)
        return;

    staticLayer = juce::Image (juce::Image::ARGB, iw, ih, true);
    {
        juce::Graphics ig (staticLayer);
        // The drawing below can then use the view's coordinates, whatever the scale of the image.
        ig.addTransform (juce::AffineTransform::scale (scale));
        // While the layers show, the plot image covers the plot's inside: nothing is drawn there.
        if (plotCovered)
            excludePlotInside (ig);
        paintCardBackground (ig, true);
        if (getWidth() >= 76 && getHeight() >= 71)
            paintPlotFrame (ig);
    }
    staticFloorDb = model.getFloorDb();
    staticKey = key;
    staticPlotCovered = plotCovered;
    staticDirty = false;
    ++backgroundRebuilds;
    // The layer image's background shows the same card and frame, so it is renewed along with
    // them.
    updatePlotBackground (scale);
}

// Removes two overlapping strips that form a cross, so that only a square of 15 pixels remains at
// each corner, the largest radius cornerRadius returns. Of a plot of 325 by 230 they take 295 by
// 230 and 325 by 200. The clip stays reduced after the return.
void WaveformComponent::excludePlotInside (juce::Graphics& g) const
{
    const auto plot = plotArea();
    g.excludeClipRegion (plot.reduced (15, 0));
    g.excludeClipRegion (plot.reduced (0, 15));
}

void WaveformComponent::updatePlotBackground (float scale)
{
    // One column of the plot's inside, clear of its rounded corners and border, over the theme's backdrop
    // colour: the plot image is opaque so that it is copied, not blended, on every frame.
    ++backgroundGeneration;
    const auto h = juce::roundToInt ((float) plotArea().getHeight() * scale);
    if (h < 1)
    {
        plotBackground = {};
        return;
    }
    // The image is not cleared, because fillAll covers all of it at once.
    plotBackground = juce::Image (juce::Image::ARGB, 1, h, false);
    juce::Graphics bg (plotBackground);
    bg.fillAll (Theme::ThemeManager::getInstance().getSeeds().backgroundBase.withAlpha (1.0f));
    // This is 20 pixels inside the plot's right edge: at width 400 the edge is at 390 and the
    // column at 370, past the 15 pixels a corner can take.
    const auto x = plotLeft + (float) getWidth() - 75.0f - 20.0f;
    // The shift comes before the scaling, so it is given in view coordinates and brings the
    // column's top to the image's origin.
    bg.addTransform (juce::AffineTransform::translation (-x, -plotTop).scaled (scale));
    paintCardBackground (bg, false);
    paintPlotFrame (bg);
}

void WaveformComponent::paintCardBackground (juce::Graphics& g, bool) const
{
    paintCard (g);
}

void WaveformComponent::paintPlotFill (juce::Graphics& g, juce::Rectangle<float> plot, float radius) const
{
    // An alpha of 0x66 is 40%, so the card's gradient shows through the plot.
    g.setColour (withAlphaByte (C::Graph::PLOT_BACKGROUND, 0x66));
    g.fillRoundedRectangle (plot, radius);
}

void WaveformComponent::paintCard (juce::Graphics& g) const
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    const auto radius = cornerRadius (w, h);
    g.setGradientFill (juce::ColourGradient (C::RoundedPanel::BG_GRADIENT_1, 0.0f, 0.0f, C::RoundedPanel::BG_GRADIENT_2, w, h, false));
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, radius);
    g.setGradientFill (borderGradient ({ 0.0f, 0.0f }, { w, h }));
    // Moving the outline in by half a pixel keeps most of the stroke inside the view. The size is
    // held at zero or above for tiny views.
    g.drawRoundedRectangle (0.5f, 0.5f, std::max (0.0f, w - 1.0f), std::max (0.0f, h - 1.0f), radius, 1.4f);
}

// Draws the plot's fill, axis labels, grid lines and outline in that order, so the outline covers
// the ends of the grid lines.
void WaveformComponent::paintPlotFrame (juce::Graphics& g) const
{
    const auto pw = (float) getWidth() - 75.0f, ph = (float) plotArea().getHeight();
    const juce::Rectangle<float> plot (plotLeft, plotTop, pw, ph);
    const auto cp = cornerRadius (pw, ph);
    paintPlotFill (g, plot, cp);

    const auto m = model.getFloorDb();
    g.setColour (withAlphaByte (C::Graph::AXIS_LABEL, 0xCC));
    g.setFont (14.0f);
    // The boxes match the text and position drawn below, so the thinning judges what will really
    // appear. Multiples of 6 get rank 0 and the rest rank 1: for a floor of -10 the labels 2, 0,
    // -2, -4, -6, -8, -10 have ranks 1, 0, 1, 1, 0, 1, 1.
    std::vector<AxisLabelThinning::Label> labels;
    for (int d = 2; (float) d >= m; d -= 2)
        labels.push_back ({ AxisLabelThinning::textBox (g.getCurrentFont(), juce::String (d) + " dB",
                                                        { 10.0f, (float) (int) yFor ((float) d) - 10.0f, 50.0f, 20.0f }, juce::Justification::right),
                            d % 6 == 0 ? 0 : 1 });
    const auto kept = AxisLabelThinning::choose (labels);
    // kept follows the order in which the labels were added, so this loop must step through the
    // same values as the one above.
    for (int d = 2, i = 0; (float) d >= m; d -= 2, ++i)
        if (kept[(size_t) i])
            g.drawText (juce::String (d) + " dB", 10, (int) yFor ((float) d) - 10, 50, 20, juce::Justification::right, true);

    {
        // The rounded clip is for the grid alone; it has to be gone before the outline is stroked,
        // or it would trim that stroke.
        juce::Graphics::ScopedSaveState saved (g);
        reduceClipToRoundedBounds (g, plot);
        // Grid lines drop the fraction of their position, as the labels and the zero line do, so
        // that all three line up.
        g.setColour (withAlphaByte (C::Graph::GRID_LINE, 0x80));
        if (getWidth() - 10 > 65)
            for (int d = 2; (float) d >= m; d -= 2)
                g.fillRect (plotLeft, (float) (int) yFor ((float) d), pw, 1.0f);
    }

    g.setGradientFill (borderGradient ({ plotLeft, plotTop }, { plotLeft + pw, plotTop + ph }));
    g.drawRoundedRectangle (plotLeft + 0.5f, plotTop + 0.5f, std::max (0.0f, pw - 1.0f), std::max (0.0f, ph - 1.0f), cp, 1.4f);
}

void WaveformComponent::paintHoverHighlight (juce::Graphics& g) const
{
    g.setColour (withAlphaByte (C::Graph::HOVER_HIGHLIGHT, 0x08));
    g.fillRect (0, 0, 65, getHeight());
    g.setColour (withAlphaByte (C::Graph::HOVER_BORDER, 0x26));
    g.drawLine (65.0f, 0.0f, 65.0f, (float) getHeight(), 0.5f);
}

// Brings the layer image up to date where that is the paint's business, draws it and puts the
// outline, zero line and fades on top. It returns false when there was nothing to draw, and
// paintPlotSurface then fills its area itself.
bool WaveformComponent::paintLayers (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto pw = (float) w - 75.0f, ph = (float) plotArea().getHeight();
    if (pw < 1.0f || ph < 1.0f)
        return false;
    auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    if (! (scale > 0.0f))
        scale = 1.0f;

    const auto geometry = layerGeometry (scale);
    // Remembered for the tick, which has no graphics context to ask for the scale.
    layerScale = scale;
    // Scroll steps are the tick's, which repaints what they change; a paint brings in anything else.
    if (! layerImage.wouldScroll (geometry))
    {
        const auto fullRedraws = layerImage.getFullRedraws();
        updateLayerImage (geometry);
        // If the image was redrawn in full during a partial paint, the parts outside the clip
        // still show the old picture and need a paint of their own.
        if (layerImage.getFullRedraws() != fullRedraws && ! g.getClipBounds().contains (plotSurface.getBounds()))
            repaint (plotArea());
    }
    if (layerImage.isEmpty())
        return false;

    juce::Graphics::ScopedSaveState saved (g);
    const juce::Rectangle<float> plot (plotLeft, plotTop, pw, ph);
    // Holds when the clip lies wholly within the surface and at least one pixel remains between
    // the two fades. With fades of 18 that takes a plot 37 wide.
    if (plotSurface.isVisible() && plotSurface.getBounds().contains (g.getClipBounds()) && pw >= 2.0f * fadeWidth (pw) + 1.0f)
    {
        // The surface's rows lie between the rounded corners: the plot clips as its rectangle, and what lies
        // over the layers at its sides (outline, zero line, fade) comes from two pictures drawn once.
        g.reduceClipRegion (plotArea());
        layerImage.draw (g, plot);
        const auto fw = fadeWidth (pw);
        if (geometry.gainReduction && w >= 76)
        {
            g.setColour (withAlphaByte (C::Graph::GR_LINE, 0x99));
            // Leaves out the fade widths, because the side pictures already contain their piece of
            // this translucent line and drawing it twice would make it stronger there.
            g.fillRect (plotLeft + fw, (float) (int) yFor (0.0f), pw - 2.0f * fw, 1.0f);
        }
        paintSurfaceSides (g, scale, geometry.gainReduction);
        return true;
    }

    // Between the rounded corners the plot's outline clips as its rectangle does, and only its top and
    // bottom edges show.
    const auto betweenCorners = plotArea().reduced ((int) std::ceil (cornerRadius (pw, ph)), 0).contains (g.getClipBounds());
    {
        // The layer's clip is lifted again before paintOverLayers, since the outline reaches
        // slightly beyond the plot.
        juce::Graphics::ScopedSaveState clipped (g);
        clipToPlot (g, betweenCorners);
        layerImage.draw (g, plot);
    }
    paintOverLayers (g, betweenCorners, geometry.gainReduction, scale);
    return true;
}

// Normally 18 pixels, but at most half the plot, so the fades do not overlap: a plot 20 wide gets
// two of 10.
float WaveformComponent::fadeWidth (float plotWidth) noexcept { return std::min (0.5f * plotWidth, 18.0f); }

void WaveformComponent::clipToPlot (juce::Graphics& g, bool asRectangle) const
{
    if (asRectangle)
        g.reduceClipRegion (plotArea());
    else
        reduceClipToRoundedBounds (g, { plotLeft, plotTop, (float) getWidth() - 75.0f, (float) plotArea().getHeight() });
}

// Strokes the outline first, then clips to the plot for the zero line and the fades. It leaves
// that clip in place, so the caller has to own the graphics state.
void WaveformComponent::paintOverLayers (juce::Graphics& g, bool betweenCorners, bool gainReduction, float scale)
{
    const auto w = getWidth();
    const auto pw = (float) w - 75.0f, ph = (float) plotArea().getHeight();
    const auto cp = cornerRadius (pw, ph);
    const auto border = borderGradient ({ plotLeft, plotTop }, { plotLeft + pw, plotTop + ph });
    const auto strokeBorder = [&]
    {
        g.setGradientFill (border);
        g.drawRoundedRectangle (plotLeft + 0.5f, plotTop + 0.5f, std::max (0.0f, pw - 1.0f), std::max (0.0f, ph - 1.0f), cp, 1.4f);
    };
    if (betweenCorners)
    {
        const auto plot = plotArea();
        // Two strips three pixels high, enough for the stroke of 1.4: a plot from 40 to 270 is
        // stroked within 39 to 42 and 268 to 271. The sides are left out, as the clip does not
        // reach them.
        for (const auto edge : { plot.withHeight (3).translated (0, -1), plot.withTop (plot.getBottom() - 2).withHeight (3) })
        {
            juce::Graphics::ScopedSaveState edgeOnly (g);
            g.reduceClipRegion (edge);
            strokeBorder();
        }
    }
    else
    {
        strokeBorder();
    }
    clipToPlot (g, betweenCorners);

    if (gainReduction && w >= 76)
    {
        g.setColour (withAlphaByte (C::Graph::GR_LINE, 0x99));
        g.fillRect (plotLeft, (float) (int) yFor (0.0f), pw, 1.0f);
    }

    if (w >= 80 && getHeight() >= 72)
        paintEdgeFades (g, pw, ph, scale);
}

// Keeps what lies over the layers at the left and right ends of the surface in two pictures, so a
// scrolling frame copies them instead of stroking the outline and blending fades again.
void WaveformComponent::paintSurfaceSides (juce::Graphics& g, float scale, bool gainReduction)
{
    const auto surface = plotSurface.getBounds();
    const auto pw = (float) getWidth() - 75.0f;
    const auto fw = fadeWidth (pw);
    const std::array<juce::Rectangle<float>, 2> sides { juce::Rectangle<float> (plotLeft, (float) surface.getY(), fw, (float) surface.getHeight()),
                                                        { plotLeft + pw - fw, (float) surface.getY(), fw, (float) surface.getHeight() } };
    // Everything painted into the pictures has to be part of this key, including the surface's
    // bounds, which follow the plot's height when the control strip changes it.
    const SidesKey key { getWidth(), getHeight(), scale, model.getFloorDb(), gainReduction, themeGeneration, surface };
    if (! (key == sidesKey) || ! surfaceSides[0].isValid())
    {
        for (size_t i = 0; i < sides.size(); ++i)
        {
            const auto& side = sides[i];
            surfaceSides[i] = juce::Image (juce::Image::ARGB, std::max (1, juce::roundToInt (side.getWidth() * scale)),
                                           std::max (1, juce::roundToInt (side.getHeight() * scale)), true);
            juce::Graphics sg (surfaceSides[i]);
            sg.addTransform (juce::AffineTransform::translation (-side.getX(), -side.getY()).scaled (scale));
            sg.reduceClipRegion (side.toNearestInt());
            // Draws the complete rounded frame, and the clip keeps this side's part of it.
            paintOverLayers (sg, false, gainReduction, scale);
        }
        sidesKey = key;
    }
    juce::Graphics::ScopedSaveState saved (g);
    // The pictures were made at the target's scale, so smoothing while copying would bring no
    // gain.
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    g.setOpacity (1.0f);
    for (size_t i = 0; i < sides.size(); ++i)
        VisibleImagePart::draw (g, surfaceSides[i], sides[i]);
}

void WaveformComponent::paintPlotSurface (juce::Graphics& g)
{
    const FrameBudget::Paint counted { frameBudget };
    // Moves the origin so that the drawing code shared with the view can go on using the view's
    // coordinates.
    g.setOrigin (-plotSurface.getPosition());
    // Needed here too, since it also renews the plot background that the layer image is built
    // from.
    updateStaticLayer (g);
    if (! paintLayers (g))
        g.fillAll (Theme::ThemeManager::getInstance().getSeeds().backgroundBase.withAlpha (1.0f));
    paintCallouts (g);
}

void WaveformComponent::paintEdgeFades (juce::Graphics& g, float pw, float ph, float scale)
{
    // Both fades are drawn once into images: a copy per frame costs less than a gradient.
    const auto fw = fadeWidth (pw);
    const auto edge = withAlphaByte (C::Graph::PLOT_BACKGROUND, 0xE6);
    const auto iw = std::max (1, juce::roundToInt (fw * scale)), ih = std::max (1, juce::roundToInt (ph * scale));
    // The right fade needs no check of its own, as both are always rebuilt together.
    if (! leftFade.isValid() || leftFade.getWidth() != iw || leftFade.getHeight() != ih || fadeColour != edge)
    {
        for (auto* fade : { &leftFade, &rightFade })
        {
            *fade = juce::Image (juce::Image::ARGB, iw, ih, true);
            juce::Graphics fg (*fade);
            // The solid end is at 0 for the left fade and at the image's full width for the right
            // one; the gradient runs to the opposite side. It ends in the same colour at zero
            // alpha, so just the strength changes along the way.
            const auto solidX = fade == &leftFade ? 0.0f : (float) iw;
            fg.setGradientFill (juce::ColourGradient (edge, solidX, 0.0f, edge.withAlpha ((juce::uint8) 0), (float) iw - solidX, 0.0f, false));
            fg.fillAll();
        }
        fadeColour = edge;
    }
    juce::Graphics::ScopedSaveState saved (g);
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    // At full strength whatever colour the zero line left in the context.
    g.setOpacity (1.0f);
    VisibleImagePart::draw (g, leftFade, { plotLeft, plotTop, fw, ph });
    VisibleImagePart::draw (g, rightFade, { plotLeft + pw - fw, plotTop, fw, ph });
}

// Works out where each callout's line and chip go. Both calloutArea and paintCallouts use it, so
// the area repainted matches what is drawn. Earlier callouts have precedence, as later chips make
// way for them.
std::vector<WaveformComponent::CalloutPlace> WaveformComponent::placeCallouts() const
{
    std::vector<CalloutPlace> places;
    const auto plot = plotArea();
    const auto pw = (float) getWidth() - 75.0f;
    // Pixels for one second: a plot 800 wide showing 8 seconds gives 100. In a view 875 wide, a
    // peak 3 seconds old then stands at 865 - 300 = 565.
    const auto q = pw / (float) model.getClampedVisibleSeconds();
    const juce::Font font (12.0f);
    // A chip keeps clear of the row of the peak table and the transport toolbar, and of the chips placed
    // before it: it moves down below them, and is left out where the plot ends first.
    const auto rowClear = transportToolbar.isVisible() ? transportToolbar.getBottom() + 2 : plot.getY();
    for (int index = 0; index < (int) shownCallouts.size(); ++index)
    {
        const auto& callout = shownCallouts[(size_t) index];
        if (! callout.active || callout.peakDb < -900.0f)
            continue;
        CalloutPlace place;
        place.index = index;
        place.x = (float) (getWidth() - 10) - (float) callout.secondsAgo * q;
        place.y = yFor (callout.peakDb);
        const auto Y = (int) std::nearbyint (place.y);
        const auto u = (place.x - plotLeft) / pw;
        if (u <= 0.1f)
        {
            // Fades the callout as it nears the left edge: full at a tenth of the plot's width,
            // half at 0.075 and gone at 0.05, where it is dropped.
            place.opacity = std::min (1.0f, (u - 0.05f) / 0.05f);
            if (place.opacity <= 0.0f)
                continue;
        }
        place.text = juce::String (callout.peakDb, 1) + " dB";
        const auto tw = (int) std::ceil (font.getStringWidthFloat (place.text));
        const auto th = (int) std::ceil (font.getHeight());
        const auto cw = tw + 8, ch = th + 4;
        // Below its peak, or above it where the plot ends too soon for the chip.
        const auto below = Y + 10 + ch <= plot.getBottom();
        // With the peak at 100 and a chip 16 high, the chip takes 110 to 126 below it, or 74 to 90
        // when it goes above.
        place.chip = { (int) std::nearbyint (place.x) - cw / 2, below ? Y + 10 : Y - 10 - ch, cw, ch };
        if (place.chip.getY() < rowClear)
            place.chip.setY (rowClear);
        // Moving below one chip may run into another, so the check repeats until a pass moves
        // nothing. It ends because a chip is only ever moved down, to clear the one it touched.
        for (auto moved = true; moved;)
        {
            moved = false;
            for (const auto& earlier : places)
                if (place.chip.intersects (earlier.chip.expanded (1)))
                {
                    place.chip.setY (earlier.chip.getBottom() + 2);
                    moved = true;
                }
        }
        // A chip dropped here is not recorded and so does not push later ones aside.
        if (place.chip.getBottom() > plot.getBottom())
            continue;
        // The line stops one pixel short of the chip, at its top edge when the chip lies below the
        // peak and at its bottom edge otherwise.
        place.lineEnd = place.chip.getY() > Y ? place.chip.getY() - 1 : place.chip.getBottom() + 1;
        place.textArea = { place.chip.getX() + 4, place.chip.getY() + 2, std::max (0, tw), std::max (0, th) };
        places.push_back (place);
    }
    return places;
}

// Errs on the large side so that scrolling leaves no traces: three pixels across for the line, and
// two around each chip for the outline, half of which falls outside the chip, and its smoothing.
juce::RectangleList<int> WaveformComponent::calloutArea() const
{
    juce::RectangleList<int> area;
    for (const auto& place : placeCallouts())
    {
        const auto top = (int) std::floor (std::min (place.y, (float) place.lineEnd)) - 1;
        const auto bottom = (int) std::ceil (std::max (place.y, (float) place.lineEnd)) + 2;
        area.add ({ (int) std::floor (place.x) - 1, top, 3, bottom - top });
        area.add (place.chip.expanded (2));
    }
    return area;
}

void WaveformComponent::paintCallouts (juce::Graphics& g)
{
    const auto pw = (float) getWidth() - 75.0f, ph = (float) plotArea().getHeight();
    juce::Graphics::ScopedSaveState saved (g);
    // Peaks beyond the axis range have positions outside the plot, and this keeps their lines and
    // chips off the rest of the card.
    g.reduceClipRegion (65, 40, (int) pw, (int) ph);
    g.setFont (juce::Font (12.0f));
    for (const auto& place : placeCallouts())
    {
        g.setColour (C::Graph::INPUT_WAVEFORM.withAlpha (opacityByte (place.opacity)));
        g.drawLine (place.x, place.y, place.x, (float) place.lineEnd, 1.0f);
        paintCalloutChip (g, place.index, place.text, place.chip, place.textArea, place.opacity);
    }
}

void WaveformComponent::paintCalloutChip (juce::Graphics& g, int, const juce::String& text, juce::Rectangle<int> chip,
                                          juce::Rectangle<int> textArea, float opacity)
{
    const auto area = chip.toFloat();
    const auto radius = cornerRadius (area.getWidth(), area.getHeight());
    // The background has 85% of the callout's own opacity, so the whole chip fades as one: at full
    // opacity its alpha is 217, at half 108.
    g.setColour (C::Graph::WAVEFORM_OVERLAY_BG.withAlpha (opacityByte (0.85f * opacity)));
    g.fillRoundedRectangle (area, radius);
    g.setColour (C::Graph::WAVEFORM_OVERLAY_BORDER.withAlpha (opacityByte (opacity)));
    g.drawRoundedRectangle (area, radius, 1.4f);
    g.setColour (C::Text::PRIMARY.withAlpha (opacityByte (opacity)));
    g.setFont (12.0f);
    g.drawText (text, textArea, juce::Justification::centred, true);
}
