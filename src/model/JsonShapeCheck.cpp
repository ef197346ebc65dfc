/*
 * Walks a JSON text with nlohmann-json's SAX parser and a handler that keeps a stack of open
 * objects and arrays, each with its path and, for an object, the keys met so far. The iterators
 * feed every character to a CJsonTextPosition, so when an event arrives the handler can read where
 * the current token or the latest "{" or "[" started. Check runs the handler with a depth limit
 * and no wanted path, and fails on bad syntax, too deep a nesting or a repeated key. Locate runs
 * it without a limit and with a path, and returns the last place it recorded.
 */
#include "model/JsonShapeCheck.h"

#include "model/InputQuote.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <limits>
#include <set>
#include <vector>

namespace {

using CAt = CJsonTextPosition::CAt;

// Keys are named as the reader of the form names them: "channels[3].label".
// Each key and each array element is met where it starts; with a path to
// look for, the walk stops there.
class CShapeSax {
public:
    CShapeSax(int nMaxDepth, const CJsonTextPosition& position, const std::string* pstrWanted)
        : m_nMaxDepth(nMaxDepth), m_position(position), m_pstrWanted(pstrWanted) {}

    const std::string& Error() const { return m_strError; }
    CAt Found() const { return m_found; }

    bool null() { return Value(); }
    bool boolean(bool) { return Value(); }
    bool number_integer(nlohmann::json::number_integer_t) { return Value(); }
    bool number_unsigned(nlohmann::json::number_unsigned_t) { return Value(); }
    bool number_float(nlohmann::json::number_float_t, const std::string&) { return Value(); }
    bool string(std::string&) { return Value(); }
    bool binary(nlohmann::json::binary_t&) { return Value(); }
    bool start_object(std::size_t) { return Open(false); }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(true); }
    bool end_array() { return Close(); }
    bool key(std::string& strKey);
    bool parse_error(std::size_t, const std::string& strLastToken,
                     const nlohmann::json::exception& error);

private:
    struct CLevel {
        bool bArray = false;
        std::string strPath;
        std::size_t nNextElement = 0;
        std::string strKey;
        std::set<std::string> astrKeys;
    };

    // The path of the value that starts now, "" for the whole text or an
    // object's member, whose key was met already.
    std::string NextPath();
    // False once the path looked for is reached.
    bool Meet(const std::string& strPath, CAt at);
    bool Value() {
        // Object members were already met at their key, so only the root and array elements are
        // met here; NextPath must still run so that an array's element count advances.
        const bool bRootOrElement = m_aLevels.empty() || m_aLevels.back().bArray;
        const std::string strPath = NextPath();
        return !bRootOrElement || Meet(strPath, m_position.TokenStart());
    }
    bool Open(bool bArray);
    bool Close() {
        m_aLevels.pop_back();
        return true;
    }

    const int m_nMaxDepth;
    const CJsonTextPosition& m_position;
    const std::string* m_pstrWanted;
    std::vector<CLevel> m_aLevels;
    std::string m_strError;
    CAt m_found;
};

std::string CShapeSax::NextPath() {
    if (m_aLevels.empty())
        return {};
    CLevel& level = m_aLevels.back();
    if (level.bArray)
        return level.strPath + "[" + std::to_string(level.nNextElement++) + "]";
    return CJsonShapeCheck::KeyPath(level.strPath, level.strKey);
}

bool CShapeSax::Meet(const std::string& strPath, CAt at) {
    if (!m_pstrWanted)
        return true;
    const std::string& strWanted = *m_pstrWanted;
    if (strWanted == strPath) {
        m_found = at;
        // Stopping makes sax_parse return false, which Locate ignores.
        return false;
    }
    // With the wanted path "channels[3].label", the paths "channels" and "channels[3]" enclose it,
    // but "channel" and "channels[30]" do not, because the next character must be "." or "["; the
    // root path "" encloses every path. When the wanted path is shorter, compare fails before the
    // index is read.
    const bool bEncloses =
        strPath.empty() || (strWanted.compare(0, strPath.size(), strPath) == 0 &&
                            (strWanted[strPath.size()] == '.' || strWanted[strPath.size()] == '['));
    if (bEncloses)
        m_found = at;
    return true;
}

