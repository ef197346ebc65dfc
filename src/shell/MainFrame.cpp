/*
 * Builds and runs the main window. CreateActions makes one QAction per command-table entry and
 * keeps it in m_actions under its command id. Menus, toolbar, status bar, handlers and undo all
 * look their actions up through Action, so CreateActions must come first. Each command's triggered
 * signal runs a member handler, a long-lived Boolean command object, or a command object made for
 * that one run. A timer polls the lock keys, and the title always shows the system's file path,
 * marked while simulating. Closing offers a save, refuses while a real port is open, asks for
 * confirmation, then closes a simulated port, pauses the link and stops the timer.
 */
#include "shell/MainFrame.h"

#include "controls/SerialControl.h"
#include "diagnostics/LiveLogic.h"
#include "diagnostics/LoopStatusViewer.h"
#include "diagnostics/RecorderWindow.h"
#include "diagnostics/RecordingSource.h"
#include "editors/BooleanCommands.h"
#include "editors/HiSpeedCommand.h"
#include "editors/LabelCommands.h"
#include "editors/SleepModeCommand.h"
#include "editors/TimerSetupCommand.h"
#include "link/ControllerProtocol.h"
#include "link/FrameTransferHost.h"
#include "link/SerialView.h"
#include "link/SimulatedCpu.h"
#include "link/TransferCommands.h"
#include "model/LinkControl.h"
#include "model/ShellServices.h"
#include "model/System.h"
#include "moduletypes/ModuleTypeCommands.h"
#include "reports/SystemCheckDlg.h"
#include "shell/AboutDlg.h"
#include "shell/CommandIds.h"
#include "shell/CommandTable.h"
#include "shell/DataFiles.h"
#include "shell/DocumentationWindow.h"
#include "shell/HelpRouter.h"
#include "shell/HelpWindow.h"
#include "shell/KeyIndicators.h"
#include "shell/PortPane.h"
#include "shell/Settings.h"
#include "shell/SystemUndo.h"
#include "shell/Text.h"
#include "shell/TipDlg.h"
#include "shell/ToolbarIcons.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QToolBar>

namespace {

// Commands nothing handles: their items and keys stay disabled.
const int kNeverEnabled[] = {ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, ID_NEXT_PANE, ID_PREV_PANE};

// Labels of the three lock-key panes, in the order UpdateKeyIndicators reads them: CapsLock,
// NumLock, ScrollLock.
const char* const kIndicatorTexts[3] = {"CAP", "NUM", "SCRL"};

} // namespace

CMainFrame::CMainFrame(CSystem& system, CSettings& param, CModuleTypes& moduleTypes,
                       CShellServices& shell, QSettings& profile, QWidget* pParent)
    : QMainWindow(pParent), m_system(system), m_param(param), m_moduleTypes(moduleTypes),
      m_shell(shell), m_profile(profile) {
    setObjectName("MainFrame");
    setWindowIcon(CToolbarIcons::ProgramIcon());
    // The document area holds the documentation windows; which one is active decides whether Save
    // and Print are enabled.
    m_pMdiArea = new QMdiArea(this);
    m_pMdiArea->setObjectName("DocumentArea");
    setCentralWidget(m_pMdiArea);
    // Action returns null for an id not yet created, and the later steps dereference its result,
    // so the actions must exist before anything else is built.
    CreateActions();
    CreateMenus();
    CreateToolBar();
    CreateStatusBar();
    // The serial control, window id 2001 of the original resources.
    m_pCommCtrl = new CSerialControl(this);
    m_pCommCtrl->setObjectName("CommControl");
    m_pSimulation = new CSimulatedCpu(this);
    connect(m_pSimulation, &CSimulatedCpu::Ended, this, &CMainFrame::OnSimulationEnded);
    // m_pBooleans must exist before ConnectHandlers binds the Boolean commands to it, and before
    // CreateUndo attaches the history to it.
    m_pBooleans = std::make_unique<CBooleanCommands>(m_system, m_moduleTypes, m_shell, this);
    CreateLiveLogic();
    ShowPortState();
    ConnectHandlers();
    // The help router is a child of this window and lives as long as it; it passes section names
    // to ShowHelp.
    new CHelpRouter(this, [this](const QString& strSection) { ShowHelp(strSection); });
    connect(m_pMdiArea, &QMdiArea::subWindowActivated, this, [this] { UpdateDocumentCommands(); });
    // Sets Save and Print for the starting state, before any document window has been activated.
    UpdateDocumentCommands();

    // The timer calls OnTimer every kSystemTimerPeriod, and OnTimer only refreshes the lock-key
    // panes.
    m_systemTimer.setInterval(kSystemTimerPeriod);
    connect(&m_systemTimer, &QTimer::timeout, this, &CMainFrame::OnTimer);
    m_systemTimer.start();

    // The technician always starts on a default system, whatever the working
    // file held.
    m_system.ResetToDefaults();
    CreateUndo();
    UpdateTitle();
}

