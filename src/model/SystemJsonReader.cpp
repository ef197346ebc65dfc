/*
 * Reads a system from JSON text into a CSystem and refuses the first value that breaks the form.
 * The message gives that value's key path and, inside a named entry, the entry's name. Read checks
 * the text's shape and depth before parsing. A CReading then walks the tree: it checks the root
 * keys, format and version, resets the stored fields, and reads the head values and then the
 * timers, modules and channels lists, down to equation terms and reserved fields. Once an error is
 * stored, every helper returns false, and each value reaches the system only when it reads
 * cleanly. Per-reading seen flags refuse duplicate timers, modules, channels and term slots.
 */
#include "model/SystemJsonReader.h"

#include "model/ChannelNames.h"
#include "model/CodePage.h"
#include "model/InputQuote.h"
#include "model/JsonShapeCheck.h"
#include "model/NearestKey.h"
#include "model/System.h"
#include "model/SystemJsonFormat.h"

#include <nlohmann/json.hpp>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <limits>

namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kControlCharacterText =
    "holds a control character (a line end, a tab or the like), which no label may hold";
// Both texts follow a number printed by DecimalText, which is why each starts with a space.
constexpr const char* kBeyondFloatText = " is more than a float can hold (about 3.4e38 either way)";
constexpr const char* kBelowFloatText = " is too close to 0 for a float, which would hold 0";

std::string Member(const std::string& strParent, const std::string& strName) {
    return CJsonShapeCheck::KeyPath(strParent, strName);
}

// A name the text gave, in quotes, for a message that refuses it.
std::string Quoted(const std::string& strName) { return "\"" + InputQuote::Cut(strName) + "\""; }

// A decimal that a float cannot hold: beyond its range it would become
// infinity, and too close to zero it would become zero.
bool IsBeyondAFloat(double fValue) { return std::isinf(static_cast<float>(fValue)); }
// Zero itself passes, but 1e-50, for example, is not zero yet casts to 0.0f, so it is refused.
bool IsBelowAFloat(double fValue) { return fValue != 0.0 && static_cast<float>(fValue) == 0.0f; }

std::string DecimalText(double fValue) {
    char szText[32];
    // %g keeps the message short, printing 1e39 as 1e+39, and 32 characters hold any double in
    // this form.
    std::snprintf(szText, sizeof szText, "%g", fValue);
    return szText;
}

std::string Element(const std::string& strParent, std::size_t nIndex) {
    // Element("timers", 2) gives "timers[2]", the key of the third entry.
    return strParent + "[" + std::to_string(nIndex) + "]";
}

// The float whose shortest decimal names this double, so a value written as
// those digits comes back with the same bits; any other number is rounded.
// The character conversions ignore the locale.
float FloatOf(double fValue) {
    const float fNearest = static_cast<float>(fValue);
    // The nearest float and its two neighbours are tried. to_chars without a precision writes each
    // as the shortest digits that read back to that float, and from_chars reads those digits as a
    // double.
    for (float fCandidate :
         {fNearest, std::nextafter(fNearest, -INFINITY), std::nextafter(fNearest, INFINITY)}) {
        char szDigits[64];
        auto written = std::to_chars(szDigits, szDigits + sizeof szDigits, fCandidate);
        double fDecimal = 0.0;
        std::from_chars(szDigits, written.ptr, fDecimal);
        // For example, 0.1 parses to a double equal to the nearest float's digits "0.1" read back,
        // so that float is returned.
        if (fDecimal == fValue)
            return fCandidate;
    }
    // When no candidate's digits give back this double, as with a decimal holding more digits than
    // a float keeps, plain rounding decides.
    return fNearest;
}

bool ParseBits(const std::string& strText, float& fValue) {
    // Only "0x" followed by exactly eight hex digits, the 32 bits of a float, is taken.
    if (strText.size() != 10 || strText.compare(0, 2, "0x") != 0)
        return false;
    uint32_t nBits = 0;
    auto result = std::from_chars(strText.data() + 2, strText.data() + 10, nBits, 16);
    // The parse must reach the end, so a non-hex character among the eight refuses the text.
    if (result.ec != std::errc() || result.ptr != strText.data() + 10)
        return false;
    // The bits become the float unchanged, which keeps bit patterns no JSON number can spell; for
    // example, "0x3F800000" gives 1.0f.
    fValue = std::bit_cast<float>(nBits);
    return true;
}

