/*
 * Shows the recent spectrum as a stack of curves receding in depth, over a cached grid with axes.
 * pushSample appends each finished curve to a ring of rows; advanceFrame looks for new rows or
 * changed settings, has prepareSlices turn rows into screen points and repaints the strips they
 * touch; the surface's callbacks then draw them through SliceRaster. The ring is shared under
 * historyLock, while view settings are atomics that parameterChanged may write from another
 * thread. Backdrop, axes and slices all take their geometry from makeProjection, which is what
 * keeps them aligned.
 */
#include "ui/visualisation/spectrum/SpectrogramComponent.h"

#include "ui/constants/TemplateConstantsV2.h"
#include "ui/locale/LocaleManager.h"
#include "ui/locale/LocaleStrings.h"
#include "ui/visualisation/graphs/AxisLabelThinning.h"
#include "ui/painting/VisibleImagePart.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// These tables are indexed by the value of a choice parameter, so their order and length have to
// match that parameter's list of choices.
constexpr int spectrogramHistoryTable[] { 30, 45, 60, 75, 90, 120, 150, 180, 240, 300, 360, 420, 480, 540 };
constexpr int spectrogramSliceTable[] { 40, 60, 80, 100, 120, 160, 200, 240, 280, 320, 360 };
constexpr float spectrogramFadeTable[] { 0.05f, 0.1f, 0.15f, 0.2f, 0.25f, 0.3f, 0.35f, 0.38f,
                                         0.4f, 0.45f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f };
constexpr float spectrogramIntensityTable[] { 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f };
// Rows per unit of age: 180 rows span 179 steps, exactly one unit of depth, and 360 rows about
// 2.006.
constexpr float rowsPerDepthUnit = 179.0f;
constexpr float gridFrequencies[] { 20, 50, 100, 200, 500, 1000, 5000, 10000, 20000 };
// viewKeys and viewTables are indexed by SpectralAnalyzer::ChannelView and must keep its order.
const char* const viewKeys[] { "fft_stereo", "fft_left", "fft_right", "fft_mid", "fft_sides" };
const char* const* const viewTables[] { LocaleStrings::fft_stereo, LocaleStrings::fft_left, LocaleStrings::fft_right,
                                        LocaleStrings::fft_mid, LocaleStrings::fft_sides };

template <typename T, size_t N>
T spectrogramEntry (const T (&table)[N], float value)
{
    // Rounds to the nearest entry and holds to the table's ends: in the history table 2.6 reads
    // entry 3, which is 75, and 20 reads the last, 540.
    return table[(size_t) juce::jlimit (0, (int) N - 1, juce::roundToInt (value))];
}

juce::Colour slotAt (juce::Colour c, float alpha)
{
    // Replaces the colour's own alpha instead of multiplying it. Callers that pass n / 255 get
    // exactly n.
    return c.withAlpha ((juce::uint8) (alpha <= 0.0f ? 0 : alpha >= 1.0f ? 255 : juce::roundToInt (255.0f * alpha)));
}

float viewScale (int width, int height)
{
    const auto w = (float) width, h = (float) height;
    // The tighter of the two directions decides: 680 by 250 still gives 1, as the height has not
    // grown. An empty component counts as 1.
    return (w > 0 && h > 0) ? juce::jlimit (0.8f, 1.5f, std::min (w / 340.0f, h / 250.0f)) : 1.0f;
}

juce::String frequencyText (float f)
{
    return f >= 1000 ? juce::String ((int) f / 1000) + "k" : juce::String ((int) f);
}
} // namespace

// One consistent set of geometry for a whole pass. In scene units the box is w wide, h high and
// units * depth deep; age runs from 0 at the newest row to units at the far end.
struct SpectrogramComponent::Projection
{
    juce::Rectangle<float> plot, region, box;
    // cy/sy, cp/sp and cr/sr are the cosines and sines of yaw, pitch and roll, worked out once so
    // that projecting a point needs no trigonometry.
    float w, h, units, base, floor, ceiling, cy, sy, cp, sp, cr, sr, distance, depth;
    float yaw;
    int model, placement;
    juce::Point<float> pivot;
    float pivotZ;
    // projectLocal leaves scale and offset out. makeProjection relies on that: it measures the
    // projected box first and derives both from it.
    float scale = 1.0f;
    juce::Point<float> offset;
    float font;
};

SpectrogramComponent::SpectrogramComponent (juce::AudioProcessorValueTreeState* state) : parameterTree (state)
{
    if (parameterTree != nullptr)
        parameterTreeGate = InstanceGate::of (*parameterTree);
    // Every row starts with the analyzer's current number of points, all at the floor, so the ring
    // can be indexed anywhere from the start.
    historyRows.assign ((size_t) historyCapacity, std::vector<float> ((size_t) analyzer.getNumPoints(), dbFloor));

    // The surface asks this component for its content: the first callback brings sliceFrame up to
    // date, the second draws it.
    plotSurface.onPaintStart = [this] (bool wholeSurface, float pixelScale) { prepareSurfaceFrame (wholeSurface, pixelScale); };
    plotSurface.onDrawSlices = [this] (SliceRaster& raster, float pixelScale) { drawSlices (raster, pixelScale); };
    addAndMakeVisible (plotSurface);

    titleLabel.setText (LocaleManager::getInstance().getString ("spectrogram_title"), juce::dontSendNotification);
    titleLabel.setFont (juce::Font (12.0f, juce::Font::bold));
    titleLabel.setJustificationType (juce::Justification::centred);
    titleLabel.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (titleLabel);

    for (int v = 0; v < SpectralAnalyzer::numViews; ++v)
    {
        auto& b = viewButtons[(size_t) v];
        b = std::make_unique<HorizontalButton> (viewKeys[v]);
        // A click toggles the button by itself, but onClick then sets all five states anew, so
        // clicking the selected view again cannot leave every button off.
        b->setClickingTogglesState (true);
        b->setFontHeight (12.0f);
        b->onClick = [this, v] { setSelectedView (v); };
        addAndMakeVisible (*b);
    }

    // The choices of the settings' dB Floor, which the owner binds this selector to as well.
    floorSelector.addItemList ({ "-40", "-60", "-80", "-100", "-120" }, 1);
    floorSelector.setJustificationType (juce::Justification::centred);
    // Ids start at 1 and onChange below turns one into -20 * (id + 1) dB, so id 4 is the entry
    // -100.
    floorSelector.setSelectedId (4, juce::dontSendNotification);
    floorSelector.setLookAndFeel (&floorSelectorLookAndFeel);
    // The callbacks hold this weak pointer rather than `this`: it reads as null once the component
    // is deleted, and a slider notification may arrive asynchronously.
    juce::Component::SafePointer<SpectrogramComponent> safe (this);
    floorSelector.onChange = [safe]
    {
        if (safe == nullptr || safe->getParentComponent() == nullptr)
            return;
        const auto id = safe->floorSelector.getSelectedId();
        if (id >= 1 && id <= 5)
        {
            safe->dbFloor = -20.0f * (float) (id + 1);
            safe->dbCeiling = 0.0f;
        }
        safe->repaint();
    };
    addAndMakeVisible (floorSelector);

    gridWarpSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    gridWarpSlider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    gridWarpSlider.setRange (-1.0, 1.0, 0.01);
    gridWarpSlider.setValue (0.0, juce::dontSendNotification);
    gridWarpSlider.setAlpha (1.0f);
    // The slider shows the warp but takes no mouse input itself; events over it reach this
    // component, whose mouseWheelMove sets the value.
    gridWarpSlider.setInterceptsMouseClicks (false, false);
    gridWarpSlider.onValueChange = [safe]
    {
        if (safe == nullptr)
            return;
        const auto value = (float) juce::jlimit (-1.0, 1.0, safe->gridWarpSlider.getValue());
        if (value != safe->gridWarp)
        {
            safe->gridWarp = value;
            safe->repaint();
        }
    };
    addAndMakeVisible (gridWarpSlider);

    viewButtons[0]->setToggleState (true, juce::dontSendNotification);
    refreshThemeColours();

    if (parameterTree != nullptr)
        for (auto& id : listenedParameterIds())
            if (auto* value = parameterTree->getRawParameterValue (id))
            {
                // Listening starts before the current value is read, so a change in between is not
                // lost. An id the tree does not know gives a null value and is passed over.
                parameterTree->addParameterListener (id, this);
                parameterChanged (id, value->load());
            }

    // Setting the size runs resized, which dereferences every view button and measures the title,
    // so all children have to exist by now.
    setSize (340, 250);
    setLookAndFeel (&textLookAndFeel);
    startFrames();
    LocaleManager::getInstance().addLocaleListener (this);
    localeChanged();
}

