/*
 * Checks the undo history the main window keeps over the system. Each menu command that changes
 * the system must make one named step that undo and redo turn back into the exact saved file bytes
 * and modified flag. Cancelled or empty commands make no step, the modified flag follows steps
 * back to the last Open or Save As, the history is capped, and undo refuses while a dialog or step
 * is open. The fixture restarts each case on one fixed system and compares files saved with a
 * fixed selection, so only real changes count.
 */
#include "editors/EditorFixture.h"
#include "model/SystemHistory.h"
#include "moduletypes/ModuleTypes.h"
#include "reports/SystemCheckDlg.h"
#include "shell/CommandIds.h"
#include "shell/SystemUndo.h"
#include "support/FileBytes.h"

#include <QCheckBox>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QUndoStack>
#include <QUndoView>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The prompt the channel labels command raises; tests answer Yes so the typed label is kept.
const char* const kSaveLabelsText = "Do you wish to save your changes?";

// The window over a scripted controller, the port open, starting each case
// on a system of its own as if just opened: Blue C4 = Yellow A2, an output
// labelled HORN on module FRONT, in BUS1.DVX.
class UndoTest : public EditorCommandTest {
protected:
    UndoTest() { m_shell.AllowOkBoxes(); }

    CSystemUndo& Undo() const { return frame.Undo(); }
    QUndoStack& Stack() const { return frame.Undo().Stack(); }

    // The setters run first, then ClearModified so the set-up does not count as a change, then
    // StartNewHistory so none of these edits become steps.
    void StartOnBus1() {
        sys.ResetToDefaults();
        Select(0, 2, 3);
        sys.SetTermA(0, 161);
        sys.SetOutput(true);
        sys.StoreChannelLabel(2, 3, 0, "HORN");
        sys.SetModuleLabel(2, 0, "FRONT");
        sys.SetFilePath("BUS1.DVX");
        sys.ClearModified();
        Undo().StartNewHistory();
    }
    // The system file's bytes, written as if the current module and channel
    // were A1: the selection is no part of a step.
    std::string SavedBytes() {
        // The selection is saved, set to 0/0 for the write and put back, so that moving the
        // selection alone never makes two files differ.
        const short nModule = sys.GetStoredCurModule();
        const short nChannel = sys.GetCurChannel();
        sys.SetCurModule(0);
        sys.SetCurChannel(0);
        const std::string strPath = m_dir.File("bytes.DVX");
        EXPECT_TRUE(sys.SaveSystemFile(strPath));
        sys.SetCurModule(nModule);
        sys.SetCurChannel(nChannel);
        return FileBytes(strPath);
    }
    // A file of another system, written by that system.
    std::string OtherSystemFile(const std::string& strName,
                                bool (CSystem::*pfnWrite)(const std::string&)) {
        // A recorder and scratch system of its own keep the fixture's shell and system untouched;
        // the changed label and terminal make the file differ from a default one.
        CShellRecorder shell;
        CSystem other(shell, CSystem::CScratch{}, m_dir.Str());
        other.SetModuleLabel(5, 1, "IMPORTED");
        other.Channel(1, 1, 0).m_anTermB[2] = 40;
        const std::string strPath = m_dir.File(strName);
        // The member pointer chooses the writer, ExportOldFile or ExportTextFile, so one helper
        // serves both import cases.
        EXPECT_TRUE((other.*pfnWrite)(strPath));
        return strPath;
    }
    // The timers as the scripted controller answers them, so reading them
    // in changes nothing and a SAVE is the whole of the step.
    void HoldControllerTimers() {
        // Each of the kTimers timers gets a reload built from a count of 100.
        for (short nTimer = 0; nTimer < CSystem::kTimers; ++nTimer)
            sys.SetTimerReloadFromCount(nTimer, 100);
    }
};

} // namespace