// One reading: the first value that breaks the form is kept as the error,
// and every later step does nothing, so the steps need no checks between them.
// An entry that names its channel, module or timer is named so in a message
// about any of its keys.
class CReading {
public:
    explicit CReading(CSystem& system) : m_system(system) {}

    bool Root(const Json& root);
    const std::string& Error() const { return m_strError; }
    // The key of the value that broke the form, "" for the whole text.
    const std::string& ErrorKey() const { return m_strErrorKey; }

private:
    // The entry being read: its key path, the path of the key that names it, and its title for
    // messages. List clears it before each entry.
    struct CEntry {
        std::string strKey;
        std::string strNameKey;
        std::string strName;
    };

    // Only the first error is kept. Because it always returns false, a caller can write return
    // Fail(...). An empty key is shown as "(top)".
    bool Fail(const std::string& strKey, const std::string& strReason) {
        if (!m_strError.empty())
            return false;
        m_strErrorKey = strKey;
        m_strError =
            (strKey.empty() ? std::string("(top)") : strKey) + EntryName(strKey) + ": " + strReason;
        return false;
    }
    bool Ok() const { return m_strError.empty(); }
    // " of Blue C3" for a key of the entry being read, but its name key.
    std::string EntryName(const std::string& strKey) const;
    void Name(const std::string& strKey, const char* szNameKey, const std::string& strName) {
        m_entry = {strKey, Member(strKey, szNameKey), strName};
    }

    bool IsObject(const Json& value, const std::string& strKey);
    bool KnownKeys(const Json& value, const std::string& strKey,
                   std::initializer_list<const char*> aszKeys);
    // IsObject runs before KnownKeys, and both stop at once if an error is already kept.
    bool Object(const Json& value, const std::string& strKey,
                std::initializer_list<const char*> aszKeys) {
        return IsObject(value, strKey) && KnownKeys(value, strKey, aszKeys);
    }
    bool Array(const Json& value, const std::string& strKey, std::size_t nSize = 0);
    bool Number(const Json& value, const std::string& strKey, long long nMin, long long nMax,
                long long& nNumber);
    bool Short(const Json& value, const std::string& strKey, int16_t& nValue);
    bool Int(const Json& value, const std::string& strKey, int32_t& nValue);
    bool Flag(const Json& value, const std::string& strKey, int32_t& bValue);
    bool Text(const Json& value, const std::string& strKey, std::size_t nMaxLength,
              std::string& strText);
    // A label as an editor could have typed it.
    bool Label(const Json& value, const std::string& strKey, std::string& strLabel);
    bool Source(const Json& value, const std::string& strKey, int16_t& nIndex);
    bool Seconds(const Json& value, const std::string& strKey, float& fValue);

    void Head(const Json& root);
    void SleepMode(const Json& sleep, const std::string& strKey);
    void HiSpeedPairs(const Json& pairs, const std::string& strKey);
    void Timer(const Json& timer, const std::string& strKey);
    void Module(const Json& module, const std::string& strKey);
    void Channel(const Json& channel, const std::string& strKey);
    void Equation(const Json& equation, const std::string& strKey, CChannelRecord& record);
    void Term(const Json& term, const std::string& strKey, CChannelRecord& record, bool abSeen[6]);
    void ReservedFields(const Json& reserved, const std::string& strKey, CChannelRecord& record);
    // Each is a pointer to a member reader such as &CReading::Timer, called on every element with
    // its indexed key.
    template <typename Each> void List(const Json& root, const char* szKey, Each each);
    void ResetStoredFields();

    CSystem& m_system;
    std::string m_strError;
    std::string m_strErrorKey;
    CEntry m_entry;
    // The seen flags live as long as one reading, so a second entry for the same timer, module or
    // channel is refused as given twice.
    bool m_abTimerSeen[CSystem::kTimers] = {};
    bool m_abModuleSeen[CSystem::kLoops * CSystem::kModulesPerLoop] = {};
    bool m_abChannelSeen[CSystem::kChannels] = {};
};

