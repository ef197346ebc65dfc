/*
 * Holds the equation side of the system: term lookup, deciding whether a channel has an equation,
 * rendering equation text, cycling the equation type, clear, copy, paste, backup and where-used
 * marks. Operations named Cur act on the current channel through CurRecord, GetCurModule,
 * m_nCurChannel and m_nCurLoop. Rendering text is not read-only: absent term sources are rewritten
 * to -1 in the record as they are met. Copy and paste go through the single clipboard record
 * m_clipChannel, and backup and restore through the parallel m_aChannelBackup array.
 */
#include "model/System.h"

#include "model/ShellServices.h"

#include <cassert>

namespace {

// Indexed by equation type 0..3; any other stored type is read as 0.
const char* const kEquationTypeNames[4] = {"STANDARD", "SIX INPUT OR", "SIX INPUT AND", "DEMORGAN"};

bool IsKnownType(short nType) { return nType >= 0 && nType <= 3; }

// Visits every channel in loop, then module, then channel order.
template <typename Fn> void ForEachChannel(Fn fn) {
    for (short nLoop = 0; nLoop < CSystem::kLoops; ++nLoop)
        for (short nModule = 0; nModule < CSystem::kModulesPerLoop; ++nModule)
            for (short nChannel = 0; nChannel < CSystem::kChannelsPerModule; ++nChannel)
                fn(nModule, nChannel, nLoop);
}

} // namespace

// Absent terms are marked by -1; the equation type, labels, marks and reserved fields are left
// untouched.
void CChannelRecord::ClearEquationFields() {
    m_bEquationNot = m_bGroupNotA = m_bGroupNotB = 0;
    m_bPowerUpOn = m_bOutput = m_bMomentaryLatch = 0;
    for (int i = 0; i < 3; ++i) {
        m_abTermNotA[i] = m_abTermNotB[i] = 0;
        m_abTermPrA[i] = m_abTermPrB[i] = 0;
        m_anTermA[i] = m_anTermB[i] = -1;
    }
}

void CChannelRecord::CopyEquationFieldsFrom(const CChannelRecord& source) {
    m_bEquationNot = source.m_bEquationNot;
    m_bGroupNotA = source.m_bGroupNotA;
    m_bGroupNotB = source.m_bGroupNotB;
    m_bPowerUpOn = source.m_bPowerUpOn;
    m_bOutput = source.m_bOutput;
    m_bMomentaryLatch = source.m_bMomentaryLatch;
    for (int i = 0; i < 3; ++i) {
        m_abTermNotA[i] = source.m_abTermNotA[i];
        m_abTermNotB[i] = source.m_abTermNotB[i];
        m_abTermPrA[i] = source.m_abTermPrA[i];
        m_abTermPrB[i] = source.m_abTermPrB[i];
        m_anTermA[i] = source.m_anTermA[i];
        m_anTermB[i] = source.m_anTermB[i];
    }
}

// --- term helpers ---

std::string CSystem::GetTermALabel(short i) {
    // i must be 0..2. An absent term gives an empty string, and so does a present source whose
    // stored label is empty, since no default label is used here.
    short nSource = CurRecord().m_anTermA[i];
    if (!IsTermPresent(nSource))
        return "";
    return GetChannelLabel(ModuleOf(nSource), ChannelOf(nSource), LoopOf(nSource));
}

std::string CSystem::GetTermBLabel(short i) {
    short nSource = CurRecord().m_anTermB[i];
    if (!IsTermPresent(nSource))
        return "";
    return GetChannelLabel(ModuleOf(nSource), ChannelOf(nSource), LoopOf(nSource));
}

std::string CSystem::TermModuleLetter(short nSource) {
    // An absent term shows as module "_", channel 1, loop 0; present channels are shown counted
    // from 1.
    return IsTermPresent(nSource) ? IndexModuleLetter(nSource) : "_";
}

short CSystem::TermChannelNumber(short nSource) {
    return IsTermPresent(nSource) ? static_cast<short>(ChannelOf(nSource) + 1) : 1;
}

short CSystem::TermLoop(short nSource) { return IsTermPresent(nSource) ? LoopOf(nSource) : 0; }

// --- defined equations and their text ---

bool CSystem::IsEquationDefined(short nModule, short nChannel, short nLoop) const {
    return IsEquationDefined(Record(nModule, nChannel, nLoop));
}

