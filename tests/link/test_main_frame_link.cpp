/*
 * Runs the main window on its serial control, with port 1 pointed at a pseudo-terminal whose far
 * end a peer thread plays as the controller, answering frame by frame through m_fnAnswer. The
 * tests cover opening and closing the port, the menu item and port pane texts, the serial event
 * texts and error boxes, choosing the port number, and the one shared wait indicator with its bar,
 * animation and Stop button. They also cover the controller frames that clear all and save as add.
 * The peer answers on its own thread, so a test acts back on the window through a queued call or a
 * polling timer, never from the answer itself.
 */
#include "controls/Animation.h"
#include "controls/SerialControl.h"
#include "link/LinkedFrameFixture.h"
#include "link/PortSettingsDlg.h"
#include "link/ScriptedController.h"
#include "link/WaitIndicator.h"
#include "shell/PortPane.h"
#include "support/PortOneDevice.h"
#include "support/PtyPeer.h"
#include "support/Screenshot.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <thread>

namespace {

// A main window over its own system and protocol object, with port 1 on a
// pseudo-terminal whose far end a peer thread plays as the controller.
class PortTest : public LinkedFrameTest {
protected:
    // Puts the window on its serial control before any test triggers a command.
    PortTest() { frame.UseSerialControl(); }
    // The window closes its port while the peer still listens.
    ~PortTest() override { m_pFrame.reset(); }

    // The port menu item's text, 'Open &Port' or 'Close &Port', with the mnemonic ampersand kept.
    QString PortItem() const { return frame.Action(ID_PORT_OPEN)->text(); }
    QString PortPane() const { return frame.PortPane().text(); }

    // Opens the port and forgets the link queries, so a test sees only the
    // frames of what it does next.
    void OpenPort() {
        Trigger(ID_PORT_OPEN);
        ASSERT_TRUE(frame.IsPortOpen());
        // Counts every frame seen so far, the opening queries included. An ASSERT failure inside
        // this void helper returns only from the helper, so the calling test goes on.
        m_nSeen = peer.FrameCount();
    }
    std::vector<std::string> NewFrames() {
        // Gives frames still crossing the pty 20 ms of event loop, then drops the first m_nSeen.
        // Only OpenPort sets m_nSeen, so in a test that does not call it every frame counts.
        QTest::qWait(20);
        std::vector<std::string> astrFrames = peer.Frames();
        return {astrFrames.begin() + static_cast<std::ptrdiff_t>(m_nSeen), astrFrames.end()};
    }

    // The peer calls this through the lambda below on each frame, so a test may replace it at any
    // point; the call runs on the peer's thread.
    CPtyPeer::Answer m_fnAnswer = CScriptedController::DefaultAnswer;
    CPtyPeer peer{[this](const std::string& strFrame) { return m_fnAnswer(strFrame); }};
    // Declared after peer because it needs the slave path, and members are built in declaration
    // order.
    CPortOneDevice m_port{peer.SlavePath()};
    std::size_t m_nSeen = 0;
};

using Frames = std::vector<std::string>;

} // namespace

// --- opening and closing ---

TEST_F(PortTest, OpeningAsksTwiceWhetherTheModuleLinkRunsAndSendsNothingElse) {
    // Only the bare link query ':I' is answered '1'; every other frame gets the default answer.
    m_fnAnswer = CScriptedController::DefaultExcept({{":I\r", "1\r\n"}});
    EXPECT_EQ(PortItem(), "Open &Port");
    Trigger(ID_PORT_OPEN);
    EXPECT_TRUE(frame.IsPortOpen());
    EXPECT_TRUE(comm.GetPortOpen());
    EXPECT_TRUE(sys.IsLinkActive());
    EXPECT_EQ(PortItem(), "Close &Port");
    EXPECT_EQ(NewFrames(), (Frames{":I\r", ":I\r"}));

    Trigger(ID_PORT_OPEN);
    EXPECT_FALSE(frame.IsPortOpen());
    EXPECT_FALSE(comm.GetPortOpen());
    EXPECT_EQ(PortItem(), "Open &Port");
    // m_nSeen is still zero here, so these are the two opening queries again: closing sends
    // nothing.
    EXPECT_EQ(NewFrames(), (Frames{":I\r", ":I\r"}));
    EXPECT_TRUE(m_shell.m_aBoxes.empty());
}

