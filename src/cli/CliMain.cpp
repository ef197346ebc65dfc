/*
 * Parses the arguments into a request and answers help and version without touching any file. It
 * then builds the shell, the file commands, the progress line, the recording commands and the
 * controller commands, and dispatches on the command name. The chosen command's exit status is
 * returned as it stands.
 */
#include "cli/CliMain.h"

#include "cli/CliController.h"
#include "cli/CliOffline.h"
#include "cli/CliOptions.h"
#include "cli/CliProgress.h"
#include "cli/CliRecord.h"
#include "cli/CliShell.h"

#include <filesystem>

namespace CliMain {

int Run(const std::vector<std::string>& astrArgs, std::ostream& out, std::ostream& err,
        bool bErrIsTerminal, CCliController::ErrorSourceFactory fnErrorSource) {
    CCliShell shell(err);
    CCliRequest request;
    std::string strError;
    // A parse failure prints its message and returns kExitUsage before anything else is built.
    if (!CliOptions::Parse(astrArgs, request, strError)) {
        shell.Error(strError);
        return kExitUsage;
    }
    if (request.bHelp) {
        out << CliOptions::HelpText(request.strCommand);
        return kExitOk;
    }
    if (request.bVersion) {
        out << CliOptions::VersionText();
        return kExitOk;
    }
    std::error_code error;
    // With an error_code, current_path does not throw; if it fails, the launch folder is left as
    // an empty string.
    std::string strLaunchDir = std::filesystem::current_path(error).string();
    CCliOffline files(shell, out, strLaunchDir);
    CCliProgress progress(err, bErrIsTerminal, request.bQuiet);
    // The recording commands are built before the controller takes fnErrorSource by move, so they
    // get the factory before it is moved from.
    CCliRecord recording(request, shell, files, progress, out, fnErrorSource);
    CCliController controller(request, shell, files, progress, std::move(fnErrorSource));
    const std::string& strCommand = request.strCommand;
    if (strCommand == "show")
        return files.Show(request);
    if (strCommand == "listing")
        return files.Listing(request);
    if (strCommand == "convert")
        return files.Convert(request);
    if (strCommand == "document")
        return files.Document(request);
    if (strCommand == "check")
        return files.Check(request);
    if (strCommand == "diff")
        return files.Diff(request);
    if (strCommand == "transfer")
        return controller.Transfer();
    if (strCommand == "record")
        return recording.Record();
    if (strCommand == "why")
        return recording.Why();
    if (strCommand == "retrieve")
        return controller.Retrieve();
    // Every command name not matched above, "find" included, runs Verify.
    return controller.Verify();
}

} // namespace CliMain
