/*
 * Draws the level curves of a SpectralAnalyzer over a cached grid. Samples go into the analyzer, a
 * timer asks for a repaint while some view has data, and paint reads the levels, the button states
 * and dbFloor afresh. Parameters reach the buttons and the floor selector through attachments, and
 * the analyzer through parameterChanged. getPlotBounds is the shared geometry for grid and curves,
 * and resized derives the header row from the same scale factor.
 */
#include "ui/visualisation/spectrum/FFTComponent.h"

#include "ui/constants/TemplateConstantsV2.h"

namespace
{
// These ids, the texts and the colours below are matched by index with the analyzer's views, and
// resized places the buttons by the same numbers. A change of order must be made in all of them.
const char* const fftViewParameterIds[] { "stereoButton", "leftButton", "rightButton", "midButton", "sidesButton" };
const char* const fftViewTexts[] { "STEREO", "L", "R", "MID", "SIDES" };

juce::Colour fftCurveColour (int view)
{
    using namespace TemplateConstantsV2::Graph;
    // Built on each call rather than kept static, so the colours are read from their slots every
    // time.
    const juce::Colour colours[] { FFT_STEREO, FFT_LEFT, FFT_RIGHT, FFT_MID, FFT_SIDES };
    return colours[view];
}

// Maps 0 dB to the top of the plot and floor to its bottom, clamping what lies outside. With a
// floor of -100 and a plot from y = 38 to 220, -25 dB lands at 220 - 75 * 182 / 100 = 83.5. The
// floor must be below 0, or the division fails.
float fftLevelY (float level, float floor, juce::Rectangle<float> plot)
{
    const auto y = plot.getBottom() - (level - floor) * plot.getHeight() / (0.0f - floor);
    return juce::jlimit (plot.getY(), plot.getBottom(), y);
}
} // namespace

FFTComponent::FFTComponent (juce::AudioProcessorValueTreeState* state) : parameterTree (state)
{
    titleLabel.setText ("FFT SPECTRUM", juce::dontSendNotification);
    titleLabel.setJustificationType (juce::Justification::centred);
    titleLabel.setFont (juce::Font (12.0f, juce::Font::bold));
    titleLabel.setColour (juce::Label::textColourId, TemplateConstantsV2::Text::PRIMARY);
    titleLabel.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (titleLabel);

    for (int v = 0; v < SpectralAnalyzer::numViews; ++v)
    {
        auto& b = viewButtons[(size_t) v];
        b = std::make_unique<juce::TextButton> (fftViewTexts[v]);
        b->setClickingTogglesState (true);
        b->setColour (juce::TextButton::buttonOnColourId, fftCurveColour (v).withAlpha (0.75f));
        b->setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
        b->onClick = [this] { repaint(); };
        addAndMakeVisible (*b);
    }

    // Item ids start at 1 so that id times -20 is the floor: id 3 gives -60 dB. Items and handler
    // must be in place before the attachment below, which sets the box from the parameter as it is
    // created.
    floorSelector.addItemList ({ "-20 dB", "-40 dB", "-60 dB", "-80 dB", "-100 dB" }, 1);
    floorSelector.onChange = [this]
    {
        const auto id = floorSelector.getSelectedId();
        // Id 0 means that nothing is selected; the last floor is then kept.
        if (id >= 1 && id <= 5)
            dbFloor = -20.0f * (float) id;
        repaint();
    };
    floorSelector.setSelectedId (5, juce::dontSendNotification);
    addAndMakeVisible (floorSelector);

    if (parameterTree != nullptr)
    {
        // A view whose parameter is not in the tree gets no attachment, and its button works as a
        // plain local switch.
        for (int v = 0; v < SpectralAnalyzer::numViews; ++v)
            if (parameterTree->getParameter (fftViewParameterIds[v]) != nullptr)
                viewButtonAttachments.push_back (std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (
                    *parameterTree, fftViewParameterIds[v], *viewButtons[(size_t) v]));
        if (parameterTree->getParameter ("yAxisRange") != nullptr)
            floorSelectorAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (
                *parameterTree, "yAxisRange", floorSelector);
        for (auto* id : { "fft_averaging", "fft_attack", "fft_release", "fft_size", "window_type" })
            if (auto* value = parameterTree->getRawParameterValue (id))
            {
                parameterTree->addParameterListener (id, this);
                // A listener hears only later changes, so the current value is applied by hand.
                parameterChanged (id, value->load());
            }
    }
    else
    {
        // Without a parameter tree the graph starts with MID and SIDES shown.
        viewButtons[SpectralAnalyzer::mid]->setToggleState (true, juce::dontSendNotification);
        viewButtons[SpectralAnalyzer::sides]->setToggleState (true, juce::dontSendNotification);
    }

    // setSize runs resized at once, which dereferences every view button, so it has to follow
    // their creation.
    setSize (340, 250);
    startTimer (16);
}

