/*
 * Runs the system check and shows its findings in a table, one row per finding: severity icon and
 * word, channels, sentence and advice. Refresh reruns the check into m_aFindings and rebuilds each
 * row from it, so row n always shows m_aFindings[n]. Refresh runs at construction, on every
 * activation of the window, and after a finding is opened. Activating a row calls OpenFinding,
 * which moves the system's current loop, module or channel to the finding and runs one of the
 * three opener callbacks. Save as text writes ListText of the current findings through
 * ListTextFile::Save.
 */
#include "reports/SystemCheckDlg.h"

#include "model/ShellServices.h"
#include "model/System.h"
#include "model/SystemCheck.h"
#include "reports/ListTextFile.h"
#include "shell/FocusedButtonEnter.h"
#include "shell/HelpRouter.h"
#include "shell/Text.h"
#include "ui_SystemCheckDlg.h"

#include <QEvent>

#include <QHeaderView>
#include <QStyle>
#include <algorithm>

namespace {

// The sentence wraps within this many pixels; the advice takes the rest.
constexpr int kFindingWidth = 420;

// Errors get the critical icon and warnings the warning icon; notes, and any value outside the
// switch, fall through to the information icon.
QStyle::StandardPixmap SeverityIcon(CSystemFinding::ESeverity severity) {
    switch (severity) {
    case CSystemFinding::ESeverity::Error:
        return QStyle::SP_MessageBoxCritical;
    case CSystemFinding::ESeverity::Warning:
        return QStyle::SP_MessageBoxWarning;
    case CSystemFinding::ESeverity::Note:
        break;
    }
    return QStyle::SP_MessageBoxInformation;
}

} // namespace

CSystemCheckDlg::CSystemCheckDlg(CSystem& system, const CModuleTypes& types, CShellServices& shell,
                                 COpeners openers, QWidget* pParent)
    : QDialog(pParent), m_system(system), m_types(types), m_shell(shell),
      m_openers(std::move(openers)), m_pUi(std::make_unique<Ui::CSystemCheckDlg>()) {
    m_pUi->setupUi(this);
    // Tags the dialog with its help section name, which the help router reads when help is asked
    // for from here.
    setProperty(CHelpRouter::kSectionProperty, "check-system");
    // A dialog window stays above the main window, where the technician
    // edits what it lists.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setSizeGripEnabled(true);
    // Tab leaves the list for its buttons; the arrows move from row to row.
    Table().setTabKeyNavigation(false);
    Table().setColumnWidth(kFindingColumn, kFindingWidth);
    CFocusedButtonEnter::Install(*this);
    // OpenFinding receives only the row of the activated index, whichever column was activated.
    connect(&Table(), &QTableWidget::activated, this,
            [this](const QModelIndex& index) { OpenFinding(index.row()); });
    connect(m_pUi->SaveButton, &QPushButton::clicked, this, [this] { OnSaveAsText(); });
    // The table is filled before the first show, so the dialog never opens empty and waits for an
    // activation to fill it.
    Refresh();
}

CSystemCheckDlg::~CSystemCheckDlg() = default;

QTableWidget& CSystemCheckDlg::Table() const { return *m_pUi->FindingTable; }

