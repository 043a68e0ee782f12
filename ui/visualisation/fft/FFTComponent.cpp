/*
 * Draws a spectrum plot for up to five views and repaints only where a curve visibly moved. A new
 * analysis frame is compared with the levels last taken into shownLevels; if the difference shows,
 * its areas are marked stale and asked for as repaints. The next paint goes through prepareFrame,
 * which rebuilds the cached grid, rim and mask when needed and composes the stale parts of
 * plotPicture. With a parent, plotSurface shows that picture over a stored copy of what lies
 * beneath; without one, the component paints it itself.
 */
#include "ui/visualisation/fft/FFTComponent.h"

#include "ui/constants/TemplateConstantsV2.h"
#include "ui/locale/LocaleCase.h"
#include "ui/locale/LocaleManager.h"
#include "ui/locale/LocaleStrings.h"
#include "ui/visualisation/graphs/AxisLabelThinning.h"
#include "ui/painting/PaintBeneath.h"
#include "ui/painting/VisibleImagePart.h"

namespace
{
// The tables for the views are read with the same index as viewButtons, shownLevels and the bits
// of shownViews: stereo, left, right, mid, sides. A reordering has to be made in all of them, and
// in the literal indices used by resized.
const char* const fftViewParameterIds[] { "stereoButton", "leftButton", "rightButton", "midButton", "sidesButton" };
const char* const fftViewTexts[] { "STEREO", "L", "R", "MID", "SIDES" };
const char* const* const fftViewTables[] { LocaleStrings::fft_stereo, LocaleStrings::fft_left, LocaleStrings::fft_right,
                                           LocaleStrings::fft_mid, LocaleStrings::fft_sides };
// The constructor subscribes to these ids and the destructor unsubscribes from the same list; an
// id added here also needs a branch in parameterChanged to have an effect.
const char* const fftListenedIds[] { "fft_averaging", "fft_attack", "fft_release" };

// The array is built anew on every call, so the colours are read as they are now; a static array
// would keep those of the first call. The view is used as an index unchecked and must be 0 to 4.
juce::Colour fftCurveColour (int view)
{
    using namespace TemplateConstantsV2::Graph;
    const juce::Colour colours[] { FFT_STEREO, FFT_LEFT, FFT_RIGHT, FFT_MID, FFT_SIDES };
    return colours[view];
}

constexpr float fftGridFrequencies[] { 20.f, 50.f, 100.f, 200.f, 500.f, 1000.f, 5000.f, 10000.f, 20000.f };

// The curve's points across the plot: one per column of pixels (plus one), each the loudest of the levels
// that fall in it.
int curveColumns (int levelCount, float plotWidth)
{
    const auto widthPx = juce::roundToInt (plotWidth);
    // With 1000 levels a plot 240 wide gets 241 points, while 100 levels give 100 points. The
    // result is at least 2 as long as levelCount is, which callers check first, because they
    // divide by the number of points minus one.
    return widthPx < 1 ? 2 : std::min (levelCount, widthPx + 1);
}

// Column j of m covers the levels from j * n / m up to, but not including, (j + 1) * n / m. With n
// = 1000 and m = 241, column 1 takes levels 4 to 7. Taking the loudest keeps a narrow peak visible
// when several levels share one column.
float columnLevel (const std::vector<float>& levels, int n, int m, int j)
{
    const auto from = (int) ((int64_t) j * n / m);
    // The lower limit keeps at least one level in the range, since max_element on an empty range
    // would return an end iterator that must not be read. The product is formed in 64 bits so that
    // it cannot overflow an int.
    const auto to = juce::jlimit (from + 1, n, (int) ((int64_t) (j + 1) * n / m));
    return *std::max_element (levels.begin() + from, levels.begin() + to);
}

// A curve's move is repainted in bands about this wide, and never more than a few dozen: a long list of
// small areas makes every image drawn under them (the cards, the background) costly to clip, and a wide
// band repaints all the heights the curves take across it.
constexpr float repaintBandWidth = 64.0f;

int repaintBands (float plotWidth)
{
    // A plot 1280 wide gives 20 bands; one 240 wide would give 3 and is raised to 8.
    return juce::jlimit (8, 40, (int) (plotWidth / repaintBandWidth));
}

float plotScale (int width, int height)
{
    const auto w = (float) width, h = (float) height;
    return (w > 0 && h > 0) ? juce::jlimit (0.8f, 1.5f, std::min (w / 340.0f, h / 250.0f)) : 1.0f;
}

// Maps 0 dB to the top edge and the floor to the bottom edge, linearly between them, and holds
// anything outside on the nearer edge. With a floor of -100 and a plot 200 high, -25 dB lies 150
// above the bottom. The floor must be below zero, as it is the divisor.
float fftLevelY (float level, float floor, juce::Rectangle<float> plot)
{
    const auto y = plot.getBottom() - (level - floor) * plot.getHeight() / (0.0f - floor);
    return juce::jlimit (plot.getY(), plot.getBottom(), y);
}
} // namespace