SpectrogramComponent::~SpectrogramComponent()
{
    // Frames and parameter callbacks are stopped first, as both work on the members torn down
    // after them.
    stopFrames();
    removeSpectrogramParameterListeners();
    LocaleManager::getInstance().removeLocaleListener (this);
    floorSelector.onChange = nullptr;
    gridWarpSlider.onValueChange = nullptr;
    for (auto& b : viewButtons)
        b->onClick = nullptr;
    // A component must not outlive the look-and-feel it points to, so both are detached before the
    // members are destroyed.
    floorSelector.setLookAndFeel (nullptr);
    setLookAndFeel (nullptr);
}

const juce::StringArray& SpectrogramComponent::listenedParameterIds()
{
    // The same list serves for adding and removing the listener, so each registration is matched
    // by a removal. A new id here also needs its branch in parameterChanged, which ignores those
    // it does not know.
    static const juce::StringArray ids { "spectrogram_history", "spectrogram_slices", "spectrogram_fade",
                                         "spectrogram_intensity", "spectrogram_projection", "spectrogram_placement",
                                         "spectrogram_yaw", "spectrogram_pitch", "spectrogram_roll", "spectrogram_depth",
                                         "spectrogram_perspective", "spectrogram_averaging", "spectrogram_release" };
    return ids;
}

void SpectrogramComponent::removeSpectrogramParameterListeners()
{
    if (parameterTree != nullptr)
        parameterTreeGate->run ([this]
        {
            for (auto& id : listenedParameterIds())
                parameterTree->removeParameterListener (id, this);
        });
}

void SpectrogramComponent::parameterChanged (const juce::String& id, float value)
{
    // May run on a host thread: only single atomic stores here; the tick repaints on the message thread.
    if (id == "spectrogram_history")
        historyFrames = juce::jlimit (8, historyCapacity, spectrogramEntry (spectrogramHistoryTable, value));
    else if (id == "spectrogram_slices")
        renderedSlices = juce::jlimit (40, 360, spectrogramEntry (spectrogramSliceTable, value));
    else if (id == "spectrogram_fade")
        fadeOpacity = juce::jlimit (0.05f, 1.0f, spectrogramEntry (spectrogramFadeTable, value));
    else if (id == "spectrogram_intensity")
        intensityAlpha = juce::jlimit (0.0f, 1.0f, spectrogramEntry (spectrogramIntensityTable, value));
    else if (id == "spectrogram_projection")
        projectionModel = value >= 0.5f ? True3D : Classic;
    else if (id == "spectrogram_placement")
        placementMode = juce::jlimit (0, 3, juce::roundToInt (value));
    else if (id == "spectrogram_yaw" || id == "spectrogram_pitch" || id == "spectrogram_roll" || id == "spectrogram_depth")
    {
        auto& target = id == "spectrogram_yaw" ? yaw : id == "spectrogram_pitch" ? pitch : id == "spectrogram_roll" ? roll : depth;
        target = value;
        yaw = juce::jlimit (-180.0f, 180.0f, yaw.load());
        pitch = juce::jlimit (-180.0f, 180.0f, pitch.load());
        roll = juce::jlimit (0.0f, 360.0f, roll.load());
        depth = juce::jlimit (0.0f, 540.0f, depth.load());
    }
    else if (id == "spectrogram_perspective")
        perspective = juce::jlimit (0.5f, 2.5f, value);
    else if (id == "spectrogram_averaging")
    {
        // Averaging and release shape the rows still to come and change nothing already recorded,
        // hence the return without a repaint. The analyzer ignores an index outside its table.
        analyzer.setAveragingChoice ((int) value);
        return;
    }
    else if (id == "spectrogram_release")
    {
        analyzer.setReleaseChoice ((int) value);
        return;
    }
    else
        return;
    requestRepaint();
}

void SpectrogramComponent::setSelectedView (int view)
{
    // The history holds rows of one view at a time: those already recorded stay as they were, and
    // only rows that follow come from the new view.
    selectedView = juce::jlimit (0, SpectralAnalyzer::numViews - 1, view);
    for (int v = 0; v < SpectralAnalyzer::numViews; ++v)
        viewButtons[(size_t) v]->setToggleState (v == selectedView, juce::dontSendNotification);
    repaint();
}

void SpectrogramComponent::setDbFloor (float floor)
{
    // Rows were limited to the floor in force when they arrived. Lowering it from -60 to -100 does
    // not bring back quieter detail: old silence stays at -60, which then stands at 40 percent of
    // the height.
    dbFloor = floor;
    dbCeiling = 0.0f;
    repaint();
}

void SpectrogramComponent::setPlotScales (float widthScale, float heightScale)
{
    plotWidthScale = widthScale;
    plotHeightScale = heightScale;
    repaint();
}

void SpectrogramComponent::pushSample (float left, float right)
{
    if (! analyzer.pushSample (left, right))
        return;
    const std::lock_guard<std::recursive_mutex> guard (historyLock);
    const auto& levels = analyzer.getSmoothed (juce::jlimit (0, 4, selectedView));
    const auto points = levels.size();
    if (points == 0)
        return;
    // A different number of points, as after a change of FFT size, blanks the whole ring, because
    // rows of unequal length cannot be drawn with one set of sample positions.
    if (historyRows.empty() || historyRows.front().size() != points)
        historyRows.assign ((size_t) historyCapacity, std::vector<float> (points, dbFloor));
    auto& row = historyRows[(size_t) historyWriteRow];
    row.resize (points, dbFloor);
    // Non-finite levels become the floor here, so the rows hold finite values within the range of
    // that moment.
    for (size_t j = 0; j < points; ++j)
        row[j] = std::isfinite (levels[j]) ? juce::jlimit (dbFloor, dbCeiling, levels[j]) : dbFloor;
    // The write position names the oldest row once the ring is full, and the next curve overwrites
    // it.
    historyWriteRow = (historyWriteRow + 1) % historyCapacity;
    historyFilled = std::min (historyCapacity, historyFilled + 1);
    ++rowsAppended;
}

void SpectrogramComponent::resetHistory()
{
    const std::lock_guard<std::recursive_mutex> guard (historyLock);
    historyRows.assign ((size_t) historyCapacity, std::vector<float> ((size_t) analyzer.getNumPoints(), dbFloor));
    historyWriteRow = 0;
    historyFilled = 0;
    // Counted like an append although nothing was added: readers compare this number to learn that
    // the ring has changed, and emptying it is a change.
    ++rowsAppended;
}

int64_t SpectrogramComponent::appendedRows() const
{
    const std::lock_guard<std::recursive_mutex> guard (historyLock);
    return rowsAppended;
}

int SpectrogramComponent::getHistoryFilled() const
{
    const std::lock_guard<std::recursive_mutex> guard (historyLock);
    return historyFilled;
}

std::vector<float> SpectrogramComponent::getNewestRow() const
{
    const std::lock_guard<std::recursive_mutex> guard (historyLock);
    if (historyFilled == 0)
        return {};
    // The newest row lies just before the write position; adding the capacity keeps the index
    // positive when that position is 0. The row is returned as a copy, so it can be used without
    // the lock.
    return historyRows[(size_t) ((historyWriteRow - 1 + historyCapacity) % historyCapacity)];
}

void SpectrogramComponent::setEnabled (bool shouldBeEnabled)
{
    // History is cleared on a real change alone, whereas the frame clock below is brought into
    // line on every call, even if the analyzer already had the wanted state.
    if (shouldBeEnabled != analyzer.isEnabled())
    {
        analyzer.setEnabled (shouldBeEnabled);
        resetHistory();
        repaint();
    }
    if (! shouldBeEnabled)
        stopFrames();
    else if (! areFramesRunning())
        startFrames();
}

void SpectrogramComponent::advanceFrame()
{
    // A setting (possibly changed on another thread) may move everything; new rows move only the slices,
    // and rows of silence behind rows of silence move nothing that shows.
    const auto settingChanged = repaintPending.exchange (false, std::memory_order_relaxed);
    // A changed setting is not held back by the budget. Rows held back are not lost: shownHistory
    // is still the old state, so a later tick sees the difference.
    if (! settingChanged && ! frameBudget.mayStep())
        return;
    const auto history = visibleHistoryState();
    if (! settingChanged && history == shownHistory)
        return;
    shownHistory = history;
    if (settingChanged)
    {
        // An empty key equals no real one, so the next surface paint is bound to prepare the
        // slices anew.
        sliceFrame.key = {};
        repaint();
        return;
    }
    // New rows move only the slices: the next frame is made now, and only where slices were and will be
    // is repainted.
    const FrameBudget::Step counted { frameBudget };
    const auto p = makeProjection();
    // Uses the pixel scale of the last paint, since no graphics context exists here. Preparing
    // under the same key lets that paint use this frame as it is.
    prepareSlices (p, lastPixelScale, sliceKey (p, lastPixelScale));
    // shownFootprint is what was last painted, not what was last prepared, so old slices are
    // erased even if several frames were prepared between two paints.
    repaintSliceChange (shownFootprint);
}

