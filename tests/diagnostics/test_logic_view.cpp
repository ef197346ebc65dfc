/*
 * Tests the logic explorer dialog against a small system built by the fixture. In that system Blue
 * A3 is driven by Virtual A1 or by not Blue B1, Virtual A1 is driven by Blue A3 or a timer's done
 * bit, and the timer is enabled by Blue B1. Each test opens a view with Open, sometimes on the
 * fixture's live logic. The live logic's callbacks log every loop report switched on or off,
 * return a per-loop line count the test sets, and say whether the port is open. The tests cover
 * the drivers tree, the driven list, state explanations, editing, read-only mode, focus order and
 * forced states.
 */
#include "diagnostics/LiveLogic.h"
#include "diagnostics/LogicView.h"
#include "model/CheckSystems.h"
#include "model/SystemFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

using namespace CheckSystems;

namespace {

constexpr short kBlueB1 = 10, kBlueB2 = 11;

// The explorer over a system of its own; the live logic stands for a port
// that is open, its loop reports counted by the test.
class LogicViewTest : public SystemTest {
protected:
    // The equations form a cycle, Blue A3 to Virtual A1 and back, so the drivers tree must stop at
    // the repeat. The second list is group B, and the true flag negates Blue B1 there, which shows
    // as "!Blue B1".
    LogicViewTest() {
        Label(sys, kBlueB1, "Door switch");
        Equation(sys, kBlueA3, {{kVirtualA1}}, {{kBlueB1, true}});
        Equation(sys, kVirtualA1, {{kBlueA3}, {kTmrDoneA1}});
        Equation(sys, kTmrEnblA1, {{kBlueB1}});
        // Timer 0 reloads after 2.5 s; this is the figure the timer row shows for Timer A1.
        sys.SetTimerReload(0, 2.5f);
    }

    // A null live logic gives a view with no port states. The unique_ptr destroys the view at the
    // end of the test.
    std::unique_ptr<CLogicView> Open(short nIndex, CLiveLogic* pLive = nullptr) {
        return std::make_unique<CLogicView>(sys, pLive, nIndex);
    }
    // Gathers one column's text from each direct child of item, in order, so a single EXPECT can
    // compare a whole row's children.
    static QStringList Column(const QTreeWidgetItem& item, int nColumn) {
        QStringList astrTexts;
        for (int i = 0; i < item.childCount(); ++i)
            astrTexts << item.child(i)->text(nColumn);
        return astrTexts;
    }

    // Per-loop line counts, returned by the live logic's fourth callback and indexed by loop. The
    // tests set an entry to 1 before RefreshStates to have that loop's states shown.
    long m_anLines[6] = {};
    // Read by the port-open callback; setting it false makes states read unknown and ends forced
    // marks.
    bool m_bPortOpen = true;
    // Log of callback calls as "<loop>on", "<loop>off" or "restore"; the tests compare it in
    // order.
    std::vector<std::string> m_astrReports;
    // Takes four callbacks in order: a no-op, switch a loop's reports, restore, and line count per
    // loop; then the port-open query. It is declared after the members its callbacks read, so
    // those are initialized first.
    CLiveLogic m_live{sys,
                      {[] {},
                       [this](short nLoop, bool bOn) {
                           m_astrReports.push_back(std::to_string(nLoop) + (bOn ? "on" : "off"));
                       },
                       [this] { m_astrReports.push_back("restore"); },
                       [this](short nLoop) { return m_anLines[nLoop]; }},
                      [this] { return m_bPortOpen; }};
};

} // namespace

