#pragma once

#include "model/LogicEquation.h"
#include "model/LogicGraph.h"

#include <string>
#include <vector>

class CSystem;

// Why a channel is on or off, in words. The line leads with the causes:
// the inputs, forced and latched channels and timers that decide the
// channel, found by following the terms that decide each equation down
// ("Blue E1 is off because Blue A2 (KEY ON) is off"); where channels lie
// between, every step down to them follows, each channel once.
class CLogicExplanation {
public:
    CLogicExplanation(const CSystem& system, const CLogicGraph& graph, const CLogicFacts& facts)
        : m_system(system), m_graph(graph), m_facts(facts) {}

    // "Blue B1 (Door switch)": loop, designation and the label when it is
    // not the default one.
    static std::string Name(const CSystem& system, short nIndex);
    static const char* StateWord(ELogicState state);

    // Told of a past instant (a recording's), every sentence says what was.
    void SetPast(bool bPast) { m_bPast = bPast; }

    // The causes, then the steps down to them.
    std::string Line(short nIndex) const;
    // One channel's sentence.
    std::string Sentence(short nIndex) const;

private:
    // What sets a channel's state as far as the facts tell. A step is
    // explained by other channels, which the line follows; any other
    // reason is a cause.
    enum class EReason {
        Input,
        NeverDriven,
        Forced,
        Latched,
        ProcessorOff,
        TimerRunning,
        TimerRunOut,
        TimerUnknown,
        Oscillating,
        Unreported,
        Disagrees,
        // Steps:
        Equation,
        TimerNotEnabled,
        HighSpeed,
    };
    struct CReading {
        EReason reason = EReason::Input;
        ELogicState result = ELogicState::Unknown;
        // The channels a step is explained by, each once.
        std::vector<short> anNext;
        short nPair = -1;
    };
    static bool IsStep(EReason reason) { return reason >= EReason::Equation; }

    CReading Read(short nIndex) const;
    CReading ReadTimer(short nIndex) const;
    CReading ReadEquation(short nIndex) const;
    short HighSpeedPairOf(short nIndex) const;
    bool IsOscillating(short nIndex, const std::vector<short>& anSources) const;

    // The name, marked when its equation is the editor's.
    std::string Called(short nIndex) const;
    std::string Is(short nIndex) const;
    // A channel as a cause in another channel's sentence.
    std::string Phrase(short nIndex) const;
    std::string Reasons(const std::vector<short>& anSources) const;
    // The start of a step's sentence, before "because".
    std::string Head(short nIndex, const CReading& reading) const;
    std::string TimerPhrase(short nIndex, EReason reason) const;
    std::string TimerDescribed(short nIndex) const;
    std::string CircleWords(short nIndex) const;
    std::string DiffersWords(short nIndex) const;
    std::string UnreportedWords() const;
    const char* Word(const char* szNow, const char* szThen) const {
        return m_bPast ? szThen : szNow;
    }

    const CSystem& m_system;
    const CLogicGraph& m_graph;
    const CLogicFacts& m_facts;
    bool m_bPast = false;
};