TEST_F(PortTest, PortPaneFollowsOpenStartLinkStopLinkAndClose) {
    EXPECT_EQ(PortPane(), "COM1 closed");
    Trigger(ID_PORT_OPEN);
    EXPECT_EQ(PortPane(), "COM1 open");
    // The tooltip names the device in use, here the pty's slave path.
    EXPECT_EQ(frame.PortPane().toolTip().toStdString(), peer.SlavePath());
    Trigger(ID_START_DVX_LINK);
    EXPECT_EQ(PortPane(), "COM1 open, link running");
    Trigger(ID_STOP_DVX_LINK);
    EXPECT_EQ(PortPane(), "COM1 open");
    Trigger(ID_PORT_OPEN);
    EXPECT_EQ(PortPane(), "COM1 closed");
}

TEST_F(PortTest, PortPaneShowsTheRunningLinkTheControllerReportsOnOpening) {
    m_fnAnswer = CScriptedController::DefaultExcept({{":I\r", "1\r\n"}});
    Trigger(ID_PORT_OPEN);
    EXPECT_EQ(PortPane(), "COM1 open, link running");
}

TEST_F(PortTest, DeviceThatCannotBeOpenedIsNamedAndNothingIsSent) {
    // Port 1 points at a path that does not exist for as long as this object lives.
    CPortOneDevice missing{m_dir.File("no-such-device")};
    m_shell.AnswerBox(EBoxAnswer::Ok);
    Trigger(ID_PORT_OPEN);
    ASSERT_EQ(m_shell.m_aBoxes.size(), 1u);
    // Only the start of the text is compared; whatever follows the colon and line break is not
    // checked.
    EXPECT_EQ(m_shell.m_aBoxes[0].strText.rfind(
                  "Could not open the comm port COM1 (" + m_dir.File("no-such-device") + "):\n", 0),
              0u)
        << m_shell.m_aBoxes[0].strText;
    EXPECT_FALSE(frame.IsPortOpen());
    EXPECT_FALSE(comm.GetPortOpen());
    EXPECT_EQ(PortItem(), "Open &Port");
    EXPECT_TRUE(NewFrames().empty());
}

// A controller that never answers keeps the opening waiting, with the
// window live, until the technician closes the port.
TEST_F(PortTest, ClosingThePortEndsTheWaitForAnAnswer) {
    // The technician closes the port once the first query has reached the
    // controller (the peer answers on its own thread).
    m_fnAnswer = [this](const std::string&) {
        // The close is queued to the window's thread, because this runs on the peer's. The empty
        // answer leaves the opening waiting until the queued close runs.
        QMetaObject::invokeMethod(
            &frame, [this] { Trigger(ID_PORT_OPEN); }, Qt::QueuedConnection);
        return std::string();
    };
    Trigger(ID_PORT_OPEN);
    EXPECT_FALSE(frame.IsPortOpen());
    EXPECT_EQ(PortItem(), "Open &Port");
    // One query only: the close ended the wait before the second query could go out.
    EXPECT_EQ(NewFrames(), (Frames{":I\r"}));
}

TEST_F(PortTest, PauseAndContinueFramesOnlyWhileThePortIsOpen) {
    // With the port closed both calls return true and send nothing; once the port is open, each
    // sends its frame twice.
    EXPECT_TRUE(frame.PauseLink());
    EXPECT_TRUE(frame.ContinueLink());
    EXPECT_TRUE(NewFrames().empty());
    OpenPort();
    EXPECT_TRUE(frame.PauseLink());
    EXPECT_TRUE(frame.ContinueLink());
    EXPECT_EQ(NewFrames(), (Frames{":E0\r", ":E0\r", ":E1\r", ":E1\r"}));
    EXPECT_EQ(frame.StatusText(), "LINK IDLE");
}

TEST_F(PortTest, FramesAreDroppedWhileTheLinkIsClosed) {
    // ':J' goes out while the port is closed and never reaches the peer, so ':P1' is the only new
    // frame.
    frame.TransmitText(":J\r");
    OpenPort();
    frame.TransmitText(":P1\r");
    EXPECT_EQ(frame.StatusText(), "-");
    // Waits up to 5 s, because the frame has to cross the pty to the peer thread.
    EXPECT_TRUE(QTest::qWaitFor([this] { return peer.FrameCount() > m_nSeen; }, 5000));
    EXPECT_EQ(NewFrames(), (Frames{":P1\r"}));
}

