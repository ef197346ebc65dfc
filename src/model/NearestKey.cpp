#include "model/NearestKey.h"

#include "model/InputQuote.h"

#include <algorithm>
#include <vector>

namespace {

// The steps from one text to the other, a neighbouring pair swapped
// counting as one: "lable" is one step from "label".
std::size_t Distance(const std::string& strA, const std::string& strB) {
    std::vector<std::vector<std::size_t>> aanSteps(strA.size() + 1,
                                                   std::vector<std::size_t>(strB.size() + 1));
    for (std::size_t i = 0; i <= strA.size(); ++i)
        aanSteps[i][0] = i;
    for (std::size_t j = 0; j <= strB.size(); ++j)
        aanSteps[0][j] = j;
    for (std::size_t i = 1; i <= strA.size(); ++i) {
        for (std::size_t j = 1; j <= strB.size(); ++j) {
            const std::size_t nChange = strA[i - 1] == strB[j - 1] ? 0 : 1;
            aanSteps[i][j] = std::min(
                {aanSteps[i - 1][j] + 1, aanSteps[i][j - 1] + 1, aanSteps[i - 1][j - 1] + nChange});
            if (i > 1 && j > 1 && strA[i - 1] == strB[j - 2] && strA[i - 2] == strB[j - 1])
                aanSteps[i][j] = std::min(aanSteps[i][j], aanSteps[i - 2][j - 2] + 1);
        }
    }
    return aanSteps[strA.size()][strB.size()];
}

} // namespace

namespace NearestKey {

// A key longer than any quoted one is no slip, and would cost its length
// times each known key's.
std::string Among(const std::string& strKey, std::initializer_list<const char*> aszKnown) {
    if (strKey.size() > InputQuote::kMaxCharacters)
        return {};
    std::string strNearest;
    std::size_t nBest = 3;
    for (const char* szKey : aszKnown) {
        const std::string strKnown = szKey;
        const std::size_t nDistance = Distance(strKey, strKnown);
        if (nDistance < nBest && 2 * nDistance < strKnown.size()) {
            nBest = nDistance;
            strNearest = strKnown;
        }
    }
    return strNearest;
}

} // namespace NearestKey
