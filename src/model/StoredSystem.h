#pragma once

#include "model/ChannelRecord.h"

#include <cstdint>
#include <string>

// Every value a system file holds, in one copyable value, so that a read
// which fails part way can put the whole of it back with one copy instead
// of storing and reloading a file's worth of fields. The editing state the
// file does not hold stays with the system.
struct CStoredSystem {
    static constexpr short kLoops = 6;
    static constexpr short kModulesPerLoop = 16;
    static constexpr short kChannelsPerModule = 10;
    static constexpr short kChannels = 960;
    static constexpr short kTimers = 160;
    static constexpr short kHiSpeedPairs = 4;
    static constexpr short kSysLabels = 10;

    CChannelRecord m_aChannel[kLoops][kModulesPerLoop][kChannelsPerModule];
    std::string m_astrChannelLabel[kLoops][kModulesPerLoop][kChannelsPerModule];
    std::string m_astrModuleLabel[kLoops][kModulesPerLoop];
    int16_t m_anModuleType[kLoops][kModulesPerLoop] = {};
    std::string m_astrSysLabel[kSysLabels];
    int32_t m_anChannelState[kChannels] = {};
    int32_t m_anChannelReserved[kChannels] = {};

    float m_afTimerReload[kTimers] = {};
    float m_afTimerCurrent[kTimers] = {};
    int32_t m_bSleepEnabled = 0;
    int16_t m_nSleepInactivity = 2;
    int16_t m_nSleepWakeUp = 10;
    int16_t m_anHiSpeedInput[kHiSpeedPairs] = {-1, -1, -1, -1};
    int16_t m_anHiSpeedOutput[kHiSpeedPairs] = {-1, -1, -1, -1};

    int16_t m_nCurModule = 0;
    int16_t m_nCurChannel = 0;
    std::string m_strFilePath;
    std::string m_strReserved;
};