// Gives a value that changes exactly when the visible picture may have: the number of rows in
// view, and the append count or -1 for silence. Calls depend on one another through checkedRows,
// judgedFloor and floorRun.
std::pair<int, int64_t> SpectrogramComponent::visibleHistoryState()
{
    const std::lock_guard<std::recursive_mutex> guard (historyLock);
    // Counts the newest rows that lie on the floor, looking only at the rows that came since the last look.
    const auto fresh = (int) std::min<int64_t> (rowsAppended - checkedRows, historyFilled);
    checkedRows = rowsAppended;
    if (dbFloor != judgedFloor)
    {
        // Rows judged against another floor may show above this one: they count as sound again.
        judgedFloor = dbFloor;
        floorRun = 0;
    }
    // Goes from the oldest unseen row to the newest, so floorRun ends as the length of the silent
    // run at the newest end. After a run of 5, the rows silent, loud, silent take it to 6, 0 and
    // 1.
    for (int k = fresh; k > 0; --k)
    {
        const auto& row = historyRows[(size_t) ((historyWriteRow - k + historyCapacity) % historyCapacity)];
        const auto atFloor = std::all_of (row.begin(), row.end(), [this] (float level) { return level <= dbFloor + 0.01f; });
        floorRun = atFloor ? floorRun + 1 : 0;
    }
    floorRun = std::min (floorRun, historyFilled);

    // The view shows the newest `visible` rows; when all of them are silence, one more changes nothing.
    const auto visible = std::min ({ historyFilled, historyCapacity, historyFrames.load() });
    // With no rows at all both numbers are 0, so an empty history also counts as still.
    return { visible, floorRun >= visible ? -1 : rowsAppended };
}

juce::Rectangle<int> SpectrogramComponent::getPlotArea() const
{
    // The plot bounds have a minimum size that may reach beyond a very small component; the
    // intersection cuts that off.
    return makePlotBounds().getSmallestIntegerContainer().getIntersection (getLocalBounds());
}

void SpectrogramComponent::localeChanged()
{
    auto& locale = LocaleManager::getInstance();
    for (int v = 0; v < SpectralAnalyzer::numViews; ++v)
    {
        const auto text = parameterTree != nullptr ? LocaleStrings::getLocalizedText (viewTables[v], *parameterTree)
                                                   : locale.getString (viewKeys[v]);
        viewButtons[(size_t) v]->setStateTexts (text, text);
    }
    titleLabel.setText (locale.getString ("spectrogram_title"), juce::dontSendNotification);
    // Whether the title fits depends on the width of its text, so new text calls for a new layout.
    resized();
    repaint();
}

void SpectrogramComponent::refreshThemeColours()
{
    using namespace TemplateConstantsV2;
    for (auto& b : viewButtons)
        b->refreshThemeColours();
    titleLabel.setColour (juce::Label::textColourId, Text::PRIMARY);
    floorSelector.setColour (juce::ComboBox::backgroundColourId, Button::TRANSPARENT_BG);
    floorSelector.setColour (juce::ComboBox::textColourId, Button::TRANSPARENT_BG);
    floorSelector.setColour (juce::ComboBox::outlineColourId, Button::TRANSPARENT_BG);
    floorSelector.setColour (juce::ComboBox::arrowColourId, Text::PRIMARY);
    gridWarpSlider.setColour (juce::Slider::backgroundColourId, Graph::GRID_LINE.withAlpha ((juce::uint8) 60));
    gridWarpSlider.setColour (juce::Slider::trackColourId, Graph::GRID_LINE.withAlpha ((juce::uint8) 60));
    gridWarpSlider.setColour (juce::Slider::thumbColourId, Text::PRIMARY.withAlpha ((juce::uint8) 150));
    // The backdrop is rebuilt by this repaint without being dropped here, because its key contains
    // the theme colours it is painted with.
    repaint();
}

void SpectrogramComponent::resized()
{
    const auto w = getWidth(), h = getHeight();
    const auto s = viewScale (w, h);
    auto rnd = [] (float x) { return (int) std::nearbyint (x); };
    // The row's height drives everything in it: 22 pixels at scale 1, held to 18 to 30, and t
    // scales widths, gaps and font by the height actually reached.
    const auto b = juce::jlimit (18, 30, rnd (22 * s));
    const auto t = (float) b / 22.0f;
    const auto wide = rnd (44 * t), narrow = rnd (22 * t), gap = std::max (4, rnd (5 * t));
    const auto f = juce::jlimit (10.0f, 14.0f, 12.0f * t);

    floorSelector.setBounds (rnd (65 * s) - rnd (35 * s), 3, wide / 2, b);
    const auto x0 = std::max (rnd (65 * s) - rnd (15 * s) + 2, floorSelector.getRight());
    const auto r = rnd (10 * s) + juce::jlimit (4, 8, rnd (5 * s)) + juce::jlimit (24, 30, rnd (30 * s)) + gap;
    // At 340 by 250 the row's left part starts at 52 and the right margin is 50, so the right
    // group starts at 340 - 50 - 88 - 5 = 197. The left group with its gap ends at 155, so all
    // five buttons fit.
    const auto rightStart = w - r - 2 * wide - gap;

    // Below its minimum width the row keeps the floor and the stereo view; the single channels go first,
    // then mid and sides, rather than one button lying over another.
    const auto showChannels = x0 + wide + 2 * (gap + narrow) + gap <= rightStart;
    const auto showMidSides = x0 + wide + gap <= rightStart;
    viewButtons[0]->setBounds (x0, 3, wide, b);
    viewButtons[1]->setBounds (showChannels ? juce::Rectangle<int> (x0 + wide + gap, 3, narrow, b) : juce::Rectangle<int>());
    viewButtons[2]->setBounds (showChannels ? juce::Rectangle<int> (x0 + wide + 2 * gap + narrow, 3, narrow, b) : juce::Rectangle<int>());
    viewButtons[3]->setBounds (showMidSides ? juce::Rectangle<int> (rightStart, 3, wide, b) : juce::Rectangle<int>());
    viewButtons[4]->setBounds (showMidSides ? juce::Rectangle<int> (rightStart + wide + gap, 3, wide, b) : juce::Rectangle<int>());
    for (auto [view, shown] : { std::pair { 1, showChannels }, std::pair { 2, showChannels }, std::pair { 3, showMidSides }, std::pair { 4, showMidSides } })
        viewButtons[(size_t) view]->setVisible (shown);

    const auto x = (showChannels ? viewButtons[2]->getRight() : viewButtons[0]->getRight()) + 12;
    // What is left between the two button groups, less 12 pixels on each side. At 340 by 250 that
    // is from 162 to 185, or 23 pixels.
    const auto room = std::max (0, (showMidSides ? rightStart : w - r) - 12 - x);
    if (! juce::approximatelyEqual (titleLabel.getFont().getHeight(), f))
        titleLabel.setFont (juce::Font (f, juce::Font::bold));
    // Measured after the font was set above, as the width depends on it. A title that does not fit
    // is hidden rather than shortened.
    if (room >= (int) std::ceil (titleLabel.getFont().getStringWidthFloat (titleLabel.getText())) + 12)
    {
        titleLabel.setBounds (x, 3, room, b);
        titleLabel.setVisible (true);
        titleLabel.toFront (false);
    }
    else
    {
        titleLabel.setVisible (false);
        titleLabel.setBounds ({});
    }
    gridWarpSlider.setBounds (getWarpZone());
    plotSurface.setBounds (getPlotArea());
    // The surface covers the whole plot area, so it goes behind the controls that lie over it.
    plotSurface.toBack();
    for (auto& button : viewButtons)
        button->setFontHeight (f);

    // The plain face of the family the application draws in, asked for by name: a default font would take
    // whatever face the application's look-and-feel gives for it. Setting a different typeface empties the
    // process's typeface cache: only when the face itself changes.
    const auto family = juce::LookAndFeel::getDefaultLookAndFeel().getTypefaceForFont (juce::Font (f));
    const auto typeface = family != nullptr ? juce::Font (family->getName(), f, juce::Font::plain).getTypefacePtr() : nullptr;
    if (typeface != nullptr && (textTypeface == nullptr || textTypeface->getName() != typeface->getName()
                                || textTypeface->getStyle() != typeface->getStyle()))
    {
        textTypeface = typeface;
        textLookAndFeel.setDefaultSansSerifTypeface (typeface);
    }
}

