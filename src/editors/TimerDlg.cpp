/*
 * Edits the timer values of one module in the timer loop. RefreshTimers fills the fields from the
 * system. SaveTimers checks the fields against their FAST or SLOW limits and writes them back. A
 * label beside each channel tells what the controller will actually run for the text typed. The
 * module bar, Retrieve and Transmit switch module or exchange it with the controller through the
 * callbacks given. m_bTimersChanged decides whether to ask before Retrieve or Transmit, and
 * m_abStored marks each module saved, retrieved or transmitted.
 */
#include "editors/TimerDlg.h"

#include "editors/DialogField.h"
#include "editors/FieldCheck.h"
#include "editors/ReadOnlyLook.h"
#include "editors/SteppingBar.h"
#include "model/ChannelNames.h"
#include "model/ShellServices.h"
#include "model/System.h"
#include "model/TimerCount.h"
#include "shell/HelpRouter.h"
#include "shell/Text.h"

#include "ui_TimerDlg.h"

namespace {

// Allowed ranges of the reload and current fields: a current value may be 0, but a reload needs at
// least one step (0.1 s FAST, 10 s SLOW).
struct CTimerLimits {
    float fReloadMin, fReloadMax, fCurrentMin, fCurrentMax;
};

// One byte of counts, 255 excluded: 254 tenths of a second for a FAST timer,
// 254 tens of seconds for a SLOW one.
const CTimerLimits kFastLimits{0.1f, 25.4f, 0.0f, 25.4f};
const CTimerLimits kSlowLimits{10.0f, 2540.0f, 0.0f, 2540.0f};

const CTimerLimits& LimitsOf(short nChannel) {
    return CSystem::IsFastTimer(nChannel) ? kFastLimits : kSlowLimits;
}

// Finds a form widget by name and one-based channel: channel 0 with "editReload" gives
// "editReload1".
template <class T> T& Child(const QWidget& dialog, const char* szName, short nChannel) {
    return *dialog.findChild<T*>(QString("%1%2").arg(szName).arg(nChannel + 1));
}

// The seconds the controller runs for a field's text, as its text, or ""
// when that is what was typed or the field would be refused anyway.
std::string TypedAsRun(const QLineEdit& edit, float fMin, float fMax, bool bReload, bool bFast) {
    float fTyped = 0.0f;
    std::string strMessage;
    // Text the field would refuse gives no note here; SaveTimers refuses it instead.
    if (!CFieldCheck::ReadFloat(FromQString(edit.text()), fMin, fMax, fTyped, strMessage))
        return {};
    const CTimerCount count =
        bReload ? CTimerCount::Reload(fTyped, bFast) : CTimerCount::Current(fTyped, bFast);
    const std::string strRun = CFieldCheck::FloatText(count.Nearest() * CTimerCount::Unit(bFast));
    // Texts are compared, not floats, because count times unit seldom equals the typed float
    // exactly: with Nearest 12 and a unit of 0.1, typing 1.25 returns the text of 1.2, while
    // typing 1.2 returns empty.
    return strRun == CFieldCheck::FloatText(fTyped) ? std::string() : strRun;
}

} // namespace

CTimerDlg::CTimerDlg(CSystem& sys, CShellServices& shell, std::function<void()> fnRetrieveModule,
                     std::function<void()> fnTransmitModule, QWidget* pParent)
    : QDialog(pParent), m_sys(sys), m_shell(shell), m_fnRetrieveModule(std::move(fnRetrieveModule)),
      m_fnTransmitModule(std::move(fnTransmitModule)), m_ui(std::make_unique<Ui::CTimerDlg>()) {
    m_ui->setupUi(this);
    ShowReadOnlyFields(*this);
    setProperty(CHelpRouter::kSectionProperty, "timer-setup");
    // The loop is set before the current module is read, and the dialog works in kTimerLoop only.
    m_sys.SetCurLoop(kTimerLoop);
    m_nTimerModule = m_sys.GetCurModule();
    AttachStepping(*m_ui->scrollModule, CStepping::ForModules(CSystem::GetLastModule(kTimerLoop)),
                   [this](int nModule) { OnModuleStep(nModule); });
    m_ui->scrollModule->setValue(m_nTimerModule);
    // Every change of a field's text counts, the refilling of the fields
    // included.
    for (short nChannel = 0; nChannel < CSystem::kChannelsPerModule; ++nChannel)
        for (QLineEdit* pEdit : {&ReloadEdit(nChannel), &CurrentEdit(nChannel)})
            connect(pEdit, &QLineEdit::textChanged, this, [this, nChannel] {
                m_bTimersChanged = true;
                // Refilling a field therefore also redraws its as-run label.
                ShowTypedAsRun(nChannel);
            });
    RefreshTimers();
    // The refill just done is not a change the technician made, so the flag that RefreshTimers and
    // the handlers set is cleared.
    m_bTimersChanged = false;

    connect(m_ui->checkChangeCurrent, &QCheckBox::toggled, this, [this](bool bOn) {
        // Toggling changes whether current fields count, so every as-run label is redrawn.
        m_bChangeCurrent = bOn;
        for (short nChannel = 0; nChannel < CSystem::kChannelsPerModule; ++nChannel)
            ShowTypedAsRun(nChannel);
    });
    connect(m_ui->buttonSave, &QPushButton::clicked, this, &CTimerDlg::OnSave);
    connect(m_ui->buttonRetrieve, &QPushButton::clicked, this, &CTimerDlg::OnRetrieve);
    connect(m_ui->buttonTransmit, &QPushButton::clicked, this, &CTimerDlg::OnTransmit);
    connect(m_ui->buttonBox, &QDialogButtonBox::accepted, this, &CTimerDlg::accept);
    connect(m_ui->buttonBox, &QDialogButtonBox::rejected, this, &CTimerDlg::reject);
}

