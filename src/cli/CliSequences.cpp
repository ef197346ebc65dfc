/*
 * Thin wrappers that run the window's controller sequences for the command line. Transfer and Read
 * each build a CCliTransferHost over the protocol object and the system for the command object to
 * use. Transfer hands back the texts the command collected along with the host's count of steps
 * that were not acknowledged, and ReportTransfer prints those on the shell's error stream.
 */
#include "cli/CliSequences.h"

#include "cli/CliShell.h"
#include "cli/CliTransferHost.h"
#include "link/ControllerProtocol.h"
#include "link/TransferCommands.h"
#include "model/System.h"

namespace CliSequences {

void OpeningQueries(CControllerProtocol& comm) {
    // The module link is queried before and after LinkDelay, in this order.
    comm.QueryModuleLink();
    comm.LinkDelay();
    comm.QueryModuleLink();
}

int Transfer(CSystem& system, CControllerProtocol& comm, CCliShell& shell,
             std::vector<std::string>& astrUnsent, std::vector<std::string>& astrNearest) {
    CCliTransferHost host(comm, system);
    CTransferCommands commands(system, comm, shell, host);
    commands.OnTransfer();
    astrUnsent = commands.UnsentTexts();
    astrNearest = commands.NearestTexts();
    // The error count comes from the host, not from the command object.
    return host.TransmitErrors();
}

void ReportTransfer(CCliShell& shell, int nErrors, const std::vector<std::string>& astrUnsent,
                    const std::vector<std::string>& astrNearest) {
    // Nearest-count texts are printed even when every step was acknowledged.
    for (const std::string& strNearest : astrNearest)
        shell.Error(strNearest);
    if (nErrors == 0)
        return;
    shell.Error("the DVX CPU did not acknowledge " + std::to_string(nErrors) +
                (nErrors == 1 ? " step" : " steps") + " of the transfer");
    for (const std::string& strUnsent : astrUnsent) {
        // Empty texts are skipped, so an entry that left nothing out prints no line.
        if (!strUnsent.empty())
            shell.Error(strUnsent);
    }
}

CCompareCommand::ERead Read(CSystem& system, CControllerProtocol& comm, CCliShell& shell,
                            CSystem& target) {
    // The host works over system, while the read fills target.
    CCliTransferHost host(comm, system);
    return CCompareCommand(system, comm, shell, host).ReadController(target);
}

} // namespace CliSequences
