/*
 * Adapts the main window to the transfer-host interface that the transfer commands call. Link,
 * wait-indicator, error and save requests are forwarded to the frame, and the busy cursor is set
 * on the frame itself. The object group, module and channel pickers run as modal dialogs parented
 * to the frame. The frame, system and module types are held by reference, so the host must not
 * outlive them.
 */
#include "link/FrameTransferHost.h"

#include "editors/ChannelNumberDlg.h"
#include "editors/ModulePicker.h"
#include "editors/ObjectGroupDlg.h"
#include "moduletypes/ModuleTypes.h"
#include "shell/CommandIds.h"
#include "shell/MainFrame.h"

#include <QAction>

CFrameTransferHost::CFrameTransferHost(CMainFrame& frame, CSystem& system,
                                       const CModuleTypes& types)
    : m_frame(frame), m_system(system), m_types(types) {}

// Triggers the frame's command action, so the check runs the same way as from the menu.
void CFrameTransferHost::OpenSystemCheck() { m_frame.Action(ID_CHECK_SYSTEM)->trigger(); }

bool CFrameTransferHost::IsPortOpen() const { return m_frame.IsPortOpen(); }

bool CFrameTransferHost::PauseLink() { return m_frame.PauseLink(); }

bool CFrameTransferHost::ContinueLink() { return m_frame.ContinueLink(); }

void CFrameTransferHost::ReportTransmitError() { m_frame.ReportTransmitError(); }

void CFrameTransferHost::StartWaitIndicator(const std::string& strText) {
    m_frame.StartWaitIndicator(strText);
}

void CFrameTransferHost::CloseWaitIndicator() { m_frame.CloseWaitIndicator(); }

// unsetCursor drops the frame's own cursor, so it shows what it inherits rather than a forced
// arrow.
void CFrameTransferHost::ShowBusyCursor(bool bBusy) {
    if (bBusy)
        m_frame.setCursor(Qt::WaitCursor);
    else
        m_frame.unsetCursor();
}

// Saved and Cancelled map directly; Failed, and any value outside the three cases, ends as Failed.
CTransferHost::ESaveResult CFrameTransferHost::SaveSystemAs() {
    switch (m_frame.SaveSystemAs()) {
    case CMainFrame::ESaveResult::Saved:
        return ESaveResult::Saved;
    case CMainFrame::ESaveResult::Cancelled:
        return ESaveResult::Cancelled;
    case CMainFrame::ESaveResult::Failed:
        break;
    }
    return ESaveResult::Failed;
}

bool CFrameTransferHost::PickObjectGroup() {
    CObjectGroupDlg dialog(m_system, &m_frame);
    // Each picker reports true only when its dialog is accepted.
    return dialog.exec() == QDialog::Accepted;
}

bool CFrameTransferHost::PickModule() {
    CModulePicker dialog(m_system, m_types, &m_frame);
    return dialog.exec() == QDialog::Accepted;
}

bool CFrameTransferHost::PickChannel() {
    CChannelNumberDlg dialog(m_system, &m_frame);
    return dialog.exec() == QDialog::Accepted;
}
