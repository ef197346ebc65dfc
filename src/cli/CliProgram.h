#pragma once

#include "cli/CliPortWorker.h"
#include "cli/CliProgramBoard.h"
#include "cli/CliProgramReport.h"

#include <atomic>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

class CCliOffline;
class CCliShell;
class CSystem;
struct CCliRequest;

// corvel-cli program: one system into the controllers on many ports at
// once. Each port has a worker of its own; this side shows their progress,
// prints a line for every unit as it ends, writes the report and works out
// the exit status. SIGINT and SIGTERM stop every port cleanly: a unit in
// progress ends as interrupted and the report stays whole.
class CCliProgram : public CCliPortEvents {
public:
    CCliProgram(const CCliRequest& request, CCliShell& shell, CCliOffline& files, std::ostream& out,
                std::ostream& err, bool bErrIsTerminal);

    int Run();

    void OnPhase(int nPort, const std::string& strPhase) override;
    void OnFrames(int nPort, int nDone, int nTotal, std::chrono::milliseconds timeLeft) override;
    void OnUnitEnded(int nPort, const CCliUnitRow& row) override;

    // "/dev/ttyUSB0: ok, 2311 frames in 63.2 s"
    static std::string ResultLine(const CCliUnitRow& row);

private:
    // The device of each port, as the line will open it; false, with the
    // reason told, when two name the same device.
    bool ResolvePorts();
    // False, with the errors listed, when the check finds errors and the
    // run is not forced.
    bool PassesCheck(CSystem& system);
    bool StartReport();
    void RunWorkers(const CCliUnitJob& job);
    int ExitStatus() const;

    const CCliRequest& m_request;
    CCliShell& m_shell;
    CCliOffline& m_files;
    std::ostream& m_out;
    CCliProgramBoard m_board;
    std::vector<std::string> m_astrDevices;
    std::optional<CCliProgramReport> m_report;
    bool m_bReportFailed = false;
    // What the units so far came to, for the exit status.
    bool m_bNotProgrammed = false;
    bool m_bDiffers = false;
    std::atomic<bool> m_bStop{false};
    std::vector<std::unique_ptr<CCliPortWorker>> m_apWorkers;
};
