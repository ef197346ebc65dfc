#pragma once

#include <string>

class CRecording;

// A whole recording to and from a file, for Open and Save As: a Value
// Change Dump, or a .csv by the name's extension. Written to a temporary
// file and renamed, so a full disk never leaves half a file. False with one
// sentence in strError.
namespace RecordingFile {

bool Read(const std::string& strPath, CRecording& recording, std::string& strError);
bool Write(const std::string& strPath, const CRecording& recording, std::string& strError);

} // namespace RecordingFile
