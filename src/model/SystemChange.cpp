/*
 * Records, for one undo step, the values a stored system had before a change, but only for the
 * parts that differ from the state after it. The constructor compares every module of every loop
 * and the timers as a whole, and copies only the differing modules and the timers if they differ.
 * It always copies the head values: sleep mode, high speed pairs, system labels, file path, the
 * reserved string and the modified flag. SwapWith exchanges each held part with the snapshot's own
 * fields, so the change then holds the snapshot's former values and a second swap restores them.
 * FirstDifference and Same use the same comparisons, checking the head first, then the timers,
 * then the modules in loop order.
 */
#include "model/SystemChange.h"

#include "model/System.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

constexpr short kChannels = CStoredSystem::kChannelsPerModule;

// Showing a channel's name stores the default label where the label is
// empty; that is no change of the system.
bool SameChannelLabel(const std::string& a, const std::string& b, short nModule, short nChannel,
                      short nLoop) {
    // Identical labels match at once; both being non-empty and different is a real change.
    if (a == b)
        return true;
    if (!a.empty() && !b.empty())
        return false;
    // Exactly one side is empty here, so the non-empty one must equal the default label for this
    // module, channel and loop. For example, "" against that default label counts as unchanged.
    return (a.empty() ? b : a) == CSystem::DefaultChannelLabel(nModule, nChannel, nLoop);
}

// The reserved values sit in one flat array addressed by MakeIndex, while records and labels are
// nested by loop, module and channel; both layouts must be addressed consistently or a change
// would be missed.
bool SameModule(const CStoredSystem& a, const CStoredSystem& b, short nLoop, short nModule) {
    if (a.m_anModuleType[nLoop][nModule] != b.m_anModuleType[nLoop][nModule] ||
        a.m_astrModuleLabel[nLoop][nModule] != b.m_astrModuleLabel[nLoop][nModule])
        return false;
    for (short nChannel = 0; nChannel < kChannels; ++nChannel) {
        const short nIndex = CSystem::MakeIndex(nLoop, nModule, nChannel);
        if (a.m_anChannelReserved[nIndex] != b.m_anChannelReserved[nIndex] ||
            a.m_aChannel[nLoop][nModule][nChannel] != b.m_aChannel[nLoop][nModule][nChannel] ||
            !SameChannelLabel(a.m_astrChannelLabel[nLoop][nModule][nChannel],
                              b.m_astrChannelLabel[nLoop][nModule][nChannel], nModule, nChannel,
                              nLoop))
            return false;
    }
    return true;
}

bool SameTimers(const CStoredSystem& a, const CStoredSystem& b) {
    return std::ranges::equal(a.m_afTimerReload, b.m_afTimerReload) &&
           std::ranges::equal(a.m_afTimerCurrent, b.m_afTimerCurrent);
}

// Compares exactly the fields that CHeadValues copies and swaps, including the modified flag,
// which lives on the snapshot rather than in the stored system.
bool SameHead(const CSystemSnapshot& a, const CSystemSnapshot& b) {
    const CStoredSystem& x = a.m_stored;
    const CStoredSystem& y = b.m_stored;
    return a.m_bModified == b.m_bModified && x.m_bSleepEnabled == y.m_bSleepEnabled &&
           x.m_nSleepInactivity == y.m_nSleepInactivity && x.m_nSleepWakeUp == y.m_nSleepWakeUp &&
           std::ranges::equal(x.m_anHiSpeedInput, y.m_anHiSpeedInput) &&
           std::ranges::equal(x.m_anHiSpeedOutput, y.m_anHiSpeedOutput) &&
           std::ranges::equal(x.m_astrSysLabel, y.m_astrSysLabel) &&
           x.m_strFilePath == y.m_strFilePath && x.m_strReserved == y.m_strReserved;
}

// N is deduced from both arguments, so the two arrays must have the same length at compile time;
// the elements are exchanged one by one.
template <typename T, std::size_t N> void SwapArrays(T (&a)[N], T (&b)[N]) {
    std::swap_ranges(std::begin(a), std::end(a), std::begin(b));
}

} // namespace

