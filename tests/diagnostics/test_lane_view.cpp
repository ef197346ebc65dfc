/*
 * Tests three parts of the recorded-states chart. CChartScale maps milliseconds to pixels, zooms
 * around a pixel, pans, keeps the view on the recording and picks tick steps. DrawLane turns one
 * lane's recorded changes into pixel spans, change edges and busy marks, and HideUnderBusy merges
 * busy marks into blocks and drops what they cover. The LaneViewTest cases drive the lane view
 * itself by mouse and keys: cursor, lane choice, zoom, pan, follow mode and the explain request.
 */
#include "diagnostics/ChartScale.h"
#include "diagnostics/LaneSpans.h"
#include "diagnostics/LaneView.h"
#include "diagnostics/Recording.h"

#include <QApplication>
#include <QTest>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

using S = ERecordedState;

// Starts from the whole recording, then zooms about pixel 0 by the ratio that gives the wanted ms
// per pixel, then pans by the pixel distance to the wanted start. For example, width 100 and end
// 800 show 8 ms per pixel, and a ratio of 10/8 gives 10. For the start at 200 ms, width 600 and 1
// ms per pixel, the pan is 200 px.
CChartScale Scale(int nWidth, std::uint32_t nEndMs, double fStart, double fMsPerPixel) {
    CChartScale scale;
    scale.SetEnd(nEndMs);
    scale.SetWidth(nWidth);
    scale.ShowAll();
    scale.ZoomAround(0, fMsPerPixel / scale.MsPerPixel());
    scale.Pan((fStart - scale.StartMs()) / scale.MsPerPixel());
    return scale;
}

// Turns a braced list into a vector so the lane cases can share one list of changes.
std::vector<CRecordedChange> Changes(std::initializer_list<CRecordedChange> changes) {
    return changes;
}

} // namespace

// ShowAll fits 10000 ms into 1000 px, 10 ms per pixel. A zoom factor multiplies ms per pixel, so
// 0.1 gives 1 while pixel 500 stays at 5000 ms.
TEST(ChartScale, ZoomKeepsTheTimeUnderThePointerAndTheViewStaysOnTheRecording) {
    CChartScale scale;
    scale.SetEnd(10000);
    scale.SetWidth(1000);
    scale.ShowAll();
    EXPECT_DOUBLE_EQ(scale.StartMs(), 0);
    EXPECT_DOUBLE_EQ(scale.MsPerPixel(), 10);

    scale.ZoomAround(500, 0.1);
    EXPECT_DOUBLE_EQ(scale.TimeAt(500), 5000) << "the time under the pointer stays";
    EXPECT_DOUBLE_EQ(scale.MsPerPixel(), 1);

    scale.Pan(1e9);
    EXPECT_DOUBLE_EQ(scale.EndMs(), 10000) << "panning stops at the recording's end";
    scale.Pan(-1e9);
    EXPECT_DOUBLE_EQ(scale.StartMs(), 0);

    // Zooming has limits both ways. Zoomed fully out, a 10 s recording shows its first minute, 60
    // ms × 1000 px. A 100 s recording shows twice its length, 200 ms × 1000 px.
    scale.ZoomAround(0, 1e-9);
    EXPECT_DOUBLE_EQ(scale.MsPerPixel(), CChartScale::kFinestMsPerPixel);
    scale.ZoomAround(0, 1e9);
    EXPECT_DOUBLE_EQ(scale.MsPerPixel(), 60) << "out to a short recording's first minute";
    scale.SetEnd(100000);
    scale.ZoomAround(0, 1e9);
    EXPECT_DOUBLE_EQ(scale.MsPerPixel(), 200) << "out to twice a longer recording";
    scale.SetEnd(10000);

    scale.ZoomAround(0, 0.05);
    scale.Reveal(7000);
    EXPECT_NEAR(scale.TimeAt(500), 7000, 1e-6) << "a time out of sight comes to the middle";
    scale.ShowEnd();
    EXPECT_DOUBLE_EQ(scale.EndMs(), 10000);
}

// The step is the smallest 1, 2 or 5 times a power of ten that spans at least 100 px. For example,
// 19 ms per pixel × 100 = 1900, so the step is 2000; 3 × 100 = 300, so it is 500.
TEST(ChartScale, TicksStepByOneTwoOrFiveTimesAPowerOfTen) {
    struct {
        double fMsPerPixel;
        double fStep;
    } const cases[] = {{0.05, 5}, {1, 100}, {3, 500}, {10, 1000}, {19, 2000}, {400, 50000}};
    for (const auto& c : cases) {
        CChartScale scale;
        scale.SetEnd(100000000);
        scale.SetWidth(1000);
        // ShowSpan fits the given milliseconds across the width, here 1000 px.
        scale.ShowSpan(c.fMsPerPixel * 1000);
        ASSERT_DOUBLE_EQ(scale.MsPerPixel(), c.fMsPerPixel);
        EXPECT_DOUBLE_EQ(scale.TickStep(100), c.fStep) << c.fMsPerPixel;
    }
}

