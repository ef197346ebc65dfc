/*
 * Serves a find-as-you-type box: each change of the text asks a CFindIndex, built from the system,
 * for matches, shows at most kMostRows of them in the table, and rewrites the State column every
 * kStatePeriod milliseconds while the box is shown. Table rows and m_aResults share indices, which
 * ResultAt and ShowStates rely on. Opening a result makes its loop, module or channel current in
 * the system and then calls an opener. The index is rebuilt when the box is activated and after
 * each open or explore.
 */
#include "editors/FindBox.h"

#include "model/FindIndex.h"
#include "model/System.h"
#include "shell/HelpRouter.h"
#include "shell/Text.h"
#include "ui_FindBox.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>

#include <algorithm>

namespace {

// Only the first character of the kind's name is made upper case; the rest is shown as KindName
// gives it.
QString KindText(CFindResult::EKind kind) {
    QString strKind = CFindResult::KindName(kind);
    strKind[0] = strKind[0].toUpper();
    return strKind;
}

// Unknown gives an empty text, so a result that is not a channel, or whose loop does not report,
// leaves its State cell blank.
QString StateText(ELogicState state) {
    switch (state) {
    case ELogicState::On:
        return "ON";
    case ELogicState::Off:
        return "OFF";
    case ELogicState::Unknown:
        break;
    }
    return {};
}

bool IsEnter(const QKeyEvent& key) {
    return key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
}

bool MovesInTheList(const QKeyEvent& key) {
    return key.key() == Qt::Key_Up || key.key() == Qt::Key_Down || key.key() == Qt::Key_PageUp ||
           key.key() == Qt::Key_PageDown;
}

} // namespace

