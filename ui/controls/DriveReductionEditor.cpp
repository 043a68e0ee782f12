/*
 * Draws one limiter type's drive/reduction curve and lets its points be dragged. The curve model
 * is a cache between the parameters and the drawing: loads and the parameter listener fill it, a
 * drag changes it and sends the result back to the parameters, and the paint methods read it.
 * Listener calls that cannot act at once leave flags, which poll takes up later. While a point is
 * held, isDragging keeps parameter changes out of the cache, and they are read back after the
 * release. The math toggle locks the points and covers them with a message, while the type buttons
 * choose which type's curve is cached.
 */
#include "ui/controls/DriveReductionEditor.h"

#include "processor/IXENLimiterAudioProcessor.h"
#include "ui/constants/TemplateConstantsV2.h"
#include "ui/locale/LocaleManager.h"
#include "ui/locale/LocaleStrings.h"
#include "ui/locale/TooltipStrings.h"

namespace TC = TemplateConstantsV2;

namespace
{
using Entry = const char* const*;

// The index is shared: entry i belongs to type button i, and buttonClicked casts the same number
// to DriveReductionMode. The titles, tooltips and enum values must therefore keep one order, or a
// button would carry another type's name.
const std::array<Entry, 4> typeTitleEntries { LocaleStrings::drivereductioneditor_tab_ixen, LocaleStrings::drivereductioneditor_tab_simple,
                                              LocaleStrings::drivereductioneditor_tab_standard, LocaleStrings::drivereductioneditor_tab_enhanced };
const std::array<Entry, 4> typeTooltipEntries { TooltipStrings::tab_ixen_pass1, TooltipStrings::tab_simple, TooltipStrings::tab_standard,
                                                TooltipStrings::tab_enhanced };
const std::array<const char*, 4> typeTitles { "IXEN PASS 1", "SIMPLE", "STANDARD", "ENHANCED" };

std::unique_ptr<juce::Label> makeLabel (const juce::String& name, const juce::String& text, float fontHeight)
{
    auto label = std::make_unique<juce::Label> (name, text);
    label->setFont (juce::Font (fontHeight, juce::Font::bold));
    label->setJustificationType (juce::Justification::centred);
    // The label keeps its own copy of the colour, so a theme change reaches it only when the
    // colour is set again, as refreshThemeColours and paintContent do.
    label->setColour (juce::Label::textColourId, TC::Text::PRIMARY);
    return label;
}

// Index 5, the last point, has no case of its own and takes the default, as would an index outside
// 0..5.
juce::Colour pointColour (int index)
{
    switch (index)
    {
        case 0:  return TC::Graph::DRIVE_POINT_0;
        case 1:  return TC::Graph::DRIVE_POINT_1;
        case 2:  return TC::Graph::DRIVE_POINT_2;
        case 3:  return TC::Graph::DRIVE_POINT_3;
        case 4:  return TC::Graph::DRIVE_POINT_4;
        default: return TC::Graph::DRIVE_POINT_5;
    }
}
} // namespace

