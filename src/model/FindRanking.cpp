/*
 * Scores one index entry against a query and orders the hits. Each query word takes its best match
 * over the entry's fields, and every word must match. Hits with no letters-in-order match rank
 * above those with one. After that come whole-name hits, then the sum of word qualities, less the
 * count of words in the fields used. CFindQuery also reads the whole query as a channel, module or
 * timer designation, which IsWhole checks.
 */
#include "model/FindRanking.h"

#include "model/ChannelNames.h"
#include "model/FindText.h"
#include "model/System.h"

#include <algorithm>

namespace {

// Timer n's enable channel lies in this loop, at module n / kChannelsPerModule and channel n %
// kChannelsPerModule.
constexpr short kTimerEnableLoop = 3;
// Shorter words in order would match nearly every name.
constexpr std::size_t kInOrderMinimum = 3;

// Ordered so a larger value is a better match; the values are summed into the score.
enum EQuality : int { kNone, kInOrder, kStart, kExact };

// Two exact words on a whole name whose used field has two words give 1000000 + 100000 + 2 × 3 ×
// 1000 − 2 = 1105998.
constexpr int kClassScore = 1000000;
constexpr int kWholeScore = 100000;
constexpr int kWordScore = 1000;

int WordQuality(const std::string& strWord, const CFindField& field) {
    int nBest = kNone;
    for (const std::string& strName : field.astrWords) {
        // An exact word returns at once, while a start match keeps looking for an exact one.
        if (strName == strWord)
            return kExact;
        if (strName.starts_with(strWord))
            nBest = kStart;
    }
    // Letters in order is tried only when no word starts with the query word, the field allows it
    // and the word has three letters or more. It runs over the field's whole normal text.
    if (nBest == kNone && field.match == CFindField::EMatch::LettersInOrder &&
        strWord.size() >= kInOrderMinimum && FindText::InOrder(strWord, field.strNormal))
        nBest = kInOrder;
    return nBest;
}

struct CFieldUse {
    std::size_t nField;
    bool bInOrder;
};

std::string WhyText(const CFindEntry& entry, const std::vector<CFieldUse>& aUses) {
    std::string strWhy;
    for (const CFieldUse& use : aUses) {
        const CFindField& field = entry.aFields[use.nField];
        strWhy += (strWhy.empty() ? "" : ", ") + field.strWhat + " \"" + field.strText + "\"" +
                  (use.bInOrder ? " (letters in order)" : "");
    }
    return strWhy;
}

// Each field is listed once, and it is flagged as in order once any word matched it that way.
void Use(std::vector<CFieldUse>& aUses, std::size_t nField, bool bInOrder) {
    for (CFieldUse& use : aUses) {
        if (use.nField == nField) {
            use.bInOrder = use.bInOrder || bInOrder;
            return;
        }
    }
    aUses.push_back({nField, bInOrder});
}

bool IsWhole(const CFindEntry& entry, const CFindQuery& query) {
    // An entry counts as whole when the query's designation names it or the query equals a field's
    // whole normal text.
    return query.Names(entry) ||
           std::any_of(entry.aFields.begin(), entry.aFields.end(),
                       [&](const CFindField& field) { return field.strNormal == query.strNormal; });
}

} // namespace

const char* CFindResult::KindName(EKind kind) {
    switch (kind) {
    case EKind::Channel:
        return "channel";
    case EKind::Equation:
        return "equation";
    case EKind::Timer:
        return "timer";
    case EKind::Module:
        return "module";
    case EKind::SystemLabel:
        break;
    }
    return "system label";
}

short CFindResult::Channel() const {
    switch (kind) {
    case EKind::Channel:
    case EKind::Equation:
        return nTarget;
    case EKind::Timer:
        // A timer's enable channel, in loop 3 at the timer's module and channel.
        return CSystem::MakeIndex(kTimerEnableLoop,
                                  static_cast<short>(nTarget / CSystem::kChannelsPerModule),
                                  static_cast<short>(nTarget % CSystem::kChannelsPerModule));
    case EKind::Module:
    case EKind::SystemLabel:
        break;
    }
    return -1;
}