FFTComponent::FFTComponent (juce::AudioProcessorValueTreeState* state) : parameterTree (state)
{
    // The gate is obtained only when there is a tree, so each use of it has to sit behind the same
    // null test, as in the destructor.
    if (parameterTree != nullptr)
        parameterTreeGate = InstanceGate::of (*parameterTree);
    titleLabel.setText (getSpectrumTitleText(), juce::dontSendNotification);
    titleLabel.setJustificationType (juce::Justification::centred);
    titleLabel.setFont (juce::Font (12.0f, juce::Font::bold));
    titleLabel.setColour (juce::Label::textColourId, TemplateConstantsV2::Text::PRIMARY);
    titleLabel.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (titleLabel);
    plotSurface.onPaint = [this] (juce::Graphics& g) { paintPlotSurface (g); };
    addChildComponent (plotSurface);
    plotSurface.toBack();

    for (int v = 0; v < SpectralAnalyzer::numViews; ++v)
    {
        auto& b = viewButtons[(size_t) v];
        b = std::make_unique<HorizontalButton> (fftViewTexts[v]);
        b->setClickingTogglesState (true);
        b->setFontHeight (12.0f);
        b->setStateTexts (fftViewTexts[v], fftViewTexts[v]);
        // A click changes which curves are wanted and may change the strength of the fills, so the
        // whole picture is marked for composing and not just the strips under moved curves.
        b->onClick = [this]
        {
            markPictureStale (getPictureArea());
            repaint (getPictureArea());
        };
        addAndMakeVisible (*b);
    }

    // Item ids start at 1, and onChange turns an id into the floor by multiplying it by -20, so id
    // 3 means -60 dB. Items added, removed or reordered here must keep that relation and the
    // accepted range of 1 to 5.
    floorSelector.addItemList ({ "-20 dB", "-40 dB", "-60 dB", "-80 dB", "-100 dB" }, 1);
    floorSelector.onChange = [this]
    {
        const auto id = floorSelector.getSelectedId();
        if (id >= 1 && id <= 5)
            dbFloor = -20.0f * (float) id;
        repaint();
    };
    // No notification is sent, so onChange does not run and dbFloor keeps its initial value. The
    // attachment made further down may then select another item.
    floorSelector.setSelectedId (5, juce::dontSendNotification);
    floorSelector.setJustificationType (juce::Justification::centred);
    floorSelector.setLookAndFeel (&floorSelectorLookAndFeel);
    // This reaches through every entry of viewButtons, so it can only be called once the loop
    // above has created them.
    refreshThemeColours();
    addAndMakeVisible (floorSelector);

    if (parameterTree != nullptr)
    {
        for (int v = 0; v < SpectralAnalyzer::numViews; ++v)
            if (auto* p = parameterTree->getParameter (fftViewParameterIds[v]))
            {
                viewButtonAttachments.push_back (std::make_unique<RelayedButtonAttachment> (
                    *parameterTree, fftViewParameterIds[v], *viewButtons[(size_t) v]));
                viewButtons[(size_t) v]->setToggleState (p->getValue() > 0.5f, juce::sendNotification);
            }
        if (parameterTree->getParameter ("yAxisRange") != nullptr)
            floorSelectorAttachment = std::make_unique<RelayedComboBoxAttachment> (
                *parameterTree, "yAxisRange", floorSelector);
        for (auto* id : fftListenedIds)
            if (auto* value = parameterTree->getRawParameterValue (id))
            {
                parameterTree->addParameterListener (id, this);
                // A listener hears only of later changes, so the present value is passed on by
                // hand to bring the analyzer in line with the stored settings.
                parameterChanged (id, value->load());
            }
    }
    else
    {
        viewButtons[SpectralAnalyzer::mid]->setToggleState (true, juce::dontSendNotification);
        viewButtons[SpectralAnalyzer::sides]->setToggleState (true, juce::dontSendNotification);
    }

    // Setting the size lays the children out through resized, which uses all the buttons and the
    // selector, so it comes after they are made. localeChanged then runs the layout again, because
    // the translated title may need a different width.
    setSize (340, 250);
    LocaleManager::getInstance().addLocaleListener (this);
    localeChanged();
    repaintTick.start (repaintPeriodMs);
}

FFTComponent::~FFTComponent()
{
    // The tick and the locale listener are stopped before anything is taken apart, so that neither
    // calls into a component that is partly destroyed.
    repaintTick.stop();
    LocaleManager::getInstance().removeLocaleListener (this);
    if (parameterTree != nullptr)
        parameterTreeGate->run ([this]
        {
            for (auto* id : fftListenedIds)
                parameterTree->removeParameterListener (id, this);
        });
    // The attachments were built on the buttons and the selector, so they are released while those
    // controls still exist.
    viewButtonAttachments.clear();
    floorSelectorAttachment.reset();
    floorSelector.onChange = nullptr;
    // JUCE requires a look-and-feel to outlive its use by a component, so the selector lets go of
    // it before the members are destroyed.
    floorSelector.setLookAndFeel (nullptr);
}

juce::String FFTComponent::getSpectrumTitleText()
{
    return LocaleCase::toUpper (LocaleManager::getInstance().getString ("fft_spectrum_title"));
}

// With a parameter tree the button texts come from the language tables; without one the fixed
// English texts are used. The layout is redone at the end because resized decides from the width
// of the new title whether it fits.
void FFTComponent::localeChanged()
{
    for (int v = 0; v < SpectralAnalyzer::numViews; ++v)
    {
        const auto text = parameterTree != nullptr ? LocaleStrings::getLocalizedText (fftViewTables[v], *parameterTree)
                                                   : juce::String (fftViewTexts[v]);
        viewButtons[(size_t) v]->setStateTexts (text, text);
    }
    titleLabel.setText (getSpectrumTitleText(), juce::dontSendNotification);
    resized();
}

// Colours set on a JUCE control are stored copies, so they have to be set again after a theme
// change. The cached images need no call here: the repaint leads to prepareFrame, which notices
// changed colours through colourSignature.
void FFTComponent::refreshThemeColours()
{
    for (auto& b : viewButtons)
        b->refreshThemeColours();
    titleLabel.setColour (juce::Label::textColourId, TemplateConstantsV2::Text::PRIMARY);
    floorSelector.setColour (juce::ComboBox::backgroundColourId, TemplateConstantsV2::Button::TRANSPARENT_BG);
    floorSelector.setColour (juce::ComboBox::textColourId, TemplateConstantsV2::Button::TRANSPARENT_BG);
    floorSelector.setColour (juce::ComboBox::arrowColourId, TemplateConstantsV2::Text::PRIMARY);
    floorSelector.setColour (juce::ComboBox::outlineColourId, TemplateConstantsV2::Button::TRANSPARENT_BG);
    repaint();
}

