/*
 * Runs the program command. Run resolves and deduplicates the devices, reads the system, refuses
 * it on check errors unless --force is given, and opens the report. RunWorkers then starts one
 * CCliPortWorker per device and spins a local event loop until every worker has finished. The
 * workers' news arrives on this thread through the CCliPortEvents methods, which update the
 * progress board, add report rows and print one result line per unit. The flags those methods set
 * decide the exit status.
 */
#include "cli/CliProgram.h"

#include "cli/CliOffline.h"
#include "cli/CliShell.h"
#include "cli/CliStopSignals.h"
#include "controls/SerialControl.h"
#include "diagnostics/SystemDigest.h"
#include "model/System.h"
#include "model/SystemJsonWriter.h"

#include <QEventLoop>
#include <QFileInfo>

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

namespace {

std::string Utf8(const QString& strText) { return strText.toUtf8().toStdString(); }

// The columns of the terminal the error stream goes to; 0 when unknown.
std::size_t TerminalWidth(bool bTerminal) {
    winsize size{};
    // Returns 0 when the error stream is not a terminal or its size cannot be read.
    if (!bTerminal || ioctl(STDERR_FILENO, TIOCGWINSZ, &size) != 0)
        return 0;
    return size.ws_col;
}

// Two names for one device (a link and its target, a relative and an
// absolute path) are the same device.
QString SameDeviceKey(const QString& strDevice) {
    const QString strPath = CSerialControl::DevicePath(strDevice);
    // Qt returns an empty canonical path for a file that does not exist, so the key then falls
    // back to the device path as given.
    const QString strTarget = QFileInfo(strPath).canonicalFilePath();
    return strTarget.isEmpty() ? strPath : strTarget;
}

} // namespace

CCliProgram::CCliProgram(const CCliRequest& request, CCliShell& shell, CCliOffline& files,
                         std::ostream& out, std::ostream& err, bool bErrIsTerminal)
    : m_request(request), m_shell(shell), m_files(files), m_out(out),
      m_board(err, bErrIsTerminal, request.bQuiet, TerminalWidth(bErrIsTerminal)) {}

int CCliProgram::Run() {
    if (!ResolvePorts())
        return kExitUsage;
    auto pSystem = m_files.ReadSystem(m_request.astrFiles[0]);
    if (!pSystem)
        return kExitFile;
    if (!PassesCheck(*pSystem))
        return kExitFindings;
    if (!StartReport())
        return kExitFile;
    CCliUnitJob job;
    job.request.nTimeoutSeconds = m_request.nTimeoutSeconds;
    // The JSON text is what gets sent and hashed, so the report's SHA-256 identifies the system
    // content independently of the file format it was read from.
    job.strSystemText = CSystemJsonWriter::Write(*pSystem);
    job.strSha256 = Sha256Hex(job.strSystemText);
    job.strFileName = std::filesystem::path(m_request.astrFiles[0]).filename().string();
    std::error_code error;
    // The error_code overload does not throw; on failure the launch directory is left empty.
    job.strLaunchDir = std::filesystem::current_path(error).string();
    job.bVerify = !m_request.bNoVerify;
    RunWorkers(job);
    return ExitStatus();
}

bool CCliProgram::ResolvePorts() {
    std::vector<QString> astrKeys;
    for (const CCliPort& port : m_request.aPorts) {
        // A port number is turned into its device name; a device is taken as typed, in the local
        // 8-bit encoding.
        const QString strDevice = port.strDevice.empty()
                                      ? CSerialControl::DeviceName(static_cast<short>(port.nPort))
                                      : QString::fromLocal8Bit(port.strDevice.c_str());
        const QString strKey = SameDeviceKey(strDevice);
        // A device and a link to it count as the same device, so giving both is refused before
        // anything is sent.
        if (std::find(astrKeys.begin(), astrKeys.end(), strKey) != astrKeys.end()) {
            m_shell.Error("the device " + Utf8(strDevice) + " is given twice");
            return false;
        }
        astrKeys.push_back(strKey);
        m_astrDevices.push_back(strDevice.toLocal8Bit().toStdString());
    }
    return true;
}

bool CCliProgram::PassesCheck(CSystem& system) {
    int nErrors = 0;
    // Only errors count. With --force they are neither printed nor counted against the run, and
    // warnings never stop programming.
    for (const CSystemFinding& finding : m_files.CheckSystem(system)) {
        if (finding.severity != CSystemFinding::ESeverity::Error)
            continue;
        ++nErrors;
        if (!m_request.bForce)
            m_out << CCliOffline::FindingLine(finding) << "\n";
    }
    m_out << std::flush;
    if (nErrors == 0 || m_request.bForce)
        return true;
    m_shell.Error("the check finds " + std::to_string(nErrors) +
                  (nErrors == 1 ? " error" : " errors") +
                  " in the system; nothing was programmed (--force programs it anyway)");
    return false;
}

