/*
 * Drives the spectrogram and spectrum views directly, with no processor or container, through
 * parameter callbacks, mouse events, button clicks and paints into an image. Two kinds of evidence
 * are used: values read back from getters, and what painting does, by comparing pixels or counting
 * how often a cached layer is redrawn. Some tests change state shared by the whole process, such
 * as the default typeface or a theme colour; they put it back themselves, since later tests would
 * otherwise paint with it.
 */
#include "ui/visualisation/GraphTestSupport.h"
#include "ui/constants/TemplateConstantsV2.h"
#include "ui/visualisation/fft/FFTComponent.h"
#include "ui/visualisation/spectrum/SpectrogramComponent.h"

#include <gtest/gtest.h>

namespace
{
// The expected value is a float for integer settings too, so that one table can hold row counts,
// angles and opacities.
struct MappingCase { const char* id; float value; float expected; };

// Paints the view straight into an image of its size, the way its cached layers are counted.
void paintInto (juce::Image& image, juce::Component& view)
{
    juce::Graphics g (image);
    view.paint (g);
}

TEST (SpectrogramComponentSettings, ParameterValuesMapIntoTheView)
{
    // Choice settings arrive as an index: slices 5 means 160 slices. Yaw, pitch, depth and
    // perspective arrive as plain values, and the ones here lie outside their range to show the
    // clamping: yaw 200 becomes 180, and perspective 0.1 becomes 0.5.
    const MappingCase cases[] {
        { "spectrogram_history", 0.0f, 30.0f }, { "spectrogram_history", 20.0f, 540.0f }, { "spectrogram_slices", 5.0f, 160.0f },
        { "spectrogram_fade", 7.0f, 0.38f }, { "spectrogram_intensity", 9.0f, 1.0f }, { "spectrogram_yaw", 200.0f, 180.0f },
        { "spectrogram_depth", 600.0f, 540.0f }, { "spectrogram_perspective", 0.1f, 0.5f }, { "spectrogram_pitch", -300.0f, -180.0f } };
    for (const auto& c : cases)
    {
        // A new view for each case, so a value left by an earlier case cannot make a later one
        // pass.
        SpectrogramComponent view;
        view.parameterChanged (c.id, c.value);
        const juce::String id (c.id);
        // Picks the getter from the end of the id. Perspective is the fallback, so a case added
        // for another setting needs its own branch here or it is compared with the perspective.
        const auto got = id.endsWith ("history") ? (float) view.getHistoryFrames()
                       : id.endsWith ("slices") ? (float) view.getRenderedSlices()
                       : id.endsWith ("fade") ? view.getFadeOpacity()
                       : id.endsWith ("intensity") ? view.getIntensityAlpha()
                       : id.endsWith ("yaw") ? view.getYaw()
                       : id.endsWith ("depth") ? view.getDepth()
                       : id.endsWith ("pitch") ? view.getPitch()
                       : view.getPerspective();
        EXPECT_FLOAT_EQ (got, c.expected) << c.id << " " << c.value;
    }
    SpectrogramComponent view;
    // The projection comes in as a float and switches at one half: 0.5 already selects True3D,
    // while 0.49 is still Classic.
    view.parameterChanged ("spectrogram_projection", 0.5f);
    EXPECT_EQ (view.getProjectionModel(), SpectrogramComponent::True3D);
    view.parameterChanged ("spectrogram_projection", 0.49f);
    EXPECT_EQ (view.getProjectionModel(), SpectrogramComponent::Classic);
    // The weight in force is read first, so the check does not depend on what the default is.
    const auto weight = view.getAnalyzer().getAveragingWeight();
    view.parameterChanged ("spectrogram_averaging", 8.0f);
    EXPECT_EQ (view.getAnalyzer().getAveragingWeight(), weight) << "outside the table: ignored";
}

// The view's default face follows its text height through a look-and-feel of its own: the application's
// look-and-feel, through which every text is drawn, keeps its bold faces.
TEST (SpectrogramComponentSettings, ItsOwnLookAndFeelTakesThePlainFaceAndTheApplicationKeepsItsBold)
{
    auto& application = juce::LookAndFeel::getDefaultLookAndFeel();
    const juce::Font bold (12.0f, juce::Font::bold);
    // Both reference faces are taken before the view exists, so a change the view made to the
    // application's look-and-feel would show up as a difference.
    const auto applicationBold = application.getTypefaceForFont (bold)->getStyle();
    const auto plain = juce::Font (12.0f).getTypefacePtr();

    SpectrogramComponent view;
    // Medium, large and small, because the text height follows the size and the look-and-feel has
    // to hold its face through each change.
    for (const auto& size : { juce::Point<int> { 340, 250 }, juce::Point<int> { 760, 480 }, juce::Point<int> { 200, 150 } })
    {
        view.setSize (size.x, size.y);
        // If the view shared the application's look-and-feel, the checks after this would be
        // asking the wrong object, so the test stops here.
        ASSERT_NE (&view.getLookAndFeel(), &application);
        const auto face = view.getLookAndFeel().getTypefaceForFont (bold);
        ASSERT_NE (face, nullptr);
        EXPECT_EQ (face->getName(), plain->getName());
        EXPECT_EQ (face->getStyle(), plain->getStyle()) << "the default face is the plain one, whatever the style asked";
        EXPECT_EQ (application.getTypefaceForFont (bold)->getStyle(), applicationBold);
    }
}

// The axis labels come out in the plain face even when the application's look-and-feel gives its bold face
// for every default font: the view looks the same pixel for pixel, though the two faces leave very
// different ink.
TEST (SpectrogramComponentSettings, TheLabelsAreDrawnInThePlainFace)
{
    auto& application = juce::LookAndFeel::getDefaultLookAndFeel();
    const auto bold = application.getTypefaceForFont (juce::Font (12.0f, juce::Font::bold));
    const auto plain = application.getTypefaceForFont (juce::Font (12.0f));
    ASSERT_NE (bold, nullptr);
    // The comparison at the end means something only if the two faces differ; with a single face
    // the pictures would match whatever the view did.
    ASSERT_NE (bold->getStyle(), plain->getStyle());

    // Adds up the alpha of the pixels after drawing sample label texts. Heavier strokes cover more
    // pixels, so the bold face should give a sum more than 8 percent above the plain one.
    const auto textInk = [] (juce::Typeface::Ptr face)
    {
        juce::Image image (juce::Image::ARGB, 400, 30, true);
        juce::Graphics g (image);
        g.setColour (juce::Colours::white);
        g.setFont (juce::Font (face).withHeight (12.0f));
        g.drawText ("20 50 100 200 500 1k 5k 10k 20k -20 -40 -60 -80 50% 100%", image.getBounds(), juce::Justification::centredLeft);
        double ink = 0.0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                ink += image.getPixelAt (x, y).getAlpha();
        return ink;
    };
    EXPECT_GT (textInk (bold) / textInk (plain), 1.08) << "the two faces hardly differ in ink here";

    // The labels beside and below the plot, as the view paints them; the slices stay empty.
    const auto painted = []
    {
        // Each call builds its own view, so no layer cached under the first default typeface can
        // be reused under the second.
        SpectrogramComponent view;
        view.setProjectionModel (SpectrogramComponent::Classic);
        view.setSize (760, 480);
        juce::Image image (juce::Image::ARGB, 760, 480, true);
        paintInto (image, view);
        return image;
    };
    const auto asApplicationDraws = painted();
    // The default typeface is global. It is put back to null and the typeface cache emptied before
    // anything is compared, with no assertion in between that could leave the test early and keep
    // the bold face in place.
    application.setDefaultSansSerifTypeface (bold);
    const auto withBoldDefault = painted();
    application.setDefaultSansSerifTypeface (nullptr);
    juce::Typeface::clearTypefaceCache();

    int differing = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 760; ++x)
            differing += asApplicationDraws.getPixelAt (x, y) != withBoldDefault.getPixelAt (x, y) ? 1 : 0;
    EXPECT_EQ (differing, 0);
}

