/*
 * Runs the channel, module and system label commands, each as one named history step built the
 * same way: a backup of the system, a read from the controller when the port is open, a modal
 * dialog, then a send on OK or a restore from the backup on cancel. Module and system labels share
 * this through EditWithController, whose dialog function chooses between send and restore.
 */
#include "editors/LabelCommands.h"

#include "editors/ChannelLabelDlg.h"
#include "editors/ModuleLabelDlg.h"
#include "editors/SystemLabelDlg.h"
#include "link/ControllerProtocol.h"
#include "model/ReadBackup.h"
#include "model/ShellServices.h"
#include "model/System.h"
#include "model/SystemHistory.h"
#include "shell/MainFrame.h"

void CLabelCommands::OnChannelLabels() {
    CHistoryStep step(&m_frame.History(), "Channel labels");
    m_frame.UpdateTitle();
    m_frame.PauseLink();
    CReadBackup backup(m_sys);
    // The module and loop current at the read are kept, since the dialog can move to others; only
    // these were read and may need restoring.
    const short nReadLoop = m_sys.GetCurLoop();
    const short nReadModule = m_sys.GetCurModule();
    if (IsPortOpen())
        Comm().ReadModuleChannelLabels();
    CChannelLabelDlg dialog(m_sys, m_shell, &m_frame);
    if (dialog.exec() != QDialog::Accepted) {
        // Labels the dialog saved for that module stay, even on cancel.
        if (!dialog.HasSaved(nReadModule, nReadLoop))
            backup.RestoreChannelLabels(nReadModule, nReadLoop);
    } else if (IsPortOpen()) {
        m_sys.SuspendLink();
        Report(Comm().SendModuleChannelLabels());
        m_sys.ResumeLink();
    }
    m_frame.ContinueLink();
    m_frame.CloseWaitIndicator();
}

void CLabelCommands::OnModuleLabels() {
    CHistoryStep step(&m_frame.History(), "Module labels");
    EditWithController(
        &CControllerProtocol::ReadAllModuleLabels, &CControllerProtocol::SendAllModuleLabels,
        [this](CReadBackup& backup) {
            CModuleLabelDlg dialog(m_sys, m_shell, &m_frame);
            if (dialog.exec() == QDialog::Accepted)
                return true;
            // On cancel each loop is put back, except loops the dialog saved labels into.
            for (short nLoop = 0; nLoop < CSystem::kLoops; ++nLoop)
                if (!dialog.HasSaved(nLoop))
                    backup.RestoreModuleLabels(nLoop);
            return false;
        },
        kRetrievingModuleLabelsText);
}

void CLabelCommands::OnSystemLabels() {
    CHistoryStep step(&m_frame.History(), "System labels");
    EditWithController(&CControllerProtocol::ReadSysLabels, &CControllerProtocol::SendSysLabels,
                       [this](CReadBackup& backup) {
                           if (CSystemLabelDlg(m_sys, &m_frame).exec() == QDialog::Accepted)
                               return true;
                           backup.RestoreSysLabels();
                           return false;
                       });
}

void CLabelCommands::EditWithController(bool (CControllerProtocol::*pfnRead)(),
                                        bool (CControllerProtocol::*pfnSend)(),
                                        const std::function<bool(CReadBackup&)>& fnDialog,
                                        const char* szReadingText) {
    m_frame.UpdateTitle();
    m_sys.SuspendLink();
    // The backup is taken before the read, so restoring brings back what the PC held before the
    // command.
    CReadBackup backup(m_sys);
    // With a null reading text, or a closed port, the read runs without the wait indicator.
    if (szReadingText && IsPortOpen()) {
        m_frame.StartWaitIndicator(szReadingText);
        ExchangeIfOpen(pfnRead);
        m_frame.CloseWaitIndicator();
    } else {
        ExchangeIfOpen(pfnRead);
    }
    // The dialog function returns true to send; on cancel it has already done its own restoring.
    if (fnDialog(backup))
        ExchangeIfOpen(pfnSend);
    m_frame.CloseWaitIndicator();
    m_sys.ResumeLink();
}

void CLabelCommands::ExchangeIfOpen(bool (CControllerProtocol::*pfnExchange)()) {
    if (!IsPortOpen())
        return;
    m_frame.PauseLink();
    Report((Comm().*pfnExchange)());
    m_frame.ContinueLink();
}
