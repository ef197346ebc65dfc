/*
 * Checks CLogicExplanation::Line, the one-line reason a channel has its state. Each case builds
 * equations in a CSystem and reports states through CLogicFacts (a state function plus optional
 * forced, processor-off and controller-differs facts). It then builds a CLogicGraph over the
 * system and compares the sentence for Blue A3. The line names the deciding terms, follows them
 * through virtual channels and timers, and adds a step-by-step trail when the root cause lies
 * deeper. A last test checks CLogicEquation's three-valued group and result values directly.
 */
#include "model/CheckSystems.h"
#include "model/LogicExplanation.h"
#include "model/LogicGraph.h"
#include "model/SystemFixture.h"

#include <functional>
#include <map>
#include <string>

using namespace CheckSystems;

namespace {

// Blue B1 to B3 are indexes 10 to 12: module 1, channels 0 to 2.
constexpr short kBlueB1 = 10, kBlueB2 = 11, kBlueB3 = 12;
constexpr ELogicState kOn = ELogicState::On, kOff = ELogicState::Off;

class LogicExplanationTest : public SystemTest {
protected:
    // Gives B1 a custom label, so the line shows it in parentheses.
    LogicExplanationTest() { Label(sys, kBlueB1, "Door switch"); }

    CLogicFacts Facts(const std::map<short, ELogicState>& aStates) {
        CLogicFacts facts;
        // Captures the map by copy, so the facts stay usable after the argument is gone; an index
        // not in the map reads as Unknown.
        facts.fnState = [aStates](short nIndex) {
            auto it = aStates.find(nIndex);
            return it == aStates.end() ? ELogicState::Unknown : it->second;
        };
        return facts;
    }
};

} // namespace