std::string CReading::EntryName(const std::string& strKey) const {
    const std::string& strEntry = m_entry.strKey;
    // A key is within the entry when it continues the entry's key past a '.'. For entry
    // "channels[2]" named "Blue C3", "channels[2].label" gets " of Blue C3", while "channels[2]"
    // itself and "channels[2].channel" get nothing. The '.' also keeps "channels[20].label" from
    // matching "channels[2]".
    const bool bWithin = !strEntry.empty() && strKey.compare(0, strEntry.size(), strEntry) == 0 &&
                         strKey.size() > strEntry.size() && strKey[strEntry.size()] == '.';
    if (!bWithin || strKey == m_entry.strNameKey)
        return {};
    return " of " + m_entry.strName;
}

bool CReading::IsObject(const Json& value, const std::string& strKey) {
    if (!Ok())
        return false;
    if (!value.is_object())
        return Fail(strKey, "must be an object");
    return true;
}

bool CReading::KnownKeys(const Json& value, const std::string& strKey,
                         std::initializer_list<const char*> aszKeys) {
    if (!Ok())
        return false;
    // Every key of the object must be in the list. The first key that is not fails, with the
    // closest listed key suggested when NearestKey finds one.
    for (const auto& item : value.items()) {
        bool bKnown = false;
        for (const char* szKey : aszKeys)
            bKnown = bKnown || item.key() == szKey;
        if (bKnown)
            continue;
        const std::string strNearest = NearestKey::Among(item.key(), aszKeys);
        return Fail(Member(strKey, item.key()),
                    "is not a key of this form" +
                        (strNearest.empty() ? "" : "; did you mean " + strNearest + "?"));
    }
    return true;
}

bool CReading::Array(const Json& value, const std::string& strKey, std::size_t nSize) {
    if (!Ok())
        return false;
    if (!value.is_array())
        return Fail(strKey, "must be an array");
    // A size of 0 accepts any length.
    if (nSize != 0 && value.size() != nSize)
        return Fail(strKey, "must hold " + std::to_string(nSize) + " entries, not " +
                                std::to_string(value.size()));
    return true;
}

bool CReading::Number(const Json& value, const std::string& strKey, long long nMin, long long nMax,
                      long long& nNumber) {
    if (!Ok())
        return false;
    const std::string strRange = std::to_string(nMin) + " to " + std::to_string(nMax);
    if (!value.is_number_integer())
        return Fail(strKey, "must be a whole number from " + strRange);
    // An unsigned value above nMax is refused before get<long long>, which would otherwise turn a
    // value above the signed range into a negative number that passes the range test.
    if (value.is_number_unsigned() && value.get<uint64_t>() > static_cast<uint64_t>(nMax))
        return Fail(strKey, "must be a whole number from " + strRange);
    nNumber = value.get<long long>();
    // For a short, 70000 fails here with "must be a whole number from -32768 to 32767".
    if (nNumber < nMin || nNumber > nMax)
        return Fail(strKey, "must be a whole number from " + strRange);
    return true;
}

bool CReading::Short(const Json& value, const std::string& strKey, int16_t& nValue) {
    long long nNumber = 0;
    if (!Number(value, strKey, std::numeric_limits<int16_t>::min(),
                std::numeric_limits<int16_t>::max(), nNumber))
        return false;
    // The cast keeps the value, since Number already held it within int16_t's range.
    nValue = static_cast<int16_t>(nNumber);
    return true;
}

bool CReading::Int(const Json& value, const std::string& strKey, int32_t& nValue) {
    long long nNumber = 0;
    if (!Number(value, strKey, std::numeric_limits<int32_t>::min(),
                std::numeric_limits<int32_t>::max(), nNumber))
        return false;
    nValue = static_cast<int32_t>(nNumber);
    return true;
}

bool CReading::Flag(const Json& value, const std::string& strKey, int32_t& bValue) {
    if (!Ok())
        return false;
    if (!value.is_boolean())
        return Fail(strKey, "must be true or false");
    // Flags are stored as 1 or 0 in int32_t fields.
    bValue = value.get<bool>() ? 1 : 0;
    return true;
}

