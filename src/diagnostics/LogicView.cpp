/*
 * Builds the logic explorer dialog. Rebuild makes a fresh CLogicGraph (over the preview when an
 * edited equation is shown) and a CLogicTree, adds the root, and opens levels breadth-first until
 * about kInitialLines show; deeper nodes are built only when expanded. Each tree item keeps, in Qt
 * user roles on column 0, its index into m_aNodes and its channel. A timer calls RefreshStates,
 * which takes facts from the replay, the live logic or neither, and repaints states, group values,
 * bold deciding terms and the explanation. Every channel added holds its loop in the loop reports
 * until ReleaseAll.
 */
#include "diagnostics/LogicView.h"

#include "diagnostics/LiveLogic.h"
#include "diagnostics/LogicLamp.h"
#include "model/ChannelNames.h"
#include "model/LogicGraph.h"
#include "model/System.h"
#include "shell/FocusedButtonEnter.h"
#include "shell/HelpRouter.h"
#include "shell/Text.h"

#include "ui_LogicView.h"

#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>
#include <deque>

namespace {

enum EColumn { ColTerm = 0, ColLabel = 1, ColState = 2, ColGives = 3, ColEquation = 4 };
enum EDrivenColumn {
    ColDrivenChannel = 0,
    ColDrivenLabel = 1,
    ColDrivenState = 2,
    ColThrough = 3,
    ColLevel = 4
};
// All roles are stored on column 0 of an item. kNodeRole is an index into m_aNodes, kFilledRole
// marks an item whose children are built, and kChannelRole is the channel index read by ShowState
// and EditedChannel.
constexpr int kNodeRole = Qt::UserRole;
constexpr int kFilledRole = Qt::UserRole + 1;
constexpr int kChannelRole = Qt::UserRole + 2;
// Lines of the explanation in sight at once; a longer one scrolls.
constexpr int kExplanationLines = 4;
// Appended to the equation text of the channel whose preview the graph holds.
constexpr const char* kEditedText = " (being edited)";

// "Blue B1": the loop's short name and the designation.
QString ShortName(short nIndex) {
    return ToQString(CSystem::GetLoopShortName(CSystem::LoopOf(nIndex)) + " " +
                     CSystem::IndexDesignation(nIndex));
}

QString LabelOf(const CSystem& sys, short nIndex) {
    return ToQString(sys.GetChannelLabel(CSystem::ModuleOf(nIndex), CSystem::ChannelOf(nIndex),
                                         CSystem::LoopOf(nIndex)));
}

} // namespace