CFindField::CFindField(std::string strWhatIn, std::string strTextIn, EMatch matchIn)
    : strWhat(std::move(strWhatIn)), strText(std::move(strTextIn)),
      strNormal(FindText::Normal(strText)), astrWords(FindText::Words(strText)), match(matchIn) {}

CFindQuery::CFindQuery(const std::vector<std::string>& astrWordsIn) : astrWords(astrWordsIn) {
    for (const std::string& strWord : astrWords)
        strNormal += (strNormal.empty() ? "" : " ") + strWord;
    short nIndex = -1, nTimer = -1;
    // Tried in turn: a channel, a module, a bare timer address, then "timer" followed by a timer
    // address.
    if (ChannelNames::ParseChannel(strNormal, nIndex)) {
        designation = EDesignation::Channel;
        nLoop = CSystem::LoopOf(nIndex);
        nModule = CSystem::ModuleOf(nIndex);
        nChannel = CSystem::ChannelOf(nIndex);
    } else if (ChannelNames::ParseModule(strNormal, nLoop, nModule)) {
        designation = EDesignation::Module;
    } else if (ChannelNames::ParseTimer(strNormal, nTimer)) {
        designation = EDesignation::Address;
    } else if (astrWords.size() == 2 && astrWords[0] == "timer" &&
               ChannelNames::ParseTimer(astrWords[1], nTimer)) {
        designation = EDesignation::Timer;
    }
    // Either timer form puts the timer's module and channel in the query for Names.
    if (nTimer >= 0) {
        nModule = static_cast<short>(nTimer / CSystem::kChannelsPerModule);
        nChannel = static_cast<short>(nTimer % CSystem::kChannelsPerModule);
    }
}

bool CFindQuery::Names(const CFindEntry& entry) const {
    const bool bAddress = entry.nModule == nModule && entry.nChannel == nChannel;
    switch (designation) {
    case EDesignation::Channel:
        return bAddress && entry.nLoop == nLoop;
    case EDesignation::Module:
        return entry.nChannel < 0 && entry.nLoop == nLoop && entry.nModule == nModule;
    case EDesignation::Address:
        // An address matches at its module and channel whatever the loop.
        return bAddress;
    case EDesignation::Timer:
        return bAddress && entry.nLoop < 0;
    case EDesignation::None:
        break;
    }
    return false;
}

namespace FindRanking {

bool Rank(const CFindEntry& entry, const CFindQuery& query, CFindResult& result) {
    if (query.IsEmpty())
        return false;
    int nSum = 0;
    bool bInOrder = false;
    std::vector<CFieldUse> aUses;
    for (const std::string& strWord : query.astrWords) {
        int nBest = kNone;
        std::size_t nBestField = 0;
        // The scan stops at an exact match. On a tie the first field wins, since only a better
        // quality replaces it.
        for (std::size_t i = 0; i < entry.aFields.size() && nBest != kExact; ++i) {
            const int nQuality = WordQuality(strWord, entry.aFields[i]);
            if (nQuality > nBest) {
                nBest = nQuality;
                nBestField = i;
            }
        }
        // Every word must match some field, or the entry is no hit.
        if (nBest == kNone)
            return false;
        nSum += nBest;
        bInOrder = bInOrder || nBest == kInOrder;
        Use(aUses, nBestField, nBest == kInOrder);
    }
    // Of two equal matches, the one with fewer other words is the closer.
    std::size_t nNameWords = 0;
    for (const CFieldUse& use : aUses)
        nNameWords += entry.aFields[use.nField].astrWords.size();
    result = entry.shown;
    result.nScore = (bInOrder ? 0 : kClassScore) + (IsWhole(entry, query) ? kWholeScore : 0) +
                    nSum * kWordScore - static_cast<int>(std::min<std::size_t>(nNameWords, 999));
    result.strWhy = WhyText(entry, aUses);
    return true;
}

void Sort(std::vector<CFindResult>& aResults) {
    // Higher score comes first, then kind in enum order, then lower target.
    std::stable_sort(aResults.begin(), aResults.end(),
                     [](const CFindResult& a, const CFindResult& b) {
                         if (a.nScore != b.nScore)
                             return a.nScore > b.nScore;
                         if (a.kind != b.kind)
                             return a.kind < b.kind;
                         return a.nTarget < b.nTarget;
                     });
}

} // namespace FindRanking
