/*
 * Tests reading a recording at a past instant. CRecordedFacts gives a channel's state, whether it
 * was forced, and whether the processor was off at a millisecond offset. ExplainAt words an
 * explanation under the clock time of that offset. RecordingTime parses instants typed as seconds
 * or clock times and prints offsets as clock times. Every lane starts off at 0 ms, and the
 * recording ends at 9000 ms.
 */
#include "diagnostics/RecordedFacts.h"
#include "diagnostics/RecordingTime.h"
#include "model/CheckSystems.h"
#include "model/LogicGraph.h"
#include "model/SystemFixture.h"

#include <ctime>

using namespace CheckSystems;

namespace {

using S = ERecordedState;
constexpr short kBlueB1 = 10;

// 12:03:14.000 local time on a day in May.
std::chrono::system_clock::time_point Noonish() {
    // tm_year counts from 1900 and tm_mon from 0. With tm_isdst at -1, mktime decides daylight
    // saving, so the result is 12:03:14 local time in any zone.
    std::tm local{};
    local.tm_year = 124;
    local.tm_mon = 4;
    local.tm_mday = 1;
    local.tm_hour = 12;
    local.tm_min = 3;
    local.tm_sec = 14;
    local.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&local));
}

// Blue A3 follows Blue B1 and the recording heard the Blue loop from the
// start; B1 goes on at 1 s, A3 a scan later. The loop goes unheard from 3 s
// to 4 s.
class RecordedFactsTest : public SystemTest {
protected:
    RecordedFactsTest() {
        Label(sys, kBlueA3, "DOME LAMP");
        Label(sys, kBlueB1, "DOOR SW");
        Equation(sys, kBlueA3, {{kBlueB1}});
        rec.Header().tStart = Noonish();
        m_nA3 = Channel(kBlueA3, "Blue A3");
        m_nB1 = Channel(kBlueB1, "Blue B1");
        // These lanes have channel -1; the processor lane also has loop -1, so it is not tied to
        // any loop.
        m_nUnheard = rec.AddLane({ELaneKind::LoopUnheard, 0, -1, "Blue unheard", ""});
        m_nForcing = rec.AddLane({ELaneKind::Forcing, 0, -1, "Blue forcing", ""});
        m_nProcessor = rec.AddLane({ELaneKind::ProcessorOff, -1, -1, "Processor off", ""});
        for (int nLane : {m_nA3, m_nB1, m_nUnheard, m_nForcing, m_nProcessor})
            rec.Append(nLane, 0, S::Off);
        rec.Append(m_nB1, 1000, S::On);
        rec.Append(m_nA3, 1046, S::On);
        rec.Append(m_nUnheard, 3000, S::On);
        rec.Append(m_nUnheard, 4000, S::Off);
        rec.SetEnd(9000);
    }

    // Builds a channel lane from the loop of nIndex and its position within that loop.
    int Channel(short nIndex, const char* szDesignation) {
        return rec.AddLane({ELaneKind::Channel, CSystem::LoopOf(nIndex),
                            static_cast<short>(nIndex % CSystem::kChannelsPerLoop), szDesignation,
                            ""});
    }

    CRecording rec;
    int m_nA3 = 0, m_nB1 = 0, m_nUnheard = 0, m_nForcing = 0, m_nProcessor = 0;
};

} // namespace

// A change counts from its own millisecond. At 1020 A3 still reads off, as recorded. Inside the
// unheard gap it reads unknown, and from 4000 it reads its last recorded state again. Channels
// with no lane read unknown.
TEST_F(RecordedFactsTest, StatesAtAnInstantFollowTheRecording) {
    struct {
        std::uint32_t nAt;
        short nIndex;
        ELogicState eState;
    } const cases[] = {
        {500, kBlueB1, ELogicState::Off},      {1000, kBlueB1, ELogicState::On},
        {1020, kBlueA3, ELogicState::Off},     {2000, kBlueA3, ELogicState::On},
        {3500, kBlueA3, ELogicState::Unknown}, {4000, kBlueA3, ELogicState::On},
        {2000, kBlueA1, ELogicState::Unknown}, {2000, kYellowA1, ELogicState::Unknown},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.nAt) + " " + std::to_string(c.nIndex));
        EXPECT_EQ(CRecordedFacts(rec, c.nAt).State(c.nIndex), c.eState);
    }
}

