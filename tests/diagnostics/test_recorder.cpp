/*
 * Drives CRecorder through a link fixture: the recorder reads the fixture's `now` as its clock, so
 * At() alone moves time. Line() stamps a Blue status line at a chosen instant, feeds it to comm
 * and then Ticks, which is the order the recorder needs to see each report. The first case checks
 * lanes, kept changes, not-heard spans, the report interval and a VCD read-back. Later cases cover
 * reports turned off elsewhere, a full disk, and how DefaultLoops picks loops from equations.
 */
#include "diagnostics/LoopReports.h"
#include "diagnostics/Recorder.h"
#include "diagnostics/RecordingSink.h"
#include "diagnostics/VcdReader.h"
#include "link/LinkFixture.h"
#include "model/CheckSystems.h"
#include "support/FileSizeLimit.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>

#include <set>

using namespace CheckSystems;

namespace {

using S = ERecordedState;
using namespace std::chrono_literals;
// Channel 10 of a loop; StatusLine puts it in byte 1 as 0x20, since 10 = 8 + 2 and 0x80 >> 2 =
// 0x20.
constexpr short kBlueB1 = 10;

// A status line of a loop with the channels (within the loop) that are on.
std::string StatusLine(short nLoop, std::set<int> anOn) {
    // The loop is written as one digit, so only loops 0 to 9 come out right; every call here
    // passes 0.
    std::string strLine = ">L" + std::string(1, static_cast<char>('0' + nLoop));
    // Twenty bytes give 160 channels, the 160 channel lanes counted in the first case; channels
    // {0, 2} make the first byte 0xA0, written "A0".
    for (int nByte = 0; nByte < 20; ++nByte) {
        int nValue = 0;
        // Bits run high to low, so channel nByte * 8 is 0x80 and channel nByte * 8 + 7 is 0x01.
        for (int nBit = 0; nBit < 8; ++nBit)
            if (anOn.count(nByte * 8 + nBit))
                nValue |= 0x80 >> nBit;
        // Two hex digits plus the terminator; nValue never passes 0xFF, so snprintf never cuts it
        // short.
        char szHex[3];
        std::snprintf(szHex, sizeof szHex, "%02X", nValue);
        strLine += szHex;
    }
    return strLine + "\r\n";
}

class RecorderTest : public LinkTest {
protected:
    // The label shows up as the A3 lane's label, and the clock lambda makes every stamp come from
    // At().
    RecorderTest() {
        Label(sys, kBlueA3, "DOME LAMP");
        recorder.SetClock([this] { return now; });
    }

    // Called from reports' initializer; comm belongs to the base class, which is built before any
    // member, so capturing it is already valid.
    CLoopReports::CActions Actions() {
        CLoopReports::CActions actions;
        actions.fnMonitor = [this](short nLoop, bool bOn) { comm.SendLoopMonitor(nLoop, bOn); };
        actions.fnLinesReceived = [this](short nLoop) { return comm.StatusLinesReceived(nLoop); };
        return actions;
    }
    void At(int nMs) { now = CRecorder::Clock::time_point(std::chrono::milliseconds(nMs)); }
    // Time is set before the line arrives, so its changes are stamped at nMs; the Tick then lets
    // the recorder handle what came in.
    void Line(int nMs, std::set<int> anOn) {
        At(nMs);
        comm.OnReceive(StatusLine(0, std::move(anOn)));
        recorder.Tick();
    }
    std::string Path() const { return dir.Str() + "/rec.vcd"; }
    // Only the first loop (Blue) is chosen; "BUS.DVX" comes back as the header's system file in
    // the read-back.
    bool StartBlue() {
        EXPECT_TRUE(sink.Open(Path()));
        return recorder.Start({true, false, false, false, false, false}, sink, "BUS.DVX",
                              std::string(64, 'b'));
    }

    // Members are built in this order: reports needs Actions(), and recorder needs sys, comm and
    // reports. Destruction runs in reverse, so the recorder goes before reports and sink.
    CTempDir dir;
    // Starts at the clock's epoch, so At(n) means n ms from there.
    CRecorder::Clock::time_point now{};
    CLoopReports reports{Actions()};
    CFileSink sink;
    CRecorder recorder{sys, comm, reports};
};

} // namespace