DriveReductionEditor::DriveReductionEditor (juce::AudioProcessorValueTreeState& state, IXENLimiterAudioProcessor* processorToShow,
                                            DriveReductionMode mode)
    : valueTreeState (state), processor (processorToShow), curve (mode)
{
    LocaleManager::getInstance().addLocaleListener (this);
    setBorderThickness (1.4f);
    setLookAndFeel (&lookAndFeel);

    titleLabel = makeLabel ("titleLabel", "Multiband Threshold x Drive Adjustment Curve", 18.0f);
    yAxisTitle = makeLabel ("yAxisTitle", "Adjustment", 12.0f);
    xAxisTitle = makeLabel ("xAxisTitle", "Drive", 12.0f);
    addAndMakeVisible (*titleLabel);
    // Too narrow to show its text; the graph paints the axis title rotated beside the grid instead.
    addChildComponent (*yAxisTitle);
    addAndMakeVisible (*xAxisTitle);

    // The listeners go in before the first load, so a change that arrives between the two steps is
    // still reported instead of being missed.
    for (const auto& id : DriveReductionCurveModel::listenedParameterIds())
        valueTreeState.addParameterListener (id, this);

    initializeCurveFromMode();

    mathToggleButton = std::make_unique<HorizontalButton> ("USING UI");
    mathToggleButton->setStateTexts ("USING UI", "MATH ON");
    mathToggleButton->setToggleState (false, juce::dontSendNotification);
    mathToggleButton->addListener (this);
    mathToggleButton->setFontHeight (14.0f);
    addAndMakeVisible (*mathToggleButton);

    // Without this parameter the toggle still works, but it is then tied to nothing outside the
    // card.
    if (valueTreeState.getParameter ("useMathFunctions") != nullptr)
        mathAttachment = std::make_unique<RelayedButtonAttachment> (valueTreeState, "useMathFunctions", *mathToggleButton);

    for (size_t i = 0; i < typeButtons.size(); ++i)
    {
        auto button = std::make_unique<HorizontalButton> (typeTitles[i]);
        button->addListener (this);
        // Sets the starting state without notification, so building the card does not run
        // buttonClicked and load the curve again.
        button->setToggleState ((int) i == (int) mode, juce::dontSendNotification);
        addAndMakeVisible (*button);
        typeButtons[i] = std::move (button);
    }

    // Started last, so that the first poll finds the curve loaded and all the child components
    // built.
    pollTicker.start (pollIntervalMs);
}

DriveReductionEditor::~DriveReductionEditor()
{
    // The sources of callbacks are shut off first: the ticker, the locale manager and the
    // parameters all call into this object, and none may do so once its members start to go.
    pollTicker.stop();
    LocaleManager::getInstance().removeLocaleListener (this);

    for (const auto& id : DriveReductionCurveModel::listenedParameterIds())
        valueTreeState.removeParameterListener (id, this);

    // Closes a gesture that is still open when the card is destroyed in the middle of a drag.
    dragGesture.end();
    // The look-and-feel is a member of this class, and JUCE requires that no component still
    // points to one when it is destroyed.
    setLookAndFeel (nullptr);
    // The attachment was built on a reference to the toggle, so it goes while the toggle still
    // exists.
    mathAttachment.reset();

    for (auto i = typeButtons.size(); i-- > 0;)
        typeButtons[i].reset();
}

void DriveReductionEditor::initializeCurveFromMode()
{
    // The model supplies the ids and this callback answers each one in real units, not in the
    // host's 0..1 range. An id with no parameter reads as 0, so a missing parameter gives a flat
    // value rather than a failure.
    curve.load ([this] (const juce::String& id)
    {
        const auto* parameter = valueTreeState.getParameter (id);
        return parameter != nullptr ? parameter->convertFrom0to1 (parameter->getValue()) : 0.0f;
    });
}

juce::String DriveReductionEditor::entryText (Entry entry) const
{
    return LocaleStrings::getLocalizedText (entry, valueTreeState);
}

//==============================================================================
void DriveReductionEditor::parameterChanged (const juce::String& parameterId, float newValue)
{
    // Any thread, host automation included: one atomic store and flags, nothing that can wait.
    // While a drag lasts the cache holds the drag's points; what changed meanwhile is read back after it.
    if (isDragging.load())
    {
        reloadPending.store (true);
        repaintPending.store (true);
        return;
    }

    // A false result ends the call here: no repaint is asked for and no flag is set.
    if (! curve.store (parameterId, newValue))
        return;

    // On the message thread no load can be running at the same time, so the stored value stands
    // and a repaint is enough. Other threads must not touch the component and leave flags instead.
    if (MessageThreadCheck::isMessageThread())
    {
        repaint();
        return;
    }

    // A load on the message thread may have overwritten the slot with an older value meanwhile.
    reloadPending.store (true);
    repaintPending.store (true);
}

