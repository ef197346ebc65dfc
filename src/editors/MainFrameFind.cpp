#include "diagnostics/LiveLogic.h"
#include "editors/BooleanCommands.h"
#include "editors/FindBox.h"
#include "moduletypes/ModuleTypes.h"
#include "reports/WhereUsedDlg.h"
#include "shell/CommandIds.h"
#include "shell/MainFrame.h"

#include <QAction>
#include <QLineEdit>

void CMainFrame::OnFind() {
    if (!m_pFind) {
        auto explorer = [this](QWidget* pParent, short nIndex) {
            ShowLogicExplorer(nIndex, pParent, {});
        };
        CFindBox::COpeners openers{[this] { Booleans().EditCurrentEquation(); },
                                   [this] { Action(ID_TIMER_SETUP)->trigger(); },
                                   [this] { Action(ID_MODULE_LABELS)->trigger(); },
                                   [this] { Action(ID_HIGH_SPEED_CHANNELS)->trigger(); },
                                   [this] { Action(ID_SYSTEM_LABELS)->trigger(); },
                                   explorer,
                                   [this, explorer](QWidget* pParent) {
                                       ShowWhereUsedReport(m_system, pParent, explorer);
                                   },
                                   [this](short nIndex) { return m_pLiveLogic->State(nIndex); }};
        m_pFind = new CFindBox(m_system, &m_moduleTypes, std::move(openers), this);
        m_pFind->setObjectName("FindBox");
        // Ctrl+F in the box goes back to its text; the other command keys stay
        // with the text field (Ctrl+C, Ctrl+Z).
        m_pFind->addAction(Action(ID_EDIT_FIND));
    } else {
        // A box made just now read the system as it was made.
        m_pFind->Refresh();
    }
    BringToFront(*m_pFind);
    m_pFind->TextField().setFocus();
    m_pFind->TextField().selectAll();
}

CFindBox* CMainFrame::FindBox() const { return m_pFind.data(); }