// Column 0 holds the name, or the group letter and term, 1 the label used in equations, 2 the
// state, 3 the evaluation, and 4 the equation or a note.
TEST_F(LogicViewTest, TreeShowsEachEquationDownToTheInputsWithCirclesAndTimers) {
    auto pView = Open(kBlueA3);
    EXPECT_EQ(pView->windowTitle(), CLogicView::kCaption);
    QTreeWidget& tree = pView->DriversTree();
    ASSERT_EQ(tree.topLevelItemCount(), 1);
    QTreeWidgetItem& root = *tree.topLevelItem(0);
    EXPECT_EQ(root.text(0), "Blue A3");
    EXPECT_EQ(root.text(4), "Q=(Virtual_Chl_A1)+(!Door switch)");
    // Group A terms come before group B, each prefixed by its group letter, with "!" on a negated
    // term.
    EXPECT_EQ(Column(root, 0), (QStringList{"A: Virtual A1", "B: !Blue B1"}));
    EXPECT_EQ(Column(root, 1), (QStringList{"Virtual_Chl_A1", "Door switch"}));
    QTreeWidgetItem& virtualA1 = *root.child(0);
    EXPECT_EQ(Column(virtualA1, 0), (QStringList{"A: Blue A3", "A: TmrDone A1"}));
    // Blue A3 is the root again here, so the row is marked as a circle and not expanded, which
    // keeps the tree finite.
    EXPECT_EQ(virtualA1.child(0)->text(4), "circle: shown higher up this branch");
    EXPECT_EQ(virtualA1.child(0)->childCount(), 0);
    QTreeWidgetItem& timer = *virtualA1.child(1);
    // TmrDone A1 expands into its timer, with the reload set in the constructor; the timer's
    // children are the terms of its enable equation.
    EXPECT_EQ(timer.text(4), "Timer A1 (FAST 1, 2.5 s), enabled by TmrEnbl A1: Q=(Door switch)");
    EXPECT_EQ(timer.toolTip(4), timer.text(4)) << "a long equation reads whole in its tip";
    EXPECT_EQ(Column(timer, 0), (QStringList{"A: Blue B1"}));
    EXPECT_EQ(root.child(1)->childCount(), 0) << "an input";
    // With no editor set and no read-only reason, the mode text is empty.
    EXPECT_EQ(pView->ModeText(), "");
}

// Each row reads as driven channel < the channel it is driven through, then a step count. Blue B1
// reaches Blue A3 and TmrEnbl A1 in one step and Virtual A1 in two, through Blue A3.
TEST_F(LogicViewTest, DrivesTabListsWhatTheChannelDrivesThroughOthers) {
    auto pView = Open(kBlueB1);
    QTreeWidget& list = pView->DrivenList();
    QStringList astrRows;
    for (int i = 0; i < list.topLevelItemCount(); ++i) {
        const QTreeWidgetItem& item = *list.topLevelItem(i);
        astrRows << item.text(0) + " < " + item.text(3) + " " + item.text(4);
    }
    EXPECT_EQ(astrRows, (QStringList{"Blue A3 < Blue B1 1", "TmrEnbl A1 < Blue B1 1",
                                     "Virtual A1 < Blue A3 2"}));
}

// Opening on live logic switches on reports for loops 0, 2, 4 and 3 in that order. States stay
// unknown until a refresh with lines counted.
TEST_F(LogicViewTest, StatesAreUnknownUntilTheLoopReportsAndWithThePortClosed) {
    auto pView = Open(kBlueA3, &m_live);
    EXPECT_EQ(m_astrReports, (std::vector<std::string>{"0on", "2on", "4on", "3on"}))
        << "the loops of the lines shown, the channel's own first, and of a timer's enable";
    QTreeWidgetItem& root = *pView->DriversTree().topLevelItem(0);
    EXPECT_EQ(root.text(2), "unknown");
    EXPECT_EQ(root.child(1)->text(2), "unknown") << "never off before the report";

    // Sets the root's stored state on and gives loops 0 and 2 one line each, so RefreshStates has
    // reports to show. Blue B1 and Virtual A1 then read off.
    sys.SetChannelStateAt(0, 2, 0, 1);
    m_anLines[0] = 1;
    m_anLines[2] = 1;
    pView->RefreshStates();
    EXPECT_EQ(root.text(2), "on");
    EXPECT_EQ(root.child(1)->text(2), "off");
    EXPECT_EQ(root.child(0)->text(2), "off");
    // Group A (Virtual A1) is off and group B (not Blue B1) is on, so the result is on. The B row
    // is bold as the term that decides.
    EXPECT_EQ(root.text(3), "A off + B on = on");
    EXPECT_TRUE(root.child(1)->font(0).bold()) << "the term that decides";
    EXPECT_FALSE(root.child(0)->font(0).bold());
    EXPECT_EQ(pView->ExplanationText(), "Blue A3 is on because Blue B1 (Door switch) is off");

    // With the port closed, the next refresh puts every state back to unknown and shows the
    // port-closed text.
    m_bPortOpen = false;
    pView->RefreshStates();
    EXPECT_EQ(root.text(2), "unknown");
    EXPECT_EQ(pView->ExplanationText(), CLogicView::kPortClosedText);

    // reject() switches off the same loops, now in ascending order, and restores once at the end.
    m_astrReports.clear();
    pView->reject();
    EXPECT_EQ(m_astrReports, (std::vector<std::string>{"0off", "2off", "3off", "4off", "restore"}));
}

