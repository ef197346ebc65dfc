/*
 * Checks the main window's command table against fixed expectations. These cover each command id's
 * text, status-bar prompt and tooltip, the item order of every menu and submenu, the toolbar's
 * buttons and icons, keyboard shortcuts, Alt letters and which commands start enabled. Every test
 * gets a fresh frame from the FrameTest fixture and reads it back through frame.Action, the menu
 * bar's actions and the toolbar found by object name. Only the last two tests trigger anything.
 * kExpected drives both the text check and the enabled-state check, so a command missing from it
 * is checked by neither.
 */
#include "shell/CommandIds.h"
#include "shell/FrameFixture.h"

#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QStatusBar>
#include <QToolBar>

#include <string>
#include <vector>

namespace {

// One row per command id: the menu text with its & marker, the status-bar prompt and the tooltip.
// An empty szTooltip skips the tooltip check, but an empty szPrompt is still compared and so
// requires an empty status tip.
struct ExpectedCommand {
    int nId;
    const char* szText;
    const char* szPrompt;
    const char* szTooltip;
};

// Rows are looked up by id, not by text, so two rows may share a text, as the two "Help" rows do
// with different prompts.
const ExpectedCommand kExpected[] = {
    {32788, "&Open", "Reads a DVX system definition file", ""},
    {32789, "Save &As", "Write DVX definition file", ""},
    {32819, "&Import ZLV file", "Import (read) old zlv format file", ""},
    {32820, "E&xport ZLV file", "Export (write) old ZLV file", ""},
    {57665, "E&xit", "Quit the application; prompts to save documents", "Exit"},
    {59392, "&Toolbar", "Show or hide the toolbar", "Toggle ToolBar"},
    {59393, "&Status Bar", "Show or hide the status bar", "Toggle StatusBar"},
    {104, "Ti&p of the Day...", "Displays a Tip of the Day.", "Tip of the Day"},
    {57667, "&Help Topics", "List Help topics", "Help Topics"},
    {57664, "&About Corvel...", "Display program information, version number and copyright",
     "About"},
    {32771, "Open &Port", "Opens(closes) the comm port.", ""},
    {32780, "&Transfer to DVX CPU", "Transfers info from PC to DVX CPU", ""},
    {32779, "&Retrieve from DVX CPU", "Transfers info from DVX CPU to PC", ""},
    {32825, "Co&mpare with DVX CPU...", "Compares the system in the DVX CPU with the one on the PC",
     ""},
    {32802, "Select &Comm port", "-", ""},
    {32830, "Sim&ulate DVX CPU",
     "Runs the DVX CPU simulator and opens the port on it, to try a system without a vehicle", ""},
    {32801, "&Module labels", "Editor for DVX module labels", ""},
    {32787, "&Channel labels", "Editor for DVX channel labels", ""},
    {32813, "&Assign module type", "Assigns a defined module type to a DVX module.", ""},
    {32807, "Create &new module type", "Create then edit a new module.", ""},
    {32808, "&Edit module type", "Edit an existing DVX module.", ""},
    {32809, "&Delete module type", "Delete a DVX module from the library.", ""},
    {32810, "&Read module library file", "Read the DVX module library file \"ModuleTypes.dat\"",
     ""},
    {32811, "&Write module library file",
     "Write the DVX module library file \"ModuleTypes.dat\" to disk.", ""},
    {32812, "&Preferences", "Set module types options such as strict type checking.", ""},
    {32803, "&System Labels", "System label entry such as Vehicle Model, Author, etc.", ""},
    {32781, "Clear &all", "Clears (restores defaults) for entire system", ""},
    {32794, "&Editor", "Editor for Boolean relationships.", ""},
    {32795, "&Clear", "Clears the Boolean for the designated channel.", ""},
    {32796, "C&opy", "Copies a Boolean from one channel to another", ""},
    {32790, "T&imer setup", "Edit the timer reload values`", ""},
    {32791, "&Sleep mode", "Edit system parameters such as sleep mode & hi speed chls", ""},
    {32804, "&High speed channels (Blue Loop)", "Allows assigning specific channels as high speed.",
     ""},
    {57600, "&Designer", "Launches the full spreadsheet designer", "Spreadsheet Designer"},
    {32821, "&Loop Status Controller", "", ""},
    {32822, "Loop &Status Viewer", "", ""},
    {32832, "&Recorder",
     "Records the loops' states and shows them as a timing chart, with why at any instant", ""},
    {32772, "&Start DVX link", "Initiates communication from DVX CPU to all modules", ""},
    {32773, "St&op DVX link", "Stops communication from DVX CPU to modules", ""},
    {32792, "CPU &processing time", "Retreives Boolean processor task execution time from CPU", ""},
    {32815, "Serial &Viewer", "Shows serial stream between PC and DVX CPU.", ""},
    {32826, "&Check system", "Checks the logic of the system for what will not work on the vehicle",
     ""},
    {32818, "&Save current work", "Back up current changes to disk drive", ""},
    {32827, "Import &text...", "Import (read) a system written as text (.json)", ""},
    {32828, "&Export as text...", "Export (write) the system as text (.json)", ""},
    {57636, "&Find...", "Finds channels, labels, timers, modules and equations as you type",
     "Find"},
    {57603, "Save", "Save the active document", "Save"},
    {57635, "Cut", "Cut the selection and put it on the Clipboard", "Cut"},
    {57634, "Copy", "Copy the selection and put it on the Clipboard", "Copy"},
    {57637, "Paste", "Insert Clipboard contents", "Paste"},
    {57607, "Print", "Print the active document", "Print"},
    {57669, "Help", "Display help for clicked buttons, menus and windows", "Help"},
    {32814, "Boolean Editor", "Editor for Boolean relationships.", "Boolean Editor"},
    {32823, "LOOP CONTROLLER", "", "LOOP CONTROLLER"},
    {32824, "LOOP VIEWER", "", "LOOP VIEWER"},
    {32833, "RECORDER",
     "Records the loops' states and shows them as a timing chart, with why at any instant",
     "RECORDER"},
    {57601, "Open", "Open an existing document", "Open"},
    {57643, "&Undo", "Undo the last action", "Undo"},
    {57644, "&Redo", "Redo the previously undone action", "Redo"},
    {32831, "Undo &History", "Shows the steps that can be undone and goes back to any one", ""},
    {57680, "Next Pane", "Switch to the next window pane", "Next Pane"},
    {57681, "Previous Pane", "Switch back to the previous window pane", "Previous Pane"},
    {57670, "Help", "Display help for current task or command", "Help"},
};

} // namespace