CTimerDlg::~CTimerDlg() = default;

QLineEdit& CTimerDlg::ReloadEdit(short nChannel) const {
    return Child<QLineEdit>(*this, "editReload", nChannel);
}

QLineEdit& CTimerDlg::CurrentEdit(short nChannel) const {
    return Child<QLineEdit>(*this, "editCurrent", nChannel);
}

QLabel& CTimerDlg::AsRunLabel(short nChannel) const {
    return Child<QLabel>(*this, "labelAsRun", nChannel);
}

// A current value typed counts only while CHANGE CURRENT is ticked.
void CTimerDlg::ShowTypedAsRun(short nChannel) {
    const CTimerLimits& limits = LimitsOf(nChannel);
    const bool bFast = CSystem::IsFastTimer(nChannel);
    const std::string strReload =
        TypedAsRun(ReloadEdit(nChannel), limits.fReloadMin, limits.fReloadMax, true, bFast);
    const std::string strCurrent = m_bChangeCurrent
                                       ? TypedAsRun(CurrentEdit(nChannel), limits.fCurrentMin,
                                                    limits.fCurrentMax, false, bFast)
                                       : std::string();
    // Reload only gives "runs as 1.2 s"; both give "runs as 1.2 s; current as 0.5 s"; current only
    // gives "current runs as 0.5 s"; neither clears the label.
    std::string strText;
    if (!strReload.empty())
        strText = "runs as " + strReload + " s";
    if (!strCurrent.empty())
        strText += (strText.empty() ? "current runs as " : "; current as ") + strCurrent + " s";
    AsRunLabel(nChannel).setText(ToQString(strText));
}

void CTimerDlg::RefreshTimers() {
    for (short nChannel = 0; nChannel < CSystem::kChannelsPerModule; ++nChannel) {
        Child<QLineEdit>(*this, "editLabel", nChannel)
            .setText(ToQString(m_sys.GetChannelLabelInCurModule(nChannel)));
        ReloadEdit(nChannel).setText(
            ToQString(CFieldCheck::FloatText(m_sys.GetCurModuleTimerReload(nChannel))));
        CurrentEdit(nChannel).setText(
            ToQString(CFieldCheck::FloatText(m_sys.GetCurModuleTimerCurrent(nChannel))));
        QLineEdit& equation = Child<QLineEdit>(*this, "editEquation", nChannel);
        // The equation is read by m_nTimerModule and kTimerLoop, while the other values come from
        // the current module; OnModuleStep keeps the two equal.
        equation.setText(ToQString(m_sys.GetEquationText(m_nTimerModule, nChannel, kTimerLoop)));
        // Shows the start of a long equation rather than its end.
        equation.setCursorPosition(0);
    }
    m_ui->editModuleLetter->setText(QString(QChar(m_sys.GetCurModuleLetter())));
    m_ui->editModuleLabel->setText(
        ToQString(m_sys.GetCurModuleLabel().substr(0, CSystem::kLabelLength)));
    // Refilled fields count as changed even where the text stayed the same.
    m_bTimersChanged = true;
}