// The level axis runs from 0 dB down to the floor the user chose, from the view's own floor menu or from the
// settings, and its lowest label names that floor, in both projections and at small and large sizes.
TEST (SpectrogramComponentSettings, TheLevelAxisIsLabelledDownToTheChosenFloor)
{
    const juce::Point<int> sizes[] { { 760, 480 }, { 372, 300 } };
    for (auto model : { SpectrogramComponent::Classic, SpectrogramComponent::True3D })
        for (const auto size : sizes)
            for (int item = 1; item <= 5; ++item)
            {
                // Menu ids 1 to 5 stand for -40 to -120 dB in steps of 20: item 1 gives -20 * 2 =
                // -40, and item 5 gives -20 * 6 = -120.
                const auto floor = -20 * (item + 1);
                const auto name = juce::String (floor) + " dB, model " + juce::String ((int) model) + ", " + size.toString();
                juce::Component parent;
                SpectrogramComponent view;
                parent.setSize (size.x, size.y);
                parent.addAndMakeVisible (view);
                view.setBounds (parent.getLocalBounds());
                view.setProjectionModel (model);

                // Selects a different item first. JUCE's combo box does not notify when the id is
                // unchanged, so the pick under test could do nothing if it matched the starting
                // selection. Item 5 goes by way of 4, the others by way of 5.
                view.getFloorSelector().setSelectedId (item == 5 ? 4 : 5, juce::sendNotificationSync);
                view.getFloorSelector().setSelectedId (item, juce::sendNotificationSync);
                EXPECT_EQ (view.getDbFloor(), (float) floor) << name;
                auto labels = view.getLevelAxisLabels();
                // front and back are undefined on an empty vector, so an empty list has to end the
                // test before they are read.
                ASSERT_FALSE (labels.empty()) << name;
                EXPECT_EQ (labels.front(), 0) << name;
                EXPECT_EQ (labels.back(), floor) << name << ", from the floor menu";

                // The same detour for the direct setter: the floor is moved to another value
                // first, so the labels have to follow the second call.
                view.setDbFloor (item == 5 ? -100.0f : -120.0f);
                view.setDbFloor ((float) floor);
                labels = view.getLevelAxisLabels();
                ASSERT_FALSE (labels.empty()) << name;
                EXPECT_EQ (labels.back(), floor) << name << ", from the settings";
                // Four pictures in total: the floors of -100 and -120 dB in both projections, at
                // the large size.
                if (floor <= -100 && size.x == 760)
                    graph_test::saveScreenshot (view, "spectrogram_floor_" + juce::String (-floor) + "_model_" + juce::String ((int) model));
            }
}

