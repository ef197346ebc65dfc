/*
 * Turns a dump's bytes into a CRecording in stages. ReadHeader walks the $-sections up to
 * $enddefinitions. ReadComment builds lanes and header facts from Corvel's comment and maps each
 * wire code to its lane. CheckVars matches each $var against those lanes, and Read's loop then
 * gathers the value changes step by step. Everything goes into a local recording, so the caller's
 * recording is replaced only when all of it succeeds; otherwise Fail keeps the reason.
 */
#include "diagnostics/VcdReader.h"

#include "diagnostics/RecordingTime.h"
#include "diagnostics/VcdFormat.h"

#include <charconv>
#include <fstream>
#include <sstream>
#include <unordered_map>
#include <vector>

namespace {

constexpr const char* kNotVcd = "it is not a Value Change Dump";
constexpr const char* kNotCorvel = "it was not written by Corvel";
// The end of the year 9999: later starts would overflow the clock.
constexpr long long kLatestStartMs = 253402300799999;

// Whitespace-separated words, one at a time, each with the line it is on.
class CWords {
public:
    // Holds a view of the text, so the text must outlive the CWords.
    explicit CWords(std::string_view strText) : m_strText(strText) {}

    // Newlines are counted only while skipping the gap before a word, so Line() is the line the
    // last returned word is on.
    bool Next(std::string_view& strWord) {
        while (m_nAt < m_strText.size() && IsSpace(m_strText[m_nAt]))
            m_nLine += m_strText[m_nAt++] == '\n' ? 1 : 0;
        if (m_nAt >= m_strText.size())
            return false;
        const std::size_t nStart = m_nAt;
        while (m_nAt < m_strText.size() && !IsSpace(m_strText[m_nAt]))
            ++m_nAt;
        strWord = m_strText.substr(nStart, m_nAt - nStart);
        return true;
    }
    int Line() const { return m_nLine; }

private:
    static bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

    std::string_view m_strText;
    std::size_t m_nAt = 0;
    int m_nLine = 1;
};

// The whole text must be the number: "12a", "", a value out of T's range and "-1" for an unsigned
// T all fail.
template <typename T> bool Number(std::string_view strText, T& value) {
    const char* pEnd = strText.data() + strText.size();
    auto result = std::from_chars(strText.data(), pEnd, value);
    return result.ec == std::errc() && result.ptr == pEnd;
}

// A separator at the very end yields no empty last part, so "A3\t" splits into just "A3", and ""
// into nothing.
std::vector<std::string> Split(const std::string& strText, char cSeparator) {
    std::vector<std::string> astrParts;
    std::string strPart;
    std::istringstream stream(strText);
    while (std::getline(stream, strPart, cSeparator))
        astrParts.push_back(strPart);
    return astrParts;
}

// What the header says before the changes.
struct CHeaderParts {
    // Only the first $comment section is kept, as raw text with its line breaks.
    std::string strComment;
    struct CVar {
        // These are the second to fourth words of a $var body; the first, its type, is not
        // checked.
        std::string strSize, strCode, strName;
    };
    std::vector<CVar> vars;
    bool bTimescale = false;
};

// A channel within its loop; a marker of a loop or, for the processor, of
// the whole controller.
bool IsPlace(const CRecordedLane& lane) {
    // Loops run 0 to 5 and channels 0 to 159. The processor marker sits at loop and channel -1,
    // and the other markers at a loop with channel -1.
    const bool bLoop = lane.nLoop >= 0 && lane.nLoop < 6;
    switch (lane.eKind) {
    case ELaneKind::Channel:
        return bLoop && lane.nChannel >= 0 && lane.nChannel < 160;
    case ELaneKind::ProcessorOff:
        return lane.nLoop == -1 && lane.nChannel == -1;
    default:
        return bLoop && lane.nChannel == -1;
    }
}

// Only '1' and '0' are known states; 'x', 'z' and anything else read as unknown.
ERecordedState StateOf(char c) {
    if (c == '1')
        return ERecordedState::On;
    if (c == '0')
        return ERecordedState::Off;
    return ERecordedState::Unknown;
}

} // namespace

bool CVcdReader::Fail(std::string strReason) {
    m_strError = std::move(strReason);
    return false;
}

bool CVcdReader::ReadFile(const std::string& strPath, CRecording& recording) {
    // The file is opened at its end so that tellg gives the size, which is checked before the
    // buffer is allocated.
    std::ifstream file(strPath, std::ios::binary | std::ios::ate);
    if (!file)
        return Fail("it cannot be opened");
    const std::streamoff nSize = file.tellg();
    if (nSize < 0 || static_cast<std::uint64_t>(nSize) > kMaxFileBytes)
        return Fail(nSize < 0 ? "it cannot be read" : "it is larger than 1 GB");
    std::string strBytes(static_cast<std::size_t>(nSize), '\0');
    file.seekg(0);
    if (!file.read(strBytes.data(), nSize))
        return Fail("it cannot be read");
    return Read(strBytes, recording);
}