// Model text is Windows-1252: a character it lacks would come back as "?".
bool CReading::Text(const Json& value, const std::string& strKey, std::size_t nMaxLength,
                    std::string& strText) {
    if (!Ok())
        return false;
    if (!value.is_string())
        return Fail(strKey, "must be a text");
    const std::string& strUtf8 = value.get_ref<const std::string&>();
    std::string strModel = CodePage::FromUtf8(strUtf8);
    // Converting back and comparing catches any character the conversion changed.
    if (CodePage::ToUtf8(strModel) != strUtf8)
        return Fail(strKey, "holds a character the system's code page (Windows-1252) lacks");
    // Length is counted after conversion, at one byte per Windows-1252 character.
    if (strModel.size() > nMaxLength)
        return Fail(strKey, "is longer than " + std::to_string(nMaxLength) + " characters");
    strText = std::move(strModel);
    return true;
}

bool CReading::Label(const Json& value, const std::string& strKey, std::string& strLabel) {
    std::string strText;
    if (!Text(value, strKey, CSystem::kLabelLength, strText))
        return false;
    // Labels are also held to the label length and refused for control characters, which Text
    // itself lets through.
    if (CodePage::HasControlCharacter(strText))
        return Fail(strKey, kControlCharacterText);
    strLabel = std::move(strText);
    return true;
}

bool CReading::Source(const Json& value, const std::string& strKey, int16_t& nIndex) {
    if (!Ok())
        return false;
    if (value.is_null()) {
        // null stores -1 and is accepted for any source.
        nIndex = -1;
        return true;
    }
    // A number is taken as the raw index for any int16_t value; only names go through
    // ParseChannel.
    if (value.is_number())
        return Short(value, strKey, nIndex);
    if (!value.is_string())
        return Fail(strKey, "must be a channel such as \"Blue A3\", null or a number");
    const std::string& strName = value.get_ref<const std::string&>();
    if (!ChannelNames::ParseChannel(strName, nIndex))
        return Fail(strKey, Quoted(strName) + " is not a channel (Blue, Yellow, Virtual, " +
                                "TmrEnbl, TmrDone or TmrRun, then A1 to P10)");
    return true;
}

bool CReading::Seconds(const Json& value, const std::string& strKey, float& fValue) {
    if (!Ok())
        return false;
    // A decimal must fit a float's range without turning into infinity or zero before it is
    // converted.
    if (value.is_number_float()) {
        const double fDecimal = value.get<double>();
        if (IsBeyondAFloat(fDecimal))
            return Fail(strKey, DecimalText(fDecimal) + kBeyondFloatText);
        if (IsBelowAFloat(fDecimal))
            return Fail(strKey, DecimalText(fDecimal) + kBelowFloatText);
        fValue = FloatOf(fDecimal);
        return true;
    }
    if (value.is_number_integer()) {
        // Any whole JSON number lies well within a float's range, so it is only rounded, without
        // the checks above.
        fValue = static_cast<float>(value.get<double>());
        return true;
    }
    // A string is taken only as bits. Anything else, including a string of another form, falls
    // through to the message below.
    if (value.is_string() && ParseBits(value.get_ref<const std::string&>(), fValue))
        return true;
    return Fail(strKey, "must be a number of seconds (or the bits of one, as \"0x7FC00000\")");
}

template <typename Each> void CReading::List(const Json& root, const char* szKey, Each each) {
    // A missing list is not an error, and its records stay as the reset left them.
    if (!root.contains(szKey) || !Array(root[szKey], szKey))
        return;
    const Json& list = root[szKey];
    // The loop stops at the first error. Clearing m_entry keeps the previous entry's name out of
    // the next entry's messages.
    for (std::size_t i = 0; i < list.size() && Ok(); ++i) {
        m_entry = {};
        (this->*each)(list[i], Element(szKey, i));
    }
}

