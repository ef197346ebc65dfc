// corvel-cli program against dvxsim paced like the real 9600-baud line: one
// port alone, then four ports at once, in the same run, each unit getting
// the fully populated system (every equation of loops 0 to 3, every label
// custom, every timer, sleep mode and high speed pair set) and its
// read-back. The program runs as a script would run it; its processor time
// comes from the kernel's account of the child.
//
// Prints, for each run, the wall time, corvel-cli's processor time and its
// share of one core, and its wake-ups; then how the four-port time compares
// with the one-port time. "--no-verify" leaves the read-backs out.

#include "BenchSupport.h"

#include "dvxsim/DvxSimProcess.h"
#include "link/FullSystem.h"
#include "model/System.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using SteadyClock = std::chrono::steady_clock;

struct CRun {
    double dWall = 0;
    double dCpu = 0;
    long nWakes = 0;
    int nExit = -1;
};

double Seconds(const timeval& t) { return t.tv_sec + t.tv_usec * 1e-6; }

CRun RunProgram(const std::vector<std::string>& astrArgs) {
    std::vector<std::string> astrArgv = {CORVEL_CLI_PATH, "program"};
    astrArgv.insert(astrArgv.end(), astrArgs.begin(), astrArgs.end());
    std::vector<char*> apArgv;
    for (std::string& strArg : astrArgv)
        apArgv.push_back(strArg.data());
    apArgv.push_back(nullptr);
    CRun run;
    const auto start = SteadyClock::now();
    const pid_t nPid = fork();
    if (nPid == 0) {
        execv(apArgv[0], apArgv.data());
        _exit(127);
    }
    int nStatus = 0;
    rusage usage{};
    wait4(nPid, &nStatus, 0, &usage);
    run.dWall = std::chrono::duration<double>(SteadyClock::now() - start).count();
    run.dCpu = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
    run.nWakes = usage.ru_nvcsw;
    run.nExit = WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1;
    return run;
}

void Print(const char* szName, const CRun& run) {
    std::printf("%-12s wall %7.1f s   corvel-cli cpu %6.2f s (%5.2f %% of a core)   "
                "wake-ups %7ld   exit %d\n",
                szName, run.dWall, run.dCpu, 100 * run.dCpu / run.dWall, run.nWakes, run.nExit);
}

} // namespace

int main(int argc, char* argv[]) {
    const bool bNoVerify = argc > 1 && std::strcmp(argv[1], "--no-verify") == 0;
    const auto dir = std::filesystem::temp_directory_path() /
                     ("corvel-bench-program-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    CBenchShell shell(EBoxAnswer::Ok);
    CSystem system(shell, CSystem::CScratch{}, dir.string());
    FillSystem(system);
    const std::string strFile = (dir / "FULL.DVX").string();
    if (!system.SaveSystemFile(strFile)) {
        std::fprintf(stderr, "could not write %s\n", strFile.c_str());
        return 1;
    }
    std::vector<std::unique_ptr<CDvxSimProcess>> apSims;
    std::vector<std::string> astrLinks;
    for (int i = 0; i < 5; ++i) {
        astrLinks.push_back((dir / ("dvx-com" + std::to_string(i + 1))).string());
        apSims.push_back(std::make_unique<CDvxSimProcess>(
            astrLinks.back(), std::vector<std::string>{"--baud", "9600"}, false));
        if (!apSims.back()->IsStarted()) {
            std::fprintf(stderr, "dvxsim did not start\n");
            return 1;
        }
    }
    // The full system has errors the check finds: it is sent as it is.
    std::vector<std::string> astrCommon = {strFile, "--force", "--quiet"};
    if (bNoVerify)
        astrCommon.push_back("--no-verify");
    std::printf("corvel-cli program, full system, dvxsim at 9600 baud%s\n",
                bNoVerify ? ", no read-back" : ", with read-back");
    std::vector<std::string> astrOne = astrCommon;
    astrOne.insert(astrOne.end(), {"--device", astrLinks[0]});
    const CRun one = RunProgram(astrOne);
    Print("one port", one);
    std::vector<std::string> astrFour = astrCommon;
    for (int i = 1; i < 5; ++i)
        astrFour.insert(astrFour.end(), {"--device", astrLinks[i]});
    const CRun four = RunProgram(astrFour);
    Print("four ports", four);
    std::printf("four ports take %.3f x the time of one\n", four.dWall / one.dWall);
    apSims.clear();
    std::filesystem::remove_all(dir);
    return 0;
}
