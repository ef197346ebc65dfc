/*
 * Drives the window that lists a system check's findings: the counts in its caption, the table
 * columns, the empty message, the openers a row calls on double-click or Enter, the rebuild on
 * activation, saving as text and Tab order. The fixture's openers only record what they were asked
 * to open and where the selection pointed. The last tests go through the main frame. There the
 * menu command and the transfer host open one modeless window, F1 opens its help section, and
 * focus comes back to the list after an editor it opened closes.
 */
#include "link/FrameTransferHost.h"
#include "model/CheckSystems.h"
#include "moduletypes/ModuleTypesFixture.h"
#include "reports/SystemCheckDlg.h"
#include "shell/CommandIds.h"
#include "shell/FrameFixture.h"
#include "shell/HelpWindow.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <fstream>
#include <sstream>

using namespace CheckSystems;

namespace {

// A circle of two Virtual channels, a Blue channel that uses a Virtual
// channel without equation, and an equation on high speed pair 1.
void FaultySystem(CSystem& sys) {
    // Virtual A1 and A2 use each other, the second through a NOT, which forms the circle; Blue C4
    // uses Virtual A3, which gets no equation; Blue A2 and Blue A3 become the first pair's input
    // and output.
    Equation(sys, kVirtualA1, {{kVirtualA2}});
    Equation(sys, kVirtualA2, {{kVirtualA1, true}});
    Equation(sys, kBlueC4, {{kVirtualA3}});
    Label(sys, kBlueC4, "DOOR");
    Equation(sys, kBlueA2, {{kBlueA3}});
    sys.SetHiSpeedInput(0, kBlueA2);
    sys.SetHiSpeedOutput(0, kBlueA3);
}

class SystemCheckDlgTest : public TypeLibraryTest {
protected:
    std::vector<std::string> m_astrOpened;
    std::unique_ptr<CSystemCheckDlg> m_pDlg;

    // Each opener reads the system's selection when it is called, so an entry shows where the
    // dialog moved the selection before opening; the editor entry names loop and channel, the
    // timer entry only the module letter.
    CSystemCheckDlg& Open() {
        CSystemCheckDlg::COpeners openers{
            [this] {
                m_astrOpened.push_back(
                    "editor " + CSystem::GetLoopShortName(sys.GetCurLoop()) + " " +
                    CSystem::ChannelDesignation(sys.GetCurModule(), sys.GetCurChannel()));
            },
            [this] { m_astrOpened.push_back("high speed channels"); },
            [this] {
                m_astrOpened.push_back(std::string("timer setup ") +
                                       CSystem::ModuleLetter(sys.GetCurModule()));
            }};
        m_pDlg = std::make_unique<CSystemCheckDlg>(sys, types, m_shell, openers);
        // With delete-on-close off, m_pDlg alone owns the dialog, and closing it leaves the
        // pointer valid.
        m_pDlg->setAttribute(Qt::WA_DeleteOnClose, false);
        return *m_pDlg;
    }
    // Reads one column's text from top to bottom; every row must have an item in that column.
    static std::vector<std::string> Column(const QTableWidget& table, int nColumn) {
        std::vector<std::string> astrCells;
        for (int nRow = 0; nRow < table.rowCount(); ++nRow)
            astrCells.push_back(table.item(nRow, nColumn)->text().toStdString());
        return astrCells;
    }
};

} // namespace

TEST_F(SystemCheckDlgTest, ListsTheFindingsWithTheCountsInTheCaption) {
    FaultySystem(sys);
    CSystemCheckDlg& dlg = Open();
    dlg.show();
    // The caption counts each severity and uses the singular for one.
    EXPECT_EQ(dlg.windowTitle(), "CHECK SYSTEM: 2 errors, 1 warning, 0 notes");
    EXPECT_EQ(Column(dlg.Table(), CSystemCheckDlg::kSeverityColumn),
              (std::vector<std::string>{"error", "error", "warning"}));
    EXPECT_EQ(Column(dlg.Table(), CSystemCheckDlg::kChannelColumn),
              (std::vector<std::string>{"Blue A2", "Virtual A1, Virtual A2",
                                        "Blue C4 (DOOR), Virtual A3"}));
    EXPECT_EQ(Column(dlg.Table(), CSystemCheckDlg::kFindingColumn)[2],
              "Virtual A3 has no equation, so its term in Blue C4 never changes.");
    EXPECT_EQ(Column(dlg.Table(), CSystemCheckDlg::kAdviceColumn)[2],
              "Give the source its equation, or use the channel you meant.");
    for (int nRow = 0; nRow < 3; ++nRow)
        EXPECT_FALSE(dlg.Table().item(nRow, CSystemCheckDlg::kSeverityColumn)->icon().isNull())
            << nRow;
    EXPECT_TRUE(dlg.Table().isVisible());
    EXPECT_FALSE(dlg.findChild<QLabel*>("NoFindingsLabel")->isVisible());
}

