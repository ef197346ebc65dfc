#pragma once

#include "diagnostics/RecordLoops.h"

#include <string>

class CRecording;

// What the Recorder window needs from the link to record live: the main
// window records from the controller's status lines, a test from a script.
class CRecordingSource {
public:
    virtual ~CRecordingSource() = default;
    // Starts a recording of the loops into the file; false with the
    // reason in strError when it cannot.
    virtual bool Start(const CRecordLoopSet& abLoops, const std::string& strPath,
                       std::string& strError) = 0;
    // Ends the recording with its file whole.
    virtual void Stop() = 0;
    // Called a few times a second while recording.
    virtual void Tick() {}
    virtual bool IsRecording() const = 0;
    // Why the recording stopped by itself (a full disk), told once;
    // empty otherwise.
    virtual std::string TakeStopReason() = 0;
    // The recording so far; valid until the next Start.
    virtual const CRecording& Recording() const = 0;
};
