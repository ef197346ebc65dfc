/*
 * Tests the loop status controller and viewers end to end with port 1 open to dvxsim. Each test
 * checks three things: the frames dvxsim receives, what the lamps show and say, and what dvxsim's
 * console reports. OpenPort must run first and drains the opening frames, so each later Received()
 * returns only what the step under test sent. Reports switch by loop in frames of the form ":L",
 * loop digit, then 1 to start or 0 to stop; for example, choosing loop 4 sends ":L00" then ":L41".
 */
#include "controls/LampColumn.h"
#include "diagnostics/LampClicks.h"
#include "diagnostics/LampGrid.h"
#include "diagnostics/LiveLogic.h"
#include "diagnostics/LoopStatusController.h"
#include "diagnostics/LoopStatusViewer.h"
#include "link/FrameLists.h"
#include "link/LinkedFrameFixture.h"
#include "support/ModalScript.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// Closing the status monitor leaves the Boolean processor running: it is
// switched on twice, each time between a pause and a continue.
const Frames kProcessorBackOn =
    Joined({kPause, {":P1\r"}, kContinue, kPause, {":P1\r"}, kContinue});

// The technician works the loop status windows with port 1 open to dvxsim;
// dvxsim's console plays the vehicle.
class DiagnosticsEndToEnd : public SimFrameTest {
protected:
    // Routes the shell's channel-state call into the main window's forced-state handling, which is
    // the path the program's shell takes, so double clicks reach the controller the same way.
    DiagnosticsEndToEnd() {
        // Forced states reach the main window as the program's shell sends them.
        m_shell.m_fnSendChannelState = [this](short nLoop, short nModule, short nChannel,
                                              int nState) {
            frame.SendForcedChannelState(nLoop, nModule, nChannel, nState);
        };
    }
    // The body runs before the fixture's members are destroyed, so the controller, which holds
    // references to sys and frame, goes while they still exist.
    ~DiagnosticsEndToEnd() override { m_pMonitor.reset(); }

    // The final Received() discards the frames sent while opening, so a test's first expectation
    // sees only its own traffic.
    void OpenPort() {
        ASSERT_TRUE(StartSim());
        Trigger(ID_PORT_OPEN);
        ASSERT_TRUE(frame.IsPortOpen());
        Received();
    }

    // Assigning to m_pMonitor destroys any controller opened before, so a test has at most one.
    CLoopStatusController& OpenMonitor() {
        m_pMonitor = std::make_unique<CLoopStatusController>(sys, frame, &frame);
        m_pMonitor->show();
        return *m_pMonitor;
    }
    // The value is a bitmask with bit n for channel n, e.g. 512 is bit 9, the tenth channel. The
    // wait gives up after 3 s, so a lamp that never reaches the value fails instead of hanging.
    static bool WaitForLamps(const CLampColumn& led, int32_t nValue) {
        return QTest::qWaitFor([&] { return led.GetValue() == nValue; }, 3000);
    }
    // What a screen reader hears of a lamp.
    static std::string Words(const CLampGrid& grid, int nModule, int nChannel) {
        return grid.LampStateText(nModule, nChannel).toStdString();
    }
    static bool WaitForWords(const CLampGrid& grid, int nModule, int nChannel,
                             const std::string& strWords) {
        return QTest::qWaitFor([&] { return Words(grid, nModule, nChannel) == strWords; }, 3000);
    }

    std::unique_ptr<CLoopStatusController> m_pMonitor;
};

} // namespace

// Sets up two equations in the Blue loop: A2 takes term A1 as is, and A3 takes NOT A1. With A1 off
// the column reads 0b100, meaning only A3 is lit. Switching A1 on gives 0b011, meaning A1 and A2
// are lit and A3 is off.
TEST_F(DiagnosticsEndToEnd, ForcedInputLightsItsLampAndTheOutputsItsEquationsDrive) {
    OpenPort();
    // Blue A2 follows A1, Blue A3 is its opposite.
    sys.SetCurLoop(0);
    sys.SetCurModule(0);
    for (short nChannel : {1, 2}) {
        sys.SetCurChannel(nChannel);
        // Term A of both equations is channel 0 of module 0 in loop 0, which is Blue A1.
        sys.SetTermA(0, CSystem::MakeIndex(0, 0, 0));
        sys.SetTermNotA(0, nChannel == 2);
        sys.SetOutput(true);
        ASSERT_TRUE(comm.SendEquation());
    }
    sys.SetCurChannel(0);
    Received();
    CLoopStatusController& dialog = OpenMonitor();
    // Opening the controller on loop 0 starts that loop's reports with a single ":L01" after a
    // continue.
    EXPECT_EQ(Received(), Joined({kContinue, {":L01\r"}}));
    EXPECT_TRUE(WaitForLamps(dialog.Column(0), 0b100));
    EXPECT_EQ(m_pSim->Console("set blue A 1 1"), "ok Blue_Chl_A1 1");
    EXPECT_TRUE(WaitForLamps(dialog.Column(0), 0b011));
    EXPECT_EQ(m_pSim->Console("set blue A 1 0"), "ok Blue_Chl_A1 0");
    EXPECT_TRUE(WaitForLamps(dialog.Column(0), 0b100));
    // No message box was shown anywhere in the exchange.
    EXPECT_TRUE(m_shell.m_aBoxes.empty());
}

