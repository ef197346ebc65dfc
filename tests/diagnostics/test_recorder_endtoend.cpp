#include "diagnostics/LaneView.h"
#include "diagnostics/LogicView.h"
#include "diagnostics/RecorderWindow.h"
#include "diagnostics/Recording.h"
#include "diagnostics/RecordingFile.h"
#include "link/LinkedFrameFixture.h"
#include "model/CheckSystems.h"

#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <optional>

using namespace CheckSystems;

namespace {

constexpr int kWaitMs = 5000;

// The main window on port 1 to dvxsim, holding a timer chain: Blue A2
// follows Blue A1 through Timer A1, which runs half a second. dvxsim's
// console plays the vehicle switching Blue A1.
class RecorderEndToEnd : public SimFrameTest {
protected:
    void ProgramTheChain() {
        ASSERT_TRUE(StartSim());
        Trigger(ID_PORT_OPEN);
        ASSERT_TRUE(frame.IsPortOpen());
        sys.SetTimerReloadFromCount(0, 5);
        ASSERT_TRUE(comm.SendTimerReload(0));
        for (auto [nOutput, nTerm] : {std::pair{kBlueA2, kTmrDoneA1}, {kTmrEnblA1, kBlueA1}}) {
            Equation(sys, nOutput, {{nTerm}});
            Select(CSystem::LoopOf(nOutput), CSystem::ModuleOf(nOutput),
                   CSystem::ChannelOf(nOutput));
            ASSERT_TRUE(comm.SendEquation());
        }
    }
    QPushButton& Button(const char* szName) const {
        return *frame.Recorder()->findChild<QPushButton*>(szName);
    }
    // The lane's row in the chart, -1 while it is not shown.
    static int RowOf(const CLaneView& chart, int nLane) {
        const std::vector<int>& anLanes = chart.Lanes();
        const auto it = std::find(anLanes.begin(), anLanes.end(), nLane);
        return it == anLanes.end() ? -1 : static_cast<int>(it - anLanes.begin());
    }
    static std::optional<std::uint32_t> FirstOn(const CRecording& rec, int nLane) {
        for (const CRecordedChange& change : rec.Changes(nLane))
            if (change.eState == ERecordedState::On)
                return change.nTimeMs;
        return std::nullopt;
    }
};

} // namespace

// Recorded from the window while the vehicle switches Blue A1 on: A2
// follows the timer, the file holds what the chart showed, and a
// double click on A2 between the two explains it by the running timer.
TEST_F(RecorderEndToEnd, RecordsATimerChainFromTheWindowAndExplainsAnInstant) {
    ProgramTheChain();
    Trigger(ID_RECORDER);
    CRecorderWindow& window = *frame.Recorder();
    const CRecordLoopSet abChainLoops{true, false, false, true, true, false};
    EXPECT_EQ(window.ChosenLoops(), abChainLoops) << "Blue, the timers' enables and Done";
    const std::string strPath = m_dir.File("CHAIN.vcd");
    m_shell.AnswerFile(strPath);
    Button("buttonRecord").click();
    ASSERT_TRUE(window.IsRecording());
    const CRecording& live = *window.Shown();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return live.LaneOf("Blue A1") >= 0 && !live.Changes(live.LaneOf("Blue A1")).empty();
        },
        kWaitMs))
        << "a Blue status line came";
    EXPECT_EQ(live.LaneOf("Yellow A1"), -1) << "only the chosen loops";

    EXPECT_EQ(m_pSim->Console("set 0 A 1 1"), "ok Blue_Chl_A1 1");
    const int nA1 = live.LaneOf("Blue A1"), nA2 = live.LaneOf("Blue A2");
    ASSERT_TRUE(QTest::qWaitFor([&] { return FirstOn(live, nA2).has_value(); }, kWaitMs));
    EXPECT_TRUE(window.Chart().IsFollowing());
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return RowOf(window.Chart(), nA1) >= 0 && RowOf(window.Chart(), nA2) >= 0; },
        kWaitMs))
        << "the lanes that changed are shown";
    EXPECT_FALSE(window.IntervalsText().contains("not measured yet"));
    Button("buttonStop").click();
    ASSERT_FALSE(window.IsRecording());
    EXPECT_EQ(m_shell.m_aBoxes.size(), 0u);

    const std::uint32_t nA1On = *FirstOn(live, nA1), nA2On = *FirstOn(live, nA2);
    // The timer cannot run out early. How closely the recording keeps the
    // half second is the command line's end-to-end test; here the window's
    // event loop shares a sanitizer build's processors with a test running
    // beside it, and a late status line is stamped late.
    EXPECT_GE(nA2On - nA1On, 350u);
    EXPECT_LE(nA2On - nA1On, 1000u);
    CRecording saved;
    std::string strError;
    ASSERT_TRUE(RecordingFile::Read(strPath, saved, strError)) << strError;
    EXPECT_EQ(FirstOn(saved, saved.LaneOf("Blue A1")), nA1On);
    EXPECT_EQ(FirstOn(saved, saved.LaneOf("Blue A2")), nA2On);
    EXPECT_EQ(saved.EndMs(), live.EndMs());

    CLaneView& chart = window.Chart();
    chart.ShowAll();
    const int nMiddleX = chart.XOfTime((nA1On + nA2On) / 2.0);
    const int nRowY =
        chart.AxisHeight() + RowOf(chart, nA2) * chart.LaneHeight() + chart.LaneHeight() / 2;
    QTest::mouseClick(&chart, Qt::LeftButton, {}, {nMiddleX, nRowY});
    QTest::mouseDClick(&chart, Qt::LeftButton, {}, {nMiddleX, nRowY});
    CLogicView* pExplorer = window.Explorer();
    ASSERT_NE(pExplorer, nullptr);
    EXPECT_TRUE(pExplorer->IsReplay());
    EXPECT_EQ(pExplorer->Channel(), kBlueA2);
    EXPECT_GT(chart.CursorMs(), nA1On);
    EXPECT_LT(chart.CursorMs(), nA2On);
    EXPECT_TRUE(pExplorer->ExplanationText().contains(
        QRegularExpression("^At [0-9:.]+, Blue A2 was off because Timer A1 was running \\(enabled, "
                           "0\\.5 s reload\\)")))
        << pExplorer->ExplanationText().toStdString();
    EXPECT_FALSE(pExplorer->ModeText().contains("not the one")) << "recorded with this system";

    // At the end every loop has reported since A2 went on; at A2's own
    // instant the timer loops' lines may not have come yet.
    chart.SetCursorMs(live.EndMs());
    EXPECT_TRUE(pExplorer->ExplanationText().contains("Blue A2 was on because"))
        << pExplorer->ExplanationText().toStdString();
    pExplorer->close();
    window.close();
    EXPECT_NE(m_pSim->Console("status").find("reports none"), std::string::npos)
        << "the reports went back off";
}
