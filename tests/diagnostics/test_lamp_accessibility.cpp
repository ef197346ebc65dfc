/*
 * Tests what the lamp grids and lamp labels expose to a screen reader, over a main window with its
 * port closed. The grid's accessible interface has one child per lamp, found through
 * CLampGrid::LampIndex. Each child carries a name built from loop, module letter, channel number
 * and label, and a state phrase. The tests also check each child's screen rectangle, hit testing
 * and focus. Separate cases cover the state phrases for every mix of lit, unknown and forced, and
 * how ShowLoopLampStates marks lamps from a CLogicFacts. The last cases check the names given to
 * lamps in the Boolean editor and to state cells in the logic view.
 */
#include "controls/LampColumn.h"
#include "diagnostics/LampGrid.h"
#include "diagnostics/LogicView.h"
#include "diagnostics/LoopLampStates.h"
#include "diagnostics/LoopStatusController.h"
#include "diagnostics/LoopStatusViewer.h"
#include "editors/BooleanEditor.h"
#include "model/CheckSystems.h"
#include "shell/FrameFixture.h"

#include <QAccessible>
#include <QLabel>
#include <QTest>
#include <QTreeWidget>

#include <memory>
#include <vector>

namespace {

using namespace CheckSystems;

// Channel index of Blue B1, used as the term of the equations below.
constexpr short kBlueB1 = 10;

// The lamp grids as a screen reader reads them, over a main window whose
// port is closed.
class LampAccessibilityTest : public FrameTest {
protected:
    // Returns null when the grid has no accessible interface, so callers can assert on the lamp
    // instead of crashing.
    static QAccessibleInterface* Lamp(CLampGrid& grid, int nModule, int nChannel) {
        QAccessibleInterface* pGrid = QAccessible::queryAccessibleInterface(&grid);
        return pGrid ? pGrid->child(CLampGrid::LampIndex(nModule, nChannel)) : nullptr;
    }
    // A missing lamp reads as "(none)", which fails the comparison rather than dereferencing null.
    static std::string Text(QAccessibleInterface* pLamp, QAccessible::Text type) {
        return pLamp ? pLamp->text(type).toStdString() : "(none)";
    }
    // Waits until the window is exposed, because lamp rectangles are checked in global screen
    // coordinates.
    CLoopStatusController& OpenController() {
        m_pDialog = std::make_unique<CLoopStatusController>(sys, frame, &frame);
        m_pDialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_pDialog.get()));
        return *m_pDialog;
    }

    std::unique_ptr<CLoopStatusController> m_pDialog;
};

} // namespace

// The grid has 16 modules of 10 channels, 160 lamps in all: module 15, channel 9 is P10. A stored
// label replaces the default Blue_Chl_ name.
TEST_F(LampAccessibilityTest, EachLampHasANameAStateAndItsPlaceOnTheScreen) {
    // Arguments are module, channel, loop and value, matching the calls below, so this is Blue A3.
    sys.StoreChannelLabel(0, 2, 0, "DOME LAMP");
    sys.SetChannelStateAt(0, 2, 0, 1);
    sys.SetCurLoop(0);
    CLoopStatusController& dialog = OpenController();
    CLampGrid& grid = dialog.Lamps();
    QAccessibleInterface* pGrid = QAccessible::queryAccessibleInterface(&grid);
    ASSERT_NE(pGrid, nullptr);
    EXPECT_EQ(pGrid->childCount(), 160);
    struct Case {
        int nModule, nChannel;
        const char* szName;
        const char* szState;
    };
    // With the port closed no state is known: the lamps show the stored ones.
    const Case aCases[] = {
        {0, 2, "Blue A3 DOME LAMP", "unknown, stored on"},
        {0, 3, "Blue A4 Blue_Chl_A4", "unknown, stored off"},
        {15, 9, "Blue P10 Blue_Chl_P10", "unknown, stored off"},
    };
    for (const Case& c : aCases) {
        QAccessibleInterface* pLamp = Lamp(grid, c.nModule, c.nChannel);
        ASSERT_NE(pLamp, nullptr) << c.szName;
        EXPECT_EQ(Text(pLamp, QAccessible::Name), c.szName);
        EXPECT_EQ(Text(pLamp, QAccessible::Value), c.szState) << c.szName;
        // With the state unknown, the checked flag follows the stored state named at the end of
        // the phrase.
        EXPECT_EQ(pLamp->state().checked, std::string(c.szState).ends_with(" on")) << c.szName;
        const CLampColumn& column = grid.Column(c.nModule);
        const QRect lamp = column.LampRect(c.nChannel);
        // The child's rectangle is the lamp's rectangle within its column, mapped to global
        // coordinates.
        EXPECT_EQ(pLamp->rect(), QRect(column.mapToGlobal(lamp.topLeft()), lamp.size()))
            << c.szName;
        // Hit testing at the lamp's centre must return the same child, so the reader's pointer and
        // the lamp agree.
        EXPECT_EQ(pGrid->childAt(pLamp->rect().center().x(), pLamp->rect().center().y()), pLamp)
            << c.szName;
        EXPECT_EQ(pGrid->indexOfChild(pLamp), CLampGrid::LampIndex(c.nModule, c.nChannel));
        EXPECT_EQ(pLamp->parent(), pGrid);
    }
}