// Each case: the equations, the reported states and what else is known, and
// the line above the tree for Blue A3.
TEST_F(LogicExplanationTest, LineSaysWhichTermsDecideAndFollowsThemDown) {
    struct Case {
        const char* szName;
        std::function<void(CSystem&)> fnSetUp;
        std::map<short, ELogicState> aStates;
        std::function<void(CLogicFacts&)> fnFacts;
        const char* szLine;
    };
    // Blue A3 = B1 AND B2 in a single group.
    auto plain = [](CSystem& s) { Equation(s, kBlueA3, {{kBlueB1}, {kBlueB2}}); };
    // The cases without setup lines cover states the equation does not explain: a forced cause
    // below, a latch's memory, a forced state and the processor switched off. Others cover a
    // reported state that disagrees with the equation, terms not yet reported, and a controller
    // holding another equation. With B1 unknown, B2 on leaves the AND undecided, but B2 off still
    // decides it off.
    const Case aCases[] = {
        {"an off term of an AND",
         plain,
         {{kBlueA3, kOff}, {kBlueB1, kOff}, {kBlueB2, kOn}},
         {},
         "Blue A3 is off because Blue B1 (Door switch) is off"},
        {"every off term of an AND",
         plain,
         {{kBlueA3, kOff}, {kBlueB1, kOff}, {kBlueB2, kOff}},
         {},
         "Blue A3 is off because Blue B1 (Door switch) is off and Blue B2 is off"},
        {"an AND that is on needs every term",
         plain,
         {{kBlueA3, kOn}, {kBlueB1, kOn}, {kBlueB2, kOn}},
         {},
         "Blue A3 is on because Blue B1 (Door switch) is on and Blue B2 is on"},
        {"a NOT term decides by its source being on",
         [](CSystem& s) {
             Equation(s, kBlueA3, {{kBlueB1, true}});
         },
         {{kBlueA3, kOff}, {kBlueB1, kOn}},
         {},
         "Blue A3 is off because Blue B1 (Door switch) is on"},
        {"the group that is on decides an OR of groups",
         [](CSystem& s) { Equation(s, kBlueA3, {{kBlueB1}}, {{kBlueB2}}); },
         {{kBlueA3, kOn}, {kBlueB1, kOff}, {kBlueB2, kOn}},
         {},
         "Blue A3 is on because Blue B2 is on"},
        {"an OR presentation that is off: every term",
         [](CSystem& s) {
             // Group A is NOT(!B1 AND !B2) and group B is NOT(!B3); with equation type 1 the test
             // expects B1 OR B2 OR B3, so off needs every term off.
             CChannelRecord& record =
                 Equation(s, kBlueA3, {{kBlueB1, true}, {kBlueB2, true}}, {{kBlueB3, true}});
             record.m_bGroupNotA = record.m_bGroupNotB = 1;
             record.m_nEquationType = 1;
         },
         {{kBlueA3, kOff}, {kBlueB1, kOff}, {kBlueB2, kOff}, {kBlueB3, kOff}},
         {},
         "Blue A3 is off because Blue B1 (Door switch) is off and Blue B2 is off and Blue B3 "
         "is off"},
        {"an OR presentation that is on: the terms that are on",
         [](CSystem& s) {
             // Group A becomes NOT(!B1 AND !B2), that is B1 OR B2; only B2 is on, so only it is
             // named.
             CChannelRecord& record = Equation(s, kBlueA3, {{kBlueB1, true}, {kBlueB2, true}});
             record.m_bGroupNotA = 1;
         },
         {{kBlueA3, kOn}, {kBlueB1, kOff}, {kBlueB2, kOn}},
         {},
         "Blue A3 is on because Blue B2 is on"},
        {"whole NOT",
         [](CSystem& s) { Equation(s, kBlueA3, {{kBlueB1}}).m_bEquationNot = 1; },
         {{kBlueA3, kOn}, {kBlueB1, kOff}},
         {},
         "Blue A3 is on because Blue B1 (Door switch) is off"},
        {"followed down through a virtual channel",
         [](CSystem& s) {
             // The root cause B1 leads, and the trail then lists each step down.
             Equation(s, kBlueA3, {{kVirtualA1}});
             Equation(s, kVirtualA1, {{kBlueB1}});
         },
         {{kBlueA3, kOff}, {kVirtualA1, kOff}, {kBlueB1, kOff}},
         {},
         "Blue A3 is off because Blue B1 (Door switch) is off. Step by step: Blue A3 is off "
         "because Virtual A1 is off; Virtual A1 is off because Blue B1 (Door switch) is off"},
        {"followed down through a timer to its enable channel",
         [](CSystem& s) {
             Equation(s, kBlueA3, {{kTmrDoneA1}});
             // TmrDone A1 follows timer A1, which TmrEnbl A1 enables, so the trail passes through
             // the timer to the enable channel's equation.
             Equation(s, kTmrEnblA1, {{kBlueB1}});
             s.SetTimerReload(0, 5.0f);
         },
         {{kBlueA3, kOff}, {kTmrDoneA1, kOff}, {kTmrEnblA1, kOff}, {kBlueB1, kOff}},
         {},
         "Blue A3 is off because Blue B1 (Door switch) is off. Step by step: Blue A3 is off "
         "because TmrDone A1 is off; TmrDone A1 is off: Timer A1 (FAST 1, 5 s) is not enabled "
         "because TmrEnbl A1 is off; TmrEnbl A1 is off because Blue B1 (Door switch) is off"},
        {"a running timer decides with its enable on",
         [](CSystem& s) {
             Equation(s, kBlueA3, {{kTmrDoneA1}});
             Equation(s, kTmrEnblA1, {{kBlueB1}});
             // The enable is on but TmrDone is off, so the timer is still running and the line
             // stops at the timer.
             s.SetTimerReload(0, 2.0f);
         },
         {{kBlueA3, kOff}, {kTmrDoneA1, kOff}, {kTmrEnblA1, kOn}, {kBlueB1, kOn}},
         {},
         "Blue A3 is off because Timer A1 is running (enabled, 2 s reload)"},
        {"a timer that has run out",
         [](CSystem& s) {
             Equation(s, kBlueA3, {{kTmrDoneA1}});
             Equation(s, kTmrEnblA1, {{kBlueB1}});
             s.SetTimerReload(0, 2.0f);
         },
         {{kBlueA3, kOn}, {kTmrDoneA1, kOn}, {kTmrEnblA1, kOn}, {kBlueB1, kOn}},
         {},
         "Blue A3 is on because Timer A1 has run out (enabled, 2 s reload)"},
        {"the Timer Running loop tells where it reports",
         [](CSystem& s) {
             Equation(s, kBlueA3, {{kTmrRunA1}});
             Equation(s, kTmrEnblA1, {{kBlueB1}});
             s.SetTimerReload(0, 2.0f);
         },
         {{kBlueA3, kOn}, {kTmrRunA1, kOn}, {kTmrEnblA1, kOn}, {kBlueB1, kOn}},
         {},
         "Blue A3 is on because Timer A1 is running (enabled, 2 s reload)"},
        {"a timer not reported yet",
         [](CSystem& s) {
             // TmrRun is reported but TmrEnbl is not, so the timer's state cannot be explained.
             Equation(s, kBlueA3, {{kTmrRunA1}});
             s.SetTimerReload(0, 2.0f);
         },
         {{kBlueA3, kOff}, {kTmrRunA1, kOff}},
         {},
         "Blue A3 is off because TmrRun A1 is off (the states of Timer A1 have not all been "
         "reported)"},
        {"a timer whose enable has no equation",
         [](CSystem& s) {
             // TmrEnbl A1 has no equation, and the line says so wherever it names it.
             Equation(s, kBlueA3, {{kTmrDoneA1}});
             s.SetTimerReload(0, 2.0f);
         },
         {{kBlueA3, kOff}, {kTmrDoneA1, kOff}, {kTmrEnblA1, kOff}},
         {},
         "Blue A3 is off because TmrEnbl A1, which has no equation, is off. Step by step: Blue A3 "
         "is off because TmrDone A1 is off; TmrDone A1 is off: Timer A1 (FAST 1, 2 s) is not "
         "enabled because TmrEnbl A1, which has no equation, is off"},
        {"a source nothing drives",
         [](CSystem& s) { Equation(s, kBlueA3, {{kVirtualA1}}); },
         {{kBlueA3, kOff}, {kVirtualA1, kOff}},
         {},
         "Blue A3 is off because Virtual A1, which has no equation, is off"},
        {"a high speed output follows its input, not its equation",
         [plain](CSystem& s) {
             plain(s);
             // High speed pair 0 maps Blue A1 to Blue A3, so the line cites the input even though
             // the equation's B1 and B2 are both off.
             s.SetHiSpeedInput(0, kBlueA1);
             s.SetHiSpeedOutput(0, kBlueA3);
         },
         {{kBlueA3, kOn}, {kBlueA1, kOn}, {kBlueB1, kOff}, {kBlueB2, kOff}},
         {},
         "Blue A3 is on because it follows its high speed input (pair 1) and Blue A1 is on"},
        {"a circle through a NOT oscillates",
         [](CSystem& s) {
             // A3 = NOT Virtual A1 and Virtual A1 = A3: a circle with one negation, which flips
             // each scan.
             Equation(s, kBlueA3, {{kVirtualA1, true}});
             Equation(s, kVirtualA1, {{kBlueA3}});
         },
         {{kBlueA3, kOn}, {kVirtualA1, kOn}},
         {},
         "Blue A3 is on: it oscillates with Virtual A1, round a circle that switches it on every "
         "scan"},
        {"a term outside the circle holds it still",
         [](CSystem& s) {
             // B1 off makes A3 off whatever the circle does, so the circle is not cited.
             Equation(s, kBlueA3, {{kVirtualA1, true}, {kBlueB1}});
             Equation(s, kVirtualA1, {{kBlueA3}});
         },
         {{kBlueA3, kOff}, {kVirtualA1, kOff}, {kBlueB1, kOff}},
         {},
         "Blue A3 is off because Blue B1 (Door switch) is off"},
        {"a cause forced below",
         [](CSystem& s) {
             Equation(s, kBlueA3, {{kVirtualA1}});
             Equation(s, kVirtualA1, {{kBlueB1}});
         },
         {{kBlueA3, kOn}, {kVirtualA1, kOn}, {kBlueB1, kOff}},
         [](CLogicFacts& f) { f.fnForced = [](short n) { return n == kVirtualA1; }; },
         "Blue A3 is on because Virtual A1 is on (forced)"},
        {"a latched channel is the latch's memory",
         [](CSystem& s) { Equation(s, kBlueA3, {{kBlueB1}}).m_bMomentaryLatch = 1; },
         {{kBlueA3, kOn}, {kBlueB1, kOff}},
         {},
         "Blue A3 is on: it is a momentary switch latch, its state is the latch's memory"},
        {"a forced state",
         plain,
         {{kBlueA3, kOn}, {kBlueB1, kOff}, {kBlueB2, kOff}},
         [](CLogicFacts& f) { f.fnForced = [](short n) { return n == kBlueA3; }; },
         "Blue A3 is on: its state was forced"},
        {"the processor switched off",
         plain,
         {{kBlueA3, kOn}, {kBlueB1, kOff}},
         [](CLogicFacts& f) { f.bProcessorOff = true; },
         "Blue A3 is on: the Boolean processor is switched off"},
        {"a reported state that disagrees",
         plain,
         {{kBlueA3, kOn}, {kBlueB1, kOff}, {kBlueB2, kOn}},
         {},
         "Blue A3 is reported on, but its equation gives off"},
        {"a term not reported yet",
         plain,
         {{kBlueA3, kOff}, {kBlueB2, kOn}},
         {},
         "Blue A3 is off: the states of its terms have not all been reported"},
        {"an off term decides even beside an unknown one",
         plain,
         {{kBlueA3, kOff}, {kBlueB2, kOff}},
         {},
         "Blue A3 is off because Blue B2 is off"},
        {"the channel itself not reported yet",
         plain,
         {{kBlueB1, kOn}, {kBlueB2, kOn}},
         {},
         "Blue A3 is not reported yet, its equation gives on because Blue B1 (Door switch) is on "
         "and Blue B2 is on"},
        {"the controller's equation differs",
         plain,
         {{kBlueA3, kOff}, {kBlueB1, kOff}, {kBlueB2, kOn}},
         [](CLogicFacts& f) { f.fnDiffers = [](short n) { return n == kBlueA3; }; },
         "Blue A3 is off because Blue B1 (Door switch) is off (the controller holds another "
         "equation for it)"},
        {"an input", [](CSystem&) {}, {{kBlueA3, kOn}}, {}, "Blue A3 is on: no equation drives it"},
    };
    for (const Case& c : aCases) {
        // A fresh system per case, so one case's equations, labels and timers do not reach the
        // next; B1's label is set again on it.
        auto pSystem = std::make_unique<CSystem>(m_shell, m_dir.Str());
        Label(*pSystem, kBlueB1, "Door switch");
        c.fnSetUp(*pSystem);
        CLogicFacts facts = Facts(c.aStates);
        if (c.fnFacts)
            c.fnFacts(facts);
        // The graph is built after the setup, so it sees the case's equations.
        const CLogicGraph graph(*pSystem);
        EXPECT_EQ(CLogicExplanation(*pSystem, graph, facts).Line(kBlueA3), c.szLine) << c.szName;
    }
}