// Space on the ringed lamp sends the same frames as a double click.
TEST_F(DiagnosticsEndToEnd, DoubleClickOrSpaceForcesTheChannelInTheController) {
    // Both ways run on the same open controller, one after the other. Each forces the lamp twice,
    // so the second way starts from the channel's original state.
    struct Way {
        const char* szName;
        std::function<void(CLoopStatusController&)> force;
    };
    const Way aWays[] = {
        {"double click",
         [](CLoopStatusController& dialog) { DoubleClickLamp(dialog.Column(2), 9); }},
        {"Space",
         [](CLoopStatusController& dialog) {
             // The keys move the ring from the first lamp to module C's channel 9, the lamp the
             // double click hits. They are sent only after the grid has focus.
             dialog.Lamps().setFocus();
             for (Qt::Key key :
                  {Qt::Key_Home, Qt::Key_Right, Qt::Key_Right, Qt::Key_PageDown, Qt::Key_Space})
                 QTest::keyClick(&dialog.Lamps(), key);
         }},
    };
    OpenPort();
    sys.SetCurLoop(1);
    CLoopStatusController& dialog = OpenMonitor();
    Received();
    for (const Way& way : aWays) {
        way.force(dialog);
        // The frame's last digit is the state forced: 1 here and 0 on the second force of the same
        // lamp.
        EXPECT_EQ(Received(), Joined({kPause, kPause, kPause, {":S0BD1\r"}, kContinue}))
            << way.szName;
        // dvxsim's own view of the yellow loop has to change as well, not just the program's
        // lamps.
        EXPECT_NE(m_pSim->Console("loop yellow").find("C:0000000001"), std::string::npos)
            << way.szName;
        EXPECT_TRUE(WaitForLamps(dialog.Column(2), 512)) << way.szName;
        EXPECT_TRUE(WaitForWords(dialog.Lamps(), 2, 9, "forced on"))
            << way.szName << ": " << Words(dialog.Lamps(), 2, 9);
        // A second force of the same lamp sends the opposite state, so each way leaves the channel
        // off.
        way.force(dialog);
        EXPECT_EQ(Received(), Joined({kPause, kPause, kPause, {":S0BD0\r"}, kContinue}))
            << way.szName;
        EXPECT_TRUE(WaitForLamps(dialog.Column(2), 0)) << way.szName;
    }
    EXPECT_TRUE(m_shell.m_aBoxes.empty());
}

// The explanation calls a double-clicked state forced until the controller
// reports the channel in the other state (here the vehicle's switch moved)
// or the port closes.
TEST_F(DiagnosticsEndToEnd, ForcedMarkLastsUntilTheControllerReportsTheOtherState) {
    // Loop 1 (Yellow), module 2 (C), channel 9: Yellow C10.
    const short kYellowC10 = CSystem::MakeIndex(1, 2, 9);
    OpenPort();
    sys.SetCurLoop(1);
    CLoopStatusController& dialog = OpenMonitor();
    CLiveLogic& live = frame.LiveLogic();
    DoubleClickLamp(dialog.Column(2), 9);
    // The forced mark is set as soon as the lamp is double-clicked, before any report comes back.
    EXPECT_TRUE(live.IsForced(kYellowC10));
    EXPECT_TRUE(WaitForLamps(dialog.Column(2), 512));
    // A report in the same state the channel was forced to keeps the mark.
    EXPECT_TRUE(live.IsForced(kYellowC10)) << "reported in the state it was forced to";

    // Moving the switch in dvxsim makes the controller report the other state, which clears the
    // mark.
    EXPECT_EQ(m_pSim->Console("set yellow C 10 0"), "ok Yellow_Chl_C10 0");
    EXPECT_TRUE(WaitForLamps(dialog.Column(2), 0));
    EXPECT_FALSE(live.IsForced(kYellowC10));

    DoubleClickLamp(dialog.Column(2), 9);
    EXPECT_TRUE(live.IsForced(kYellowC10));
    // The controller is destroyed before the port closes, so only the closing of the port can
    // clear the mark here.
    m_pMonitor.reset();
    // ID_PORT_OPEN toggles the port: this trigger closes it and the next one reopens it.
    Trigger(ID_PORT_OPEN);
    ASSERT_FALSE(frame.IsPortOpen());
    EXPECT_FALSE(live.IsForced(kYellowC10));
    Trigger(ID_PORT_OPEN);
    ASSERT_TRUE(frame.IsPortOpen());
    EXPECT_FALSE(live.IsForced(kYellowC10)) << "a new opening knows nothing forced before";
}

