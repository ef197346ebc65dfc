/*
 * Drives a recording of the controller link into a file. Start opens the file sink before the
 * recorder begins writing to it. Stop and Tick close the sink once the recorder has stopped, and
 * keep the recorder's failure text for TakeStopReason.
 */
#include "diagnostics/LinkRecordingSource.h"

#include "diagnostics/SystemDigest.h"
#include "model/System.h"

namespace {

// Puts the path in place of the first "%s" in kCannotWriteText, which holds exactly one.
std::string CannotWrite(const std::string& strPath) {
    std::string strText = CLinkRecordingSource::kCannotWriteText;
    return strText.replace(strText.find("%s"), 2, strPath);
}

} // namespace

bool CLinkRecordingSource::Start(const CRecordLoopSet& abLoops, const std::string& strPath,
                                 std::string& strError) {
    if (!m_sink.Open(strPath) ||
        !m_recorder.Start(abLoops, m_sink, m_system.GetFilePath(), SystemSha256(m_system))) {
        // The sink is closed on either failure, because it may already be open when the recorder
        // refuses to start.
        m_sink.Close();
        strError = CannotWrite(strPath);
        return false;
    }
    return true;
}

void CLinkRecordingSource::Stop() {
    if (!m_recorder.IsRecording())
        return;
    if (!m_recorder.Stop())
        m_strStopReason = m_recorder.Failure();
    m_sink.Close();
}

// A recording the recorder ended by itself (a full disk) says why, once.
void CLinkRecordingSource::Tick() {
    if (!m_recorder.IsRecording())
        return;
    m_recorder.Tick();
    if (m_recorder.IsRecording())
        return;
    m_strStopReason = m_recorder.Failure();
    m_sink.Close();
}