FFTComponent::~FFTComponent()
{
    stopTimer();
    if (parameterTree != nullptr)
        for (auto* id : { "fft_averaging", "fft_attack", "fft_release", "fft_size", "window_type" })
            parameterTree->removeParameterListener (id, this);
    // The attachments refer to the buttons and the selector, so they are released while those
    // still exist.
    viewButtonAttachments.clear();
    floorSelectorAttachment.reset();
}

// Can be called on whichever thread changed the parameter. Averaging, attack and release are
// handed to the analyzer right there, while size and window type may be put off.
void FFTComponent::parameterChanged (const juce::String& id, float newValue)
{
    const auto k = (int) newValue;
    if (id == "fft_averaging")
        analyzer.setAveragingChoice (k);
    else if (id == "fft_attack")
        analyzer.setAttackChoice (k);
    else if (id == "fft_release")
        analyzer.setReleaseChoice (k);
    else if (id == "fft_size" || id == "window_type")
    {
        // Resizing touches the analysis buffers: only on the message thread, where the drains run.
        juce::Component::SafePointer<FFTComponent> safe (this);
        // The call may be queued and run after the component is gone; the pointer is then null and
        // nothing happens.
        auto apply = [safe]
        {
            if (safe == nullptr || safe->parameterTree == nullptr)
                return;
            // Reads both current values instead of newValue, so several queued calls all settle on
            // the latest pair.
            const auto size = (int) safe->parameterTree->getRawParameterValue ("fft_size")->load();
            const auto type = (int) safe->parameterTree->getRawParameterValue ("window_type")->load();
            // Choice 2 stands for order 12, and the limit keeps the order within 10 to 14.
            // reconfigure takes the window type too, so the second branch is needed just when the
            // type alone has changed.
            if (10 + size != safe->analyzer.getOrder())
                safe->analyzer.reconfigure (10 + juce::jlimit (0, 4, size), type);
            else if (type != safe->analyzer.getWindowType())
                safe->analyzer.setWindowType (type);
        };
        if (juce::MessageManager::existsAndIsCurrentThread())
            apply();
        else
            juce::MessageManager::callAsync (apply);
    }
}

void FFTComponent::setEnabled (bool shouldBeEnabled)
{
    if (shouldBeEnabled != analyzer.isEnabled())
    {
        analyzer.setEnabled (shouldBeEnabled);
        repaint();
    }
    // Stands outside the change test, so the timer follows the requested state even if the
    // analyzer already had it.
    if (shouldBeEnabled)
        startTimer (16);
    else
        stopTimer();
}

void FFTComponent::timerCallback()
{
    // One view with data is enough, since a single repaint covers all curves; with none, no
    // repaint is asked for.
    for (int v = 0; v < SpectralAnalyzer::numViews; ++v)
        if (analyzer.hasData (v))
        {
            repaint();
            return;
        }
}

// Leaves 50 on either side and 30 below for the labels. At 340 x 250 the scale is 1 and the plot
// is (50, 38, 240, 182); at 680 x 500 the scale stops at 1.5 and it is (50, 51, 580, 419). A very
// small component gives a negative size, which paint tests for.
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

void FFTComponent::resized()
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    const auto s = (w > 0 && h > 0) ? juce::jlimit (0.8f, 1.5f, std::min (w / 340.0f, h / 250.0f)) : 1.0f;
    const auto m6 = juce::jlimit (6, 10, juce::roundToInt (6 * s));
    const auto m22 = juce::jlimit (20, 28, juce::roundToInt (22 * s));
    const auto k = (float) m22 / 22.0f;
    const auto gap = juce::jlimit (5, 8, juce::roundToInt (6 * k));
    const auto wide = juce::roundToInt (44 * k), narrow = juce::roundToInt (22 * k);

    // Centres the selector on x = 50, the left edge of the plot.
    floorSelector.setBounds (50 - m22 / 2, m6, m22, m22);
    auto x = floorSelector.getRight() + gap;
    viewButtons[0]->setBounds (x, m6, wide, m22);
    x += wide + gap;
    viewButtons[1]->setBounds (x, m6, narrow, m22);
    x += narrow + gap;
    viewButtons[2]->setBounds (x, m6, narrow, m22);
    // The right-hand pair is laid out from the right edge, SIDES first because MID is placed from
    // its x.
    viewButtons[4]->setBounds (getWidth() - wide - 50, m6, wide, m22);
    viewButtons[3]->setBounds (viewButtons[4]->getX() - (wide + gap), m6, wide, m22);

    const auto left = viewButtons[2]->getRight() + 12;
    // The title gets what is left between R and MID. At 340 wide that is 196 - 12 - 179 = 5
    // pixels, so it is hidden; it returns once the text plus 12 fits.
    const auto space = std::max (0, viewButtons[3]->getX() - 12 - left);
    const auto t = juce::jlimit (10.0f, 13.0f, 11.0f * k);
    titleLabel.setFont (juce::Font (t, juce::Font::bold));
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

