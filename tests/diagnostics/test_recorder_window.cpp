/*
 * Tests CRecorderWindow against CScriptedSource, a source the test fills by hand, and a system
 * whose equations decide the default loops. The window reads lanes and changes from the source
 * while it records, and from a shown recording afterwards. m_shell supplies file-dialog answers
 * and checks message boxes. The cases cover loop choice and the sampling text, DrivingChannels
 * through timers, Record and Stop, refusals, Open and Save As through injected file functions,
 * explaining at the cursor with a system hash check, adding lanes, and how the window opens and is
 * parented.
 */
#include "diagnostics/LaneView.h"
#include "diagnostics/LogicView.h"
#include "diagnostics/LoopStatusController.h"
#include "diagnostics/RecorderWindow.h"
#include "diagnostics/Recording.h"
#include "diagnostics/RecordingSource.h"
#include "link/TransferCommands.h"
#include "model/CheckSystems.h"
#include "model/LogicGraph.h"
#include "model/SystemFixture.h"
#include "shell/CommandIds.h"
#include "shell/FrameFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace CheckSystems;

namespace {

using S = ERecordedState;
// Channel 10, the door switch, in loop 0.
constexpr short kBlueB1 = 10;

// Records what it is asked to; the test appends the changes the
// controller's status lines would bring.
class CScriptedSource : public CRecordingSource {
public:
    // A non-empty m_strRefusal makes Start fail with that text. Otherwise the loops and path are
    // kept and a fresh recording gets three Blue lanes, 0 to 2, for channels 2, 10 and 11.
    bool Start(const CRecordLoopSet& abLoops, const std::string& strPath,
               std::string& strError) override {
        if (!m_strRefusal.empty()) {
            strError = m_strRefusal;
            return false;
        }
        m_abLoops = abLoops;
        m_strPath = strPath;
        // Reset so a second Start never keeps lanes or changes from an earlier one.
        m_recording = CRecording();
        m_recording.AddLane({ELaneKind::Channel, 0, 2, "Blue A3", "DOME LAMP"});
        m_recording.AddLane({ELaneKind::Channel, 0, 10, "Blue B1", "DOOR SW"});
        m_recording.AddLane({ELaneKind::Channel, 0, 11, "Blue B2", ""});
        m_bRecording = true;
        return true;
    }
    void Stop() override { m_bRecording = false; }
    bool IsRecording() const override { return m_bRecording; }
    // The reason is handed out once and then cleared, so the window reports a stop only once.
    std::string TakeStopReason() override { return std::exchange(m_strStopReason, ""); }
    const CRecording& Recording() const override { return m_recording; }

    // The fields are public so cases can set the refusal or stop reason and append changes
    // directly.
    CRecording m_recording;
    CRecordLoopSet m_abLoops{};
    std::string m_strPath;
    std::string m_strRefusal;
    std::string m_strStopReason;
    bool m_bRecording = false;
};

// The dome lamp follows the door switch; a timer's Done channel is a term,
// so its loop is recorded too.
class RecorderWindowTest : public SystemTest {
protected:
    RecorderWindowTest() {
        Label(sys, kBlueA3, "DOME LAMP");
        Label(sys, kBlueB1, "DOOR SW");
        // The lamp's only term is the door switch; Add drivers depends on this.
        Equation(sys, kBlueA3, {{kBlueB1}});
        // These two timer equations add loops 2, 3 and 4 to the default set that the first case
        // expects.
        Equation(sys, kVirtualA1, {{kTmrDoneA1}});
        Equation(sys, kTmrEnblA1, {{kVirtualA2}});
        m_pWindow = std::make_unique<CRecorderWindow>(sys, &m_source);
    }

    // The door opens at 1 s and closes at 3 s; the lamp follows 50 ms later.
    static std::unique_ptr<CRecording> DoorRecording() {
        // Lane 0 is the lamp and lane 1 the door; every lane starts Off at 0, and the recording
        // ends at 5000.
        auto pRec = std::make_unique<CRecording>();
        pRec->AddLane({ELaneKind::Channel, 0, 2, "Blue A3", "DOME LAMP"});
        pRec->AddLane({ELaneKind::Channel, 0, 10, "Blue B1", "DOOR SW"});
        for (auto [nTime, eState] : {std::pair{0u, S::Off}, {1050u, S::On}, {3050u, S::Off}})
            pRec->Append(0, nTime, eState);
        for (auto [nTime, eState] : {std::pair{0u, S::Off}, {1000u, S::On}, {3000u, S::Off}})
            pRec->Append(1, nTime, eState);
        pRec->SetEnd(5000);
        // "abc" matches the hash given in the explain case; "def" is used to show a different
        // system.
        pRec->Header().strSystemSha256 = "abc";
        return pRec;
    }

