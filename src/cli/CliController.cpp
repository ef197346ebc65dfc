/*
 * Runs the commands that talk to the controller over a serial line. Transfer sends a system file,
 * retrieve reads the controller into a new record and writes it to a file, and verify reads the
 * controller and compares it with a file. Each opens a CCliLink for the length of its sequence,
 * turns echo off while the sequence runs, and finishes the progress line. It then lets the link
 * print any cut, time-out or lost device before it reports the sequence's own result.
 * ReadController is the read path that retrieve and verify share, and it turns the read's outcome
 * into an exit status.
 */
#include "cli/CliController.h"

#include "cli/CliLink.h"
#include "cli/CliOffline.h"
#include "cli/CliProgress.h"
#include "cli/CliSequences.h"
#include "cli/CliShell.h"
#include "model/System.h"

int CCliController::Transfer() {
    // The file is read before any port is opened, so a bad file returns kExitFile without touching
    // the line.
    auto pSystem = m_files.ReadSystem(m_request.astrFiles[0]);
    if (!pSystem)
        return kExitFile;
    m_progress.Start("transfer");
    CCliLink link(*pSystem, m_shell, m_request, m_progress.Shown(), ErrorSource());
    if (!link.Open())
        return kExitController;
    m_shell.SetEcho(false);
    std::vector<std::string> astrUnsent;
    std::vector<std::string> astrNearest;
    // The sequence fills astrUnsent and astrNearest and returns the number of errors; they are
    // printed only once the link has no problem to report.
    int nErrors = CliSequences::Transfer(*pSystem, link.Comm(), m_shell, astrUnsent, astrNearest);
    m_progress.Finish();
    // A link problem takes priority over the transfer's own count: its line is printed, the
    // transfer summary is skipped and the status is kExitController.
    if (link.ReportProblem())
        return kExitController;
    CliSequences::ReportTransfer(m_shell, nErrors, astrUnsent, astrNearest);
    return nErrors > 0 ? kExitController : kExitOk;
}

// Nothing is written unless every answer arrived whole.
int CCliController::Retrieve() {
    // Retrieve has no file to read, so the link works on a default record and the controller's
    // answers go into a second default record.
    auto pRecord = m_files.NewSystem();
    auto pController = m_files.NewSystem();
    if (int nExit = ReadController("retrieve", *pRecord, *pController); nExit != kExitOk)
        return nExit;
    m_shell.SetEcho(true);
    // Only a Complete read gets this far, so the file is never written from a partial or damaged
    // read.
    return m_files.WriteSystem(*pController, m_request.astrFiles[0]) ? kExitOk : kExitFile;
}

// A verify whose reads failed says so and never reports differences.
int CCliController::Verify() {
    auto pSystem = m_files.ReadSystem(m_request.astrFiles[0]);
    if (!pSystem)
        return kExitFile;
    auto pController = m_files.NewSystem();
    // The file's record drives the link while the answers go into a separate record, so Compare
    // sees the file and the controller side by side.
    if (int nExit = ReadController("verify", *pSystem, *pController); nExit != kExitOk)
        return nExit;
    return m_files.PrintDifferences(
        CSystemDiff::Compare(*pSystem, *pController, CSystemDiff::EScope::Controller),
        m_request.bJson);
}

int CCliController::ReadController(const char* szWhat, CSystem& record, CSystem& target) {
    m_progress.Start(szWhat);
    CCliLink link(record, m_shell, m_request, m_progress.Shown(), ErrorSource());
    if (!link.Open())
        return kExitController;
    m_shell.SetEcho(false);
    const CCompareCommand::ERead read = CliSequences::Read(record, link.Comm(), m_shell, target);
    m_progress.Finish();
    if (link.ReportProblem())
        return kExitController;
    // Only Complete succeeds. Interrupted and Damaged each print their own line and then end in
    // kExitController.
    switch (read) {
    case CCompareCommand::ERead::Complete:
        return kExitOk;
    case CCompareCommand::ERead::Interrupted:
        m_shell.Error("the system could not be read completely from the DVX CPU");
        break;
    case CCompareCommand::ERead::Damaged:
        m_shell.Error(CliSequences::kDamagedReadText);
        break;
    }
    return kExitController;
}