// What ResetToDefaults leaves alone among the stored fields.
void CReading::ResetStoredFields() {
    // Defaults come first, then the fields below, so a value the text leaves out never survives
    // from the system as it was before.
    m_system.ResetToDefaults();
    m_system.SetReserved("");
    m_system.SetCurChannel(0);
    // Every channel's reserved fields are zeroed through its record, found from the flat index.
    for (short nIndex = 0; nIndex < CSystem::kChannels; ++nIndex) {
        CChannelRecord& record = m_system.Channel(
            CSystem::ModuleOf(nIndex), CSystem::ChannelOf(nIndex), CSystem::LoopOf(nIndex));
        for (int32_t& nReserved : record.m_anReservedA)
            nReserved = 0;
        record.m_nReservedB = record.m_nReservedC = record.m_nReservedE = 0;
        record.m_nReservedD = 0;
    }
}

bool CReading::Root(const Json& root) {
    // Unknown root keys are refused before anything is read.
    if (!Object(root, "",
                {"format", "version", "systemLabels", "sleepMode", "highSpeedPairs", "reserved",
                 "filePath", "currentModule", "currentChannel", "timers", "modules", "channels"}))
        return false;
    // value() gives a null Json when the key is absent, so a missing format or version is refused
    // just like a wrong one.
    if (root.value("format", Json()) != SystemJsonFormat::kFormat)
        return Fail("format", std::string("must be \"") + SystemJsonFormat::kFormat + "\"");
    if (root.value("version", Json()) != SystemJsonFormat::kVersion)
        return Fail("version", "must be " + std::to_string(SystemJsonFormat::kVersion) +
                                   ", the version this program reads");
    // The system is changed only after the format and version pass. A later error leaves the
    // values read up to that point in place.
    ResetStoredFields();
    Head(root);
    List(root, "timers", &CReading::Timer);
    List(root, "modules", &CReading::Module);
    List(root, "channels", &CReading::Channel);
    return Ok();
}

void CReading::Head(const Json& root) {
    // Each system label is stored only when it reads as a label.
    if (root.contains("systemLabels") && Array(root["systemLabels"], "systemLabels", 10)) {
        for (short nLabel = 0; nLabel < CSystem::kSysLabels; ++nLabel) {
            std::string strLabel;
            if (Label(root["systemLabels"][nLabel], Element("systemLabels", nLabel), strLabel))
                m_system.StoreSysLabel(nLabel, strLabel);
        }
    }
    if (root.contains("sleepMode"))
        SleepMode(root["sleepMode"], "sleepMode");
    if (root.contains("highSpeedPairs"))
        HiSpeedPairs(root["highSpeedPairs"], "highSpeedPairs");
    std::string strText;
    // npos puts no limit on length, so only the code page is checked for these two texts.
    if (root.contains("reserved") && Text(root["reserved"], "reserved", std::string::npos, strText))
        m_system.SetReserved(strText);
    if (root.contains("filePath") && Text(root["filePath"], "filePath", std::string::npos, strText))
        m_system.SetFilePath(strText);
    long long nNumber = 0;
    if (root.contains("currentModule") &&
        Number(root["currentModule"], "currentModule", 0, 19, nNumber))
        m_system.SetCurModule(static_cast<short>(nNumber));
    if (root.contains("currentChannel") &&
        Number(root["currentChannel"], "currentChannel", 0, 9, nNumber))
        m_system.SetCurChannel(static_cast<short>(nNumber));
}

void CReading::SleepMode(const Json& sleep, const std::string& strKey) {
    // Each sleep setting is optional, and one that is present is stored only if it reads cleanly.
    if (!Object(sleep, strKey, {"enabled", "inactivity", "wakeUp"}))
        return;
    int32_t bEnabled = 0;
    int16_t nValue = 0;
    if (sleep.contains("enabled") && Flag(sleep["enabled"], Member(strKey, "enabled"), bEnabled))
        m_system.SetSleepEnabled(bEnabled != 0);
    if (sleep.contains("inactivity") &&
        Short(sleep["inactivity"], Member(strKey, "inactivity"), nValue))
        m_system.SetSleepInactivity(nValue);
    if (sleep.contains("wakeUp") && Short(sleep["wakeUp"], Member(strKey, "wakeUp"), nValue))
        m_system.SetSleepWakeUp(nValue);
}