CLogicView::CLogicView(CSystem& sys, CLiveLogic* pLive, short nIndex, QWidget* pParent)
    : QDialog(pParent), m_sys(sys), m_pLive(pLive), m_nIndex(nIndex),
      m_ui(std::make_unique<Ui::CLogicView>()), m_holds(pLive ? &pLive->Reports() : nullptr) {
    m_ui->setupUi(this);
    setProperty(CHelpRouter::kSectionProperty, "logic-explorer");
    for (QTreeWidget* pTree : {m_ui->treeDrivers, m_ui->listDriven})
        pTree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    QPlainTextEdit& explanation = *m_ui->editExplanation;
    const QMargins margins = explanation.contentsMargins();
    // The height fits exactly kExplanationLines lines: line spacing times the count, plus the
    // document margin at top and bottom, plus the widget's content margins. Example: 16-pixel
    // lines, a margin of 4 and 1-pixel content margins give 64 + 8 + 2 = 74.
    explanation.setFixedHeight(explanation.fontMetrics().lineSpacing() * kExplanationLines +
                               2 * static_cast<int>(explanation.document()->documentMargin()) +
                               margins.top() + margins.bottom());
    connect(m_ui->treeDrivers, &QTreeWidget::itemExpanded, this,
            [this](QTreeWidgetItem* pItem) { FillChildren(*pItem); });
    connect(m_ui->treeDrivers, &QTreeWidget::itemActivated, this, &CLogicView::OnActivated);
    connect(m_ui->listDriven, &QTreeWidget::itemActivated, this, &CLogicView::OnActivated);
    connect(m_ui->buttonEdit, &QPushButton::clicked, this, [this] {
        // Edit acts on the current line of the tab in view: tab 0 is taken as the drivers tree,
        // any other tab as the driven list.
        QTreeWidget* pTree = m_ui->tabs->currentIndex() == 0 ? m_ui->treeDrivers : m_ui->listDriven;
        OnActivated(pTree->currentItem());
    });
    connect(m_ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Enter on a line edits its equation; it must not also press Close.
    for (QAbstractButton* pButton : m_ui->buttonBox->buttons()) {
        if (auto* pPush = qobject_cast<QPushButton*>(pButton))
            pPush->setAutoDefault(false);
    }
    CFocusedButtonEnter::Install(*this);
    // The view starts read-only with no reason shown; a caller makes it editable through
    // SetEditor.
    SetReadOnly("");
    Rebuild();
    // The technician came for the tree: Enter on its line edits at once.
    m_ui->treeDrivers->setFocus();
    // The first Rebuild has already refreshed once; after that the timer refreshes every
    // kRefreshPeriod milliseconds.
    m_timer.setInterval(kRefreshPeriod);
    connect(&m_timer, &QTimer::timeout, this, &CLogicView::RefreshStates);
    m_timer.start();
}

// A window that goes away without being closed still gives its loops back.
CLogicView::~CLogicView() { ReleaseAll(); }

QTreeWidget& CLogicView::DriversTree() const { return *m_ui->treeDrivers; }

QTreeWidget& CLogicView::DrivenList() const { return *m_ui->listDriven; }

QString CLogicView::ExplanationText() const { return m_ui->editExplanation->toPlainText(); }

QString CLogicView::ModeText() const { return m_ui->labelMode->text(); }

void CLogicView::SetEditor(std::function<void(QWidget*)> editor) {
    m_editor = std::move(editor);
    m_ui->labelMode->setText(kEditableText);
    m_ui->buttonEdit->setVisible(true);
}

void CLogicView::SetReadOnly(const std::string& strReason) {
    // Dropping the editor is what makes IsReadOnly true; an empty reason leaves the mode label
    // blank.
    m_editor = nullptr;
    m_ui->labelMode->setText(strReason.empty() ? QString() : "Read only: " + ToQString(strReason));
    m_ui->buttonEdit->setVisible(false);
}

void CLogicView::SetReplay(CLogicReplay replay) {
    m_replay = std::move(replay);
    // A replay reads recorded states, so the held loops are let go and the refresh timer stops;
    // from here on the owner of the replay refreshes the view.
    ReleaseAll();
    SetReplayWarning(m_replay.strWarning);
}

void CLogicView::SetReplayWarning(const std::string& strWarning) {
    m_replay.strWarning = strWarning;
    // SetReadOnly overwrites the label, so the warning is appended after it, on a line of its own.
    SetReadOnly(kReplayText);
    if (!strWarning.empty())
        m_ui->labelMode->setText(m_ui->labelMode->text() + "\n" + ToQString(strWarning));
    RefreshStates();
}

void CLogicView::ShowEditedEquation() {
    m_bEdited = true;
    Rebuild();
}

// --- building ---

void CLogicView::ShowChannel(short nIndex) {
    // Asking for the same channel again does nothing, so the branches already opened stay open.
    if (nIndex == m_nIndex || !CSystem::IsValidIndex(nIndex))
        return;
    m_nIndex = nIndex;
    Rebuild();
}

void CLogicView::Rebuild() {
    // The tree is dropped first, before the graph it was built from is replaced.
    m_pTree.reset();
    // With an edited equation the graph takes the preview for this channel; otherwise it reads
    // only the stored equations.
    m_pGraph = m_bEdited ? std::make_unique<CLogicGraph>(m_sys, m_nIndex, m_sys.Preview())
                         : std::make_unique<CLogicGraph>(m_sys);
    m_pTree = std::make_unique<CLogicTree>(*m_pGraph);
    m_ui->treeDrivers->clear();
    // Node indexes restart at zero along with the cleared tree, so item roles and m_aNodes stay in
    // step.
    m_aNodes.clear();
    const short nEquation = m_pTree->EquationOf(m_pTree->Root(m_nIndex));
    const QString strEquation = nEquation >= 0 ? EquationTextOf(nEquation) : QString("no equation");
    m_ui->labelChannel->setText(ToQString(CLogicExplanation::Name(m_sys, m_nIndex)) + "   " +
                                strEquation);
    QTreeWidgetItem* pRoot = AddNode(nullptr, m_pTree->Root(m_nIndex));
    // Current but not selected: the selection colour would hide its state.
    m_ui->treeDrivers->setCurrentItem(pRoot, 0, QItemSelectionModel::NoUpdate);
    OpenFirstLevels();
    FillDriven();
    RefreshStates();
}

QTreeWidgetItem* CLogicView::AddNode(QTreeWidgetItem* pParent, CLogicNode node) {
    auto* pItem = pParent ? new QTreeWidgetItem(pParent) : new QTreeWidgetItem(m_ui->treeDrivers);
    QString strTerm = ShortName(node.nChannel);
    // A term line shows its group and any NOT, e.g. "B: !Blue B1" for a negated group B term; the
    // root has no term and shows only the name.
    if (node.nTerm >= 0)
        strTerm =
            QString(node.term.nGroup == 0 ? "A: " : "B: ") + (node.term.bNot ? "!" : "") + strTerm;
    pItem->setText(ColTerm, strTerm);
    pItem->setText(ColLabel, LabelOf(m_sys, node.nChannel));
    const QString strEquation = EquationText(node);
    pItem->setText(ColEquation, strEquation);
    // A long equation runs past the window's edge: its tip reads whole.
    pItem->setToolTip(ColEquation, strEquation);
    // Stores the index the node will have once it is pushed at the end of this method, so NodeOf
    // can find it later.
    pItem->setData(ColTerm, kNodeRole, static_cast<int>(m_aNodes.size()));
    pItem->setData(ColTerm, kChannelRole, static_cast<int>(node.nChannel));
    // Children are not built yet; the indicator lets the user expand the item, and expanding calls
    // FillChildren.
    if (m_pTree->HasChildren(node))
        pItem->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    // Each line holds its channel's loop so that loop's reports keep coming while the window is
    // open.
    Hold(node.nChannel);
    // The explanation follows a timer to its enable channel.
    Hold(CLogicGraph::TimerEnableOf(node.nChannel));
    m_aNodes.push_back(std::move(node));
    return pItem;
}

QString CLogicView::EquationText(const CLogicNode& node) const {
    // A node that repeats a channel already on its branch is not opened again, so a loop in the
    // logic ends here.
    if (node.bCircle)
        return "circle: shown higher up this branch";
    const short nEnable = CLogicGraph::TimerEnableOf(node.nChannel);
    QString strTimer;
    // For a timer channel the text starts with the timer, its reload as run and its enable
    // channel, followed by that channel's equation.
    if (nEnable >= 0) {
        const short nTimer = CLogicGraph::TimerOf(nEnable);
        strTimer =
            ToQString(ChannelNames::TimerDescribed(nTimer, m_sys.GetTimerReloadAsRun(nTimer))) +
            ", enabled by " + ShortName(nEnable) + ": ";
    }
    const short nEquation = m_pTree->EquationOf(node);
    if (nEquation < 0)
        return strTimer.isEmpty() ? QString() : strTimer + "no equation";
    return strTimer + EquationTextOf(nEquation);
}

// The equation an open editor holds for the channel, not yet stored, is
// the one shown and explained.
QString CLogicView::EquationTextOf(short nIndex) const {
    if (nIndex == m_pGraph->Edited())
        return ToQString(m_sys.PreviewEquationText()) + kEditedText;
    return ToQString(m_sys.GetEquationText(CSystem::ModuleOf(nIndex), CSystem::ChannelOf(nIndex),
                                           CSystem::LoopOf(nIndex)));
}

const CLogicNode* CLogicView::NodeOf(const QTreeWidgetItem& item) const {
    const QVariant node = item.data(ColTerm, kNodeRole);
    // Only drivers-tree items map to nodes, because driven-list items carry no node role.
    if (!node.isValid() || item.treeWidget() != m_ui->treeDrivers)
        return nullptr;
    const int nNode = node.toInt();
    // An index outside m_aNodes gives null instead of a read past its end.
    return nNode >= 0 && nNode < static_cast<int>(m_aNodes.size()) ? &m_aNodes[nNode] : nullptr;
}

void CLogicView::FillChildren(QTreeWidgetItem& item) {
    const CLogicNode* pNode = NodeOf(item);
    // kFilledRole makes the children get built only once; a second expand returns here.
    if (!pNode || item.data(ColTerm, kFilledRole).toBool())
        return;
    item.setData(ColTerm, kFilledRole, true);
    // Adding nodes may move m_aNodes: the node is copied first.
    const CLogicNode node = *pNode;
    for (CLogicNode& child : m_pTree->Children(node))
        AddNode(&item, std::move(child));
    // The new children get their states and bold marks at once, without waiting for the next timer
    // tick.
    RefreshItem(item, Facts());
}

// Opens the tree level by level until about a screenful of lines shows.
void CLogicView::OpenFirstLevels() {
    std::deque<QTreeWidgetItem*> apQueue{m_ui->treeDrivers->topLevelItem(0)};
    // The root counts as the first line.
    int nLines = 1;
    // Example: a root with 10 terms, each with 10 terms of its own, reaches 11 lines after the
    // root opens and 81 after its seventh term opens, so opening stops there.
    while (!apQueue.empty() && nLines < kInitialLines) {
        QTreeWidgetItem* pItem = apQueue.front();
        apQueue.pop_front();
        const CLogicNode* pNode = NodeOf(*pItem);
        // Leaves and items without a node are skipped and add no lines.
        if (!pNode || !m_pTree->HasChildren(*pNode))
            continue;
        pItem->setExpanded(true);
        FillChildren(*pItem);
        nLines += pItem->childCount();
        for (int i = 0; i < pItem->childCount(); ++i)
            apQueue.push_back(pItem->child(i));
    }
}

void CLogicView::FillDriven() {
    m_ui->listDriven->clear();
    // Each driven channel shows the channel it is driven through and its level, and holds its loop
    // so its state reads live.
    for (const CLogicDriven& driven : m_pTree->Driven(m_nIndex)) {
        auto* pItem = new QTreeWidgetItem(m_ui->listDriven);
        const short n = driven.nChannel;
        pItem->setText(ColDrivenChannel, ShortName(n));
        pItem->setText(ColDrivenLabel, LabelOf(m_sys, n));
        pItem->setText(ColThrough, ShortName(driven.nThrough));
        pItem->setText(ColLevel, QString::number(driven.nLevel));
        pItem->setData(ColDrivenChannel, kChannelRole, static_cast<int>(n));
        Hold(n);
    }
}

// --- live states ---

CLogicFacts CLogicView::Facts() const {
    // A replay takes precedence over live logic; with neither, empty facts are used.
    if (IsReplay())
        return m_replay.fnFacts();
    return m_pLive ? m_pLive->Facts() : CLogicFacts{};
}

void CLogicView::RefreshStates() {
    const CLogicFacts facts = Facts();
    // Walks every built item breadth-first; branches never opened have no items and cost nothing.
    std::deque<QTreeWidgetItem*> apQueue;
    for (int i = 0; i < m_ui->treeDrivers->topLevelItemCount(); ++i)
        apQueue.push_back(m_ui->treeDrivers->topLevelItem(i));
    while (!apQueue.empty()) {
        QTreeWidgetItem* pItem = apQueue.front();
        apQueue.pop_front();
        RefreshItem(*pItem, facts);
        for (int i = 0; i < pItem->childCount(); ++i)
            apQueue.push_back(pItem->child(i));
    }
    for (int i = 0; i < m_ui->listDriven->topLevelItemCount(); ++i) {
        QTreeWidgetItem* pItem = m_ui->listDriven->topLevelItem(i);
        ShowState(
            *pItem, ColDrivenState,
            facts.State(static_cast<short>(pItem->data(ColDrivenChannel, kChannelRole).toInt())));
    }
    // The closed-port text stays unless a replay or an open live port supplies a line, so a view
    // without live logic also shows it.
    QString strLine = kPortClosedText;
    if (IsReplay())
        strLine = ToQString(m_replay.fnLine(*m_pGraph, facts, m_nIndex));
    else if (m_pLive && m_pLive->IsPortOpen())
        strLine = ToQString(CLogicExplanation(m_sys, *m_pGraph, facts).Line(m_nIndex));
    // Set only when it changes, so a selection or scrolling in it stays.
    if (ExplanationText() != strLine)
        m_ui->editExplanation->setPlainText(strLine);
}

void CLogicView::RefreshItem(QTreeWidgetItem& item, const CLogicFacts& facts) {
    const CLogicNode* pNode = NodeOf(item);
    if (!pNode)
        return;
    ShowState(item, ColState, facts.State(pNode->nChannel));
    // A line without an equation shows only its state.
    const short nEquation = m_pTree->EquationOf(*pNode);
    if (nEquation < 0)
        return;
    const CLogicEquation equation = CLogicEquation::Of(*m_pGraph, nEquation);
    // A line whose equation belongs to another channel, as for a timer's enable channel, has its
    // value marked "enable:".
    const QString strEnable = nEquation != pNode->nChannel ? "enable: " : "";
    item.setText(ColGives, strEnable + GivesText(equation, facts));
    const std::vector<int> anDeciding = equation.DecidingTerms(facts);
    // Bold marks the children whose term decides the result; a font is set only when its boldness
    // has to change.
    for (int i = 0; i < item.childCount(); ++i) {
        QTreeWidgetItem& child = *item.child(i);
        const CLogicNode* pChild = NodeOf(child);
        const bool bDeciding = pChild && std::find(anDeciding.begin(), anDeciding.end(),
                                                   pChild->nTerm) != anDeciding.end();
        if (child.font(ColTerm).bold() == bDeciding)
            continue;
        QFont font = child.font(ColTerm);
        font.setBold(bDeciding);
        child.setFont(ColTerm, font);
    }
}

void CLogicView::ShowState(QTreeWidgetItem& item, int nColumn, ELogicState state) {
    // An unchanged state is left alone, so a refresh every kRefreshPeriod milliseconds rewrites
    // nothing.
    if (item.text(nColumn) == LogicStateText(state))
        return;
    item.setText(nColumn, LogicStateText(state));
    // A screen reader on the cell hears whose state it is: "Blue B1 on".
    const auto nChannel = static_cast<short>(item.data(0, kChannelRole).toInt());
    item.setData(nColumn, Qt::AccessibleTextRole,
                 ShortName(nChannel) + " " + LogicStateText(state));
    item.setBackground(nColumn, LogicStateColour(state));
    item.setForeground(nColumn, LogicStateTextColour(state));
}

// "A off + B on = on": each group's value after its NOT, then the result.
QString CLogicView::GivesText(const CLogicEquation& equation, const CLogicFacts& facts) const {
    QStringList astrGroups;
    // Group 0 is A and group 1 is B; a group the equation lacks is left out, so a line such as "A
    // on = on" can appear.
    for (short nGroup : {0, 1}) {
        if (equation.HasGroup(nGroup))
            astrGroups << QString(nGroup == 0 ? "A " : "B ") +
                              LogicStateText(equation.GroupValue(nGroup, facts));
    }
    QString strGroups = astrGroups.join(" + ");
    // A NOT on the whole equation wraps the groups, e.g. "!(A off + B on)" followed by the result.
    if (equation.bEquationNot)
        strGroups = "!(" + strGroups + ")";
    return strGroups + " = " + LogicStateText(equation.Result(facts));
}

// --- loops ---

void CLogicView::Hold(short nIndex) {
    // Nothing is held without live logic or during a replay; invalid indexes, such as the -1 from
    // TimerEnableOf for a channel that is not a timer, are ignored.
    if (!m_pLive || IsReplay() || !CSystem::IsValidIndex(nIndex))
        return;
    m_holds.Hold(CSystem::LoopOf(nIndex));
}

void CLogicView::ReleaseAll() {
    m_timer.stop();
    m_holds.ReleaseAll();
}

void CLogicView::done(int nResult) {
    // Accept and reject both pass through done, so the loops are released when the dialog closes
    // and not only when it is destroyed.
    ReleaseAll();
    QDialog::done(nResult);
}

// --- editing ---

short CLogicView::EditedChannel(const QTreeWidgetItem& item) const {
    const QVariant channel = item.data(0, kChannelRole);
    if (!channel.isValid())
        return -1;
    const short nIndex = static_cast<short>(channel.toInt());
    // A timer line edits its enable channel's equation; any other line edits its own equation only
    // on a loop that holds equations.
    const short nEnable = CLogicGraph::TimerEnableOf(nIndex);
    if (nEnable >= 0)
        return nEnable;
    return CSystem::IsValidIndex(nIndex) && CSystem::IsEquationLoop(CSystem::LoopOf(nIndex))
               ? nIndex
               : -1;
}

// The window that opened the explorer keeps its own choice of channel.
void CLogicView::OnActivated(QTreeWidgetItem* pItem) {
    if (!pItem || IsReadOnly())
        return;
    const short nChannel = EditedChannel(*pItem);
    if (nChannel < 0)
        return;
    // The system's current loop, module and channel are saved, pointed at the line's channel for
    // the editor, and restored once it returns.
    const short nLoop = m_sys.GetCurLoop();
    const short nModule = m_sys.GetCurModule();
    const short nCurChannel = m_sys.GetCurChannel();
    m_sys.SetCurLoop(CSystem::LoopOf(nChannel));
    m_sys.SetCurModule(CSystem::ModuleOf(nChannel));
    m_sys.SetCurChannel(CSystem::ChannelOf(nChannel));
    // m_editor is set at this point, because IsReadOnly returned false above.
    m_editor(this);
    m_sys.SetCurLoop(nLoop);
    m_sys.SetCurModule(nModule);
    m_sys.SetCurChannel(nCurChannel);
    // The edit may have changed equations, so the tree is built again from the system.
    Rebuild();
}

void ShowLogicView(CSystem& sys, CLiveLogic* pLive, short nIndex, QWidget* pParent,
                   std::function<void(QWidget*)> editor, const std::string& strReadOnlyReason,
                   bool bEdited) {
    // The view lives on the stack: exec blocks until it closes, and the destructor then releases
    // any loops still held.
    CLogicView view(sys, pLive, nIndex, pParent);
    // Edited mode is set first; SetEditor and SetReadOnly afterwards change only the mode label
    // and the edit button.
    if (bEdited)
        view.ShowEditedEquation();
    if (editor)
        view.SetEditor(std::move(editor));
    else
        view.SetReadOnly(strReadOnlyReason);
    view.exec();
}
