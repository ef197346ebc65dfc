/*
 * Builds one focusable widget over sixteen lamp columns, with letter and number labels around
 * them, and keeps the ring's module and channel. Keys, clicks and callers all move the ring
 * through SetCurrentLamp, which clamps the position and has ShowRing redraw the ring and selection
 * marks in every column. Key moves also announce the new focus and emit LampChosen. Lamp changes
 * and focus go to assistive technology, with each lamp addressed as a child by LampIndex.
 */
#include "diagnostics/LampGrid.h"

#include "controls/LampColumn.h"

#include "diagnostics/LampGridAccessible.h"

#include <QAccessible>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>

#include <algorithm>

namespace {

// Row 0 holds the module letters and columns 0 and kLastColumn the channel numbers, so lamps sit
// at rows from 1 and columns 1 to 16.
const int kFirstLampRow = 1;
const int kLastColumn = CLampGrid::kColumns + 1;
const char* const kGridName = "Lamps";
const char* const kOnText = "on";
const char* const kOffText = "off";
const char* const kForcedText = "forced ";
const char* const kUnknownText = "unknown, stored ";

QLabel* MakeLabel(QWidget* pParent, const QString& strText, const QString& strName) {
    auto* pLabel = new QLabel(strText, pParent);
    pLabel->setObjectName(strName);
    pLabel->setAlignment(Qt::AlignCenter);
    return pLabel;
}

} // namespace

CLampGrid::CLampGrid(QWidget* pParent) : QWidget(pParent) {
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(kGridName);
    CLampGridAccessible::Install(*this);
    auto* pGrid = new QGridLayout(this);
    pGrid->setContentsMargins(0, 0, 0, 0);
    pGrid->setVerticalSpacing(0);
    pGrid->setHorizontalSpacing(4);
    const int nBottomRow = kFirstLampRow + CLampColumn::kLamps;
    for (int nModule = 0; nModule < kColumns; ++nModule) {
        const QString strLetter(QChar('A' + nModule));
        const int nColumn = nModule + 1;
        pGrid->addWidget(MakeLabel(this, strLetter, "labelTop" + strLetter), 0, nColumn);
        m_apColumn[nModule] = new CLampColumn(this);
        m_apColumn[nModule]->setObjectName("led" + strLetter);
        // A click or double click moves the ring to the lamp the column reports, without emitting
        // LampChosen, which only keys raise.
        for (auto signal : {&CLampColumn::Click, &CLampColumn::DblClick})
            connect(m_apColumn[nModule], signal, this, [this, nModule] {
                SetCurrentLamp(nModule, m_apColumn[nModule]->GetLEDIndex());
            });
        // The column reports its changed channels as a bit mask.
        connect(m_apColumn[nModule], &CLampColumn::LampsChanged, this,
                [this, nModule](int32_t nChanged) { TellChanges(nModule, nChanged); });
        pGrid->addWidget(m_apColumn[nModule], kFirstLampRow, nColumn, CLampColumn::kLamps, 1);
        // The outer labels list the sixteen bottom letters first, then the right-hand numbers at
        // kColumns + lamp, so ShowOuterLabels toggles them together.
        m_apOuterLabel[nModule] = MakeLabel(this, strLetter, "labelBottom" + strLetter);
        pGrid->addWidget(m_apOuterLabel[nModule], nBottomRow, nColumn);
        pGrid->setColumnStretch(nColumn, 1);
    }
    for (int nLamp = 0; nLamp < CLampColumn::kLamps; ++nLamp) {
        const QString strNumber = QString::number(nLamp + 1);
        const int nRow = kFirstLampRow + nLamp;
        auto* pLeft = MakeLabel(this, strNumber, "labelLeft" + strNumber);
        pLeft->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        pGrid->addWidget(pLeft, nRow, 0);
        auto* pRight = MakeLabel(this, strNumber, "labelRight" + strNumber);
        pRight->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        pGrid->addWidget(pRight, nRow, kLastColumn);
        m_apOuterLabel[kColumns + nLamp] = pRight;
        pGrid->setRowStretch(nRow, 1);
    }
}

CLampGrid::~CLampGrid() = default;

void CLampGrid::ShowOuterLabels(bool bShow) {
    for (QWidget* pLabel : m_apOuterLabel)
        pLabel->setVisible(bShow);
}

void CLampGrid::SetOnColor(uint32_t nColorRef) {
    for (CLampColumn* pColumn : m_apColumn)
        pColumn->SetStyleOnColor(nColorRef);
}

void CLampGrid::ShowSelection(bool bShow) {
    m_bShowSelection = bShow;
    ShowRing();
}

void CLampGrid::SetCurrentLamp(int nModule, int nChannel) {
    // Out-of-range values are clamped, not rejected: module 20 becomes 15 (P) and channel −1
    // becomes 0.
    m_nModule = std::clamp(nModule, 0, kColumns - 1);
    m_nChannel = std::clamp(nChannel, 0, CLampColumn::kLamps - 1);
    ShowRing();
}

void CLampGrid::ShowRing() {
    for (int nModule = 0; nModule < kColumns; ++nModule) {
        const bool bCurrent = nModule == m_nModule;
        // Columns other than the current one get −1 for both marks.
        m_apColumn[nModule]->SetFocusLamp(hasFocus() && bCurrent ? m_nChannel : -1);
        m_apColumn[nModule]->SetSelectedLamp(m_bShowSelection && bCurrent ? m_nChannel : -1);
    }
}