TEST_F(FrameTest, EveryCommandHasItsTextPromptAndTooltip) {
    for (const ExpectedCommand& expected : kExpected) {
        // Tags every failure inside the loop with the id, since the text alone would not say which
        // of the two "Help" rows failed.
        SCOPED_TRACE(expected.nId);
        QAction* pAction = frame.Action(expected.nId);
        // Stops this test at the first id the frame does not know, before the reads below would go
        // through a null action.
        ASSERT_NE(nullptr, pAction);
        EXPECT_EQ(expected.szText, pAction->text().toStdString());
        EXPECT_EQ(expected.szPrompt, pAction->statusTip().toStdString());
        // Only rows with a tooltip in the table have it compared; for the rest only text and
        // prompt are checked.
        if (*expected.szTooltip) {
            EXPECT_EQ(expected.szTooltip, pAction->toolTip().toStdString());
        }
    }
}

TEST_F(FrameTest, MenusHoldTheirItemsInOrder) {
    // Each case walks aszPath from the menu bar, one MenuOf step per text, and compares the whole
    // item list of the menu it reaches. An added, removed or reordered item therefore fails, with
    // "-" standing for a separator as Texts writes it.
    struct MenuCase {
        std::vector<const char*> aszPath; // from the menu bar; empty for the bar itself
        std::vector<std::string> astrItems;
    };
    // Module &Type and &Booleans appear both as an item of their parent and as a path of their
    // own, so both the entry and its contents are checked.
    const MenuCase kMenus[] = {
        {{},
         {"&File", "Ed&it", "&View", "&Help", "&CPU Comm", "DVX &Labels", "DVX S&etup",
          "&Spreadsheet", "&Diagnostic", "&Utility"}},
        {{"&File"},
         {"&Open", "Save &As", "&Import ZLV file", "E&xport ZLV file", "Import &text...",
          "&Export as text...", "E&xit"}},
        {{"Ed&it"}, {"&Undo", "&Redo", "-", "Undo &History", "-", "&Find..."}},
        {{"&View"}, {"&Toolbar", "&Status Bar"}},
        {{"&Help"}, {"&Help Topics", "-", "&About Corvel..."}},
        {{"&CPU Comm"},
         {"Open &Port", "&Transfer to DVX CPU", "&Retrieve from DVX CPU",
          "Co&mpare with DVX CPU...", "Select &Comm port", "-", "Sim&ulate DVX CPU"}},
        {{"DVX &Labels"},
         {"&Module labels", "&Channel labels", "Module &Type", "&System Labels", "Clear &all"}},
        {{"DVX &Labels", "Module &Type"},
         {"&Assign module type", "Create &new module type", "&Edit module type",
          "&Delete module type", "&Read module library file", "&Write module library file",
          "&Preferences"}},
        {{"DVX S&etup"},
         {"&Booleans", "T&imer setup", "&Sleep mode", "&High speed channels (Blue Loop)"}},
        {{"DVX S&etup", "&Booleans"}, {"&Editor", "&Clear", "C&opy"}},
        {{"&Spreadsheet"}, {"&Designer"}},
        {{"&Diagnostic"},
         {"&Loop Status Controller", "Loop &Status Viewer", "&Recorder", "&Start DVX link",
          "St&op DVX link"}},
        {{"&Utility"},
         {"CPU &processing time", "Serial &Viewer", "&Check system", "&Save current work"}},
    };
    for (const MenuCase& menu : kMenus) {
        // pOwner restarts at the menu bar for every case, and an empty path leaves it there, so
        // the first case compares the top-level titles.
        const QWidget* pOwner = frame.menuBar();
        for (const char* szText : menu.aszPath) {
            SCOPED_TRACE(szText);
            // MenuOf matches the full text including its &, so a path step must be spelt exactly
            // as the item; a miss gives null.
            pOwner = MenuOf(pOwner, szText);
            // Ends the case before Texts would read a null owner.
            ASSERT_NE(nullptr, pOwner);
        }
        // The streamed label names the last path step, or "menu bar" for the empty path, so a
        // failure says which menu differed.
        EXPECT_EQ(menu.astrItems, Texts(pOwner))
            << (menu.aszPath.empty() ? "menu bar" : menu.aszPath.back());
    }
}