// Each command of the list makes exactly one named step; undo puts back the
// system file's bytes and the flag as they were before it, redo as after.
TEST_F(UndoTest, EveryCommandMakesOneNamedStepThatUndoesAndRedoesExactly) {
    // Each row gives the step name expected after "&Undo ", the command, an optional preparation
    // run before the history starts, and the answers given to the command's dialogs in the order
    // they open.
    const struct {
        const char* szStep;
        int nId;
        std::function<void()> fnPrepare;
        std::vector<CModalScript::Step> aSteps;
    } aCases[] = {
        {"Edit equation Blue C4",
         ID_BOOLEAN_EDITOR,
         {},
         {CModalScript::Accept(),
          [](QDialog& dialog) {
              // In the second dialog the power-up box is toggled and accepted; the third dialog is
              // rejected so the command ends.
              dialog.findChild<QCheckBox*>("checkPowerUp")->click();
              dialog.accept();
          },
          CModalScript::Reject()}},
        {"Clear Boolean Blue C4",
         ID_BOOLEAN_CLEAR,
         [this] {
             m_shell.ExpectBox("BOOLEAN CLEARED. DO YOU WISH TO CLEAR ANOTHER CHANNEL",
                               EBoxAnswer::No);
         },
         {CModalScript::Accept()}},
        {"Copy Boolean", ID_BOOLEAN_COPY, {}, {[](QDialog& dialog) {
             // Moving the destination to channel 6 before Copy makes the copy change another
             // channel.
             dialog.findChild<QScrollBar*>("scrollDestinationChannel")->setSliderPosition(6);
             dialog.findChild<QAbstractButton*>("buttonCopy")->click();
             dialog.accept();
         }}},
        {"Channel labels",
         ID_CHANNEL_LABELS,
         [this] { m_shell.ExpectBox(kSaveLabelsText, EBoxAnswer::Yes); },
         {TypeAndAccept({{"editLabel4", "WIPER"}})}},
        {"Module labels", ID_MODULE_LABELS, {}, {TypeAndAccept({{"editLabelP", "TRAILER"}})}},
        {"System labels", ID_SYSTEM_LABELS, {}, {TypeAndAccept({{"editVehicleModel", "COACH 9"}})}},
        {"Timer setup", ID_TIMER_SETUP, [this] { HoldControllerTimers(); }, {[](QDialog& dialog) {
             // The step comes from the Save button: the dialog is then cancelled, yet one step and
             // changed bytes are still expected.
             Edit(dialog, "editReload1").setText("0.7");
             dialog.findChild<QAbstractButton*>("buttonSave")->click();
             dialog.reject();
         }}},
        {"Timer setup",
         ID_TIMER_SETUP,
         [this] { HoldControllerTimers(); },
         {TypeAndAccept({{"editReload2", "25.4"}})}},
        {"Sleep mode", ID_SLEEP_MODE, {}, {[](QDialog& dialog) {
             dialog.findChild<QCheckBox*>("checkSleepEnabled")->setChecked(true);
             Edit(dialog, "editWakeUp").setText("254");
             dialog.accept();
         }}},
        {"High speed channels", ID_HIGH_SPEED_CHANNELS, {}, {[](QDialog& dialog) {
             for (const char* szBar :
                  {"scrollInModule3", "scrollInChannel3", "scrollOutModule3", "scrollOutChannel3"})
                 dialog.findChild<QScrollBar*>(szBar)->triggerAction(
                     QAbstractSlider::SliderPageStepAdd);
             dialog.accept();
         }}},
        {"Assign module type Blue C",
         ID_ASSIGN_MODULE_TYPE,
         [this] {
             // At least one module type must exist for the assign command to have something to
             // assign.
             if (m_types.GetCount() == 0)
                 m_types.AddType();
         },
         {CModalScript::Accept(), CModalScript::Accept(), CModalScript::Reject()}},
        {"Clear all",
         ID_CLEAR_ALL,
         [this] {
             m_shell.ExpectBox("ARE YOU SURE YOU WANT TO CLEAR THE ENTIRE SYSTEM?",
                               EBoxAnswer::Yes);
         },
         {}},
        {"Import ZLV file",
         ID_IMPORT_ZLV,
         [this] { m_shell.AnswerFile(OtherSystemFile("OTHER.ZLV", &CSystem::ExportOldFile)); },
         {}},
        {"Import text",
         ID_IMPORT_TEXT,
         [this] { m_shell.AnswerFile(OtherSystemFile("other.json", &CSystem::ExportTextFile)); },
         {}},
        {"Retrieve SYSTEM from DVX CPU", ID_RETRIEVE_FROM_CPU, {}, {ChooseScope(2)}},
    };
    // Each row runs the same cycle: fresh system, preparation, command, then undo and redo checked
    // against bytes saved before and after.
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szStep);
        StartOnBus1();
        // Preparation runs before StartNewHistory, so the timers it holds or the type it adds
        // never become steps and are already in strBefore.
        if (c.fnPrepare)
            c.fnPrepare();
        Undo().StartNewHistory();
        const std::string strBefore = SavedBytes();
        {
            CModalScript script;
            for (const CModalScript::Step& step : c.aSteps)
                script.Then(step);
            Trigger(c.nId);
        }
        // ASSERT stops the row here, since the undo and redo checks below assume exactly one step.
        ASSERT_EQ(1, Stack().count());
        EXPECT_EQ(std::string("&Undo ") + c.szStep,
                  frame.Action(ID_EDIT_UNDO)->text().toStdString());
        const std::string strAfter = SavedBytes();
        const bool bModifiedAfter = sys.IsModified();
        // A command whose step changed no bytes would pass the undo check trivially, so a change
        // is required.
        EXPECT_NE(strBefore, strAfter);

        Trigger(ID_EDIT_UNDO);
        EXPECT_EQ(strBefore, SavedBytes());
        // StartOnBus1 cleared the flag, so undoing to the start leaves the system unmodified.
        EXPECT_FALSE(sys.IsModified());
        EXPECT_EQ(CSystemUndo::kRestoredText, m_shell.m_astrStatus.back());
        EXPECT_EQ(std::string("&Redo ") + c.szStep,
                  frame.Action(ID_EDIT_REDO)->text().toStdString());
        // The only step is undone, so the stack is at its start and undo has nothing left.
        EXPECT_FALSE(frame.Action(ID_EDIT_UNDO)->isEnabled());

        Trigger(ID_EDIT_REDO);
        EXPECT_EQ(strAfter, SavedBytes());
        EXPECT_EQ(bModifiedAfter, sys.IsModified());
    }
}