// A set latch or any present term makes an equation defined; an equation NOT or power-up and
// output flags alone do not.
bool CSystem::IsEquationDefined(const CChannelRecord& record) {
    if (record.m_bMomentaryLatch)
        return true;
    for (int i = 0; i < 3; ++i) {
        if (IsTermPresent(record.m_anTermA[i]) || IsTermPresent(record.m_anTermB[i]))
            return true;
    }
    return false;
}

bool CSystem::IsCurEquationDefined() {
    return IsEquationDefined(GetCurModule(), m_nCurChannel, m_nCurLoop);
}

// Appends one group's terms; sources outside 0..959 are repaired to -1 in
// the record as they are met.
void CSystem::AppendGroup(std::string& strText, const int32_t* abNot, const int16_t* anTerm,
                          const int32_t* abPr, bool bGroupNot, const char* szLead,
                          int16_t* anRepair) {
    int n = 0;
    for (int i = 0; i < 3; ++i) {
        // EquationText passes the record's own term array as anRepair, so this rewrites absent
        // sources in place.
        if (!IsTermPresent(anTerm[i])) {
            anRepair[i] = -1;
            continue;
        }
        ++n;
        // The lead, "+" for group B, is written only before the group's first present term, so an
        // empty group adds nothing.
        if (n == 1)
            strText += std::string(szLead) + (bGroupNot ? "!(" : "(");
        else
            strText += ")*(";
        if (abNot[i])
            strText += "!";
        if (abPr[i])
            strText += "Pr_";
        short nSource = anTerm[i];
        strText += GetChannelLabelOrDefault(ModuleOf(nSource), ChannelOf(nSource), LoopOf(nSource));
    }
    if (n > 0)
        strText += ")";
}

std::string CSystem::EquationText(CChannelRecord& record, const char* szStart) {
    std::string strText = szStart;
    if (record.m_bEquationNot)
        strText += "![";
    std::size_t nBeforeA = strText.size();
    AppendGroup(strText, record.m_abTermNotA, record.m_anTermA, record.m_abTermPrA,
                record.m_bGroupNotA, "", record.m_anTermA);
    // Group A having written text decides whether group B gets a leading "+". Example: A empty and
    // B holding X give "Q=(X)"; with the equation NOT, A (a) and B (b) give "Q=![(a)+(b)]".
    bool bGroupA = strText.size() != nBeforeA;
    AppendGroup(strText, record.m_abTermNotB, record.m_anTermB, record.m_abTermPrB,
                record.m_bGroupNotB, bGroupA ? "+" : "", record.m_anTermB);
    if (record.m_bEquationNot)
        strText += "]";
    return strText;
}

std::string CSystem::GetEquationText(short nModule, short nChannel, short nLoop) {
    // A channel defined only by its latch passes this check and renders as "Q=".
    if (!IsEquationDefined(nModule, nChannel, nLoop))
        return "";
    return EquationText(Record(nModule, nChannel, nLoop), "Q=");
}

std::string CSystem::GetCurEquationText() {
    return GetEquationText(GetCurModule(), m_nCurChannel, m_nCurLoop);
}

std::string CSystem::GetEquationBody(short nModule, short nChannel, short nLoop) {
    if (!IsEquationDefined(nModule, nChannel, nLoop))
        return "";
    return EquationText(Record(nModule, nChannel, nLoop), "");
}

std::string CSystem::GetEquationHead(short nModule, short nChannel, short nLoop) {
    if (!IsEquationDefined(nModule, nChannel, nLoop))
        return "";
    // The caption ends with three spaces, so the head reads "Q[... label   ]=".
    return "Q[" + GetChannelCaption(nModule, nChannel, nLoop) + "]=";
}

std::string CSystem::GetChannelCaption(short nModule, short nChannel, short nLoop) {
    return GetLoopName(nLoop) + " " + ChannelDesignation(nModule, nChannel) + "   " +
           GetChannelLabelOrDefault(nModule, nChannel, nLoop) + "   ";
}

std::string CSystem::GetCurChannelCaption() {
    return GetChannelCaption(GetCurModule(), m_nCurChannel, m_nCurLoop);
}

// The preview is rendered without the defined check, so an empty preview record gives "Q=".
std::string CSystem::PreviewEquationText() { return EquationText(m_previewChannel, "Q="); }

// --- equation type ---

std::string CSystem::GetEquationTypeName(short nType) {
    return kEquationTypeNames[IsKnownType(nType) ? nType : 0];
}

short CSystem::GetCurEquationType() {
    // An invalid stored type is read as 0 but left in the record.
    short nType = CurRecord().m_nEquationType;
    return IsKnownType(nType) ? nType : 0;
}