    CRecorderWindow& Window() const { return *m_pWindow; }
    QPushButton& Button(const char* szName) const {
        // Buttons are found by object name, the same names the cases click.
        return *Window().findChild<QPushButton*>(szName);
    }

    CScriptedSource m_source;
    // Made once the system holds its equations, which choose the loops.
    std::unique_ptr<CRecorderWindow> m_pWindow;
};

} // namespace

// The sampling text allows 46 ms per reporting loop: 4 loops give 184 ms, and 3 give 138 ms once
// loop 2 is cleared.
TEST_F(RecorderWindowTest, ChoosesTheLoopsOfTheEquationsAndSaysTheSamplingLimit) {
    EXPECT_EQ(Window().windowTitle(), CRecorderWindow::kCaption);
    const bool abExpected[] = {true, false, true, true, true, false};
    for (int nLoop = 0; nLoop < 6; ++nLoop)
        EXPECT_EQ(Window().LoopBox(nLoop).isChecked(), abExpected[nLoop]) << nLoop;
    EXPECT_TRUE(Window().SamplingText().contains("with 4 loop(s) reporting each loop is heard "
                                                 "about every 184 ms"));
    Window().LoopBox(2).setChecked(false);
    EXPECT_TRUE(Window().SamplingText().contains("every 138 ms"));
}

// With B1 now driven by Virtual A1, each extra level follows the terms one step further; level 4
// reaches the timer's enable through its Done channel.
TEST_F(RecorderWindowTest, DrivingChannelsGoDownThreeLevelsThroughTimers) {
    Equation(sys, kBlueB1, {{kVirtualA1}});
    const CLogicGraph graph(sys);
    EXPECT_EQ(DrivingChannels(graph, kBlueA3, 1), (std::vector<short>{kBlueB1}));
    EXPECT_EQ(DrivingChannels(graph, kBlueA3, 3),
              (std::vector<short>{kBlueB1, kVirtualA1, kTmrDoneA1}));
    EXPECT_EQ(DrivingChannels(graph, kBlueA3, 4),
              (std::vector<short>{kBlueB1, kVirtualA1, kTmrDoneA1, kTmrEnblA1}));
}

TEST_F(RecorderWindowTest, RecordFollowsThePresentAndStopLeavesTheRecordingToRead) {
    // With no loop chosen, Record shows kNoLoopsText and starts nothing.
    for (int nLoop = 0; nLoop < 6; ++nLoop)
        Window().LoopBox(nLoop).setChecked(false);
    m_shell.ExpectBox(CRecorderWindow::kNoLoopsText);
    Button("buttonRecord").click();
    EXPECT_FALSE(m_source.IsRecording());

    Window().LoopBox(0).setChecked(true);
    m_shell.AnswerFile("/tmp/door.vcd");
    Button("buttonRecord").click();
    ASSERT_TRUE(m_source.IsRecording());
    EXPECT_EQ(m_source.m_strPath, "/tmp/door.vcd");
    // Only the checked loop reaches the source, and the path is the one the file dialog answered.
    EXPECT_EQ(m_source.m_abLoops, (CRecordLoopSet{true, false, false, false, false, false}));
    EXPECT_FALSE(Button("buttonRecord").isEnabled());
    EXPECT_TRUE(Button("buttonStop").isEnabled());
    EXPECT_FALSE(Window().LoopBox(1).isEnabled()) << "the loops stay as recorded";

    CRecording& rec = m_source.m_recording;
    for (int nLane : {0, 1, 2})
        rec.Append(nLane, 0, S::Off);
    rec.Append(1, 700, S::On);
    rec.SetEnd(900);
    // The window picks up appended changes on OnRefresh; lanes 0 and 2 only hold their first Off,
    // so only lane 1 shows.
    Window().OnRefresh();
    EXPECT_EQ(Window().Chart().Lanes(), (std::vector<int>{1})) << "lanes show once they change";
    EXPECT_EQ(Window().Chart().CursorMs(), 900u) << "the cursor follows the present";

    // The reason is set before Stop so the next refresh finds the source stopped and shows the
    // reason in a box.
    m_source.m_strStopReason = "The disk is full: the recording stopped.";
    m_source.Stop();
    m_shell.ExpectBox("The disk is full: the recording stopped.");
    Window().OnRefresh();
    EXPECT_TRUE(Button("buttonRecord").isEnabled());
    EXPECT_FALSE(Button("buttonStop").isEnabled());
    // After Stop the chart no longer follows the present, so the recording stays still to read.
    EXPECT_FALSE(Window().Chart().IsFollowing());
}