void CReading::HiSpeedPairs(const Json& pairs, const std::string& strKey) {
    // There must be exactly kHiSpeedPairs entries, each an object. An entry that is not an object
    // stops the rest.
    if (!Array(pairs, strKey, CSystem::kHiSpeedPairs))
        return;
    for (short nPair = 0; nPair < CSystem::kHiSpeedPairs; ++nPair) {
        const Json& pair = pairs[nPair];
        const std::string strPair = Element(strKey, nPair);
        if (!Object(pair, strPair, {"input", "output"}))
            return;
        int16_t nIndex = -1;
        // Input and output are optional, and each is stored as read, with -1 for null.
        if (pair.contains("input") && Source(pair["input"], Member(strPair, "input"), nIndex))
            m_system.SetHiSpeedInput(nPair, nIndex);
        nIndex = -1;
        if (pair.contains("output") && Source(pair["output"], Member(strPair, "output"), nIndex))
            m_system.SetHiSpeedOutput(nPair, nIndex);
    }
}

void CReading::Timer(const Json& timer, const std::string& strKey) {
    if (!IsObject(timer, strKey))
        return;
    short nTimer = 0;
    // The name is set before KnownKeys, so an unknown key's message already says which timer it
    // belongs to.
    if (timer.contains("timer") && timer["timer"].is_string() &&
        ChannelNames::ParseTimer(timer["timer"].get_ref<const std::string&>(), nTimer))
        Name(strKey, "timer", ChannelNames::TimerTitle(nTimer));
    if (!KnownKeys(timer, strKey, {"timer", "reload", "current"}))
        return;
    const std::string strName = Member(strKey, "timer");
    // A missing or malformed name is refused only after the keys pass.
    if (!timer.contains("timer") || !timer["timer"].is_string()) {
        Fail(strName, "must name the timer, as \"C3\"");
        return;
    }
    const std::string& strTimer = timer["timer"].get_ref<const std::string&>();
    if (!ChannelNames::ParseTimer(strTimer, nTimer)) {
        Fail(strName, Quoted(strTimer) + " is not a timer (A1 to P10)");
        return;
    }
    // Timer numbers index the seen flags directly, so a timer given twice fails on its second
    // entry.
    if (m_abTimerSeen[nTimer]) {
        Fail(strName, ChannelNames::TimerTitle(nTimer) + " is given twice");
        return;
    }
    m_abTimerSeen[nTimer] = true;
    float fValue = 0.0f;
    // reload and current may each be given as decimal seconds, a whole number or bits.
    if (timer.contains("reload") && Seconds(timer["reload"], Member(strKey, "reload"), fValue))
        m_system.SetTimerReload(nTimer, fValue);
    if (timer.contains("current") && Seconds(timer["current"], Member(strKey, "current"), fValue))
        m_system.SetTimerCurrent(nTimer, fValue);
}

void CReading::Module(const Json& module, const std::string& strKey) {
    if (!IsObject(module, strKey))
        return;
    short nLoop = 0, nModule = 0;
    if (module.contains("module") && module["module"].is_string() &&
        ChannelNames::ParseModule(module["module"].get_ref<const std::string&>(), nLoop, nModule))
        Name(strKey, "module", ChannelNames::Module(nLoop, nModule));
    if (!KnownKeys(module, strKey, {"module", "label", "type"}))
        return;
    const std::string strName = Member(strKey, "module");
    if (!module.contains("module") || !module["module"].is_string()) {
        Fail(strName, "must name the module, as \"Yellow A\"");
        return;
    }
    const std::string& strModule = module["module"].get_ref<const std::string&>();
    if (!ChannelNames::ParseModule(strModule, nLoop, nModule)) {
        Fail(strName, Quoted(strModule) + " is not a module (Blue, Yellow, Virtual, TmrEnbl, " +
                          "TmrDone or TmrRun, then A to P)");
        return;
    }
    bool& bSeen = m_abModuleSeen[nLoop * CSystem::kModulesPerLoop + nModule];
    if (bSeen) {
        Fail(strName, ChannelNames::Module(nLoop, nModule) + " is given twice");
        return;
    }
    bSeen = true;
    std::string strLabel;
    if (module.contains("label") && Label(module["label"], Member(strKey, "label"), strLabel))
        m_system.StoreModuleLabel(nModule, nLoop, strLabel);
    int16_t nType = 0;
    if (module.contains("type") && Short(module["type"], Member(strKey, "type"), nType))
        m_system.SetModuleType(nModule, nLoop, nType);
}