TEST_F(PortTest, LinkStatusTextsShowOnlyWhileTheLinkIsOpen) {
    frame.ShowLinkIdle();
    frame.ShowLinkStatus("RECEIVING system label 3");
    // While the port is closed neither call changes the pane. It keeps the window's own idle text,
    // which is not 'LINK IDLE'.
    EXPECT_EQ(frame.StatusText(), CMainFrame::kIdleText);
    OpenPort();
    frame.ShowLinkStatus("RECEIVING system label 3");
    EXPECT_EQ(frame.StatusText(), "RECEIVING system label 3");
    frame.ShowSendMark();
    // The send mark replaces the link text with a single dash.
    EXPECT_EQ(frame.StatusText(), "-");
    frame.ShowLinkIdle();
    EXPECT_EQ(frame.StatusText(), "LINK IDLE");
}

// --- serial events ---

TEST_F(PortTest, EveryEventValueHasItsTextOrItsBox) {
    OpenPort();
    const struct {
        short nEvent;
        const char* szText;
        bool bError;
    } aCases[] = {
        {1, "-", false},
        {2, "Characters received", false},
        {3, "Change in CTS Detected", false},
        {4, "Change in DSR Detected", false},
        {5, "Change in CD Detected", false},
        {6, "Ring Detected", false},
        {7, "End of File Detected", false},
        {1001, "Break Received", true},
        {1002, "CTS Timeout", true},
        {1003, "DSR Timeout", true},
        {1004, "Framing Error", true},
        {1006, "Port Overrun", true},
        {1007, "CD Timeout", true},
        {1008, "Receive Buffer Overflow", true},
        {1009, "Parity Error", true},
        {1010, "Transmit Buffer Full", true},
    };
    for (const auto& aCase : aCases) {
        // The text and the box list are reset for each case, so each check sees only that case's
        // effect.
        frame.SetStatusText("before");
        m_shell.m_aBoxes.clear();
        if (aCase.bError)
            m_shell.ExpectBox(std::string(aCase.szText) + "\nOK to ignore, Cancel to quit",
                              EBoxAnswer::Ok);
        frame.OnCommEvent(aCase.nEvent);
        if (aCase.bError) {
            ASSERT_EQ(m_shell.m_aBoxes.size(), 1u) << aCase.nEvent;
            EXPECT_EQ(m_shell.m_aBoxes[0].buttons, EBoxButtons::OkCancel);
            EXPECT_EQ(m_shell.m_aBoxes[0].icon, EBoxIcon::Exclamation);
            EXPECT_EQ(frame.StatusText(), "before") << aCase.nEvent;
        } else {
            EXPECT_TRUE(m_shell.m_aBoxes.empty()) << aCase.nEvent;
            EXPECT_EQ(frame.StatusText(), aCase.szText) << aCase.nEvent;
        }
        EXPECT_TRUE(frame.IsPortOpen()) << aCase.nEvent;
    }
    // Values before, between and after the two ranges change nothing.
    for (short nIgnored : {0, 8, 1005, 1012, 9999}) {
        frame.SetStatusText("before");
        frame.OnCommEvent(nIgnored);
        EXPECT_EQ(frame.StatusText(), "before") << nIgnored;
    }
}

// A command's result stays readable while characters arrive; the next
// status text takes its place as usual and arrivals show again after it.
TEST_F(PortTest, ArrivingCharactersLeaveAResultTextStanding) {
    frame.ShowResultText("System files written");
    // Arriving characters leave the result text standing; the CTS text then replaces it, and after
    // that the next arrival shows its own text again.
    frame.OnCommEvent(CSerialControl::EventReceive);
    EXPECT_EQ(frame.StatusText(), "System files written");
    frame.OnCommEvent(CSerialControl::EventCts);
    EXPECT_EQ(frame.StatusText(), "Change in CTS Detected");
    frame.OnCommEvent(CSerialControl::EventReceive);
    EXPECT_EQ(frame.StatusText(), "Characters received");
}

TEST_F(PortTest, ParityErrorAnsweredWithCancelClosesThePort) {
    OpenPort();
    m_shell.ExpectBox("Parity Error\nOK to ignore, Cancel to quit", EBoxAnswer::Cancel);
    // 1009 is the parity error; Cancel on its box closes the port.
    frame.OnCommEvent(1009);
    EXPECT_FALSE(frame.IsPortOpen());
    EXPECT_FALSE(comm.GetPortOpen());
    EXPECT_EQ(PortItem(), "Open &Port");
}