// With no source, Record says the port is not open; a source that refuses has its text shown, and
// nothing is displayed.
TEST_F(RecorderWindowTest, RecordWithoutALinkOrRefusedSaysWhy) {
    CRecorderWindow window(sys, nullptr);
    m_shell.ExpectBox(CTransferCommands::kPortNotOpenText);
    window.OnRecord();
    m_source.m_strRefusal = "COM PORT NOT OPEN.";
    m_shell.AnswerFile("/tmp/door.vcd");
    m_shell.ExpectBox("COM PORT NOT OPEN.");
    Window().OnRecord();
    EXPECT_EQ(Window().Shown(), nullptr);
}

TEST_F(RecorderWindowTest, OpenAndSaveAsGoThroughTheFilesAndSayWhatFailed) {
    std::vector<std::string> astrWritten;
    CRecordingFiles files;
    // Reading "bad.vcd" fails with a message; any other path loads DoorRecording. Writing only
    // notes the path.
    files.fnRead = [](const std::string& strPath, CRecording& rec, std::string& strError) {
        if (strPath == "bad.vcd") {
            strError = "bad.vcd is not a Value Change Dump.";
            return false;
        }
        rec = std::move(*DoorRecording());
        return true;
    };
    files.fnWrite = [&](const std::string& strPath, const CRecording&, std::string&) {
        astrWritten.push_back(strPath);
        return true;
    };
    // Open waits for a reader from SetFiles, and Save As waits for a recording to be shown.
    EXPECT_FALSE(Button("buttonOpen").isEnabled()) << "no reader, no Open";
    Window().SetFiles(files);
    EXPECT_FALSE(Button("buttonSaveAs").isEnabled()) << "nothing to save";
    m_shell.AnswerFile("bad.vcd");
    m_shell.ExpectBox("bad.vcd is not a Value Change Dump.");
    Button("buttonOpen").click();
    EXPECT_EQ(Window().Shown(), nullptr);

    m_shell.AnswerFile("door.vcd");
    Button("buttonOpen").click();
    ASSERT_NE(Window().Shown(), nullptr);
    // Both door lanes change, so both are shown after Open.
    EXPECT_EQ(Window().Chart().Lanes(), (std::vector<int>{0, 1}));
    m_shell.AnswerFile("door.csv");
    Button("buttonSaveAs").click();
    EXPECT_EQ(astrWritten, (std::vector<std::string>{"door.csv"}));
    // The filter of the last file request shows Save As asked with kSaveFilter.
    EXPECT_EQ(m_shell.m_aFileRequests.back().strFilter, CRecorderWindow::kSaveFilter);
}

// Row 0 is the lamp. At 500 ms both lanes are still Off, and the matching hash means no
// other-system warning.
TEST_F(RecorderWindowTest, ExplainAtCursorReplaysTheRecordedStatesAndFollowsTheCursor) {
    Window().ShowRecording(DoorRecording());
    Window().Chart().SelectRow(0);
    Window().Chart().SetCursorMs(500);
    Window().SetSystemSha256([] { return std::string("abc"); });
    Button("buttonExplain").click();
    CLogicView* pExplorer = Window().Explorer();
    ASSERT_NE(pExplorer, nullptr);
    EXPECT_TRUE(pExplorer->IsReplay());
    EXPECT_TRUE(pExplorer->IsReadOnly());
    EXPECT_EQ(pExplorer->Channel(), kBlueA3);
    EXPECT_FALSE(pExplorer->ModeText().contains("not the one"));
    EXPECT_TRUE(pExplorer->ExplanationText().endsWith(
        ":00:00.500, Blue A3 (DOME LAMP) was off because Blue B1 (DOOR SW) was off"))
        << pExplorer->ExplanationText().toStdString();

    Window().Chart().setFocus();
    // N moves the cursor to the selected lane's next change, the lamp at 1050, and the explorer
    // follows.
    QTest::keyClick(&Window().Chart(), Qt::Key_N);
    EXPECT_EQ(Window().Chart().CursorMs(), 1050u);
    EXPECT_TRUE(pExplorer->ExplanationText().endsWith(
        ":00:01.050, Blue A3 (DOME LAMP) was on because Blue B1 (DOOR SW) was on"))
        << pExplorer->ExplanationText().toStdString();
    pExplorer->close();
}

