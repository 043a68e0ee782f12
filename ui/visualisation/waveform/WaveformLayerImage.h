#pragma once

#include "ui/visualisation/waveform/WaveformHistoryModel.h"

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <vector>

// The plot of a waveform view (its background and grid, then the gain-reduction, output and input layers)
// kept in an opaque image at device resolution. Each column has a fixed place in time: the newest sits on
// the plot's right edge and a column moves left as newer ones arrive. The image is a ring: scrolling by
// whole pixels only moves its seam, only the newest strip is drawn again, and the picture is drawn in two
// parts either side of the seam. Being opaque, it is copied onto the screen rather than blended. The
// background is one opaque column of the plot's static picture repeated across, so it looks the same
// wherever a pixel has moved. The image keeps, for each of its columns, the rows where anything but the
// background lies; the rows that no column draws on are filled with their background colour on screen
// instead of copied. Message thread only.
class WaveformLayerImage
{
public:
    struct Geometry
    {
        int width = 0, height = 0;          // the plot, in device pixels
        float scale = 1.0f;                 // device pixels per component pixel
        double pixelsPerColumn = 1.0;       // device pixels
        int newestColumn = -1;              // absolute column on the right edge; -1 without history
        float floorDb = -16.0f, topDb = 2.0f;
        bool input = false, output = true, gainReduction = true;
        int themeGeneration = 0;
        juce::Image background;            // one opaque column of the plot's background, `height` pixels high
        int backgroundGeneration = 0;      // changes whenever `background` was rebuilt
    };

    // Brings the image up to date with the history.
    void update (const WaveformHistoryModel& model, const Geometry& geometry);
    void invalidate() noexcept { valid = false; }
    // Whether update() with `geometry` would only scroll the picture on by newer columns.
    bool wouldScroll (const Geometry& geometry) const noexcept;
    // The image's rows, as runs [start, end), where the last update may have changed what shows: all but
    // the rows that were and are one colour all across (the background, a flat line), the same colour.
    const std::vector<juce::Range<int>>& rowsChangedByLastUpdate() const noexcept { return changedRows; }

    // Draws the plot into `area` (the context's coordinates; the image is `area` at device resolution).
    void draw (juce::Graphics& g, juce::Rectangle<float> area) const;
    // The picture as it appears on screen, seam undone, copied pixel by pixel (for checks).
    juce::Image picture() const;
    // How many of the image's rows hold anything but the background (for checks).
    int drawnRows() const;
    bool isEmpty() const noexcept { return ! image.isValid(); }

    // The image's x of an absolute column (device pixels).
    double xOfColumn (int column) const noexcept { return originX + (double) column * drawn.pixelsPerColumn; }
    int getFullRedraws() const noexcept { return fullRedraws; }
    int getPartialRedraws() const noexcept { return partialRedraws; }

private:
    void redraw (const WaveformHistoryModel& model, int firstColumn, int clipLeft);
    void takeRowColours();
    void fillBackground (int ringLeft, int width);
    void findDrawnRows (int ringLeft, int width);
    void searchDrawnRows (int ringLeft, int width);
    std::vector<bool> rowsDrawn() const;
    void noteChangedRows (const std::vector<juce::uint32>& plainBefore);
    void drawRows (juce::Graphics& g, juce::Rectangle<float> area, int firstRow, int endRow) const;
    float yOf (float db) const noexcept;

    juce::Image image;
    Geometry drawn;
    double originX = 0.0;
    int seam = 0; // the image's x of the plot's left edge
    bool valid = false;
    int fullRedraws = 0, partialRedraws = 0;
    WaveformHistoryModel::VisibleColumns columns;
    // Per image column, up to `maxRuns` runs of rows [first, end) that differ from the background; more
    // runs are merged over their smallest gap, so a run may hold background rows too, never the reverse.
    struct Run
    {
        int first = 0, end = 0;
    };
    static constexpr int maxRuns = 4;
    struct ColumnRuns
    {
        std::array<Run, maxRuns> runs;
        int count = 0;
    };
    std::vector<ColumnRuns> drawnRuns;
    std::vector<juce::PixelRGB> rowColours;
    std::vector<bool> drawnRowMask;
    // Per row, its colour (opaque ARGB) where the whole row is that one colour, 0 otherwise: such rows are
    // filled on screen rather than copied.
    std::vector<juce::uint32> plainRows;
    std::vector<juce::Range<int>> changedRows;
    std::vector<juce::Point<float>> points;
};
