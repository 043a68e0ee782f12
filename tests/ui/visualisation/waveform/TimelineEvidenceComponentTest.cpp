/*
 * Checks how measured passes become small graphs, from the derived number lists to the stacked
 * lanes and the path of a single plot. The static helpers are called directly with lists worked
 * out by hand. The view gets three lanes of different length at once, so that shared scales and
 * placeholders show together. It is sized and given its evidence before captions and graphs are
 * read, and clearing it empties the graph list again.
 */
#include "ui/visualisation/waveform/AdaptTimelineCard.h"
#include "ui/visualisation/waveform/StripGraphComponent.h"
#include "ui/visualisation/waveform/TimelineEvidenceComponent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST (TimelineEvidence, BendScoreAndDriveAxis)
{
    // The score is the value less the lowest value so far, and stays 0 until that low is below
    // zero. Here -0.5 is the first low, so -0.2 scores 0.3 and 0.4 scores 0.9; -0.7 is a new low
    // and starts again at 0, and 0.1 then scores 0.8.
    const auto bend = TimelineEvidenceComponent::deriveBendScore ({ 0.2f, -0.5f, -0.2f, 0.4f, -0.7f, 0.1f });
    const std::vector<float> expected { 0.0f, 0.0f, 0.3f, 0.9f, 0.0f, 0.8f };
    ASSERT_EQ (bend.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR (bend[i], expected[i], 1.0e-6f) << i;
    EXPECT_TRUE (TimelineEvidenceComponent::deriveBendScore ({ 0.5f, 1.0f, 2.0f }) == std::vector<float> (3, 0.0f))
        << "nothing until the values dipped below zero";

    using T = TimelineEvidenceComponent;
    // The third argument is the number of points wanted. The first list is used if it has that
    // many, then the second; otherwise an even axis is made from 0, so five points up to 8 lie 2
    // apart and a single one sits at 0.
    EXPECT_EQ (T::matchingDriveAxis ({ 1, 2, 3 }, { 4, 5 }, 3), (std::vector<float> { 1, 2, 3 }));
    EXPECT_EQ (T::matchingDriveAxis ({ 1, 2, 3 }, { 4, 5 }, 2), (std::vector<float> { 4, 5 }));
    EXPECT_EQ (T::matchingDriveAxis ({ 1, 2, 8 }, { 4, 5 }, 5), (std::vector<float> { 0, 2, 4, 6, 8 }));
    EXPECT_EQ (T::matchingDriveAxis ({}, {}, 1), (std::vector<float> { 0 }));
    EXPECT_TRUE (T::matchingDriveAxis ({ 1 }, { 2 }, 0).empty());
}

TEST (TimelineEvidence, StacksFiveGraphsPerLaneAndScrollsThem)
{
    TimelineEvidenceComponent view;
    view.setSize (600, 400);
    EXPECT_FALSE (view.hasPassSnapshot());

    TimelineEvidenceComponent::PassEvidence engaged { "timeline_evidence_lane_a_title", "timeline_evidence_lane_a_subtitle",
                                                      { 1.0f, 2.0f, 3.0f }, { 0.2f, -3.5f, 0.5f }, { 1.5f, 2.5f, 6.0f }, { 0.1f, 0.2f, -0.3f } };
    TimelineEvidenceComponent::PassEvidence single { "timeline_evidence_lane_b_title", "timeline_evidence_lane_b_subtitle", { 1.0f }, { 0.0f }, { 1.0f }, { 0.0f } };
    TimelineEvidenceComponent::PassEvidence empty { "timeline_evidence_lane_c_title", "timeline_evidence_lane_c_subtitle", {}, {}, {}, {} };
    view.setPassEvidence ({ engaged, single, empty });

    ASSERT_TRUE (view.hasPassSnapshot());
    ASSERT_EQ (view.getCaptions().size(), 3u);
    ASSERT_EQ (view.getGraphs().size(), 15u);
    EXPECT_EQ (view.getContent().getHeight(), 3 * 266 + 8);
    EXPECT_EQ (view.getCaptions()[0]->getText(), "LANE A FIRST PASS  -  A1 RMS for diagnosis; A1 momentary enters the weighted average");

    const auto& coverage = *view.getGraphs()[0];
    EXPECT_EQ (coverage.getXRange(), juce::Range<float> (0.0f, 6.0f)) << "the largest drive of every lane";
    // The scale is symmetric about zero, so -3.5 sets both ends although the highest value of that
    // list is only 0.5.
    EXPECT_EQ (view.getGraphs()[1]->getYRange(), juce::Range<float> (-3.5f, 3.5f));
    EXPECT_EQ (view.getGraphs()[3]->getYRange(), juce::Range<float> (-3.5f, 3.5f));
    EXPECT_EQ (view.getGraphs()[2]->getYRange().getStart(), 0.0f);
    EXPECT_NEAR (view.getGraphs()[2]->getYRange().getEnd(), 4.0f, 1.0e-5f) << "bend scale: the largest score (0.5 - -3.5)";
    ASSERT_EQ (coverage.getSeries().size(), 1u);
    EXPECT_TRUE (coverage.getSeries()[0].fillUnder);

    for (size_t k = 5; k < 15; ++k)
    {
        EXPECT_TRUE (view.getGraphs()[k]->getSeries().empty()) << k << ": one point or none shows the placeholder";
        EXPECT_EQ (view.getGraphs()[k]->getPlaceholderText(), "pending pass capture");
    }
    // Graph k of lane i sits after its caption, 47 px apart.
    EXPECT_EQ (view.getGraphs()[5]->getY(), 4 + 266 + 26);
    EXPECT_EQ (view.getGraphs()[6]->getY() - view.getGraphs()[5]->getY(), 47);

    view.clearPassEvidence();
    EXPECT_FALSE (view.hasPassSnapshot());
    EXPECT_TRUE (view.getGraphs().empty());
}

TEST (StripGraph, RangesAndPointsWithGaps)
{
    StripGraphComponent graph;
    // A range without width would leave nothing to divide by when values are mapped, so it is
    // opened to 1 above its start.
    graph.setYRange (3.0f, 3.0f);
    EXPECT_EQ (graph.getYRange(), juce::Range<float> (3.0f, 4.0f));
    graph.setXRange (0.0f, 0.0f);
    EXPECT_EQ (graph.getXRange(), juce::Range<float> (0.0f, 1.0f));

    StripGraphComponent::Series s;
    s.values = { 0.0f, std::numeric_limits<float>::quiet_NaN(), 1.0f, 5.0f };
    const juce::Rectangle<float> plot (10.0f, 0.0f, 30.0f, 10.0f);
    const auto path = StripGraphComponent::seriesPath (s, plot, { 0.0f, 1.0f }, { 0.0f, 1.0f });
    // Evenly spread (no matching x list): x = 10, 30, 40; the NaN leaves a straight line from the first to the third.
    juce::Path::Iterator it (path);
    std::vector<juce::Point<float>> points;
    while (it.next())
        points.push_back ({ it.x1, it.y1 });
    ASSERT_EQ (points.size(), 3u);
    EXPECT_EQ (points[0], juce::Point<float> (10.0f, 10.0f));
    EXPECT_EQ (points[1], juce::Point<float> (30.0f, 0.0f));
    EXPECT_EQ (points[2], juce::Point<float> (40.0f, 0.0f)) << "values above the range sit on the top edge";

    // A list as long as the values places the points itself: 0.5 lands at x = 25, 2.0 is held at
    // 40 and -1.0 at 10, while the NaN still drops the second point.
    s.xValues = { 0.5f, 0.5f, 2.0f, -1.0f };
    const auto placed = StripGraphComponent::seriesPath (s, plot, { 0.0f, 1.0f }, { 0.0f, 1.0f });
    EXPECT_EQ (placed.getBounds().getX(), 10.0f);
    EXPECT_EQ (placed.getBounds().getRight(), 40.0f) << "x outside the range is held at the edges";
}

TEST (AdaptTimelineCard, FormatsArraysAndRadii)
{
    EXPECT_EQ (AdaptTimelineCard::formatFloatArray ({ 1.0f, 2.5f, 0.0f, -3.0f, 4.0f }, 1), "[1.0, 2.5, 0.0, -3.0, 4.0]");
    EXPECT_EQ (AdaptTimelineCard::formatFloatArray ({ 1.0f, 2.5f, 0.0f, -3.0f, 4.0f }, 2), "[1.00, 2.50, 0.00, -3.00, 4.00]");
    // Half the shorter side, up to 15: a height of 10 gives 5, while 100 would give 50 and is cut
    // to 15.
    EXPECT_EQ (AdaptTimelineCard::radiusFor ({ 0.0f, 0.0f, 40.0f, 10.0f }), 5.0f);
    EXPECT_EQ (AdaptTimelineCard::radiusFor ({ 0.0f, 0.0f, 200.0f, 100.0f }), 15.0f);
    // 128 * 0.72 = 92.16, which comes out as 92.
    EXPECT_EQ (AdaptTimelineCard::scaledAlpha (juce::Colour (0x80FFFFFFu), 0.72f).getAlpha(), 92);
}