TEST_F(SystemCheckDlgTest, ASoundSystemSaysNoFindings) {
    CSystemCheckDlg& dlg = Open();
    dlg.show();
    EXPECT_EQ(dlg.windowTitle(), "CHECK SYSTEM: 0 errors, 0 warnings, 0 notes");
    QLabel* pLabel = dlg.findChild<QLabel*>("NoFindingsLabel");
    ASSERT_TRUE(pLabel);
    EXPECT_TRUE(pLabel->isVisible());
    EXPECT_EQ(pLabel->text(), "No findings.");
    EXPECT_FALSE(dlg.Table().isVisible());
}

TEST_F(SystemCheckDlgTest, DoubleClickAndEnterOpenWhatPutsTheFindingRight) {
    FaultySystem(sys);
    CSystemCheckDlg& dlg = Open();
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    QTableWidget& table = dlg.Table();
    auto doubleClick = [&](int nRow) {
        // The first click of the two, then the second one's double-click.
        const QPoint point =
            table.visualItemRect(table.item(nRow, CSystemCheckDlg::kFindingColumn)).center();
        QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, point);
        QTest::mouseDClick(table.viewport(), Qt::LeftButton, {}, point);
    };
    // Row 1, the circle, opens the editor on its first channel; row 0, the pair, opens the high
    // speed channels; Enter on row 2 opens the editor on the channel that lacks an equation.
    doubleClick(1);
    doubleClick(0);
    table.setCurrentCell(2, 0);
    table.setFocus();
    QTest::keyClick(&table, Qt::Key_Return);
    EXPECT_EQ(m_astrOpened, (std::vector<std::string>{"editor Virtual A1", "high speed channels",
                                                      "editor Virtual A3"}))
        << "the channel without the equation, not the one that uses it";
}

TEST_F(SystemCheckDlgTest, ATimerTheControllerCannotCountOpensTimerSetupOnItsModule) {
    // A reload of 30 on timer 12 gives the only finding; opening it calls the timer-setup opener
    // with the timer's module selected.
    sys.SetTimerReload(12, 30.0f);
    CSystemCheckDlg& dlg = Open();
    ASSERT_EQ(dlg.Table().rowCount(), 1);
    dlg.OpenFinding(0);
    EXPECT_EQ(m_astrOpened, (std::vector<std::string>{"timer setup B"}));
}

TEST_F(SystemCheckDlgTest, TheListIsMadeAgainWhenTheWindowIsActivated) {
    FaultySystem(sys);
    CSystemCheckDlg& dlg = Open();
    // The table keeps its three rows until the window is activated; the activation rebuilds it,
    // with a new caption and the rows in a new order.
    sys.ClearEquation(0, 1, 2);
    EXPECT_EQ(dlg.Table().rowCount(), 3);
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(&dlg, &activate);
    EXPECT_EQ(dlg.windowTitle(), "CHECK SYSTEM: 1 error, 2 warnings, 0 notes");
    EXPECT_EQ(Column(dlg.Table(), CSystemCheckDlg::kChannelColumn),
              (std::vector<std::string>{"Blue A2", "Blue C4 (DOOR), Virtual A3",
                                        "Virtual A1, Virtual A2"}));
}