// The current index 1,5,6 is set before opening; the edit must leave it there, as checked after
// the Return key. The editor records the current index at call time and replaces Blue A3's
// equation, so the view must rebuild its tree.
TEST_F(LogicViewTest, EditableExplorerEditsTheLinesEquationAndKeepsTheSelection) {
    Select(1, 5, 6);
    auto pView = Open(kBlueA3);
    std::vector<short> anEdited;
    pView->SetEditor([&](QWidget*) {
        anEdited.push_back(sys.GetCurIndex());
        sys.ClearEquation(0, 2, 0);
        Equation(sys, kBlueA3, {{kBlueB1}});
    });
    EXPECT_EQ(pView->ModeText(), CLogicView::kEditableText);
    QTreeWidget& tree = pView->DriversTree();
    // Child 1 of Virtual A1 is the timer row.
    QTreeWidgetItem* pTimer = tree.topLevelItem(0)->child(0)->child(1);
    tree.setCurrentItem(pTimer);
    pView->show();
    // Return on the timer row runs the editor with the timer's enable channel current, and the
    // dialog stays open.
    QTest::keyClick(&tree, Qt::Key_Return);
    EXPECT_EQ(anEdited, std::vector<short>{kTmrEnblA1}) << "a timer line edits its enable channel";
    EXPECT_TRUE(pView->isVisible()) << "Enter edits without closing the explorer";
    EXPECT_EQ(sys.GetCurIndex(), CSystem::MakeIndex(1, 5, 6));
    EXPECT_EQ(tree.topLevelItem(0)->text(4), "Q=(Door switch)") << "built again after the edit";
    // Tab 0 holds the drivers tree. After the rebuild, the root's child 0 is Blue B1, an input,
    // and the Edit button edits that input's own equation.
    pView->findChild<QTabWidget*>("tabs")->setCurrentIndex(0);
    tree.setCurrentItem(tree.topLevelItem(0)->child(0));
    pView->findChild<QAbstractButton*>("buttonEdit")->click();
    EXPECT_EQ(anEdited.back(), kBlueB1) << "an input's line edits its own equation";
}

TEST_F(LogicViewTest, ReadOnlyExplorerSaysSoAndEditsNothing) {
    auto pView = Open(kBlueA3);
    // The reason becomes the mode text after "Read only: ", and the Edit button is hidden.
    pView->SetReadOnly("the Boolean editor is open");
    EXPECT_TRUE(pView->IsReadOnly());
    EXPECT_EQ(pView->ModeText(), "Read only: the Boolean editor is open");
    EXPECT_FALSE(pView->findChild<QAbstractButton*>("buttonEdit")->isVisibleTo(pView.get()));
    QTreeWidget& tree = pView->DriversTree();
    // Activating a row while read-only runs no editor, so the tree keeps the equation it was built
    // with.
    pView->OnActivated(tree.topLevelItem(0));
    EXPECT_EQ(tree.topLevelItem(0)->text(4), "Q=(Virtual_Chl_A1)+(!Door switch)");
}

// The explorer opens with the focus on the tree, so Enter edits the line at
// once, and Tab goes round the Close button and the tabs back to the tree.
TEST_F(LogicViewTest, TreeTakesTheFocusAndIsATabStop) {
    auto pView = Open(kBlueA3);
    pView->show();
    pView->activateWindow();
    // Focus checks need an active window; the test stops here if the window is never activated.
    ASSERT_TRUE(QTest::qWaitForWindowActive(pView.get()));
    QTreeWidget& tree = pView->DriversTree();
    EXPECT_EQ(QApplication::focusWidget(), &tree);
    QStringList astrStops;
    // Presses Tab from the focused widget and records each stop, by button text or class name,
    // until focus returns to the tree. The cap of 10 ends the loop if it never does.
    do {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* pFocus = QApplication::focusWidget();
        auto* pButton = qobject_cast<QAbstractButton*>(pFocus);
        astrStops << (pButton ? pButton->text() : pFocus->metaObject()->className());
    } while (QApplication::focusWidget() != &tree && astrStops.size() < 10);
    EXPECT_EQ(astrStops.join(", ").toStdString(), "Close, QPlainTextEdit, QTabBar, QTreeWidget");
}