TEST_F(RecorderTest, KeepsChangesMarkersAndUnheardSpans) {
    ASSERT_TRUE(StartBlue());
    EXPECT_EQ(TakeFrames(), std::vector<std::string>{":L01\r"});
    const CRecording& rec = recorder.Recording();
    const int nA1 = rec.LaneOf("Blue A1"), nA3 = rec.LaneOf("Blue A3"), nB1 = rec.LaneOf("Blue B1");
    const int nForced = rec.LaneOf("Blue forced"), nUnheard = rec.LaneOf("Blue not heard");
    const int nProcessor = rec.LaneOf("Processor off");
    // 160 channel lanes plus three more: forced, not heard and processor off.
    EXPECT_EQ(rec.LaneCount(), 160 + 3);
    EXPECT_EQ(rec.Lanes()[nA3].strLabel, "DOME LAMP");

    Line(100, {0});
    Line(146, {0});
    Line(192, {});
    // On at 100 and Off at 192; the On at 146 repeats the state and leaves nothing.
    EXPECT_EQ(rec.Changes(nA1).size(), 2u);
    EXPECT_EQ(rec.StateAt(nA1, 100), S::On);
    EXPECT_EQ(rec.StateAt(nA1, 192), S::Off);
    // Before the first line, channels are Unknown and the loop counts as not heard.
    EXPECT_EQ(rec.StateAt(nA3, 99), S::Unknown);
    EXPECT_EQ(rec.StateAt(nUnheard, 99), S::On);
    EXPECT_EQ(rec.StateAt(nUnheard, 100), S::Off);
    EXPECT_EQ(recorder.Lines(0), 3);
    // Lines at 100, 146 and 192 are 46 ms apart.
    EXPECT_EQ(recorder.ReportIntervalMs(0), 46u);
    At(250);
    recorder.Tick();
    EXPECT_EQ(rec.Header().anReportIntervalMs[0], 46u) << "the window shows it while recording";
    // A Tick with no line still moves the end to the clock.
    EXPECT_EQ(rec.EndMs(), 250u) << "the last states last until now";

    // Forced on from Corvel, reported on, then taken back by the controller.
    At(300);
    comm.SendChannelState(0, 1, 0, 1);
    Line(346, {kBlueB1});
    Line(392, {});
    // Only the bracketing instants are checked: Off at 299, On at 346, and Off at 392 when the
    // line reports B1 off.
    EXPECT_EQ(rec.StateAt(nForced, 299), S::Off);
    EXPECT_EQ(rec.StateAt(nForced, 346), S::On);
    EXPECT_EQ(rec.StateAt(nForced, 392), S::Off);
    EXPECT_EQ(rec.StateAt(nB1, 346), S::On);

    At(500);
    comm.SendBoolProcessor(false);
    // No Tick is needed; the processor message alone sets the lane.
    EXPECT_EQ(rec.StateAt(nProcessor, 500), S::On);

    // The port closes and opens again: unknown in between, reports asked
    // for again.
    At(600);
    host.Close();
    // While the port is closed the loop counts as not heard, its channels are Unknown and the
    // processor lane goes back to Off.
    EXPECT_EQ(rec.StateAt(nUnheard, 600), S::On);
    EXPECT_EQ(rec.StateAt(nA1, 600), S::Unknown);
    EXPECT_EQ(rec.StateAt(nProcessor, 600), S::Off);
    // Frames sent on close are dropped, so the next check sees only what the reopen sends.
    TakeFrames();
    At(700);
    host.m_bOpen = true;
    comm.SetPortOpen(true);
    // With the port open again, the Tick asks for the loop's reports, giving the same ":L01\r" as
    // Start.
    recorder.Tick();
    EXPECT_EQ(TakeFrames(), std::vector<std::string>{":L01\r"});
    Line(800, {2});
    EXPECT_EQ(rec.StateAt(nA3, 800), S::On);
    EXPECT_EQ(rec.StateAt(nUnheard, 800), S::Off);

    // A loop that falls silent is unknown from the line that did not come.
    At(2000);
    recorder.Tick();
    // 800 + 46 = 846: the instant the next line was due, not the Tick at 2000.
    const std::uint32_t nMissed = 800 + recorder.ReportIntervalMs(0);
    EXPECT_EQ(rec.StateAt(nUnheard, nMissed - 1), S::Off);
    EXPECT_EQ(rec.StateAt(nUnheard, nMissed), S::On);
    EXPECT_EQ(rec.StateAt(nA3, nMissed), S::Unknown);

    At(3000);
    // Stopping turns the reports off and leaves loop 0 with no report users.
    EXPECT_TRUE(recorder.Stop());
    EXPECT_EQ(TakeFrames(), std::vector<std::string>{":L00\r"});
    EXPECT_EQ(reports.Users(0), 0);

    CRecording read;
    CVcdReader reader;
    ASSERT_TRUE(reader.ReadFile(Path(), read)) << reader.Error();
    EXPECT_EQ(read.EndMs(), 3000u);
    EXPECT_EQ(read.Header().anReportIntervalMs[0], recorder.ReportIntervalMs(0));
    EXPECT_EQ(read.Header().strSystemFile, "BUS.DVX");
    // Every lane is compared at each instant, including 846 and 2999, which is just before the
    // end.
    for (int nLane = 0; nLane < rec.LaneCount(); ++nLane)
        for (std::uint32_t nMs : {0u, 100u, 300u, 346u, 500u, 600u, 800u, nMissed, 2999u})
            ASSERT_EQ(read.StateAt(nLane, nMs), rec.StateAt(nLane, nMs)) << nLane << " " << nMs;
}