// JUCE may call this on whichever thread changed the parameter, so it passes the value to the
// analyzer and touches no component. The value arrives as a float holding the index of the choice
// and is cut to an int; other ids are ignored.
void FFTComponent::parameterChanged (const juce::String& id, float newValue)
{
    const auto k = (int) newValue;
    if (id == "fft_averaging")
        analyzer.setAveragingChoice (k);
    else if (id == "fft_attack")
        analyzer.setAttackChoice (k);
    else if (id == "fft_release")
        analyzer.setReleaseChoice (k);
}

// The method of the same name in juce::Component is not virtual, so this one hides it: a call
// through a juce::Component pointer does not reach the analyzer or the tick.
void FFTComponent::setEnabled (bool shouldBeEnabled)
{
    if (shouldBeEnabled != analyzer.isEnabled())
    {
        analyzer.setEnabled (shouldBeEnabled);
        repaint();
    }
    if (! shouldBeEnabled)
    {
        // Switching on starts the tick again if it was stopped or ran at another period, and
        // returns it to defaultPeriodMs. A rate chosen with setRepaintRateHz therefore has to be
        // set after enabling, not before.
        repaintTick.stop();
    }
    else if (! repaintTick.isRunning() || repaintPeriodMs != defaultPeriodMs)
    {
        repaintPeriodMs = defaultPeriodMs;
        repaintTick.start (repaintPeriodMs);
    }
}

void FFTComponent::setRepaintRateHz (int hz)
{
    // Whole milliseconds: 60 Hz gives 16 ms. Zero and negative rates act as 1 Hz, which also
    // avoids a division by zero.
    repaintPeriodMs = 1000 / juce::jmax (1, hz);
    repaintTick.start (repaintPeriodMs);
}

void FFTComponent::showNewAnalysis()
{
    // Only a new analysis frame can move the curves, and only a visible move is worth a repaint: curves
    // that have settled on the floor stay put while silence keeps arriving.
    const auto frames = analyzer.getFramesAnalysed();
    // When the budget refuses, seenFrames is left as it was, so the frame still counts as new and
    // is taken at a later call or by the next paint.
    if (frames == seenFrames || ! frameBudget.mayStep())
        return;
    seenFrames = frames;
    const FrameBudget::Step counted { frameBudget };
    repaintMoves();
}

void FFTComponent::repaintMoves()
{
    juce::RectangleList<int> moved;
    if (takeCurvesIfMoved (moved))
        for (const auto& area : moved)
        {
            // Each area is noted as well as repainted: paintPlotInside treats whatever its clip
            // covers beyond the noted areas as a change beneath the plot and copies the background
            // again, which costs far more.
            askedRepaints.add (area);
            repaint (area);
        }
}

// Compares the analyzer's levels with those last taken and, if the difference would show, adds the
// areas to repaint, marks the picture stale there and takes the new levels. When it returns false
// nothing has been taken, so slow drifts add up against the old copy until they are large enough
// to show.
bool FFTComponent::takeCurvesIfMoved (juce::RectangleList<int>& moved)
{
    const auto plotHeight = getPlotBounds().getHeight();
    if (plotHeight <= 0.0f)
        return false;
    // A quarter of a pixel, in dB: a smaller move does not show.
    const auto tolerance = 0.25f * -dbFloor / plotHeight;
    auto shown = [this] (int view) { return viewButtons[(size_t) view]->getToggleState() && analyzer.hasData (view); };

    // One bit per view that is both switched on and has data; stereo with mid gives 1 + 8 = 9. A
    // different mask means a curve appears or disappears, which calls for the whole plot.
    int views = 0;
    for (int v = 0; v < SpectralAnalyzer::numViews; ++v)
        views |= shown (v) ? 1 << v : 0;
    auto whole = views != shownViews;
    auto any = false;
    // Once a move is found the levels are no longer compared, but the loop still visits the
    // remaining views, because a changed number of levels in one of them asks for the whole plot
    // instead of bands.
    for (int v = 0; v < SpectralAnalyzer::numViews && ! whole; ++v)
    {
        if (! shown (v))
            continue;
        const auto& levels = analyzer.getLevels (v);
        const auto& before = shownLevels[(size_t) v];
        if (levels.size() != before.size())
        {
            whole = true;
            break;
        }
        // The new level is clamped to the visible range, as the stored ones were when taken.
        // Movement below the floor or above 0 dB thus counts as none.
        for (size_t i = 0; i < levels.size() && ! any; ++i)
            any = std::abs (juce::jlimit (dbFloor, 0.0f, levels[i]) - before[i]) > tolerance;
    }
    if (! whole && ! any)
        return false;

    if (whole)
    {
        moved.add (getPlotArea());
        markPictureStale (getPictureArea());
    }
    else
        addMovedBands (moved);

    shownViews = views;
    // updatePicture compares this count with the one it last drew, so raising it is what makes the
    // picture receive the new curves.
    ++curvesTaken;
    // All views are copied, hidden ones too.
    for (int v = 0; v < SpectralAnalyzer::numViews; ++v)
    {
        auto& copy = shownLevels[(size_t) v];
        const auto& levels = analyzer.getLevels (v);
        copy.resize (levels.size());
        for (size_t i = 0; i < levels.size(); ++i)
            copy[i] = juce::jlimit (dbFloor, 0.0f, levels[i]);
    }
    return true;
}