// A noisy line raises errors poll after poll; while one box is open the
// others only reach the status pane, and Cancel after that still closes.
TEST_F(PortTest, OneSerialErrorBoxAtATime) {
    OpenPort();
    m_shell.ExpectBox("Framing Error\nOK to ignore, Cancel to quit", EBoxAnswer::Cancel);
    // Runs while the first box is up and clears itself first, so the nested events cannot run it
    // again. It then raises a parity and a framing error, which reach only the status pane.
    m_shell.m_fnWhileBoxShown = [this] {
        m_shell.m_fnWhileBoxShown = nullptr;
        frame.OnCommEvent(CSerialControl::EventRxParity);
        frame.OnCommEvent(CSerialControl::EventFrame);
    };
    frame.OnCommEvent(CSerialControl::EventFrame);
    // One box only; the last nested event left its text in the status pane, and Cancel on that
    // first box still closed the port.
    EXPECT_EQ(m_shell.m_aBoxes.size(), 1u);
    EXPECT_EQ(frame.StatusText(), "Framing Error");
    EXPECT_FALSE(frame.IsPortOpen());
}

TEST_F(PortTest, VanishedDeviceIsReportedOnceAndThePortCloses) {
    OpenPort();
    m_shell.AnswerBox(EBoxAnswer::Ok);
    // Drops the far end. The window finds out on its own within the 5 s, and the extra 200 ms
    // gives any second report time to show before the box count is checked.
    peer.HangUp();
    EXPECT_TRUE(QTest::qWaitFor([this] { return !frame.IsPortOpen(); }, 5000));
    QTest::qWait(200);
    ASSERT_EQ(m_shell.m_aBoxes.size(), 1u);
    EXPECT_EQ(m_shell.m_aBoxes[0].strText.rfind("The comm port COM1 (" + peer.SlavePath() +
                                                    ") is no longer available and has been closed.",
                                                0),
              0u)
        << m_shell.m_aBoxes[0].strText;
    EXPECT_EQ(m_shell.m_aBoxes[0].icon, EBoxIcon::Stop);
    EXPECT_FALSE(comm.GetPortOpen());
    EXPECT_EQ(PortItem(), "Open &Port");
    EXPECT_EQ(PortPane(), "COM1 closed");
}

// A device lost in the middle of a sequence leaves no link text behind:
// with the port closed the message pane says nothing of the link, not even
// a "LINK IDLE" that was still waiting to be shown.
TEST_F(PortTest, ALostDeviceLeavesNoLinkTextBesideTheClosedPort) {
    OpenPort();
    m_shell.AnswerBox(EBoxAnswer::Ok);
    QTimer poll;
    poll.setInterval(1);
    QObject::connect(&poll, &QTimer::timeout, [this, &poll] {
        // The hang-up is timed by frames, not by clock: 20 frames into the timer sequence, however
        // fast the build runs it.
        if (peer.FrameCount() < m_nSeen + 20)
            return;
        poll.stop();
        peer.HangUp();
    });
    poll.start();
    comm.SendAllTimersShowingPhase();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !frame.IsPortOpen(); }, 5000));
    EXPECT_EQ(PortPane(), "COM1 closed");
    // After the close the status must keep the window's idle text for 500 ms, so a 'LINK IDLE'
    // still waiting to be shown never lands.
    EXPECT_FALSE(
        QTest::qWaitFor([this] { return frame.StatusText() != CMainFrame::kIdleText; }, 500))
        << frame.StatusText().toStdString();
    // Closes whatever indicator the sequence left before the window goes.
    frame.CloseWaitIndicator();
}

// --- choosing the port ---

namespace {

// Answers the modal port dialog once it shows: types the text, presses OK,
// and presses Cancel when the dialog is still open afterwards.
void AnswerPortDialog(const QString& strText) {
    // A zero-delay single shot runs only once the dialog's own event loop is running, because the
    // trigger blocks inside it.
    QTimer::singleShot(0, [strText] {
        auto* pDialog = qobject_cast<CPortSettingsDlg*>(QApplication::activeModalWidget());
        if (!pDialog)
            return;
        pDialog->PortEdit().setText(strText);
        // The dialog may refuse the OK and stay visible, as with an out-of-range number; reject
        // then ends it so the trigger returns.
        pDialog->accept();
        if (pDialog->isVisible())
            pDialog->reject();
    });
}

} // namespace

