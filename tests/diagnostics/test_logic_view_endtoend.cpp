/*
 * Runs the logic explorer and the windows that open it against the dvxsim simulator over an open
 * port, checking both the text shown and the frames sent. Received() returns the frames sent since
 * its last call. Each test therefore calls it once after setup to discard those frames, then
 * compares what one step sent with lists built by Joined. The fixture's shell hook sends forced
 * channel states through the frame. m_pMonitor keeps a loop status controller beyond a test body,
 * and the destructor resets it before the base fixture's members are destroyed. CModalScript steps
 * run in order, one on each modal dialog that opens.
 */
#include "controls/LampColumn.h"
#include "diagnostics/LampGrid.h"
#include "diagnostics/LiveLogic.h"
#include "diagnostics/LogicView.h"
#include "diagnostics/LoopStatusController.h"
#include "editors/BooleanCommands.h"
#include "editors/BooleanEditor.h"
#include "editors/ChannelPicker.h"
#include "link/FrameLists.h"
#include "link/LinkedFrameFixture.h"
#include "model/CheckSystems.h"
#include "reports/WhereUsedDlg.h"
#include "support/Mnemonics.h"
#include "support/ModalScript.h"

#include <QLabel>
#include <QTest>
#include <QTreeWidget>

#include <initializer_list>
#include <memory>

using namespace CheckSystems;

namespace {

constexpr short kBlueB1 = 10;
// Upper bound in milliseconds for each wait on the simulator or a lamp.
constexpr int kWaitMs = 3000;

// The frames expected after the loop status controller closes, following the explorer's own
// frames.
const Frames kProcessorBackOn =
    Joined({kPause, {":P1\r"}, kContinue, kPause, {":P1\r"}, kContinue});
// The restore of every loop when the last user of the loop reports goes.
const Frames kRestoreNone{":L00\r", ":L10\r", ":L20\r", ":L30\r", ":L40\r", ":L50\r"};

// Live logic with port 1 open to dvxsim; dvxsim's console plays the
// vehicle's door switch, Blue B1.
class LogicViewEndToEnd : public SimFrameTest {
protected:
    LogicViewEndToEnd() {
        Label(sys, kBlueB1, "Door switch");
        // Forced states reach the main window as the program's shell sends them.
        m_shell.m_fnSendChannelState = [this](short nLoop, short nModule, short nChannel,
                                              int nState) {
            frame.SendForcedChannelState(nLoop, nModule, nChannel, nState);
        };
    }
    ~LogicViewEndToEnd() override { m_pMonitor.reset(); }

    // An ASSERT failure here returns only from this helper, so the calling test goes on after a
    // failed start.
    void OpenPort() {
        ASSERT_TRUE(StartSim());
        Trigger(ID_PORT_OPEN);
        ASSERT_TRUE(frame.IsPortOpen());
    }
    // Puts the equation into the PC's system and the controller.
    void Program(short nIndex, std::initializer_list<CTerm> aGroupA) {
        Equation(sys, nIndex, aGroupA);
        // SendEquation takes no channel, so the channel is made current first.
        Select(CSystem::LoopOf(nIndex), CSystem::ModuleOf(nIndex), CSystem::ChannelOf(nIndex));
        ASSERT_TRUE(comm.SendEquation());
    }
    // Polls fnText until it equals strWanted; returns false once kWaitMs has passed.
    static bool WaitForText(const std::function<QString()>& fnText, const QString& strWanted) {
        return QTest::qWaitFor([&] { return fnText() == strWanted; }, kWaitMs);
    }
    // Returns false at once, without waiting, if the dialog has no QLabel of that name.
    static bool WaitForLamp(QDialog& dialog, const char* szLamp, const char* szWanted) {
        auto* pLamp = dialog.findChild<QLabel*>(szLamp);
        return pLamp && WaitForText([pLamp] { return pLamp->text(); }, szWanted);
    }

    std::unique_ptr<CLoopStatusController> m_pMonitor;
};

} // namespace