void CReading::Channel(const Json& channel, const std::string& strKey) {
    if (!IsObject(channel, strKey))
        return;
    short nNamed = 0;
    if (channel.contains("channel") && channel["channel"].is_string() &&
        ChannelNames::ParseChannel(channel["channel"].get_ref<const std::string&>(), nNamed))
        Name(strKey, "channel", ChannelNames::Channel(nNamed));
    if (!KnownKeys(channel, strKey,
                   {"channel", "label", "state", "reserved", "output", "momentaryLatch",
                    "powerUpOn", "equation", "reservedFields"}))
        return;
    const std::string strName = Member(strKey, "channel");
    if (!channel.contains("channel") || !channel["channel"].is_string()) {
        Fail(strName, "must name the channel, as \"Blue A3\"");
        return;
    }
    int16_t nIndex = 0;
    // The channel key is a string here, so Source parses it as a name and refuses anything
    // ParseChannel does not know.
    if (!Source(channel["channel"], strName, nIndex))
        return;
    if (m_abChannelSeen[nIndex]) {
        Fail(strName, ChannelNames::Channel(nIndex) + " is given twice");
        return;
    }
    m_abChannelSeen[nIndex] = true;
    const short nLoop = CSystem::LoopOf(nIndex);
    const short nModule = CSystem::ModuleOf(nIndex);
    const short nChannel = CSystem::ChannelOf(nIndex);
    // The flags, equation and reserved fields below are written straight into this record, each
    // only when its value reads cleanly.
    CChannelRecord& record = m_system.Channel(nModule, nChannel, nLoop);
    std::string strLabel;
    if (channel.contains("label") && Label(channel["label"], Member(strKey, "label"), strLabel))
        m_system.StoreChannelLabel(nModule, nChannel, nLoop, strLabel);
    int32_t nValue = 0;
    // state and reserved go through the system's setters rather than the record.
    if (channel.contains("state") && Int(channel["state"], Member(strKey, "state"), nValue))
        m_system.SetChannelStateAt(nModule, nChannel, nLoop, nValue);
    if (channel.contains("reserved") &&
        Int(channel["reserved"], Member(strKey, "reserved"), nValue))
        m_system.SetChannelReserved(nIndex, nValue);
    if (channel.contains("output"))
        Flag(channel["output"], Member(strKey, "output"), record.m_bOutput);
    if (channel.contains("momentaryLatch"))
        Flag(channel["momentaryLatch"], Member(strKey, "momentaryLatch"), record.m_bMomentaryLatch);
    if (channel.contains("powerUpOn"))
        Flag(channel["powerUpOn"], Member(strKey, "powerUpOn"), record.m_bPowerUpOn);
    if (channel.contains("equation"))
        Equation(channel["equation"], Member(strKey, "equation"), record);
    if (channel.contains("reservedFields"))
        ReservedFields(channel["reservedFields"], Member(strKey, "reservedFields"), record);
}

void CReading::Equation(const Json& equation, const std::string& strKey, CChannelRecord& record) {
    // Each part of the equation is optional and is written straight into the record.
    if (!Object(equation, strKey, {"type", "not", "groupNotA", "groupNotB", "terms"}))
        return;
    if (equation.contains("type"))
        Short(equation["type"], Member(strKey, "type"), record.m_nEquationType);
    if (equation.contains("not"))
        Flag(equation["not"], Member(strKey, "not"), record.m_bEquationNot);
    if (equation.contains("groupNotA"))
        Flag(equation["groupNotA"], Member(strKey, "groupNotA"), record.m_bGroupNotA);
    if (equation.contains("groupNotB"))
        Flag(equation["groupNotB"], Member(strKey, "groupNotB"), record.m_bGroupNotB);
    const std::string strTerms = Member(strKey, "terms");
    // Without terms, the record's terms stay as the reset left them.
    if (!equation.contains("terms") || !Array(equation["terms"], strTerms))
        return;
    // There is one seen flag per slot, so each of the six slots may appear once per equation.
    bool abSeen[6] = {};
    const Json& terms = equation["terms"];
    for (std::size_t i = 0; i < terms.size() && Ok(); ++i)
        Term(terms[i], Element(strTerms, i), record, abSeen);
}