std::string CSystem::GetCurEquationTypeName() { return GetEquationTypeName(GetCurEquationType()); }

void CSystem::SetCurEquationType(short nType) {
    // The assert holds only in debug builds; otherwise any value is stored and later read as 0.
    assert(IsKnownType(nType));
    CurRecord().m_nEquationType = nType;
}

short CSystem::NextCurEquationType() {
    short& nType = CurRecord().m_nEquationType;
    // Cycles 0, 1, 2, 3, 0; an invalid stored type is replaced by 0.
    nType = (IsKnownType(nType) && nType < 3) ? static_cast<short>(nType + 1) : 0;
    return GetCurEquationType();
}

bool CSystem::IsCurTypeAndWithinGroups() {
    short nType = GetCurEquationType();
    // Types 0 and 2 join terms within a group with AND; types 2 and 3 join the groups with AND.
    return nType == 0 || nType == 2;
}

bool CSystem::IsCurTypeAndBetweenGroups() {
    short nType = GetCurEquationType();
    return nType == 2 || nType == 3;
}

// --- clear, copy, paste, backup ---

void CSystem::ClearEquation(short nModule, short nChannel, short nLoop) {
    Record(nModule, nChannel, nLoop).ClearEquationFields();
}

void CSystem::ClearCurEquation() { CurRecord().ClearEquationFields(); }

void CSystem::ClearModuleEquations() {
    short nModule = GetCurModule();
    for (short nChannel = 0; nChannel < kChannelsPerModule; ++nChannel)
        ClearEquation(nModule, nChannel, m_nCurLoop);
}

void CSystem::ClearCurChannel() {
    // Unlike ClearCurEquation, this also resets the channel's label to its default.
    ClearCurEquation();
    short nModule = GetCurModule();
    m_astrChannelLabel[m_nCurLoop][nModule][m_nCurChannel] =
        DefaultChannelLabel(nModule, m_nCurChannel, m_nCurLoop);
}

void CSystem::CopyEquation() { m_clipChannel.CopyEquationFieldsFrom(CurRecord()); }

void CSystem::PasteEquation(short nModule, short nChannel, short nLoop) {
    // Overwrites only the target's equation fields; its label and equation type stay as they were.
    Record(nModule, nChannel, nLoop).CopyEquationFieldsFrom(m_clipChannel);
    m_shell.Trace("paste into Current module = " + std::to_string(nModule) + ", channel = " +
                  std::to_string(nChannel) + ", loop = " + std::to_string(nLoop) + "\n");
}

void CSystem::PasteCurEquation() { PasteEquation(GetCurModule(), m_nCurChannel, m_nCurLoop); }

void CSystem::BackupEquations() {
    // Copies the equation fields of every channel; labels, types and marks are not part of the
    // backup.
    ForEachChannel([this](short nModule, short nChannel, short nLoop) {
        m_aChannelBackup[nLoop][nModule][nChannel].CopyEquationFieldsFrom(
            m_aChannel[nLoop][nModule][nChannel]);
    });
}

void CSystem::RestoreEquations() {
    ForEachChannel([this](short nModule, short nChannel, short nLoop) {
        m_aChannel[nLoop][nModule][nChannel].CopyEquationFieldsFrom(
            m_aChannelBackup[nLoop][nModule][nChannel]);
    });
}

// --- marks ---

int CSystem::FindWhereUsed() {
    short nSource = GetCurIndex();
    // Marks from an earlier search are cleared first, so only this search's hits stay marked.
    ClearWhereUsed();
    int nCount = 0;
    ForEachChannel([&](short nModule, short nChannel, short nLoop) {
        CChannelRecord& record = m_aChannel[nLoop][nModule][nChannel];
        for (int i = 0; i < 3; ++i) {
            if (record.m_anTermA[i] == nSource || record.m_anTermB[i] == nSource) {
                record.m_bWhereUsed = 1;
                ++nCount;
                // Ends the visit of this channel only, so the count is of channels that use the
                // source, not of matching terms.
                return;
            }
        }
    });
    return nCount;
}

void CSystem::ClearWhereUsed() {
    ForEachChannel([this](short nModule, short nChannel, short nLoop) {
        m_aChannel[nLoop][nModule][nChannel].m_bWhereUsed = 0;
    });
}

void CSystem::ClearCopyMarks() {
    ForEachChannel([this](short nModule, short nChannel, short nLoop) {
        m_aChannel[nLoop][nModule][nChannel].m_bCopyMark = 0;
    });
}