// Seven commands whose dialog is cancelled at once, then the Boolean editor accepted once and
// cancelled twice; none of them may leave a step, so undo stays disabled with no step name.
TEST_F(UndoTest, CancelAndCommandsThatChangeNothingMakeNoStep) {
    StartOnBus1();
    for (int nId : {ID_SLEEP_MODE, ID_TIMER_SETUP, ID_HIGH_SPEED_CHANNELS, ID_SYSTEM_LABELS,
                    ID_MODULE_LABELS, ID_CHANNEL_LABELS, ID_BOOLEAN_COPY}) {
        CModalScript script;
        script.Then(CModalScript::Reject());
        Trigger(nId);
    }
    {
        CModalScript script;
        script.Then(CModalScript::Accept())
            .Then(CModalScript::Reject())
            .Then(CModalScript::Reject());
        Trigger(ID_BOOLEAN_EDITOR);
    }
    EXPECT_EQ(0, Stack().count());
    EXPECT_FALSE(frame.Action(ID_EDIT_UNDO)->isEnabled());
    EXPECT_EQ("&Undo", frame.Action(ID_EDIT_UNDO)->text().toStdString());
}

// Undoing back to the state of the last Open or Save As leaves the system
// unmodified and named as it was then; Open starts a new history.
TEST_F(UndoTest, TheFlagFollowsTheStepsBackToTheSaveAndOpenStartsAgain) {
    StartOnBus1();
    // Runs one command with one scripted dialog answer.
    const auto run = [this](int nId, CModalScript::Step step) {
        CModalScript script;
        script.Then(std::move(step));
        Trigger(nId);
    };
    m_shell.ExpectBox(kSaveLabelsText, EBoxAnswer::Yes);
    run(ID_CHANNEL_LABELS, TypeAndAccept({{"editLabel4", "WIPER"}}));
    m_shell.AnswerFile(m_dir.File("bus2"));
    // Save As between the two edits is not itself a step: the stack holds two.
    Trigger(ID_FILE_SAVE_SYSTEM_AS);
    run(ID_MODULE_LABELS, TypeAndAccept({{"editLabelP", "TRAILER"}}));
    ASSERT_EQ(2, Stack().count());
    EXPECT_TRUE(sys.IsModified());

    // The first undo returns to the Save As point, so the name is the saved one, with ".DVX" added
    // to "bus2", and the flag is clear.
    Trigger(ID_EDIT_UNDO);
    EXPECT_EQ("bus2.DVX", sys.GetFilePath());
    EXPECT_FALSE(sys.IsModified()) << "as saved";
    // The second undo reaches the state as opened, and the window title follows the name back.
    Trigger(ID_EDIT_UNDO);
    EXPECT_EQ("BUS1.DVX", sys.GetFilePath());
    EXPECT_FALSE(sys.IsModified()) << "as opened";
    EXPECT_EQ("CorvelII 6.63 [ BUS1.DVX ]", frame.windowTitle().toStdString());
    Trigger(ID_EDIT_REDO);
    EXPECT_EQ("bus2.DVX", sys.GetFilePath());
    EXPECT_FALSE(sys.IsModified());

    // Opening a file drops every step, including the redo left above.
    m_shell.AnswerFile(m_dir.File("BUS2.DVX"));
    Trigger(ID_FILE_OPEN_SYSTEM);
    EXPECT_EQ(0, Stack().count());
    EXPECT_FALSE(frame.Action(ID_EDIT_REDO)->isEnabled());
}

