/*
 * Turns the facts about one channel into English sentences that say why it is on or off. Read
 * sorts each channel by what sets it: its timer, a high speed pair, the absence of an equation, or
 * the terms that decide its equation. It returns a CReading, and a step reading lists the channels
 * that explain it. Line walks down those lists from the asked channel, names the causes it reaches
 * first and then gives every step's Sentence. Phrase, Head and the small word helpers build the
 * wording from the shared system, graph and facts, and Word picks present or past tense from
 * m_bPast.
 */
#include "model/LogicExplanation.h"

#include "model/ChannelNames.h"
#include "model/System.h"

#include <algorithm>
#include <cstdio>

namespace {

// Sits between the causes and the step sentences in a Line, so the causes read first and the steps
// follow.
constexpr const char* kStepsText = ". Step by step: ";

// Puts the glue only between parts, never before the first one, so an empty vector gives an empty
// string and one part comes back unchanged.
std::string Joined(const std::vector<std::string>& astrParts, const char* szGlue) {
    std::string strText;
    for (const std::string& strPart : astrParts) {
        if (!strText.empty())
            strText += szGlue;
        strText += strPart;
    }
    return strText;
}

// "A", "A and B", "A, B and C".
std::string Listed(const std::vector<std::string>& astrParts) {
    // With no parts or one part the glue is never used, so this gives an empty string or that
    // single part.
    if (astrParts.size() < 2)
        return Joined(astrParts, "");
    // Everything but the last part is joined with commas and the last is added with "and":
    // {"A","B","C"} gives "A, B" plus " and C".
    const std::vector<std::string> astrFirst(astrParts.begin(), astrParts.end() - 1);
    return Joined(astrFirst, ", ") + " and " + astrParts.back();
}

} // namespace

// An invalid index gives "_". Otherwise the name is the loop's short name and the channel
// designation, and the label is added in brackets only where the system marks it as custom.
std::string CLogicExplanation::Name(const CSystem& system, short nIndex) {
    if (!CSystem::IsValidIndex(nIndex))
        return "_";
    const short nLoop = CSystem::LoopOf(nIndex);
    const short nModule = CSystem::ModuleOf(nIndex);
    const short nChannel = CSystem::ChannelOf(nIndex);
    std::string strName =
        CSystem::GetLoopShortName(nLoop) + " " + CSystem::ChannelDesignation(nModule, nChannel);
    if (system.IsChannelLabelCustom(nModule, nChannel, nLoop))
        strName += " (" + system.GetChannelLabel(nModule, nChannel, nLoop) + ")";
    return strName;
}

// Any state other than On or Off, Unknown included, reads "unknown".
const char* CLogicExplanation::StateWord(ELogicState state) {
    switch (state) {
    case ELogicState::On:
        return "on";
    case ELogicState::Off:
        return "off";
    default:
        return "unknown";
    }
}

// --- the line ---

