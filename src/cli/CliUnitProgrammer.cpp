/*
 * Programs one unit and fills its report row. Program times the run and captures everything the
 * shell says. Run reads the system text into a fresh record, opens the line and transfers. Verify
 * reads the unit back into a second record and compares the two. LineHeld is checked after each
 * step on the line, so a cut or lost line ends the run with its own result, and the row's frame
 * count is refreshed after each step.
 */
#include "cli/CliUnitProgrammer.h"

#include "cli/CliSequences.h"
#include "cli/CliShell.h"
#include "model/CodePage.h"
#include "model/System.h"
#include "model/SystemDiff.h"
#include "model/SystemJsonReader.h"

#include <ctime>
#include <sstream>

namespace {

std::string UtcNow() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    // The reentrant form writes into the local tm rather than into a shared one.
    gmtime_r(&now, &utc);
    char szText[32];
    std::strftime(szText, sizeof szText, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return szText;
}

// The shell's lines without the program's name, joined into one text.
std::string Detail(const std::string& strSaid) {
    // Lines that start with the program's prefix lose it, and other lines stay whole: "<kProgram>:
    // Port busy" then "no answer" give "Port busy; no answer". Nothing said gives an empty detail.
    const std::string strPrefix = std::string(CliOptions::kProgram) + ": ";
    std::istringstream lines(strSaid);
    std::string strDetail;
    for (std::string strLine; std::getline(lines, strLine);) {
        if (strLine.rfind(strPrefix, 0) == 0)
            strLine.erase(0, strPrefix.size());
        strDetail += (strDetail.empty() ? "" : "; ") + strLine;
    }
    return strDetail;
}

// A line cut off in mid-answer counts as a time-out. A lost line and, by falling through the
// switch, None both give LineLost.
ECliUnitResult ResultOf(CCliLink::EProblem problem) {
    switch (problem) {
    case CCliLink::EProblem::CannotOpen:
        return ECliUnitResult::CannotOpen;
    case CCliLink::EProblem::TimedOut:
    case CCliLink::EProblem::PartialLine:
        return ECliUnitResult::TimeOut;
    case CCliLink::EProblem::Cut:
        return ECliUnitResult::Interrupted;
    case CCliLink::EProblem::Lost:
    case CCliLink::EProblem::None:
        break;
    }
    return ECliUnitResult::LineLost;
}

std::string DifferenceText(const CSystemDifference& diff) {
    return CodePage::ToUtf8(diff.strItem) + ": " + CodePage::ToUtf8(diff.strLeft) + " | " +
           CodePage::ToUtf8(diff.strRight);
}

} // namespace

CCliUnitRow CCliUnitProgrammer::Program() {
    CCliUnitRow row;
    row.strStart = UtcNow();
    row.strPort = m_job.request.strDevice;
    row.strFile = m_job.strFileName;
    row.strSha256 = m_job.strSha256;
    // A steady clock is used for the duration, so a change of the wall clock during the run does
    // not skew dSeconds.
    const auto start = std::chrono::steady_clock::now();
    std::ostringstream said;
    CCliShell shell(said);
    Run(shell, row);
    row.dSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    row.strDetail = Detail(said.str());
    return row;
}

// The text was written from a record, so it reads back whole.
void CCliUnitProgrammer::Run(CCliShell& shell, CCliUnitRow& row) {
    CSystem system(shell, CSystem::CScratch{}, m_job.strLaunchDir);
    std::string strError;
    CSystemJsonReader::Read(m_job.strSystemText, system, strError);
    CCliLink link(system, shell, m_job.request,
                  [this](int nDone, int nTotal, std::chrono::milliseconds timeLeft) {
                      m_listener.OnFrames(nDone, nTotal, timeLeft);
                  });
    link.SetStopFlag(&m_bStop);
    m_listener.OnPhase("opening");
    // A stop that was already asked for skips opening. One that came during opening reports the
    // run as interrupted, not as the link's problem.
    const bool bOpen = !m_bStop && link.Open();
    // Recorded even when opening fails, as the opening may already have sent frames.
    row.nFrames = link.FramesSent();
    if (!bOpen) {
        row.result = m_bStop ? ECliUnitResult::Interrupted : ResultOf(link.Problem());
        return;
    }
    shell.SetEcho(false);
    m_listener.OnPhase("transfer");
    std::vector<std::string> astrUnsent;
    std::vector<std::string> astrNearest;
    const int nErrors = CliSequences::Transfer(system, link.Comm(), shell, astrUnsent, astrNearest);
    row.nFrames = link.FramesSent();
    // Checked before reporting, so a broken line is told as such rather than as frames not
    // acknowledged.
    if (!LineHeld(link, row))
        return;
    CliSequences::ReportTransfer(shell, nErrors, astrUnsent, astrNearest);
    // Any unacknowledged frame ends the run before a verify. With none, the result stays Ok unless
    // Verify changes it.
    if (nErrors > 0) {
        row.result = ECliUnitResult::NotAcknowledged;
        return;
    }
    if (m_job.bVerify)
        Verify(system, link, shell, row);
}

bool CCliUnitProgrammer::LineHeld(CCliLink& link, CCliUnitRow& row) {
    const CCliLink::EProblem problem = link.Problem();
    if (problem == CCliLink::EProblem::None)
        return true;
    link.ReportProblem();
    row.result = ResultOf(problem);
    return false;
}

// A read that did not come back whole compares nothing: the unit is told as
// not acknowledged, as its answers were not what the frames asked for.
void CCliUnitProgrammer::Verify(CSystem& system, CCliLink& link, CCliShell& shell,
                                CCliUnitRow& row) {
    m_listener.OnPhase("verify");
    // The unit hears what a verify of its own would send, the queries of
    // opening its port included.
    CliSequences::OpeningQueries(link.Comm());
    // A second record holds what the unit reports, kept apart from the system that was sent.
    CSystem controller(shell, CSystem::CScratch{}, m_job.strLaunchDir);
    const CCompareCommand::ERead read = CliSequences::Read(system, link.Comm(), shell, controller);
    row.nFrames = link.FramesSent();
    if (!LineHeld(link, row))
        return;
    if (read != CCompareCommand::ERead::Complete) {
        row.result = ECliUnitResult::NotAcknowledged;
        shell.Error(CliSequences::kDamagedReadText);
        return;
    }
    const auto aDiffs = CSystemDiff::Compare(system, controller, CSystemDiff::EScope::Controller);
    row.nDifferences = CSystemDiff::CountDifferences(aDiffs);
    for (const CSystemDifference& diff : aDiffs) {
        // Only non-information entries are named, at most kFirstDifferences of them: with five
        // such entries three are named, while nDifferences keeps the count that CountDifferences
        // gives.
        if (!diff.bInformation && row.astrFirstDifferences.size() < CCliUnitRow::kFirstDifferences)
            row.astrFirstDifferences.push_back(DifferenceText(diff));
    }
    // No differences leave the result as Ok.
    if (row.nDifferences > 0)
        row.result = ECliUnitResult::VerifyDiffers;
}