void DriveReductionEditor::poll()
{
    // The order of the test matters: during a drag the exchange is not reached, so the flag stays
    // set and the reload happens on the first poll after mouseUp. The reload also comes before the
    // repaint below, so that the new points are what gets drawn.
    if (! isDragging.load() && reloadPending.exchange (false))
        initializeCurveFromMode();

    if (repaintPending.exchange (false) && getParentComponent() != nullptr)
        repaint();

    if (processor == nullptr)
        return;

    const auto published = processor->driveCurvePublished.load (std::memory_order_relaxed);
    const auto drive = processor->driveCurveDriveDb.load (std::memory_order_relaxed);
    const auto reduction = processor->driveCurveReduction.load (std::memory_order_relaxed);

    // Repaints only for a visible change, since this runs about 30 times a second. A drive moving
    // from 6.000 to 6.005 dB is ignored, and because the last values are kept as they were, slow
    // drift still adds up until it passes the threshold.
    if (published != lastOperatingPublished || std::abs (drive - lastOperatingDrive) > 0.01f
        || std::abs (reduction - lastOperatingReduction) > 0.001f)
    {
        lastOperatingPublished = published;
        lastOperatingDrive = drive;
        lastOperatingReduction = reduction;
        repaint();
    }
}

//==============================================================================
juce::Point<float> DriveReductionEditor::pointPosition (float drive, float reduction) const noexcept
{
    // Reduction runs upwards while y runs downwards: +1 lands on y 80, 0 on 170 and -1 on 260. The
    // vertical part must match yFor, or the markers would leave the curve drawn through them.
    return { (float) graphLeft + (float) graphWidth() * drive / DriveReductionCurveModel::maxDrive,
             (float) graphTop + (1.0f - (reduction + 1.0f) / 2.0f) * (float) graphHeight };
}

// The 8 pixel radius is larger than the drawn markers, whose radii are 5 and 6, which makes them
// easier to hit. Where two points overlap, the lower index wins.
int DriveReductionEditor::pickPoint (juce::Point<float> position) const noexcept
{
    // The cached points, with the end drives at 0 and 20 dB, are where the markers are drawn.
    for (int i = 0; i < DriveReductionCurveModel::numPoints; ++i)
    {
        const auto p = curve.getPoint (i);

        if (position.getDistanceFrom (pointPosition (p.drive, p.reduction)) <= pickRadius)
            return i;
    }

    return -1;
}

void DriveReductionEditor::mouseDown (const juce::MouseEvent& e)
{
    if (mathToggleButton->getToggleState())
        return;

    const auto picked = pickPoint (e.getPosition().toFloat());
    // Stored one higher than the index so that 0 means no selection: a miss gives -1 + 1 = 0, and
    // point 2 is kept as 3. mouseDrag takes the 1 off again.
    selectedPoint = picked + 1;
    dragStartPosition = e.getPosition();

    if (picked < 0)
        return;

    const auto p = curve.getPoint (picked);
    dragStartDrive = p.drive;
    dragStartReduction = p.reduction;
    // From here until mouseUp, parameterChanged leaves the cache alone, so the writes of the drag
    // itself and host automation cannot pull the point from under the mouse.
    isDragging.store (true);
    // The move cursor: on Linux the framework builds its dragging hand from a GIF its own decoder misreads.
    setMouseCursor (juce::MouseCursor::UpDownLeftRightResizeCursor);
}

void DriveReductionEditor::mouseDrag (const juce::MouseEvent& e)
{
    if (mathToggleButton->getToggleState() || selectedPoint == 0)
        return;

    // Measured from where the press began, not from the last event, so rounding does not build up
    // over a long drag. In a graph 340 wide, 34 pixels to the right add 34 / 340 * 20 * 0.75 = 1.5
    // dB, and 18 pixels up add 0.15 to the reduction.
    const auto delta = e.getPosition() - dragStartPosition;
    const auto drive = juce::jlimit (0.0f, 20.0f, dragStartDrive + ((float) delta.x / (float) graphWidth()) * 20.0f * dragSpeed);
    const auto reduction = juce::jlimit (-1.0f, 1.0f, dragStartReduction - ((float) delta.y / (float) graphHeight) * 2.0f * dragSpeed);

    // movePoint updates the cache and returns the parameter values that follow from the move. The
    // end of the id decides whether a value is normalised as a drive or as a reduction, so the
    // parameter names are part of this contract.
    for (const auto& write : curve.movePoint (selectedPoint - 1, drive, reduction))
        if (auto* parameter = valueTreeState.getParameter (write.parameterId))
            dragGesture.write (*parameter, DriveReductionCurveModel::toNormalised (write.parameterId.endsWith ("Drive"), write.value));

    repaint();
}