// The steps in the order a technician follows them, each branch down to
// its causes before the next; a channel met again is not said again.
std::string CLogicExplanation::Line(short nIndex) const {
    // An invalid index gives an empty string, not a sentence.
    if (!CSystem::IsValidIndex(nIndex))
        return {};
    const CReading top = Read(nIndex);
    // A channel that is itself a cause has nothing below it to follow, so its own sentence is the
    // whole line.
    if (!IsStep(top.reason))
        return Sentence(nIndex);
    std::vector<short> anSteps, anCauses;
    // Marks each channel once it is reached, so a channel met on two branches or round a circle is
    // said once and the walk always ends.
    std::vector<bool> abSeen(CSystem::kChannels, false);
    // Depth-first walk on an explicit stack, starting from the asked channel.
    std::vector<short> anStack{nIndex};
    while (!anStack.empty()) {
        const short nChannel = anStack.back();
        anStack.pop_back();
        // A channel can be pushed twice before it is first popped; the later pop is skipped.
        if (abSeen[nChannel])
            continue;
        abSeen[nChannel] = true;
        const CReading reading = Read(nChannel);
        // Causes are collected in the order the walk meets them and are not followed further.
        if (!IsStep(reading.reason)) {
            anCauses.push_back(nChannel);
            continue;
        }
        anSteps.push_back(nChannel);
        // Pushing the next channels in reverse makes the first of them pop first: for anNext {a,
        // b} the stack ends b, a, so a's whole branch is told before b.
        anStack.insert(anStack.end(), reading.anNext.rbegin(), reading.anNext.rend());
    }
    std::vector<std::string> astrSteps;
    for (short nStep : anSteps)
        astrSteps.push_back(Sentence(nStep));
    // When only the top channel is a step, its sentence already names all its causes, so the head
    // and the step list would repeat it.
    if (anSteps.size() == 1)
        return astrSteps.front();
    // Channels that only hold one another round a circle have no cause
    // outside it: the steps are all there is to say.
    if (anCauses.empty())
        return Joined(astrSteps, "; ");
    // For example, if E1's equation is decided by a Virtual channel that is decided by an input,
    // this gives E1's head, "because" and the input's phrase, then the sentences of E1 and of the
    // Virtual channel in walk order.
    return Head(nIndex, top) + " because " + Reasons(anCauses) + kStepsText +
           Joined(astrSteps, "; ");
}

std::string CLogicExplanation::Sentence(short nIndex) const {
    if (!CSystem::IsValidIndex(nIndex))
        return {};
    const CReading reading = Read(nIndex);
    // Each reason from Read has its own wording, and Input and NeverDriven share one.
    switch (reading.reason) {
    case EReason::Input:
    case EReason::NeverDriven:
        return Is(nIndex) + ": no equation " + Word("drives", "drove") + " it";
    case EReason::Forced:
        return Is(nIndex) + ": its state was forced";
    case EReason::Latched:
        return Is(nIndex) + ": it " + Word("is", "was") + " a momentary switch latch, its state " +
               Word("is", "was") + " the latch's memory";
    case EReason::ProcessorOff:
        return Is(nIndex) + ": the Boolean processor " + Word("is", "was") + " switched off";
    case EReason::TimerRunning:
    case EReason::TimerRunOut:
        return Is(nIndex) + ": " + TimerPhrase(nIndex, reading.reason);
    case EReason::TimerUnknown:
        return Is(nIndex) + ": the states of " + TimerDescribed(nIndex) + " " +
               Word("have", "had") + " not all been reported";
    case EReason::Oscillating:
        return Is(nIndex) + ": " + CircleWords(nIndex);
    case EReason::Unreported:
        // The channel being edited is named without its reported state, since its equation runs
        // nowhere yet.
        return (nIndex == m_graph.Edited() ? Called(nIndex) : Is(nIndex)) + ": " +
               UnreportedWords() + DiffersWords(nIndex);
    case EReason::Disagrees:
        // Shows the reported state next to the equation's result, the mismatch that chose
        // Disagrees in ReadEquation.
        return Called(nIndex) + " " + Word("is", "was") + " reported " +
               StateWord(m_facts.State(nIndex)) + ", but its equation " + Word("gives", "gave") +
               " " + StateWord(reading.result) + DiffersWords(nIndex);
    case EReason::TimerNotEnabled:
        // For this reason anNext holds only the timer's enable channel, set by ReadTimer.
        return Is(nIndex) + ": " + TimerDescribed(nIndex) + " " + Word("is", "was") +
               " not enabled because " + Reasons(reading.anNext);
    case EReason::HighSpeed:
        // Pairs are counted from zero in code but shown from one: pair 0 reads "pair 1".
        return Is(nIndex) + " because it " + Word("follows", "followed") +
               " its high speed input (pair " + std::to_string(reading.nPair + 1) + ") and " +
               Reasons(reading.anNext);
    case EReason::Equation:
        // No deciding terms means the equation has nothing to name after "because".
        if (reading.anNext.empty())
            return Head(nIndex, reading) + ": its equation " + Word("has", "had") + " no terms" +
                   DiffersWords(nIndex);
        return Head(nIndex, reading) + " because " + Reasons(reading.anNext) + DiffersWords(nIndex);
    }
    // Reached only for a reason that the switch does not list.
    return {};
}

