/*
 * Each test records edits to the fixture's system as named undo steps, then applies a recorded
 * change once to go back and again to go forward. Results are judged by the saved file's bytes,
 * the modified flag and single fields. Changes go between Begin and End, and each finished step
 * reaches m_aSteps through the history's callback. Changes made outside a step, such as a new path
 * after a save, are taken in by Rebase. Debug builds report changes made outside any step to a
 * replaceable fault handler.
 */
#include "model/SystemFields.h"
#include "model/SystemFixture.h"
#include "model/SystemHistory.h"
#include "support/FileBytes.h"

#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

// A history over a system of its own whose steps are kept in a list, as
// the window's stack keeps them.
class SystemHistoryTest : public SystemTest {
protected:
    struct Step {
        std::string strName;
        CSystemChange change;
    };
    std::vector<Step> m_aSteps;
    // The callback moves each ended step's name and change into m_aSteps, in the order the steps
    // end; the second test shows that a Record which stored nothing adds no entry.
    CSystemHistory m_history{sys, [this](const std::string& strName, CSystemChange change) {
                                 m_aSteps.push_back({strName, std::move(change)});
                             }};

    // The system file's bytes.
    std::string SavedBytes() {
        // Saves into the fixture's directory and reads the file back, so comparing two results
        // compares every stored byte of the system.
        const std::string strPath = m_dir.File("bytes.DVX");
        EXPECT_TRUE(sys.SaveSystemFile(strPath));
        return FileBytes(strPath);
    }
    // Everything fnChange does between Begin and End becomes at most one step, named strName.
    void Record(const std::string& strName, const std::function<void()>& fnChange) {
        m_history.Begin();
        fnChange();
        m_history.End(strName);
    }
    // A fully populated system, its live states and selection left alone.
    void Populate() {
        Apply(sys, *Distinct());
        Select(0, 0, 0);
        for (short nIndex = 0; nIndex < CSystem::kChannels; ++nIndex)
            sys.SetChannelStateByIndex(nIndex, 0);
    }
};

// Collects what the debug check reports while it lives.
class CFaultCatcher {
public:
    // Installs a handler that collects each reported text and keeps the handler it replaced, which
    // the destructor puts back; copying is deleted because the new handler captures this.
    CFaultCatcher()
        : m_fnBefore(CSystemHistory::SetFaultHandler(
              [this](const std::string& strText) { m_astrFaults.push_back(strText); })) {}
    ~CFaultCatcher() { CSystemHistory::SetFaultHandler(m_fnBefore); }
    CFaultCatcher(const CFaultCatcher&) = delete;
    CFaultCatcher& operator=(const CFaultCatcher&) = delete;

    std::vector<std::string> m_astrFaults;

private:
    CSystemHistory::FFault m_fnBefore;
};

} // namespace

TEST_F(SystemHistoryTest, AStepUndoesAndRedoesTheWholeFileAndTheFlag) {
    const std::string strBefore = SavedBytes();
    Record("Fill", [this] {
        Populate();
        sys.SetModified();
    });
    ASSERT_EQ(1u, m_aSteps.size());
    EXPECT_EQ("Fill", m_aSteps[0].strName);
    const std::string strAfter = SavedBytes();

    // Applying the change once undoes it, back to the earlier bytes and an unmodified flag;
    // applying the same change again redoes it.
    m_history.Apply(m_aSteps[0].change);
    EXPECT_EQ(strBefore, SavedBytes());
    EXPECT_FALSE(sys.IsModified());
    m_history.Apply(m_aSteps[0].change);
    EXPECT_EQ(strAfter, SavedBytes());
    EXPECT_TRUE(sys.IsModified());
}