// The items of the menu bar or a menu each have a mnemonic letter, and no
// two share one.
static void ExpectLettersOfTheirOwn(const QWidget& owner) {
    // Letters already seen in this menu, lower-cased.
    QSet<QChar> letters;
    for (const QAction* pItem : owner.actions()) {
        if (pItem->isSeparator())
            continue;
        // Only the first & counts. For "Save &As", nAt is 5 and the letter read is 'A', stored as
        // 'a'.
        const qsizetype nAt = pItem->text().indexOf('&');
        // An item without an & fails here, so every item that is not a separator must carry a
        // letter.
        ASSERT_GE(nAt, 0) << pItem->text().toStdString();
        // Lower-casing makes 'A' and 'a' the same letter for the clash check.
        const QChar letter = pItem->text().at(nAt + 1).toLower();
        // Checked before inserting, so the later of two items sharing a letter is the one
        // reported.
        EXPECT_FALSE(letters.contains(letter)) << pItem->text().toStdString();
        letters.insert(letter);
    }
}

// Alt and a letter opens one menu only; each top-level menu has its own.
TEST_F(FrameTest, EveryTopLevelMenuHasALetterOfItsOwn) {
    // The ten titles carry f, i, v, h, c, l, e, s, d and u.
    ExpectLettersOfTheirOwn(*frame.menuBar());
}

// The CPU Comm items are reached by their letters without a second press.
TEST_F(FrameTest, EveryCpuCommItemHasALetterOfItsOwn) {
    // Found by its exact title with the &. A null result fails the test instead of passing an
    // empty check.
    const QMenu* pComm = MenuOf(frame.menuBar(), "&CPU Comm");
    ASSERT_NE(nullptr, pComm);
    // Its items carry p, t, r, m, c and u; the separator is skipped.
    ExpectLettersOfTheirOwn(*pComm);
}

TEST_F(FrameTest, ToolbarHasFifteenButtonsWithIcons) {
    // Looked up by the object name "ToolBar"; the View test below relies on the same name.
    auto* pBar = frame.findChild<QToolBar*>("ToolBar");
    ASSERT_NE(nullptr, pBar);
    std::vector<int> anIds;
    for (QAction* pAction : pBar->actions()) {
        // Buttons are identified by the command id kept in each action's data, and 0 stands for a
        // separator, so the list fixes both button order and separator positions.
        anIds.push_back(pAction->isSeparator() ? 0 : pAction->data().toInt());
        if (!pAction->isSeparator()) {
            // The streamed id names the button whose icon is missing.
            EXPECT_FALSE(pAction->icon().isNull()) << pAction->data().toInt();
        }
    }
    // Fifteen ids and two separators, 17 entries in all.
    EXPECT_EQ((std::vector<int>{57600, 57603, 57635, 57634, 57637, 57643, 57644, 57636, 0, 57607,
                                57664, 57669, 0, 32814, 32823, 32824, 32833}),
              anIds);
}

