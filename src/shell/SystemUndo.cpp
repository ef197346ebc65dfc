/*
 * Keeps undo and redo of the whole system on a QUndoStack fed by CSystemHistory. Each change the
 * history records arrives through its callback and is pushed as a step that has already taken
 * effect. Undoing or redoing a step hands its change back to the history's Apply, then reports the
 * restore on the status line and through SystemRestored. The two shared actions follow the stack's
 * signals for their enabled state and texts. Every request, whether from the actions or from a
 * click or key in the Undo History list, first asks WaitReason and is refused with a status
 * message while it names a reason.
 */
#include "shell/SystemUndo.h"

#include "model/ShellServices.h"
#include "model/SystemHistory.h"
#include "shell/Text.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QUndoStack>
#include <QUndoView>
#include <QVBoxLayout>

namespace {

// One step on the stack. Its change is already in the system when it is
// pushed, so the push's first redo does nothing.
class CUndoStep : public QUndoCommand {
public:
    // The change is moved in and kept as long as the step lives on the stack; the stack deletes it
    // when it is cleared or the step falls past the limit.
    CUndoStep(const std::string& strName, CSystemChange change,
              std::function<void(CSystemChange&)> fnApply)
        : QUndoCommand(ToQString(strName)), m_change(std::move(change)),
          m_fnApply(std::move(fnApply)) {}

    // Undo and redo both hand the same stored change to fnApply by non-const reference, so Apply
    // may update it between the two directions.
    void undo() override { m_fnApply(m_change); }
    void redo() override {
        // m_bPushed is false only during the redo that push makes, so every later redo, which can
        // only follow an undo, applies the change again.
        if (m_bPushed)
            m_fnApply(m_change);
        m_bPushed = true;
    }

private:
    CSystemChange m_change;
    std::function<void(CSystemChange&)> m_fnApply;
    bool m_bPushed = false;
};

// The item and its button's tip name the step: "&Undo Clear all".
void Name(QAction& action, const char* szCommand, const QString& strStep) {
    // With an empty step the text is the command alone, for example "&Redo" once nothing is left
    // to redo.
    const QString strText =
        strStep.isEmpty() ? QString(szCommand) : QString(szCommand) + ' ' + strStep;
    action.setText(strText);
    // The tip is built from a copy, and remove drops every '&', so an ampersand in the step's own
    // name is also missing from the tip.
    action.setToolTip(QString(strText).remove('&'));
}

// Only mouse presses, double-clicks and key presses count, so releases, moves and wheel events
// always pass and scrolling the list is never blocked.
bool IsInput(const QEvent& event) {
    switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
        return true;
    default:
        return false;
    }
}

} // namespace

CSystemUndo::CSystemUndo(CSystem& sys, CShellServices& shell, QAction& undo, QAction& redo,
                         QObject* pParent)
    : QObject(pParent), m_shell(shell), m_undo(undo), m_redo(redo), m_pStack(new QUndoStack(this)) {
    // QUndoStack drops the oldest steps beyond kStepLimit; Qt accepts a new limit only while the
    // stack is empty, which it is here.
    m_pStack->setUndoLimit(kStepLimit);
    // The inner lambda reaches back through m_pHistory; it runs only on an undo or a later redo,
    // after make_unique has returned and the member is set.
    m_pHistory = std::make_unique<CSystemHistory>(
        sys, [this](const std::string& strName, CSystemChange change) {
            m_pStack->push(new CUndoStep(strName, std::move(change), [this](CSystemChange& step) {
                m_pHistory->Apply(step);
                OnApplied();
            }));
        });
    // The stack's change signals fire only when something changes, so the starting texts and the
    // disabled state are set by hand.
    Name(m_undo, kUndoText, {});
    Name(m_redo, kRedoText, {});
    m_undo.setEnabled(false);
    m_redo.setEnabled(false);
    connect(m_pStack, &QUndoStack::canUndoChanged, &m_undo, &QAction::setEnabled);
    connect(m_pStack, &QUndoStack::canRedoChanged, &m_redo, &QAction::setEnabled);
    connect(m_pStack, &QUndoStack::undoTextChanged, &m_undo,
            [this](const QString& strStep) { Name(m_undo, kUndoText, strStep); });
    connect(m_pStack, &QUndoStack::redoTextChanged, &m_redo,
            [this](const QString& strStep) { Name(m_redo, kRedoText, strStep); });
    // The triggers go through Undo and Redo rather than straight to the stack's slots, so
    // WaitReason is always asked first.
    connect(&m_undo, &QAction::triggered, this, &CSystemUndo::Undo);
    connect(&m_redo, &QAction::triggered, this, &CSystemUndo::Redo);
    // The filter covers the whole application, because the history list is created later and
    // because keys typed in any modal dialog have to be seen.
    qApp->installEventFilter(this);
}

// The window's parent is the widget given to ShowHistoryWindow, not this object; the QPointer is
// null if the window already closed and deleted itself.
CSystemUndo::~CSystemUndo() { delete m_pHistoryWindow.data(); }