TEST_F(RecorderWindowTest, ExplainWarnsWhenTheRecordingNamesAnotherSystem) {
    Window().ShowRecording(DoorRecording());
    // "def" differs from the recording's "abc", so the explorer warns with kOtherSystemText.
    Window().SetSystemSha256([] { return std::string("def"); });
    Window().Chart().SelectRow(0);
    Window().OnExplain();
    ASSERT_NE(Window().Explorer(), nullptr);
    EXPECT_TRUE(Window().Explorer()->ModeText().contains(CRecorderWindow::kOtherSystemText));

    auto pSame = DoorRecording();
    pSame->Header().strSystemSha256 = "def";
    // Showing a recording whose hash matches clears the warning in the explorer that is already
    // open.
    Window().ShowRecording(std::move(pSame));
    EXPECT_FALSE(Window().Explorer()->ModeText().contains(CRecorderWindow::kOtherSystemText))
        << "a recording opened while the explorer replays is judged again";
    EXPECT_TRUE(Window().Explorer()->IsReadOnly());
    Window().Explorer()->close();
}

TEST_F(RecorderWindowTest, AddWhatDrivesTheChannelAndAddLanesFromThePicker) {
    auto pRec = DoorRecording();
    pRec->AddLane({ELaneKind::Channel, 0, 11, "Blue B2", ""});
    pRec->Append(2, 0, S::Off);
    Window().ShowRecording(std::move(pRec));
    // Only the lamp is shown; Add drivers adds the door switch lane, the lamp's equation term.
    Window().Chart().SetLanes({0});
    Window().Chart().SelectRow(0);
    Button("buttonAddDrivers").click();
    EXPECT_EQ(Window().Chart().Lanes(), (std::vector<int>{0, 1}));

    // The picker's choice is Blue B2, lane 2 of this recording, so it is added.
    Window().SetChannelPicker([this](QWidget*) {
        Select(0, 1, 1);
        return true;
    });
    Button("buttonAddLanes").click();
    EXPECT_EQ(Window().Chart().Lanes(), (std::vector<int>{0, 1, 2}));
    Window().SetChannelPicker([this](QWidget*) {
        Select(1, 0, 0);
        return true;
    });
    // Yellow A1 has no lane here, so picking it gives a box and no lane.
    m_shell.ExpectBox("Yellow A1 is not in this recording.");
    Button("buttonAddLanes").click();
}

namespace {

class RecorderFrameTest : public FrameTest {};

} // namespace

// A window of its own, asked for again it comes forward; opened from the
// modal loop status controller it is that dialog's child, and goes back to
// the main window before the dialog goes, so it outlives it.
TEST_F(RecorderFrameTest, OpensFromTheMenuTheToolbarAndTheLoopStatusController) {
    // The menu opens the one Recorder as a window of its own with the main frame as parent; the
    // toolbar button brings back the same one.
    Trigger(ID_RECORDER);
    CRecorderWindow* pRecorder = frame.Recorder();
    ASSERT_NE(pRecorder, nullptr);
    EXPECT_TRUE(pRecorder->isVisible());
    EXPECT_TRUE(pRecorder->isWindow());
    EXPECT_EQ(pRecorder->parentWidget(), &frame);
    Trigger(ID_RECORDER_BUTTON);
    EXPECT_EQ(frame.Recorder(), pRecorder) << "one Recorder";

    // Queued before the modal controller opens, so it runs inside that dialog's loop; Trigger
    // returns only after reject closes it.
    QTimer::singleShot(0, [this, pRecorder] {
        auto* pController = qobject_cast<CLoopStatusController*>(QApplication::activeModalWidget());
        ASSERT_NE(pController, nullptr);
        pController->findChild<QToolButton*>("buttonRecorder")->click();
        EXPECT_EQ(frame.Recorder(), pRecorder);
        EXPECT_EQ(pRecorder->parentWidget(), pController);
        pController->reject();
    });
    Trigger(ID_LOOP_STATUS_CONTROLLER);
    // The Recorder was reparented to the dialog while it was open, yet it survives the dialog and
    // goes back under the frame.
    ASSERT_EQ(frame.Recorder(), pRecorder) << "it outlives the dialog";
    EXPECT_EQ(pRecorder->parentWidget(), &frame);
    EXPECT_TRUE(pRecorder->isVisible());
    pRecorder->close();
}