void SpectrogramComponent::mouseMove (const juce::MouseEvent& e)
{
    const auto inside = getWarpZone().contains (e.getPosition());
    setMouseCursor (inside ? juce::MouseCursor::LeftRightResizeCursor : juce::MouseCursor::NormalCursor);
    if (inside != warpZoneHovered)
    {
        warpZoneHovered = inside;
        // The highlight is part of the cached backdrop and the hover state part of its key, so
        // entering or leaving the zone redraws that image once.
        repaint();
    }
}

void SpectrogramComponent::mouseExit (const juce::MouseEvent&)
{
    if (! warpZoneHovered)
        return;
    warpZoneHovered = false;
    setMouseCursor (juce::MouseCursor::NormalCursor);
    repaint();
}

void SpectrogramComponent::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (! getWarpZone().contains (e.getPosition()))
    {
        // Outside the zone the default handling passes the wheel on to the parent, so a scrolling
        // container still works.
        juce::Component::mouseWheelMove (e, wheel);
        return;
    }
    // A deltaY of 0.4 lowers the warp by 0.1. The new value reaches gridWarp through the slider's
    // onValueChange, later and not within this call.
    gridWarpSlider.setValue (juce::jlimit (-1.0, 1.0, gridWarpSlider.getValue() - 0.25 * wheel.deltaY),
                             juce::sendNotificationAsync);
}

// Maps a frequency to its place on the axis, 0 to 1, through two cubic pieces joined at 1000 Hz.
// The warp moves that joint and the ends stay put: 0.35 at warp 0, 0.69 at -1, and 0.05 at 1,
// where the limit holds it.
float SpectrogramComponent::frequencyFraction (float hz, float warp)
{
    if (! std::isfinite (hz) || hz <= 0.0f)
        return 0.0f;
    // Position on a plain logarithmic axis: 20 Hz gives 0, 1000 Hz gives (3 - 1.30103) / 3 =
    // 0.56632, which is k, and 20 kHz gives 1.
    const auto u = (std::log10 (juce::jlimit (20.0f, 20000.0f, hz)) - 1.30103f) / 3.0f;
    const auto m = juce::jlimit (0.05f, 0.95f, 0.35f - 0.34f * warp);
    constexpr float k = 0.56632334f, right = 0.43367666f;
    // s0 and s1 are the mean slopes of the two pieces, and g, their harmonic mean, is the slope
    // both share at the joint. At warp 0 that is 0.618, 1.499 and 0.875. Being less than twice the
    // smaller slope, g keeps the curve rising, so frequencies cannot change order on the axis.
    const auto s0 = m / k, s1 = (1.0f - m) / right, g = 2.0f * s0 * s1 / (s0 + s1);
    float value;
    if (u <= k)
    {
        const auto t = u / k;
        // Cubic Hermite form: starts at 0 with slope s0 and reaches m with slope g.
        value = (t * t * t - 2 * t * t + t) * k * s0 + (3 * t * t - 2 * t * t * t) * m + (t * t * t - t * t) * k * g;
    }
    else
    {
        const auto t = (u - k) / right;
        // Continues from m with slope g and reaches 1 with slope s1.
        value = (2 * t * t * t - 3 * t * t + 1) * m + (t * t * t - 2 * t * t + t) * right * g
              + (3 * t * t - 2 * t * t * t) + (t * t * t - t * t) * right * s1;
    }
    return std::isfinite (value) ? juce::jlimit (0.0f, 1.0f, value) : 0.0f;
}

float SpectrogramComponent::norm (const Projection& p, float level) const
{
    if (! std::isfinite (level))
        level = p.floor;
    const auto v = (juce::jlimit (p.floor, p.ceiling, level) - p.floor) / (p.ceiling - p.floor);
    // If floor and ceiling meet, the division gives NaN or infinity, which becomes 0. Otherwise
    // -50 between -100 and 0 gives 0.5.
    return std::isfinite (v) ? juce::jlimit (0.0f, 1.0f, v) : 0.0f;
}

juce::Point<float> SpectrogramComponent::projectLocal (const Projection& p, float f, float level, float age,
                                                       float* cameraDepth) const
{
    f = juce::jlimit (0.0f, 1.0f, f);
    if (p.model == Classic)
    {
        // The flat view has no camera, so age serves as the depth to sort by. Older rows are
        // simply shifted sideways by the sine of yaw and up by the sine of pitch, without getting
        // smaller.
        if (cameraDepth != nullptr)
            *cameraDepth = age;
        return { f * p.w - p.sy * p.depth * age,
                 (1.0f - norm (p, level)) * p.h - (1.0f - norm (p, p.base)) * p.h - p.sp * p.depth * age };
    }
    const auto v = rotated (p, f, norm (p, level), age);
    if (cameraDepth != nullptr)
        *cameraDepth = v.z;
    return perspectiveOf (p, v);
}

// The rotated scene point before the perspective divide: x and y about the pivot put back, z the camera depth.
SpectrogramComponent::ScenePoint SpectrogramComponent::rotated (const Projection& p, float f, float normLevel, float age) const
{
    // Taken relative to the pivot, with height measured from the base level and pointing up.
    const auto dx = f * p.w - p.pivot.x, dy = (normLevel - norm (p, p.base)) * p.h - p.pivot.y, dz = age * p.depth - p.pivotZ;
    // Yaw first, then pitch, then roll. Rotations do not commute, so swapping these lines would
    // change what each setting does to the view.
    const auto x1 = dx * p.cy - dz * p.sy, z1 = dx * p.sy + dz * p.cy;
    const auto y2 = dy * p.cp + z1 * p.sp, z2 = z1 * p.cp - dy * p.sp;
    const auto x3 = x1 * p.cr - y2 * p.sr, y3 = x1 * p.sr + y2 * p.cr;
    return { x3 + p.pivot.x, y3 + p.pivot.y, z2 + p.pivotZ };
}

juce::Point<float> SpectrogramComponent::perspectiveOf (const Projection& p, ScenePoint v) noexcept
{
    // A point one camera distance behind the origin is drawn at half size. The lower limit on the
    // divisor caps enlargement at 5 and keeps points near or behind the camera from dividing by
    // zero or flipping over.
    const auto k = p.distance / std::max (p.distance + v.z, 0.2f * p.distance);
    // The scene's y points up and the screen's down, hence the sign.
    return { v.x * k, -v.y * k };
}

juce::Point<float> SpectrogramComponent::toScreen (const Projection& p, float f, float level, float age) const
{
    // Valid once makeProjection has set scale and offset; the fitting itself has to use
    // projectLocal.
    return projectLocal (p, f, level, age) * p.scale + p.offset;
}

juce::Rectangle<float> SpectrogramComponent::makePlotBounds() const
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    // Keeps 4 pixels at the sides, 35 above and 30 below: 340 by 250 leaves 332 by 185. The inner
    // limits hold width and height to at least 1 for a component too small for these margins.
    return { 4.0f, 35.0f, std::max (w - 4.0f, 5.0f) - 4.0f, std::max (h - 30.0f, 36.0f) - 35.0f };
}