// Each click of the processor button toggles the processor: off (P0), back on (P1), then off
// again, drained without a check. Closing the dialog then switches it back on.
TEST_F(DiagnosticsEndToEnd, ProcessorButtonAndClosingSwitchTheBooleanProcessor) {
    OpenPort();
    CLoopStatusController& dialog = OpenMonitor();
    Received();
    QPushButton* pButton = dialog.findChild<QPushButton*>("buttonProcessor");
    pButton->click();
    EXPECT_EQ(Received(), Joined({kPause, {":P0\r"}, kContinue}));
    // rfind with position 0 checks that the status line begins with the text.
    EXPECT_EQ(m_pSim->Console("status").rfind("processor off", 0), 0u);
    pButton->click();
    EXPECT_EQ(Received(), Joined({kPause, {":P1\r"}, kContinue}));
    pButton->click();
    Received();
    dialog.accept();
    // Accepting the dialog stops reports on all six loops, loop 0 twice, and then turns the
    // processor back on by the sequence in kProcessorBackOn.
    EXPECT_EQ(Received(),
              Joined({kContinue,
                      {":L00\r", ":L00\r", ":L10\r", ":L20\r", ":L30\r", ":L40\r", ":L50\r"},
                      kProcessorBackOn}));
    EXPECT_EQ(m_pSim->Console("status").rfind("processor on", 0), 0u);
    EXPECT_NE(m_pSim->Console("status").find("reports none"), std::string::npos);
}

// With the current loop set to 5, the controller opens on BLUE LOOP and moves the system's current
// loop to 0.
TEST_F(DiagnosticsEndToEnd, OpenedOnTimerRunningTheControllerWatchesTheBlueLoop) {
    OpenPort();
    sys.SetCurLoop(5);
    CLoopStatusController& dialog = OpenMonitor();
    EXPECT_EQ(dialog.findChild<QComboBox*>("comboLoop")->currentText(), "BLUE LOOP");
    EXPECT_EQ(sys.GetCurLoop(), 0);
    EXPECT_EQ(Received(), Joined({kContinue, {":L01\r"}}));
    // Changing loops stops the old loop's reports before starting the new one's, each behind its
    // own continue.
    dialog.findChild<QComboBox*>("comboLoop")->setCurrentIndex(4);
    EXPECT_EQ(Received(), Joined({kContinue, {":L00\r"}, kContinue, {":L41\r"}}));
}

// A viewer already reporting loop 1 must keep its reports when a controller on the same loop opens
// and closes.
TEST_F(DiagnosticsEndToEnd, YellowViewerKeepsReportingAfterTheControllerCloses) {
    OpenPort();
    frame.OpenLoopStatusViewer(1);
    EXPECT_EQ(Received(), Joined({kContinue, {":L11\r"}}));
    EXPECT_TRUE(sys.GetLoopMonitor(1));
    CLoopStatusViewer& viewer = *frame.LoopStatusViewer(1);

    sys.SetCurLoop(1);
    OpenMonitor();
    EXPECT_TRUE(Received().empty()) << "the viewer's reports stand";
    m_pMonitor->accept();
    // Closing the controller sends ":L11" for loop 1 rather than ":L10", because the viewer still
    // needs that loop's reports.
    EXPECT_EQ(Received(), Joined({{":L00\r", ":L11\r", ":L20\r", ":L30\r", ":L40\r", ":L50\r"},
                                  kProcessorBackOn}));
    EXPECT_NE(m_pSim->Console("status").find("reports 1"), std::string::npos);
    EXPECT_EQ(m_pSim->Console("set yellow B 3 1"), "ok Yellow_Chl_B3 1");
    // Yellow B3 is column 1, channel index 2, so the value is 4.
    EXPECT_TRUE(WaitForLamps(viewer.Lamps().Column(1), 4));
}