void DriveReductionEditor::mouseUp (const juce::MouseEvent&)
{
    // The gesture ends while isDragging is still set, so any change it reports is deferred like
    // the rest of the drag. Once the flag is cleared, the next poll reloads the cache if something
    // was left pending.
    dragGesture.end();
    isDragging.store (false);
    selectedPoint = 0;
    setMouseCursor (juce::MouseCursor::NormalCursor);
}

//==============================================================================
void DriveReductionEditor::resized()
{
    const auto w = getWidth(), h = getHeight();
    auto left = h;
    // Hands out height from the top down and gives less, down to 0, once it runs out. A card that
    // is too low therefore gets shrunken rows instead of negative sizes.
    const auto take = [&left] (int amount)
    {
        const auto taken = std::max (0, std::min (left, amount));
        left -= taken;
        return taken;
    };

    const auto t = take (40);
    titleLabel->setBounds (0, 0, w, t);
    const auto r = take (35);

    const auto m = std::min (w, 100);
    mathToggleButton->setBounds (w - m + 5, t + 5, std::max (0, m - 10), std::max (0, r - 10));

    const auto rowWidth = w - m;
    // Three gaps of 2 pixels separate the four buttons, and the last one takes the rounding
    // remainder. For a card 500 wide the row is 400 and slot is 98, so the buttons start from 0,
    // 100, 200 and 300 and the last has 100 to fill.
    const auto slot = (rowWidth - 6) / 4;
    auto x = 0;

    for (size_t i = 0; i < typeButtons.size(); ++i)
    {
        const auto width = i + 1 < typeButtons.size() ? slot : rowWidth - x;
        typeButtons[i]->setBounds (x + 2, t + 2, std::max (0, width - 4), std::max (0, r - 4));
        x += slot + 2;
    }

    // C++ does not fix the order in which these calls run, but the sum does not depend on it: it
    // is the smaller of the height left and 205. At full height the axis title sits at 40 + 35 +
    // 205 = 280.
    const auto below = take (5) + take (graphHeight) + take (10) + take (10);
    xAxisTitle->setBounds (graphLeft, t + r + below, graphWidth(), 10);
    yAxisTitle->setBounds (10, graphTop, 10, graphHeight);
    repaint();
}

float DriveReductionEditor::yFor (float reduction) const noexcept
{
    return (float) graphTop + (1.0f - (reduction + 1.0f) / 2.0f) * (float) graphHeight;
}

void DriveReductionEditor::paintContent (juce::Graphics& g)
{
    for (auto* label : { titleLabel.get(), yAxisTitle.get(), xAxisTitle.get() })
        label->setColour (juce::Label::textColourId, TC::Text::PRIMARY);

    // The cast selects the withAlpha overload that counts from 0 to 255, so 26 is about 10 %
    // opaque.
    g.setColour (TC::Graph::DRIVE_BG_OVERLAY.withAlpha ((juce::uint8) 26));
    g.fillRect (getLocalBounds());

    const auto gw = graphWidth();
    paintGrid (g, gw);
    paintPointCurve (g, gw);
    paintMarkers (g, gw);

    // The place of this block in the paint order matters: the overlay dims the grid, the editable
    // curve and its markers, while the analytic curve and the operating point are painted
    // afterwards and stay at full strength.
    if (mathToggleButton->getToggleState())
    {
        const juce::Rectangle<int> area (graphLeft, graphTop, gw, graphHeight);
        g.setColour (TC::Graph::MATH_OVERLAY_BG.withAlpha ((juce::uint8) 153));
        g.fillRect (area);
        g.setColour (TC::Graph::MATH_OVERLAY_TEXT.withAlpha ((juce::uint8) 204));
        g.setFont (juce::Font (16.0f, juce::Font::bold));
        g.drawText (entryText (LocaleStrings::drivereductioneditor_math_functions_message), area, juce::Justification::centred, true);
    }

    paintAnalyticCurve (g, gw);
    paintOperatingPoint (g, gw);
}

