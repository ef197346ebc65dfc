/*
 * Drives the loop status controller dialog. A 40 ms timer redraws the lamp grid and label fields,
 * a lamp click picks a channel, a double click toggles its state, and every pick points the side
 * explorer at the chosen index. The constructor wires the signals and ends in OnInitDialog, which
 * takes the current selection and, only if the timer started, acquires the loop's shared reports.
 * A loop change moves that hold rather than releasing it. CloseDown, reached from done or the
 * destructor, runs once, closes the explorer before releasing the hold, and turns the processor
 * back on.
 */
#include "diagnostics/LoopStatusController.h"

#include "controls/LampColumn.h"
#include "diagnostics/LampGrid.h"
#include "diagnostics/LampNames.h"
#include "diagnostics/LiveLogic.h"
#include "diagnostics/LogicView.h"
#include "diagnostics/LoopLampStates.h"
#include "diagnostics/SideExplorer.h"
#include "editors/BooleanCommands.h"
#include "model/ShellServices.h"
#include "model/System.h"
#include "reports/WhereUsedDlg.h"
#include "shell/CommandIds.h"
#include "shell/FocusedButtonEnter.h"
#include "shell/HelpRouter.h"
#include "shell/MainFrame.h"
#include "shell/Text.h"
#include "shell/ToolbarIcons.h"

#include "ui_LoopStatusController.h"

#include <QStyle>

#include <cstdio>

namespace {

// Writes a field only when its text changes: the refresh runs 25 times a
// second and an unchanged field need not be redrawn.
template <class TField> void SetFieldText(TField& field, const QString& strText) {
    if (field.text() != strText)
        field.setText(strText);
}

// Converts the system's colour for the loop into the lamp column's colour value, which becomes the
// grid's on-colour.
uint32_t LoopColorRef(short nLoop) {
    const CRgb colour = CSystem::GetLoopColour(nLoop);
    return CLampColumn::ColorRef(colour.r, colour.g, colour.b);
}

} // namespace