// The words for every state a lamp can show, whatever the window: what is
// not known is said before what is forced.
TEST_F(LampAccessibilityTest, EachStateHasItsWords) {
    // The last case is both unknown and forced, and its phrase drops "forced": unknown is said
    // first and alone.
    struct Case {
        bool bLit, bUnknown, bForced;
        const char* szState;
    };
    const Case aCases[] = {
        {true, false, false, "on"},
        {false, false, false, "off"},
        {true, false, true, "forced on"},
        {false, false, true, "forced off"},
        {true, true, false, "unknown, stored on"},
        {false, true, true, "unknown, stored off"},
    };
    CLampGrid grid;
    CLampColumn& column = grid.Column(5);
    for (const Case& c : aCases) {
        // Bit 4 is channel 4, the lamp read below. All three masks are rewritten for each case, so
        // no mark carries over.
        column.SetValue(c.bLit ? 1 << 4 : 0);
        column.SetUnknown(c.bUnknown ? 1 << 4 : 0);
        column.SetForced(c.bForced ? 1 << 4 : 0);
        QAccessibleInterface* pLamp = Lamp(grid, 5, 4);
        EXPECT_EQ(Text(pLamp, QAccessible::Value), c.szState);
        // The description repeats the value phrase.
        EXPECT_EQ(Text(pLamp, QAccessible::Description), c.szState);
        EXPECT_EQ(pLamp->state().checked, c.bLit) << c.szState;
    }
}

// The lamps of a loop take their marks from what is known of the states:
// a state not known is not called forced as well.
TEST_F(LampAccessibilityTest, LoopLampsAreMarkedFromTheFacts) {
    // Yellow C1 and C2 are stored on; C3 and C4 stay stored off.
    sys.SetChannelStateAt(2, 0, 1, 1);
    sys.SetChannelStateAt(2, 1, 1, 1);
    const short kUnknown = CSystem::MakeIndex(1, 2, 0);
    const short kForced = CSystem::MakeIndex(1, 2, 1);
    const short kForcedUnknown = CSystem::MakeIndex(1, 2, 2);
    CLogicFacts facts;
    // C1 and C3 report unknown, and the rest report their stored state.
    facts.fnState = [&](short nIndex) {
        if (nIndex == kUnknown || nIndex == kForcedUnknown)
            return ELogicState::Unknown;
        return sys.GetChannelStateAt(CSystem::ModuleOf(nIndex), CSystem::ChannelOf(nIndex), 1)
                   ? ELogicState::On
                   : ELogicState::Off;
    };
    // C2 and C3 are forced, but only C2 has a known state.
    facts.fnForced = [&](short nIndex) { return nIndex == kForced || nIndex == kForcedUnknown; };
    CLampGrid grid;
    ShowLoopLampStates(grid, sys, 1, facts);
    const CLampColumn& column = grid.Column(2);
    // 0b11: C1 is lit because its stored state is on while unknown, and C2 because it is forced
    // on.
    EXPECT_EQ(column.GetValue(), 0b11);
    EXPECT_EQ(column.IsUnknown(0), true);
    EXPECT_EQ(column.IsUnknown(2), true);
    EXPECT_EQ(column.IsForced(1), true);
    // C3 is forced but unknown, so it is not marked forced.
    EXPECT_EQ(column.IsForced(2), false);
    const std::pair<int, const char*> aWords[] = {
        {0, "unknown, stored on"}, {1, "forced on"}, {2, "unknown, stored off"}, {3, "off"}};
    for (const auto& [nChannel, szWords] : aWords)
        EXPECT_EQ(grid.LampStateText(2, nChannel).toStdString(), szWords);
}