// Keeps its loop and module position so that SwapWith writes the values back to the same place
// they were copied from.
struct CSystemChange::CModuleValues {
    short nLoop = 0;
    short nModule = 0;
    CChannelRecord aRecord[kChannels];
    std::string astrChannelLabel[kChannels];
    int32_t anChannelReserved[kChannels] = {};
    std::string strModuleLabel;
    int16_t nModuleType = 0;

    CModuleValues(const CStoredSystem& stored, short nLoopOf, short nModuleOf)
        : nLoop(nLoopOf), nModule(nModuleOf),
          strModuleLabel(stored.m_astrModuleLabel[nLoop][nModule]),
          nModuleType(stored.m_anModuleType[nLoop][nModule]) {
        std::ranges::copy(stored.m_aChannel[nLoop][nModule], aRecord);
        std::ranges::copy(stored.m_astrChannelLabel[nLoop][nModule], astrChannelLabel);
        const short nFirst = CSystem::MakeIndex(nLoop, nModule, 0);
        // A module's reserved values are taken as kChannels consecutive entries starting at the
        // index of its channel 0.
        std::copy_n(stored.m_anChannelReserved + nFirst, kChannels, anChannelReserved);
    }

    void SwapWith(CStoredSystem& stored) {
        SwapArrays(aRecord, stored.m_aChannel[nLoop][nModule]);
        SwapArrays(astrChannelLabel, stored.m_astrChannelLabel[nLoop][nModule]);
        const short nFirst = CSystem::MakeIndex(nLoop, nModule, 0);
        std::swap_ranges(anChannelReserved, anChannelReserved + kChannels,
                         stored.m_anChannelReserved + nFirst);
        std::swap(strModuleLabel, stored.m_astrModuleLabel[nLoop][nModule]);
        std::swap(nModuleType, stored.m_anModuleType[nLoop][nModule]);
    }

    std::size_t HeldBytes() const {
        std::size_t nBytes = sizeof(*this);
        for (const std::string& strLabel : astrChannelLabel)
            nBytes += strLabel.capacity() > 15 ? strLabel.capacity() : 0;
        return nBytes;
    }
};

// Holds every timer's reload and current values together; a change holds it only when some timer
// value differs.
struct CSystemChange::CTimerValues {
    float afReload[CStoredSystem::kTimers];
    float afCurrent[CStoredSystem::kTimers];

    explicit CTimerValues(const CStoredSystem& stored) {
        std::ranges::copy(stored.m_afTimerReload, afReload);
        std::ranges::copy(stored.m_afTimerCurrent, afCurrent);
    }
    void SwapWith(CStoredSystem& stored) {
        SwapArrays(afReload, stored.m_afTimerReload);
        SwapArrays(afCurrent, stored.m_afTimerCurrent);
    }
};

struct CSystemChange::CHeadValues {
    int32_t bSleepEnabled;
    int16_t nSleepInactivity;
    int16_t nSleepWakeUp;
    int16_t anHiSpeedInput[CStoredSystem::kHiSpeedPairs];
    int16_t anHiSpeedOutput[CStoredSystem::kHiSpeedPairs];
    std::string astrSysLabel[CStoredSystem::kSysLabels];
    std::string strFilePath;
    std::string strReserved;
    int32_t bModified;