std::string CSystemUndo::WaitReason() const {
    // A modal dialog is checked first, so its message wins when a command is running at the same
    // time.
    if (QApplication::activeModalWidget())
        return kDialogOpenText;
    // m_fnRunning may be unset, and then only a step being recorded counts.
    if (m_pHistory->IsRecording() || (m_fnRunning && m_fnRunning()))
        return kCommandRunningText;
    return {};
}

void CSystemUndo::Undo() { Step(true); }

void CSystemUndo::Redo() { Step(false); }

void CSystemUndo::Step(bool bUndo) {
    const std::string strReason = WaitReason();
    // On a wait reason the stack is left untouched and only the status line explains.
    if (!strReason.empty()) {
        m_shell.SetStatusText(strReason);
        return;
    }
    if (bUndo)
        m_pStack->undo();
    else
        m_pStack->redo();
}

void CSystemUndo::OnApplied() {
    m_shell.SetStatusText(kRestoredText);
    emit SystemRestored();
}

void CSystemUndo::StartNewHistory() {
    // Clearing deletes every step and the change it holds before the history is rebased.
    m_pStack->clear();
    m_pHistory->Rebase();
}

// Unlike StartNewHistory, the stack keeps its steps here.
void CSystemUndo::Rebase() { m_pHistory->Rebase(); }

void CSystemUndo::ShareKeys(QWidget& window) const {
    // The same QAction objects are added, so their shortcuts also work in that window and reach
    // the same Undo and Redo.
    window.addAction(&m_undo);
    window.addAction(&m_redo);
}

QDialog& CSystemUndo::ShowHistoryWindow(QWidget* pParent) {
    // The dialog is built only once; pParent matters only then, and later calls just show and
    // raise it.
    if (!m_pHistoryWindow) {
        m_pHistoryWindow = new QDialog(pParent);
        m_pHistoryWindow->setObjectName("UndoHistory");
        m_pHistoryWindow->setWindowTitle(kHistoryCaption);
        m_pHistoryWindow->setAttribute(Qt::WA_DeleteOnClose);
        auto* pView = new QUndoView(m_pStack, m_pHistoryWindow);
        // Mouse events of an item view go to its viewport and key events go to the view, so
        // eventFilter has to compare the receiver with both.
        m_pHistoryList = pView;
        m_pHistoryViewport = pView->viewport();
        pView->setObjectName("UndoHistoryList");
        pView->setEmptyLabel(kHistoryStartText);
        pView->setAccessibleName(kHistoryCaption);
        auto* pLayout = new QVBoxLayout(m_pHistoryWindow);
        pLayout->addWidget(pView);
        m_pHistoryWindow->resize(320, 360);
        // The dialog gets the keys too, so Undo and Redo still work while the history window is
        // active.
        ShareKeys(*m_pHistoryWindow);
    }
    m_pHistoryWindow->show();
    m_pHistoryWindow->raise();
    m_pHistoryWindow->activateWindow();
    return *m_pHistoryWindow;
}

// A modal dialog blocks the windows the keys belong to, so in one the keys
// are heard here, once they have gone up to its window unused: a text field
// that has the keyboard undoes its own typing with them.
void CSystemUndo::TellWhyKeysWait(const QObject& receiver, const QEvent& event) {
    // Keys count only in a modal dialog and only once they reach a window, because a focused text
    // field would otherwise have taken them first.
    if (event.type() != QEvent::KeyPress || !QApplication::activeModalWidget())
        return;
    const auto* pWidget = qobject_cast<const QWidget*>(&receiver);
    if (!pWidget || !pWidget->isWindow())
        return;
    // The pressed combination is compared with each action's current shortcut list, so any change
    // to those shortcuts is followed without further code.
    const QKeySequence keys(static_cast<const QKeyEvent&>(event).keyCombination());
    const auto isKey = [&keys](const QAction& action) { return action.shortcuts().contains(keys); };
    if (isKey(m_undo) || isKey(m_redo))
        m_shell.SetStatusText(kDialogOpenText);
}

// Every event of the application passes here. A click or key in the history
// list jumps through the stack at once, so it waits like the two commands
// do.
bool CSystemUndo::eventFilter(QObject* pWatched, QEvent* pEvent) {
    // pWatched is tested first because a QPointer becomes null when the list is destroyed, and a
    // null receiver would otherwise count as the list.
    const bool bHistoryList =
        pWatched && (pWatched == m_pHistoryList || pWatched == m_pHistoryViewport);
    if (!bHistoryList) {
        TellWhyKeysWait(*pWatched, *pEvent);
        // Returning false lets the event go on; outside the list the filter only writes the status
        // text.
        return false;
    }
    if (!IsInput(*pEvent))
        return QObject::eventFilter(pWatched, pEvent);
    const std::string strReason = WaitReason();
    if (strReason.empty())
        return QObject::eventFilter(pWatched, pEvent);
    m_shell.SetStatusText(strReason);
    // Returning true swallows the click or key, so the list cannot move the stack's index while
    // undo has to wait.
    return true;
}