// The monitor off at 150 comes from outside the recorder, yet it makes the channels Unknown and
// marks the loop as not heard.
TEST_F(RecorderTest, ReportsOffFromAnotherWindowLeaveTheLoopUnknown) {
    ASSERT_TRUE(StartBlue());
    Line(100, {0});
    At(150);
    comm.SendLoopMonitor(0, false);
    const CRecording& rec = recorder.Recording();
    EXPECT_EQ(rec.StateAt(rec.LaneOf("Blue A1"), 150), S::Unknown);
    EXPECT_EQ(rec.StateAt(rec.LaneOf("Blue not heard"), 150), S::On);
}

TEST_F(RecorderTest, AFullDiskStopsTheRecordingWithTheFileWhole) {
    ASSERT_TRUE(StartBlue());
    {
        // The limit allows 100 bytes past the current size; the braces end its life before the
        // file is read back.
        CFileSizeLimit limit(sink.Size() + 100);
        for (int nMs = 100; nMs < 5000; nMs += 46)
            Line(nMs, {nMs % 92 ? 0 : 1, 2, 3});
    }
    EXPECT_FALSE(recorder.IsRecording());
    EXPECT_THAT(recorder.Failure(),
                ::testing::MatchesRegex("The recording could not be written \\(is the disk "
                                        "full\\?\\) and stopped at [0-9:.]+\\. The file holds "
                                        "everything recorded until then\\."));
    // A stop caused by a failure also releases loop 0's reports.
    EXPECT_EQ(reports.Users(0), 0);
    CRecording read;
    CVcdReader reader;
    ASSERT_TRUE(reader.ReadFile(Path(), read)) << reader.Error();
    // The partly written file still reads back, and its note marks where it was cut.
    EXPECT_THAT(read.Header().strNote, ::testing::StartsWith("cut off after"));
}

// Equations can only add loops here: the expected set grows from none, to loop 0, then adds 3 and
// 4, then 2 and 5.
TEST_F(RecorderTest, RecordsTheLoopsWithEquationsAndTheTimerLoopsTheyUse) {
    using L = CRecorder::CLoops;
    EXPECT_EQ(CRecorder::DefaultLoops(sys), L{});
    Equation(sys, kBlueA3, {{kBlueB1}});
    EXPECT_EQ(CRecorder::DefaultLoops(sys), (L{true, false, false, false, false, false}));
    Equation(sys, kBlueA2, {{kTmrDoneA1}});
    Equation(sys, kTmrEnblA1, {{kBlueA1}});
    EXPECT_EQ(CRecorder::DefaultLoops(sys), (L{true, false, false, true, true, false}));
    Equation(sys, kVirtualA1, {{kTmrRunA1, true}});
    EXPECT_EQ(CRecorder::DefaultLoops(sys), (L{true, false, true, true, true, true}));
}
