#include "model/SystemSnapshot.h"

#include "model/System.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <utility>

namespace {

template <typename TFn> void ForEachRecord(CStoredSystem& stored, TFn fn) {
    for (auto& module : stored.m_aChannel)
        for (auto& channels : module)
            for (CChannelRecord& record : channels)
                fn(record);
}

} // namespace

void CSystem::TakeSnapshot(CSystemSnapshot& snapshot) const {
    CStoredSystem& stored = snapshot.m_stored;
    stored = *this;
    std::fill(std::begin(stored.m_anChannelState), std::end(stored.m_anChannelState), 0);
    stored.m_nCurModule = 0;
    stored.m_nCurChannel = 0;
    ForEachRecord(stored, [](CChannelRecord& record) {
        record.m_bCopyMark = 0;
        record.m_bWhereUsed = 0;
    });
    snapshot.m_bModified = m_bModified;
}

// The live states come from the controller and the selection from the
// pickers, so both stay as they are now; so do the marks of a copy or a
// where-used search in progress.
void CSystem::RestoreSnapshot(const CSystemSnapshot& snapshot) {
    CStoredSystem& stored = *this;
    const int16_t nCurModule = m_nCurModule;
    const int16_t nCurChannel = m_nCurChannel;
    auto states = std::to_array(m_anChannelState);
    std::array<std::pair<int32_t, int32_t>, kChannels> aMarks;
    auto* pMark = aMarks.data();
    ForEachRecord(stored, [&pMark](CChannelRecord& record) {
        *pMark++ = {record.m_bCopyMark, record.m_bWhereUsed};
    });
    stored = snapshot.m_stored;
    pMark = aMarks.data();
    ForEachRecord(stored, [&pMark](CChannelRecord& record) {
        record.m_bCopyMark = pMark->first;
        record.m_bWhereUsed = pMark->second;
        ++pMark;
    });
    std::copy(states.begin(), states.end(), std::begin(m_anChannelState));
    m_nCurModule = nCurModule;
    m_nCurChannel = nCurChannel;
    m_bModified = snapshot.m_bModified;
}