// --- what sets a channel ---

CLogicExplanation::CReading CLogicExplanation::Read(short nIndex) const {
    // Timer Done and Running channels are read from their timer before anything else, so a high
    // speed pair or an equation on them is never looked at.
    if (CLogicGraph::TimerEnableOf(nIndex) >= 0)
        return ReadTimer(nIndex);
    CReading reading;
    // A high speed pair comes before any equation, since the controller copies the pair's input
    // over the output.
    reading.nPair = HighSpeedPairOf(nIndex);
    if (reading.nPair >= 0) {
        reading.reason = EReason::HighSpeed;
        reading.anNext = {m_system.GetHiSpeedInput(reading.nPair)};
        return reading;
    }
    // Without an equation, a forced flag wins; otherwise the graph decides between never driven
    // and plain input.
    if (!m_graph.HasEquation(nIndex)) {
        if (m_facts.IsForced(nIndex))
            reading.reason = EReason::Forced;
        else
            reading.reason = m_graph.IsNeverDriven(nIndex) ? EReason::NeverDriven : EReason::Input;
        return reading;
    }
    return ReadEquation(nIndex);
}

// With its enable on, the timer itself decides: the Running channel says
// whether it still runs where its loop reports, the Done channel otherwise.
CLogicExplanation::CReading CLogicExplanation::ReadTimer(short nIndex) const {
    CReading reading;
    const short nEnable = CLogicGraph::TimerEnableOf(nIndex);
    // The enable's reported state decides first. Off makes a step explained by the enable channel,
    // and Unknown makes a cause with nothing to follow.
    switch (m_facts.State(nEnable)) {
    case ELogicState::Off:
        reading.reason = EReason::TimerNotEnabled;
        reading.anNext = {nEnable};
        return reading;
    case ELogicState::Unknown:
        reading.reason = EReason::TimerUnknown;
        return reading;
    case ELogicState::On:
        break;
    }
    const ELogicState running = m_facts.State(CLogicGraph::TimerRunningOf(nIndex));
    const ELogicState done = m_facts.State(CLogicGraph::TimerDoneOf(nIndex));
    // A reported Running state wins. Failing that, Done Off means still running: with Running
    // Unknown and Done On the timer has run out, and with both Unknown the reason is TimerUnknown.
    if (running != ELogicState::Unknown)
        reading.reason = running == ELogicState::On ? EReason::TimerRunning : EReason::TimerRunOut;
    else if (done != ELogicState::Unknown)
        reading.reason = done == ELogicState::Off ? EReason::TimerRunning : EReason::TimerRunOut;
    else
        reading.reason = EReason::TimerUnknown;
    return reading;
}