TEST_F(SystemHistoryTest, LiveStatesSelectionAndMarksAreNoChangeAndStayThroughAnUndo) {
    // As after opening a file with an empty label.
    sys.StoreChannelLabel(3, 3, 0, "");
    // Takes the stored empty label into the base, so no later step holds it.
    m_history.Rebase();
    Record("Label", [this] { sys.SetModuleLabel(4, 1, "REAR"); });
    Record("Nothing stored", [this] {
        Select(2, 9, 8);
        sys.SetChannelStateByIndex(17, 1);
        sys.Channel(1, 1, 0).m_bCopyMark = 1;
        sys.Channel(1, 2, 0).m_bWhereUsed = 1;
        // Reading an empty label stores the default.
        sys.GetChannelLabelOrDefault(3, 3, 0);
    });
    // Only the label step arrived, because selection, live states, marks and a label read that
    // stores its default give a step nothing to hold.
    ASSERT_EQ(1u, m_aSteps.size());
    m_history.Apply(m_aSteps[0].change);
    EXPECT_EQ(CSystem::DefaultModuleLabel(4, 1), sys.GetModuleLabel(4, 1));
    EXPECT_EQ(2, sys.GetCurLoop());
    EXPECT_EQ(9, sys.GetStoredCurModule());
    EXPECT_EQ(8, sys.GetCurChannel());
    EXPECT_EQ(1, sys.GetChannelStateAt(1, 7, 0));
    EXPECT_EQ(1, sys.Channel(1, 1, 0).m_bCopyMark);
    EXPECT_EQ(1, sys.Channel(1, 2, 0).m_bWhereUsed);
}

// Every step keeps the part with the file path and the flag, so undoing
// past a Save As names the system and marks it as it was then, and redoing
// brings back the saved state, unmodified.
TEST_F(SystemHistoryTest, TheFlagAndFileNameFollowTheStepsAcrossASave) {
    sys.SetFilePath("BUS1.DVX");
    m_history.Rebase();
    Record("Edit", [this] {
        sys.Channel(0, 0, 0).m_anTermA[0] = 5;
        sys.SetModified();
    });
    sys.SetFilePath("BUS2.DVX");
    sys.SetSysLabel(CSystem::SysLabelFileName, "BUS2");
    sys.ClearModified();
    // This rebase takes the new path, label and cleared flag into the base, and the redo below
    // brings them back.
    m_history.Rebase();

    m_history.Apply(m_aSteps[0].change);
    EXPECT_EQ(-1, sys.Channel(0, 0, 0).m_anTermA[0]);
    EXPECT_EQ("BUS1.DVX", sys.GetFilePath());
    EXPECT_FALSE(sys.IsModified()) << "as after the first file was opened";
    m_history.Apply(m_aSteps[0].change);
    EXPECT_EQ(5, sys.Channel(0, 0, 0).m_anTermA[0]);
    EXPECT_EQ("BUS2.DVX", sys.GetFilePath());
    EXPECT_FALSE(sys.IsModified()) << "as saved";
}

TEST_F(SystemHistoryTest, AStepHoldsOnlyWhatChangedAndNeverMoreThanTheStoredFields) {
    Record("One channel", [this] { sys.Channel(3, 4, 1).m_bOutput = 1; });
    Record("Everything", [this] { Populate(); });
    ASSERT_EQ(2u, m_aSteps.size());
    // The one-field edit holds one module and no timers; the full population holds every module of
    // every loop and the timers, yet no more bytes than a stored system.
    EXPECT_EQ(1, m_aSteps[0].change.ModuleCount());
    EXPECT_FALSE(m_aSteps[0].change.HoldsTimers());
    EXPECT_EQ(CSystem::kLoops * CSystem::kModulesPerLoop, m_aSteps[1].change.ModuleCount());
    EXPECT_TRUE(m_aSteps[1].change.HoldsTimers());
    EXPECT_LE(m_aSteps[1].change.HeldBytes(), sizeof(CStoredSystem));
}

#ifndef NDEBUG
TEST_F(SystemHistoryTest, AChangeOutsideAStepIsReportedWhenTheNextStepBegins) {
    CFaultCatcher catcher;
    sys.SetModuleLabel(2, 0, "FRONT");
    // The label set before this empty step is reported when the step begins, and the timer set
    // after it is reported when Apply runs, each with the kind of change it found.
    Record("Next", [] {});
    sys.SetTimerReload(7, 2.5F);
    m_history.Apply(m_aSteps.at(0).change);
    EXPECT_EQ(
        (std::vector<std::string>{
            "The system changed outside an undo step before a step began: module Blue_Modul_C",
            "The system changed outside an undo step before an undo or redo: timers"}),
        catcher.m_astrFaults);
}
#endif