void FFTComponent::addMovedBands (juce::RectangleList<int>& moved)
{
    // Per shown curve and column, the span between the curve as it is drawn and as it will be: only there can
    // its pixels change, as the fill under a curve shades by height alone. The margin holds the strokes.
    // The picture is composed again in narrow strips of these spans; the repaint takes a few bands of them,
    // each as high as the curves reached in it.
    constexpr float stripWidth = 8.0f;
    constexpr float margin = 4.0f;
    const auto plot = getPlotBounds();
    const auto bandCount = repaintBands (plot.getWidth());
    std::vector<std::vector<juce::Rectangle<int>>> bands ((size_t) bandCount);
    std::vector<float> low, high;
    for (int v = 0; v < SpectralAnalyzer::numViews; ++v)
    {
        if ((shownViews & (1 << v)) == 0)
            continue;
        const auto& levels = analyzer.getLevels (v);
        const auto& before = shownLevels[(size_t) v];
        const auto n = std::min ((int) levels.size(), analyzer.getNumPoints());
        if (n < 2 || (int) before.size() < n)
            continue;
        const auto m = curveColumns (n, plot.getWidth());
        low.resize ((size_t) m);
        high.resize ((size_t) m);
        for (int j = 0; j < m; ++j)
        {
            // The new level is clamped here as the stored one already is, so both heights follow
            // the same rule. Heights grow downwards, so low holds the upper end of the span on
            // screen and high the lower end.
            const auto now = fftLevelY (juce::jlimit (dbFloor, 0.0f, columnLevel (levels, n, m, j)), dbFloor, plot);
            const auto was = fftLevelY (columnLevel (before, n, m, j), dbFloor, plot);
            low[(size_t) j] = std::min (now, was);
            high[(size_t) j] = std::max (now, was);
        }
        const auto columnX = [&] (int j) { return plot.getX() + (float) j / (float) (m - 1) * plot.getWidth(); };
        // The span of columns from..to, with the segments to their neighbours.
        const auto span = [&] (int from, int to)
        {
            // The span starts inverted, top at the bottom edge and bottom at the top edge, so that
            // the first column visited sets both.
            auto top = plot.getBottom(), bottom = plot.getY();
            for (auto j = std::max (0, from - 1); j <= std::min (m - 1, to + 1); ++j)
            {
                top = std::min (top, low[(size_t) j]);
                bottom = std::max (bottom, high[(size_t) j]);
            }
            return juce::Rectangle<float>::leftTopRightBottom (columnX (from), top, columnX (to), bottom).expanded (margin);
        };
        // Side by side, each over whole pixels: a pixel changes only where a segment within its strokes' reach
        // moved, and the spans take the neighbouring columns for that.
        const auto columnsArea = [&] (int from, int to)
        {
            // An inner edge is the rounded position of the shared column, so one area ends exactly
            // where the next begins, with no gap or overlap. The outermost areas reach past the
            // plot by the margin to hold the ends of the strokes.
            const auto left = from == 0 ? plot.getX() - margin : std::round (columnX (from));
            const auto right = to == m - 1 ? plot.getRight() + margin : std::round (columnX (to));
            // Only the height of the span is used, since left and right are replaced. It looks two
            // columns further on each side, and span itself adds one more, so the columns from - 3
            // to to + 3 count, as far as they exist.
            return span (from - 2, to + 2).withLeft (left).withRight (right).getSmallestIntegerContainer();
        };
        // Strips about 8 points wide, whatever the spacing of the curve's points.
        const auto stripColumns = std::max (2, juce::roundToInt (stripWidth * (float) (m - 1) / plot.getWidth()));
        for (int from = 0; from < m - 1; from += stripColumns)
            markPictureStale (columnsArea (from, std::min (m - 1, from + stripColumns)));
        // Neighbouring bands share their border column: 241 points in 8 bands give 0 to 30, 30 to
        // 60 and so on up to 240. The products are taken before the division so that the last band
        // ends exactly at m - 1.
        for (int b = 0; b < bandCount; ++b)
            bands[(size_t) b].push_back (columnsArea (b * (m - 1) / bandCount, (b + 1) * (m - 1) / bandCount));
    }
    // The bands lie side by side; where two curves' spans in a band overlap they are joined, so that the list
    // stays short and no area in it overlaps another.
    for (auto& spans : bands)
    {
        // Sorted by their tops, the spans can be joined in one pass. Spans 10 to 40, 35 to 60 and
        // 80 to 90 become 10 to 60 and 80 to 90.
        std::sort (spans.begin(), spans.end(), [] (auto a, auto b) { return a.getY() < b.getY(); });
        for (size_t i = 0; i < spans.size(); ++i)
        {
            auto joined = spans[i];
            while (i + 1 < spans.size() && spans[i + 1].getY() <= joined.getBottom())
                joined = joined.getUnion (spans[++i]);
            moved.add (joined.getIntersection (getPlotArea()));
        }
    }
}

// The one source for the plot's position, shared by grid, curves, labels and moved areas. At 340
// by 250 the scale is 1, the top is 6 + 22 + 10 = 38 and the plot measures 240 by 182. In a very
// small component the width or height can be zero or negative, so callers test it before drawing.
juce::Rectangle<float> FFTComponent::getPlotBounds() const
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    const auto s = (w > 0 && h > 0) ? juce::jlimit (0.8f, 1.5f, std::min (w / 340.0f, h / 250.0f)) : 1.0f;
    const auto m6 = juce::jlimit (6.0f, 10.0f, std::round (6 * s));
    const auto m22 = juce::jlimit (20.0f, 28.0f, std::round (22 * s));
    const auto axisLine = juce::jlimit (9.0f, 14.0f, std::round (10 * s));
    const auto top = m6 + m22 + axisLine;
    return { 50.0f, top, w - 100.0f, h - top - 30.0f };
}

void FFTComponent::parentHierarchyChanged()
{
    // Without a parent nothing lies beneath the plot to copy: the view paints it itself.
    plotSurface.setVisible (getParentComponent() != nullptr);
    // The stored background belonged to the former parent, so it is dropped here and in the
    // picture, and all of the picture is composed again without it.
    if (! plotSurface.isVisible() && base.isValid())
    {
        base = {};
        plotPicture.setBase ({});
        markPictureStale (getPictureArea());
    }
}

