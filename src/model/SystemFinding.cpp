/*
 * Gives each system check finding its display texts: a channel's name with its label, the severity
 * as a word, the channels joined into one line, and the advice for its identifier. Concerns
 * decodes each channel's flat index through CSystem, so a caller can tell whether a finding
 * touches a given module.
 */
#include "model/SystemFinding.h"

#include "model/System.h"

std::string CFindingChannel::Name() const {
    // Loop and designation are joined by one space, and the label is added in parentheses only
    // when it is not empty.
    const std::string strName = strLoop + " " + strDesignation;
    return strLabel.empty() ? strName : strName + " (" + strLabel + ")";
}

const char* CSystemFinding::SeverityName(ESeverity severity) {
    switch (severity) {
    case ESeverity::Error:
        return "error";
    case ESeverity::Warning:
        return "warning";
    case ESeverity::Note:
        // Note breaks out to the shared return below, so a value outside the three enumerators
        // also reads as "note".
        break;
    }
    return "note";
}

std::string CSystemFinding::ChannelsText() const {
    // The separator is added only once some text exists, so the line never starts with a comma,
    // and a finding without channels gives an empty string.
    std::string strText;
    for (const CFindingChannel& channel : aChannels)
        strText += (strText.empty() ? "" : ", ") + channel.Name();
    return strText;
}

bool CSystemFinding::Concerns(short nLoop, short nModule) const {
    for (const CFindingChannel& channel : aChannels) {
        // A channel matches only when both the loop and the module taken from its flat index equal
        // the ones asked for, and the first match ends the search.
        if (CSystem::LoopOf(channel.nIndex) == nLoop &&
            CSystem::ModuleOf(channel.nIndex) == nModule)
            return true;
    }
    return false;
}

// The manual's table of findings gives the same advice, word for word.
const char* CSystemFinding::Advice() const {
    static const struct {
        const char* szId;
        const char* szAdvice;
    } kAdvice[] = {
        {"oscillating-loop",
         "Take the NOT out of the circle, or break it with a timer or a latch."},
        {"timer-not-countable", "Set the timer in Timer setup."},
        {"high-speed-equation",
         "Clear the equation (Booleans > Clear) or remove the pair in High speed channels."},
        {"never-driven", "Give the source its equation, or use the channel you meant."},
        {"timer-never-runs", "Give the timer's TmrEnbl channel its equation."},
        {"output-without-equation", "Give the channel its equation, or untick OUTPUT CHANNEL."},
        {"drives-nothing", "Tick OUTPUT CHANNEL (or MOMENTARY SWITCH LATCH) in the editor."},
        {"flags-not-sent", "Give the channel its equation, or untick the flag."},
        {"group-constant", "Correct the term that names the wrong channel or NOT."},
        {"not-an-output", "Clear the equation, or correct the module type or its assignment."},
        {"repeated-term", "Use the free term for the channel you meant, or clear it."},
        {"latch-not-allowed",
         "Untick MOMENTARY SWITCH LATCH, or mark the channel as a switch in the module type."},
        {"duplicate-label", "Give each its own label in Channel labels."},
    };
    // The table is searched in order by strId, and an identifier the table lacks gets an empty
    // string.
    for (const auto& advice : kAdvice) {
        if (strId == advice.szId)
            return advice.szAdvice;
    }
    return "";
}
