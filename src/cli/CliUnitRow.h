#pragma once

#include <string>
#include <vector>

// How programming one unit ended, in the words of the report.
enum class ECliUnitResult {
    Ok,
    VerifyDiffers,
    NotAcknowledged,
    LineLost,
    TimeOut,
    CannotOpen,
    Interrupted,
};

// One unit programmed on one port: a row of the report.
struct CCliUnitRow {
    // How many differences a row names; the count says how many there were.
    static constexpr std::size_t kFirstDifferences = 3;

    // UTC, as "2024-03-05T14:07:31Z".
    std::string strStart;
    std::string strPort;
    std::string strFile;
    std::string strSha256;
    int nFrames = 0;
    double dSeconds = 0;
    ECliUnitResult result = ECliUnitResult::Ok;
    int nDifferences = 0;
    // "ITEM: LEFT | RIGHT", as UTF-8.
    std::vector<std::string> astrFirstDifferences;
    // What went wrong, in corvel-cli's words; empty for a unit that is ok.
    std::string strDetail;

    static const char* ResultName(ECliUnitResult result);
    // Tenths of a second ("63.2"), with a point whatever the locale says.
    static long long Tenths(double dSeconds);
    static std::string SecondsText(double dSeconds);
    // Whether the unit failed on the line or was cut short, rather than
    // holding something else than it was sent.
    static bool IsNotProgrammed(ECliUnitResult result);
};