// Lays the row out from both ends: floor, stereo and the single channels from the left, mid and
// sides from the right, with the title in what remains. At 340 by 250 the left group ends at 167
// and the right one starts at 196, which leaves 5 for the title, so it is hidden.
void FFTComponent::resized()
{
    plotSurface.setBounds (getPictureArea());
    const auto w = (float) getWidth(), h = (float) getHeight();
    const auto s = (w > 0 && h > 0) ? juce::jlimit (0.8f, 1.5f, std::min (w / 340.0f, h / 250.0f)) : 1.0f;
    const auto m6 = juce::jlimit (6, 10, juce::roundToInt (6 * s));
    const auto m22 = juce::jlimit (20, 28, juce::roundToInt (22 * s));
    const auto k = (float) m22 / 22.0f;
    const auto gap = juce::jlimit (5, 8, juce::roundToInt (6 * k));
    const auto wide = juce::roundToInt (44 * k), narrow = juce::roundToInt (22 * k);

    floorSelector.setBounds (50 - m22 / 2, m6, m22, m22);

    // Below its minimum width the row keeps the floor and the stereo view; the single channels go first,
    // then mid and sides, rather than one button lying over another.
    const auto rightStart = getWidth() - 50 - 2 * wide - gap;
    const auto leftEnd = [&] (bool withChannels) { return floorSelector.getRight() + gap + wide + (withChannels ? 2 * (narrow + gap) : 0); };
    const auto showChannels = leftEnd (true) + gap <= rightStart;
    const auto showMidSides = leftEnd (false) + gap <= rightStart;

    auto x = floorSelector.getRight() + gap;
    // A hidden button gets empty bounds and does not advance x, so the next item and the title
    // move up into its place.
    const auto placeLeft = [&] (int view, int width, bool shown)
    {
        viewButtons[(size_t) view]->setVisible (shown);
        viewButtons[(size_t) view]->setBounds (shown ? juce::Rectangle<int> (x, m6, width, m22) : juce::Rectangle<int>());
        if (shown)
            x += width + gap;
    };
    placeLeft (0, wide, true);
    placeLeft (1, narrow, showChannels);
    placeLeft (2, narrow, showChannels);
    for (auto [view, at] : { std::pair { 3, rightStart }, std::pair { 4, rightStart + wide + gap } })
    {
        viewButtons[(size_t) view]->setVisible (showMidSides);
        viewButtons[(size_t) view]->setBounds (showMidSides ? juce::Rectangle<int> (at, m6, wide, m22) : juce::Rectangle<int>());
    }

    // x already includes a gap after the last button placed; it is taken back before the title's
    // own distance of 12 is added.
    const auto left = x - gap + 12;
    const auto space = std::max (0, (showMidSides ? rightStart : getWidth() - 50) - 12 - left);
    const auto t = juce::jlimit (10.0f, 13.0f, 11.0f * k);
    titleLabel.setFont (juce::Font (t, juce::Font::bold));
    for (auto& b : viewButtons)
        b->setFontHeight (t);
    if ((int) std::ceil (titleLabel.getFont().getStringWidthFloat (titleLabel.getText())) + 12 <= space)
    {
        titleLabel.setBounds (left, m6, space, m22);
        titleLabel.setVisible (true);
    }
    else
    {
        titleLabel.setVisible (false);
        titleLabel.setBounds ({});
    }
}

juce::Font FFTComponent::axisFont() const
{
    const auto k = (float) juce::jlimit (20, 28, juce::roundToInt (22 * plotScale (getWidth(), getHeight()))) / 22.0f;
    return juce::Font (juce::jlimit (9.0f, 10.75f, 9.5f * k), juce::Font::bold);
}

std::vector<FFTComponent::AxisLabel> FFTComponent::axisLabels (juce::Rectangle<float> plot) const
{
    const auto font = axisFont();
    std::vector<AxisLabel> all;
    std::vector<AxisLabelThinning::Label> boxes;
    const auto add = [&] (juce::String text, juce::Rectangle<int> cell, juce::Justification justification, int rank)
    {
        const auto box = AxisLabelThinning::textBox (font, text, cell.toFloat(), justification);
        boxes.push_back ({ box, rank });
        all.push_back ({ std::move (text), cell, justification, box });
    };

    // The frequencies and the levels are thinned separately: the two axes never share a corner.
    for (const auto f : fftGridFrequencies)
    {
        // The range from 20 Hz to 20 kHz spans three decades, so the logarithm divided by 3 runs
        // from 0 to 1. For 200 Hz it is one third, which is 80 into a plot 240 wide. redrawImages
        // places its grid lines with the same formula, and the two must stay alike.
        const auto x = juce::roundToInt (plot.getX() + std::log10 (f / 20.0f) / 3.0f * plot.getWidth());
        const auto text = f >= 1000.0f ? juce::String ((int) f / 1000) + "k" : juce::String ((int) f);
        // The cell is centred on its line but kept inside the component. The inner maximum keeps
        // the upper limit from falling below 0 when the component is narrower than a cell.
        const auto boxX = juce::jlimit (0, std::max (0, getWidth() - 34), x - 17);
        const auto decade = f == 100.0f || f == 1000.0f || f == 10000.0f;
        add (text, { boxX, getHeight() - 25, 34, 16 }, juce::Justification::centred, decade ? 0 : 1);
    }
    const auto frequencyCount = all.size();
    for (int level = 0; (float) level >= dbFloor; level -= 20)
    {
        const auto lineY = juce::roundToInt (fftLevelY ((float) level, dbFloor, plot));
        // The cell is centred on its level line, except at the ends, where it is held inside the
        // plot: the one for 0 dB hangs below the top edge and the one for the floor stands on the
        // bottom edge.
        const auto labelY = juce::jlimit (juce::roundToInt (plot.getY()), juce::roundToInt (plot.getBottom()) - 16, lineY - 8);
        add (juce::String (level), { 6, labelY, 38, 16 }, juce::Justification::centredRight, level % 40 == 0 ? 0 : 1);
    }

    const std::vector<AxisLabelThinning::Label> frequencyBoxes (boxes.begin(), boxes.begin() + (std::ptrdiff_t) frequencyCount);
    const std::vector<AxisLabelThinning::Label> levelBoxes (boxes.begin() + (std::ptrdiff_t) frequencyCount, boxes.end());
    auto keep = AxisLabelThinning::choose (frequencyBoxes);
    const auto keepLevels = AxisLabelThinning::choose (levelBoxes);
    // The answers are joined in the order in which the labels were added, frequencies first and
    // then levels, so that keep[i] belongs to all[i].
    keep.insert (keep.end(), keepLevels.begin(), keepLevels.end());

    std::vector<AxisLabel> shown;
    for (size_t i = 0; i < all.size(); ++i)
        if (keep[i])
            shown.push_back (all[i]);
    return shown;
}

