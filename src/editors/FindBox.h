#pragma once

#include "model/FindRanking.h"
#include "model/LogicEquation.h"

#include <QDialog>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

class CFindIndex;
class CModuleTypeTexts;
class CSystem;
class QLineEdit;
class QTableWidget;
namespace Ui {
class CFindBox;
}

// Find as you type: every key searches again over everything the system
// names, and the list shows each result's kind, designation, label,
// equation and why it matched. The arrow keys move in the list from the
// text field; Enter opens what the result is edited in (the Boolean editor
// on a channel, Timer setup on a timer's module, the module label editor on
// a module's loop, High speed channels for a pair's channel, System labels
// for a system label); Ctrl+Enter opens the logic explorer.
//
// A channel's state shows where its loop already reports; the box switches
// no report on. The system is read again whenever the box becomes active,
// so the list follows the edits made meanwhile.
//
// Modeless, above the main window; closing only hides it, so it keeps its
// last search.
class CFindBox : public QDialog {
    Q_OBJECT
public:
    enum EColumn {
        kKindColumn,
        kDesignationColumn,
        kLabelColumn,
        kEquationColumn,
        kWhyColumn,
        kStateColumn
    };
    // More rows than anyone reads only slow down the typing.
    static constexpr int kMostRows = 200;
    static constexpr int kStatePeriod = 500;

    struct COpeners {
        // The Boolean editor on the current channel.
        std::function<void()> fnEditEquation;
        // Timer setup on the current module.
        std::function<void()> fnTimerSetup;
        // The module label editor on the current loop.
        std::function<void()> fnModuleLabels;
        std::function<void()> fnHighSpeedChannels;
        std::function<void()> fnSystemLabels;
        std::function<void(QWidget*, short)> fnLogicExplorer;
        // The where-used report of the current channel.
        std::function<void(QWidget*)> fnWhereUsed;
        // Unknown where the loop does not report.
        std::function<ELogicState(short)> fnState;
    };

    CFindBox(CSystem& system, const CModuleTypeTexts* pTypes, COpeners openers,
             QWidget* pParent = nullptr);
    ~CFindBox() override;

    QLineEdit& TextField() const;
    QTableWidget& Table() const;
    const std::vector<CFindResult>& Results() const { return m_aResults; }
    QString CountText() const;

    // Reads the system again and searches again.
    void Refresh();
    void OpenResult(int nRow);
    void ExploreResult(int nRow);
    void ShowWhereUsed(int nRow);
    void ShowStates();

protected:
    bool event(QEvent* pEvent) override;
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    void Search();
    void FillRow(int nRow, const CFindResult& result);
    void UpdateButtons();
    const CFindResult* ResultAt(int nRow) const;
    void OpenChannel(short nIndex);
    void MakeCurrent(short nIndex);
    void ComeBack();

    CSystem& m_system;
    const CModuleTypeTexts* m_pTypes;
    COpeners m_openers;
    std::unique_ptr<Ui::CFindBox> m_pUi;
    std::unique_ptr<CFindIndex> m_pIndex;
    std::vector<CFindResult> m_aResults;
    QTimer m_stateTimer;
};
