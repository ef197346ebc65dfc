/*
 * Joins a CRecorder reading the controller link to a CFileSink and offers both as a
 * CRecordingSource. Whether a recording runs, and what it holds, comes from the recorder; this
 * class adds only the sink and the last stop reason.
 */
#pragma once

#include "diagnostics/Recorder.h"
#include "diagnostics/RecordingSink.h"
#include "diagnostics/RecordingSource.h"

#include <utility>

// Records from the controller link into a file on disk, for the Recorder
// window.
class CLinkRecordingSource : public CRecordingSource {
public:
    static constexpr const char* kCannotWriteText = "The recording cannot be written to %s.";

    CLinkRecordingSource(const CSystem& system, CControllerProtocol& comm, CLoopReports& reports)
        : m_system(system), m_recorder(system, comm, reports) {}

    bool Start(const CRecordLoopSet& abLoops, const std::string& strPath,
               std::string& strError) override;
    void Stop() override;
    void Tick() override;
    bool IsRecording() const override { return m_recorder.IsRecording(); }
    // Hands back the stop reason and leaves it empty, so each reason is reported once.
    std::string TakeStopReason() override { return std::exchange(m_strStopReason, ""); }
    const CRecording& Recording() const override { return m_recorder.Recording(); }

private:
    const CSystem& m_system;
    CRecorder m_recorder;
    CFileSink m_sink;
    std::string m_strStopReason;
};
