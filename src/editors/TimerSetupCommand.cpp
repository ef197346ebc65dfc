/*
 * Runs the timer setup command. It makes the timer loop current and backs up the PC's timers. With
 * the port open it reads every timer, then shows the timer dialog, whose module buttons read or
 * send the module shown. After OK it sends all timers back; after cancel it restores the backup
 * for each module the dialog neither stored nor sent. The current module is put back and the link
 * continued at the end.
 */
#include "editors/TimerSetupCommand.h"

#include "editors/TimerDlg.h"
#include "link/ControllerProtocol.h"
#include "model/ReadBackup.h"
#include "model/System.h"
#include "model/SystemHistory.h"
#include "shell/MainFrame.h"

// Cancel leaves the timers the PC held before the command, except those of
// the modules SAVE, RETRIEVE or TRANSMIT stored or sent meanwhile.
void CTimerSetupCommand::OnTimerSetup() {
    CHistoryStep step(&m_frame.History(), kStepName);
    const short nModule = m_sys.GetCurModule();
    m_frame.UpdateTitle();
    m_frame.PauseLink();
    m_sys.SetCurLoop(CTimerDlg::kTimerLoop);
    // Taken before the read below, so a cancel puts back what the PC held before the command, not
    // what the controller has just sent.
    CReadBackup backup(m_sys);
    if (IsPortOpen()) {
        m_frame.StartWaitIndicator(kRetrievingText);
        Comm().ReadAllTimers();
        m_frame.CloseWaitIndicator();
    }
    CTimerDlg dialog(
        m_sys, m_shell, [this] { RetrieveModuleTimers(); }, [this] { TransmitModuleTimers(); },
        &m_frame);
    dialog.SetSaveHandler([this] { m_frame.History().Commit(kStepName); });
    if (dialog.exec() != QDialog::Accepted) {
        // Each module the dialog stored or sent keeps its new values even on cancel.
        for (short nTimerModule = 0; nTimerModule < CSystem::kModulesPerLoop; ++nTimerModule)
            if (!dialog.HasStored(nTimerModule))
                backup.RestoreModuleTimers(nTimerModule);
    } else if (IsPortOpen()) {
        m_frame.StartWaitIndicator(kTransmittingText);
        m_sys.SuspendLink();
        Report(Comm().SendAllTimers());
        m_sys.ResumeLink();
        m_frame.CloseWaitIndicator();
    }
    m_sys.SetCurModule(nModule);
    m_frame.ContinueLink();
}

void CTimerSetupCommand::RetrieveModuleTimers() {
    if (!IsPortOpen())
        return;
    m_frame.PauseLink();
    Comm().ReadModuleTimers();
    m_frame.ContinueLink();
}

void CTimerSetupCommand::TransmitModuleTimers() {
    m_sys.SuspendLink();
    if (IsPortOpen()) {
        m_frame.PauseLink();
        Comm().SendModuleTimers();
        m_frame.ContinueLink();
    }
    m_sys.ResumeLink();
}