// Blue E1 follows five Virtual channels in a row, each also on a Timer Done
// whose timer is enabled by KEY ON AND NOT STOP. With KEY ON off the line
// leads with KEY ON, then says every step down to it once, to the end.
TEST_F(LogicExplanationTest, DeepChainLeadsWithItsCauseAndSaysEveryStepOnce) {
    // Index 40 is module 4, channel 0, Blue E1; STOP labels index 3, Blue A4.
    constexpr short kBlueE1 = 40, kKeyOn = kBlueA2, kStop = 3;
    Label(sys, kKeyOn, "KEY ON");
    Label(sys, kStop, "STOP");
    Equation(sys, kBlueE1, {{kVirtualA1}});
    std::map<short, ELogicState> aStates{{kBlueE1, kOff}, {kKeyOn, kOff}, {kStop, kOff}};
    std::string strSteps = "Blue E1 is off because Virtual A1 is off";
    for (short i = 0; i < 5; ++i) {
        const auto nVirtual = static_cast<short>(kVirtualA1 + i);
        const auto nDone = static_cast<short>(kTmrDoneA1 + i);
        const auto nEnable = static_cast<short>(kTmrEnblA1 + i);
        const std::string strA = "A" + std::to_string(i + 1);
        if (i < 4) {
            // Virtual A(i+1) = TmrDone A(i+1) AND Virtual A(i+2); the fifth depends on its TmrDone
            // only.
            Equation(sys, nVirtual, {{nDone}, {static_cast<short>(nVirtual + 1)}});
            strSteps += "; Virtual " + strA + " is off because TmrDone " + strA +
                        " is off and Virtual A" + std::to_string(i + 2) + " is off";
        } else {
            Equation(sys, nVirtual, {{nDone}});
            strSteps += "; Virtual " + strA + " is off because TmrDone " + strA + " is off";
        }
        // Each enable is KEY ON AND NOT STOP; STOP off makes NOT STOP on, so KEY ON off is the
        // only deciding term.
        Equation(sys, nEnable, {{kKeyOn}, {kStop, true}});
        sys.SetTimerReload(i, 2.0f);
        strSteps += "; TmrDone " + strA + " is off: Timer " + strA + " (FAST " +
                    std::to_string(i + 1) + ", 2 s) is not enabled because TmrEnbl " + strA +
                    " is off; TmrEnbl " + strA + " is off because Blue A2 (KEY ON) is off";
        for (short n : {nVirtual, nDone, nEnable})
            aStates[n] = kOff;
    }
    const CLogicFacts facts = Facts(aStates);
    const CLogicGraph graph(sys);
    // KEY ON is named once as the root cause although all five branches reach it, and then every
    // step is given in order.
    EXPECT_EQ(CLogicExplanation(sys, graph, facts).Line(kBlueE1),
              "Blue E1 is off because Blue A2 (KEY ON) is off. Step by step: " + strSteps);
}