// Draws the parts that do not move into two images of the component's size in physical pixels:
// gridImage with background, lines and labels, and overlayImage with the side shading and the rim.
// The scale transform lets the drawing code keep using component coordinates.
void FFTComponent::redrawImages (float scale)
{
    using namespace TemplateConstantsV2::Graph;
    const auto plot = getPlotBounds();
    const auto radius = juce::jlimit (4.0f, 7.0f, 4.0f * plotScale (getWidth(), getHeight()));
    gridImage = juce::Image (juce::Image::ARGB, std::max (1, juce::roundToInt ((float) getWidth() * scale)),
                             std::max (1, juce::roundToInt ((float) getHeight() * scale)), true);
    juce::Graphics g (gridImage);
    g.addTransform (juce::AffineTransform::scale (scale));
    g.fillAll (PLOT_BACKGROUND.withAlpha ((juce::uint8) 20));
    juce::ColourGradient fill (PLOT_BACKGROUND.withAlpha ((juce::uint8) 87), 0, plot.getY(),
                               PLOT_BACKGROUND.withAlpha ((juce::uint8) 46), 0, plot.getBottom(), false);
    fill.addColour (0.42, FFT_STEREO.withAlpha ((juce::uint8) 20));
    g.setGradientFill (fill);
    g.fillRoundedRectangle (plot, radius);
    juce::ColourGradient glow (FFT_SIDES.withAlpha ((juce::uint8) 18), 0, plot.getY(),
                               FFT_STEREO.withAlpha ((juce::uint8) 0), 0, plot.getY() + plot.getHeight() * 0.36f, false);
    g.setGradientFill (glow);
    g.fillRoundedRectangle (plot, radius);

    const std::pair<float, juce::uint8> lines[] { { 20.f, 82 }, { 50.f, 41 }, { 100.f, 82 }, { 200.f, 41 }, { 500.f, 41 },
                                                   { 1000.f, 82 }, { 5000.f, 41 }, { 10000.f, 82 }, { 20000.f, 82 } };
    // This checks only that the counts agree. The frequencies themselves must also match, or
    // labels would stand beside their lines.
    static_assert (std::size (lines) == std::size (fftGridFrequencies));
    auto lineX = [plot] (float f) { return (float) juce::roundToInt (plot.getX() + std::log10 (f / 20.0f) / 3.0f * plot.getWidth()); };
    auto lineY = [plot, this] (int level) { return (float) juce::roundToInt (fftLevelY ((float) level, dbFloor, plot)); };
    {
        juce::Path plotClip;
        plotClip.addRoundedRectangle (plot, radius);
        juce::Graphics::ScopedSaveState save (g);
        g.reduceClipRegion (plotClip);
        for (auto [f, alpha] : lines)
        {
            g.setColour (GRID_LINE.withAlpha (alpha));
            g.fillRect (lineX (f), plot.getY(), 1.0f, plot.getHeight());
        }
        for (int level = 0; (float) level >= dbFloor; level -= 20)
        {
            g.setColour (level == 0 ? ZERO_LINE.withAlpha ((juce::uint8) 97) : GRID_LINE.withAlpha ((juce::uint8) 61));
            g.fillRect (plot.getX(), lineY (level), plot.getWidth(), 1.0f);
        }
    }
    g.setFont (axisFont());
    g.setColour (AXIS_LABEL.withAlpha ((juce::uint8) 153));
    for (const auto& label : axisLabels (plot))
        g.drawText (label.text, label.cell, label.justification);

    overlayImage = juce::Image (juce::Image::ARGB, gridImage.getWidth(), gridImage.getHeight(), true);
    juce::Graphics o (overlayImage);
    o.addTransform (juce::AffineTransform::scale (scale));
    const auto edge = plot.getWidth() * 0.1f;
    o.setGradientFill (juce::ColourGradient (PLOT_BACKGROUND.withAlpha ((juce::uint8) 76), plot.getX(), 0,
                                             PLOT_BACKGROUND.withAlpha ((juce::uint8) 0), plot.getX() + plot.getWidth() * 0.08f, 0, false));
    o.fillRect (plot.withWidth (edge));
    o.setGradientFill (juce::ColourGradient (PLOT_BACKGROUND.withAlpha ((juce::uint8) 0), plot.getRight() - edge, 0,
                                             PLOT_BACKGROUND.withAlpha ((juce::uint8) 61), plot.getRight(), 0, false));
    o.fillRect (plot.withLeft (plot.getRight() - edge));
    using namespace TemplateConstantsV2::RoundedPanel;
    juce::ColourGradient border (BORDER_GRADIENT_1, plot.getTopLeft(), BORDER_GRADIENT_4, plot.getBottomRight(), false);
    border.addColour (0.08, BORDER_GRADIENT_2);
    border.addColour (0.87, BORDER_GRADIENT_3);
    o.setGradientFill (border);
    // The centre line of the rim runs from one point inside the left and top edges to the right
    // and bottom edges themselves. Half of the 1.4 stroke, 0.7, so reaches past those two, within
    // the 2 points that getPictureArea adds.
    o.drawRoundedRectangle (plot.translated (0.5f, 0.5f).withSizeKeepingCentre (plot.getWidth() - 1.0f, plot.getHeight() - 1.0f),
                            radius, 1.4f);
    ++imageRedraws;
}

// Condenses the listed colours into one number that prepareFrame compares to detect a theme
// change. Xor and multiplication by an odd number are reversible in 32 bits, so a change to a
// single listed colour always changes the result; several changes at once could, rarely, cancel
// out.
juce::uint32 FFTComponent::colourSignature()
{
    using namespace TemplateConstantsV2::Graph;
    juce::uint32 mix = 2166136261u;
    for (auto c : { GRID_LINE, PLOT_BACKGROUND, AXIS_LABEL, ZERO_LINE, FFT_STEREO, FFT_SIDES,
                    TemplateConstantsV2::RoundedPanel::BORDER_GRADIENT_1, TemplateConstantsV2::RoundedPanel::BORDER_GRADIENT_4 })
        mix = (mix ^ c.getARGB()) * 16777619u;
    return mix;
}