TEST_F(UndoTest, TheHistoryKeepsTheLastTwoHundredSteps) {
    StartOnBus1();
    // Each CHistoryStep records the change made while it is in scope. With a limit of N, N+1 steps
    // set the reload to 1 through N+1; dropping step 0 leaves index 0 at the state after it, a
    // reload of 1.0.
    for (int i = 0; i < CSystemUndo::kStepLimit + 1; ++i) {
        CHistoryStep step(&frame.History(), "Step " + std::to_string(i));
        sys.SetTimerReload(0, static_cast<float>(i + 1));
    }
    EXPECT_EQ(CSystemUndo::kStepLimit, Stack().count());
    Stack().setIndex(0);
    EXPECT_EQ(1.0F, sys.GetTimerReload(0)) << "the first step is gone";
}

// While a dialog or a controller command runs, undo waits and says why.
TEST_F(UndoTest, UndoWaitsWhileADialogOrAStepIsOpen) {
    StartOnBus1();
    // Clear all makes the one step the later undo would take back.
    m_shell.ExpectBox("ARE YOU SURE YOU WANT TO CLEAR THE ENTIRE SYSTEM?", EBoxAnswer::Yes);
    Trigger(ID_CLEAR_ALL);
    {
        CModalScript script;
        script.Then([this](QDialog& dialog) {
            // The menu undo is refused while the dialog is open and reports why.
            Trigger(ID_EDIT_UNDO);
            EXPECT_EQ(CSystemUndo::kDialogOpenText, m_shell.m_astrStatus.back());
            m_shell.m_astrStatus.clear();
            // Ctrl+Z in a line edit is taken by the field itself and reaches no system undo.
            QTest::keyClick(&Edit(dialog, "editWakeUp"), Qt::Key_Z, Qt::ControlModifier);
            EXPECT_TRUE(m_shell.m_astrStatus.empty()) << "the field undoes its own typing";
            // Ctrl+Y on a checkbox is not taken by the control, so it reaches the shared redo
            // action, which reports the dialog once.
            QTest::keyClick(dialog.findChild<QCheckBox*>("checkSleepEnabled"), Qt::Key_Y,
                            Qt::ControlModifier);
            EXPECT_EQ((std::vector<std::string>{CSystemUndo::kDialogOpenText}),
                      m_shell.m_astrStatus);
            dialog.reject();
        });
        Trigger(ID_SLEEP_MODE);
    }
    {
        // While a step is open, undo is refused as a command still running.
        CHistoryStep step(&frame.History(), "Running");
        Trigger(ID_EDIT_UNDO);
    }
    EXPECT_EQ(CSystemUndo::kCommandRunningText, m_shell.m_astrStatus.back());
    // Clear all is still applied: the stack index stays at 1 and the label stays as Clear all left
    // it.
    EXPECT_EQ(1, Stack().index());
    EXPECT_EQ("SysLabel_0", sys.GetSysLabel(0));
}

// The history window lists the steps and jumps to the one chosen; the keys
// reach undo from the windows beside the main window.
TEST_F(UndoTest, TheHistoryWindowJumpsAndOtherWindowsShareTheKeys) {
    StartOnBus1();
    // Two steps, each relabelling module 0.
    for (const char* szLabel : {"ONE", "TWO"}) {
        CHistoryStep step(&frame.History(), szLabel);
        sys.SetModuleLabel(0, 0, szLabel);
    }
    Trigger(ID_UNDO_HISTORY);
    QDialog* pWindow = Undo().HistoryWindow();
    ASSERT_NE(nullptr, pWindow);
    EXPECT_EQ(CSystemUndo::kHistoryCaption, pWindow->windowTitle().toStdString());
    auto* pView = pWindow->findChild<QUndoView*>("UndoHistoryList");
    ASSERT_NE(nullptr, pView);
    EXPECT_EQ(3, pView->model()->rowCount()) << "the start and two steps";
    // Row 0 is the start, so choosing it undoes both steps; FRONT, set before the history began,
    // stays.
    pView->setCurrentIndex(pView->model()->index(0, 0));
    EXPECT_EQ("FRONT", sys.GetModuleLabel(2, 0));
    EXPECT_EQ(CSystem::DefaultModuleLabel(0, 0), sys.GetModuleLabel(0, 0));

    Trigger(ID_CHECK_SYSTEM);
    // Both windows beside the main window hold the undo and redo actions, so their shortcuts work
    // there.
    for (QWidget* pOther : std::initializer_list<QWidget*>{pWindow, frame.SystemCheck()})
        EXPECT_TRUE(pOther->actions().contains(frame.Action(ID_EDIT_UNDO)) &&
                    pOther->actions().contains(frame.Action(ID_EDIT_REDO)));
    QWidget* pCheck = frame.SystemCheck();
    pCheck->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(pCheck));
    // One redo from the start reapplies the first step, labelling module 0 "ONE".
    QTest::keySequence(pCheck, frame.Action(ID_EDIT_REDO)->shortcut());
    EXPECT_EQ("ONE", sys.GetModuleLabel(0, 0)) << "redone from the check window's keys";
    pWindow->close();
}
