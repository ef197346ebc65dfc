#pragma once

#include <string>
#include <vector>

// One thing the find box found, as its list shows it, and why it matched
// ("label \"DOOR SW\"", "uses Blue A3 \"DOOR SW\"").
struct CFindResult {
    // In the order equal matches are listed.
    enum class EKind { Channel, Equation, Timer, Module, SystemLabel };

    EKind kind = EKind::Channel;
    // The channel index of a channel or an equation, the timer (0 to 159),
    // the module slot (loop × 16 + module) or the system label's number.
    short nTarget = -1;
    std::string strDesignation;
    std::string strLabel;
    std::string strEquation;
    std::string strWhy;
    // Higher ranks first.
    int nScore = 0;

    static const char* KindName(EKind kind);
    // The channel the logic explorer and the where-used report open on (a
    // timer's is its TmrEnbl channel); -1 for a module or a system label.
    short Channel() const;
};

// A name a thing is found by: what it is ("label"), its text, its folded
// words, and whether a word may match it by its letters in order. Names a
// person chose may; designations may not: "dom" would find every
// "TmrDone M".
struct CFindField {
    enum class EMatch { Words, LettersInOrder };

    std::string strWhat;
    std::string strText;
    std::string strNormal;
    std::vector<std::string> astrWords;
    EMatch match = EMatch::Words;

    CFindField(std::string strWhatIn, std::string strTextIn, EMatch matchIn = EMatch::Words);
};

// A thing with the names it is found by; the result is what the list shows
// of it, without the why and the score.
struct CFindEntry {
    CFindResult shown;
    std::vector<CFindField> aFields;
    // The designation parts a typed designation is compared with: -1 where
    // the thing has none (a module has no channel, a timer no loop).
    short nLoop = -1;
    short nModule = -1;
    short nChannel = -1;
};

// A query read once for all the things it is compared with: its words and
// the designation it is, typed whole ("blue a3", "blue a", "a3",
// "timer a3"), read by the same parsing as the system's text form.
struct CFindQuery {
    std::string strNormal;
    std::vector<std::string> astrWords;
    enum class EDesignation { None, Channel, Module, Address, Timer };
    EDesignation designation = EDesignation::None;
    short nLoop = -1;
    short nModule = -1;
    short nChannel = -1;

    explicit CFindQuery(const std::vector<std::string>& astrWordsIn);
    bool IsEmpty() const { return astrWords.empty(); }
    bool Names(const CFindEntry& entry) const;
};

namespace FindRanking {

// The entry as a result with its score and why, when every word of the
// query matches one of its names; false otherwise.
bool Rank(const CFindEntry& entry, const CFindQuery& query, CFindResult& result);
// Best first; equal scores by kind, then by their number.
void Sort(std::vector<CFindResult>& aResults);

} // namespace FindRanking