juce::Rectangle<int> FFTComponent::getPictureArea() const
{
    // The plot and its rim, which reaches a little past the plot's edges.
    return getPlotArea().expanded (2).getIntersection (getLocalBounds());
}

juce::Rectangle<int> FFTComponent::toPixels (juce::Rectangle<int> area) const
{
    // Rounded outwards, so pixels only partly covered are included: at a scale of 1.5 the points 3
    // to 7 become the pixels 4 to 11.
    return (area.toFloat() * cachedScale).getSmallestIntegerContainer();
}

// Collects areas in component coordinates until updatePicture composes them. They are cut to the
// picture, and one that lies wholly outside is dropped.
void FFTComponent::markPictureStale (juce::Rectangle<int> area)
{
    area = area.getIntersection (getPictureArea());
    if (! area.isEmpty())
        stalePicture.push_back (area);
}

// Builds the curves from shownLevels and not from the analyzer, whose levels may be newer than the
// areas marked stale. Points are scaled to pixels here, while gradient ends and stroke widths stay
// in component units. The factor q weakens the fills: the upper alpha is 87 at 1.0 and 62 at 0.72.
std::vector<SpectrumPlotPicture::Curve> FFTComponent::shownCurves (float q) const
{
    const auto plot = getPlotBounds();
    std::vector<SpectrumPlotPicture::Curve> curves;
    for (int c = 0; c < SpectralAnalyzer::numViews; ++c)
    {
        // A negative mask is tested apart because its sign bits would otherwise pass as views that
        // are shown; -1, for instance, has every bit set.
        if (shownViews < 0 || (shownViews & (1 << c)) == 0)
            continue;
        const auto& levels = shownLevels[(size_t) c];
        const auto n = std::min ((int) levels.size(), analyzer.getNumPoints());
        if (n < 2)
            continue;
        const auto m = curveColumns (n, plot.getWidth());
        auto& curve = curves.emplace_back();
        curve.firstX = plot.getX() * cachedScale;
        curve.spacing = plot.getWidth() / (float) (m - 1) * cachedScale;
        curve.ys.resize ((size_t) m);
        for (int j = 0; j < m; ++j)
            curve.ys[(size_t) j] = fftLevelY (columnLevel (levels, n, m, j), dbFloor, plot) * cachedScale;

        const auto colour = fftCurveColour (c);
        curve.fill = juce::ColourGradient (colour.withAlpha ((juce::uint8) juce::roundToInt (255 * 0.34f * q)), 0, plot.getY(),
                                           colour.withAlpha ((juce::uint8) 5), 0, plot.getBottom(), false);
        curve.fill.addColour (0.38, colour.withAlpha ((juce::uint8) juce::roundToInt (255 * 0.2f * q)));
        curve.fill.addColour (0.78, colour.withAlpha ((juce::uint8) juce::roundToInt (255 * 0.07f * q)));
        curve.strokes = { { { TemplateConstantsV2::Graph::PLOT_BACKGROUND.withAlpha ((juce::uint8) 107), 2.4f, 0.9f },
                            { colour.withAlpha ((juce::uint8) (c == 0 ? 46 : 36)), c == 0 ? 2.1f : 1.7f, 0.0f },
                            { colour.withAlpha ((juce::uint8) (c == 0 ? 224 : 189)), c == 0 ? 0.85f : 0.72f, 0.0f } } };
    }
    return curves;
}

void FFTComponent::updatePicture (float q)
{
    // After a move only the strips already marked need composing. A different q changes the fills
    // over their whole height, so then everything is marked. The curves are handed over before the
    // loop below, since it composes with them.
    if (pictureCurves != curvesTaken || pictureQ != q)
    {
        plotPicture.setCurves (shownCurves (q));
        if (pictureQ != q)
            markPictureStale (getPictureArea());
        pictureCurves = curvesTaken;
        pictureQ = q;
    }
    for (const auto& area : stalePicture)
        plotPicture.compose (toPixels (area));
    stalePicture.clear();
}

// Brings the cached images and the picture up to date for this scale and returns false when the
// plot has no area. Both paint and paintPlotInside call it; whichever runs second finds little or
// nothing left to do.
bool FFTComponent::prepareFrame (float scale)
{
    const auto plot = getPlotBounds();
    if (plot.getWidth() <= 0 || plot.getHeight() <= 0)
        return false;

    // The curves are drawn as the last tick took them. A frame analysed since is taken now, and where it
    // moved the curves beyond this paint's clip is repainted next.
    if (const auto frames = analyzer.getFramesAnalysed(); frames != seenFrames)
    {
        seenFrames = frames;
        repaintMoves();
    }

    const auto pw = std::max (1, juce::roundToInt ((float) getWidth() * scale));
    const auto ph = std::max (1, juce::roundToInt ((float) getHeight() * scale));
    const auto signature = colourSignature();
    if (gridImage.isNull() || pw != cachedWidth || ph != cachedHeight || dbFloor != cachedDbFloor
        || signature != cachedColourSignature)
    {
        // The scale is stored first because toPixels and shownCurves work with the stored value.
        cachedScale = scale;
        redrawImages (scale);
        cachedWidth = pw;
        cachedHeight = ph;
        cachedDbFloor = dbFloor;
        cachedColourSignature = signature;
        const auto area = toPixels (getPictureArea()).getIntersection (gridImage.getBounds());
        plotMask = juce::Image (juce::Image::SingleChannel, std::max (1, area.getWidth()), std::max (1, area.getHeight()), true);
        {
            juce::Graphics m (plotMask);
            m.addTransform (juce::AffineTransform::scale (scale).translated ((float) -area.getX(), (float) -area.getY()));
            m.setColour (juce::Colours::white);
            m.fillRoundedRectangle (plot, juce::jlimit (4.0f, 7.0f, 4.0f * plotScale (getWidth(), getHeight())));
        }
        plotPicture.setLayers (area, gridImage, overlayImage, plotMask, scale);
        // The new layers invalidate everything derived from the old ones: -1 forces the curves to
        // be handed over again at the new scale, one full area replaces the pending strips, and
        // the empty base makes the next paint of plotSurface copy the background afresh.
        pictureCurves = -1;
        stalePicture.assign (1, getPictureArea());
        base = {};
    }

    int on = 0;
    for (auto& b : viewButtons)
        on += b->getToggleState() ? 1 : 0;
    // With more than one view switched on the fills overlap, so they are drawn weaker.
    updatePicture (on > 1 ? 0.72f : 1.0f);
    return true;
}