void DriveReductionEditor::paintGrid (juce::Graphics& g, int gw) const
{
    const auto textColour = TC::Text::PRIMARY.withAlpha ((juce::uint8) 204);
    g.setColour (textColour);
    g.setFont (juce::Font (12.0f, juce::Font::bold));

    {
        // Turns the text a quarter turn about (15, 170), which is also the centre of its box, so
        // it stays in place and reads upwards. Its 180 pixel length then covers y 80 to 260, the
        // height of the graph. The saved state confines the rotation to this block.
        juce::Graphics::ScopedSaveState rotated (g);
        g.addTransform (juce::AffineTransform::rotation (-juce::MathConstants<float>::halfPi, 15.0f, 170.0f));
        g.drawText (entryText (LocaleStrings::drivereductioneditor_y_axis), juce::Rectangle<int> (-75, 165, 180, 10),
                    juce::Justification::centred, true);
    }

    const auto gridColour = TC::Graph::DRIVE_GRID_COLOR.withAlpha ((juce::uint8) 76);
    g.setColour (gridColour);
    g.fillRect (graphLeft, graphTop, 1, graphHeight);

    for (int k = 1; k <= 10; ++k)
        g.fillRect (graphLeft + (int) ((float) gw * (float) k / 10.0f), graphTop, 1, graphHeight);

    for (float v = -1.0f; v <= 1.0f; v += 0.2f)
    {
        const auto y = (int) yFor (v);

        // Adding 0.2f over and over need not land on exactly 0, so the zero line is recognised by
        // a tolerance.
        if (std::abs (v) < 0.001f)
        {
            g.setColour (TC::Graph::DRIVE_ZERO_LINE.withAlpha ((juce::uint8) 76));
            g.fillRect (graphLeft, y - 1, gw, 3);
        }
        else
        {
            g.setColour (gridColour);
            g.fillRect (graphLeft, y, gw, 1);
        }
    }

    g.setColour (textColour);
    // The fixed 35 is graphLeft less half the box width, which centres the text on the left edge
    // of the grid. The 20dB label uses gw + 35 in the same way for the right edge, so both follow
    // graphLeft only by hand.
    g.drawText ("0dB", 35, 270, 30, 10, juce::Justification::centred, true);

    for (int k = 1; k <= 4; ++k)
        g.drawText (juce::String (4 * k) + "dB", graphLeft + (int) ((float) gw * 0.2f * (float) k) - 15, 270, 30, 10,
                    juce::Justification::centred, true);

    g.drawText ("20dB", gw + 35, 270, 30, 10, juce::Justification::centred, true);

    for (float v = -1.0f; v <= 1.0f; v += 0.2f)
    {
        // Snaps the middle step to a true zero, so its label reads 0.0 and not +0.0 or -0.0 from a
        // rounding remainder.
        const auto shown = std::abs (v) < 0.001f ? 0.0f : v;
        const auto label = (shown > 0.0f ? "+" : "") + juce::String (shown, 1);
        // Ends clear of the start point's marker, which sits on the drive axis.
        g.drawText (label, 16, (int) (yFor (v) - 10.0f), 28, 20, juce::Justification::topRight, true);
    }
}