void FFTComponent::redrawGrid (float scale)
{
    using namespace TemplateConstantsV2::Graph;
    const auto plot = getPlotBounds();
    // The image is sized in physical pixels and the transform scales the drawing, so the code
    // below works in component coordinates and stays sharp: 340 x 250 at scale 2 gives 680 x 500.
    // The lower limit of 1 avoids an empty image.
    gridImage = juce::Image (juce::Image::ARGB, std::max (1, juce::roundToInt ((float) getWidth() * scale)),
                             std::max (1, juce::roundToInt ((float) getHeight() * scale)), true);
    juce::Graphics g (gridImage);
    g.addTransform (juce::AffineTransform::scale (scale));
    g.fillAll (PLOT_BACKGROUND.withAlpha ((juce::uint8) 20));
    juce::ColourGradient fill (PLOT_BACKGROUND.withAlpha ((juce::uint8) 87), 0, plot.getY(),
                               PLOT_BACKGROUND.withAlpha ((juce::uint8) 46), 0, plot.getBottom(), false);
    fill.addColour (0.42, FFT_STEREO.withAlpha ((juce::uint8) 20));
    g.setGradientFill (fill);
    g.fillRoundedRectangle (plot, 4.0f);

    const std::pair<float, juce::uint8> lines[] { { 20.f, 82 }, { 50.f, 41 }, { 100.f, 82 }, { 200.f, 41 }, { 500.f, 41 },
                                                   { 1000.f, 82 }, { 5000.f, 41 }, { 10000.f, 82 }, { 20000.f, 82 } };
    const auto w = (float) getWidth(), h = (float) getHeight();
    const auto s = (w > 0 && h > 0) ? juce::jlimit (0.8f, 1.5f, std::min (w / 340.0f, h / 250.0f)) : 1.0f;
    const auto k = (float) juce::jlimit (20, 28, juce::roundToInt (22 * s)) / 22.0f;
    g.setFont (juce::Font (juce::jlimit (9.0f, 10.75f, 9.5f * k), juce::Font::bold));
    for (auto [f, alpha] : lines)
    {
        // 20 Hz to 20 kHz is three decades, hence the division by 3. In a plot from x = 50 and 240
        // wide, 200 Hz is one decade up and falls at 130.
        const auto x = (float) juce::roundToInt (plot.getX() + std::log10 (f / 20.0f) / 3.0f * plot.getWidth());
        g.setColour (GRID_LINE.withAlpha (alpha));
        g.fillRect (x, plot.getY(), 1.0f, plot.getHeight());
        g.setColour (AXIS_LABEL.withAlpha ((juce::uint8) 153));
        // Whole division is exact here because every listed frequency from 1000 up is a multiple
        // of 1000.
        const auto text = f >= 1000.0f ? juce::String ((int) f / 1000) + "k" : juce::String ((int) f);
        const auto boxX = juce::jlimit (0, std::max (0, getWidth() - 34), (int) x - 17);
        g.drawText (text, boxX, getHeight() - 25, 34, 16, juce::Justification::centred);
    }
    // A floor of -60 gives lines at 0, -20, -40 and -60.
    for (int level = 0; (float) level >= dbFloor; level -= 20)
    {
        const auto y = (float) juce::roundToInt (fftLevelY ((float) level, dbFloor, plot));
        g.setColour (level == 0 ? ZERO_LINE.withAlpha ((juce::uint8) 97) : GRID_LINE.withAlpha ((juce::uint8) 61));
        g.fillRect (plot.getX(), y, plot.getWidth(), 1.0f);
        g.setColour (AXIS_LABEL.withAlpha ((juce::uint8) 153));
        // Keeps the end labels inside the plot: with the plot from 38 to 220, the 0 dB label moves
        // from 30 to 38 and the floor label from 212 to 204.
        const auto labelY = juce::jlimit ((int) plot.getY(), (int) plot.getBottom() - 16, (int) y - 8);
        g.drawText (juce::String (level), 6, labelY, 38, 16, juce::Justification::centredRight);
    }
    g.setColour (TemplateConstantsV2::RoundedPanel::BORDER_GRADIENT_2);
    g.drawRoundedRectangle (plot.translated (0.5f, 0.5f).reduced (0.5f), 4.0f, 1.4f);
}