// The frames that switch the reports on and back are those the loop status
// controller sends for the same loop, without its processor frames.
TEST_F(LogicViewEndToEnd, ExplanationFollowsAForcedInputAndTheReportsAreTheControllers) {
    OpenPort();
    Program(kBlueA3, {{kBlueB1}});
    // Discards the frames from opening the port and programming, so the next Received holds only
    // the explorer's.
    Received();

    Frames astrExplorerOpen, astrExplorerClose;
    {
        // The scope destroys the view before the controller is opened, so the two sets of frames
        // can be compared.
        CLogicView view(sys, &frame.LiveLogic(), kBlueA3, &frame);
        view.show();
        astrExplorerOpen = Received();
        EXPECT_TRUE(WaitForText([&] { return view.ExplanationText(); },
                                "Blue A3 is off because Blue B1 (Door switch) is off"));
        // The simulator console sets Blue B1 on; the explanation follows through the live logic
        // without a call to RefreshStates.
        EXPECT_EQ(m_pSim->Console("set blue B 1 1"), "ok Blue_Chl_B1 1");
        EXPECT_TRUE(WaitForText([&] { return view.ExplanationText(); },
                                "Blue A3 is on because Blue B1 (Door switch) is on"));
        EXPECT_EQ(view.DriversTree().topLevelItem(0)->text(3), "A on = on");
        view.reject();
        astrExplorerClose = Received();
    }
    EXPECT_EQ(astrExplorerOpen, Joined({kContinue, {":L01\r"}}));
    EXPECT_EQ(astrExplorerClose, Joined({kContinue, {":L00\r"}, kRestoreNone}));

    // Opened on loop 0, the controller must send exactly the explorer's opening frames. On accept
    // it sends the explorer's closing frames, then the processor frames. An empty m_aBoxes means
    // no message box was shown.
    sys.SetCurLoop(0);
    m_pMonitor = std::make_unique<CLoopStatusController>(sys, frame, &frame);
    EXPECT_EQ(Received(), astrExplorerOpen);
    m_pMonitor->accept();
    EXPECT_EQ(Received(), Joined({astrExplorerClose, kProcessorBackOn}));
    EXPECT_TRUE(m_shell.m_aBoxes.empty());
}

TEST_F(LogicViewEndToEnd, EditorTermLampFollowsTheInputAndItsLoopReportsOnlyWhileItIsOpen) {
    OpenPort();
    Program(kBlueA3, {{kBlueB1}});
    Received();
    StartHistoryHere();
    CModalScript script;
    // In the Boolean editor for Blue A3, the lamps follow Blue B1 as the simulator switches it.
    // lampA2 stays unknown because group A has only one term.
    script.Then([this](QDialog& dialog) {
        EXPECT_TRUE(WaitForLamp(dialog, "lampA1", "off"));
        EXPECT_TRUE(WaitForLamp(dialog, "lampResult", "off"));
        EXPECT_EQ(dialog.findChild<QLabel*>("lampA2")->text(), "unknown") << "no term";
        EXPECT_EQ(m_pSim->Console("set blue B 1 1"), "ok Blue_Chl_B1 1");
        EXPECT_TRUE(WaitForLamp(dialog, "lampA1", "on"));
        EXPECT_TRUE(WaitForLamp(dialog, "lampGroupA", "on"));
        EXPECT_TRUE(WaitForLamp(dialog, "lampResult", "on"));
        EXPECT_TRUE(WaitForLamp(dialog, "lampChannel", "on")) << "the processor ran it";
        dialog.reject();
    });
    // Opens the editor modally; the script step above runs on it and rejects it.
    frame.Booleans().EditCurrentEquation();
    // The loop reports go on when the editor opens and go off, with every loop restored, when it
    // closes. The simulator's status then shows no reports.
    EXPECT_EQ(Received(), Joined({kPause,
                                  {":B002\r"},
                                  kContinue,
                                  kContinue,
                                  {":L01\r"},
                                  kContinue,
                                  {":L00\r"},
                                  kRestoreNone}));
    EXPECT_NE(m_pSim->Console("status").find("reports none"), std::string::npos);
}