bool CShapeSax::Open(bool bArray) {
    const bool bRootOrElement = m_aLevels.empty() || m_aLevels.back().bArray;
    std::string strPath = NextPath();
    // A full stack means this open would add one level past the limit; the error quotes where the
    // "{" or "[" stands.
    if (static_cast<int>(m_aLevels.size()) == m_nMaxDepth) {
        char szText[128];
        std::snprintf(szText, sizeof szText, CJsonShapeCheck::kTooDeepText,
                      m_position.OpenStart().Text().c_str(), m_nMaxDepth);
        m_strError = szText;
        return false;
    }
    if (bRootOrElement && !Meet(strPath, m_position.OpenStart()))
        return false;
    m_aLevels.push_back({bArray, std::move(strPath), 0, {}, {}});
    return true;
}

bool CShapeSax::key(std::string& strKey) {
    CLevel& level = m_aLevels.back();
    const std::string strPath = CJsonShapeCheck::KeyPath(level.strPath, strKey);
    // Raw keys are compared, not the cut ones, so two long keys that differ only past the cut are
    // not taken as repeated.
    if (!level.astrKeys.insert(strKey).second) {
        m_strError = m_position.TokenStart().Text() + ": " + strPath + ": " +
                     CJsonShapeCheck::kGivenTwiceText;
        return false;
    }
    // Kept for NextPath, which names the member value that follows this key.
    level.strKey = strKey;
    return Meet(strPath, m_position.TokenStart());
}

// The library's own text without its "[json.exception...] " lead, with the
// token it quotes cut short: a string running to the end of a large file
// would otherwise be quoted whole.
bool CShapeSax::parse_error(std::size_t, const std::string& strLastToken,
                            const nlohmann::json::exception& error) {
    std::string strText = error.what();
    const auto nLeadEnd = strText.find("] ");
    if (nLeadEnd != std::string::npos)
        strText.erase(0, nLeadEnd + 2);
    const auto nToken = strText.find(strLastToken);
    // Only the first occurrence is cut; an empty token is left alone, since it would match at the
    // very start.
    if (!strLastToken.empty() && nToken != std::string::npos)
        strText.replace(nToken, strLastToken.size(), InputQuote::Cut(strLastToken));
    m_strError = CJsonShapeCheck::kNotJsonText + strText;
    return false;
}

} // namespace

std::string CJsonShapeCheck::KeyPath(const std::string& strParent, const std::string& strKey) {
    const std::string strQuoted = InputQuote::Cut(strKey);
    // A key at the top level takes no leading dot.
    return strParent.empty() ? strQuoted : strParent + "." + strQuoted;
}

bool CJsonShapeCheck::Check(const std::string& strText, int nMaxDepth, std::string& strError) {
    CJsonTextPosition position;
    CShapeSax sax(nMaxDepth, position, nullptr);
    const char* pBegin = strText.data();
    // A false return from any handler event ends the parse, and sax_parse then returns false.
    const bool bSound = nlohmann::json::sax_parse(
        CJsonTextPosition::Iterator(pBegin, &position),
        CJsonTextPosition::Iterator(pBegin + strText.size(), &position), &sax);
    if (!bSound)
        strError = sax.Error();
    return bSound;
}

CJsonTextPosition::CAt CJsonShapeCheck::Locate(const std::string& strText,
                                               const std::string& strPath) {
    CJsonTextPosition position;
    CShapeSax sax(std::numeric_limits<int>::max(), position, &strPath);
    const char* pBegin = strText.data();
    nlohmann::json::sax_parse(CJsonTextPosition::Iterator(pBegin, &position),
                              CJsonTextPosition::Iterator(pBegin + strText.size(), &position),
                              &sax);
    return sax.Found();
}