TEST_F(FrameTest, AcceleratorsReachTheirCommands) {
    const std::pair<int, const char*> aKeys[] = {
        {57600, "Ctrl+N"},
        {57601, "Ctrl+O"},
        {57603, "Ctrl+S"},
        {57607, "Ctrl+P"},
        {57643, "Ctrl+Z, Alt+Backspace"},
        {57644, "Ctrl+Shift+Z, Ctrl+Y"},
        {57635, "Ctrl+X, Shift+Del"},
        {57634, "Ctrl+C, Ctrl+Ins"},
        {57637, "Ctrl+V, Shift+Ins"},
        {57636, "Ctrl+F"},
        {57680, "F6"},
        {57681, "Shift+F6"},
        {57669, "Shift+F1"},
        {57670, "F1"},
    };
    // Each action's shortcuts are turned into text with QKeySequence::toString and joined by ", ".
    // Undo must therefore hold Ctrl+Z first and Alt+Backspace second, and an action with no
    // shortcut yields an empty string.
    for (const auto& [nId, szKeys] : aKeys) {
        QStringList astrKeys;
        for (const QKeySequence& keys : frame.Action(nId)->shortcuts())
            astrKeys << keys.toString();
        EXPECT_EQ(szKeys, astrKeys.join(", ").toStdString()) << nId;
    }
}

// Undo and Redo have nothing to act on in a window just opened.
TEST_F(FrameTest, OwnCommandsAreAlwaysEnabledAndEditingCommandsNever) {
    for (const ExpectedCommand& expected : kExpected) {
        // Editing and pane commands that a fresh frame keeps disabled.
        bool bNever = expected.nId == ID_EDIT_CUT || expected.nId == ID_EDIT_COPY ||
                      expected.nId == ID_EDIT_PASTE || expected.nId == ID_EDIT_UNDO ||
                      expected.nId == ID_EDIT_REDO || expected.nId == ID_NEXT_PANE ||
                      expected.nId == ID_PREV_PANE;
        // Save and Print need an open document window, which a fresh frame has none of.
        bool bDocument = expected.nId == ID_FILE_SAVE || expected.nId == ID_FILE_PRINT;
        // The expected state is enabled only when neither flag is set; every other row in
        // kExpected must already be enabled.
        EXPECT_EQ(!bNever && !bDocument, frame.Action(expected.nId)->isEnabled()) << expected.nId;
    }
}

TEST_F(FrameTest, SaveAndPrintFollowTheDocumentationWindow) {
    // Opens a subwindow in the MDI area, which Save and Print follow.
    Trigger(ID_FILE_NEW);
    EXPECT_TRUE(frame.Action(ID_FILE_SAVE)->isEnabled());
    EXPECT_TRUE(frame.Action(ID_FILE_PRINT)->isEnabled());
    // Cut stays disabled even with that window open.
    EXPECT_FALSE(frame.Action(ID_EDIT_CUT)->isEnabled());
    // Closing every subwindow must disable Save and Print again, so their state follows the open
    // windows and is not just set once.
    frame.MdiArea()->closeAllSubWindows();
    EXPECT_FALSE(frame.Action(ID_FILE_SAVE)->isEnabled());
    EXPECT_FALSE(frame.Action(ID_FILE_PRINT)->isEnabled());
}

TEST_F(FrameTest, ViewItemsToggleToolbarAndStatusBar) {
    // The frame is shown because a widget in a hidden window never reports isVisible as true, so
    // without this the check after re-showing the toolbar would fail.
    frame.show();
    auto* pBar = frame.findChild<QToolBar*>("ToolBar");
    QAction* pToolbar = frame.Action(ID_VIEW_TOOLBAR);
    QAction* pStatus = frame.Action(ID_VIEW_STATUS_BAR);
    EXPECT_TRUE(pToolbar->isChecked());
    EXPECT_TRUE(pStatus->isChecked());
    // Triggering a checkable action flips its check state and hides the bar it controls.
    pToolbar->trigger();
    pStatus->trigger();
    EXPECT_FALSE(pBar->isVisible());
    EXPECT_FALSE(frame.statusBar()->isVisible());
    EXPECT_FALSE(pToolbar->isChecked());
    // A second trigger shows the toolbar again; the status bar stays hidden.
    pToolbar->trigger();
    EXPECT_TRUE(pBar->isVisible());
    frame.hide();
}