// Changes at 100, 300 and 500 ms, at 10 ms per pixel, land at x 10, 30 and 50. The change at 0 is
// the lane's start, not an edge. Starting the view at 200 ms opens inside the On span, which then
// runs to 300 ms, x 100. A recording that ends at 400 ms drops the Unknown at 500 ms.
TEST(LaneSpans, SpansAndEdgesOfTheVisibleRangeOnly) {
    const auto aChanges = Changes({{0, S::Off}, {100, S::On}, {300, S::Off}, {500, S::Unknown}});
    struct {
        const char* szCase;
        int nWidth;
        double fStart, fMsPerPixel;
        std::uint32_t nEnd;
        std::vector<std::tuple<int, int, S>> aSpans;
        std::vector<int> anEdges;
    } const cases[] = {
        {"whole",
         100,
         0,
         10,
         800,
         {{0, 10, S::Off}, {10, 30, S::On}, {30, 50, S::Off}, {50, 80, S::Unknown}},
         {10, 30, 50}},
        {"starting inside on",
         600,
         200,
         1,
         800,
         {{0, 100, S::On}, {100, 300, S::Off}, {300, 600, S::Unknown}},
         {100, 300}},
        {"nothing after the end",
         100,
         0,
         10,
         400,
         {{0, 10, S::Off}, {10, 30, S::On}, {30, 40, S::Off}},
         {10, 30}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szCase);
        const CLaneDrawing drawing =
            DrawLane(aChanges, Scale(c.nWidth, c.nEnd, c.fStart, c.fMsPerPixel), c.nEnd);
        std::vector<std::tuple<int, int, S>> aSpans;
        for (const CLaneSpan& span : drawing.aSpans)
            aSpans.emplace_back(span.nX0, span.nX1, span.eState);
        EXPECT_EQ(aSpans, c.aSpans);
        EXPECT_EQ(drawing.anEdges, c.anEdges);
        // Changes at least 10 px apart leave no busy marks.
        EXPECT_TRUE(drawing.anBusy.empty());
    }
}

// Zoomed out over an hour, a lane costs its pixels, not its changes.
TEST(LaneSpans, ChangesInsideOnePixelMakeOneBusyMark) {
    // A change every 36 ms at 3600 ms per pixel puts 100 changes in each pixel. Each pixel gets
    // one mark, so the 1000 px take at most 1000 marks, and the last span still reaches x 1000.
    std::vector<CRecordedChange> aChanges;
    for (std::uint32_t n = 0; n < 100000; ++n)
        aChanges.push_back({n * 36, n % 2 ? S::On : S::Off});
    const CLaneDrawing drawing = DrawLane(aChanges, Scale(1000, 3600000, 0, 3600), 3600000);
    EXPECT_LE(drawing.anBusy.size() + drawing.anEdges.size(), 1000u);
    EXPECT_GE(drawing.anBusy.size(), 990u);
    EXPECT_EQ(drawing.aSpans.back().nX1, 1000);
}

// Busy marks drawn a pixel either side make blocks; what a block covers
// wholly is not drawn under it, and what shows beside it still is.
TEST(LaneSpans, BusyBlocksHideWhatTheyCoverOnly) {
    // Each busy mark widened by 1 px either side merges with its neighbours. Marks 5–7 become
    // block 4 to 9, 12 and 14 become 11 to 16, and 30 becomes 29 to 32. Edges 4, 8 and 15 fall in
    // blocks and go; 20 stays.
    CLaneDrawing drawing;
    drawing.anBusy = {5, 6, 7, 12, 14, 30};
    drawing.aSpans = {{0, 4, S::Off},   {4, 5, S::On},   {5, 7, S::Off},   {7, 12, S::On},
                      {12, 14, S::Off}, {14, 15, S::On}, {15, 30, S::Off}, {30, 40, S::On}};
    drawing.anEdges = {4, 8, 15, 20};
    const std::vector<CBusyRun> aRuns = HideUnderBusy(drawing, 1);
    std::vector<std::pair<int, int>> aBlocks;
    for (const CBusyRun& run : aRuns)
        aBlocks.emplace_back(run.nX0, run.nX1);
    EXPECT_EQ(aBlocks, (std::vector<std::pair<int, int>>{{4, 9}, {11, 16}, {29, 32}}));
    std::vector<std::pair<int, int>> aShown;
    for (const CLaneSpan& span : drawing.aSpans)
        aShown.emplace_back(span.nX0, span.nX1);
    // A span's line reaches its end pixel: 7 to 12 ends outside the block,
    // 14 to 15 inside, 15 to 30 sticks out on both sides.
    EXPECT_EQ(aShown, (std::vector<std::pair<int, int>>{{0, 4}, {7, 12}, {15, 30}, {30, 40}}));
    EXPECT_EQ(drawing.anEdges, (std::vector<int>{20}));
}

