/*
 * Records undo steps by comparing snapshots of the system: m_pNewest holds the state the last step
 * left, and m_pNow is scratch for each Commit or check. A depth counter lets steps nest, so only
 * the outermost Begin checks for stray changes, while Commit may hand over a step at any point in
 * between. CHistoryStep ties Begin and End to a scope. In debug builds, the shared fault handler
 * decides what a stray change does.
 */
#include "model/SystemHistory.h"

#include "model/System.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

void StopWithText(const std::string& strText) {
    std::fprintf(stderr, "%s\n", strText.c_str());
    std::abort();
}

CSystemHistory::FFault& FaultHandler() {
    // There is one handler for all histories, made on first use. By default it prints the text to
    // stderr and aborts.
    static CSystemHistory::FFault fnFault = StopWithText;
    return fnFault;
}

} // namespace

CSystemHistory::CSystemHistory(CSystem& sys, FStepSink fnSink)
    : m_sys(sys), m_fnSink(std::move(fnSink)), m_pNewest(std::make_unique<CSystemSnapshot>()),
      m_pNow(std::make_unique<CSystemSnapshot>()) {
    Rebase();
}

CSystemHistory::~CSystemHistory() = default;

void CSystemHistory::Rebase() { m_sys.TakeSnapshot(*m_pNewest); }

void CSystemHistory::Begin() {
    // Only the outermost Begin checks; a nested Begin only deepens the count.
    if (m_nDepth++ == 0)
        CheckUnchanged("a step began");
}

void CSystemHistory::Commit(const std::string& strName) {
    m_sys.TakeSnapshot(*m_pNow);
    if (CSystemChange::Same(*m_pNewest, *m_pNow))
        return;
    CSystemChange change(*m_pNewest, *m_pNow);
    // After the swap, the new state becomes the newest and the old newest buffer becomes the
    // scratch snapshot, so only pointers move.
    std::swap(m_pNewest, m_pNow);
    m_fnSink(strName, std::move(change));
}

void CSystemHistory::End(const std::string& strName) {
    Commit(strName);
    --m_nDepth;
}

void CSystemHistory::Apply(CSystemChange& change) {
    // The check comes first, so a change made outside any step is not silently overwritten when
    // the system takes the restored state.
    CheckUnchanged("an undo or redo");
    change.SwapWith(*m_pNewest);
    m_sys.RestoreSnapshot(*m_pNewest);
}

CSystemHistory::FFault CSystemHistory::SetFaultHandler(FFault fnFault) {
    return std::exchange(FaultHandler(), std::move(fnFault));
}

#ifdef NDEBUG
void CSystemHistory::CheckUnchanged(const char*) {}
#else
void CSystemHistory::CheckUnchanged(const char* szWhen) {
    m_sys.TakeSnapshot(*m_pNow);
    std::string strPart = CSystemChange::FirstDifference(*m_pNewest, *m_pNow);
    if (!strPart.empty())
        FaultHandler()("The system changed outside an undo step before " + std::string(szWhen) +
                       ": " + strPart);
}
#endif

CHistoryStep::CHistoryStep(CSystemHistory* pHistory, std::function<std::string()> fnName)
    : m_pHistory(pHistory), m_fnName(std::move(fnName)) {
    if (m_pHistory)
        m_pHistory->Begin();
}

CHistoryStep::CHistoryStep(CSystemHistory* pHistory, std::string strName)
    : CHistoryStep(pHistory, [strName = std::move(strName)] { return strName; }) {}

CHistoryStep::~CHistoryStep() {
    // The name is asked for only now, so it can describe what the command did.
    if (m_pHistory)
        m_pHistory->End(m_fnName());
}