void DriveReductionEditor::paintPointCurve (juce::Graphics& g, int gw) const
{
    // The points are fetched once and handed to all 201 samples, which lie 0.1 dB apart. limitedY
    // then holds the line between y 80 and 260 whatever the interpolation returns.
    const auto points = curve.getPoints();
    const auto limitedY = [this] (float value) { return juce::jlimit ((float) graphTop, (float) (graphTop + graphHeight), yFor (value)); };

    juce::Path path;
    path.startNewSubPath ((float) graphLeft, limitedY (DriveReductionCurveModel::interpolate (points, 0.0f)));

    for (int i = 1; i <= 200; ++i)
    {
        const auto d = 20.0f * (float) i / 200.0f;
        path.lineTo ((float) graphLeft + (float) gw * d / 20.0f, limitedY (DriveReductionCurveModel::interpolate (points, d)));
    }

    g.setColour (TC::Graph::CURVE_COLOR);
    g.strokePath (path, juce::PathStrokeType (2.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

void DriveReductionEditor::paintMarkers (juce::Graphics& g, int gw) const
{
    for (int i = 0; i < DriveReductionCurveModel::numPoints; ++i)
    {
        const auto p = curve.getPoint (i);
        const auto centre = pointPosition (p.drive, p.reduction);
        const auto colour = pointColour (i);
        const auto isEnd = i == 0 || i == DriveReductionCurveModel::numPoints - 1;
        const auto diameter = isEnd ? 10.0f : 12.0f;

        if (isEnd)
        {
            g.setColour (colour.withAlpha ((juce::uint8) 128));
            g.fillRect ((int) centre.x, graphTop, 1, graphHeight);
        }

        const auto circle = juce::Rectangle<float> (diameter, diameter).withCentre (centre);
        g.setColour (colour);
        g.fillEllipse (circle);
        g.setColour (TC::Text::PRIMARY);
        g.drawEllipse (circle, isEnd ? 1.5f : 2.0f);

        // Undoes pointPosition to get the reduction back from the marker's height: y 125 gives (1
        // - 45 / 180) * 2 - 1 = 0.50.
        const auto shownReduction = (1.0f - (centre.y - (float) graphTop) / (float) graphHeight) * 2.0f - 1.0f;
        g.setFont (juce::Font (isEnd ? 9.0f : 10.0f, juce::Font::bold));
        // The start point's value keeps to the right of its box, clear of the axis labels left of the grid.
        g.drawText (juce::String (shownReduction, 2), (int) (centre.x - 15.0f), (int) (centre.y + 8.0f), 30, 15,
                    i == 0 ? juce::Justification::centredRight : juce::Justification::centred, true);
    }

    juce::ignoreUnused (gw);
}

void DriveReductionEditor::paintAnalyticCurve (juce::Graphics& g, int gw) const
{
    // Depends on the type alone: the samples come from the model's formula, so dragging points
    // does not move this line.
    const auto mode = curve.getMode();
    juce::Path path;

    for (int i = 0; i <= 200; ++i)
    {
        const auto d = 0.1f * (float) i;
        const auto y = yFor (juce::jlimit (-1.0f, 1.0f, DriveReductionCurveModel::analytic (mode, d)));
        const auto x = (float) graphLeft + (float) gw * d / 20.0f;

        if (i == 0)
            path.startNewSubPath (x, y);
        else
            path.lineTo (x, y);
    }

    // Two strokes of the same path: a faint one 4 pixels wide first, then a nearly solid one of
    // 1.7 on top, which leaves a soft edge around the line.
    g.setColour (TC::Graph::FFT_LEFT.withAlpha ((juce::uint8) 76));
    g.strokePath (path, juce::PathStrokeType (4.0f));
    g.setColour (TC::Graph::FFT_LEFT.withAlpha ((juce::uint8) 242));
    g.strokePath (path, juce::PathStrokeType (1.7f));
}

void DriveReductionEditor::paintOperatingPoint (juce::Graphics& g, int gw) const
{
    // The processor reports the type its operating point belongs to, so a card switched to another
    // type shows none rather than placing the point on the wrong curve.
    if (processor == nullptr || ! processor->driveCurvePublished.load (std::memory_order_relaxed)
        || processor->driveCurveType.load (std::memory_order_relaxed) != (int) curve.getMode())
        return;

    // Values beyond the graph are held at its edge: a drive of 24 dB is drawn at the 20 dB line.
    // The printed number is the limited reduction too.
    const auto d = juce::jlimit (0.0f, 20.0f, processor->driveCurveDriveDb.load (std::memory_order_relaxed));
    const auto r = juce::jlimit (-1.0f, 1.0f, processor->driveCurveReduction.load (std::memory_order_relaxed));
    const auto px = (float) graphLeft + (float) gw * d / 20.0f;
    const auto py = yFor (r);

    g.setColour (TC::Graph::GR_COLOR.withAlpha ((juce::uint8) 89));
    g.drawLine (px, (float) graphTop, px, (float) (graphTop + graphHeight), 1.0f);

    const auto circle = juce::Rectangle<float> (10.0f, 10.0f).withCentre ({ px, py });
    g.setColour (TC::Graph::GR_COLOR);
    g.fillEllipse (circle);
    g.setColour (TC::Text::PRIMARY);
    g.drawEllipse (circle, 1.5f);
    g.setFont (juce::Font (11.0f, juce::Font::bold));
    g.drawText (juce::String (r, 3), (int) (px + 9.0f), (int) (py - 16.0f), 64, 14, juce::Justification::topLeft, true);
}

//==============================================================================
void DriveReductionEditor::buttonClicked (juce::Button* button)
{
    if (button == mathToggleButton.get())
    {
        mathToggleButton->updateButtonText();
        repaint();
        return;
    }

    for (size_t k = 0; k < typeButtons.size(); ++k)
    {
        if (button != typeButtons[k].get())
            continue;

        // The four buttons act as a radio group by hand. Clicking the lit one leaves it lit, and
        // the missing notification keeps these calls from coming back here.
        for (size_t i = 0; i < typeButtons.size(); ++i)
            typeButtons[i]->setToggleState (i == k, juce::dontSendNotification);

        // Only the view changes, as no parameter is written. The mode is set before the load,
        // because the cache still holds the previous type's points and has to be refilled for the
        // new one.
        curve.setMode ((DriveReductionMode) k);
        initializeCurveFromMode();
        repaint();
        return;
    }
}

void DriveReductionEditor::localeChanged()
{
    titleLabel->setText (entryText (LocaleStrings::drivereductioneditor_title), juce::dontSendNotification);
    yAxisTitle->setText (entryText (LocaleStrings::drivereductioneditor_y_axis), juce::dontSendNotification);
    xAxisTitle->setText (entryText (LocaleStrings::drivereductioneditor_x_axis), juce::dontSendNotification);

    // The toggle state is taken before the texts change and put back afterwards without
    // notification, so a change of language does not count as a click.
    const auto on = mathToggleButton->getToggleState();
    mathToggleButton->setStateTexts (entryText (LocaleStrings::drivereductioneditor_math_off), entryText (LocaleStrings::drivereductioneditor_math_on));
    mathToggleButton->setToggleState (on, juce::dontSendNotification);
    mathToggleButton->setTooltip (TooltipStrings::getTooltipText (TooltipStrings::math_toggle, valueTreeState));

    for (size_t i = 0; i < typeButtons.size(); ++i)
    {
        const auto label = entryText (typeTitleEntries[i]);
        typeButtons[i]->setStateTexts (label, label);
        typeButtons[i]->setTooltip (TooltipStrings::getTooltipText (typeTooltipEntries[i], valueTreeState));
    }

    repaint();
}

void DriveReductionEditor::refreshThemeColours()
{
    // Only the labels hold colours of their own. Everything else reads the theme constants while
    // painting, so the repaint is enough for it.
    for (auto* label : { titleLabel.get(), yAxisTitle.get(), xAxisTitle.get() })
        label->setColour (juce::Label::textColourId, TC::Text::PRIMARY);

    repaint();
}