// Beside the controller the explorer leaves its lamps usable: Space on the
// door switch shows in the explorer, which follows the ringed lamp, and the
// explorer gives its loops back before the controller restores them all.
TEST_F(LogicViewEndToEnd, ExplorerBesideTheControllerWatchesAnInputSwitchedFromItsLamps) {
    OpenPort();
    // Virtual A1 follows Blue B1 and Blue A3 follows Virtual A1, so the explanation has two steps.
    Program(kVirtualA1, {{kBlueB1}});
    Program(kBlueA3, {{kVirtualA1}});
    Received();
    m_pMonitor = std::make_unique<CLoopStatusController>(sys, frame, &frame);
    m_pMonitor->show();
    EXPECT_EQ(Received(), Joined({kContinue, {":L01\r"}}));

    // The explorer opens on the controller's current channel, read-only, with the controller as
    // the reason.
    m_pMonitor->findChild<QAbstractButton*>("buttonExplorer")->click();
    CLogicView* pView = m_pMonitor->Explorer();
    ASSERT_NE(pView, nullptr);
    EXPECT_EQ(pView->Channel(), kBlueA3);
    EXPECT_TRUE(pView->IsReadOnly());
    EXPECT_EQ(pView->ModeText(), "Read only: the loop status controller is open");
    // Only the explorer's extra loop is switched on, since the controller's loop already reports.
    EXPECT_EQ(Received(), Joined({kContinue, {":L21\r"}})) << "the Blue loop reports already";
    EXPECT_TRUE(WaitForText([pView] { return pView->ExplanationText(); },
                            "Blue A3 is off because Blue B1 (Door switch) is off. Step by "
                            "step: Blue A3 is off because Virtual A1 is off; Virtual A1 is "
                            "off because Blue B1 (Door switch) is off"));

    CLampGrid& lamps = m_pMonitor->Lamps();
    lamps.setFocus();
    // Right then PageUp moves the ringed lamp to Blue B1, and the explorer follows it; Space then
    // forces that channel on.
    for (Qt::Key key : {Qt::Key_Right, Qt::Key_PageUp})
        QTest::keyClick(&lamps, key);
    EXPECT_EQ(pView->Channel(), kBlueB1);
    QTest::keyClick(&lamps, Qt::Key_Space);
    EXPECT_TRUE(QTest::qWaitFor(
        [pView] { return pView->ExplanationText().startsWith("Blue B1 (Door switch) is on"); },
        kWaitMs))
        << pView->ExplanationText().toStdString();
    // Blue A3, two equations down from the forced input, must also come on in the lamp grid.
    EXPECT_TRUE(QTest::qWaitFor([this] { return m_pMonitor->Lamps().LampStateText(0, 2) == "on"; },
                                kWaitMs))
        << "the outputs follow the forced input: Blue A3 is "
        << m_pMonitor->Lamps().LampStateText(0, 2).toStdString();

    EXPECT_NE(m_pSim->Console("loop blue").find("B:1000000000"), std::string::npos);
    Received();
    // On accept, the explorer's loop goes off before the controller's, then every loop is restored
    // and the processor frames follow.
    m_pMonitor->accept();
    EXPECT_EQ(
        Received(),
        Joined({kContinue, {":L20\r"}, kContinue, {":L00\r"}, kRestoreNone, kProcessorBackOn}));
    EXPECT_TRUE(m_shell.m_aBoxes.empty());
}

TEST_F(LogicViewEndToEnd, StatesAreUnknownWithThePortClosed) {
    // No port is opened, so the view built on live logic shows unknown and the port-closed text at
    // once, with no refresh.
    Equation(sys, kBlueA3, {{kBlueB1}});
    CLogicView view(sys, &frame.LiveLogic(), kBlueA3, &frame);
    EXPECT_EQ(view.DriversTree().topLevelItem(0)->text(2), "unknown");
    EXPECT_EQ(view.ExplanationText(), CLogicView::kPortClosedText);
}