void CReading::Term(const Json& term, const std::string& strKey, CChannelRecord& record,
                    bool abSeen[6]) {
    if (!Object(term, strKey, {"term", "source", "not", "pr"}))
        return;
    const std::string strName = Member(strKey, "term");
    int nSlot = -1;
    // A missing term key, or a value equal to no slot name, leaves nSlot at -1.
    for (int n = 0; n < 6 && term.contains("term"); ++n)
        if (term["term"] == SystemJsonFormat::kTermSlots[n])
            nSlot = n;
    if (nSlot < 0) {
        Fail(strName, "must name the term slot: A1, A2, A3, B1, B2 or B3");
        return;
    }
    if (abSeen[nSlot]) {
        Fail(strName, std::string(SystemJsonFormat::kTermSlots[nSlot]) + " is given twice");
        return;
    }
    abSeen[nSlot] = true;
    // Slots 0 to 2 write the A terms and slots 3 to 5 the B terms. Slot 4, for example, has bA
    // false and j equal to 1, so it fills m_anTermB[1], m_abTermNotB[1] and m_abTermPrB[1].
    const bool bA = nSlot < 3;
    const int j = nSlot % 3;
    if (term.contains("source"))
        Source(term["source"], Member(strKey, "source"),
               bA ? record.m_anTermA[j] : record.m_anTermB[j]);
    if (term.contains("not"))
        Flag(term["not"], Member(strKey, "not"),
             bA ? record.m_abTermNotA[j] : record.m_abTermNotB[j]);
    if (term.contains("pr"))
        Flag(term["pr"], Member(strKey, "pr"), bA ? record.m_abTermPrA[j] : record.m_abTermPrB[j]);
}

void CReading::ReservedFields(const Json& reserved, const std::string& strKey,
                              CChannelRecord& record) {
    if (!Object(reserved, strKey, {"a", "b", "c", "d", "e"}))
        return;
    const std::string strA = Member(strKey, "a");
    // "a" must hold exactly 4 numbers, one for each m_anReservedA entry; the other keys are single
    // values.
    if (reserved.contains("a") && Array(reserved["a"], strA, 4))
        for (std::size_t i = 0; i < 4; ++i)
            Int(reserved["a"][i], Element(strA, i), record.m_anReservedA[i]);
    if (reserved.contains("b"))
        Int(reserved["b"], Member(strKey, "b"), record.m_nReservedB);
    if (reserved.contains("c"))
        Int(reserved["c"], Member(strKey, "c"), record.m_nReservedC);
    if (reserved.contains("d"))
        Short(reserved["d"], Member(strKey, "d"), record.m_nReservedD);
    if (reserved.contains("e"))
        Int(reserved["e"], Member(strKey, "e"), record.m_nReservedE);
}

} // namespace

// The shape is checked before the tree is built: the tree of a hostile
// text could take more memory and stack than any system needs.
bool CSystemJsonReader::Read(const std::string& strText, CSystem& system, std::string& strError) {
    if (!CJsonShapeCheck::Check(strText, SystemJsonFormat::kMaxDepth, strError))
        return false;
    // With exceptions off, bad syntax gives a discarded value instead of a throw, and Root then
    // refuses it as not an object.
    const Json root = Json::parse(strText, nullptr, false);
    CReading reading(system);
    if (reading.Root(root))
        return true;
    // The failing key's place in the text, found by Locate, comes before the reason.
    strError = CJsonShapeCheck::Locate(strText, reading.ErrorKey()).Text() + ": " + reading.Error();
    return false;
}