// Builds the scene at its own size, projects the box's eight corners and then fits the result into
// the region. Angles, pivot, levels and distance have to be set before the corner loop, because
// projectLocal reads them.
SpectrogramComponent::Projection SpectrogramComponent::makeProjection() const
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    const auto s = viewScale (getWidth(), getHeight());
    const auto pad = 4.0f * s;
    Projection p {};
    p.font = 12.0f * s;
    p.plot = makePlotBounds();
    // Room on the left for the level labels, growing with the font: 48 pixels at a height of 12.
    const auto room = std::max (4.0f + pad, p.font < 10.0f ? 40.0f : 48.0f * std::min (p.font, 16.0f) / 12.0f);
    p.region = { room, 35.0f + pad, std::max (0.0f, 4.0f + pad + std::max (0.0f, p.plot.getWidth() - 2 * pad) - room),
                 std::max (0.0f, p.plot.getHeight() - 2 * pad) };

    const auto frames = historyFrames.load();
    p.w = (float) std::max (1, juce::roundToInt (plotWidthScale * std::max (1.0f, w - 140.0f)));
    p.h = (float) std::max (1, juce::roundToInt (plotHeightScale * std::max (1.0f, h - 173.0f)));
    // Depth follows the chosen history length rather than the rows present, so the box does not
    // grow while the ring fills.
    p.units = frames >= 2 ? std::max (1.0f, (float) (frames - 1) / rowsPerDepthUnit) : 1.0f;
    p.floor = dbFloor;
    p.ceiling = dbCeiling;
    p.base = dbFloor;
    p.depth = depth;
    p.yaw = yaw;
    p.model = projectionModel;
    p.placement = placementMode;
    p.cy = std::cos (juce::degreesToRadians (p.yaw)); p.sy = std::sin (juce::degreesToRadians (p.yaw));
    const auto pitchRad = juce::degreesToRadians (pitch.load()), rollRad = juce::degreesToRadians (roll.load());
    p.cp = std::cos (pitchRad); p.sp = std::sin (pitchRad);
    p.cr = std::cos (rollRad); p.sr = std::sin (rollRad);
    const auto e = std::max ((p.w + p.h) / 2.0f, std::max (p.units * p.depth, 1.0f));
    // A stronger perspective brings the camera closer: 2.9 times the scene's extent e at 1, and
    // 1.16 times at 2.5. It stays beyond 1.1 e in any case.
    p.distance = std::max (2.9f * e / juce::jlimit (0.5f, 2.5f, perspective.load()), 1.1f * e);
    // Placements 0 and 1 turn the box about its middle, 2 and 3 about its front lower left corner,
    // which then keeps its place in the scene.
    const auto centred = p.placement < 2;
    p.pivot = centred ? juce::Point<float> (p.w / 2, p.h / 2) : juce::Point<float>();
    p.pivotZ = centred ? std::max (1.0f, p.units * p.depth) / 2.0f : 0.0f;

    juce::Point<float> low { std::numeric_limits<float>::max(), std::numeric_limits<float>::max() }, high = -low;
    for (int i = 0; i < 8; ++i)
    {
        // The three bits of i pick the side, the height and the depth: i = 5 is the right edge at
        // the base, at the far end.
        const auto pt = projectLocal (p, (float) (i & 1), (i & 2) ? p.ceiling : p.base, (i & 4) ? p.units : 0.0f);
        low = { std::min (low.x, pt.x), std::min (low.y, pt.y) };
        high = { std::max (high.x, pt.x), std::max (high.y, pt.y) };
    }
    // At least 1 in each direction, as the scale divides by both.
    p.box = { low.x, low.y, std::max (1.0f, high.x - low.x), std::max (1.0f, high.y - low.y) };
    p.scale = juce::jlimit (0.05f, 18.0f, std::min (p.region.getWidth() / p.box.getWidth(), p.region.getHeight() / p.box.getHeight()));
    // Centres the scaled box: half of the space left over in the region, less the box's own scaled
    // top left.
    p.offset = p.region.getPosition() + (p.region.getBottomRight() - p.region.getPosition() - p.box.getBottomRight() * p.scale
                                         + p.box.getPosition() * p.scale) / 2.0f - p.box.getPosition() * p.scale;
    return p;
}

// Lists everything the cached backdrop depends on. Anything new that paintBackground or
// paintAxesAndLabels reads has to be added, or the image would stay stale after a change. sliceKey
// builds on it, so the slices follow too.
juce::String SpectrogramComponent::backgroundKey (const Projection& p, float scale) const
{
    using namespace TemplateConstantsV2;
    juce::String key;
    key << getWidth() << ' ' << getHeight() << ' ' << scale << ' ' << p.w << ' ' << p.h << ' ' << p.units << ' '
        << p.floor << ' ' << p.ceiling << ' ' << p.yaw << ' ' << pitch.load() << ' ' << roll.load() << ' ' << p.depth << ' '
        << perspective.load() << ' ' << p.model << ' ' << p.placement << ' ' << gridWarp << ' ' << (int) warpZoneHovered << ' '
        << (int) Graph::GRID_LINE.getARGB() << ' ' << (int) Graph::PLOT_BACKGROUND.getARGB() << ' '
        << (int) Graph::VECTORSCOPE_POINT.getARGB() << ' ' << (int) Graph::HOVER_HIGHLIGHT.getARGB() << ' '
        << (int) Text::PRIMARY.getARGB() << ' ' << (textTypeface != nullptr ? textTypeface->getName() + textTypeface->getStyle() : juce::String());
    return key;
}

void SpectrogramComponent::paint (juce::Graphics& g)
{
    const auto p = makeProjection();

    // Grid, box, highlight, axes and labels change only with the size, the view or the colours: cached.
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto key = backgroundKey (p, scale);
    if (backgroundImage.isNull() || key != cachedBackgroundKey)
    {
        // Held in device pixels so that lines and text stay sharp on a scaled display; the
        // transform below lets the painting go on in component units.
        backgroundImage = juce::Image (juce::Image::ARGB, std::max (1, juce::roundToInt ((float) getWidth() * scale)),
                                       std::max (1, juce::roundToInt ((float) getHeight() * scale)), true);
        juce::Graphics bg (backgroundImage);
        bg.addTransform (juce::AffineTransform::scale (scale));
        paintBackground (bg, p);
        paintAxesAndLabels (bg, p);
        cachedBackgroundKey = key;
        ++backgroundRedraws;
    }
    VisibleImagePart::draw (g, backgroundImage, getLocalBounds().toFloat());
}