// The loop status viewers go first, while the window they report their
// closing to is still whole. The documentation windows go after this
// destructor, when the window is no longer a main window, so they must not
// report their activation to it.
CMainFrame::~CMainFrame() {
    // Disconnecting the document area first keeps subWindowActivated from calling
    // UpdateDocumentCommands while child windows are torn down.
    disconnect(m_pMdiArea, nullptr, this, nullptr);
    // Viewers already closed have null QPointers, and deleting null does nothing.
    for (const QPointer<CLoopStatusViewer>& pViewer : m_apLoopStatus)
        delete pViewer.data();
    // The Recorder ends its recording while the link it records is whole.
    delete m_pRecorder.data();
    // Exit is refused while the port is open, but a window destroyed
    // otherwise must not leave the simulator running.
    if (IsSimulating()) {
        if (m_pComm)
            m_pComm->SetPortOpen(false);
        m_pCommCtrl->SetPortOpen(false);
    }
    // The simulator is stopped whether or not a simulation was running.
    m_pSimulation->Stop();
    // The protocol object lives on; its status lines no longer reach here.
    if (m_pComm)
        m_pComm->SetStatusLineListener(nullptr);
}

QAction* CMainFrame::Action(int nId) const {
    // Returns null for an id not in the command table. The callers in this file dereference the
    // result directly, so every id they pass must be in that table.
    auto it = m_actions.find(nId);
    return it == m_actions.end() ? nullptr : it->second;
}

// --- building the window ---

void CMainFrame::ShareCommandKeys(QWidget& window) const {
    // Only actions that have keys are added. Their shortcuts are window-context, so they fire in
    // another window only once it holds the action as well.
    for (const auto& [nId, pAction] : m_actions)
        if (!pAction->shortcuts().isEmpty())
            window.addAction(pAction);
}

void CMainFrame::BringToFront(QWidget& window) {
    window.showNormal();
    window.raise();
    window.activateWindow();
}

void CMainFrame::CreateActions() {
    for (const CCommandInfo& info : CCommandTable::All()) {
        auto* pAction = new QAction(QString::fromUtf8(info.szText), this);
        // The object name ID_<number> and the action's data both carry the command id, so the
        // action can be traced back to its command.
        pAction->setObjectName(QString("ID_%1").arg(info.nId));
        pAction->setData(info.nId);
        pAction->setStatusTip(QString::fromUtf8(info.szPrompt));
        pAction->setToolTip(QString::fromUtf8(info.szTooltip));
        pAction->setIcon(CToolbarIcons::ForCommand(info.nId));
        // Icons show on the toolbar but not beside menu items.
        pAction->setIconVisibleInMenu(false);
        pAction->setShortcuts(QKeySequence::listFromString(QString::fromUtf8(info.szShortcuts)));
        // Window context makes the keys work anywhere in this window while it is active.
        pAction->setShortcutContext(Qt::WindowShortcut);
        addAction(pAction);
        m_actions[info.nId] = pAction;
    }
    for (int nId : kNeverEnabled)
        Action(nId)->setEnabled(false);
    Action(ID_VIEW_TOOLBAR)->setCheckable(true);
    Action(ID_VIEW_STATUS_BAR)->setCheckable(true);
    Action(ID_SIMULATE_CPU)->setCheckable(true);
}

