#pragma once

#include "cli/CliController.h"
#include "cli/CliOptions.h"

#include <array>
#include <optional>
#include <ostream>
#include <string>

class CCliOffline;
class CCliProgress;
class CCliShell;
class CRecorder;

// corvel-cli record and why: a recording of the loops' status lines made
// from the command line, and the explanation of a channel at an instant of
// one.
class CCliRecord {
public:
    CCliRecord(const CCliRequest& request, CCliShell& shell, CCliOffline& files,
               CCliProgress& progress, std::ostream& out,
               CCliController::ErrorSourceFactory fnErrorSource = {})
        : m_request(request), m_shell(shell), m_files(files), m_progress(progress), m_out(out),
          m_fnErrorSource(std::move(fnErrorSource)) {}

    int Record();
    int Why();

    // "90", "90s", "10m", "8h" in seconds; no value for anything else.
    static std::optional<long> ParseDuration(const std::string& strText);
    // "0,1,2": loops 0 to 5, each once; no value for anything else.
    static std::optional<std::array<bool, 6>> ParseLoops(const std::string& strText);

private:
    // Records until the duration ends (none: no end), a signal comes or the
    // port is lost.
    void RecordUntilDone(CRecorder& recorder, class CCliLink& link,
                         std::optional<long> nDurationSeconds);
    void PrintSummary(const CRecorder& recorder) const;

    const CCliRequest& m_request;
    CCliShell& m_shell;
    CCliOffline& m_files;
    CCliProgress& m_progress;
    std::ostream& m_out;
    CCliController::ErrorSourceFactory m_fnErrorSource;
};