TEST (SpectrogramComponentSettings, WheelInTheWarpZoneMovesTheWarp)
{
    juce::Component parent;
    SpectrogramComponent view;
    parent.setSize (400, 300);
    parent.addAndMakeVisible (view);
    view.setBounds (0, 0, 400, 300);
    // The zone covers x 93 to 192 and y 275 to 294, as a JUCE rectangle leaves out its right and
    // bottom edges. The wheel positions below test both sides of these limits.
    EXPECT_EQ (view.getWarpZone(), juce::Rectangle<int> (93, 275, 100, 20));

    auto wheel = [&view] (juce::Point<int> at, float deltaY)
    {
        // The braces zero the other fields, so deltaY is the only movement in the event.
        juce::MouseWheelDetails details {};
        details.deltaY = deltaY;
        view.mouseWheelMove (graph_test::mouseAt (view, at, at), details);
        graph_test::pumpMessages();
    };
    wheel ({ 193, 280 }, 1.0f);
    EXPECT_EQ (view.getGridWarp(), 0.0f) << "x = 193 is outside";
    wheel ({ 120, 295 }, 1.0f);
    EXPECT_EQ (view.getGridWarp(), 0.0f) << "y = height - 5 is outside";
    wheel ({ 93, 275 }, 1.0f);
    // One unit upwards lowers the warp by 0.25. Twenty units more would take it far below -1, so
    // the next step shows that it stops there.
    EXPECT_FLOAT_EQ (view.getGridWarp(), -0.25f);
    wheel ({ 150, 280 }, 20.0f);
    EXPECT_FLOAT_EQ (view.getGridWarp(), -1.0f);
    // The two ends of the warp range: at -1, 1 kHz lies at 69 percent of the frequency axis, and
    // at +1 it lies at 5 percent, leaving most of the axis to higher frequencies.
    EXPECT_NEAR (SpectrogramComponent::frequencyFraction (1000.0f, -1.0f), 0.69f, 1e-5f);
    EXPECT_NEAR (SpectrogramComponent::frequencyFraction (1000.0f, 1.0f), 0.05f, 1e-5f);

    view.mouseMove (graph_test::mouseAt (view, { 100, 280 }, { 100, 280 }));
    EXPECT_TRUE (view.isWarpZoneHovered());
    view.mouseExit (graph_test::mouseAt (view, { 390, 10 }, { 390, 10 }));
    EXPECT_FALSE (view.isWarpZoneHovered());
}

