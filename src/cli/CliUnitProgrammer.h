#pragma once

#include "cli/CliLink.h"
#include "cli/CliOptions.h"
#include "cli/CliUnitRow.h"

#include <atomic>
#include <chrono>
#include <string>

class CCliShell;
class CSystem;

// Told how programming a unit goes, on the thread that programs it.
class CCliUnitListener {
public:
    virtual ~CCliUnitListener() = default;
    // "opening", "transfer", "verify".
    virtual void OnPhase(const char* szPhase) = 0;
    virtual void OnFrames(int nDone, int nTotal, std::chrono::milliseconds timeLeft) = 0;
};

// What every unit on a port gets.
struct CCliUnitJob {
    // The line: one device and the time-out.
    CCliRequest request;
    // The system in its text form, read into each unit's own record.
    std::string strSystemText;
    std::string strFileName;
    std::string strSha256;
    std::string strLaunchDir;
    bool bVerify = true;
};

// Programs the unit on one port: the window's SYSTEM transfer, then, if
// asked, the reads of a verify and the comparison, each over the unit's own
// record, protocol object and serial control, so nothing of it is shared
// with another port. Everything it would tell goes into the row.
class CCliUnitProgrammer {
public:
    CCliUnitProgrammer(const CCliUnitJob& job, const std::atomic<bool>& bStop,
                       CCliUnitListener& listener)
        : m_job(job), m_bStop(bStop), m_listener(listener) {}

    CCliUnitRow Program();

private:
    void Run(CCliShell& shell, CCliUnitRow& row);
    // False, with the row's result set, when the line ended early.
    bool LineHeld(CCliLink& link, CCliUnitRow& row);
    void Verify(CSystem& system, CCliLink& link, CCliShell& shell, CCliUnitRow& row);

    const CCliUnitJob& m_job;
    const std::atomic<bool>& m_bStop;
    CCliUnitListener& m_listener;
};