// Pixel edges that fall on a change's time whatever the rounding: every
// change is drawn once, at its own pixel.
TEST(LaneSpans, EveryChangeIsDrawnOnceAtAnyScale) {
    // One change per millisecond at fractional scales tests rounding at pixel borders. No pixel
    // may hold two marks, which the sorted duplicate check catches.
    std::vector<CRecordedChange> aChanges;
    for (std::uint32_t n = 1; n <= 3000; ++n)
        aChanges.push_back({n, n % 2 ? S::On : S::Off});
    for (double fMsPerPixel : {0.1, 0.3, 0.7, 1.0 / 3, 3.3}) {
        SCOPED_TRACE(fMsPerPixel);
        const CLaneDrawing drawing = DrawLane(aChanges, Scale(1000, 3000, 0, fMsPerPixel), 3000);
        std::vector<int> anMarks = drawing.anEdges;
        anMarks.insert(anMarks.end(), drawing.anBusy.begin(), drawing.anBusy.end());
        std::sort(anMarks.begin(), anMarks.end());
        EXPECT_EQ(std::adjacent_find(anMarks.begin(), anMarks.end()), anMarks.end());
        EXPECT_LE(anMarks.size(), 1000u);
    }
}

namespace {

// Two lanes over 10000 ms. Blue A3 is off at 0, on at 1000 and off at 4000. Blue B1 is unknown at
// 0, on at 500 and off at 3000.
class LaneViewTest : public ::testing::Test {
protected:
    LaneViewTest() {
        m_rec.AddLane({ELaneKind::Channel, 0, 2, "Blue A3", "DOME LAMP"});
        m_rec.AddLane({ELaneKind::Channel, 0, 10, "Blue B1", "DOOR SW"});
        for (auto [nTime, eState] : {std::pair{0u, S::Off}, {1000u, S::On}, {4000u, S::Off}})
            m_rec.Append(0, nTime, eState);
        for (auto [nTime, eState] : {std::pair{0u, S::Unknown}, {500u, S::On}, {3000u, S::Off}})
            m_rec.Append(1, nTime, eState);
        m_rec.SetEnd(10000);
        m_view.resize(900, 300);
        m_view.SetRecording(&m_rec);
        m_view.SetLanes({0, 1});
        m_view.show();
    }
    // The vertical middle of row nRow, counted below the time axis.
    int LaneY(int nRow) const {
        return m_view.AxisHeight() + nRow * m_view.LaneHeight() + m_view.LaneHeight() / 2;
    }

    CRecording m_rec;
    CLaneView m_view;
};

} // namespace

// At 2000 ms both lanes are on: A3 since 1000 and B1 since 500. At 200 ms A3 is off and B1 is
// still unknown. The cursor may land up to one pixel's milliseconds from the click.
TEST_F(LaneViewTest, ClickPutsTheCursorAndChoosesTheLaneWhoseStatesAreTold) {
    EXPECT_EQ(m_view.accessibleName(), CLaneView::kAccessibleName);
    const int nX = m_view.XOfTime(2000);
    QTest::mouseClick(&m_view, Qt::LeftButton, {}, QPoint(nX, LaneY(1)));
    EXPECT_NEAR(m_view.CursorMs(), 2000, m_view.Scale().MsPerPixel());
    EXPECT_EQ(m_view.SelectedLane(), 1);
    EXPECT_EQ(m_view.StatesAtCursor(), "Blue A3  DOME LAMP: on; Blue B1  DOOR SW: on");
    EXPECT_TRUE(m_view.accessibleDescription().endsWith(", Blue B1  DOOR SW on"));
    m_view.SetCursorMs(200);
    EXPECT_EQ(m_view.StatesAtCursor(), "Blue A3  DOME LAMP: off; Blue B1  DOOR SW: unknown");
}