    explicit CHeadValues(const CSystemSnapshot& snapshot)
        : bSleepEnabled(snapshot.m_stored.m_bSleepEnabled),
          nSleepInactivity(snapshot.m_stored.m_nSleepInactivity),
          nSleepWakeUp(snapshot.m_stored.m_nSleepWakeUp),
          strFilePath(snapshot.m_stored.m_strFilePath),
          strReserved(snapshot.m_stored.m_strReserved), bModified(snapshot.m_bModified) {
        std::ranges::copy(snapshot.m_stored.m_anHiSpeedInput, anHiSpeedInput);
        std::ranges::copy(snapshot.m_stored.m_anHiSpeedOutput, anHiSpeedOutput);
        std::ranges::copy(snapshot.m_stored.m_astrSysLabel, astrSysLabel);
    }
    void SwapWith(CSystemSnapshot& snapshot) {
        CStoredSystem& stored = snapshot.m_stored;
        std::swap(bSleepEnabled, stored.m_bSleepEnabled);
        std::swap(nSleepInactivity, stored.m_nSleepInactivity);
        std::swap(nSleepWakeUp, stored.m_nSleepWakeUp);
        SwapArrays(anHiSpeedInput, stored.m_anHiSpeedInput);
        SwapArrays(anHiSpeedOutput, stored.m_anHiSpeedOutput);
        SwapArrays(astrSysLabel, stored.m_astrSysLabel);
        std::swap(strFilePath, stored.m_strFilePath);
        std::swap(strReserved, stored.m_strReserved);
        std::swap(bModified, snapshot.m_bModified);
    }
};

// The head is copied unconditionally, so every step restores the file path and the modified flag
// even when nothing else changed.
CSystemChange::CSystemChange(const CSystemSnapshot& before, const CSystemSnapshot& after)
    : m_pHead(std::make_unique<CHeadValues>(before)) {
    // Positions are gathered first so that the vector can be reserved at its exact final size
    // before any module values are copied.
    std::vector<std::pair<short, short>> aChanged;
    for (short nLoop = 0; nLoop < CStoredSystem::kLoops; ++nLoop)
        for (short nModule = 0; nModule < CStoredSystem::kModulesPerLoop; ++nModule)
            if (!SameModule(before.m_stored, after.m_stored, nLoop, nModule))
                aChanged.emplace_back(nLoop, nModule);
    // Exactly as many as changed: a step never holds more than a snapshot.
    m_aModules.reserve(aChanged.size());
    for (const auto& [nLoop, nModule] : aChanged)
        m_aModules.emplace_back(before.m_stored, nLoop, nModule);
    // Leaving m_pTimers null is what HoldsTimers reports and what SwapWith and HeldBytes test for.
    if (!SameTimers(before.m_stored, after.m_stored))
        m_pTimers = std::make_unique<CTimerValues>(before.m_stored);
}

CSystemChange::CSystemChange(CSystemChange&&) noexcept = default;
CSystemChange& CSystemChange::operator=(CSystemChange&&) noexcept = default;
CSystemChange::~CSystemChange() = default;

// The modules, the timers and the head touch separate fields, so the order of the three swaps does
// not change the result.
void CSystemChange::SwapWith(CSystemSnapshot& snapshot) {
    for (CModuleValues& module : m_aModules)
        module.SwapWith(snapshot.m_stored);
    if (m_pTimers)
        m_pTimers->SwapWith(snapshot.m_stored);
    m_pHead->SwapWith(snapshot);
}

int CSystemChange::ModuleCount() const { return static_cast<int>(m_aModules.size()); }

std::size_t CSystemChange::HeldBytes() const {
    // The head is counted by its struct size alone, and the timers only when they are held.
    std::size_t nBytes = sizeof(*this) + sizeof(CHeadValues);
    for (const CModuleValues& module : m_aModules)
        nBytes += module.HeldBytes();
    return nBytes + (m_pTimers ? sizeof(CTimerValues) : 0);
}

bool CSystemChange::Same(const CSystemSnapshot& a, const CSystemSnapshot& b) {
    return FirstDifference(a, b).empty();
}

// Returns the first differing part in the fixed order head, timers, modules; a module is named by
// its default label, not its custom one. Same relies on the empty result meaning no difference.
std::string CSystemChange::FirstDifference(const CSystemSnapshot& a, const CSystemSnapshot& b) {
    if (!SameHead(a, b))
        return "system settings";
    if (!SameTimers(a.m_stored, b.m_stored))
        return "timers";
    for (short nLoop = 0; nLoop < CStoredSystem::kLoops; ++nLoop)
        for (short nModule = 0; nModule < CStoredSystem::kModulesPerLoop; ++nModule)
            if (!SameModule(a.m_stored, b.m_stored, nLoop, nModule))
                return "module " + CSystem::DefaultModuleLabel(nModule, nLoop);
    return {};
}