TEST_F(SystemCheckDlgTest, SavesTheListAsText) {
    Equation(sys, kVirtualA1, {{kVirtualA1, true}});
    CSystemCheckDlg& dlg = Open();
    // AnswerFile preloads the path the save dialog returns; the dialog is offered findings.txt,
    // and the file is tab-separated with CRLF line ends: a header, one row per finding and a
    // totals line. Cancelling the dialog makes the save return false.
    m_shell.AnswerFile(m_dir.File("FOUND.TXT"));
    ASSERT_TRUE(dlg.OnSaveAsText());
    EXPECT_EQ(m_shell.m_aFileRequests.back().strFileName, "findings.txt");
    std::ifstream file(m_dir.File("FOUND.TXT"), std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_EQ(text.str(), "Severity\tFinding\tChannels\tText\tWhat to do\r\n"
                          "error\toscillating-loop\tVirtual A1\tVirtual A1 switches itself through "
                          "an odd number of NOTs, so it flips on every scan.\tTake the NOT out of "
                          "the circle, or break it with a timer or a latch.\r\n"
                          "1 error, 0 warnings, 0 notes\r\n");
    EXPECT_EQ(m_shell.m_astrStatus.back(), "Saved the findings to " + m_dir.File("FOUND.TXT"));
    m_shell.CancelFile();
    EXPECT_FALSE(dlg.OnSaveAsText());
}

// Tab goes from the list to its buttons, not from cell to cell.
TEST_F(SystemCheckDlgTest, TabLeavesTheListForItsButtons) {
    Equation(sys, kVirtualA1, {{kVirtualA1, true}});
    CSystemCheckDlg& dlg = Open();
    dlg.show();
    dlg.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    dlg.Table().setFocus();
    QStringList astrStops;
    // Three Tabs from the table reach the save button, the close button and the table again, read
    // by object name.
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        astrStops << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(astrStops.join(", ").toStdString(), "SaveButton, CloseButton, FindingTable");
}

TEST_F(FrameTest, F1InTheCheckWindowOpensItsPage) {
    Trigger(ID_CHECK_SYSTEM);
    CSystemCheckDlg* pDlg = frame.SystemCheck();
    ASSERT_TRUE(pDlg);
    // F1 on the table opens the help window at the check-system section.
    QTest::keyClick(&pDlg->Table(), Qt::Key_F1);
    ASSERT_NE(nullptr, frame.HelpWindow());
    EXPECT_EQ("check-system", frame.HelpWindow()->CurrentSection().toStdString());
    pDlg->close();
}

TEST_F(FrameTest, TheTransfersCheckSystemButtonOpensTheCheckWindow) {
    CheckSystems::Equation(sys, CheckSystems::kYellowA1, {{CheckSystems::kYellowA1, true}});
    CFrameTransferHost host(frame, sys, m_types);
    // The transfer host opens the same frame-owned window, which then holds the one self-loop
    // finding.
    host.OpenSystemCheck();
    CSystemCheckDlg* pDlg = frame.SystemCheck();
    ASSERT_TRUE(pDlg);
    EXPECT_EQ(pDlg->Findings().size(), 1u);
    pDlg->close();
}

TEST_F(FrameTest, CheckSystemOpensOneModelessWindowThatOpensTheEditor) {
    CheckSystems::Equation(sys, CheckSystems::kYellowA1, {{CheckSystems::kYellowA1, true}});
    StartHistoryHere();
    Trigger(ID_CHECK_SYSTEM);
    CSystemCheckDlg* pDlg = frame.SystemCheck();
    ASSERT_TRUE(pDlg);
    EXPECT_FALSE(pDlg->isModal());
    EXPECT_EQ(pDlg->parentWidget(), &frame);
    // A second trigger returns the open window instead of making another.
    Trigger(ID_CHECK_SYSTEM);
    EXPECT_EQ(frame.SystemCheck(), pDlg);
    std::string strEditor;
    // The zero-delay timer fires while OpenFinding has the editor open modally, reads the editor's
    // title and closes it, so OpenFinding can return.
    QTimer::singleShot(0, [&] {
        QWidget* pModal = QApplication::activeModalWidget();
        ASSERT_TRUE(pModal);
        strEditor = pModal->windowTitle().toStdString();
        pModal->close();
    });
    pDlg->OpenFinding(0);
    EXPECT_EQ(strEditor, "DVX  BOOLEAN  EDITOR");
    // Opening the finding selected its channel, Yellow A1.
    EXPECT_EQ(sys.GetCurIndex(), CheckSystems::kYellowA1);
    pDlg->close();
    // The closed window goes away through a posted deferred delete, after which the frame reports
    // no check window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(frame.SystemCheck());
}

// After the editor a row opened closes, the technician is back on the list,
// not on the main window.
TEST_F(FrameTest, CheckListKeepsTheFocusAfterTheEditorItOpenedCloses) {
    CheckSystems::Equation(sys, CheckSystems::kYellowA1, {{CheckSystems::kYellowA1, true}});
    StartHistoryHere();
    frame.show();
    Trigger(ID_CHECK_SYSTEM);
    CSystemCheckDlg* pDlg = frame.SystemCheck();
    ASSERT_TRUE(pDlg);
    pDlg->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(pDlg));
    pDlg->Table().setFocus();
    // Escape closes the editor that the Return below opens; afterwards the check window must be
    // active again, with the table focused.
    QTimer::singleShot(0, [] {
        QWidget* pModal = QApplication::activeModalWidget();
        ASSERT_TRUE(pModal);
        QTest::keyClick(pModal, Qt::Key_Escape);
    });
    QTest::keyClick(&pDlg->Table(), Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == pDlg; }));
    EXPECT_EQ(QApplication::focusWidget(), &pDlg->Table());
}