TEST_F(PortTest, OutOfRangeNumberIsRefusedAndCancelKeepsThePort) {
    // 5 is outside 1 to 4, so the OK is refused with this box, the dialog is cancelled, and the
    // setting stays at 1.
    m_shell.ExpectBox("Please enter an integer between 1 and 4.");
    AnswerPortDialog("5");
    Trigger(ID_SELECT_COMM_PORT);
    EXPECT_EQ(m_shell.BoxTexts().size(), 1u);
    EXPECT_EQ(m_param.GetCommPort(), 1);
}

TEST_F(PortTest, ChosenNumberIsKeptAndUsedFromTheNextOpening) {
    AnswerPortDialog("3");
    Trigger(ID_SELECT_COMM_PORT);
    EXPECT_EQ(m_param.GetCommPort(), 3);
    EXPECT_EQ(PortPane(), "COM3 closed");

    // Back to 1, so the opening uses the pty device on port 1.
    m_param.SetCommPort(1);
    OpenPort();
    AnswerPortDialog("2");
    Trigger(ID_SELECT_COMM_PORT);
    EXPECT_EQ(m_param.GetCommPort(), 2);
    // While the port is open, the new number goes to the settings and to the control, but the open
    // device stays in use and the status pane starts with the new name.
    EXPECT_EQ(frame.CommControl().GetCommPort(), 2);
    EXPECT_TRUE(frame.IsPortOpen());
    EXPECT_EQ(PortPane(), "COM1 open") << "the open device stays in use";
    EXPECT_EQ(frame.StatusText().left(4), "COM2");
}

// --- the shared services ---

TEST_F(PortTest, TransmitErrorReport) {
    m_shell.ExpectBox("ERROR WHILE TRANSMITTING TO DVX CPU");
    frame.ReportTransmitError();
    EXPECT_EQ(m_shell.m_aBoxes.at(0).buttons, EBoxButtons::Ok);
}

TEST_F(PortTest, OneWaitIndicatorSharedUntilItIsClosed) {
    // With no indicator yet, playing and setting text have nothing to act on and create none.
    frame.PlayWaitAnimation(5);
    frame.SetWaitText("nothing to show it in");
    EXPECT_EQ(frame.WaitIndicator(), nullptr);

    ASSERT_TRUE(frame.ShowWaitIndicator());
    CWaitIndicator* pWait = frame.WaitIndicator();
    ASSERT_NE(pWait, nullptr);
    EXPECT_TRUE(pWait->isVisible());
    EXPECT_FALSE(pWait->isModal());
    EXPECT_EQ(pWait->TextLine().text(), "Please wait");
    EXPECT_FALSE(pWait->Animation().IsPlaying());

    // StartWaitIndicator and ShowProgress reuse the indicator that is already open and only change
    // its text and animation.
    frame.StartWaitIndicator("Retrieving system ...");
    EXPECT_EQ(frame.WaitIndicator(), pWait);
    EXPECT_EQ(pWait->TextLine().text(), "Retrieving system ...");
    EXPECT_TRUE(pWait->Animation().IsPlaying());
    comm.ShowProgress("Transmitting Booleans to DVX CPU ...");
    EXPECT_EQ(frame.WaitIndicator(), pWait);
    EXPECT_EQ(pWait->TextLine().text(), "Transmitting Booleans to DVX CPU ...");

    frame.CloseWaitIndicator();
    EXPECT_EQ(frame.WaitIndicator(), nullptr);
    // A second close finds no indicator and shows no box.
    frame.CloseWaitIndicator();
    EXPECT_TRUE(m_shell.m_aBoxes.empty());
}

