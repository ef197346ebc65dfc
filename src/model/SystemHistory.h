#pragma once

#include "model/SystemChange.h"
#include "model/SystemSnapshot.h"

#include <functional>
#include <memory>
#include <string>

class CSystem;

// The core of undo: the system as the newest step left it, and the steps
// themselves as they are made. A command that may change the system runs
// inside a CHistoryStep; when it ends (or at a Commit on the way, such as
// a SAVE inside a dialog) and the stored fields differ from the newest
// step's, one named step is handed to the sink, which keeps it (the
// window's undo stack). Undo and redo apply a step's change back.
//
// In debug and test builds every step that begins first checks that the
// system still equals the newest step: a change made outside any step is
// reported through the fault handler wherever it happened.
class CSystemHistory {
public:
    using FStepSink = std::function<void(const std::string& strName, CSystemChange change)>;
    using FFault = std::function<void(const std::string& strText)>;

    CSystemHistory(CSystem& sys, FStepSink fnSink);
    ~CSystemHistory();
    CSystemHistory(const CSystemHistory&) = delete;
    CSystemHistory& operator=(const CSystemHistory&) = delete;

    // The system as it is now is the newest step's result: after Open,
    // which starts a new history (the sink's owner drops its steps), and
    // after Save As and Export, which name the system after its file and
    // clear the flag without a step of their own.
    void Rebase();

    void Begin();
    // Hands over a step when the system differs from the newest step.
    void Commit(const std::string& strName);
    void End(const std::string& strName);
    // A command is running between its Begin and End.
    bool IsRecording() const { return m_nDepth > 0; }

    // Undo or redo of a step: its change is swapped into the newest state,
    // which the system then takes.
    void Apply(CSystemChange& change);
    const CSystemSnapshot& Newest() const { return *m_pNewest; }

    // What a fault does: debug builds of the program stop with the text;
    // tests fail the running test. Returns the handler it replaces.
    static FFault SetFaultHandler(FFault fnFault);

private:
    void CheckUnchanged(const char* szWhen);

    CSystem& m_sys;
    FStepSink m_fnSink;
    std::unique_ptr<CSystemSnapshot> m_pNewest;
    std::unique_ptr<CSystemSnapshot> m_pNow;
    int m_nDepth = 0;
};

// One command's step: begun on construction, ended with its name on
// destruction. Without a history (a command run without a window) it does
// nothing.
class CHistoryStep {
public:
    CHistoryStep(CSystemHistory* pHistory, std::function<std::string()> fnName);
    CHistoryStep(CSystemHistory* pHistory, std::string strName);
    ~CHistoryStep();
    CHistoryStep(const CHistoryStep&) = delete;
    CHistoryStep& operator=(const CHistoryStep&) = delete;

private:
    CSystemHistory* m_pHistory;
    std::function<std::string()> m_fnName;
};