TEST_F(LampAccessibilityTest, ViewerLampsAreNamedByTheirLoop) {
    // Module 4, channel 0, loop 1: Yellow E1.
    sys.StoreChannelLabel(4, 0, 1, "HORN");
    frame.OpenLoopStatusViewer(1);
    CLampGrid& grid = frame.LoopStatusViewer(1)->Lamps();
    EXPECT_EQ(Text(Lamp(grid, 4, 0), QAccessible::Name), "Yellow E1 HORN");
}

// A lamp that goes on or off is told as it is painted, and the ring's moves
// as the focus.
TEST_F(LampAccessibilityTest, TheRingedLampIsTheFocusedChild) {
    // One Down moves the ring from the first lamp to A2, and the grid's focus child follows the
    // ring.
    CLoopStatusController& dialog = OpenController();
    CLampGrid& grid = dialog.Lamps();
    grid.setFocus();
    QTest::keyClick(&grid, Qt::Key_Down);
    QAccessibleInterface* pFocus = QAccessible::queryAccessibleInterface(&grid)->focusChild();
    EXPECT_EQ(Text(pFocus, QAccessible::Name), "Blue A2 Blue_Chl_A2");
    EXPECT_TRUE(pFocus->state().focused);
    EXPECT_FALSE(Lamp(grid, 0, 0)->state().focused);
    // Once the grid loses focus it reports no focus child at all.
    grid.clearFocus();
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&grid)->focusChild(), nullptr);
}

// The Boolean editor's lamps show a state word; their names say which term,
// group or channel the word is about.
TEST_F(LampAccessibilityTest, TermLampsAreNamedByWhatTheyShow) {
    // Blue A3 is driven by the single term Blue B1, and the editor opens on A3 as the current
    // channel.
    Equation(sys, kBlueA3, {{kBlueB1}});
    sys.SetCurLoop(CSystem::LoopOf(kBlueA3));
    sys.SetCurModule(CSystem::ModuleOf(kBlueA3));
    sys.SetCurChannel(CSystem::ChannelOf(kBlueA3));
    CBooleanEditor editor(sys);
    // The second term is unused, so its name says "none".
    const std::pair<const char*, const char*> aLamps[] = {
        {"lampA1", "Term A1 Blue B1"},      {"lampA2", "Term A2 none"},
        {"lampGroupA", "Group A"},          {"lampResult", "Equation gives"},
        {"lampChannel", "Channel Blue A3"},
    };
    for (const auto& [szLamp, szName] : aLamps) {
        auto* pLamp = editor.findChild<QLabel*>(szLamp);
        ASSERT_NE(pLamp, nullptr) << szLamp;
        EXPECT_EQ(pLamp->accessibleName().toStdString(), szName);
    }
}

// The drivers tree's root is A3, and its child is the term B1. With the port closed both state
// cells say "unknown".
TEST_F(LampAccessibilityTest, ExplorerStateCellsSayWhoseStateTheyShow) {
    Equation(sys, kBlueA3, {{kBlueB1}});
    CLogicView view(sys, nullptr, kBlueA3);
    QTreeWidgetItem* pRoot = view.DriversTree().topLevelItem(0);
    ASSERT_NE(pRoot, nullptr);
    EXPECT_EQ(pRoot->data(2, Qt::AccessibleTextRole).toString(), "Blue A3 unknown");
    view.DriversTree().expandItem(pRoot);
    ASSERT_GT(pRoot->childCount(), 0);
    EXPECT_EQ(pRoot->child(0)->data(2, Qt::AccessibleTextRole).toString(), "Blue B1 unknown");
}