namespace {

// The parts of the header up to $enddefinitions; the words after it are
// the changes. Empty reason on success.
std::string ReadHeader(CWords& words, CHeaderParts& parts, std::string_view strText) {
    std::string_view strKey;
    while (words.Next(strKey)) {
        if (strKey.empty() || strKey[0] != '$')
            return kNotVcd;
        std::vector<std::string_view> aBody;
        std::string_view strWord;
        bool bEnded = false;
        while (!bEnded && words.Next(strWord))
            bEnded = strWord == "$end";
        // The section's words lie between the key and its $end.
        if (!bEnded)
            return "its header has no $enddefinitions";
        // Returning here leaves words just past the $end of $enddefinitions, where Read's change
        // loop picks up.
        if (strKey == "$enddefinitions")
            return "";
        // The body is cut out as raw text between the key and its $end, using offsets into
        // strText, because ReadComment needs the comment's line breaks and the word stream drops
        // them.
        const std::size_t nFrom = strKey.data() + strKey.size() - strText.data();
        const std::size_t nTo = strWord.data() - strText.data();
        const std::string_view strBody = strText.substr(nFrom, nTo - nFrom);
        CWords body(strBody);
        while (body.Next(strWord))
            aBody.push_back(strWord);
        if (strKey == "$comment" && parts.strComment.empty()) {
            parts.strComment = std::string(strBody);
        } else if (strKey == "$var") {
            if (aBody.size() < 4)
                return kNotVcd;
            parts.vars.push_back(
                {std::string(aBody[1]), std::string(aBody[2]), std::string(aBody[3])});
        } else if (strKey == "$timescale") {
            // The scale may be written "1 ms" or "1ms"; its words are joined before the
            // comparison.
            std::string strScale;
            for (std::string_view strPart : aBody)
                strScale += strPart;
            if (strScale != "1ms")
                return "its time scale is not 1 ms";
            parts.bTimescale = true;
        }
    }
    return "its header has no $enddefinitions";
}

// Corvel's comment: the start, the system and every wire.
std::string ReadComment(const std::string& strComment, CRecording& recording,
                        std::unordered_map<std::string, int>& codes) {
    // Leading whitespace is skipped so the first line is the one that must contain kFirstLine,
    // with indentation or other text around it allowed.
    const std::size_t nFirst = strComment.find_first_not_of(" \t\r\n");
    const std::vector<std::string> astrLines =
        Split(nFirst == std::string::npos ? "" : strComment.substr(nFirst), '\n');
    if (astrLines.empty() || astrLines[0].find(VcdFormat::kFirstLine) == std::string::npos)
        return kNotCorvel;
    CRecordingHeader& header = recording.Header();
    // Each later line is keyed by its first word; lines with other keys are ignored.
    for (std::size_t nLine = 1; nLine < astrLines.size(); ++nLine) {
        std::istringstream line(astrLines[nLine]);
        std::string strKey;
        line >> strKey;
        if (strKey == VcdFormat::kStartKey) {
            long long nMs = 0;
            std::string strValue;
            line >> strValue;
            if (!Number(strValue, nMs) || nMs < 0 || nMs > kLatestStartMs)
                return kNotCorvel;
            header.tStart = std::chrono::system_clock::time_point(std::chrono::milliseconds(nMs));
        } else if (strKey == VcdFormat::kSystemKey || strKey == VcdFormat::kShaKey) {
            std::string strValue;
            // The value is the rest of the line after the key, unescaped, so spaces inside a path
            // survive.
            std::getline(line >> std::ws, strValue);
            const auto strText = VcdFormat::Unescaped(strValue);
            if (!strText)
                return kNotCorvel;
            (strKey == VcdFormat::kShaKey ? header.strSystemSha256 : header.strSystemFile) =
                *strText;
        } else if (strKey == VcdFormat::kIntervalsKey) {
            // The line holds one field per loop, in order, and the writer's padding is just
            // whitespace to >>. A "-" leaves that entry as it was.
            for (std::uint32_t& nMs : header.anReportIntervalMs) {
                std::string strValue;
                line >> strValue;
                if (strValue != "-" && !Number(strValue, nMs))
                    return kNotCorvel;
            }
        } else if (strKey == VcdFormat::kWireKey) {
            std::string strCode, strKind, strRest;
            CRecordedLane lane;
            // A wire line gives the code, kind word, loop and channel, then the rest of the line:
            // the designation and an optional label, separated by a tab.
            if (!(line >> strCode >> strKind >> lane.nLoop >> lane.nChannel) ||
                !std::getline(line >> std::ws, strRest))
                return kNotCorvel;
            const std::vector<std::string> astrTexts = Split(strRest, '\t');
            const auto eKind = VcdFormat::KindOf(strKind);
            if (!eKind || astrTexts.empty() || astrTexts.size() > 2 || codes.count(strCode))
                return kNotCorvel;
            lane.eKind = *eKind;
            if (!IsPlace(lane))
                return kNotCorvel;
            const auto strDesignation = VcdFormat::Unescaped(astrTexts[0]);
            const auto strLabel = VcdFormat::Unescaped(astrTexts.size() > 1 ? astrTexts[1] : "");
            if (!strDesignation || !strLabel)
                return kNotCorvel;
            lane.strDesignation = *strDesignation;
            lane.strLabel = *strLabel;
            // The index AddLane returns is stored under the code, for CheckVars and for each
            // change line to look up.
            codes[strCode] = recording.AddLane(std::move(lane));
        }
    }
    return "";
}

std::string CheckVars(const CHeaderParts& parts, const CRecording& recording,
                      const std::unordered_map<std::string, int>& codes) {
    // Besides equal counts, each $var's code must be known and its name must equal WireName of
    // that code's lane.
    if (parts.vars.size() != codes.size())
        return "its wires are not the ones its comment names";
    for (const auto& var : parts.vars) {
        auto it = codes.find(var.strCode);
        if (var.strSize != "1")
            return "wire " + var.strName + " is not 1 bit wide";
        if (it == codes.end() || VcdFormat::WireName(recording.Lanes()[it->second]) != var.strName)
            return "wire " + var.strName + " is not one Corvel wrote";
    }
    return "";
}

} // namespace