TEST_F(RecordedFactsTest, ExplainsAnInstantInThePast) {
    const CLogicGraph graph(sys);
    // Offsets are added to the header start: 250 ms gives 12:03:14.250. At 1020 ms the explanation
    // contrasts the recorded state with what the equation gives.
    EXPECT_EQ(ExplainAt(sys, graph, rec, 250, kBlueA3),
              "At 12:03:14.250, Blue A3 (DOME LAMP) was off because Blue B1 (DOOR SW) was off");
    EXPECT_EQ(ExplainAt(sys, graph, rec, 1020, kBlueA3),
              "At 12:03:15.020, Blue A3 (DOME LAMP) was reported off, but its equation gave on");
    EXPECT_EQ(ExplainAt(sys, graph, rec, 3500, kBlueA3),
              "At 12:03:17.500, Blue A3 (DOME LAMP) was unknown: the states of its terms had not "
              "all been reported");
}

TEST_F(RecordedFactsTest, ForcingAndTheProcessorOffCountAsTheyDidThen) {
    // B1 forced back off at 5 s; the report shows it at 5.05 s; the
    // processor goes off at 6 s, so A3 stays on.
    rec.Append(m_nForcing, 5000, S::On);
    rec.Append(m_nB1, 5050, S::Off);
    rec.Append(m_nProcessor, 6000, S::On);
    rec.Append(m_nForcing, 7000, S::Off);

    // The forcing lane is on from 5000, but B1 counts as forced only from its next recorded change
    // at 5050. A3, never changed then, is not forced, and forcing ends at 7000.
    EXPECT_FALSE(CRecordedFacts(rec, 5020).IsForced(kBlueB1));
    EXPECT_TRUE(CRecordedFacts(rec, 5050).IsForced(kBlueB1));
    EXPECT_FALSE(CRecordedFacts(rec, 5050).IsForced(kBlueA3));
    EXPECT_FALSE(CRecordedFacts(rec, 7000).IsForced(kBlueB1));
    EXPECT_FALSE(CRecordedFacts(rec, 5900).IsProcessorOff());
    EXPECT_TRUE(CRecordedFacts(rec, 6000).IsProcessorOff());

    const CLogicGraph graph(sys);
    // While the processor is off, the explanation gives that instead of the terms.
    EXPECT_EQ(ExplainAt(sys, graph, rec, 6500, kBlueA3),
              "At 12:03:20.500, Blue A3 (DOME LAMP) was on: the Boolean processor was switched "
              "off");
}

TEST_F(RecordedFactsTest, InstantsAreSecondsOrClockTimes) {
    struct {
        const char* szText;
        std::optional<std::uint32_t> nMs;
    } const cases[] = {
        {"0", 0u},
        {"75.5", 75500u},
        {"12:03:14.250", 250u},
        {"12:03:20", 6000u},
        {"12:03:20.5", 6500u},
        {"12:03:13", 86399000u}, // the next day's
        {"-1", std::nullopt},
        {"12:60:00", std::nullopt},
        {"12:03:14.2500", std::nullopt},
        {"soon", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szText);
        EXPECT_EQ(RecordingTime::ParseInstant(c.szText, rec.Header()), c.nMs);
    }
    // 3723004 ms is 1 h 2 min 3.004 s, which added to 12:03:14 gives 13:05:17.004.
    EXPECT_EQ(RecordingTime::ClockText(rec.Header(), 3723004), "13:05:17.004");
}