// However long, the explanation reads whole: wrapped, scrolled, selectable.
TEST_F(LogicViewTest, ExplanationIsWrappedScrolledAndSelectable) {
    // Chains 12 virtual channels, each driven by the next. The last one driven, kVirtualA2 + 12
    // (Virtual B4 in the expected text), has no equation.
    for (short i = 0; i < 12; ++i)
        Equation(sys, static_cast<short>(kVirtualA2 + i),
                 {{static_cast<short>(kVirtualA2 + i + 1)}});
    Equation(sys, kBlueC4, {{kVirtualA2}});
    auto pView = Open(kBlueC4, &m_live);
    // Only loops 0 and 2 get a line, which is enough for every channel in the chain to read off.
    for (int nLoop : {0, 2})
        m_anLines[nLoop] = 1;
    pView->RefreshStates();
    const QString strText = pView->ExplanationText();
    // The explanation names the deepest cause first, then walks step by step from the channel down
    // the chain; the endsWith check shows no step is dropped.
    EXPECT_TRUE(strText.startsWith("Blue C4 is off because Virtual B4, which has no equation, is "
                                   "off. Step by step: Blue C4 is off because Virtual A2 is off;"))
        << strText.toStdString();
    EXPECT_TRUE(
        strText.endsWith("Virtual B3 is off because Virtual B4, which has no equation, is off"))
        << "nothing cut";
    // The box is found by object name. It must be read-only, wrap at the widget width, be
    // selectable by keyboard and carry an accessible name.
    auto* pBox = pView->findChild<QPlainTextEdit*>("editExplanation");
    ASSERT_NE(pBox, nullptr);
    EXPECT_TRUE(pBox->isReadOnly());
    EXPECT_EQ(pBox->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_TRUE(pBox->textInteractionFlags() & Qt::TextSelectableByKeyboard);
    EXPECT_EQ(pBox->accessibleName(), "Explanation");
}

// A double-clicked state is forced until a status line reports the channel
// in the other state, or the port closes.
TEST_F(LogicViewTest, ForcedMarkLastsUntilAStatusLineReportsTheOtherState) {
    // Blue B1 is stored on and marked forced, so the explanation gives the forcing as the reason.
    auto pView = Open(kBlueB1, &m_live);
    m_anLines[0] = 1;
    sys.SetChannelStateAt(1, 0, 0, 1);
    m_live.SetForced(kBlueB1, true);
    pView->RefreshStates();
    EXPECT_EQ(pView->ExplanationText(), "Blue B1 (Door switch) is on: its state was forced");
    // A status line from the forced channel's loop that still shows the forced state keeps the
    // mark. A line from another loop never clears it, even after the stored state changes.
    m_live.OnStatusLine(0);
    EXPECT_TRUE(m_live.IsForced(kBlueB1)) << "reported in its forced state";
    sys.SetChannelStateAt(1, 0, 0, 0);
    m_live.OnStatusLine(2);
    EXPECT_TRUE(m_live.IsForced(kBlueB1)) << "another loop's line";
    // A loop-0 line showing the other state clears the mark, and the explanation falls back to
    // there being no equation.
    m_live.OnStatusLine(0);
    pView->RefreshStates();
    EXPECT_EQ(pView->ExplanationText(), "Blue B1 (Door switch) is off: no equation drives it");

    // SetForced(false) leaves the mark set. IsForced reads false while the port is closed and
    // after ForgetController.
    m_live.SetForced(kBlueB1, false);
    EXPECT_TRUE(m_live.IsForced(kBlueB1));
    m_bPortOpen = false;
    EXPECT_FALSE(m_live.IsForced(kBlueB1));
    m_bPortOpen = true;
    m_live.ForgetController();
    EXPECT_FALSE(m_live.IsForced(kBlueB1));
}

// Opened from the Boolean editor, the explorer shows and explains the
// equation the editor holds, not the stored one, as the editor's lamps do.
TEST_F(LogicViewTest, FromTheEditorItExplainsTheEquationBeingEdited) {
    Select(0, 0, 2);
    // The preview starts as a copy of Blue A3's record. Its group A term becomes Blue B2, and -1
    // empties the group B term, leaving the single-term equation checked below.
    sys.Preview() = Record(sys, kBlueA3);
    sys.SetPreviewTermA(0, kBlueB2);
    sys.SetPreviewTermB(0, -1);
    // Stores Blue B2 on, so the edited equation gives on while the stored one would not.
    sys.SetChannelStateAt(1, 1, 0, 1);
    auto pView = Open(kBlueA3, &m_live);
    m_anLines[0] = 1;
    // The view switches to the preview: the root gets " (being edited)", and the explanation says
    // "gives" rather than "is".
    pView->ShowEditedEquation();
    QTreeWidgetItem& root = *pView->DriversTree().topLevelItem(0);
    EXPECT_EQ(root.text(4), "Q=(Blue_Chl_B2) (being edited)");
    EXPECT_EQ(Column(root, 0), (QStringList{"A: Blue B2"}));
    EXPECT_EQ(root.text(3), "A on = on");
    EXPECT_EQ(pView->ExplanationText(), "Blue A3 (being edited) gives on because Blue B2 is on");
}
