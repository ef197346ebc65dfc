/*
 * Connects the main window to a controller protocol object and routes the transfer, retrieve,
 * compare, start/stop link and CPU-time commands through it. It also runs the serial viewer that
 * echoes outbound and inbound lines. SetComm is where the protocol object changes: it drops the
 * serial link host, transfer commands and transfer host, then rebuilds them for the new object.
 * Each command checks m_pTransfer or m_pComm to choose between the linked path and the port-closed
 * path, and refreshes the port state after a linked command.
 */
#include "shell/MainFrame.h"

#include "diagnostics/LiveLogic.h"
#include "editors/BooleanCommands.h"
#include "link/CompareCommand.h"
#include "link/CompareDlg.h"
#include "link/ControllerProtocol.h"
#include "link/FrameTransferHost.h"
#include "link/SerialLinkHost.h"
#include "link/SerialView.h"
#include "link/TransferCommands.h"
#include "model/ShellServices.h"
#include "model/System.h"
#include "model/SystemDiff.h"
#include "model/SystemHistory.h"
#include "moduletypes/ModuleTypes.h"

#include <cstdio>

// --- controller commands ---

void CMainFrame::SetComm(CControllerProtocol* pComm) {
    // The serial link is made for one protocol object (UseSerialControl).
    delete m_pLinkHost;
    m_pLinkHost = nullptr;
    // Unhooks the old protocol so that its status lines no longer reach the live logic.
    if (m_pComm)
        m_pComm->SetStatusLineListener(nullptr);
    m_pComm = pComm;
    // The transfer commands and the booleans hold the transfer host, so both let go of it before
    // the host itself is reset.
    m_pTransfer.reset();
    m_pBooleans->SetLink(nullptr, nullptr);
    m_pTransferHost.reset();
    if (!pComm)
        return;
    // Each decoded status line is passed to the live logic with its loop number.
    pComm->SetStatusLineListener([this](short nLoop) { m_pLiveLogic->OnStatusLine(nLoop); });
    m_pTransferHost = std::make_unique<CFrameTransferHost>(*this, m_system, m_moduleTypes);
    m_pTransfer = std::make_unique<CTransferCommands>(m_system, *pComm, m_shell, *m_pTransferHost);
    m_pBooleans->SetLink(m_pTransferHost.get(), pComm);
}

// Without a protocol object the port cannot be open, and each command does
// what it does with the port closed.
void CMainFrame::OnTransfer() {
    if (m_pTransfer) {
        m_pTransfer->OnTransfer();
        ShowPortState();
        return;
    }
    UpdateTitle();
    m_shell.MessageBox(CTransferCommands::kPortNotOpenText, EBoxButtons::Ok, EBoxIcon::Exclamation);
}

// The step is named after the part retrieved: "Retrieve SYSTEM from DVX CPU".
void CMainFrame::OnRetrieve() {
    if (m_pTransfer) {
        // The step label is built by this callable. Group 0 to 2 picks the name, so group 1 gives
        // "Retrieve MODULE from DVX CPU". Any other group gives "SYSTEM".
        CHistoryStep step(&History(), [this] {
            static const char* const kGroups[] = {"CHANNEL", "MODULE", "SYSTEM"};
            const int nGroup = m_system.GetObjectGroup();
            const bool bKnown = nGroup >= 0 && nGroup < 3;
            return std::string("Retrieve ") + (bKnown ? kGroups[nGroup] : "SYSTEM") +
                   " from DVX CPU";
        });
        m_pTransfer->OnRetrieve();
        ShowPortState();
        return;
    }
    m_shell.MessageBox(CTransferCommands::kPortNotOpenText, EBoxButtons::Ok, EBoxIcon::Exclamation);
}

void CMainFrame::OnCompare() {
    if (!m_pComm) {
        UpdateTitle();
        m_shell.MessageBox(CTransferCommands::kPortNotOpenText, EBoxButtons::Ok,
                           EBoxIcon::Exclamation);
        return;
    }
    // Compare talks to the protocol directly. An empty result ends the command without marking
    // channels or opening the dialog.
    CCompareCommand compare(m_system, *m_pComm, m_shell, *m_pTransferHost);
    std::optional<std::vector<CSystemDifference>> aDiffs = compare.OnCompare();
    if (!aDiffs)
        return;
    // The live logic learns which equation channels differ before the dialog is shown.
    m_pLiveLogic->SetDiffering(CSystemDiff::EquationChannels(*aDiffs));
    CCompareDlg dialog(*aDiffs, m_shell, this);
    dialog.exec();
}

void CMainFrame::OnStartLink() {
    if (m_pTransfer) {
        m_pTransfer->OnStartLink();
        ShowPortState();
        return;
    }
    UpdateTitle();
}

void CMainFrame::OnStopLink() {
    if (m_pTransfer) {
        m_pTransfer->OnStopLink();
        ShowPortState();
        return;
    }
    UpdateTitle();
}

void CMainFrame::OnCpuProcessingTime() {
    if (m_pTransfer) {
        m_pTransfer->OnCpuProcessingTime();
        return;
    }
    // Without a link, the processing time comes from the system model.
    m_system.ShowBoolProcTime();
}

// --- serial viewer ---

void CMainFrame::OnSerialViewer() {
    // Only one viewer exists; asking again brings the open one forward.
    if (m_pSerialView) {
        BringToFront(*m_pSerialView);
        return;
    }
    m_pSerialView = new CSerialView(this);
    m_pSerialView->setObjectName("SerialView");
    ShareCommandKeys(*m_pSerialView);
    connect(m_pSerialView, &CSerialView::Closed, this, &CMainFrame::OnSerialViewerClosed);
    m_pSerialView->show();
    char szTrace[96];
    // snprintf truncates the trace to the 96-byte buffer if the pointer text were longer.
    std::snprintf(szTrace, sizeof szTrace, "Serial viewer and list boxes created at %p\n",
                  static_cast<void*>(m_pSerialView.data()));
    m_shell.Trace(szTrace);
}

void CMainFrame::AddOutboundLine(const std::string& strLine) {
    // Lines are dropped while no viewer is open.
    if (m_pSerialView)
        m_pSerialView->AddOutboundLine(strLine);
}

void CMainFrame::AddInboundLine(const std::string& strLine) {
    if (m_pSerialView)
        m_pSerialView->AddInboundLine(strLine);
}

void CMainFrame::OnSerialViewerClosed() {
    if (m_pSerialView)
        m_pSerialView->ClearLists();
    // Clearing the pointer lets the next OnSerialViewer create a fresh viewer.
    m_pSerialView = nullptr;
    m_shell.Trace("Got serial view cancelled\n");
}

CSerialView* CMainFrame::SerialView() const { return m_pSerialView.data(); }
