#pragma once

#include <string>

class CRecording;

// A recording as comma-separated rows for a spreadsheet: one row per
// change, in time order, with the time in seconds, the designation, the
// label (UTF-8) and the state ("on", "off", "unknown").
namespace RecordingCsv {

std::string Text(const CRecording& recording);
// Written whole or not at all; false when the file cannot be written.
bool Write(const CRecording& recording, const std::string& strPath);

} // namespace RecordingCsv