bool CCliProgram::StartReport() {
    if (m_request.strReport.empty())
        return true;
    m_report.emplace(m_files.OutputPath(m_request.strReport));
    std::error_code error;
    if (m_report->Start(error))
        return true;
    m_shell.Error("could not write " + m_request.strReport + (error ? ": " + error.message() : ""));
    return false;
}

void CCliProgram::RunWorkers(const CCliUnitJob& job) {
    // The context object lives on this thread, so each worker's queued calls and finished signals
    // run inside loop.exec below.
    QObject context;
    QEventLoop loop;
    // Counted down by each finished signal; the last one ends the loop.
    std::size_t nRunning = m_astrDevices.size();
    for (std::size_t i = 0; i < m_astrDevices.size(); ++i) {
        m_board.AddPort(m_astrDevices[i]);
        CCliUnitJob portJob = job;
        portJob.request.strDevice = m_astrDevices[i];
        m_apWorkers.push_back(std::make_unique<CCliPortWorker>(
            static_cast<int>(i), std::move(portJob), m_request.bWait, m_bStop, &context, *this));
        QObject::connect(m_apWorkers.back().get(), &QThread::finished, &context, [&] {
            if (--nRunning == 0)
                loop.quit();
        });
    }
    // Installed before any worker starts. A signal only sets the flag, which every worker polls.
    CCliStopSignals stopSignals([this] { m_bStop = true; });
    m_board.Redraw();
    for (auto& pWorker : m_apWorkers)
        pWorker->start();
    loop.exec();
    // finished can be emitted before the thread has fully returned, so each worker is joined
    // before it is destroyed.
    for (auto& pWorker : m_apWorkers)
        pWorker->wait();
    m_apWorkers.clear();
}

void CCliProgram::OnPhase(int nPort, const std::string& strPhase) {
    m_board.SetPhase(nPort, strPhase);
}

void CCliProgram::OnFrames(int nPort, int nDone, int nTotal, std::chrono::milliseconds timeLeft) {
    m_board.SetFrames(nPort, nDone, nTotal, timeLeft);
}

void CCliProgram::OnUnitEnded(int nPort, const CCliUnitRow& row) {
    // Each flag only ever goes from false to true, so one failing unit marks the whole run.
    m_bNotProgrammed = m_bNotProgrammed || CCliUnitRow::IsNotProgrammed(row.result);
    m_bDiffers = m_bDiffers || row.result == ECliUnitResult::VerifyDiffers;
    // The board is hidden before the result line is printed, so the progress lines and the results
    // do not mix on the terminal.
    m_board.Hide();
    std::error_code error;
    // Only the first failure to write a row is reported; later rows are still attempted.
    if (m_report && !m_report->Add(row, error) && !m_bReportFailed) {
        m_bReportFailed = true;
        m_shell.Error("could not write " + m_request.strReport +
                      (error ? ": " + error.message() : ""));
    }
    m_out << ResultLine(row) << "\n" << std::flush;
    m_board.SetResult(nPort, CCliUnitRow::ResultName(row.result));
}

std::string CCliProgram::ResultLine(const CCliUnitRow& row) {
    std::string strLine = row.strPort + ": " + CCliUnitRow::ResultName(row.result) + ", " +
                          std::to_string(row.nFrames) + " frames in " +
                          CCliUnitRow::SecondsText(row.dSeconds) + " s";
    if (row.nDifferences > 0)
        strLine += ", " + std::to_string(row.nDifferences) +
                   (row.nDifferences == 1 ? " difference" : " differences");
    for (const std::string& strDiff : row.astrFirstDifferences)
        strLine += "; " + strDiff;
    if (!row.strDetail.empty())
        strLine += "; " + row.strDetail;
    return strLine;
}

// A unit not programmed outweighs a unit that holds something else.
int CCliProgram::ExitStatus() const {
    // For example, one unit that loses its line and another that differs give 4. A report that
    // failed while every unit was ok gives 3.
    if (m_bNotProgrammed)
        return kExitController;
    if (m_bReportFailed)
        return kExitFile;
    return m_bDiffers ? kExitDifferences : kExitOk;
}