QMenu* CMainFrame::AddMenu(QMenu* pParent, const QString& strText,
                           std::initializer_list<int> anIds) {
    QMenu* pMenu = pParent ? pParent->addMenu(strText) : menuBar()->addMenu(strText);
    // Object names come from the menu text with ampersands and spaces removed; for example, "&CPU
    // Comm" gives "CPUCommMenu".
    pMenu->setObjectName(QString(strText).remove('&').remove(' ') + "Menu");
    for (int nId : anIds)
        pMenu->addAction(Action(nId));
    return pMenu;
}

void CMainFrame::CreateMenus() {
    AddMenu(nullptr, "&File",
            {ID_FILE_OPEN_SYSTEM, ID_FILE_SAVE_SYSTEM_AS, ID_IMPORT_ZLV, ID_EXPORT_ZLV,
             ID_IMPORT_TEXT, ID_EXPORT_TEXT, ID_APP_EXIT});
    CreateEditMenu();
    AddMenu(nullptr, "&View", {ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR});
    // The Help menu gets its tip item later, in OnInitMenu, when any top-level menu opens.
    QMenu* pHelp = AddMenu(nullptr, kHelpMenuText, {ID_HELP_FINDER});
    pHelp->addSeparator();
    pHelp->addAction(Action(ID_APP_ABOUT));
    QMenu* pComm = AddMenu(nullptr, "&CPU Comm",
                           {ID_PORT_OPEN, ID_TRANSFER_TO_CPU, ID_RETRIEVE_FROM_CPU,
                            ID_COMPARE_WITH_CPU, ID_SELECT_COMM_PORT});
    pComm->addSeparator();
    pComm->addAction(Action(ID_SIMULATE_CPU));
    // The port item's Open/Close text and the simulation check mark are refreshed each time this
    // menu opens.
    connect(pComm, &QMenu::aboutToShow, this, &CMainFrame::ShowPortState);
    QMenu* pLabels = AddMenu(nullptr, "DVX &Labels", {ID_MODULE_LABELS, ID_CHANNEL_LABELS});
    AddMenu(pLabels, "Module &Type",
            {ID_ASSIGN_MODULE_TYPE, ID_CREATE_MODULE_TYPE, ID_EDIT_MODULE_TYPE,
             ID_DELETE_MODULE_TYPE, ID_READ_MODULE_LIBRARY, ID_WRITE_MODULE_LIBRARY,
             ID_MODULE_TYPE_PREFERENCES});
    pLabels->addAction(Action(ID_SYSTEM_LABELS));
    pLabels->addAction(Action(ID_CLEAR_ALL));
    // The Setup menu has no items of its own; its Booleans submenu comes first, then the timer,
    // sleep mode and high-speed editors.
    QMenu* pSetup = AddMenu(nullptr, kSetupMenuText, {});
    AddMenu(pSetup, "&Booleans", {ID_BOOLEAN_EDITOR, ID_BOOLEAN_CLEAR, ID_BOOLEAN_COPY});
    pSetup->addAction(Action(ID_TIMER_SETUP));
    pSetup->addAction(Action(ID_SLEEP_MODE));
    pSetup->addAction(Action(ID_HIGH_SPEED_CHANNELS));
    AddMenu(nullptr, "&Spreadsheet", {ID_FILE_NEW});
    AddMenu(nullptr, "&Diagnostic",
            {ID_LOOP_STATUS_CONTROLLER, ID_LOOP_STATUS_VIEWER, ID_RECORDER, ID_START_DVX_LINK,
             ID_STOP_DVX_LINK});
    AddMenu(nullptr, "&Utility",
            {ID_CPU_PROCESSING_TIME, ID_SERIAL_VIEWER, ID_CHECK_SYSTEM, ID_SAVE_CURRENT_WORK});
    // Each top-level menu added so far runs OnInitMenu when it opens; a menu added later to the
    // bar is not connected here.
    for (QAction* pTop : menuBar()->actions())
        connect(pTop->menu(), &QMenu::aboutToShow, this, &CMainFrame::OnInitMenu);
}

// The Edit menu, after File: its letter is I, as DVX Setup has E.
void CMainFrame::CreateEditMenu() {
    QMenu* pEdit = AddMenu(nullptr, kEditMenuText, {ID_EDIT_UNDO, ID_EDIT_REDO});
    pEdit->addSeparator();
    pEdit->addAction(Action(ID_UNDO_HISTORY));
    pEdit->addSeparator();
    pEdit->addAction(Action(ID_EDIT_FIND));
}