bool CVcdReader::Read(const std::string& strBytes, CRecording& recording) {
    if (strBytes.find_first_not_of(" \t\r\n") == std::string::npos)
        return Fail(kNotVcd);
    // A file cut off mid-line keeps its whole lines.
    const std::size_t nLastLineEnd = strBytes.rfind('\n');
    // Cut mid-line means the last byte is not a newline yet some newline exists. For example,
    // "#200\n1!\n0" is read only up to "1!\n". A file with no newline at all is read whole.
    const bool bCutMidLine =
        !strBytes.empty() && strBytes.back() != '\n' && nLastLineEnd != std::string::npos;
    const std::string_view strText(strBytes.data(),
                                   bCutMidLine ? nLastLineEnd + 1 : strBytes.size());
    CWords words(strText);
    CHeaderParts parts;
    CRecording read;
    std::unordered_map<std::string, int> codes;
    std::string strReason = ReadHeader(words, parts, strText);
    if (strReason.empty() && !parts.bTimescale)
        strReason = "its time scale is not 1 ms";
    if (strReason.empty())
        strReason = ReadComment(parts.strComment, read, codes);
    if (strReason.empty())
        strReason = CheckVars(parts, read, codes);
    if (!strReason.empty())
        return Fail(strReason);

    // Changes of the step that is still open wait here: a file cut off
    // mid-line loses that step whole.
    struct CPending {
        int nLane;
        ERecordedState eState;
    };
    std::vector<CPending> pending;
    std::uint32_t nTime = 0;
    bool bStamped = false;
    // Every pending change is appended at the current step's time, so a step reaches the recording
    // only once a later stamp, or the end, commits it.
    auto commit = [&] {
        for (const auto& change : pending)
            read.Append(change.nLane, nTime, change.eState);
        pending.clear();
    };
    std::string_view strWord;
    while (words.Next(strWord)) {
        const auto lineText = [&words] { return std::to_string(words.Line()); };
        // The $dumpvars block of initial values is read like ordinary changes at its stamp.
        if (strWord == "$dumpvars" || strWord == "$end")
            continue;
        if (strWord[0] == '#') {
            std::uint32_t nNext = 0;
            if (!Number(strWord.substr(1), nNext))
                return Fail("line " + lineText() + " is not a time stamp");
            if (bStamped && nNext < nTime)
                return Fail("its times go backwards at line " + lineText());
            commit();
            nTime = nNext;
            bStamped = true;
            continue;
        }
        // A change word is a state character followed directly by the wire code, such as "1!" for
        // code "!".
        auto it = codes.find(std::string(strWord.substr(1)));
        const char c = strWord[0];
        const bool bState = c == '0' || c == '1' || c == 'x' || c == 'X' || c == 'z' || c == 'Z';
        if (!bStamped || !bState || it == codes.end())
            return Fail("line " + lineText() + " is not a change of a wire Corvel wrote");
        pending.push_back({it->second, StateOf(c)});
    }
    // A complete file ends on a stamp with nothing after it, since the writer stamps its end last;
    // changes still pending here mean that end stamp never came.
    const bool bEndStamped = pending.empty();
    // When the text was cut mid-line, the open step is dropped rather than committed, so the
    // recording ends at its last stamp.
    if (!bCutMidLine)
        commit();
    read.SetEnd(nTime);
    if (bCutMidLine || !bEndStamped)
        read.Header().strNote = "cut off after " + RecordingTime::ClockText(read.Header(), nTime);
    // Only now is the caller's recording replaced and the previous error cleared.
    recording = std::move(read);
    m_strError.clear();
    return true;
}
