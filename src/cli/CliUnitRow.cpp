/*
 * Turns a unit's result and duration into the report's text.
 */
#include "cli/CliUnitRow.h"

#include <cmath>

const char* CCliUnitRow::ResultName(ECliUnitResult result) {
    switch (result) {
    case ECliUnitResult::Ok:
        return "ok";
    case ECliUnitResult::VerifyDiffers:
        return "verify-differs";
    case ECliUnitResult::NotAcknowledged:
        return "not-acknowledged";
    case ECliUnitResult::LineLost:
        return "line-lost";
    case ECliUnitResult::TimeOut:
        return "time-out";
    case ECliUnitResult::CannotOpen:
        return "cannot-open";
    case ECliUnitResult::Interrupted:
        return "interrupted";
    }
    // A value outside the enum gives an empty name.
    return "";
}

bool CCliUnitRow::IsNotProgrammed(ECliUnitResult result) {
    // Only Ok and VerifyDiffers count as programmed: both follow a transfer the unit acknowledged.
    return result != ECliUnitResult::Ok && result != ECliUnitResult::VerifyDiffers;
}

long long CCliUnitRow::Tenths(double dSeconds) { return std::llround(dSeconds * 10); }

std::string CCliUnitRow::SecondsText(double dSeconds) {
    // Rounds once to whole tenths and splits them with integer arithmetic: 63.249 s gives 632,
    // shown as "63.2", and 0.96 s gives 10, shown as "1.0".
    const long long nTenths = Tenths(dSeconds);
    return std::to_string(nTenths / 10) + "." + std::to_string(nTenths % 10);
}