TEST_F(DiagnosticsEndToEnd, ViewerSwitchesItsLoopsReportsOnAndOff) {
    OpenPort();
    {
        // The script's step runs on the next modal dialog, the one opened by the trigger. The
        // dialog chooses loop 3 and accepts before the block ends.
        CModalScript script;
        script.Then([](QDialog& dialog) {
            dialog.findChild<QComboBox*>("comboLoop")->setCurrentIndex(3);
            dialog.accept();
        });
        Trigger(ID_LOOP_STATUS_VIEWER);
    }
    EXPECT_EQ(Received(), Joined({kContinue, {":L31\r"}}));
    CLoopStatusViewer* pViewer = frame.LoopStatusViewer(3);
    ASSERT_NE(pViewer, nullptr);
    EXPECT_EQ(pViewer->windowTitle(), "TIMER LOOP STATUS VIEWER");
    EXPECT_EQ(pViewer->Lamps().Column(0).GetStyleOnColor(), CLampColumn::ColorRef(255, 0, 0));
    EXPECT_TRUE(sys.GetLoopMonitor(3));

    // Opening a viewer for a loop that already has one sends no frames.
    frame.OpenLoopStatusViewer(3);
    EXPECT_TRUE(Received().empty());

    // Closing the viewer stops only its own loop's reports.
    pViewer->close();
    EXPECT_EQ(Received(), (Frames{":L30\r"}));
    EXPECT_FALSE(sys.GetLoopMonitor(3));
    EXPECT_NE(m_pSim->Console("status").find("reports none"), std::string::npos);
}

// However a viewer goes, its loop stops reporting: the main window taking
// its viewers with it is no exception.
TEST_F(DiagnosticsEndToEnd, ViewersThatGoWithTheMainWindowSwitchTheirReportsOff) {
    OpenPort();
    frame.OpenLoopStatusViewer(2);
    frame.OpenLoopStatusViewer(4);
    EXPECT_EQ(Received(), Joined({kContinue, {":L21\r"}, kContinue, {":L41\r"}}));
    ASSERT_TRUE(sys.GetLoopMonitor(2));
    ASSERT_TRUE(sys.GetLoopMonitor(4));

    // Destroying the main window takes both viewers with it. Each one still sends its loop's
    // report-off frame, in the order the viewers were opened.
    m_pFrame.reset();
    EXPECT_EQ(Received(), (Frames{":L20\r", ":L40\r"}));
    EXPECT_FALSE(sys.GetLoopMonitor(2));
    EXPECT_FALSE(sys.GetLoopMonitor(4));
    EXPECT_NE(m_pSim->Console("status").find("reports none"), std::string::npos);
    EXPECT_TRUE(m_shell.m_aBoxes.empty());
}

// One Blue switch must show in both Blue windows and leave the Green viewer (loop 2) untouched.
TEST_F(DiagnosticsEndToEnd, ReceivedStateShowsInEveryWindowOfItsLoop) {
    OpenPort();
    frame.OpenLoopStatusViewer(0);
    frame.OpenLoopStatusViewer(2);
    sys.SetCurLoop(0);
    CLoopStatusController& dialog = OpenMonitor();
    EXPECT_EQ(m_pSim->Console("set blue D 5 1"), "ok Blue_Chl_D5 1");
    // Blue D5 is module 3, channel index 4, so the value is bit 4, 16.
    EXPECT_TRUE(WaitForLamps(dialog.Column(3), 16));
    EXPECT_TRUE(WaitForLamps(frame.LoopStatusViewer(0)->Lamps().Column(3), 16));
    EXPECT_EQ(frame.LoopStatusViewer(2)->Lamps().Column(3).GetValue(), 0);
    EXPECT_TRUE(WaitForWords(dialog.Lamps(), 3, 4, "on"));
    EXPECT_TRUE(WaitForWords(frame.LoopStatusViewer(0)->Lamps(), 3, 4, "on"));
    // The neighbouring channel stays off, so the words belong to the one lamp that changed.
    EXPECT_EQ(Words(dialog.Lamps(), 3, 5), "off");
}
