/*
 * Tests the find box against a small labelled system. Open fills the system with LampSystem and
 * gives CFindBox openers that each record, as text, what would be opened and for which channel. It
 * also gives a state callback in which only the Blue loop reports. The tests type into the text
 * field, press keys or buttons, and compare the recorded list or the table's cells. The last two
 * tests use the main window's own box and commands instead.
 */
#include "editors/FindBox.h"
#include "model/CheckSystems.h"
#include "moduletypes/ModuleTypesFixture.h"
#include "shell/CommandIds.h"
#include "shell/FrameFixture.h"
#include "shell/HelpWindow.h"
#include "support/ModalScript.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace CheckSystems;

namespace {

constexpr short kBlueA4 = 3, kBlueA7 = 6, kBlueA8 = 7;

// A door switch, a dome lamp over it, a labelled module, a high speed pair
// and the vehicle's name.
void LampSystem(CSystem& sys) {
    // The door switch feeds the dome lamp's equation, so searching for either label, or for "uses
    // door sw", finds Blue A4.
    Label(sys, kBlueA3, "DOOR SW");
    Label(sys, kBlueA4, "DOME LAMP");
    Equation(sys, kBlueA4, {{kBlueA3}});
    // The module label goes on module C of the Yellow loop, which the open case expects as "module
    // labels Yellow C".
    sys.SetModuleLabel(2, 1, "REAR BODY");
    sys.SetHiSpeedInput(0, kBlueA7);
    sys.SetHiSpeedOutput(0, kBlueA8);
    sys.StoreSysLabel(CSystem::SysLabelVehicleModel, "FIRE TRUCK 12");
}

class FindBoxTest : public TypeLibraryTest {
protected:
    std::vector<std::string> m_astrOpened;
    std::unique_ptr<CFindBox> m_pBox;

    // Reads the current loop and channel. The editor and where-used openers record it, showing
    // which row the box made current before it called them.
    std::string Current() const {
        return CSystem::GetLoopShortName(sys.GetCurLoop()) + " " +
               CSystem::ChannelDesignation(sys.GetCurModule(), sys.GetCurChannel());
    }

    CFindBox& Open() {
        LampSystem(sys);
        // Each opener appends one line to m_astrOpened; tests clear it or count it to see which
        // opener ran and how often.
        auto record = [this](const std::string& strText) { m_astrOpened.push_back(strText); };
        CFindBox::COpeners openers{
            [this, record] { record("editor " + Current()); },
            [this, record] {
                record(std::string("timer setup ") + CSystem::ModuleLetter(sys.GetCurModule()));
            },
            [this, record] {
                record("module labels " + CSystem::GetLoopShortName(sys.GetCurLoop()) + " " +
                       CSystem::ModuleLetter(sys.GetCurModule()));
            },
            [record] { record("high speed channels"); }, [record] { record("system labels"); },
            [record](QWidget*, short nIndex) {
                record("explorer " + CSystem::GetLoopShortName(CSystem::LoopOf(nIndex)) + " " +
                       CSystem::IndexDesignation(nIndex));
            },
            [this, record](QWidget*) { record("where used " + Current()); },
            // Only the Blue loop reports.
            [this](short nIndex) {
                // Every loop but Blue answers Unknown, which the table shows as an empty state
                // cell.
                if (CSystem::LoopOf(nIndex) != 0)
                    return ELogicState::Unknown;
                return sys.GetChannelStateAt(CSystem::ModuleOf(nIndex), CSystem::ChannelOf(nIndex),
                                             0)
                           ? ELogicState::On
                           : ELogicState::Off;
            }};
        m_pBox = std::make_unique<CFindBox>(sys, &types, openers);
        return *m_pBox;
    }

    void Type(const QString& strText) {
        // Clearing first makes each query start fresh; every key click starts a new search.
        m_pBox->TextField().clear();
        QTest::keyClicks(&m_pBox->TextField(), strText);
    }

    std::vector<std::string> Row(int nRow) const {
        std::vector<std::string> astrCells;
        // Collects the cells from the kind column through the state column, in table order.
        for (int nColumn = CFindBox::kKindColumn; nColumn <= CFindBox::kStateColumn; ++nColumn)
            astrCells.push_back(m_pBox->Table().item(nRow, nColumn)->text().toStdString());
        return astrCells;
    }
};

struct COpenCase {
    const char* szQuery;
    const char* szOpened;
};

} // namespace