void CLampGrid::focusInEvent(QFocusEvent* pEvent) {
    // The ring appears and vanishes with the focus; gaining it also announces the current lamp.
    QWidget::focusInEvent(pEvent);
    ShowRing();
    TellFocus();
}

void CLampGrid::focusOutEvent(QFocusEvent* pEvent) {
    QWidget::focusOutEvent(pEvent);
    ShowRing();
}

bool CLampGrid::MoveRing(int nKey) {
    // The move works on a copy that SetCurrentLamp then clamps. A key at an edge, such as Left on
    // module A, changes nothing and emits nothing, but still returns true, so the key is taken.
    int nModule = m_nModule;
    int nChannel = m_nChannel;
    switch (nKey) {
    case Qt::Key_Left:
        --nModule;
        break;
    case Qt::Key_Right:
        ++nModule;
        break;
    case Qt::Key_Up:
        --nChannel;
        break;
    case Qt::Key_Down:
        ++nChannel;
        break;
    case Qt::Key_Home:
        nModule = 0;
        break;
    case Qt::Key_End:
        nModule = kColumns - 1;
        break;
    case Qt::Key_PageUp:
        nChannel = 0;
        break;
    case Qt::Key_PageDown:
        nChannel = CLampColumn::kLamps - 1;
        break;
    default:
        return false;
    }
    const int nOldModule = m_nModule;
    const int nOldChannel = m_nChannel;
    SetCurrentLamp(nModule, nChannel);
    if (m_nModule == nOldModule && m_nChannel == nOldChannel)
        return true;
    TellFocus();
    emit LampChosen(m_nModule, m_nChannel);
    return true;
}

// A held Space forces once: the repeats would switch the output on and off
// as fast as the keyboard repeats.
void CLampGrid::keyPressEvent(QKeyEvent* pEvent) {
    // Any modifier but the keypad one hands the key on, so keypad arrows and Enter are still
    // handled here.
    if (pEvent->modifiers() & ~Qt::KeypadModifier) {
        QWidget::keyPressEvent(pEvent);
        return;
    }
    const int nKey = pEvent->key();
    if (nKey == Qt::Key_Space) {
        if (!pEvent->isAutoRepeat())
            emit LampForced(m_nModule, m_nChannel);
        return;
    }
    if (nKey == Qt::Key_Return || nKey == Qt::Key_Enter || MoveRing(nKey))
        return;
    QWidget::keyPressEvent(pEvent);
}

QString CLampGrid::LampName(int nModule, int nChannel) const {
    if (m_namer)
        return m_namer(nModule, nChannel);
    // Without a namer, the name is the module letter and the 1-based channel: module 2, channel 0
    // gives "C1".
    return QChar('A' + nModule) + QString::number(nChannel + 1);
}

QString CLampGrid::LampStateText(int nModule, int nChannel) const {
    const CLampColumn& column = *m_apColumn[nModule];
    const QString strLit = column.IsLit(nChannel) ? kOnText : kOffText;
    // Unknown outranks forced, and the lit state always ends the text, as in "unknown, stored
    // off".
    if (column.IsUnknown(nChannel))
        return kUnknownText + strLit;
    if (column.IsForced(nChannel))
        return kForcedText + strLit;
    return strLit;
}

QRect CLampGrid::LampScreenRect(int nModule, int nChannel) const {
    const CLampColumn& column = *m_apColumn[nModule];
    const QRect rect = column.LampRect(nChannel);
    return {column.mapToGlobal(rect.topLeft()), rect.size()};
}

int CLampGrid::LampAt(QPoint point) const {
    for (int nModule = 0; nModule < kColumns; ++nModule) {
        const CLampColumn& column = *m_apColumn[nModule];
        // A point in the spacing between columns lies in no column's rect, so it gives −1.
        const QPoint inColumn = column.mapFrom(this, point);
        if (column.rect().contains(inColumn))
            return LampIndex(nModule, column.LampAt(inColumn.y()));
    }
    return -1;
}

// The lamps change at most once a refresh, 25 times a second, like the
// paints; nothing is said while no assistive technology listens.
void CLampGrid::TellChanges(int nModule, int32_t nChanged) {
    if (!QAccessible::isActive())
        return;
    for (int nChannel = 0; nChannel < CLampColumn::kLamps; ++nChannel) {
        // Bit n of the mask stands for channel n; each changed lamp gets a state, a value and a
        // description event.
        if ((nChanged >> nChannel & 1) == 0)
            continue;
        QAccessible::State changed;
        changed.checked = true;
        QAccessibleStateChangeEvent state(this, changed);
        state.setChild(LampIndex(nModule, nChannel));
        QAccessible::updateAccessibility(&state);
        QAccessibleValueChangeEvent value(this, LampStateText(nModule, nChannel));
        value.setChild(LampIndex(nModule, nChannel));
        QAccessible::updateAccessibility(&value);
        // The state in words is the lamp's description: the desktop's bus
        // carries its change where it drops a checked state without a
        // check box.
        QAccessibleEvent words(this, QAccessible::DescriptionChanged);
        words.setChild(LampIndex(nModule, nChannel));
        QAccessible::updateAccessibility(&words);
    }
}

void CLampGrid::TellFocus() {
    if (!QAccessible::isActive() || !hasFocus())
        return;
    QAccessibleEvent focus(this, QAccessible::Focus);
    focus.setChild(LampIndex(m_nModule, m_nChannel));
    QAccessible::updateAccessibility(&focus);
}