// A forced state lasts only until the processor's next scan of the
// channel's equation: it shows where the state is not the equation's. The
// equation being edited runs nowhere yet, so nothing the controller reports
// overrides it.
CLogicExplanation::CReading CLogicExplanation::ReadEquation(short nIndex) const {
    CReading reading;
    const CLogicEquation equation = CLogicEquation::Of(m_graph, nIndex);
    const bool bEdited = nIndex == m_graph.Edited();
    const ELogicState state = m_facts.State(nIndex);
    // The result is worked out before any early return, so even a latched, forced or processor-off
    // reading carries it for the wording.
    reading.result = equation.Result(m_facts);
    // A latch's state is its memory, whatever the equation gives now, so this test comes before
    // all others.
    if (equation.bLatched) {
        reading.reason = EReason::Latched;
        return reading;
    }
    // The state counts as overridden when the processor is off or the report differs from the
    // equation's result.
    const bool bOverridden = m_facts.bProcessorOff || state != reading.result;
    // A forced flag explains the state only for a stored channel whose known state the equation
    // does not account for; a forced channel matching its result is explained by its equation.
    if (!bEdited && m_facts.IsForced(nIndex) && state != ELogicState::Unknown && bOverridden) {
        reading.reason = EReason::Forced;
        return reading;
    }
    // A stored equation with the processor off is not being run, so the equation cannot be what
    // set the channel.
    if (!bEdited && m_facts.bProcessorOff) {
        reading.reason = EReason::ProcessorOff;
        return reading;
    }
    // Without a known result there are no deciding terms to follow, so the channel becomes a
    // cause.
    if (reading.result == ELogicState::Unknown) {
        reading.reason = EReason::Unreported;
        return reading;
    }
    // Each deciding term's source is kept once, in term order, however many terms share it.
    for (int nTerm : equation.DecidingTerms(m_facts)) {
        const short nSource = equation.aTerms[nTerm].nSource;
        if (std::find(reading.anNext.begin(), reading.anNext.end(), nSource) ==
            reading.anNext.end())
            reading.anNext.push_back(nSource);
    }
    // Oscillation is tested before disagreement, because a flipping channel's report often differs
    // from a single evaluation.
    if (IsOscillating(nIndex, reading.anNext))
        reading.reason = EReason::Oscillating;
    else if (!bEdited && state != ELogicState::Unknown && state != reading.result)
        reading.reason = EReason::Disagrees;
    else
        reading.reason = EReason::Equation;
    return reading;
}

// The controller copies a pair's input to its output on every scan,
// whatever equation the output holds.
short CLogicExplanation::HighSpeedPairOf(short nIndex) const {
    // Returns the first pair whose output is this channel and whose input is a valid channel, or
    // -1 when there is none.
    for (short nPair = 0; nPair < CSystem::kHiSpeedPairs; ++nPair) {
        if (m_system.GetHiSpeedOutput(nPair) == nIndex &&
            CSystem::IsValidIndex(m_system.GetHiSpeedInput(nPair)))
            return nPair;
    }
    return -1;
}

// A circle through an odd number of NOTs flips on every scan while the
// channels of the circle decide it; a term outside it can hold it still.
bool CLogicExplanation::IsOscillating(short nIndex, const std::vector<short>& anSources) const {
    // Without a circle, or with a circle that has an even number of NOTs, there is no oscillation.
    const CLogicCircle* pCircle = m_graph.CircleOf(nIndex);
    if (!pCircle || !pCircle->bInverting)
        return false;
    // The channel oscillates only if one of its deciding sources lies in its own circle. Binary
    // search works because CloseComponent sorts each circle's channels.
    return std::any_of(anSources.begin(), anSources.end(), [pCircle](short nSource) {
        return std::binary_search(pCircle->anChannels.begin(), pCircle->anChannels.end(), nSource);
    });
}

// --- words ---

std::string CLogicExplanation::Called(short nIndex) const {
    const std::string strName = Name(m_system, nIndex);
    // Adds the editing mark, so every wording that names a channel shows which one is being
    // edited.
    return nIndex == m_graph.Edited() ? strName + " (being edited)" : strName;
}

std::string CLogicExplanation::Is(short nIndex) const {
    return Called(nIndex) + " " + Word("is", "was") + " " + StateWord(m_facts.State(nIndex));
}

// The shorter form used when a channel is named as a cause, with its own reason in brackets where
// that reason adds anything.
std::string CLogicExplanation::Phrase(short nIndex) const {
    const CReading reading = Read(nIndex);
    switch (reading.reason) {
    case EReason::NeverDriven:
        return Called(nIndex) + ", which " + Word("has", "had") + " no equation, " +
               Word("is", "was") + " " + StateWord(m_facts.State(nIndex));
    case EReason::Forced:
        return Is(nIndex) + " (forced)";
    case EReason::Latched:
        return Is(nIndex) + " (a momentary switch latch)";
    case EReason::TimerRunning:
    case EReason::TimerRunOut:
        return TimerPhrase(nIndex, reading.reason);
    case EReason::TimerUnknown:
        return Is(nIndex) + " (the states of " +
               ChannelNames::TimerTitle(CLogicGraph::TimerOf(nIndex)) + " " + Word("have", "had") +
               " not all been reported)";
    case EReason::Oscillating:
        return Is(nIndex) + " (" + CircleWords(nIndex) + ")";
    case EReason::Unreported:
        return Is(nIndex) + " (" + UnreportedWords() + ")";
    case EReason::Disagrees:
        return Is(nIndex) + " (its equation " + Word("gives", "gave") + " " +
               StateWord(reading.result) + ")";
    // Input, ProcessorOff and the three step reasons are named here by their state alone.
    default:
        return Is(nIndex);
    }
}