void CSystemCheckDlg::Refresh() {
    m_aFindings = CSystemCheck(m_system, m_types).Run();
    setWindowTitle(ToQString("CHECK SYSTEM: " + CSystemCheck::CountsText(m_aFindings)));
    QTableWidget& table = Table();
    // The current row is read before the row count changes so that it can be restored afterwards.
    // With row 4 current and a rerun that yields 3 findings, the clamp puts the cursor on row 2.
    // With no current row, currentRow is -1 and the clamp gives row 0.
    const int nCurrent = table.currentRow();
    table.setRowCount(static_cast<int>(m_aFindings.size()));
    for (int nRow = 0; nRow < table.rowCount(); ++nRow) {
        const CSystemFinding& finding = m_aFindings[static_cast<std::size_t>(nRow)];
        // setItem takes ownership of each new item and replaces whatever item the last refresh
        // left in that cell, so every row is rebuilt rather than patched.
        table.setItem(nRow, kSeverityColumn,
                      new QTableWidgetItem(style()->standardIcon(SeverityIcon(finding.severity)),
                                           CSystemFinding::SeverityName(finding.severity)));
        table.setItem(nRow, kChannelColumn,
                      new QTableWidgetItem(ToQString(finding.ChannelsText())));
        table.setItem(nRow, kFindingColumn, new QTableWidgetItem(ToQString(finding.strText)));
        table.setItem(nRow, kAdviceColumn, new QTableWidgetItem(ToQString(finding.Advice())));
    }
    // With no findings, the table hides and the label that says so shows in its place.
    table.setVisible(!m_aFindings.empty());
    m_pUi->NoFindingsLabel->setVisible(m_aFindings.empty());
    // Only the short severity and channel columns are fitted to their text. The finding column
    // keeps the fixed width set in the constructor.
    table.resizeColumnToContents(kSeverityColumn);
    table.resizeColumnToContents(kChannelColumn);
    table.resizeRowsToContents();
    if (table.rowCount() > 0)
        table.setCurrentCell(std::clamp(nCurrent, 0, table.rowCount() - 1), 0);
}

void CSystemCheckDlg::OpenFinding(int nRow) {
    // Rows outside the current findings are ignored, including any row when the list is empty.
    if (nRow < 0 || nRow >= static_cast<int>(m_aFindings.size()))
        return;
    const CSystemFinding& finding = m_aFindings[static_cast<std::size_t>(nRow)];
    const short nIndex = finding.nOpen;
    // The order of the tests decides the editor. A finding on a pair goes to High speed channels
    // even if bInTimerSetup is also set. Timer findings set only the current module before Timer
    // setup runs. Every other finding sets loop, module and channel from nOpen, so the Boolean
    // editor opens on that channel.
    if (finding.nPair > 0) {
        m_openers.fnHighSpeedChannels();
    } else if (finding.bInTimerSetup) {
        m_system.SetCurModule(CSystem::ModuleOf(nIndex));
        m_openers.fnTimerSetup();
    } else {
        m_system.SetCurLoop(CSystem::LoopOf(nIndex));
        m_system.SetCurModule(CSystem::ModuleOf(nIndex));
        m_system.SetCurChannel(CSystem::ChannelOf(nIndex));
        m_openers.fnEditEquation();
    }
    // After the opener returns, the check runs again so that the list reflects what was changed,
    // and then focus goes back to the table.
    Refresh();
    ComeBackToTheList();
}

// The editor gives the activation back to the main window, its parent,
// when it closes; the technician was working down the list.
void CSystemCheckDlg::ComeBackToTheList() {
    activateWindow();
    raise();
    Table().setFocus();
}

bool CSystemCheckDlg::OnSaveAsText() {
    return ListTextFile::Save(m_shell, "the findings", "findings.txt", ListText(m_aFindings));
}

std::string CSystemCheckDlg::ListText(const std::vector<CSystemFinding>& aFindings) {
    // The header names five tab-separated columns, matching each finding line. Lines end in CR LF,
    // and a last line carries the counts. An empty list gives the header and the counts line only.
    std::string strText = "Severity\tFinding\tChannels\tText\tWhat to do\r\n";
    for (const CSystemFinding& finding : aFindings)
        strText += std::string(CSystemFinding::SeverityName(finding.severity)) + "\t" +
                   finding.strId + "\t" + finding.ChannelsText() + "\t" + finding.strText + "\t" +
                   finding.Advice() + "\r\n";
    return strText + CSystemCheck::CountsText(aFindings) + "\r\n";
}

bool CSystemCheckDlg::event(QEvent* pEvent) {
    // Each activation reruns the whole check, for example on coming back from the main window. The
    // event then still goes on to QDialog.
    if (pEvent->type() == QEvent::WindowActivate)
        Refresh();
    return QDialog::event(pEvent);
}
