// Loads, saves and checks a fully populated system and prints the time per
// load, per save and per system check, the time to build the logic
// explorer's tree of one channel, the find box's time per keystroke, the
// size of the file, and the time and memory of an undo step: recording it
// (snapshot, comparison, change) and applying it back, for one channel and
// for every channel and timer.
#include "model/FindIndex.h"
#include "model/LogicExplanation.h"
#include "model/LogicGraph.h"
#include "model/LogicTree.h"
#include "model/ShellServices.h"
#include "model/System.h"
#include "model/SystemCheck.h"
#include "model/SystemHistory.h"
#include "moduletypes/ModuleTypes.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include <unistd.h>

namespace {

// Each message box's text is printed to standard error and answered with OK; Ask goes through
// MessageBox, so questions are printed too and also get OK, whatever buttons they offer.
class CQuietShell : public CShellServices {
public:
    EBoxAnswer MessageBox(const std::string& strText, EBoxButtons, EBoxIcon) override {
        std::fprintf(stderr, "message: %s\n", strText.c_str());
        return EBoxAnswer::Ok;
    }
    EBoxAnswer Ask(const CBoxQuestion& question) override {
        return MessageBox(question.strText, question.buttons, question.icon);
    }
    bool AskFileName(const CFileDialogRequest&, std::string&) override { return false; }
    void SetStatusText(const std::string&) override {}
    void UpdateTitle() override {}
    void Trace(const std::string&) override {}
    void SendChannelState(short, short, short, int) override {}
};

// Every equation with six terms, every label at its full 15 characters,
// every timer and module type set.
void Populate(CSystem& sys) {
    for (short nLoop = 0; nLoop < CSystem::kLoops; ++nLoop)
        for (short nModule = 0; nModule < CSystem::kModulesPerLoop; ++nModule) {
            // The module digit and the loop digit close the label: module 12 of loop 3 gives
            // "MODULE LABEL 23".
            sys.SetModuleLabel(nModule, nLoop,
                               "MODULE LABEL " + std::to_string(nModule % 10) +
                                   std::to_string(nLoop));
            // Module types run from 1 upward, so no module is left at type 0.
            sys.SetModuleType(nModule, nLoop, static_cast<short>(nModule + 1));
            for (short nChannel = 0; nChannel < CSystem::kChannelsPerModule; ++nChannel) {
                short nIndex = CSystem::MakeIndex(nLoop, nModule, nChannel);
                // Adding 1000 to the index modulo 1000 always gives four digits: index 1234 gives
                // "CHANNEL LBL 1234", index 5 gives "CHANNEL LBL 1005".
                sys.StoreChannelLabel(nModule, nChannel, nLoop,
                                      "CHANNEL LBL " + std::to_string(1000 + nIndex % 1000));
                CChannelRecord& record = sys.Channel(nModule, nChannel, nLoop);
                for (int i = 0; i < 3; ++i) {
                    // The term channels wrap modulo kChannels, so the highest channels point back
                    // to the lowest ones rather than past the end.
                    record.m_anTermA[i] = static_cast<short>((nIndex + 1 + i) % CSystem::kChannels);
                    record.m_anTermB[i] = static_cast<short>((nIndex + 7 + i) % CSystem::kChannels);
                    // The NOT flag alternates across the three terms, so each equation mixes plain
                    // and inverted terms.
                    record.m_abTermNotA[i] = i % 2;
                    record.m_abTermPrB[i] = 1;
                }
                record.m_bOutput = 1;
                // The equation types cycle through 0 to 3 as the index rises.
                record.m_nEquationType = static_cast<short>(nIndex % 4);
            }
        }
    for (short t = 0; t < CSystem::kTimers; ++t) {
        // Timer t reloads from 0.5 t and holds half of that, so every timer differs from the
        // others.
        sys.SetTimerReload(t, 0.5f * t);
        sys.SetTimerCurrent(t, 0.25f * t);
    }
    for (short i = 0; i < CSystem::kSysLabels; ++i)
        sys.StoreSysLabel(i, "SYSTEM LABEL 0" + std::to_string(i));
}

// What the logic explorer builds when it opens on a channel: the logic
// graph, the tree opened level by level to its first lines, everything the
// channel drives and the line that explains it.
struct CExplorerFigures {
    // nLines counts the tree lines built plus the channels driven; nExplanation is the
    // explanation's length in characters.
    std::size_t nLines = 0;
    std::size_t nExplanation = 0;
};

CExplorerFigures BuildExplorer(const CSystem& sys, short nIndex, std::size_t nLines) {
    const CLogicGraph graph(sys);
    const CLogicTree tree(graph);
    // The tree is opened breadth first from the channel's root, one node's children at a time.
    std::deque<CLogicNode> aQueue{tree.Root(nIndex)};
    std::size_t nBuilt = 1;
    // The loop stops when the queue empties or the count reaches nLines. A node's children are all
    // added at once, so the count can pass nLines: with 78 built and 5 children to add, it ends at
    // 83.
    while (!aQueue.empty() && nBuilt < nLines) {
        for (CLogicNode& child : tree.Children(aQueue.front())) {
            aQueue.push_back(std::move(child));
            ++nBuilt;
        }
        aQueue.pop_front();
    }
    nBuilt += tree.Driven(nIndex).size();
    CLogicFacts facts;
    // Every channel whose number divides by 3 is taken as On and every other one as Off, so the
    // explanation meets both states.
    facts.fnState = [](short n) { return n % 3 == 0 ? ELogicState::On : ELogicState::Off; };
    return {nBuilt, CLogicExplanation(sys, graph, facts).Line(nIndex).size()};
}

// Gives the mean time of one round: 200 rounds over 50 ms give 0.25 ms.
double MillisecondsPer(int nRounds, std::chrono::steady_clock::duration elapsed) {
    return std::chrono::duration<double, std::milli>(elapsed).count() / nRounds;
}

// The find box searches again at every key: each query is typed letter by
// letter, and every prefix is one search.
struct CFindFigures {
    double fBuild = 0;
    double fAverage = 0;
    double fWorst = 0;
    int nKeys = 0;
    std::size_t nResults = 0;
};

CFindFigures TypeQueries(CSystem& sys, const CModuleTypeTexts& types, int nRounds) {
    const char* const aszQueries[] = {
        "channel lbl 1005", "uses channel lbl 1234", "blue a3", "timer c7",
        "chnllbl",          "module label 52",       "slow 2 f"};
    CFindFigures figures;
    auto start = std::chrono::steady_clock::now();
    // Each index is built and thrown away, so this loop times only the building.
    for (int i = 0; i < nRounds; ++i)
        CFindIndex(sys, &types);
    figures.fBuild = MillisecondsPer(nRounds, std::chrono::steady_clock::now() - start);
    const CFindIndex index(sys, &types);
    double fTotal = 0;
    // Each query is copied into a std::string so that its prefixes can be taken with substr.
    for (const std::string strQuery : aszQueries) {
        // A query of n letters makes n searches: "blue a3" searches "b", "bl" and so on up to the
        // whole query.
        for (std::size_t nLength = 1; nLength <= strQuery.size(); ++nLength) {
            start = std::chrono::steady_clock::now();
            // Summing the result counts uses every search's result and gives the printed total.
            figures.nResults += index.Search(strQuery.substr(0, nLength)).size();
            const double fKey = MillisecondsPer(1, std::chrono::steady_clock::now() - start);
            fTotal += fKey;
            figures.fWorst = std::max(figures.fWorst, fKey);
            ++figures.nKeys;
        }
    }
    // The queries are not empty, so nKeys is at least one here.
    figures.fAverage = fTotal / figures.nKeys;
    return figures;
}

struct CStepFigures {
    double fRecord = 0;
    double fApply = 0;
    std::size_t nHeld = 0;
};

// Each round records one step made by fnChange, then undoes and redoes it;
// the history keeps only the newest change, as its figures need no more.
CStepFigures MeasureStep(CSystem& sys, int nRounds, const std::function<void(int)>& fnChange) {
    std::optional<CSystemChange> change;
    // The callback keeps only the newest change, replacing the one before it, so Apply below
    // always works on this round's step.
    CSystemHistory history(sys, [&change](const std::string&, CSystemChange newest) {
        change.emplace(std::move(newest));
    });
    CStepFigures figures;
    for (int i = 0; i < nRounds; ++i) {
        auto start = std::chrono::steady_clock::now();
        // The record time covers what lies between Begin and End: the snapshot, fnChange itself
        // and the comparison that builds the change.
        history.Begin();
        fnChange(i);
        history.End("step");
        // Dividing by nRounds in every round makes the sum the mean time of one round.
        figures.fRecord += MillisecondsPer(nRounds, std::chrono::steady_clock::now() - start);
        start = std::chrono::steady_clock::now();
        // The second Apply of the same change brings back the state fnChange left, so the next
        // round starts from there; the time is divided by 2 nRounds to give one application.
        history.Apply(*change);
        history.Apply(*change);
        figures.fApply += MillisecondsPer(2 * nRounds, std::chrono::steady_clock::now() - start);
    }
    // The bytes held are those of the last round's change.
    figures.nHeld = change ? change->HeldBytes() : 0;
    return figures;
}

void PrintUndoFigures(CSystem& sys, int nRounds) {
    // A single term of one channel in loop 0 is changed; the module and channel move with the
    // round: round 23 sets module 7, channel 3.
    const CStepFigures one = MeasureStep(sys, nRounds, [&sys](int i) {
        sys.Channel(static_cast<short>(i % 16), static_cast<short>(i % 10), 0).m_anTermA[0] =
            static_cast<short>(i % CSystem::kChannels);
    });
    // The power-up flag flips with each round and each timer's reload becomes i + t, so every
    // channel and timer differs from the round before and the whole system goes into the step.
    const CStepFigures all = MeasureStep(sys, nRounds, [&sys](int i) {
        for (short nLoop = 0; nLoop < CSystem::kLoops; ++nLoop)
            for (short nModule = 0; nModule < CSystem::kModulesPerLoop; ++nModule)
                for (short nChannel = 0; nChannel < CSystem::kChannelsPerModule; ++nChannel)
                    sys.Channel(nModule, nChannel, nLoop).m_bPowerUpOn = i % 2 == 0;
        for (short t = 0; t < CSystem::kTimers; ++t)
            sys.SetTimerReload(t, static_cast<float>(i + t));
    });
    std::printf("undo step of one channel: record %.3f ms, undo or redo %.3f ms, %zu bytes held "
                "(%d rounds)\n",
                one.fRecord, one.fApply, one.nHeld, nRounds);
    std::printf("undo step of every channel and timer: record %.3f ms, undo or redo %.3f ms, %zu "
                "bytes held of %zu stored (%d rounds)\n",
                all.fRecord, all.fApply, all.nHeld, sizeof(CStoredSystem), nRounds);
}

} // namespace