void FFTComponent::paint (juce::Graphics& g)
{
    const auto plot = getPlotBounds();
    if (plot.getWidth() <= 0 || plot.getHeight() <= 0)
        return;

    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto pw = juce::roundToInt ((float) getWidth() * scale), ph = juce::roundToInt ((float) getHeight() * scale);
    // The grid is redrawn when the physical size or the floor changes, so a move to a display with
    // another scale rebuilds it while ordinary frames reuse the image.
    if (gridImage.isNull() || pw != cachedWidth || ph != cachedHeight || dbFloor != cachedDbFloor)
    {
        redrawGrid (scale);
        cachedWidth = pw;
        cachedHeight = ph;
        cachedDbFloor = dbFloor;
    }
    g.drawImage (gridImage, getLocalBounds().toFloat());

    int on = 0;
    for (auto& b : viewButtons)
        on += b->getToggleState() ? 1 : 0;
    // With several views switched on, the fills are thinned to 72 % so that overlapping curves
    // stay readable; the strokes keep their strength.
    const auto q = on > 1 ? 0.72f : 1.0f;

    juce::Graphics::ScopedSaveState save (g);
    juce::Path clip;
    clip.addRoundedRectangle (plot, 4.0f);
    g.reduceClipRegion (clip);

    for (int c = 0; c < SpectralAnalyzer::numViews; ++c)
    {
        if (! viewButtons[(size_t) c]->getToggleState() || ! analyzer.hasData (c))
            continue;
        const auto& levels = analyzer.getLevels (c);
        const auto n = std::min ((int) levels.size(), analyzer.getNumPoints());
        if (n < 2)
            continue;
        const auto widthPx = juce::roundToInt (plot.getWidth());
        // At most one point per pixel column plus one, and at least 2, because x divides by m - 1.
        const auto m = widthPx < 1 ? 2 : std::min (n, widthPx + 1);
        juce::Path line, area;
        for (int j = 0; j < m; ++j)
        {
            // Splits the n levels into m runs and draws the highest of each, so a narrow peak
            // survives the reduction. With n = 1000 and m = 241 the first run is 0 to 3. The
            // product is formed in 64 bits, and each run holds at least one level.
            const auto from = (int) ((int64_t) j * n / m);
            const auto to = juce::jlimit (from + 1, n, (int) ((int64_t) (j + 1) * n / m));
            const auto level = *std::max_element (levels.begin() + from, levels.begin() + to);
            // Points are spread evenly over the width, so they agree with the grid when the
            // analyzer's points are spaced logarithmically.
            const auto x = plot.getX() + (float) j / (float) (m - 1) * plot.getWidth();
            const auto y = fftLevelY (level, dbFloor, plot);
            if (j == 0)
            {
                line.startNewSubPath (x, y);
                // The area starts and ends on the plot's bottom edge so that it closes along it,
                // while line stays open for stroking.
                area.startNewSubPath (x, plot.getBottom());
            }
            else
                line.lineTo (x, y);
            area.lineTo (x, y);
        }
        area.lineTo (plot.getRight(), plot.getBottom());
        area.closeSubPath();

        const auto colour = fftCurveColour (c);
        // The top alpha is 87 for a single view and 62 when several are on.
        juce::ColourGradient fill (colour.withAlpha ((juce::uint8) juce::roundToInt (255 * 0.34f * q)), 0, plot.getY(),
                                   colour.withAlpha ((juce::uint8) 5), 0, plot.getBottom(), false);
        fill.addColour (0.38, colour.withAlpha ((juce::uint8) juce::roundToInt (255 * 0.2f * q)));
        fill.addColour (0.78, colour.withAlpha ((juce::uint8) juce::roundToInt (255 * 0.07f * q)));
        g.setGradientFill (fill);
        g.fillPath (area);

        const juce::PathStrokeType rounded (2.4f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
        // Three strokes build the curve: a shadow shifted down by 0.9, a wide faint one, then a
        // thin bright one on top. View 0 gets slightly heavier strokes than the others.
        g.setColour (TemplateConstantsV2::Graph::PLOT_BACKGROUND.withAlpha ((juce::uint8) 107));
        g.strokePath (line, rounded, juce::AffineTransform::translation (0.0f, 0.9f));
        g.setColour (colour.withAlpha ((juce::uint8) (c == 0 ? 46 : 36)));
        g.strokePath (line, juce::PathStrokeType (c == 0 ? 2.1f : 1.7f));
        g.setColour (colour.withAlpha ((juce::uint8) (c == 0 ? 224 : 189)));
        g.strokePath (line, juce::PathStrokeType (c == 0 ? 0.85f : 0.72f));
    }
}
