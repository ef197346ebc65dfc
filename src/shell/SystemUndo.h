#pragma once

#include <QDialog>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <string>

class CShellServices;
class CSystem;
class CSystemHistory;
class QAction;
class QEvent;
class QUndoStack;
class QWidget;

// Undo and Redo of the whole system: the window's stack of the last 200
// steps over the core history, the two commands' items (their texts name
// the step, and they are disabled with nothing to undo or redo) and the
// Undo History window, which jumps to any step.
//
// Undo never talks to the controller: after each step taken back or again
// the status line says the controller keeps what it was sent, and
// SystemRestored tells the windows that show the system to show it again.
class CSystemUndo : public QObject {
    Q_OBJECT
public:
    static constexpr int kStepLimit = 200;
    static constexpr const char* kUndoText = "&Undo";
    static constexpr const char* kRedoText = "&Redo";
    static constexpr const char* kHistoryCaption = "Undo History";
    static constexpr const char* kHistoryStartText = "Start of the history";
    static constexpr const char* kRestoredText =
        "Changed on the PC only: the DVX CPU keeps what it was sent";
    static constexpr const char* kDialogOpenText =
        "Undo and Redo wait until the open dialog is closed";
    static constexpr const char* kCommandRunningText =
        "Undo and Redo wait until the command talking to the DVX CPU has ended";

    // undo and redo are the two commands' actions; their handlers are
    // connected here.
    CSystemUndo(CSystem& sys, CShellServices& shell, QAction& undo, QAction& redo,
                QObject* pParent = nullptr);
    ~CSystemUndo() override;

    CSystemHistory& History() const { return *m_pHistory; }
    QUndoStack& Stack() const { return *m_pStack; }

    // Why undo must wait now: "" when it may run. The window says whether a
    // controller command runs; a modal dialog and a step being made always
    // make it wait.
    void SetCommandRunning(std::function<bool()> fnRunning) { m_fnRunning = std::move(fnRunning); }
    std::string WaitReason() const;

    void Undo();
    void Redo();
    // Open replaces the system: the steps before it are gone.
    void StartNewHistory();
    // Save As and Export named the system after a file.
    void Rebase();

    // The undo and redo keys in another window; one line for each window
    // that has keys of its own.
    void ShareKeys(QWidget& window) const;
    // Opens the Undo History window, or brings it to the front.
    QDialog& ShowHistoryWindow(QWidget* pParent);
    QDialog* HistoryWindow() const { return m_pHistoryWindow.data(); }

signals:
    // An undo or redo put other stored fields in place.
    void SystemRestored();

private:
    void Step(bool bUndo);
    void OnApplied();
    void TellWhyKeysWait(const QObject& receiver, const QEvent& event);
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

    CShellServices& m_shell;
    QAction& m_undo;
    QAction& m_redo;
    QUndoStack* m_pStack;
    std::unique_ptr<CSystemHistory> m_pHistory;
    std::function<bool()> m_fnRunning;
    QPointer<QDialog> m_pHistoryWindow;
    // Compared with the receivers of events, never cast: an event may come
    // while the list is being destroyed.
    QPointer<QObject> m_pHistoryList;
    QPointer<QObject> m_pHistoryViewport;
};