void CMainFrame::CreateToolBar() {
    m_pToolBar = addToolBar("Standard");
    m_pToolBar->setObjectName("ToolBar");
    m_pToolBar->setIconSize(QSize(24, 24));
    m_pToolBar->setAllowedAreas(Qt::AllToolBarAreas);
    // Cut, Copy and Paste are in kNeverEnabled, so their buttons always show greyed out.
    for (int nId : {ID_FILE_NEW, ID_FILE_SAVE, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE,
                    ID_EDIT_UNDO, ID_EDIT_REDO, ID_EDIT_FIND})
        m_pToolBar->addAction(Action(nId));
    m_pToolBar->addSeparator();
    for (int nId : {ID_FILE_PRINT, ID_APP_ABOUT, ID_CONTEXT_HELP})
        m_pToolBar->addAction(Action(nId));
    m_pToolBar->addSeparator();
    for (int nId : {ID_BOOLEAN_EDITOR_BUTTON, ID_LOOP_CONTROLLER_BUTTON, ID_LOOP_VIEWER_BUTTON,
                    ID_RECORDER_BUTTON})
        m_pToolBar->addAction(Action(nId));
    QAction* pToggle = Action(ID_VIEW_TOOLBAR);
    pToggle->setChecked(true);
    // The two connections keep the View item and the toolbar in step both ways. The item shows or
    // hides the bar, and a bar hidden by other means unchecks the item. setChecked with an
    // unchanged value emits nothing, so the pair does not loop.
    connect(pToggle, &QAction::toggled, m_pToolBar, &QToolBar::setVisible);
    connect(m_pToolBar, &QToolBar::visibilityChanged, pToggle, &QAction::setChecked);
}

