/*
 * Folds Windows-1252 bytes to one case and splits text into folded words, testing each byte on its
 * own with no locale involved. Words builds on IsWordCharacter and Fold, and Normal builds on
 * Words. InOrder compares bytes as they are given, so callers fold both sides first.
 */
#include "model/FindText.h"

namespace {

// The Windows-1252 capitals outside the run 0xC0..0xDE: Š, Œ, Ž and Ÿ.
struct CCapitalPair {
    unsigned char upper;
    unsigned char lower;
};
constexpr CCapitalPair kOddCapitals[] = {{0x8A, 0x9A}, {0x8C, 0x9C}, {0x8E, 0x9E}, {0x9F, 0xFF}};

constexpr unsigned char kTimes = 0xD7;
constexpr unsigned char kDivide = 0xF7;

// True for the odd capitals and their small letters, most of which lie below 0xC0 and so fall
// outside the range test in IsWordCharacter.
bool IsOddLetter(unsigned char u) {
    for (const CCapitalPair& pair : kOddCapitals)
        if (u == pair.upper || u == pair.lower)
            return true;
    // ª, µ and º.
    return u == 0xAA || u == 0xB5 || u == 0xBA;
}

} // namespace

namespace FindText {

char Fold(char c) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 'A' && u <= 'Z')
        return static_cast<char>(u + ('a' - 'A'));
    // Capitals in this run sit 0x20 below their small letters, as 'A'..'Z' do; kTimes is left
    // unchanged.
    if (u >= 0xC0 && u <= 0xDE && u != kTimes)
        return static_cast<char>(u + 0x20);
    for (const CCapitalPair& pair : kOddCapitals)
        if (u == pair.upper)
            return static_cast<char>(pair.lower);
    return c;
}

std::string Fold(const std::string& strText) {
    std::string strFolded = strText;
    for (char& c : strFolded)
        c = Fold(c);
    return strFolded;
}

bool IsWordCharacter(char c) {
    const auto u = static_cast<unsigned char>(c);
    if ((u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z'))
        return true;
    return (u >= 0xC0 && u != kTimes && u != kDivide) || IsOddLetter(u);
}

std::vector<std::string> Words(const std::string& strText) {
    std::vector<std::string> astrWords;
    std::string strWord;
    for (char c : strText) {
        if (IsWordCharacter(c)) {
            strWord += Fold(c);
            continue;
        }
        if (!strWord.empty())
            astrWords.push_back(std::move(strWord));
        // A moved-from string is left in an unspecified state, so it is cleared before the next
        // word is built in it.
        strWord.clear();
    }
    if (!strWord.empty())
        astrWords.push_back(std::move(strWord));
    return astrWords;
}

std::string Normal(const std::string& strText) {
    std::string strNormal;
    for (const std::string& strWord : Words(strText))
        strNormal += (strNormal.empty() ? "" : " ") + strWord;
    return strNormal;
}

// Each letter is searched from just past the previous match: "dsw" in "door sw" finds d at 0, s at
// 5 and w at 6. An empty word is always in order.
bool InOrder(const std::string& strWord, const std::string& strText) {
    std::size_t nAt = 0;
    for (char c : strWord) {
        nAt = strText.find(c, nAt);
        if (nAt == std::string::npos)
            return false;
        ++nAt;
    }
    return true;
}

} // namespace FindText