// Every Alt letter of the windows that open the explorer reaches one control.
TEST_F(LogicViewEndToEnd, AltLettersDoNotClashInTheWindowsThatOpenTheExplorer) {
    // No live logic is needed. SetEditor makes the Edit equation button count, giving the three
    // mnemonics checked below.
    CLogicView view(sys, nullptr, kBlueA3);
    view.SetEditor([](QWidget*) {});
    EXPECT_EQ(ClashingMnemonics(view), "");
    EXPECT_EQ(MnemonicCounts(view).size(), 3u) << "the two tabs and Edit equation";
    CBooleanEditor editor(sys);
    EXPECT_EQ(ClashingMnemonics(editor), "");
    CChannelPicker picker(sys, m_types);
    EXPECT_EQ(ClashingMnemonics(picker), "");
    CWhereUsedDlg report(sys);
    // The explorer hook is set before the report's Alt letters are checked.
    report.SetLogicExplorer([](QWidget*, short) {});
    EXPECT_EQ(ClashingMnemonics(report), "");
    CLoopStatusController monitor(sys, frame, &frame);
    EXPECT_EQ(ClashingMnemonics(monitor), "");
}

// From the channel picker, where no editor is open, the explorer edits; the
// editor it opens offers the explorer again, read-only, and so does the
// editor's where-used report. A step that opens a dialog does it from a
// timer of its own, so the script's timer can answer the new dialog.
TEST_F(LogicViewEndToEnd, PickerOpensAnEditableExplorerAndTheEditorReadOnlyOnes) {
    Equation(sys, kBlueA3, {{kBlueB1}});
    Select(0, 0, 2);
    StartHistoryHere();
    // The click is deferred with a zero timer, so the step returns before the new modal dialog
    // opens.
    auto click = [](const char* szButton) {
        return [szButton](QDialog& dialog) {
            QAbstractButton* pButton = dialog.findChild<QAbstractButton*>(szButton);
            QTimer::singleShot(0, pButton, &QAbstractButton::click);
        };
    };
    // The editor's own explorer shows the equation being edited; one opened
    // from the report, on whatever channel, the stored ones.
    auto readOnly = [](bool bEdited) {
        return [bEdited](QDialog& dialog) {
            auto* pView = qobject_cast<CLogicView*>(&dialog);
            ASSERT_NE(pView, nullptr);
            EXPECT_EQ(pView->ModeText(), "Read only: the Boolean editor is open");
            EXPECT_EQ(pView->DriversTree().topLevelItem(0)->text(4).endsWith(" (being edited)"),
                      bEdited);
            dialog.reject();
        };
    };
    CModalScript script;
    script.Then(click("buttonExplorer"))
        .Then([](QDialog& dialog) {
            auto* pView = qobject_cast<CLogicView*>(&dialog);
            ASSERT_NE(pView, nullptr);
            EXPECT_FALSE(pView->IsReadOnly());
            EXPECT_EQ(pView->Channel(), kBlueA3);
            QTreeWidget* pTree = &pView->DriversTree();
            pTree->setCurrentItem(pTree->topLevelItem(0));
            // Return on the root is deferred like the clicks, so the editor opens from its own
            // timer.
            QTimer::singleShot(0, pTree, [pTree] { QTest::keyClick(pTree, Qt::Key_Return); });
        })
        .Then([click](QDialog& dialog) {
            EXPECT_NE(qobject_cast<CBooleanEditor*>(&dialog), nullptr);
            click("buttonExplorer")(dialog);
        })
        .Then(readOnly(true))
        .Then(click("buttonWhereUsed"))
        .Then(click("buttonExplorer"))
        .Then(readOnly(false))
        .Then(CModalScript::Reject())
        .Then(CModalScript::Reject())
        .Then(CModalScript::Reject())
        .Then(CModalScript::Reject());
    frame.Booleans().OnBooleanEditor();
    // Seen lists each dialog a step ran on, so a dialog that returns after an inner one closes
    // counts again. The four Rejects close the report, the editor, the explorer and the picker.
    EXPECT_EQ(script.Seen(), (std::vector<QString>{"CChannelPicker", "CLogicView", "CBooleanEditor",
                                                   "CLogicView", "CBooleanEditor", "CWhereUsedDlg",
                                                   "CLogicView", "CWhereUsedDlg", "CBooleanEditor",
                                                   "CLogicView", "CChannelPicker"}));
    // Rejecting the picker after the explorer's edit still leaves Blue A3 current.
    EXPECT_EQ(sys.GetCurIndex(), kBlueA3) << "the picker's choice stands";
}