void CMainFrame::CreateStatusBar() {
    QStatusBar* pBar = statusBar();
    pBar->setObjectName("StatusBar");
    // A minimum width of 1 together with stretch 1 lets a long message be cut short rather than
    // widen the window.
    m_pMessagePane = new QLabel(kIdleText, pBar);
    m_pMessagePane->setObjectName("MessagePane");
    m_pMessagePane->setMinimumWidth(1);
    pBar->addWidget(m_pMessagePane, 1);
    m_pPortPane = new CPortPane(pBar);
    pBar->addPermanentWidget(m_pPortPane);
    for (int i = 0; i < 3; ++i) {
        m_apIndicator[i] = new QLabel(kIndicatorTexts[i], pBar);
        m_apIndicator[i]->setObjectName(QString(kIndicatorTexts[i]) + "Pane");
        m_apIndicator[i]->setAlignment(Qt::AlignCenter);
        // Each pane is as wide as "SCRL", the widest label, plus 12 pixels, so all three panes are
        // the same width.
        m_apIndicator[i]->setMinimumWidth(
            m_apIndicator[i]->fontMetrics().horizontalAdvance("SCRL") + 12);
        m_apIndicator[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        pBar->addPermanentWidget(m_apIndicator[i]);
    }
    UpdateKeyIndicators();
    QAction* pToggle = Action(ID_VIEW_STATUS_BAR);
    pToggle->setChecked(true);
    connect(pToggle, &QAction::toggled, pBar, &QStatusBar::setVisible);
}

void CMainFrame::ConnectHandlers() {
    // Each pair binds a command id to a member handler. The viewer and recorder handlers appear
    // twice, once for the menu item and once for the toolbar button.
    const std::pair<int, void (CMainFrame::*)()> aHandlers[] = {
        {ID_FILE_OPEN_SYSTEM, &CMainFrame::OnFileOpenSystem},
        {ID_FILE_SAVE_SYSTEM_AS, &CMainFrame::OnFileSaveSystemAs},
        {ID_IMPORT_ZLV, &CMainFrame::OnImportZlv},
        {ID_EXPORT_ZLV, &CMainFrame::OnExportZlv},
        {ID_IMPORT_TEXT, &CMainFrame::OnImportText},
        {ID_EXPORT_TEXT, &CMainFrame::OnExportText},
        {ID_SAVE_CURRENT_WORK, &CMainFrame::OnSaveCurrentWork},
        {ID_CLEAR_ALL, &CMainFrame::OnClearAll},
        {ID_PORT_OPEN, &CMainFrame::OnOpenClosePort},
        {ID_SELECT_COMM_PORT, &CMainFrame::OnSelectCommPort},
        {ID_SIMULATE_CPU, &CMainFrame::OnSimulateCpu},
        {ID_READ_MODULE_LIBRARY, &CMainFrame::OnReadModuleLibrary},
        {ID_WRITE_MODULE_LIBRARY, &CMainFrame::OnWriteModuleLibrary},
        {ID_FILE_NEW, &CMainFrame::OnFileNew},
        {ID_FILE_OPEN, &CMainFrame::OnFileOpen},
        {ID_FILE_SAVE, &CMainFrame::OnFileSave},
        {ID_FILE_PRINT, &CMainFrame::OnFilePrint},
        {ID_TIP_OF_THE_DAY, &CMainFrame::OnTipOfTheDay},
        {ID_APP_ABOUT, &CMainFrame::OnAppAbout},
        {ID_HELP_FINDER, &CMainFrame::OnHelpFinder},
        {ID_HELP, &CMainFrame::OnHelp},
        {ID_CONTEXT_HELP, &CMainFrame::OnContextHelp},
        {ID_TRANSFER_TO_CPU, &CMainFrame::OnTransfer},
        {ID_RETRIEVE_FROM_CPU, &CMainFrame::OnRetrieve},
        {ID_COMPARE_WITH_CPU, &CMainFrame::OnCompare},
        {ID_START_DVX_LINK, &CMainFrame::OnStartLink},
        {ID_STOP_DVX_LINK, &CMainFrame::OnStopLink},
        {ID_CPU_PROCESSING_TIME, &CMainFrame::OnCpuProcessingTime},
        {ID_SERIAL_VIEWER, &CMainFrame::OnSerialViewer},
        {ID_CHECK_SYSTEM, &CMainFrame::OnCheckSystem},
        {ID_EDIT_FIND, &CMainFrame::OnFind},
        {ID_LOOP_STATUS_CONTROLLER, &CMainFrame::OnLoopStatusController},
        {ID_LOOP_STATUS_VIEWER, &CMainFrame::OnLoopStatusViewer},
        {ID_LOOP_VIEWER_BUTTON, &CMainFrame::OnLoopStatusViewer},
        {ID_UNDO_HISTORY, &CMainFrame::OnUndoHistory},
        {ID_RECORDER, &CMainFrame::OnRecorder},
        {ID_RECORDER_BUTTON, &CMainFrame::OnRecorder},
    };
    for (const auto& [nId, pHandler] : aHandlers)
        connect(Action(nId), &QAction::triggered, this, pHandler);
    const std::pair<int, void (CModuleTypeCommands::*)()> aTypeCommands[] = {
        {ID_ASSIGN_MODULE_TYPE, &CModuleTypeCommands::OnAssignModuleType},
        {ID_MODULE_TYPE_PREFERENCES, &CModuleTypeCommands::OnModuleTypePreferences},
        {ID_CREATE_MODULE_TYPE, &CModuleTypeCommands::OnCreateModuleType},
        {ID_EDIT_MODULE_TYPE, &CModuleTypeCommands::OnEditModuleType},
        {ID_DELETE_MODULE_TYPE, &CModuleTypeCommands::OnDeleteModuleType},
    };
    // Each trigger builds a fresh module-type command object. History() is read when the command
    // is triggered, so the undo made later by CreateUndo already exists by then.
    for (const auto& [nId, pCommand] : aTypeCommands)
        connect(Action(nId), &QAction::triggered, this, [this, pCommand] {
            CModuleTypeCommands commands(m_system, m_moduleTypes, m_shell, this);
            commands.SetHistory(&History());
            (commands.*pCommand)();
        });
    const std::pair<int, void (CBooleanCommands::*)()> aBooleanCommands[] = {
        {ID_BOOLEAN_EDITOR, &CBooleanCommands::OnBooleanEditor},
        {ID_BOOLEAN_EDITOR_BUTTON, &CBooleanCommands::OnBooleanEditor},
        {ID_BOOLEAN_CLEAR, &CBooleanCommands::OnBooleanClear},
        {ID_BOOLEAN_COPY, &CBooleanCommands::OnBooleanCopy},
    };
    // Boolean commands all go to the single m_pBooleans built in the constructor, both from the
    // menu and from the toolbar button.
    for (const auto& [nId, pCommand] : aBooleanCommands)
        connect(Action(nId), &QAction::triggered, this,
                [this, pCommand] { (m_pBooleans.get()->*pCommand)(); });
    ConnectEditorCommands();
    // The toolbar button recomposes the title before the controller opens.
    connect(Action(ID_LOOP_CONTROLLER_BUTTON), &QAction::triggered, this, [this] {
        UpdateTitle();
        OnLoopStatusController();
    });
    // Exit goes through close, so it passes through closeEvent and OnClose like any other close.
    connect(Action(ID_APP_EXIT), &QAction::triggered, this, &QWidget::close);
}

// The setup and label editors: each command object lives for one run.
void CMainFrame::ConnectEditorCommands() {
    const std::pair<int, void (CLabelCommands::*)()> aLabelCommands[] = {
        {ID_CHANNEL_LABELS, &CLabelCommands::OnChannelLabels},
        {ID_MODULE_LABELS, &CLabelCommands::OnModuleLabels},
        {ID_SYSTEM_LABELS, &CLabelCommands::OnSystemLabels},
    };
    for (const auto& [nId, pCommand] : aLabelCommands)
        connect(Action(nId), &QAction::triggered, this, [this, pCommand] {
            CLabelCommands commands(*this, m_system, m_shell, m_moduleTypes);
            (commands.*pCommand)();
        });
    connect(Action(ID_SLEEP_MODE), &QAction::triggered, this,
            [this] { CSleepModeCommand(*this, m_system, m_shell, m_moduleTypes).OnSleepMode(); });
    connect(Action(ID_TIMER_SETUP), &QAction::triggered, this,
            [this] { CTimerSetupCommand(*this, m_system, m_shell, m_moduleTypes).OnTimerSetup(); });
    connect(Action(ID_HIGH_SPEED_CHANNELS), &QAction::triggered, this, [this] {
        CHiSpeedCommand(*this, m_system, m_shell, m_moduleTypes).OnHighSpeedChannels();
    });
}

// --- undo ---

// The history starts on the default system the window starts on.
void CMainFrame::CreateUndo() {
    m_pUndo =
        new CSystemUndo(m_system, m_shell, *Action(ID_EDIT_UNDO), *Action(ID_EDIT_REDO), this);
    // The lambda is evaluated each time the undo asks, so it reports the current sequence flag and
    // whether the link is in the middle of a command.
    m_pUndo->SetCommandRunning(
        [this] { return m_bInSequence || (m_pComm && m_pComm->IsInCommand()); });
    m_pBooleans->SetHistory(&History());
    // Every undo or redo ends in ShowRestoredSystem, which refreshes the windows that show the
    // system.
    connect(m_pUndo, &CSystemUndo::SystemRestored, this, &CMainFrame::ShowRestoredSystem);
}

CSystemHistory& CMainFrame::History() const { return m_pUndo->History(); }

void CMainFrame::OnUndoHistory() { m_pUndo->ShowHistoryWindow(this); }

// The windows that show the system beside the main window show what an
// undo or redo put back.
void CMainFrame::ShowRestoredSystem() {
    UpdateTitle();
    // The check reruns so that it lists the findings of the restored system; closed viewers, left
    // as null QPointers, are skipped.
    if (m_pSystemCheck)
        m_pSystemCheck->Refresh();
    for (const QPointer<CLoopStatusViewer>& pViewer : m_apLoopStatus)
        if (pViewer)
            pViewer->RefreshDisplay();
}

// --- enable rules and item texts ---

// Save and Print act on the active documentation window and have nothing to
// act on without one.
void CMainFrame::UpdateDocumentCommands() {
    bool bDocument = ActiveDocumentWindow() != nullptr;
    Action(ID_FILE_SAVE)->setEnabled(bDocument);
    Action(ID_FILE_PRINT)->setEnabled(bDocument);
}

void CMainFrame::ShowPortState() {
    const bool bOpen = IsPortOpen();
    Action(ID_PORT_OPEN)
        ->setText(bOpen ? CCommandTable::kPortCloseText : CCommandTable::kPortOpenText);
    Action(ID_SIMULATE_CPU)->setChecked(IsSimulating());
    // An open port shows the port number that was opened; a closed one shows the port the settings
    // hold.
    short nPort = bOpen ? m_nOpenPort : m_param.GetCommPort();
    // Closed when the port is shut; when it is open, LinkRunning if the link is active and Open
    // otherwise.
    CPortPane::EState state = !bOpen                    ? CPortPane::EState::Closed
                              : m_system.IsLinkActive() ? CPortPane::EState::LinkRunning
                                                        : CPortPane::EState::Open;
    // A simulated port shows the simulator's link path in place of a device name.
    if (bOpen && IsSimulating())
        m_pPortPane->ShowSimulation(state, m_pSimulation->LinkPath());
    else
        m_pPortPane->Show(nPort, state, CSerialControl::DeviceName(nPort));
    if (!bOpen)
        ForgetLinkText();
}

void CMainFrame::UpdateKeyIndicators() {
    const CKeyIndicators::EKey aKeys[3] = {CKeyIndicators::CapsLock, CKeyIndicators::NumLock,
                                           CKeyIndicators::ScrollLock};
    for (int i = 0; i < 3; ++i)
        m_apIndicator[i]->setEnabled(CKeyIndicators::IsLit(aKeys[i]));
}

void CMainFrame::OnTimer() { UpdateKeyIndicators(); }

// --- title and status line ---

void CMainFrame::UpdateTitle() {
    // For example, a system at /work/plant.dat gives kTitleText followed by " [ /work/plant.dat
    // ]", with kSimulationTitleText appended while simulating.
    m_strTitle = QString(kTitleText) + " [ " + ToQString(m_system.GetFilePath()) + " ]";
    if (IsSimulating())
        m_strTitle += kSimulationTitleText;
    setWindowTitle(m_strTitle);
}

// A sequence sets the pane at every frame, far more often than anyone can
// read it; while one runs the pane is repainted at most 25 times a second,
// its last text always shown, and not at all while its text stays the same.
void CMainFrame::SetStatusText(const std::string& strText) {
    // Any new status text clears m_bResultShown; ShowResultText sets it again after this returns.
    m_bResultShown = false;
    auto fnShow = [this, strNew = QString::fromStdString(strText)] {
        if (m_pMessagePane->text() == strNew)
            return;
        m_pMessagePane->setText(strNew);
        // repaint paints at once rather than on a later event-loop pass, so the text shows even
        // while a sequence keeps the loop busy.
        m_pMessagePane->repaint();
    };
    if (m_bInSequence)
        m_statusThrottle.Show(fnShow);
    else
        m_statusThrottle.ShowNow(fnShow);
}

void CMainFrame::ShowResultText(const std::string& strText) {
    SetStatusText(strText);
    // This is set after SetStatusText, which clears the flag, so it marks the pane as holding a
    // result.
    m_bResultShown = true;
}

QString CMainFrame::StatusText() const { return m_pMessagePane->text(); }

// Menu and toolbar prompts go to the message pane; when the pointer leaves
// them the pane falls back to the idle text.
bool CMainFrame::event(QEvent* pEvent) {
    if (pEvent->type() == QEvent::StatusTip) {
        QString strTip = static_cast<QStatusTipEvent*>(pEvent)->tip();
        m_pMessagePane->setText(strTip.isEmpty() ? QString(kIdleText) : strTip);
        // The event is consumed here and not passed to QMainWindow, so the prompt does not also
        // appear as a temporary status bar message.
        return true;
    }
    // A maximised documentation window would append its name to the title;
    // the title shows the system's file path only.
    if (pEvent->type() == QEvent::WindowTitleChange && windowTitle() != m_strTitle)
        setWindowTitle(m_strTitle);
    // Lock keys are also read on key releases and on activation, between timer ticks.
    if (pEvent->type() == QEvent::KeyRelease || pEvent->type() == QEvent::WindowActivate)
        UpdateKeyIndicators();
    return QMainWindow::event(pEvent);
}

void CMainFrame::OnInitMenu() {
    // Looks for the top-level menu whose text is the Help text and has a menu; if several match,
    // the last one wins.
    QAction* pHelpItem = nullptr;
    for (QAction* pTop : menuBar()->actions())
        if (pTop->text() == kHelpMenuText && pTop->menu())
            pHelpItem = pTop;
    QAction* pTip = Action(ID_TIP_OF_THE_DAY);
    if (pHelpItem) {
        QMenu* pHelp = pHelpItem->menu();
        QList<QAction*> apItems = pHelp->actions();
        // The tip item is put first, followed by a separator, unless it is already first; this
        // keeps repeated menu openings from adding it again. On an empty menu, insertSeparator
        // with null appends the separator, and the tip then goes in before it.
        if (apItems.isEmpty() || apItems.front()->text() != pTip->text()) {
            QAction* pFirst = apItems.isEmpty() ? nullptr : apItems.front();
            pHelp->insertSeparator(pFirst);
            pHelp->insertAction(pHelp->actions().front(), pTip);
        }
        return;
    }
    // With no Help menu found, a menu holding only the tip is made once and reused each time it is
    // added to the bar.
    if (!m_pTipMenu) {
        m_pTipMenu = new QMenu(kHelpMenuText, this);
        m_pTipMenu->addAction(pTip);
    }
    menuBar()->addMenu(m_pTipMenu);
    menuBar()->update();
}

// --- help ---

void CMainFrame::ShowHelp(const QString& strSection) {
    // The help window is built on first use from the manual found under the launch directory, and
    // reused afterwards.
    if (!m_pHelp)
        m_pHelp = new CHelpWindow(FindDataFile(m_system.GetLaunchDir(), "manual/index.html"), this);
    m_pHelp->ShowSection(strSection);
}

CHelpWindow* CMainFrame::HelpWindow() const { return m_pHelp.data(); }

void CMainFrame::OnHelpFinder() { ShowHelp({}); }

void CMainFrame::OnHelp() { ShowHelp({}); }

// Context help starts through the router attached to this window in the constructor.
void CMainFrame::OnContextHelp() { CHelpRouter::Of(this)->StartContextHelp(); }

// --- about and tips ---

void CMainFrame::OnAppAbout() {
    CAboutDlg dialog(this);
    dialog.exec();
}

void CMainFrame::OnTipOfTheDay() {
    CTipDlg dialog(m_profile, FindDataFile(m_system.GetLaunchDir(), "tips.txt"), m_shell, this);
    // At start the window manager may not have maximised this window yet;
    // centre the tip on the screen it is being maximised to.
    if (isMaximized()) {
        dialog.adjustSize();
        dialog.move(screen()->availableGeometry().center() - dialog.rect().center());
    }
    dialog.exec();
}

// --- close protocol ---

void CMainFrame::closeEvent(QCloseEvent* pEvent) {
    // OnClose decides: accepting the event lets the window close, and ignoring it keeps the window
    // open.
    if (OnClose())
        pEvent->accept();
    else
        pEvent->ignore();
}

bool CMainFrame::OnClose() {
    // Closing goes on whatever the save did: the final question still lets
    // the technician stay.
    OfferSave();
    // Only a real open port blocks closing; a simulated one is closed further down.
    if (IsPortOpen() && !IsSimulating()) {
        m_shell.MessageBox(
            "Please close the comm port first, before terminating the Corvel application.",
            EBoxButtons::Ok, EBoxIcon::Exclamation);
        return false;
    }
    // Any answer other than Yes keeps the window open, including No from Escape or the close box.
    if (m_shell.MessageBox("Are you sure you wish to close the entire Corvel application?",
                           EBoxButtons::YesNo, EBoxIcon::Question) != EBoxAnswer::Yes)
        return false;
    // The simulation is Corvel's own: it goes with it.
    if (IsSimulating()) {
        m_bRealPortBeforeSimulation = false;
        ClosePort();
    }
    // The link is paused and the timer stopped only once closing is certain, after every question
    // has been answered.
    PauseLink();
    m_systemTimer.stop();
    // The manual's window would otherwise keep the application running.
    if (m_pHelp)
        m_pHelp->close();
    return true;
}