TEST_F(FindBoxTest, EveryKeySearchesAgainAndEachRowSaysWhy) {
    CFindBox& box = Open();
    // The field starts empty, so the query is "dom", which matches only the DOME LAMP label.
    QTest::keyClicks(&box.TextField(), "dom");
    EXPECT_EQ(box.Table().rowCount(), 1);
    EXPECT_EQ(Row(0), (std::vector<std::string>{"Channel", "Blue A4", "DOME LAMP", "Q=(DOOR SW)",
                                                "label \"DOME LAMP\"", "OFF"}));
    EXPECT_EQ(box.CountText().toStdString(), "1 found");
    // The key is added to "dom", giving "domx", which matches nothing.
    QTest::keyClicks(&box.TextField(), "x");
    EXPECT_EQ(box.Table().rowCount(), 0);
    EXPECT_EQ(box.CountText().toStdString(), "Nothing found.");
    // One letter matches more than the table shows. The count gives the full number, while the
    // table stops at kMostRows, which the text shows to be 200.
    Type("t");
    EXPECT_EQ(box.CountText().toStdString(),
              QString("%1 found, the first 200 shown").arg(box.Results().size()).toStdString());
    EXPECT_EQ(box.Table().rowCount(), CFindBox::kMostRows);
}

TEST_F(FindBoxTest, EnterOpensWhatTheResultIsEditedIn) {
    const COpenCase aCases[] = {
        {"dome lamp", "editor Blue A4"},   {"uses door sw", "editor Blue A4"},
        {"yellow b9", "editor Yellow B9"}, {"timer b3", "timer setup B"},
        {"tmrdone c2", "timer setup C"},   {"rear body", "module labels Yellow C"},
        {"fire truck", "system labels"},   {"blue a7", "high speed channels"},
    };
    CFindBox& box = Open();
    // The query picks where Enter goes. "blue a7" opens the high speed dialog because A7 is the
    // pair's input, and timer and TmrDone rows open their module's timer setup.
    for (const COpenCase& c : aCases) {
        m_astrOpened.clear();
        Type(c.szQuery);
        QTest::keyClick(&box.TextField(), Qt::Key_Return);
        EXPECT_EQ(m_astrOpened, std::vector<std::string>{c.szOpened}) << c.szQuery;
        EXPECT_EQ(box.TextField().text().toStdString(), c.szQuery) << "the search stays";
    }
}

TEST_F(FindBoxTest, ArrowsMoveFromTheTextAndCtrlEnterOpensTheExplorer) {
    CFindBox& box = Open();
    Type("a3");
    // "a3" matches seven rows, and the first one is current at once.
    ASSERT_EQ(box.Table().rowCount(), 7);
    EXPECT_EQ(box.Table().currentRow(), 0);
    // Down keys in the text field move the table's current row while the focus stays in the text.
    QTest::keyClick(&box.TextField(), Qt::Key_Down);
    QTest::keyClick(&box.TextField(), Qt::Key_Down);
    EXPECT_EQ(box.Table().currentRow(), 2);
    // Ctrl+Return from the text opens the explorer for row 2, Virtual A3. Up and then Ctrl+Enter
    // on the table open row 1, Yellow A3.
    QTest::keyClick(&box.TextField(), Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClick(&box.Table(), Qt::Key_Up);
    QTest::keyClick(&box.Table(), Qt::Key_Enter, Qt::ControlModifier);
    // Where used works on the current row, and the Current() it records shows the box made Yellow
    // A3 the current channel.
    box.findChild<QPushButton*>("WhereUsedButton")->click();
    // Timer A3 explores its TmrEnbl channel.
    box.Table().setCurrentCell(6, 0);
    box.findChild<QPushButton*>("ExplorerButton")->click();
    EXPECT_EQ(m_astrOpened,
              (std::vector<std::string>{"explorer Virtual A3", "explorer Yellow A3",
                                        "where used Yellow A3", "explorer TmrEnbl A3"}));
}

TEST_F(FindBoxTest, TheButtonsAndTheTextAnswerToTheirAltLetters) {
    CFindBox& box = Open();
    box.show();
    // A window answers to its Alt letters only once it is active.
    box.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
    Type("dome lamp");
    // A button's Alt letter presses it as a click would be seen: a moment later.
    for (Qt::Key key : {Qt::Key_L, Qt::Key_W, Qt::Key_O}) {
        const std::size_t nBefore = m_astrOpened.size();
        // Alt+L, Alt+W and Alt+O press Explorer, Where used and Open for the one result, in that
        // order, as the expected list shows.
        QTest::keyClick(&box, key, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return m_astrOpened.size() > nBefore; }));
    }
    EXPECT_EQ(m_astrOpened, (std::vector<std::string>{"explorer Blue A4", "where used Blue A4",
                                                      "editor Blue A4"}));
    box.Table().setFocus();
    QTest::keyClick(&box, Qt::Key_I, Qt::AltModifier);
    EXPECT_TRUE(box.TextField().hasFocus());
}