// Fields are read in the order the form lists them: FAST reloads, FAST
// currents, SLOW currents, SLOW reloads.
bool CTimerDlg::SaveTimers() {
    // Values go to these arrays first, so the system is written only when every field read has
    // passed.
    float afReload[CSystem::kChannelsPerModule] = {};
    float afCurrent[CSystem::kChannelsPerModule] = {};
    const auto readRange = [&](short nFirst, short nEnd, bool bReload) {
        for (short nChannel = nFirst; nChannel < nEnd; ++nChannel) {
            const CTimerLimits& limits = LimitsOf(nChannel);
            const bool bRead =
                bReload ? ReadFloatField(m_shell, ReloadEdit(nChannel), limits.fReloadMin,
                                         limits.fReloadMax, afReload[nChannel])
                        : ReadFloatField(m_shell, CurrentEdit(nChannel), limits.fCurrentMin,
                                         limits.fCurrentMax, afCurrent[nChannel]);
            if (!bRead)
                return false;
        }
        return true;
    };
    // Stops at the first refused field. All current fields are checked whether or not CHANGE
    // CURRENT is ticked; only writing them depends on it.
    if (!readRange(0, 6, true) || !readRange(0, 6, false) || !readRange(6, 10, false) ||
        !readRange(6, 10, true))
        return false;
    for (short nChannel = 0; m_bChangeCurrent && nChannel < CSystem::kChannelsPerModule; ++nChannel)
        m_sys.SetCurModuleTimerCurrent(nChannel, afCurrent[nChannel]);
    for (short nChannel = 0; nChannel < CSystem::kChannelsPerModule; ++nChannel)
        m_sys.SetCurModuleTimerReload(nChannel, afReload[nChannel]);
    m_sys.SetModified();
    m_abStored[m_nTimerModule] = true;
    m_bTimersChanged = false;
    // Runs after the values are written, because the as-run values are read back from the system.
    ShowValuesAsRun();
    return true;
}

// The system keeps a value as typed, but the controller counts whole steps
// of its timer, so a value between two steps is run as the lower one. The
// technician is told what will run rather than finding out on the vehicle.
void CTimerDlg::ShowValuesAsRun() {
    std::string strText;
    const auto note = [&strText](const std::string& strName, float fStored, float fRun) {
        const std::string strStored = CFieldCheck::FloatText(fStored);
        const std::string strRun = CFieldCheck::FloatText(fRun);
        // Only values whose texts differ get a note, so the status line is set only when something
        // will run differently.
        if (strStored == strRun)
            return;
        strText += (strText.empty() ? "" : "; ") + strName + ": " + strStored + " s runs as " +
                   strRun + " s";
    };
    for (short nChannel = 0; nChannel < CSystem::kChannelsPerModule; ++nChannel) {
        // Timer numbers run module by module: channel 3 of module 2 is 2 * kChannelsPerModule + 3.
        const short nTimer =
            static_cast<short>(m_nTimerModule * CSystem::kChannelsPerModule + nChannel);
        const std::string strTimer = ChannelNames::TimerWithRow(nTimer);
        note(strTimer, m_sys.GetTimerReload(nTimer), m_sys.GetTimerReloadAsRun(nTimer));
        if (m_bChangeCurrent)
            note(strTimer + " current value", m_sys.GetTimerCurrent(nTimer),
                 m_sys.GetTimerCurrentAsRun(nTimer));
    }
    if (!strText.empty())
        m_shell.SetStatusText(strText);
}

void CTimerDlg::OnSave() {
    // The saved callback runs only after a save that passed, and only when one is set.
    if (SaveTimers() && m_fnSaved)
        m_fnSaved();
}

bool CTimerDlg::AskToSaveTimerChanges() {
    // Returns false only when the answer is Yes and a field is refused, which stops Retrieve or
    // Transmit; No lets them go on and drops the typed values.
    if (!m_bTimersChanged)
        return true;
    if (m_shell.MessageBox(kSaveQuestionText, EBoxButtons::YesNo, EBoxIcon::Question) !=
        EBoxAnswer::Yes)
        return true;
    return SaveTimers();
}

// Values typed for the module shown before and not saved are dropped.
void CTimerDlg::OnModuleStep(int nModule) {
    m_nTimerModule = static_cast<short>(nModule);
    m_sys.SetCurModule(m_nTimerModule);
    RefreshTimers();
}

void CTimerDlg::OnRetrieve() {
    if (!AskToSaveTimerChanges())
        return;
    // The fields are refilled from the system once the callback returns.
    m_fnRetrieveModule();
    m_abStored[m_nTimerModule] = true;
    RefreshTimers();
}

void CTimerDlg::OnTransmit() {
    if (!AskToSaveTimerChanges())
        return;
    m_fnTransmitModule();
    m_abStored[m_nTimerModule] = true;
    RefreshTimers();
}

void CTimerDlg::accept() {
    // OK always saves, without asking, and keeps the dialog open while a field is refused.
    if (!SaveTimers())
        return;
    QDialog::accept();
}
