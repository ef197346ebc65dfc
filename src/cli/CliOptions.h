#pragma once

#include <string>
#include <vector>

// One serial line named on the command line: a port number or a device.
struct CCliPort {
    int nPort = 0;
    std::string strDevice;
};

// What corvel-cli is asked to do, read from its arguments.
struct CCliRequest {
    std::string strCommand;
    std::vector<std::string> astrFiles;
    std::string strOutput;
    int nPort = 0;
    std::string strDevice;
    // Every --port and --device in the order given; the commands that talk
    // to one controller take the only one, which nPort or strDevice holds.
    std::vector<CCliPort> aPorts;
    int nTimeoutSeconds = 5;
    // The options of program.
    std::string strReport;
    bool bNoVerify = false;
    bool bWait = false;
    bool bForce = false;
    // record: the loops ("0,1,2"), the system that names the channels and
    // how long to record ("90", "90s", "10m", "8h"), as typed.
    std::string strLoops;
    std::string strSystem;
    std::string strDuration;
    // why: the instant, seconds from the start or a clock time.
    std::string strAt;
    bool bJson = false;
    bool bQuiet = false;
    bool bHelp = false;
    bool bVersion = false;
};

// The exit statuses scripts rely on.
enum ECliExit : int {
    kExitOk = 0,
    kExitDifferences = 1,
    kExitFindings = 1,
    kExitNothingFound = 1,
    kExitUsage = 2,
    kExitFile = 3,
    kExitController = 4,
};

namespace CliOptions {

constexpr const char* kProgram = "corvel-cli";

// False with the reason in strError when the arguments are not a valid
// request; --help and --version are valid with or without a command.
bool Parse(const std::vector<std::string>& astrArgs, CCliRequest& request, std::string& strError);

// The program's help, or a command's when one is named.
std::string HelpText(const std::string& strCommand);
std::string VersionText();

// Whether the command talks to the controller.
bool IsControllerCommand(const std::string& strCommand);

} // namespace CliOptions
