/*
 * Keeps one sorted vector of changes per lane, indexed like the lane list, plus a running change
 * count and the latest time seen. Append is the only writer. It keeps each lane's times
 * non-decreasing and neighbouring states distinct, which the binary searches in StateAt,
 * NextChange and PreviousChange rely on. A lane index out of range reads an empty list, so lookups
 * answer Unknown or nullopt.
 */
#include "diagnostics/Recording.h"

#include <algorithm>

namespace {

const std::vector<CRecordedChange> kNoChanges;

bool EarlierThan(const CRecordedChange& change, std::uint32_t nTimeMs) {
    return change.nTimeMs < nTimeMs;
}

} // namespace

int CRecording::AddLane(CRecordedLane lane) {
    m_lanes.push_back(std::move(lane));
    // Every lane gets an empty change list, so m_changes stays indexed like m_lanes.
    m_changes.emplace_back();
    return LaneCount() - 1;
}

void CRecording::Append(int nLane, std::uint32_t nTimeMs, ERecordedState eState) {
    if (!IsLane(nLane))
        return;
    auto& changes = m_changes[nLane];
    // A time earlier than the lane's last change is moved up to it, so the list stays sorted.
    nTimeMs = std::max(nTimeMs, changes.empty() ? 0u : changes.back().nTimeMs);
    if (!changes.empty() && changes.back().eState == eState)
        return;
    // Two changes at one instant: the later one is what the instant shows.
    if (!changes.empty() && changes.back().nTimeMs == nTimeMs) {
        changes.back().eState = eState;
        // Rewriting the last state can make it equal its predecessor. With (100, Off), (200, On),
        // appending Off at 200 gives Off twice, so the duplicate goes and the count with it.
        if (changes.size() > 1 && changes[changes.size() - 2].eState == eState) {
            changes.pop_back();
            --m_nChanges;
        }
        return;
    }
    changes.push_back({nTimeMs, eState});
    ++m_nChanges;
    m_nEndMs = std::max(m_nEndMs, nTimeMs);
}

void CRecording::SetEnd(std::uint32_t nTimeMs) { m_nEndMs = std::max(m_nEndMs, nTimeMs); }

const std::vector<CRecordedChange>& CRecording::Changes(int nLane) const {
    return IsLane(nLane) ? m_changes[nLane] : kNoChanges;
}

std::vector<CRecording::CTimedChange> CRecording::ChangesInTimeOrder() const {
    std::vector<CTimedChange> aChanges;
    // m_nChanges is the total of every lane's list, so one allocation is enough.
    aChanges.reserve(m_nChanges);
    for (int nLane = 0; nLane < LaneCount(); ++nLane)
        for (const CRecordedChange& change : m_changes[nLane])
            aChanges.push_back({change.nTimeMs, nLane, change.eState});
    // Stable, so changes at one instant keep lane order.
    std::stable_sort(
        aChanges.begin(), aChanges.end(),
        [](const CTimedChange& a, const CTimedChange& b) { return a.nTimeMs < b.nTimeMs; });
    return aChanges;
}

ERecordedState CRecording::LastState(int nLane) const {
    const auto& changes = Changes(nLane);
    return changes.empty() ? ERecordedState::Unknown : changes.back().eState;
}

ERecordedState CRecording::StateAt(int nLane, std::uint32_t nTimeMs) const {
    const auto& changes = Changes(nLane);
    // upper_bound finds the first change after the instant, so a change exactly at it counts. With
    // changes at 100 and 250, StateAt(250) is the state set at 250 and StateAt(99) is Unknown.
    auto it = std::upper_bound(
        changes.begin(), changes.end(), nTimeMs,
        [](std::uint32_t nTime, const CRecordedChange& change) { return nTime < change.nTimeMs; });
    if (it == changes.begin())
        return ERecordedState::Unknown;
    return std::prev(it)->eState;
}

std::optional<std::uint32_t> CRecording::NextChange(int nLane, std::uint32_t nTimeMs) const {
    const auto& changes = Changes(nLane);
    // Strictly after: with changes at 100 and 250, NextChange(100) is 250 and NextChange(250) is
    // none.
    auto it = std::upper_bound(
        changes.begin(), changes.end(), nTimeMs,
        [](std::uint32_t nTime, const CRecordedChange& change) { return nTime < change.nTimeMs; });
    if (it == changes.end())
        return std::nullopt;
    return it->nTimeMs;
}

std::optional<std::uint32_t> CRecording::PreviousChange(int nLane, std::uint32_t nTimeMs) const {
    const auto& changes = Changes(nLane);
    // Strictly before: PreviousChange(250) is 100 and PreviousChange(100) is none.
    auto it = std::lower_bound(changes.begin(), changes.end(), nTimeMs, EarlierThan);
    if (it == changes.begin())
        return std::nullopt;
    return std::prev(it)->nTimeMs;
}

// Linear search; the first lane with the designation wins.
int CRecording::LaneOf(const std::string& strDesignation) const {
    for (int n = 0; n < LaneCount(); ++n)
        if (m_lanes[n].strDesignation == strDesignation)
            return n;
    return kNoLane;
}

int CRecording::LaneOf(ELaneKind eKind, short nLoop, short nChannel) const {
    for (int n = 0; n < LaneCount(); ++n) {
        const auto& lane = m_lanes[n];
        if (lane.eKind == eKind && lane.nLoop == nLoop && lane.nChannel == nChannel)
            return n;
    }
    return kNoLane;
}

const char* RecordedStateWord(ERecordedState eState) {
    switch (eState) {
    case ERecordedState::On:
        return "on";
    case ERecordedState::Off:
        return "off";
    default:
        return "unknown";
    }
}
