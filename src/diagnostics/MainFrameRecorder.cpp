/*
 * Keeps one recorder window. OpenRecorder creates it once, with its recording source, channel
 * picker, file and digest hooks, or reparents the existing one under the requesting window.
 * ReclaimRecorder hands it back to the main frame after the controller dialog ends.
 */
#include "shell/MainFrame.h"

#include "diagnostics/LinkRecordingSource.h"
#include "diagnostics/LiveLogic.h"
#include "diagnostics/RecorderWindow.h"
#include "diagnostics/RecordingFile.h"
#include "diagnostics/SystemDigest.h"
#include "editors/ChannelPicker.h"
#include "model/System.h"
#include "moduletypes/ModuleTypes.h"

void CMainFrame::OnRecorder() {
    UpdateTitle();
    OpenRecorder();
}

CRecorderWindow* CMainFrame::OpenRecorder(QWidget* pParent) {
    QWidget* pOwner = pParent ? pParent : this;
    if (!m_pRecorder) {
        // The recording source is made once, only when a link exists, and it shares the live
        // logic's loop reports. Without a link, the recorder gets null.
        if (!m_pRecordingSource && m_pComm)
            m_pRecordingSource =
                std::make_unique<CLinkRecordingSource>(m_system, *m_pComm, m_pLiveLogic->Reports());
        m_pRecorder = new CRecorderWindow(m_system, m_pRecordingSource.get(), pOwner);
        m_pRecorder->setAttribute(Qt::WA_DeleteOnClose);
        m_pRecorder->SetChannelPicker([this](QWidget* pOver) {
            CChannelPicker picker(m_system, m_moduleTypes, pOver);
            return picker.exec() == QDialog::Accepted;
        });
        m_pRecorder->SetFiles({RecordingFile::Read, RecordingFile::Write});
        m_pRecorder->SetSystemSha256([this] { return SystemSha256(m_system); });
        ShareCommandKeys(*m_pRecorder);
    } else if (m_pRecorder->parentWidget() != pOwner) {
        m_pRecorder->setParent(pOwner, CRecorderWindow::kWindowFlags);
    }
    BringToFront(*m_pRecorder);
    return m_pRecorder;
}

void CMainFrame::ReclaimRecorder() {
    if (m_pRecorder && m_pRecorder->parentWidget() != this) {
        // Qt hides a widget when it is reparented, so its visibility is read first and restored
        // afterwards.
        const bool bVisible = m_pRecorder->isVisible();
        m_pRecorder->setParent(this, CRecorderWindow::kWindowFlags);
        m_pRecorder->setVisible(bVisible);
    }
}

CRecorderWindow* CMainFrame::Recorder() const { return m_pRecorder.data(); }