CLoopStatusController::CLoopStatusController(CSystem& system, CMainFrame& frame, QWidget* pParent)
    : QDialog(pParent), m_system(system), m_frame(frame),
      m_ui(std::make_unique<Ui::CLoopStatusController>()),
      m_editor([&frame](QWidget*) { frame.Booleans().EditCurrentEquation(); }),
      m_whereUsed([&system, &frame](QWidget* pParent) {
          // The where-used report gets a callback that opens a logic explorer with the
          // controller's read-only reason over the window it names, so ShowLogicExplorer attaches
          // no editor to it.
          ShowWhereUsedReport(system, pParent, [&frame](QWidget* pOver, short nIndex) {
              frame.ShowLogicExplorer(nIndex, pOver, kReadOnlyText);
          });
      }),
      m_pExplorer(std::make_unique<CSideExplorer>(*this, [this](QWidget& owner, short nIndex) {
          // The side explorer builds its view on demand, bound to the live logic and made
          // read-only with the same reason text.
          auto* pView = new CLogicView(m_system, &m_frame.LiveLogic(), nIndex, &owner);
          pView->SetReadOnly(kReadOnlyText);
          return pView;
      })) {
    m_ui->setupUi(this);
    setProperty(CHelpRouter::kSectionProperty, "loop-controller");
    m_ui->buttonEditor->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    m_ui->buttonWhereUsed->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    m_ui->buttonExplorer->setIcon(style()->standardIcon(QStyle::SP_FileDialogListView));
    m_ui->buttonRecorder->setIcon(CToolbarIcons::ForCommand(ID_RECORDER_BUTTON));
    // Labels of up to 15 characters show whole.
    for (QLineEdit* pLabel : {m_ui->editModuleLabel, m_ui->editChannelLabel})
        pLabel->setMinimumWidth(pLabel->fontMetrics().horizontalAdvance(QString(17, 'n')));
    for (int nModule = 0; nModule < CLampGrid::kColumns; ++nModule) {
        CLampColumn& led = Column(nModule);
        // Each lambda captures its own module number, so one pair of handlers serves every column.
        connect(&led, &CLampColumn::Click, this, [this, nModule] { OnLedClick(nModule); });
        connect(&led, &CLampColumn::DblClick, this, [this, nModule] { OnLedDblClick(nModule); });
    }
    // The namer reads m_nLoop each time it names a lamp, so lamp names follow a loop change
    // without being set again.
    Lamps().SetLampNamer(LoopLampNamer(m_system, [this] { return m_nLoop; }));
    Lamps().ShowSelection(true);
    connect(&Lamps(), &CLampGrid::LampChosen, this, &CLoopStatusController::OnLampChosen);
    connect(&Lamps(), &CLampGrid::LampForced, this, &CLoopStatusController::OnLampForced);
    connect(&Column(0), &CLampColumn::MouseDown, this, [this] { OnLedMouseDown(0); });
    connect(m_ui->comboLoop, &QComboBox::currentIndexChanged, this,
            &CLoopStatusController::OnLoopChanged);
    connect(m_ui->buttonProcessor, &QPushButton::clicked, this,
            &CLoopStatusController::OnToggleBoolProcessor);
    connect(m_ui->buttonEditor, &QToolButton::clicked, this, &CLoopStatusController::OnEditorIcon);
    connect(m_ui->buttonWhereUsed, &QToolButton::clicked, this,
            &CLoopStatusController::OnWhereUsedIcon);
    connect(m_ui->buttonExplorer, &QToolButton::clicked, this,
            &CLoopStatusController::OnExplorerIcon);
    connect(m_ui->buttonRecorder, &QToolButton::clicked, this,
            [this] { m_frame.OpenRecorder(this); });
    connect(m_ui->buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    CFocusedButtonEnter::Install(*this);
    m_timer.setInterval(kTimerPeriod);
    connect(&m_timer, &QTimer::timeout, this, &CLoopStatusController::OnTimer);
    // Runs last, so every connection exists before the first refresh and before any reports are
    // acquired.
    OnInitDialog();
}

// A dialog that goes away without being closed still gives the loops and
// the processor back.
CLoopStatusController::~CLoopStatusController() { CloseDown(); }

CLampGrid& CLoopStatusController::Lamps() const { return *m_ui->ledGrid; }

CLampColumn& CLoopStatusController::Column(int nModule) const { return Lamps().Column(nModule); }

CLogicView* CLoopStatusController::Explorer() const { return m_pExplorer->View(); }

short CLoopStatusController::ChosenIndex() const {
    return CSystem::MakeIndex(m_nLoop, m_nModule, m_nChannel);
}

void CLoopStatusController::OnInitDialog() {
    m_nLoop = m_system.GetCurLoopLimited();
    m_nModule = m_system.GetCurModule();
    m_nChannel = m_system.GetCurChannel();
    m_bProcessorOff = 0;
    SetLedColours();
    Lamps().SetCurrentLamp(m_nModule, m_nChannel);
    {
        // The combo is set with its signals blocked, so OnLoopChanged does not run during opening.
        const QSignalBlocker blocker(m_ui->comboLoop);
        m_ui->comboLoop->setCurrentIndex(m_nLoop);
    }
    RefreshDisplay();
    m_timer.start();
    // If the timer failed to start, nothing is acquired and m_bReportsHeld stays false, so
    // CloseDown releases nothing.
    if (!m_timer.isActive()) {
        m_system.Shell().MessageBox(kTimerErrorText, EBoxButtons::Ok, EBoxIcon::Stop);
        return;
    }
    // The first user of the shared loop reports saves the monitor flags.
    m_frame.LiveLogic().Reports().Acquire(m_nLoop);
    m_bReportsHeld = true;
}

void CLoopStatusController::SetLedColours() {
    Lamps().SetOnColor(LoopColorRef(m_nLoop));
    Lamps().setAccessibleName(LoopLampsName(m_nLoop));
}

void CLoopStatusController::RefreshDisplay() {
    // Runs on every tick. Labels are recomputed and written through SetFieldText, so only changed
    // fields are redrawn. The channel number is shown one-based: channel 0 shows as 1.
    ShowLoopLampStates(Lamps(), m_system, m_nLoop, m_frame.LiveLogic().Facts());
    m_strChannelLabel = m_system.GetChannelLabel(m_nModule, m_nChannel, m_nLoop);
    m_strModuleLabel = m_system.GetModuleLabel(m_nModule, m_nLoop);
    m_strModuleLetter = std::string(1, CSystem::ModuleLetter(m_nModule));
    m_nChannelNumber = m_nChannel + 1;
    SetFieldText(*m_ui->editChannelLabel, ToQString(m_strChannelLabel));
    SetFieldText(*m_ui->editModuleLabel, ToQString(m_strModuleLabel));
    SetFieldText(*m_ui->editModuleLetter, ToQString(m_strModuleLetter));
    SetFieldText(*m_ui->editChannelNumber, QString::number(m_nChannelNumber));
}

bool CLoopStatusController::IsEquationLoop() const { return CSystem::IsEquationLoop(m_nLoop); }

// Loops 4 and 5 carry no equations of their own.
void CLoopStatusController::ShowEquationText() {
    const std::string strText =
        IsEquationLoop() ? m_system.GetEquationText(m_nModule, m_nChannel, m_nLoop) : "";
    m_ui->editEquation->setPlainText(ToQString(strText));
}

void CLoopStatusController::MonitorLoop(short nLoop, bool bOn) {
    // Goes through the main window, which sends nothing while the port is closed or the loop's
    // saved monitor flag is set.
    m_frame.MonitorLoopForController(nLoop, bOn);
}

// --- lamps ---

void CLoopStatusController::OnLedMouseDown(int nModule) {
    m_nChannel = Column(nModule).GetLEDIndex();
    char szTrace[64];
    // snprintf bounds each trace line to the 64-byte buffer.
    std::snprintf(szTrace, sizeof szTrace, "MOUSE DOWN Led nSubChannel = %d\n", m_nChannel);
    m_system.Shell().Trace(szTrace);
    std::snprintf(szTrace, sizeof szTrace, "MOUSE DOWN Led value = %d\n",
                  static_cast<int>(Column(nModule).GetValue()));
    m_system.Shell().Trace(szTrace);
}

void CLoopStatusController::OnLedClick(int nModule) {
    // Both click and double click read the channel from the column's current LED index and reuse
    // the grid handlers, so the mouse and keyboard paths do the same work.
    OnLampChosen(nModule, Column(nModule).GetLEDIndex());
}

void CLoopStatusController::OnLedDblClick(int nModule) {
    OnLampForced(nModule, Column(nModule).GetLEDIndex());
}

void CLoopStatusController::OnLampChosen(int nModule, int nChannel) {
    // Equation text is refreshed only on a pick, a loop change or after editing, never on a timer
    // tick.
    m_nChannel = static_cast<short>(nChannel);
    m_nModule = static_cast<short>(nModule);
    ShowEquationText();
    RefreshDisplay();
    m_pExplorer->Follow(ChosenIndex());
}

void CLoopStatusController::OnLampForced(int nModule, int nChannel) {
    m_nChannel = static_cast<short>(nChannel);
    m_nModule = static_cast<short>(nModule);
    // Toggles the stored state; the RefreshDisplay that follows and each later tick show the
    // result.
    m_system.ToggleChannelStateAt(m_nModule, m_nChannel, m_nLoop);
    RefreshDisplay();
    m_pExplorer->Follow(ChosenIndex());
}

// --- controls ---

void CLoopStatusController::OnLoopChanged() {
    const int nSelected = m_ui->comboLoop->currentIndex();
    // Ignores a reselection of the same loop and any index that CSystem::IsValidLoop rejects.
    if (nSelected == m_nLoop || !CSystem::IsValidLoop(nSelected))
        return;
    const short nOld = m_nLoop;
    m_nLoop = static_cast<short>(nSelected);
    // Only a held loop is moved. The colour, lamps, equation and explorer then follow the new
    // loop.
    if (m_bReportsHeld)
        m_frame.LiveLogic().Reports().Move(nOld, m_nLoop);
    SetLedColours();
    RefreshDisplay();
    ShowEquationText();
    m_pExplorer->Follow(ChosenIndex());
}

void CLoopStatusController::OnToggleBoolProcessor() {
    // Flips between 0 and 1. The button then offers the opposite action, and the frame is told
    // whether the processor should be on.
    m_bProcessorOff = 1 - m_bProcessorOff;
    m_ui->buttonProcessor->setText(m_bProcessorOff ? kEnableText : kDisableText);
    m_frame.SetBoolProcessor(m_bProcessorOff == 0);
}

void CLoopStatusController::MakeChosenChannelCurrent() {
    // Copies the dialog's choice into the system's current selection, which the editor and the
    // where-used report work from.
    m_system.SetCurLoop(m_nLoop);
    m_system.SetCurModule(m_nModule);
    m_system.SetCurChannel(m_nChannel);
}

void CLoopStatusController::OnEditorIcon() {
    // A loop without equations gets a message and leaves the current selection untouched.
    if (!IsEquationLoop()) {
        m_system.Shell().MessageBox(kNoBooleansText, EBoxButtons::Ok, EBoxIcon::Exclamation);
        return;
    }
    MakeChosenChannelCurrent();
    m_editor(this);
    // After the editor returns, the loop's reports are asked for again, and the equation and lamps
    // are redrawn to show any edit.
    MonitorLoop(m_nLoop, true);
    ShowEquationText();
    RefreshDisplay();
}

void CLoopStatusController::OnWhereUsedIcon() {
    MakeChosenChannelCurrent();
    m_whereUsed(this);
}

void CLoopStatusController::OnExplorerIcon() {
    MakeChosenChannelCurrent();
    // Opens the side explorer on the chosen index; later lamp picks and loop changes pass it new
    // indexes through Follow.
    m_pExplorer->Show(ChosenIndex());
}

// --- closing ---

void CLoopStatusController::done(int nResult) {
    // CloseDown runs before QDialog::done, so the hold and the processor are given back while the
    // dialog still exists. The destructor's later call then returns at once.
    CloseDown();
    QDialog::done(nResult);
}

void CLoopStatusController::CloseDown() {
    if (m_bClosedDown)
        return;
    // Set before any teardown step, so a second entry from the destructor does nothing.
    m_bClosedDown = true;
    // Stopped first, so no refresh runs while the explorer and reports are being given back.
    m_timer.stop();
    // The explorer gives its loops back first, so the restore below is the
    // last word on every loop's reports.
    m_pExplorer->Close();
    // The last user of the loop reports switches this loop off and restores
    // every loop; a window still showing a loop keeps it.
    if (m_bReportsHeld)
        m_frame.LiveLogic().Reports().Release(m_nLoop);
    m_bReportsHeld = false;
    // The processor is switched on whatever the button last set.
    m_frame.SetBoolProcessor(true);
    m_frame.SetBoolProcessor(true);
}