// N and P move between the chosen lane's changes only. N stops at A3's last change, 4000. After
// Down chooses B1, P goes back to B1's 3000, not A3's 1000.
TEST_F(LaneViewTest, KeysMoveBetweenChangesLanesAndZoom) {
    m_view.setFocus();
    m_view.SetCursorMs(0);
    QTest::keyClick(&m_view, Qt::Key_N);
    EXPECT_EQ(m_view.CursorMs(), 1000u);
    QTest::keyClick(&m_view, Qt::Key_N);
    EXPECT_EQ(m_view.CursorMs(), 4000u);
    QTest::keyClick(&m_view, Qt::Key_N);
    EXPECT_EQ(m_view.CursorMs(), 4000u) << "no change after the last";
    QTest::keyClick(&m_view, Qt::Key_Down);
    EXPECT_EQ(m_view.SelectedLane(), 1);
    QTest::keyClick(&m_view, Qt::Key_P);
    EXPECT_EQ(m_view.CursorMs(), 3000u) << "the chosen lane's previous change";

    const double fBefore = m_view.Scale().MsPerPixel();
    QTest::keyClick(&m_view, Qt::Key_Plus);
    EXPECT_LT(m_view.Scale().MsPerPixel(), fBefore);
    EXPECT_NEAR(m_view.XOfTime(3000), m_view.XOfTime(m_view.CursorMs()), 1)
        << "zoom keeps the cursor in place";
    const double fStart = m_view.Scale().StartMs();
    QTest::keyClick(&m_view, Qt::Key_Right);
    EXPECT_GT(m_view.Scale().StartMs(), fStart);
    // Minus undoes Plus exactly, back to the ms per pixel measured before.
    QTest::keyClick(&m_view, Qt::Key_Minus);
    EXPECT_DOUBLE_EQ(m_view.Scale().MsPerPixel(), fBefore);
}

// A drag of 100 px to the right moves the view's start back by 100 pixels' worth of milliseconds,
// and the cursor does not move. A double click just past the labels, and then Return, each ask to
// explain lane 1.
TEST_F(LaneViewTest, DragPansWithoutMovingTheCursorAndDoubleClickAsksWhy) {
    m_view.Scale().ZoomAround(0, 0.1);
    m_view.Scale().Pan(200);
    const double fStart = m_view.Scale().StartMs();
    m_view.SetCursorMs(0);
    const QPoint from(m_view.XOfTime(fStart) + 300, LaneY(0));
    QTest::mousePress(&m_view, Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, QPointF(from + QPoint(100, 0)), QPointF(), Qt::NoButton,
                     Qt::LeftButton, {});
    QApplication::sendEvent(&m_view, &move);
    QTest::mouseRelease(&m_view, Qt::LeftButton, {}, from + QPoint(100, 0));
    EXPECT_NEAR(m_view.Scale().StartMs(), fStart - 100 * m_view.Scale().MsPerPixel(), 1e-6);
    EXPECT_EQ(m_view.CursorMs(), 0u);

    std::vector<int> anAsked;
    QObject::connect(&m_view, &CLaneView::ExplainRequested,
                     [&](int nLane) { anAsked.push_back(nLane); });
    QTest::mouseDClick(&m_view, Qt::LeftButton, {}, QPoint(m_view.LabelWidth() + 10, LaneY(1)));
    QTest::keyClick(&m_view, Qt::Key_Return);
    EXPECT_EQ(anAsked, (std::vector<int>{1, 1}));
}

// While following, growth of the recording moves the view's end and the cursor to the new end. A
// Left key pans, which stops following, so later growth leaves the start where it was.
TEST_F(LaneViewTest, FollowingThePresentKeepsTheEndInSightUntilPannedBack) {
    m_view.Scale().ZoomAround(0, 0.1);
    m_view.SetFollowing(true);
    m_rec.Append(0, 12000, S::On);
    m_rec.SetEnd(20000);
    m_view.OnRecordingGrown();
    EXPECT_DOUBLE_EQ(m_view.Scale().EndMs(), 20000);
    EXPECT_EQ(m_view.CursorMs(), 20000u);
    m_view.setFocus();
    QTest::keyClick(&m_view, Qt::Key_Left);
    EXPECT_FALSE(m_view.IsFollowing());
    const double fStart = m_view.Scale().StartMs();
    m_rec.SetEnd(30000);
    m_view.OnRecordingGrown();
    EXPECT_DOUBLE_EQ(m_view.Scale().StartMs(), fStart);
}