std::string CLogicExplanation::Reasons(const std::vector<short>& anSources) const {
    std::vector<std::string> astrReasons;
    for (short nSource : anSources)
        astrReasons.push_back(Phrase(nSource));
    // With several sources every phrase is joined with "and", without the commas that Listed uses.
    return Joined(astrReasons, " and ");
}

// The equation being edited gives its result whatever the controller
// reports; a stored one is explained where it agrees with the report.
std::string CLogicExplanation::Head(short nIndex, const CReading& reading) const {
    // Any reason other than Equation starts with the plain name and state.
    if (reading.reason != EReason::Equation)
        return Is(nIndex);
    if (nIndex == m_graph.Edited())
        return Called(nIndex) + " " + Word("gives", "gave") + " " + StateWord(reading.result);
    // A stored channel that is not reported yet is explained by the result its equation gives.
    if (m_facts.State(nIndex) == ELogicState::Unknown)
        return Called(nIndex) + " " + Word("is", "was") + " not reported yet, its equation " +
               Word("gives", "gave") + " " + StateWord(reading.result);
    return Is(nIndex);
}

// "Timer A1 is running (enabled, 2 s reload)".
std::string CLogicExplanation::TimerPhrase(short nIndex, EReason reason) const {
    const short nTimer = CLogicGraph::TimerOf(nIndex);
    // The 48-byte buffer holds the wording and the number. %g drops trailing zeros, so 2.0 prints
    // "2" and 0.5 prints "0.5".
    char szReload[48];
    std::snprintf(szReload, sizeof szReload, " (enabled, %g s reload)",
                  static_cast<double>(m_system.GetTimerReloadAsRun(nTimer)));
    return ChannelNames::TimerTitle(nTimer) +
           (reason == EReason::TimerRunning ? Word(" is running", " was running")
                                            : Word(" has run out", " had run out")) +
           szReload;
}

std::string CLogicExplanation::TimerDescribed(short nIndex) const {
    const short nTimer = CLogicGraph::TimerOf(nIndex);
    return ChannelNames::TimerDescribed(nTimer, m_system.GetTimerReloadAsRun(nTimer));
}

// Called only for an Oscillating reading, where IsOscillating has already found the channel's
// circle, so CircleOf is not null here.
std::string CLogicExplanation::CircleWords(short nIndex) const {
    std::vector<std::string> astrOthers;
    for (short nOther : m_graph.CircleOf(nIndex)->anChannels) {
        if (nOther != nIndex)
            astrOthers.push_back(Called(nOther));
    }
    // A circle of one channel that drives itself has no other channels to name.
    if (astrOthers.empty())
        return std::string("it ") + Word("oscillates", "oscillated") + ", its equation " +
               Word("switches", "switched") + " it on every scan";
    return std::string("it ") + Word("oscillates", "oscillated") + " with " + Listed(astrOthers) +
           ", round a circle that " + Word("switches", "switched") + " it on every scan";
}

std::string CLogicExplanation::UnreportedWords() const {
    return std::string("the states of its terms ") + Word("have", "had") + " not all been reported";
}

// Gives nothing when the facts report no other equation for the channel, so callers can always
// append it.
std::string CLogicExplanation::DiffersWords(short nIndex) const {
    return m_facts.Differs(nIndex) ? " (the controller holds another equation for it)" : "";
}