// Each sequence of a command puts its phase into the one indicator while the
// frames go out; the window keeps running meanwhile.
TEST_F(PortTest, WaitIndicatorFollowsTheSequencesOfALongCommand) {
    OpenPort();
    // A slow controller, so every phase is on show for a while.
    m_fnAnswer = [](const std::string& strFrame) {
        // Each answer is held back 20 ms, so every phase stays up long enough for the 1 ms watch
        // to see it.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return CScriptedController::DefaultAnswer(strFrame);
    };
    sys.SetChannelLabelInCurModule(3, "Door ajar");
    sys.SetModuleLabel(2, 1, "Rear lights");
    std::vector<QString> astrSeen;
    std::vector<CWaitIndicator*> apSeen;
    QTimer watch;
    watch.setInterval(1);
    // Records each new text together with the indicator showing it, skips repeats, and saves a
    // screenshot of each.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        CWaitIndicator* pWait = frame.WaitIndicator();
        if (!pWait || (!astrSeen.empty() && astrSeen.back() == pWait->TextLine().text()))
            return;
        astrSeen.push_back(pWait->TextLine().text());
        apSeen.push_back(pWait);
        SaveScreenshot(*pWait, QString("wait-indicator-%1").arg(astrSeen.size()));
    });
    watch.start();
    EXPECT_TRUE(comm.SendAllLabels());
    watch.stop();
    CWaitIndicator* pFirst = frame.WaitIndicator();
    ASSERT_NE(pFirst, nullptr);
    EXPECT_EQ(astrSeen, (std::vector<QString>{"Transmitting channel labels to DVX CPU ...",
                                              "Transmitting module labels to DVX CPU...",
                                              "Transmitting system labels to DVX CPU ..."}));
    // All three phases showed in one indicator, the one still open after the send.
    EXPECT_EQ(apSeen, std::vector<CWaitIndicator*>(astrSeen.size(), pFirst));
    EXPECT_TRUE(pFirst->Animation().IsPlaying());
    EXPECT_EQ(NewFrames().size(), 12u);
}

// A counted sequence fills the bar frame by frame, full at its end, with the
// time it still needs beneath; the status pane ends on the last text.
TEST_F(PortTest, WaitIndicatorBarFollowsACountedSequence) {
    OpenPort();
    frame.StartWaitIndicator("Please wait");
    CWaitIndicator* pWait = frame.WaitIndicator();
    // The bar stays hidden until a counted sequence runs.
    EXPECT_FALSE(pWait->ProgressBar().isVisible());
    int nMaxSeen = 0;
    QTimer watch;
    watch.setInterval(1);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (pWait->ProgressBar().isVisible())
            nMaxSeen = std::max(nMaxSeen, pWait->ProgressBar().maximum());
    });
    watch.start();
    comm.RunWithProgress([this] { comm.SendAllTimers(); });
    watch.stop();
    // 320 steps, one per timer frame. The bar ends full with no time left, and the status pane
    // ends on 'LINK IDLE'.
    EXPECT_EQ(nMaxSeen, 320);
    EXPECT_EQ(pWait->ProgressBar().value(), 320);
    EXPECT_EQ(pWait->ProgressBar().maximum(), 320);
    EXPECT_EQ(pWait->TimeLine().text(), "Time left: 0:00");
    EXPECT_EQ(frame.StatusText(), "LINK IDLE");
    EXPECT_EQ(NewFrames().size(), 320u);
    SaveScreenshot(*pWait, "wait-indicator-progress");
}

TEST_F(PortTest, WaitIndicatorWithAnUnreadableAnimationStillShowsItsText) {
    // A WAIT.AVI that holds no animation. The first start reports it in one box and the text still
    // shows; the second start adds no box.
    std::ofstream(m_dir.File("WAIT.AVI")) << "not an animation";
    m_shell.ExpectBox("Could not open/find WAIT.AVI file");
    frame.StartWaitIndicator("Clearing DVX CPU memory ...");
    ASSERT_NE(frame.WaitIndicator(), nullptr);
    EXPECT_EQ(frame.WaitIndicator()->TextLine().text(), "Clearing DVX CPU memory ...");
    EXPECT_FALSE(frame.WaitIndicator()->Animation().IsOpen());
    frame.StartWaitIndicator("Transmitting system labels to DVX CPU ...");
    EXPECT_EQ(m_shell.BoxTexts().size(), 1u);
}