void SpectrogramComponent::paintBackground (juce::Graphics& g, const Projection& p)
{
    using namespace TemplateConstantsV2;
    {
        // The clip to the plot has to end with this block: the warp zone's highlight after it is
        // not bound to the plot.
        juce::Graphics::ScopedSaveState save (g);
        g.reduceClipRegion (p.plot.getSmallestIntegerContainer().getIntersection (getLocalBounds()));
        if (p.placement == EnvelopeGrid || p.placement == FrontGrid)
        {
            if (p.model == True3D)
            {
                juce::ColourGradient first (slotAt (Graph::PLOT_BACKGROUND, 76.0f / 255), 0, 0,
                                            slotAt (Graph::PLOT_BACKGROUND, 20.0f / 255), 1, 0, false);
                first.addColour (0.4, slotAt (Graph::VECTORSCOPE_POINT, 18.0f / 255));
                juce::ColourGradient second (slotAt (Graph::PLOT_BACKGROUND, 0.0f), 0, 0,
                                             slotAt (Graph::PLOT_BACKGROUND, 56.0f / 255), 1, 0, false);
                second.addColour (0.41, slotAt (Graph::PLOT_BACKGROUND, 0.0f));
                // The shading runs along the depth of the floor, which a flat gradient could not
                // follow in perspective. It is cut into 24 strips across the floor, each in the
                // colour of its middle.
                for (int i = 0; i < 24; ++i)
                {
                    const auto a0 = p.units * (float) i / 24.0f, a1 = p.units * (float) (i + 1) / 24.0f;
                    juce::Path strip;
                    strip.startNewSubPath (toScreen (p, 0, p.base, a0));
                    strip.lineTo (toScreen (p, 1, p.base, a0));
                    strip.lineTo (toScreen (p, 1, p.base, a1));
                    strip.lineTo (toScreen (p, 0, p.base, a1));
                    strip.closeSubPath();
                    // Counted from the far end: the front strip gets 0.979, the far one 0.021.
                    const auto t = 1.0 - ((double) i + 0.5) / 24.0;
                    g.setColour (first.getColourAtPosition (t));
                    g.fillPath (strip);
                    g.setColour (second.getColourAtPosition (t));
                    g.fillPath (strip);
                }
                juce::Path outline;
                outline.startNewSubPath (toScreen (p, 0, p.base, 0));
                outline.lineTo (toScreen (p, 1, p.base, 0));
                outline.lineTo (toScreen (p, 1, p.base, p.units));
                outline.lineTo (toScreen (p, 0, p.base, p.units));
                outline.closeSubPath();
                g.setColour (slotAt (Graph::GRID_LINE, 66.0f / 255));
                g.strokePath (outline, juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
            }
            for (int j = 0; j <= 4; ++j)
            {
                const auto a = p.units * (float) j / 4.0f;
                // The five upright grids fade with depth, from 0.42 at the front to 0.14 at the
                // far end.
                g.setColour (slotAt (Graph::GRID_LINE, 0.42f - 0.07f * (float) j));
                for (float level = 0.0f; level >= p.floor; level -= 20.0f)
                    g.drawLine ({ toScreen (p, 0, level, a), toScreen (p, 1, level, a) }, 0.8f);
                for (auto f : gridFrequencies)
                {
                    const auto x = frequencyFraction (f, gridWarp);
                    g.drawLine ({ toScreen (p, x, p.floor, a), toScreen (p, x, p.ceiling, a) }, 0.8f);
                }
            }
            g.setColour (slotAt (Graph::GRID_LINE, 82.0f / 255));
            // These lines run along the depth and tie the five grids together at each crossing of
            // frequency and level.
            for (auto f : gridFrequencies)
            {
                const auto x = frequencyFraction (f, gridWarp);
                for (float level = 0.0f; level >= p.floor; level -= 20.0f)
                    g.drawLine ({ toScreen (p, x, level, 0), toScreen (p, x, level, p.units) }, 0.65f);
            }

            juce::Path front, back;
            for (auto* face : { &front, &back })
            {
                const auto a = face == &front ? 0.0f : p.units;
                face->startNewSubPath (toScreen (p, 0, p.base, a));
                face->lineTo (toScreen (p, 1, p.base, a));
                face->lineTo (toScreen (p, 1, p.ceiling, a));
                face->lineTo (toScreen (p, 0, p.ceiling, a));
                face->closeSubPath();
            }
            auto stroke = [] (float width) { return juce::PathStrokeType (width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded); };
            g.setColour (slotAt (Graph::PLOT_BACKGROUND, 107.0f / 255));
            // A dark copy, wider and 0.9 lower, is laid down first as a shadow. Back face,
            // connecting edges and front face follow in that order, so the front ends on top.
            g.strokePath (front, stroke (2.6f), juce::AffineTransform::translation (0.0f, 0.9f));
            g.setColour (slotAt (Graph::GRID_LINE, 76.0f / 255));
            g.strokePath (back, stroke (0.9f));
            juce::Path edges;
            for (int i = 0; i < 4; ++i)
            {
                edges.startNewSubPath (toScreen (p, (float) (i & 1), (i & 2) ? p.ceiling : p.base, 0));
                edges.lineTo (toScreen (p, (float) (i & 1), (i & 2) ? p.ceiling : p.base, p.units));
            }
            g.setColour (slotAt (Graph::GRID_LINE, 102.0f / 255));
            g.strokePath (edges, stroke (0.95f));
            g.setColour (slotAt (Graph::GRID_LINE, 153.0f / 255));
            g.strokePath (front, stroke (1.2f));
        }
    }
    if (warpZoneHovered)
    {
        g.setColour (slotAt (Graph::HOVER_HIGHLIGHT, 5.0f / 255));
        g.fillRoundedRectangle (getWarpZone().toFloat(), 2.0f);
    }
}

void SpectrogramComponent::paintAxesAndLabels (juce::Graphics& g, const Projection& p)
{
    using namespace TemplateConstantsV2;
    juce::Graphics::ScopedSaveState save (g);
    // Labels stand outside the plot, so the clip reaches 72 pixels beyond it at either side and 56
    // below.
    g.reduceClipRegion (p.plot.withLeft (p.plot.getX() - 72.0f).withRight (p.plot.getRight() + 72.0f)
                            .withBottom (p.plot.getBottom() + 56.0f).getSmallestIntegerContainer());
    const auto fs = juce::jlimit (10.0f, 16.0f, p.font);
    // Distances are written for a font height of 12 and scaled to the real one: px (40) is 53 at a
    // height of 16.
    auto px = [fs] (float v) { return (int) std::nearbyint (v * fs / 12.0f); };
    const auto labelW = px (40), labelH = px (16);
    const auto text = slotAt (Text::PRIMARY, 158.0f / 255);
    // With a positive yaw the level axis stands at the far end of the left side, otherwise at the
    // front. Its labels use the same age and move with it.
    const auto sideAge = p.yaw > 0 ? p.units : 0.0f;

    juce::Path axes;
    axes.startNewSubPath (toScreen (p, 0, p.base, 0));
    axes.lineTo (toScreen (p, 1, p.base, 0));
    axes.startNewSubPath (toScreen (p, 0, p.base, sideAge));
    axes.lineTo (toScreen (p, 0, p.ceiling, sideAge));
    axes.startNewSubPath (toScreen (p, 0, p.base, 0));
    axes.lineTo (toScreen (p, 0, p.base, p.units));
    axes.startNewSubPath (toScreen (p, 1, p.base, 0));
    axes.lineTo (toScreen (p, 1, p.base, p.units));
    const juce::PathStrokeType::JointStyle curved = juce::PathStrokeType::curved;
    g.setColour (slotAt (Graph::PLOT_BACKGROUND, 107.0f / 255));
    g.strokePath (axes, juce::PathStrokeType (2.35f, curved, juce::PathStrokeType::rounded), juce::AffineTransform::translation (0.0f, 0.8f));
    g.setColour (text.withAlpha ((juce::uint8) 117));
    g.strokePath (axes, juce::PathStrokeType (1.25f, curved, juce::PathStrokeType::rounded));

    struct AxisTextLabel { int level; juce::Rectangle<int> box; };
    std::vector<AxisTextLabel> levelLabels;
    for (auto level : axisLevels (p))
    {
        const auto pt = toScreen (p, 0, (float) level, sideAge);
        // The box ends 8 pixels, at a font height of 12, left of the axis; right-justified text
        // lines up there.
        levelLabels.push_back ({ level, { (int) pt.x - px (48), (int) pt.y - labelH / 2, labelW, labelH } });
    }

    g.setFont (textTypeface != nullptr ? juce::Font (textTypeface).withHeight (fs) : juce::Font (fs));
    g.setColour (text);
    const juce::Point<float> depthPoints[] { toScreen (p, 0, p.base, p.units / 2), toScreen (p, 0, p.base, p.units) };
    const char* const depthTexts[] { "50%", "100%" };
    // With a positive yaw the far end also carries the level axis, so the depth labels move down
    // by one line and a gap.
    const auto down = p.yaw > 0 ? px (4) + labelH : 0;
    auto defaultBox = [&] (int i)
    {
        const auto pt = depthPoints[i];
        const auto x = (i == 1 && p.yaw > 0) ? (int) pt.x - labelW / 2 : (int) pt.x - px (48);
        return juce::Rectangle<int> (x, (int) pt.y - labelH / 2 + down, labelW, labelH);
    };
    // If either depth label would touch a level label, both move to the right of their points, so
    // the two stay on the same side.
    bool overlaps = false;
    for (int i = 0; i < 2; ++i)
        for (auto& l : levelLabels)
            overlaps = overlaps || defaultBox (i).intersects (l.box.expanded (2, 1));
    for (int i = 0; i < 2; ++i)
    {
        if (overlaps)
            g.drawText (depthTexts[i], juce::Rectangle<int> ((int) depthPoints[i].x + px (6), (int) depthPoints[i].y - labelH / 2 + down,
                                                             labelW, labelH), juce::Justification::centredLeft);
        else
            g.drawText (depthTexts[i], defaultBox (i),
                        (i == 1 && p.yaw > 0) ? juce::Justification::centred : juce::Justification::centredRight);
    }
    // A small or strongly warped axis crowds the low frequencies, a low plot the levels: a label that would
    // run into one already placed is left out rather than drawn over it, the decades kept first.
    std::vector<AxisLabelThinning::Label> frequencyBoxes;
    std::vector<juce::Rectangle<int>> frequencyCells;
    for (auto f : gridFrequencies)
    {
        const auto pt = toScreen (p, std::max (0.0f, frequencyFraction (f, gridWarp)), p.base, 0);
        const juce::Rectangle<int> cell ((int) pt.x - labelW / 2, (int) pt.y + px (4), labelW, labelH);
        const auto decade = f == 100.0f || f == 1000.0f || f == 10000.0f;
        // frequencyCells and frequencyBoxes are filled together and share their index with
        // gridFrequencies, which the drawing loop below relies on.
        frequencyCells.push_back (cell);
        frequencyBoxes.push_back ({ AxisLabelThinning::textBox (g.getCurrentFont(), frequencyText (f), cell.toFloat(), juce::Justification::centred),
                                    decade ? 0 : 1 });
    }
    const auto keepFrequencies = AxisLabelThinning::choose (frequencyBoxes, 4.0f);
    for (size_t i = 0; i < frequencyCells.size(); ++i)
        if (keepFrequencies[i])
            g.drawText (frequencyText (gridFrequencies[i]), frequencyCells[i], juce::Justification::centred);

    std::vector<AxisLabelThinning::Label> levelBoxes;
    for (auto& l : levelLabels)
        levelBoxes.push_back ({ AxisLabelThinning::textBox (g.getCurrentFont(), juce::String (l.level), l.box.toFloat(), juce::Justification::centredRight),
                                l.level % 40 == 0 ? 0 : 1 });
    const auto keepLevels = AxisLabelThinning::choose (levelBoxes);
    for (size_t i = 0; i < levelLabels.size(); ++i)
        if (keepLevels[i])
            g.drawText (juce::String (levelLabels[i].level), levelLabels[i].box, juce::Justification::centredRight);
}

std::vector<int> SpectrogramComponent::axisLevels (const Projection& p)
{
    std::vector<int> levels;
    // A floor of -100 gives 0, -20 and so on to -100; a floor between two steps ends at the last
    // one above it.
    for (float level = p.ceiling; level >= p.base; level -= 20.0f)
        levels.push_back ((int) level);
    return levels;
}

std::vector<int> SpectrogramComponent::getLevelAxisLabels() const
{
    return axisLevels (makeProjection());
}

// Picks which of a row's n points become vertices and where they lie on the warped axis. The
// result is kept until n, the count or the warp changes. n has to be at least 2, which
// prepareSlices checks first, as the axis position divides by n - 1.
void SpectrogramComponent::updateSampleTables (int n, int points, float warp)
{
    points = juce::jlimit (std::min (2, n), n, points);
    if (n == sampleTableN && points == sampleTablePoints && warp == sampleTableWarp)
        return;
    sampleTableN = n;
    sampleTablePoints = points;
    sampleTableWarp = warp;
    sampleBins.clear();
    sampleX.clear();
    for (int i = 0; i < points; ++i)
    {
        // Spreads the vertices evenly and rounds to the nearest index, both ends included: 3
        // vertices over 512 points take 0, 256 and 511.
        const auto b = points < 2 ? 0 : (int) (((int64_t) i * (n - 1) + (points - 1) / 2) / (points - 1));
        sampleBins.push_back (b);
        const auto e = std::min (1.0f, (float) b / (float) (n - 1));
        sampleX.push_back (frequencyFraction (20.0f * std::pow (1000.0f, e), warp));
    }
}

// Turns the history into a finished frame: device-pixel points of all slices in one vector, their
// ends, their alphas and the area they touch. The key is set before any early return, so an empty
// history also counts as prepared.
void SpectrogramComponent::prepareSlices (const Projection& p, float pixelScale, const juce::String& key)
{
    using namespace TemplateConstantsV2;
    auto& frame = sliceFrame;
    frame.key = key;
    frame.points.clear();
    frame.ends.clear();
    frame.alphas.clear();
    // One horizontal span per band of rows; the reversed limits mark a band that nothing touches
    // and let min and max widen it without a special case.
    frame.footprint.assign ((size_t) (getHeight() / footprintBand + 1), { std::numeric_limits<int>::max(), std::numeric_limits<int>::min() });
    // Only the rows the slices take are copied, under the lock; drawing happens outside it.
    int c = 0;
    const auto sliceCount = renderedSlices.load();
    {
        const std::lock_guard<std::recursive_mutex> guard (historyLock);
        frame.rows = rowsAppended;
        c = std::min ({ historyFilled, historyCapacity, historyFrames.load() });
        const auto count = std::min (sliceCount, c);
        snapshotIndex.assign ((size_t) count, 0);
        // Grows but does not shrink, so the row buffers are reused from frame to frame.
        // snapshotIndex holds the valid count.
        if (snapshotRows.size() < (size_t) count)
            snapshotRows.resize ((size_t) count);
        for (int i = 0; i < count; ++i)
        {
            // Spreads the slices over the visible rows with the oldest and the newest included:
            // 120 slices over 300 rows step by 2.51, so slice 1 takes row 3.
            const auto r = count == 1 ? (float) (c - 1) : (float) i * (float) (c - 1) / (float) (count - 1);
            const auto row = juce::jlimit (0, c - 1, (int) std::nearbyint (r));
            snapshotIndex[(size_t) i] = row;
            // The oldest visible row lies c before the write position; the added capacities keep
            // the sum positive before the remainder.
            const auto& source = historyRows[(size_t) ((historyWriteRow - c + row + 2 * historyCapacity) % historyCapacity)];
            snapshotRows[(size_t) i].assign (source.begin(), source.end());
        }
    }
    const auto count = (int) snapshotIndex.size();
    // The last slot is the newest row. Its length sets the number of points for the frame, and
    // with fewer than two there is no line to draw.
    if (count == 0 || snapshotRows[(size_t) count - 1].size() < 2)
        return;

    struct Slice { int slot; float age; float camera; juce::Point<float> anchor; };
    std::vector<Slice> slices;
    slices.reserve ((size_t) count);
    const auto mid = (p.base + p.ceiling) / 2;
    for (int i = 0; i < count; ++i)
    {
        const auto r = count == 1 ? (float) (c - 1) : (float) i * (float) (c - 1) / (float) (count - 1);
        // Taken from the unrounded position, so the slices stand at even distances although the
        // rows picked for them do not. The newest has age 0.
        const auto age = c < 2 ? 0.0f : std::max (0.0f, ((float) (c - 1) - r) / rowsPerDepthUnit);
        float camera = 0.0f;
        const auto anchor = projectLocal (p, 0.5f, mid, age, &camera) * p.scale + p.offset;
        slices.push_back ({ i, age, camera, anchor });
    }
    const auto classic = p.model == Classic;
    // Farthest first, because later lines are drawn over earlier ones. With strong rotation the
    // newest slice need not be the nearest, so the 3D view sorts by camera depth.
    std::stable_sort (slices.begin(), slices.end(), [classic] (const Slice& a, const Slice& b)
                      { return classic ? a.age > b.age : a.camera > b.camera; });

    const auto n = (int) snapshotRows[(size_t) count - 1].size();
    // The longer of the front's lower and upper edge, in component pixels, decides how many
    // vertices are worth drawing: 200 pixels take 201, or all n if the row has fewer.
    const auto edge = std::max (toScreen (p, 0, p.base, 0).getDistanceFrom (toScreen (p, 1, p.base, 0)),
                                toScreen (p, 0, p.ceiling, 0).getDistanceFrom (toScreen (p, 1, p.ceiling, 0)));
    const auto points = std::isfinite (edge) ? (juce::roundToInt (edge) > 0 ? std::min (juce::roundToInt (edge) + 1, n) : 2) : n;
    updateSampleTables (n, points, gridWarp);

    const auto boxTopLeft = p.box.getPosition() * p.scale + p.offset, boxBottomRight = p.box.getBottomRight() * p.scale + p.offset;
    const auto fadeTo = fadeOpacity.load(), intensity = intensityAlpha.load();

    const auto surfaceOrigin = plotSurface.getPosition().toFloat();
    // Shifts to the surface's origin first and scales after, since the raster's pixels start at
    // the surface's corner.
    const auto toPixels = juce::AffineTransform::translation (-surfaceOrigin).scaled (pixelScale);
    frame.gradientFrom = boxTopLeft;
    frame.gradientTo = boxBottomRight;
    bool drawnAny = false;
    juce::Point<float> lastAnchor;
    const auto bins = (int) sampleBins.size();
    const auto levelSpan = p.ceiling - p.floor;
    for (size_t si = 0; si < slices.size(); ++si)
    {
        const auto& slice = slices[si];
        const auto& row = snapshotRows[(size_t) slice.slot];
        if ((int) row.size() != n)
            continue;
        // A slice whose middle lies less than a pixel from the last one drawn is left out. The
        // last in order is exempt, so the nearest slice does not disappear.
        if (drawnAny && si + 1 < slices.size() && std::isfinite (slice.anchor.x) && std::isfinite (slice.anchor.y)
            && slice.anchor.getDistanceFrom (lastAnchor) < 1.0f)
            continue;
        // Every slice takes the front edge's points, each the peak of the row values it covers.
        slicePoints.clear();
        float peak = p.floor;
        // Within one slice the rotated point is linear in the frequency fraction and the level: three
        // projections give it for all of them.
        const auto origin = classic ? ScenePoint() : rotated (p, 0.0f, 0.0f, slice.age);
        const auto alongF = classic ? ScenePoint() : rotated (p, 1.0f, 0.0f, slice.age);
        const auto alongN = classic ? ScenePoint() : rotated (p, 0.0f, 1.0f, slice.age);
        const ScenePoint perF { alongF.x - origin.x, alongF.y - origin.y, alongF.z - origin.z };
        const ScenePoint perN { alongN.x - origin.x, alongN.y - origin.y, alongN.z - origin.z };
        // The flat projection is linear on the screen itself.
        const auto flatOrigin = classic ? toScreen (p, 0.0f, p.floor, slice.age) : juce::Point<float>();
        const auto flatF = classic ? toScreen (p, 1.0f, p.floor, slice.age) - flatOrigin : juce::Point<float>();
        const auto flatN = classic ? toScreen (p, 0.0f, p.ceiling, slice.age) - flatOrigin : juce::Point<float>();
        const auto screenAt = [&] (float f, float level)
        {
            // Must agree with norm, as the axes and grid are placed through that; it is written
            // out here because it runs for every vertex.
            auto v = std::isfinite (level) ? (juce::jlimit (p.floor, p.ceiling, level) - p.floor) / levelSpan : 0.0f;
            v = std::isfinite (v) ? juce::jlimit (0.0f, 1.0f, v) : 0.0f;
            f = juce::jlimit (0.0f, 1.0f, f);
            if (classic)
                return flatOrigin + flatF * f + flatN * v;
            return perspectiveOf (p, { origin.x + perF.x * f + perN.x * v, origin.y + perF.y * f + perN.y * v,
                                       origin.z + perF.z * f + perN.z * v }) * p.scale + p.offset;
        };
        for (int i = 0; i < bins; ++i)
        {
            const auto from = sampleBins[(size_t) i], to = i + 1 < bins ? sampleBins[(size_t) (i + 1)] : n;
            auto level = row[(size_t) from];
            // The loudest of the row's points up to the next vertex, so a narrow peak between two
            // vertices still shows.
            for (int b = from + 1; b < to; ++b)
                level = std::max (level, row[(size_t) b]);
            peak = std::max (peak, juce::jlimit (p.floor, p.ceiling, level));
            const auto pt = screenAt (sampleX[(size_t) i], level);
            // A point that is not finite is dropped and the line joins its neighbours.
            if (std::isfinite (pt.x) && std::isfinite (pt.y))
                slicePoints.push_back (pt.transformedBy (toPixels));
        }
        const auto q = juce::jlimit (0.0f, 1.0f, (peak - p.floor) / (p.ceiling - p.floor));
        const auto e = std::min (slice.age, 1.0f);
        // Falls quickly from 1 to 0.85 by age 0.08, then evenly to fadeTo at age 1, and stays
        // there for older rows. With fadeTo 0.38, age 0.54 gives 0.615.
        const auto fade = e <= 0.08f ? 1.0f - 0.15f * e / 0.08f : 0.85f + (e - 0.08f) * (fadeTo - 0.85f) / 0.92f;
        // Louder slices are more opaque, by their peak. A silent one at the front still gets 0.16,
        // and the lower limit of 0.1 keeps faded ones visible.
        const auto alpha = juce::jlimit (0.1f, 0.96f, (q * intensity + 0.16f) * fade);
        frame.points.insert (frame.points.end(), slicePoints.begin(), slicePoints.end());
        // Each end is an index into the shared points vector, and a slice starts where the one
        // before it ended; drawSlices walks them in this order.
        frame.ends.push_back (frame.points.size());
        frame.alphas.push_back (alpha);
        addToFootprint (slicePoints, 1.0f / pixelScale, surfaceOrigin);
        drawnAny = true;
        lastAnchor = slice.anchor;
    }
}

void SpectrogramComponent::addToFootprint (const std::vector<juce::Point<float>>& points, float toComponent, juce::Point<float> origin)
{
    // Two device pixels either side of a segment hold all it covers, and one more for the rounding. A run
    // of segments is counted by its bounds: a slice spans the plot, a run of them only a few pixels of it.
    constexpr size_t run = 16;
    const auto margin = 2.0f * toComponent + 1.0f;
    const auto bands = (int) sliceFrame.footprint.size();
    for (size_t start = 0; start + 1 < points.size(); start += run)
    {
        // A run of 16 segments takes 17 points: its last point is the first of the next run, so
        // the segment between runs is not missed.
        const auto end = std::min (points.size(), start + run + 1);
        auto low = points[start], high = low;
        for (auto i = start + 1; i < end; ++i)
        {
            low = { std::min (low.x, points[i].x), std::min (low.y, points[i].y) };
            high = { std::max (high.x, points[i].x), std::max (high.y, points[i].y) };
        }
        low = low * toComponent + origin;
        high = high * toComponent + origin;
        const auto left = (int) std::floor (low.x - margin), right = (int) std::ceil (high.x + margin);
        // Points above or below the component are counted in the first or last band, which keeps
        // the index within the footprint.
        const auto first = juce::jlimit (0, bands - 1, (int) std::floor ((low.y - margin) / (float) footprintBand));
        const auto last = juce::jlimit (0, bands - 1, (int) std::floor ((high.y + margin) / (float) footprintBand));
        for (auto band = first; band <= last; ++band)
        {
            auto& span = sliceFrame.footprint[(size_t) band];
            span = { std::min (span.first, left), std::max (span.second, right) };
        }
    }
}

void SpectrogramComponent::prepareSurfaceFrame (bool wholeSurface, float pixelScale)
{
    lastPixelScale = pixelScale;
    const auto p = makeProjection();
    const auto key = sliceKey (p, lastPixelScale);
    // New rows alone cause no new frame in a partial repaint: the strips being repainted were
    // chosen for the frame advanceFrame made, and newer slices would be cut off at their edges.
    // When the whole surface is painted, the newest rows can be taken.
    if (sliceFrame.key != key || (wholeSurface && sliceFrame.rows != appendedRows()))
        prepareSlices (p, lastPixelScale, key);
    // Remembered as the picture now on screen, which the next repaintSliceChange has to erase.
    shownFootprint = sliceFrame.footprint;
}

void SpectrogramComponent::drawSlices (SliceRaster& raster, float pixelScale)
{
    using namespace TemplateConstantsV2;
    if (sliceFrame.ends.empty())
        return;
    // The slices go straight into the pixels of the surface's copy of what lies beneath.
    const juce::Colour stops[] { CorePalette::ACCENT_PURPLE, CorePalette::PURPLE_VARIANT, CorePalette::WAVEFORM_PURPLE,
                                 CorePalette::PURPLE_MAGENTA, CorePalette::ACCENT_PINK, CorePalette::WAVEFORM_PINK,
                                 CorePalette::ACCENT_PINK_BRIGHT, CorePalette::HOVER_PINK };
    const double positions[] { 0.0, 0.16, 0.33, 0.5, 0.67, 0.8, 0.9, 1.0 };
    const auto toPixels = juce::AffineTransform::translation (-plotSurface.getPosition().toFloat()).scaled (pixelScale);
    {
        // The colours carry no fading of their own; each slice's alpha is given to drawPolyline
        // below. The gradient spans the projected box, so a slice's colour depends on where it
        // lies in the box and not on its level.
        juce::ColourGradient opaque (stops[0], sliceFrame.gradientFrom, stops[7], sliceFrame.gradientTo, false);
        for (int i = 1; i < 7; ++i)
            opaque.addColour (positions[i], stops[i]);
        raster.setGradient (opaque, sliceFrame.gradientFrom.transformedBy (toPixels), sliceFrame.gradientTo.transformedBy (toPixels));
    }
    size_t begin = 0;
    for (size_t i = 0; i < sliceFrame.ends.size(); ++i)
    {
        const auto end = sliceFrame.ends[i];
        // The stroke width is in component units and is scaled here, as the points already are in
        // device pixels.
        raster.drawPolyline ({ sliceFrame.points.data() + begin, end - begin }, sliceStrokeWidth * pixelScale, sliceFrame.alphas[i]);
        begin = end;
    }
}

juce::String SpectrogramComponent::sliceKey (const Projection& p, float pixelScale) const
{
    juce::String key;
    // Leaves out the append count on purpose of comparison: a differing key means a setting moved
    // the slices, while new rows are told apart through sliceFrame.rows.
    key << backgroundKey (p, pixelScale) << ' ' << historyFrames.load() << ' ' << renderedSlices.load() << ' ' << fadeOpacity.load() << ' '
        << intensityAlpha.load();
    return key;
}

void SpectrogramComponent::repaintSliceChange (const std::vector<std::pair<int, int>>& before)
{
    // Per band of rows, from the leftmost to the rightmost pixel a slice touched then or touches now; bands
    // whose spans are alike are repainted as one rectangle.
    const auto plotArea = getPlotArea();
    const auto& after = sliceFrame.footprint;
    juce::Rectangle<int> pending;
    const auto flush = [&]
    {
        // Bands are in this component's coordinates and the surface expects its own.
        if (! pending.isEmpty())
            plotSurface.repaintForSlices (pending - plotSurface.getPosition());
        pending = {};
    };
    // The two footprints may differ in length after a change of height, so the longer one sets the
    // count and the shorter is read only as far as it goes.
    for (size_t band = 0; band < std::max (before.size(), after.size()); ++band)
    {
        auto span = std::pair { std::numeric_limits<int>::max(), std::numeric_limits<int>::min() };
        for (const auto* side : { &before, &after })
            if (band < side->size())
                span = { std::min (span.first, (*side)[band].first), std::max (span.second, (*side)[band].second) };
        // A band untouched in both footprints still has its reversed limits, fails this test and
        // ends the pending rectangle.
        const auto area = span.first < span.second
                              ? juce::Rectangle<int> (span.first, (int) band * footprintBand, span.second - span.first, footprintBand).getIntersection (plotArea)
                              : juce::Rectangle<int>();
        if (area.isEmpty())
        {
            flush();
            continue;
        }
        const auto joined = pending.isEmpty() ? area : pending.getUnion (area);
        // Joined unless the common rectangle is more than a quarter larger than both parts
        // together. For bands of equal height, widths 100 and 90 join, 200 against 237.5, while
        // 100 and 20 stay apart, 200 against 150.
        if (! pending.isEmpty() && (double) joined.getWidth() * joined.getHeight() > 1.25 * ((double) pending.getWidth() * pending.getHeight() + (double) area.getWidth() * area.getHeight()))
        {
            flush();
            pending = area;
        }
        else
        {
            pending = joined;
        }
    }
    // The last rectangle has no following band to push it out.
    flush();
}
