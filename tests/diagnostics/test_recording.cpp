/*
 * Checks CRecording on its own: Append keeps only changes, StateAt, NextChange and PreviousChange
 * find states and neighbouring changes, lanes read Unknown before their first report or when they
 * do not exist, appends at the same or an earlier instant replace the last change, and lanes are
 * found by designation or by kind, loop and channel.
 */
#include "diagnostics/Recording.h"

#include <gtest/gtest.h>

namespace {

using S = ERecordedState;

// Five appends leave four changes: Off at 0, On at 100, Off at 300 and Unknown at 500.
CRecording OneLane() {
    CRecording rec;
    rec.AddLane({ELaneKind::Channel, 1, 2, "Blue A3", "DOME LAMP"});
    rec.Append(0, 0, S::Off);
    rec.Append(0, 100, S::On);
    rec.Append(0, 150, S::On); // no change: not kept
    rec.Append(0, 300, S::Off);
    rec.Append(0, 500, S::Unknown);
    rec.SetEnd(800);
    return rec;
}

} // namespace

TEST(Recording, KeepsChangesOnlyAndFindsEveryInstant) {
    CRecording rec = OneLane();
    ASSERT_EQ(rec.Changes(0).size(), 4u);
    EXPECT_EQ(rec.ChangeCount(), 4u);
    EXPECT_EQ(rec.EndMs(), 800u);

    struct {
        std::uint32_t nAt;
        S eState;
        std::optional<std::uint32_t> nNext, nPrevious;
    } const cases[] = {
        {0, S::Off, 100, std::nullopt}, {99, S::Off, 100, 0},
        {100, S::On, 300, 0},           {299, S::On, 300, 100},
        {300, S::Off, 500, 100},        {700, S::Unknown, std::nullopt, 500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nAt);
        EXPECT_EQ(rec.StateAt(0, c.nAt), c.eState);
        EXPECT_EQ(rec.NextChange(0, c.nAt), c.nNext);
        EXPECT_EQ(rec.PreviousChange(0, c.nAt), c.nPrevious);
    }
}

TEST(Recording, BeforeTheFirstReportAStateIsUnknown) {
    CRecording rec;
    int nLane = rec.AddLane({ELaneKind::Channel, 0, 0, "Brown A1", ""});
    rec.Append(nLane, 50, S::On);
    EXPECT_EQ(rec.StateAt(nLane, 10), S::Unknown);
    EXPECT_EQ(rec.StateAt(nLane, 50), S::On);
    // Lane 7 does not exist; it reads Unknown with no changes and does not fail.
    EXPECT_EQ(rec.StateAt(7, 50), S::Unknown);
    EXPECT_TRUE(rec.Changes(7).empty());
}

TEST(Recording, TwoChangesAtOneInstantKeepTheLater) {
    CRecording rec;
    rec.AddLane({ELaneKind::Forcing, -1, -1, "Forcing", ""});
    rec.Append(0, 0, S::Off);
    rec.Append(0, 40, S::On);
    rec.Append(0, 40, S::Off); // a pulse within one millisecond leaves nothing
    EXPECT_EQ(rec.Changes(0).size(), 1u);
    rec.Append(0, 60, S::On);
    // Trace: On at 60 is kept after Off at 0; then Off at 50 replaces it, matches Off at 0 and is
    // dropped, leaving one change.
    rec.Append(0, 50, S::Off); // a time that goes back counts as the last
    ASSERT_EQ(rec.Changes(0).size(), 1u);
    EXPECT_EQ(rec.StateAt(0, 60), S::Off);
    EXPECT_EQ(rec.ChangeCount(), 1u);
}

TEST(Recording, FindsLanesByDesignationAndByWhatTheyAre) {
    CRecording rec = OneLane();
    rec.AddLane({ELaneKind::LoopUnheard, 1, -1, "Blue unheard", ""});
    EXPECT_EQ(rec.LaneOf("Blue A3"), 0);
    // The label is not searched, only the designation.
    EXPECT_EQ(rec.LaneOf("DOME LAMP"), CRecording::kNoLane);
    EXPECT_EQ(rec.LaneOf(ELaneKind::Channel, 1, 2), 0);
    EXPECT_EQ(rec.LaneOf(ELaneKind::LoopUnheard, 1, -1), 1);
    EXPECT_EQ(rec.LaneOf(ELaneKind::LoopUnheard, 2, -1), CRecording::kNoLane);
}