TEST_F(FindBoxTest, ModulesAndSystemLabelsHaveNoExplorerNorWhereUsed) {
    CFindBox& box = Open();
    // A module label and a system label name no channel, so only Open is enabled, and Ctrl+Return
    // records nothing for them.
    for (const char* szQuery : {"rear body", "fire truck"}) {
        Type(szQuery);
        ASSERT_EQ(box.Table().rowCount(), 1) << szQuery;
        EXPECT_TRUE(box.findChild<QPushButton*>("OpenButton")->isEnabled()) << szQuery;
        EXPECT_FALSE(box.findChild<QPushButton*>("ExplorerButton")->isEnabled()) << szQuery;
        EXPECT_FALSE(box.findChild<QPushButton*>("WhereUsedButton")->isEnabled()) << szQuery;
        QTest::keyClick(&box.TextField(), Qt::Key_Return, Qt::ControlModifier);
    }
    EXPECT_EQ(m_astrOpened, (std::vector<std::string>{}));
}

TEST_F(FindBoxTest, AStateShowsOnlyWhereItsLoopReports) {
    CFindBox& box = Open();
    // A3 is turned on in both Blue and Yellow; only the Blue one shows ON, because only Blue
    // reports.
    sys.SetChannelStateAt(0, 2, 0, 1);
    sys.SetChannelStateAt(0, 2, 1, 1);
    Type("a3");
    EXPECT_EQ(Row(0).back(), "ON");
    EXPECT_EQ(Row(1).back(), "") << "Yellow A3 is on, but its loop does not report";
    sys.SetChannelStateAt(0, 2, 0, 0);
    // The state cells do not follow the system by themselves; ShowStates reads them again through
    // the state callback.
    box.ShowStates();
    EXPECT_EQ(Row(0).back(), "OFF");
}

TEST_F(FrameTest, FindOpensOneModelessBoxThatKeepsItsSearchAndFollowsEdits) {
    Label(sys, kBlueA3, "DOOR SW");
    Trigger(ID_EDIT_FIND);
    CFindBox* pBox = frame.FindBox();
    ASSERT_TRUE(pBox);
    EXPECT_FALSE(pBox->isModal());
    EXPECT_EQ(pBox->parentWidget(), &frame);
    QTest::keyClicks(&pBox->TextField(), "door");
    ASSERT_EQ(pBox->Results().size(), 1u);
    // After close, the second Find returns the same box object rather than a new one.
    pBox->close();
    Label(sys, kBlueA4, "DOOR REAR");
    Trigger(ID_EDIT_FIND);
    EXPECT_EQ(frame.FindBox(), pBox);
    // The old text is kept and selected, so typing replaces it. It is also searched again, now
    // finding the new DOOR REAR label as well.
    EXPECT_EQ(pBox->TextField().text().toStdString(), "door");
    EXPECT_EQ(pBox->TextField().selectedText().toStdString(), "door");
    EXPECT_EQ(pBox->Results().size(), 2u);
    // F1 in the text field opens the help window at the find section.
    QTest::keyClick(&pBox->TextField(), Qt::Key_F1);
    ASSERT_NE(nullptr, frame.HelpWindow());
    EXPECT_EQ("find", frame.HelpWindow()->CurrentSection().toStdString());
    pBox->close();
}

TEST_F(FrameTest, EnterOnAChannelInTheFindBoxOpensTheBooleanEditor) {
    Trigger(ID_EDIT_FIND);
    CFindBox* pBox = frame.FindBox();
    ASSERT_TRUE(pBox);
    QTest::keyClicks(&pBox->TextField(), "yellow c4");
    std::string strEditor;
    CModalScript script;
    // The Boolean editor is modal, so the script reads its title and closes it. Enter opens it for
    // Yellow C4, which becomes the current index (loop 1, module 2, channel 3).
    script.Then([&](QDialog& editor) {
        strEditor = editor.windowTitle().toStdString();
        editor.reject();
    });
    QTest::keyClick(&pBox->TextField(), Qt::Key_Return);
    EXPECT_EQ(strEditor, "DVX  BOOLEAN  EDITOR");
    EXPECT_EQ(sys.GetCurIndex(), CSystem::MakeIndex(1, 2, 3));
    pBox->close();
}