TEST (SpectrogramComponentSettings, ViewButtonsFormARadioGroupThatKeepsTheHistory)
{
    SpectrogramComponent view;
    // Fills part of the history before the clicks, so the count compared at the end reflects rows
    // built from this signal.
    for (int i = 0; i < 20000; ++i)
        view.pushSample (0.2f * std::sin ((float) i * 0.1f), 0.0f);
    const auto filled = view.getHistoryFilled();
    view.getViewButton (4).triggerClick();
    graph_test::pumpMessages();
    EXPECT_EQ (view.getSelectedView(), 4);
    for (int v = 0; v < 5; ++v)
        EXPECT_EQ (view.getViewButton (v).getToggleState(), v == 4);
    // The second click lands on the button that is already on. A plain toggle button would switch
    // off here; a member of a radio group has to stay on.
    view.getViewButton (4).triggerClick();
    graph_test::pumpMessages();
    EXPECT_TRUE (view.getViewButton (4).getToggleState()) << "the selected button stays selected";
    EXPECT_EQ (view.getHistoryFilled(), filled);
}

TEST (SpectrogramComponentSettings, GridAndLabelsAreRedrawnOnlyWhenTheViewChanges)
{
    SpectrogramComponent view;
    view.setSize (500, 360);
    juce::Image image (juce::Image::ARGB, 500, 360, true);
    const auto paintOnce = [&] { paintInto (image, view); };
    paintOnce();
    // Later counts are compared with this baseline, so the test does not depend on how many
    // redraws the first paint needs.
    const auto first = view.getBackgroundRedraws();
    for (int i = 0; i < 2000; ++i)
        view.pushSample (0.1f, 0.1f);
    paintOnce();
    paintOnce();
    EXPECT_EQ (view.getBackgroundRedraws(), first) << "new rows alone keep the cached grid";
    // Turning the view moves the grid lines, so the cached layer no longer fits and exactly one
    // redraw is expected.
    view.parameterChanged ("spectrogram_yaw", 10.0f);
    paintOnce();
    EXPECT_EQ (view.getBackgroundRedraws(), first + 1);

    // A theme change rewrites the colour slots: the next paint redraws the grid in the new colours.
    auto& grid = TemplateConstantsV2::Graph::GRID_LINE;
    const auto saved = grid;
    grid = juce::Colours::red;
    paintOnce();
    EXPECT_EQ (view.getBackgroundRedraws(), first + 2);
    grid = saved;
}

TEST (SpectrumViewImages, ThemeColourChangeRedrawsTheCachedGrid)
{
    FFTComponent view;
    view.setSize (400, 300);
    juce::Image image (juce::Image::ARGB, 400, 300, true);
    const auto paintOnce = [&] { paintInto (image, view); };
    paintOnce();
    // The second paint changes nothing and has to reuse the image, so the count stays at 1.
    paintOnce();
    EXPECT_EQ (view.getImageRedraws(), 1);
    auto& background = TemplateConstantsV2::Graph::PLOT_BACKGROUND;
    const auto saved = background;
    background = juce::Colours::darkblue;
    paintOnce();
    EXPECT_EQ (view.getImageRedraws(), 2);
    // Restoring the colour is itself a change, since the cached image was last drawn in dark blue,
    // and so the count goes up to 3.
    background = saved;
    paintOnce();
    EXPECT_EQ (view.getImageRedraws(), 3);
}
} // namespace