// A controller that stops answering turns the indicator into the way out:
// it says so and offers Stop, which closes the port and so ends the wait.
// An indicator opened only for that goes again with the wait.
TEST_F(PortTest, SilentControllerIsShownWithAStopButtonThatClosesThePort) {
    OpenPort();
    // After 50 ms without an answer the time line shows the not-answering text. The watch then
    // clicks Stop, which closes the port, so the read returns false and the field keeps 99.
    comm.SetNotAnsweringDelay(std::chrono::milliseconds(50));
    m_fnAnswer = [](const std::string&) { return std::string(); };
    QString strSeen;
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        CWaitIndicator* pWait = frame.WaitIndicator();
        if (!pWait || pWait->TimeLine().text() != CMainFrame::kNotAnsweringText)
            return;
        strSeen = pWait->TimeLine().text();
        SaveScreenshot(*pWait, "wait-indicator-not-answering");
        pWait->StopButton().click();
    });
    watch.start();
    sys.SetSleepWakeUp(99);
    EXPECT_FALSE(comm.ReadSleepWakeUp());
    watch.stop();
    EXPECT_EQ(strSeen, "The DVX CPU is not answering. Close the port to stop.");
    EXPECT_FALSE(frame.IsPortOpen());
    EXPECT_FALSE(comm.GetPortOpen());
    EXPECT_EQ(PortItem(), "Open &Port");
    // The indicator was opened only for the wait, so it goes with it.
    EXPECT_EQ(frame.WaitIndicator(), nullptr);
    EXPECT_EQ(sys.GetSleepWakeUp(), 99);
}

// Stop is there from the start of a sequence and has the focus, so a key
// closes the port while the main window's menus are out of reach: Alt+S
// pressed during a transfer ends it, and nothing more is sent.
TEST_F(PortTest, StopIsOfferedForTheWholeSequenceAndAltSClosesThePort) {
    OpenPort();
    bool bChecked = false;
    QTimer poll;
    poll.setInterval(1);
    QObject::connect(&poll, &QTimer::timeout, [this, &poll, &bChecked] {
        CWaitIndicator* pWait = frame.WaitIndicator();
        // Checks the Stop button only once 20 frames of the sequence have gone out, so the button
        // must already be there mid-sequence, not just at its start.
        if (!pWait || peer.FrameCount() < m_nSeen + 20)
            return;
        poll.stop();
        EXPECT_TRUE(pWait->StopButton().isVisible());
        EXPECT_EQ(pWait->StopButton().shortcut(), QKeySequence("Alt+S"));
        EXPECT_EQ(pWait->focusWidget(), &pWait->StopButton());
        pWait->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(pWait));
        QTest::keyClick(pWait, Qt::Key_S, Qt::AltModifier);
        // A shortcut presses its button a moment later, as a click would.
        EXPECT_TRUE(QTest::qWaitFor([this] { return !frame.IsPortOpen(); }));
        bChecked = true;
    });
    poll.start();
    EXPECT_FALSE(comm.SendAllTimersShowingPhase());
    EXPECT_TRUE(bChecked);
    EXPECT_FALSE(frame.IsPortOpen());
    EXPECT_EQ(PortItem(), "Open &Port");
    // Fewer frames than a full pass of 2 × kTimers.
    EXPECT_LT(NewFrames().size(), 2u * CSystem::kTimers) << "the transfer ended at Stop";
    frame.CloseWaitIndicator();
}

// An indicator a command opened gets its own text back when the controller
// answers again.
TEST_F(PortTest, AnswerAfterSilencePutsTheIndicatorBack) {
    OpenPort();
    comm.SetNotAnsweringDelay(std::chrono::milliseconds(50));
    // Each answer takes 400 ms against a 50 ms silence delay, so the not-answering text shows
    // while the answer is still coming. When the answer comes, the indicator keeps the command's
    // text, hides its time line and stays open, and the read stores 10.
    m_fnAnswer = [](const std::string& strFrame) {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        return CScriptedController::DefaultAnswer(strFrame);
    };
    frame.StartWaitIndicator("Retrieving system ...");
    CWaitIndicator* pWait = frame.WaitIndicator();
    bool bStopSeen = false;
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (pWait->TimeLine().text() == CMainFrame::kNotAnsweringText &&
            pWait->TextLine().text() == "Retrieving system ...")
            bStopSeen = true;
    });
    watch.start();
    EXPECT_TRUE(comm.ReadSleepWakeUp());
    watch.stop();
    EXPECT_TRUE(bStopSeen);
    EXPECT_EQ(frame.WaitIndicator(), pWait);
    EXPECT_EQ(pWait->TextLine().text(), "Retrieving system ...");
    EXPECT_FALSE(pWait->TimeLine().isVisible());
    EXPECT_TRUE(frame.IsPortOpen());
    EXPECT_EQ(sys.GetSleepWakeUp(), 10);
}

// --- controller steps of the file commands ---