int main(int argc, char* argv[]) {
    // Without an argument there are 200 rounds.
    int nRounds = argc > 1 ? std::atoi(argv[1]) : 200;
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("corvel-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    CQuietShell shell;
    {
        CSystem sys(shell, folder.string());
        Populate(sys);

        // Saving comes first, so that the loads below find a file in the folder.
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < nRounds; ++i)
            sys.SaveSystemFile("BENCH.DVX");
        double fSave = MillisecondsPer(nRounds, std::chrono::steady_clock::now() - start);

        start = std::chrono::steady_clock::now();
        for (int i = 0; i < nRounds; ++i)
            sys.LoadSystemFile("BENCH.DVX");
        double fLoad = MillisecondsPer(nRounds, std::chrono::steady_clock::now() - start);

        // The system check runs against empty module types with strict checking on.
        CModuleTypes types(CModuleTypes::CEmpty{}, shell);
        types.SetStrictChecking(true);
        std::size_t nFindings = 0;
        start = std::chrono::steady_clock::now();
        // Only the last round's finding count is kept; each round checks the same system.
        for (int i = 0; i < nRounds; ++i)
            nFindings = CSystemCheck(sys, types).Run().size();
        double fCheck = MillisecondsPer(nRounds, std::chrono::steady_clock::now() - start);

        CExplorerFigures explorer;
        start = std::chrono::steady_clock::now();
        // The channel cycles through indexes 0 to 639, the 640 equations of loops 0 to 3.
        for (int i = 0; i < nRounds; ++i)
            explorer = BuildExplorer(sys, static_cast<short>(i % 640), 80);
        double fExplorer = MillisecondsPer(nRounds, std::chrono::steady_clock::now() - start);

        // The find figures use a tenth of the rounds, but at least one: 200 rounds give 20, 5 give
        // 1.
        const CFindFigures find = TypeQueries(sys, types, std::max(1, nRounds / 10));

        // The size is read from the folder, where the relative name BENCH.DVX was saved.
        auto nSize = std::filesystem::file_size(folder / "BENCH.DVX");
        std::printf("system file: %llu bytes\n", static_cast<unsigned long long>(nSize));
        std::printf("load: %.3f ms per file (%d rounds)\n", fLoad, nRounds);
        std::printf("save: %.3f ms per file (%d rounds, flushed to disk)\n", fSave, nRounds);
        std::printf("check: %.3f ms per system (640 equations of six terms in loops 0-3, %zu "
                    "findings, %d rounds)\n",
                    fCheck, nFindings, nRounds);
        std::printf("explorer tree: %.3f ms per channel (logic graph, first lines of the tree, "
                    "what it drives and the explanation; %zu lines, %zu characters of "
                    "explanation, %d rounds)\n",
                    fExplorer, explorer.nLines, explorer.nExplanation, nRounds);
        std::printf("find: %.3f ms per keystroke, worst %.3f ms (%d keys over 960 custom labels "
                    "and equations, %zu results in all); the index built in %.3f ms\n",
                    find.fAverage, find.fWorst, find.nKeys, find.nResults, find.fBuild);
        // The undo figures come last because their steps change the system the other figures
        // measure.
        PrintUndoFigures(sys, nRounds);
    }
    std::filesystem::remove_all(folder);
    return 0;
}
