/*
 * Holds the encodings that writer and reader must agree on: wire codes and names, comment-text
 * escaping, and lane kinds and states as words and characters. Unescaped reads back exactly what
 * Escaped emits, since both use a backslash, x and two upper-case hex digits.
 */
#include "diagnostics/VcdFormat.h"

#include <cctype>
#include <cstdio>

namespace {

// Printable characters but '$', which some readers take for a keyword.
constexpr const char* kCodeChars =
    "!\"#%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`"
    "abcdefghijklmnopqrstuvwxyz{|}~";
constexpr int kCodeCount = 93;

const char* const kKindWords[] = {"channel", "forcing", "processor-off", "unheard"};

bool IsPlain(unsigned char c) { return c >= 0x20 && c < 0x7f && c != '\\' && c != '$'; }

int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

namespace VcdFormat {

// Numbering is least significant character first, and the decrement puts shorter codes before
// longer ones. Wires 0 and 92 get one character, and wire 93 gets two, both the first code
// character.
std::string WireCode(int nWire) {
    std::string strCode;
    do {
        strCode += kCodeChars[nWire % kCodeCount];
        nWire /= kCodeCount;
    } while (nWire-- > 0);
    return strCode;
}

std::string WireName(const CRecordedLane& lane) {
    std::string strName;
    // Each run of characters that are not ASCII letters or digits becomes one '_', never leading.
    // Trailing ones are trimmed below, so "A3" with "Dome lamp!" gives "A3_Dome_lamp", and an
    // empty result becomes "_".
    for (unsigned char c : lane.strDesignation + " " + lane.strLabel) {
        const bool bWord = c < 0x80 && std::isalnum(c);
        if (bWord)
            strName += static_cast<char>(c);
        else if (!strName.empty() && strName.back() != '_')
            strName += '_';
    }
    while (!strName.empty() && strName.back() == '_')
        strName.pop_back();
    return strName.empty() ? "_" : strName;
}

std::string Escaped(const std::string& strText) {
    std::string strOut;
    for (unsigned char c : strText) {
        if (IsPlain(c)) {
            strOut += static_cast<char>(c);
            continue;
        }
        // Tabs and newlines are escaped too, which keeps a wire line whole and its tab separator
        // unique.
        char szHex[8];
        std::snprintf(szHex, sizeof szHex, "\\x%02X", c);
        strOut += szHex;
    }
    return strOut;
}

std::optional<std::string> Unescaped(const std::string& strText) {
    std::string strOut;
    for (std::size_t n = 0; n < strText.size(); ++n) {
        if (strText[n] != '\\') {
            strOut += strText[n];
            continue;
        }
        if (n + 3 >= strText.size() || strText[n + 1] != 'x' || HexValue(strText[n + 2]) < 0 ||
            HexValue(strText[n + 3]) < 0)
            return std::nullopt;
        strOut += static_cast<char>(HexValue(strText[n + 2]) * 16 + HexValue(strText[n + 3]));
        n += 3;
    }
    return strOut;
}

// Indexes the word table by the enum's value, so the table's order must follow ELaneKind's.
const char* KindWord(ELaneKind eKind) { return kKindWords[static_cast<int>(eKind)]; }

std::optional<ELaneKind> KindOf(const std::string& strWord) {
    for (int n = 0; n < 4; ++n)
        if (strWord == kKindWords[n])
            return static_cast<ELaneKind>(n);
    return std::nullopt;
}

char StateChar(ERecordedState eState) {
    switch (eState) {
    case ERecordedState::On:
        return '1';
    case ERecordedState::Off:
        return '0';
    default:
        return 'x';
    }
}

} // namespace VcdFormat