TEST_F(LogicExplanationTest, GroupsAndResultStayUnknownUntilTheyAreDecided) {
    // A3 = (B1 AND B2) OR (NOT B3).
    CChannelRecord& record = Equation(sys, kBlueA3, {{kBlueB1}, {kBlueB2}}, {{kBlueB3, true}});
    const CLogicEquation equation = CLogicEquation::Of(record);
    struct Case {
        std::map<short, ELogicState> aStates;
        ELogicState groupA, groupB, result;
    };
    const ELogicState kUnknown = ELogicState::Unknown;
    // B1 off settles group A off, but group B and the result stay unknown. B3 on makes group B off
    // and the result off, and B3 off makes group B on and the result on. B1 and B2 on make group A
    // on, which is enough for the OR.
    const Case aCases[] = {
        {{}, kUnknown, kUnknown, kUnknown},
        {{{kBlueB1, kOff}}, kOff, kUnknown, kUnknown},
        {{{kBlueB1, kOff}, {kBlueB3, kOn}}, kOff, kOff, kOff},
        {{{kBlueB3, kOff}}, kUnknown, kOn, kOn},
        {{{kBlueB1, kOn}, {kBlueB2, kOn}}, kOn, kUnknown, kOn},
    };
    for (const Case& c : aCases) {
        const CLogicFacts facts = Facts(c.aStates);
        EXPECT_EQ(equation.GroupValue(0, facts), c.groupA);
        EXPECT_EQ(equation.GroupValue(1, facts), c.groupB);
        EXPECT_EQ(equation.Result(facts), c.result);
    }
    // An equation with no groups reads as off.
    EXPECT_EQ(CLogicEquation().Result(Facts({})), ELogicState::Off) << "no group reads as off";
}