CFindBox::CFindBox(CSystem& system, const CModuleTypeTexts* pTypes, COpeners openers,
                   QWidget* pParent)
    : QDialog(pParent), m_system(system), m_pTypes(pTypes), m_openers(std::move(openers)),
      m_pUi(std::make_unique<Ui::CFindBox>()) {
    m_pUi->setupUi(this);
    setProperty(CHelpRouter::kSectionProperty, "find");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    Table().setTabKeyNavigation(false);
    // Every column as wide as its texts; the equations take the rest.
    QHeaderView& header = *Table().horizontalHeader();
    header.setSectionResizeMode(QHeaderView::ResizeToContents);
    header.setSectionResizeMode(kEquationColumn, QHeaderView::Stretch);
    TextField().installEventFilter(this);
    Table().installEventFilter(this);
    connect(&TextField(), &QLineEdit::textChanged, this, [this] { Search(); });
    connect(&Table(), &QTableWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
    connect(&Table(), &QTableWidget::doubleClicked, this,
            [this](const QModelIndex& index) { OpenResult(index.row()); });
    connect(m_pUi->OpenButton, &QPushButton::clicked, this,
            [this] { OpenResult(Table().currentRow()); });
    connect(m_pUi->ExplorerButton, &QPushButton::clicked, this,
            [this] { ExploreResult(Table().currentRow()); });
    connect(m_pUi->WhereUsedButton, &QPushButton::clicked, this,
            [this] { ShowWhereUsed(Table().currentRow()); });
    m_stateTimer.setInterval(kStatePeriod);
    connect(&m_stateTimer, &QTimer::timeout, this, &CFindBox::ShowStates);
    // Refresh comes last because it creates the index that Search reads; until then event skips
    // its refresh on activation.
    Refresh();
}

CFindBox::~CFindBox() = default;

QLineEdit& CFindBox::TextField() const { return *m_pUi->FindText; }

QTableWidget& CFindBox::Table() const { return *m_pUi->ResultTable; }

QString CFindBox::CountText() const { return m_pUi->CountLabel->text(); }

void CFindBox::Refresh() {
    m_pIndex = std::make_unique<CFindIndex>(m_system, m_pTypes);
    Search();
}

void CFindBox::Search() {
    // The old row is kept so the selection can be put back after the refill: row 5 with only 3
    // rows now becomes row 2, and no selection (-1) becomes row 0.
    const int nCurrent = Table().currentRow();
    m_aResults = m_pIndex->Search(FromQString(TextField().text()));
    // With 350 matches the table gets 200 rows and the count reads "350 found, the first 200
    // shown"; m_aResults keeps all 350.
    const int nRows = std::min(static_cast<int>(m_aResults.size()), kMostRows);
    Table().setRowCount(nRows);
    for (int nRow = 0; nRow < nRows; ++nRow)
        FillRow(nRow, m_aResults[static_cast<std::size_t>(nRow)]);
    ShowStates();
    const int nFound = static_cast<int>(m_aResults.size());
    QString strCount = nFound == 1 ? QString("1 found") : QString("%1 found").arg(nFound);
    if (nFound > kMostRows)
        strCount += QString(", the first %1 shown").arg(kMostRows);
    // A blank or all-space text clears the count instead of saying nothing was found.
    m_pUi->CountLabel->setText(TextField().text().trimmed().isEmpty() ? QString()
                               : nFound == 0                          ? QString("Nothing found.")
                                                                      : strCount);
    if (nRows > 0)
        Table().setCurrentCell(std::clamp(nCurrent, 0, nRows - 1), 0);
    UpdateButtons();
}

void CFindBox::FillRow(int nRow, const CFindResult& result) {
    // The texts are in column order, so the loop below relies on kKindColumn to kWhyColumn being 0
    // to 4 to index this array directly.
    const QString astrTexts[] = {KindText(result.kind), ToQString(result.strDesignation),
                                 ToQString(result.strLabel), ToQString(result.strEquation),
                                 ToQString(result.strWhy)};
    for (int nColumn = kKindColumn; nColumn <= kWhyColumn; ++nColumn)
        Table().setItem(nRow, nColumn, new QTableWidgetItem(astrTexts[nColumn]));
    Table().setItem(nRow, kStateColumn, new QTableWidgetItem());
}

void CFindBox::ShowStates() {
    // Walks the table rows, not all results, so at most kMostRows states are asked for on each
    // tick.
    for (int nRow = 0; nRow < Table().rowCount(); ++nRow) {
        const short nIndex = m_aResults[static_cast<std::size_t>(nRow)].Channel();
        const ELogicState state =
            nIndex >= 0 && m_openers.fnState ? m_openers.fnState(nIndex) : ELogicState::Unknown;
        QTableWidgetItem* pItem = Table().item(nRow, kStateColumn);
        if (pItem && pItem->text() != StateText(state))
            pItem->setText(StateText(state));
    }
}

void CFindBox::UpdateButtons() {
    const CFindResult* pResult = ResultAt(Table().currentRow());
    const bool bChannel = pResult && pResult->Channel() >= 0;
    // Any result can be opened; the explorer and the where-used report need a channel, which
    // Channel() marks with a non-negative index.
    m_pUi->OpenButton->setEnabled(pResult != nullptr);
    m_pUi->ExplorerButton->setEnabled(bChannel);
    m_pUi->WhereUsedButton->setEnabled(bChannel);
}

const CFindResult* CFindBox::ResultAt(int nRow) const {
    // Bounded by the rows shown, so the -1 of currentRow with nothing selected gives null.
    if (nRow < 0 || nRow >= Table().rowCount())
        return nullptr;
    return &m_aResults[static_cast<std::size_t>(nRow)];
}

void CFindBox::OpenResult(int nRow) {
    const CFindResult* pResult = ResultAt(nRow);
    if (!pResult)
        return;
    // nTarget is read by kind: for a timer, its module is nTarget / kChannelsPerModule; for a
    // module it is loop * kModulesPerLoop + module, so 2 * kModulesPerLoop + 3 gives loop 2,
    // module 3.
    const short nTarget = pResult->nTarget;
    switch (pResult->kind) {
    case CFindResult::EKind::Channel:
    case CFindResult::EKind::Equation:
        OpenChannel(nTarget);
        break;
    case CFindResult::EKind::Timer:
        m_system.SetCurModule(static_cast<short>(nTarget / CSystem::kChannelsPerModule));
        m_openers.fnTimerSetup();
        break;
    case CFindResult::EKind::Module:
        m_system.SetCurLoop(static_cast<short>(nTarget / CSystem::kModulesPerLoop));
        m_system.SetCurModule(static_cast<short>(nTarget % CSystem::kModulesPerLoop));
        m_openers.fnModuleLabels();
        break;
    case CFindResult::EKind::SystemLabel:
        m_openers.fnSystemLabels();
        break;
    }
    // The editor may have changed the system, so the index is rebuilt before the box takes the
    // focus back.
    Refresh();
    ComeBack();
}

// A pair's channel is set in High speed channels, and a Timer Done or
// Running channel through its timer: neither carries an equation.
void CFindBox::OpenChannel(short nIndex) {
    const short nLoop = CSystem::LoopOf(nIndex), nModule = CSystem::ModuleOf(nIndex);
    // A high speed pair's channel goes to High speed channels even in an equation loop; only after
    // that test does a loop without equations lead to Timer setup.
    if (m_system.IsHiSpeedChannel(nModule, CSystem::ChannelOf(nIndex), nLoop)) {
        m_openers.fnHighSpeedChannels();
        return;
    }
    if (!CSystem::IsEquationLoop(nLoop)) {
        m_system.SetCurModule(nModule);
        m_openers.fnTimerSetup();
        return;
    }
    // The Boolean editor works on the system's current channel, so the result's loop, module and
    // channel are made current first.
    MakeCurrent(nIndex);
    m_openers.fnEditEquation();
}

void CFindBox::ExploreResult(int nRow) {
    const CFindResult* pResult = ResultAt(nRow);
    if (!pResult || pResult->Channel() < 0)
        return;
    // Refresh afterwards picks up any change made to the system meanwhile.
    m_openers.fnLogicExplorer(this, pResult->Channel());
    Refresh();
}

void CFindBox::ShowWhereUsed(int nRow) {
    const CFindResult* pResult = ResultAt(nRow);
    if (!pResult || pResult->Channel() < 0)
        return;
    // The where-used report is of the current channel, so that is set first; no Refresh follows
    // here.
    MakeCurrent(pResult->Channel());
    m_openers.fnWhereUsed(this);
}

void CFindBox::MakeCurrent(short nIndex) {
    m_system.SetCurLoop(CSystem::LoopOf(nIndex));
    m_system.SetCurModule(CSystem::ModuleOf(nIndex));
    m_system.SetCurChannel(CSystem::ChannelOf(nIndex));
}

// An editor gives the activation back to the main window, its parent,
// when it closes; the technician was working in the list.
void CFindBox::ComeBack() {
    activateWindow();
    raise();
    Table().setFocus();
}

bool CFindBox::event(QEvent* pEvent) {
    // m_pIndex is null only before the constructor's Refresh, so an early activation cannot search
    // without an index.
    if (pEvent->type() == QEvent::WindowActivate && m_pIndex)
        Refresh();
    if (pEvent->type() == QEvent::Show)
        m_stateTimer.start();
    if (pEvent->type() == QEvent::Hide)
        m_stateTimer.stop();
    return QDialog::event(pEvent);
}

bool CFindBox::eventFilter(QObject* pWatched, QEvent* pEvent) {
    if (pEvent->type() != QEvent::KeyPress)
        return QDialog::eventFilter(pWatched, pEvent);
    const auto& key = static_cast<const QKeyEvent&>(*pEvent);
    // Returning true consumes Enter, so the dialog's default-button handling never sees it;
    // Ctrl+Enter explores and plain Enter opens, from the field and the table alike.
    if (IsEnter(key)) {
        if (key.modifiers() & Qt::ControlModifier)
            ExploreResult(Table().currentRow());
        else
            OpenResult(Table().currentRow());
        return true;
    }
    if (pWatched == &TextField() && MovesInTheList(key)) {
        // The same key event is handed to the table and then consumed, so the text field does not
        // also act on it.
        QCoreApplication::sendEvent(&Table(), pEvent);
        return true;
    }
    return QDialog::eventFilter(pWatched, pEvent);
}