void FFTComponent::drawPicture (juce::Graphics& g, juce::Point<int> origin, float scale) const
{
    // The picture's position is in pixels and the origin in points, so the origin is scaled before
    // subtracting: pixel 72 and an origin of 48 at a scale of 1.5 give 0. Dividing by the scale
    // afterwards lets one picture pixel land on one screen pixel.
    const auto at = plotPicture.getArea().getPosition() - (origin.toFloat() * scale).roundToInt();
    const auto& image = plotPicture.getImage();
    VisibleImagePart::draw (g, image, juce::Rectangle<int> (at.x, at.y, image.getWidth(), image.getHeight()).toFloat() / scale);
}

void FFTComponent::paint (juce::Graphics& g)
{
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    if (! prepareFrame (scale))
        return;

    const auto inside = getPictureArea();
    // The grid image is also a layer of the picture, so inside the picture area it is left out
    // here; its translucent parts would otherwise be laid down twice. The saved state ends with
    // this block, since drawPicture below needs the excluded area again.
    if (! inside.contains (g.getClipBounds()))
    {
        const juce::Graphics::ScopedSaveState save (g);
        g.excludeClipRegion (inside);
        g.drawImage (gridImage, getLocalBounds().toFloat());
    }
    // Inside a window the opaque surface shows the plot.
    if (! plotSurface.isVisible())
        drawPicture (g, {}, scale);
}

void FFTComponent::paintPlotSurface (juce::Graphics& g)
{
    // Where only the plot repaints the framework skips the window's own paint, which would count it.
    const FrameBudget::Paint counted { frameBudget };
    paintPlotInside (g);
}

void FFTComponent::paintPlotInside (juce::Graphics& g)
{
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    // Where this paint reaches beyond what the curves asked to repaint, something beneath may have changed
    // (the background, a card, the theme): what lies beneath is taken again there.
    juce::RectangleList<int> elsewhere (plotSurface.getLocalBounds()), asked;
    // The noted areas are taken out before prepareFrame runs, because that call may take a newer
    // frame and note further areas. Those belong to the next paint and must stay in askedRepaints.
    asked.swapWith (askedRepaints);
    // They were noted in the component's coordinates, while this paint works in those of
    // plotSurface.
    asked.offsetAll (-plotSurface.getPosition());
    for (const auto& area : asked)
        elsewhere.subtract (area);
    auto beneathChanged = false;
    for (const auto& area : elsewhere)
        beneathChanged = beneathChanged || g.clipRegionIntersects (area);

    if (! prepareFrame (scale))
    {
        // The plot is too small to draw, but the surface still has to fill its area, so it shows
        // what lies beneath.
        PaintBeneath::paint (plotSurface, g);
        return;
    }
    // Tested after prepareFrame, which clears the base when it rebuilds the images. With a valid
    // base only the clipped part is copied again; without one the whole surface is.
    if (! base.isValid() || beneathChanged)
    {
        takeUnderlay (base.isValid() ? g.getClipBounds() + plotSurface.getPosition() : plotSurface.getBounds());
        drawPicture (g, plotSurface.getPosition(), scale);
        return;
    }
    // One asked area at a time: the renderer clips an image to a long list of areas slowly.
    for (const auto& area : asked)
    {
        if (! g.clipRegionIntersects (area))
            continue;
        const juce::Graphics::ScopedSaveState save (g);
        g.reduceClipRegion (area);
        drawPicture (g, plotSurface.getPosition(), scale);
    }
}

// Refreshes the stored background within the given area, in the component's coordinates, and
// composes the picture over it. cachedScale, the layers and the curves must be current, so
// prepareFrame has to run first.
void FFTComponent::takeUnderlay (juce::Rectangle<int> area)
{
    // Into the picture's own pixels: what lies beneath, the grid over it; then the curves are composed
    // again over that.
    const auto pixels = plotPicture.getArea();
    if (! base.isValid() || base.getBounds() != plotPicture.getImage().getBounds())
    {
        // The new image is not cleared, so its content is undefined; widening the area to the
        // whole picture makes sure that every part is filled below.
        base = juce::Image (juce::Image::ARGB, plotPicture.getImage().getWidth(), plotPicture.getImage().getHeight(), false);
        area = getPictureArea();
    }
    {
        juce::Graphics u (base);
        u.addTransform (juce::AffineTransform::scale (cachedScale).translated ((float) -pixels.getX(), (float) -pixels.getY()));
        u.reduceClipRegion (area);
        // Black covers the earlier content, so translucent painting from beneath does not build up
        // over repeated copies.
        u.fillAll (juce::Colours::black);
        {
            const juce::Graphics::ScopedSaveState saved (u);
            // PaintBeneath is given a context whose origin is that of plotSurface, as it is when
            // painting directly. The saved state then restores the component's origin for the
            // grid.
            u.setOrigin (plotSurface.getPosition());
            PaintBeneath::paint (plotSurface, u);
        }
        u.drawImage (gridImage, getLocalBounds().toFloat());
    }
    plotPicture.setBase (base);
    // Composed directly and not through markPictureStale, because prepareFrame has already worked
    // off the stale list for this paint.
    plotPicture.compose (toPixels (area));
    ++underlayTakes;
}