TEST_F(PortTest, ClearAllAnsweredYesClearsTheControllerBetweenPauseAndContinue) {
    // The link is reported running, so ':I1', the frame the start-link command sends, follows
    // ':CA' before the continue frames.
    m_fnAnswer = CScriptedController::DefaultExcept({{":I\r", "1\r\n"}});
    OpenPort();
    sys.SetSysLabel(0, "Bus 12");
    StartHistoryHere();
    m_shell.ExpectBox("ARE YOU SURE YOU WANT TO CLEAR THE ENTIRE SYSTEM?", EBoxAnswer::Yes);
    Trigger(ID_CLEAR_ALL);
    EXPECT_EQ(NewFrames(), (Frames{":E0\r", ":E0\r", ":I0\r", ":CA\r", ":I1\r", ":E1\r", ":E1\r"}));
    EXPECT_NE(sys.GetSysLabel(0), "Bus 12");
    EXPECT_EQ(frame.WaitIndicator(), nullptr);
    EXPECT_EQ(m_shell.BoxTexts().size(), 1u);
}

TEST_F(PortTest, ClearAllAnsweredNoStillPausesAndContinues) {
    OpenPort();
    sys.SetSysLabel(0, "Bus 12");
    StartHistoryHere();
    m_shell.ExpectBox("ARE YOU SURE YOU WANT TO CLEAR THE ENTIRE SYSTEM?", EBoxAnswer::No);
    Trigger(ID_CLEAR_ALL);
    // With no running link and the answer No, ':I0' goes twice and ':CA' never goes out.
    EXPECT_EQ(NewFrames(), (Frames{":E0\r", ":E0\r", ":I0\r", ":I0\r", ":E1\r", ":E1\r"}));
    EXPECT_EQ(sys.GetSysLabel(0), "Bus 12");
}

TEST_F(PortTest, UnacknowledgedClearIsReportedAndTheSystemIsStillCleared) {
    // ':CA' is answered 'NO'. That brings the transmit error box, yet the system in the window is
    // still cleared and the continue frames still close the exchange.
    m_fnAnswer = CScriptedController::DefaultExcept({{":CA\r", "NO\r\n"}});
    OpenPort();
    sys.SetSysLabel(0, "Bus 12");
    StartHistoryHere();
    m_shell.ExpectBox("ARE YOU SURE YOU WANT TO CLEAR THE ENTIRE SYSTEM?", EBoxAnswer::Yes);
    m_shell.ExpectBox("ERROR WHILE TRANSMITTING TO DVX CPU");
    Trigger(ID_CLEAR_ALL);
    EXPECT_NE(sys.GetSysLabel(0), "Bus 12");
    EXPECT_EQ(NewFrames().back(), ":E1\r");
}

TEST_F(PortTest, SaveAsSendsTheTenSystemLabelsWhenThePortIsOpen) {
    OpenPort();
    sys.SetSysLabel(0, "Coach 7");
    m_shell.AnswerFile(m_dir.File("fleet.dvx"));
    Trigger(ID_FILE_SAVE_SYSTEM_AS);
    // Built from the window's labels after the save. Index 2 is label 0, so index 7 is label 5,
    // which the save set from the file name without its extension.
    Frames astrExpected{":E0\r", ":E0\r"};
    for (short nLabel = 0; nLabel < CSystem::kSysLabels; ++nLabel)
        astrExpected.push_back(":U0" + std::to_string(nLabel) + sys.GetSysLabel(nLabel) + "\r");
    astrExpected.insert(astrExpected.end(), {":E1\r", ":E1\r"});
    EXPECT_EQ(NewFrames(), astrExpected);
    EXPECT_EQ(astrExpected[2], ":U00Coach 7\r");
    EXPECT_EQ(astrExpected[7], ":U05fleet\r");
    EXPECT_EQ(frame.WaitIndicator(), nullptr);
    EXPECT_TRUE(m_shell.m_aBoxes.empty());
}

TEST_F(PortTest, SaveAsWithThePortClosedSendsNothing) {
    m_shell.AnswerFile(m_dir.File("fleet.dvx"));
    Trigger(ID_FILE_SAVE_SYSTEM_AS);
    // With the port closed the save sends no frames and opens no indicator.
    EXPECT_TRUE(NewFrames().empty());
    EXPECT_EQ(frame.WaitIndicator(), nullptr);
}
