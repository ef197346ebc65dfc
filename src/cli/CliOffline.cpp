/*
 * Carries out the command-line commands that need only files. Each command reads its files through
 * ReadSystem, which picks a reader by extension, works on the resulting CSystem records and prints
 * text or JSON to m_out, returning an exit status. Writes go through OutputPath, which resolves
 * the path from the launch folder and first clears the temporary files that killed runs left in
 * that folder. Module types come from the launch folder's file when it exists, else from an empty
 * library. Model text is converted to UTF-8 on output, and the text searched for is converted from
 * UTF-8 into the model's code page.
 */
#include "cli/CliOffline.h"

#include "cli/CliJson.h"
#include "cli/CliShell.h"
#include "controls/Sheet.h"
#include "controls/SheetXlsx.h"
#include "model/CodePage.h"
#include "model/DataFile.h"
#include "model/FindIndex.h"
#include "model/LaunchDir.h"
#include "model/OldFormatLoss.h"
#include "model/System.h"
#include "model/SystemCheck.h"
#include "moduletypes/ModuleTypes.h"
#include "reports/Documentation.h"

#include <filesystem>

namespace {

// Only ASCII letters change and no locale is used, so ".json" and ".Json" both become ".JSON" and
// other bytes stay as they are.
std::string Upper(std::string strText) {
    for (char& c : strText) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return strText;
}

std::string Extension(const std::string& strPath) {
    // extension() keeps the dot and looks only at the last one: "a.b.zlv" gives ".ZLV", and a name
    // with no extension gives "".
    return Upper(std::filesystem::path(strPath).extension().string());
}

// Model strings are in the code page; every piece of model text printed here passes through this.
std::string Utf8(const std::string& strText) { return CodePage::ToUtf8(strText); }

// Counts the slots with a defined equation over one loop's kModulesPerLoop × kChannelsPerModule
// slots.
int CountDefined(CSystem& system, short nLoop) {
    int nCount = 0;
    for (short nModule = 0; nModule < CSystem::kModulesPerLoop; ++nModule)
        for (short nChannel = 0; nChannel < CSystem::kChannelsPerModule; ++nChannel)
            nCount += system.IsEquationDefined(nModule, nChannel, nLoop) ? 1 : 0;
    return nCount;
}

std::string PairText(const CSystem& system, short nPair) {
    // An invalid index on either side of a pair prints "none" instead of a designation.
    auto side = [](short nIndex) {
        return CSystem::IsValidIndex(nIndex) ? CSystem::IndexDesignation(nIndex)
                                             : std::string("none");
    };
    return side(system.GetHiSpeedInput(nPair)) + " -> " + side(system.GetHiSpeedOutput(nPair));
}

void PrintSummary(CSystem& system, std::ostream& out) {
    // The first column is the system label's index as text, parsed with stoi; index 4 is not
    // printed.
    static const char* const kLabels[][2] = {{"0", "Vehicle Model"},
                                             {"1", "Author"},
                                             {"2", "Revision Date"},
                                             {"3", "Program version"},
                                             {"5", "File Name"}};
    for (const auto& label : kLabels)
        out << label[1] << ": " << Utf8(system.GetSysLabel(static_cast<short>(std::stoi(label[0]))))
            << "\n";
    int nTotal = 0;
    std::string strPerLoop;
    for (short nLoop = 0; nLoop < CSystem::kLoops; ++nLoop) {
        int nCount = CountDefined(system, nLoop);
        nTotal += nCount;
        // Each loop adds its short name and count, with ", " before every loop but the first.
        strPerLoop +=
            (nLoop ? ", " : "") + CSystem::GetLoopShortName(nLoop) + " " + std::to_string(nCount);
    }
    out << "Equations: " << nTotal << " (" << strPerLoop << ")\n";
    int nChannelLabels = 0, nModuleLabels = 0, nTypes = 0;
    for (short nLoop = 0; nLoop < CSystem::kLoops; ++nLoop)
        for (short nModule = 0; nModule < CSystem::kModulesPerLoop; ++nModule) {
            nModuleLabels += system.IsModuleLabelCustom(nModule, nLoop) ? 1 : 0;
            // Only a module type above zero counts as having a type.
            nTypes += system.GetModuleType(nModule, nLoop) > 0 ? 1 : 0;
            for (short nChannel = 0; nChannel < CSystem::kChannelsPerModule; ++nChannel)
                nChannelLabels += system.IsChannelLabelCustom(nModule, nChannel, nLoop) ? 1 : 0;
        }
    out << "Custom channel labels: " << nChannelLabels << "\n"
        << "Custom module labels: " << nModuleLabels << "\n"
        << "Modules with a type: " << nTypes << "\n";
    int nTimers = 0;
    for (short nTimer = 0; nTimer < CSystem::kTimers; ++nTimer)
        nTimers += system.GetTimerReload(nTimer) != 10.0f ? 1 : 0;
    out << "Timers not reloading 10.0 s: " << nTimers << "\n"
        << "Sleep mode: " << CSystem::GetEnabledText(system.GetSleepEnabled()) << ", inactivity "
        << system.GetSleepInactivity() * 10 << " s, wake-up " << system.GetSleepWakeUp() << " s\n"
        << "High speed pairs:";
    for (short nPair = 0; nPair < CSystem::kHiSpeedPairs; ++nPair)
        out << (nPair ? ", " : " ") << PairText(system, nPair);
    out << "\n";
}

CliJson::Json ChannelsJson(const CSystemFinding& finding) {
    CliJson::Json channels = CliJson::Json::array();
    for (const CFindingChannel& channel : finding.aChannels)
        channels.push_back({{"loop", CliJson::Text(channel.strLoop)},
                            {"designation", CliJson::Text(channel.strDesignation)},
                            {"label", CliJson::TextOrNull(channel.strLabel)}});
    return channels;
}

// The file's name without its folder and without the text from its last
// dot, as model text, the way Open names a system after its file.
std::string FileTitle(const std::string& strPath) {
    // CSystem::FileTitle gives UTF-8, which is converted back into the model's code page.
    return CodePage::FromUtf8(CSystem::FileTitle(strPath));
}

} // namespace

CCliOffline::EFormat CCliOffline::FormatOf(const std::string& strPath) {
    const std::string strExt = Extension(strPath);
    // The extension is already in upper case, so case does not matter; .DVX, .DAT and any other
    // extension are read as system files.
    if (strExt == ".ZLV")
        return EFormat::Old;
    return strExt == ".JSON" ? EFormat::Text : EFormat::System;
}

std::unique_ptr<CSystem> CCliOffline::NewSystem() const {
    return std::make_unique<CSystem>(m_shell, CSystem::CScratch{}, m_strLaunchDir);
}

// The old-format reader names no file when it cannot open one, so a file
// that is not there is named here.
std::unique_ptr<CSystem> CCliOffline::ReadSystem(const std::string& strPath) const {
    // The System and Text readers report their own failures and return at once; only the old
    // format falls through to the existence check.
    auto pSystem = NewSystem();
    switch (FormatOf(strPath)) {
    case EFormat::System:
        return pSystem->ReadSystemFile(strPath) ? std::move(pSystem) : nullptr;
    case EFormat::Text:
        return pSystem->ImportTextFile(strPath) ? std::move(pSystem) : nullptr;
    case EFormat::Old:
        break;
    }
    std::error_code error;
    // A failing check sets the error_code instead of throwing, and the file then counts as
    // missing.
    if (!std::filesystem::is_regular_file(LaunchDir::Resolve(m_strLaunchDir, strPath), error)) {
        m_shell.Error("old zlv file " + strPath + " does not exist");
        return nullptr;
    }
    if (!pSystem->ImportOldFile(strPath))
        return nullptr;
    return pSystem;
}

// A run that was killed while it wrote leaves its temporary file beside the
// target; the next run that writes into that folder takes it away.
std::string CCliOffline::OutputPath(const std::string& strPath) const {
    const std::string strResolved = LaunchDir::Resolve(m_strLaunchDir, strPath);
    // Orphaned temporary files are removed from the target's folder before the resolved path is
    // returned.
    CDataFile::RemoveOrphans(std::filesystem::path(strResolved).parent_path().string());
    return strResolved;
}

void CCliOffline::WriteFailed(const std::string& strPath, const std::error_code& error) const {
    m_shell.Error("could not write " + strPath + (error ? ": " + error.message() : ""));
}

bool CCliOffline::WriteSystem(CSystem& system, const std::string& strPath) const {
    // OutputPath is called here for its clean-up; the writers get strPath as given.
    OutputPath(strPath);
    switch (FormatOf(strPath)) {
    case EFormat::Old:
        return system.ExportOldFile(strPath);
    case EFormat::Text:
        return system.ExportTextFile(strPath);
    case EFormat::System:
        break;
    }
    // System is the only case that breaks out of the switch, so it ends in SaveSystemFile.
    return system.SaveSystemFile(strPath);
}

int CCliOffline::Show(const CCliRequest& request) {
    auto pSystem = ReadSystem(request.astrFiles[0]);
    if (!pSystem)
        return kExitFile;
    m_out << "File: " << request.astrFiles[0] << "\n";
    PrintSummary(*pSystem, m_out);
    return kExitOk;
}

int CCliOffline::Listing(const CCliRequest& request) {
    auto pSystem = ReadSystem(request.astrFiles[0]);
    if (!pSystem)
        return kExitFile;
    std::string strListing = pSystem->EquationListing();
    // With no output path the listing goes to m_out and is flushed.
    if (request.strOutput.empty()) {
        m_out << strListing << std::flush;
        return kExitOk;
    }
    // The listing's bytes are written as they are, with no code-page conversion.
    std::vector<unsigned char> data(strListing.begin(), strListing.end());
    std::error_code error;
    // The write goes to OutputPath's resolved path, but the failure line names the path as the
    // user typed it.
    if (CDataFile::Write(OutputPath(request.strOutput), data, error))
        return kExitOk;
    WriteFailed(request.strOutput, error);
    return kExitFile;
}

// A system file written as an old file is read as File > Open reads it,
// named after its file, so the result is what Open and Export ZLV file
// give. The text form is a copy of the record and renames nothing.
int CCliOffline::Convert(const CCliRequest& request) {
    const std::string& strIn = request.astrFiles[0];
    const std::string& strOut = request.astrFiles[1];
    // Conversions within one format are refused as a usage error before any file is read; for
    // example .DVX to .DAT are both system files.
    if (FormatOf(strIn) == FormatOf(strOut)) {
        m_shell.Error(std::string("convert needs two files of different formats (.DVX or .DAT, "
                                  ".ZLV, .json); usage: ") +
                      CliOptions::kProgram + " convert IN OUT");
        return kExitUsage;
    }
    auto pSystem = ReadSystem(strIn);
    if (!pSystem)
        return kExitFile;
    // Only a system file written as an old file is renamed after its input; the other pairs keep
    // the title the reader set.
    if (FormatOf(strIn) == EFormat::System && FormatOf(strOut) == EFormat::Old)
        pSystem->SetFileTitle(FileTitle(strIn));
    if (!WriteSystem(*pSystem, strOut))
        return kExitFile;
    // The summary of what the old format cannot hold goes to the error stream, but the conversion
    // still exits kExitOk.
    if (FormatOf(strOut) == EFormat::Old) {
        const std::string strLoss = COldFormatLoss::Summary(*pSystem);
        if (!strLoss.empty())
            m_shell.Error(strLoss);
    }
    return kExitOk;
}

int CCliOffline::Diff(const CCliRequest& request) {
    auto pLeft = ReadSystem(request.astrFiles[0]);
    if (!pLeft)
        return kExitFile;
    auto pRight = ReadSystem(request.astrFiles[1]);
    if (!pRight)
        return kExitFile;
    return PrintDifferences(CSystemDiff::Compare(*pLeft, *pRight, CSystemDiff::EScope::Files),
                            request.bJson);
}

std::unique_ptr<CModuleTypes> CCliOffline::ReadModuleTypes() const {
    std::error_code error;
    // A failing check sets the error_code instead of throwing, and the library is then treated as
    // missing.
    if (std::filesystem::is_regular_file(
            LaunchDir::Resolve(m_strLaunchDir, CModuleTypes::kFileName), error))
        return std::make_unique<CModuleTypes>(m_strLaunchDir, m_shell);
    return std::make_unique<CModuleTypes>(CModuleTypes::CEmpty{}, m_shell);
}

int CCliOffline::Document(const CCliRequest& request) {
    auto pSystem = ReadSystem(request.astrFiles[0]);
    if (!pSystem)
        return kExitFile;
    std::error_code error;
    CSheet sheet;
    // The pointer ReadModuleTypes returns lives until the end of this statement, which covers the
    // whole BuildDocumentation call.
    BuildDocumentation(sheet, *pSystem, *ReadModuleTypes());
    if (SheetXlsx::Write(sheet, OutputPath(request.strOutput), error))
        return kExitOk;
    WriteFailed(request.strOutput, error);
    return kExitFile;
}

int CCliOffline::Check(const CCliRequest& request) {
    auto pSystem = ReadSystem(request.astrFiles[0]);
    if (!pSystem)
        return kExitFile;
    return PrintFindings(CheckSystem(*pSystem), request.bJson);
}

std::vector<CSystemFinding> CCliOffline::CheckSystem(CSystem& system) const {
    // The temporary library lives until Run has returned, since both are in one full expression.
    return CSystemCheck(system, *ReadModuleTypes()).Run();
}

std::string CCliOffline::FindingLine(const CSystemFinding& finding) {
    // Joins severity, id and channels with spaces, then ": " and the text, converting model text
    // to UTF-8.
    return std::string(CSystemFinding::SeverityName(finding.severity)) + " " + finding.strId + " " +
           Utf8(finding.ChannelsText()) + ": " + Utf8(finding.strText);
}

int CCliOffline::Find(const CCliRequest& request) {
    auto pSystem = ReadSystem(request.astrFiles[0]);
    if (!pSystem)
        return kExitFile;
    const auto pTypes = ReadModuleTypes();
    // pTypes stays alive across Search because the index holds only its raw pointer.
    const std::vector<CFindResult> aResults =
        CFindIndex(*pSystem, pTypes.get()).Search(CodePage::FromUtf8(request.astrFiles[1]));
    PrintFound(aResults, request.bJson);
    // No results gives kExitNothingFound even though the empty list has still been printed.
    return aResults.empty() ? kExitNothingFound : kExitOk;
}

// "channel Blue A4 "DOME LAMP" Q=(DOOR SW): label "DOME LAMP"".
void CCliOffline::PrintFound(const std::vector<CFindResult>& aResults, bool bJson) const {
    if (bJson) {
        CliJson::Json results = CliJson::Json::array();
        for (const CFindResult& result : aResults)
            results.push_back({{"kind", CFindResult::KindName(result.kind)},
                               {"designation", CliJson::Text(result.strDesignation)},
                               {"label", CliJson::TextOrNull(result.strLabel)},
                               {"equation", CliJson::TextOrNull(result.strEquation)},
                               {"why", CliJson::Text(result.strWhy)}});
        // In JSON mode the whole result list is written as one document.
        m_out << CliJson::Document({{"results", std::move(results)}}) << std::flush;
        return;
    }
    for (const CFindResult& result : aResults) {
        m_out << CFindResult::KindName(result.kind) << " " << Utf8(result.strDesignation);
        // In the text form an empty label or equation is left out rather than printed empty.
        if (!result.strLabel.empty())
            m_out << " \"" << Utf8(result.strLabel) << "\"";
        if (!result.strEquation.empty())
            m_out << " " << Utf8(result.strEquation);
        m_out << ": " << Utf8(result.strWhy) << "\n";
    }
    m_out << std::flush;
}

int CCliOffline::PrintFindings(const std::vector<CSystemFinding>& aFindings, bool bJson) const {
    if (bJson) {
        PrintFindingsJson(aFindings);
    } else {
        for (const CSystemFinding& finding : aFindings)
            m_out << FindingLine(finding) << "\n";
        m_out << CSystemCheck::CountsText(aFindings) << "\n";
    }
    m_out << std::flush;
    // Notes are printed and counted but never change the exit status; only errors and warnings do.
    const bool bFound = CSystemCheck::Count(aFindings, CSystemFinding::ESeverity::Error) +
                            CSystemCheck::Count(aFindings, CSystemFinding::ESeverity::Warning) >
                        0;
    return bFound ? kExitFindings : kExitOk;
}

void CCliOffline::PrintFindingsJson(const std::vector<CSystemFinding>& aFindings) const {
    CliJson::Json findings = CliJson::Json::array();
    for (const CSystemFinding& finding : aFindings)
        findings.push_back({{"severity", CSystemFinding::SeverityName(finding.severity)},
                            {"id", CliJson::Text(finding.strId)},
                            {"channels", ChannelsJson(finding)},
                            {"timer", CliJson::TextOrNull(finding.strTimer)},
                            {"pair", finding.nPair > 0 ? CliJson::Json(finding.nPair) : nullptr},
                            {"text", CliJson::Text(finding.strText)}});
    using ESeverity = CSystemFinding::ESeverity;
    CliJson::Json root = {{"findings", std::move(findings)},
                          {"counts",
                           {{"error", CSystemCheck::Count(aFindings, ESeverity::Error)},
                            {"warning", CSystemCheck::Count(aFindings, ESeverity::Warning)},
                            {"note", CSystemCheck::Count(aFindings, ESeverity::Note)}}}};
    m_out << CliJson::Document(root);
}

int CCliOffline::PrintDifferences(const std::vector<CSystemDifference>& aDiffs, bool bJson) const {
    // Both the exit status and the printed count come from CountDifferences rather than from the
    // number of rows.
    int nCount = CSystemDiff::CountDifferences(aDiffs);
    if (bJson) {
        CliJson::Json aLists[2] = {CliJson::Json::array(), CliJson::Json::array()};
        for (const CSystemDifference& diff : aDiffs)
            aLists[diff.bInformation ? 1 : 0].push_back({{"item", CliJson::Text(diff.strItem)},
                                                         {"left", CliJson::Text(diff.strLeft)},
                                                         {"right", CliJson::Text(diff.strRight)}});
        m_out << CliJson::Document(
            {{"differences", std::move(aLists[0])}, {"information", std::move(aLists[1])}});
    } else {
        for (const CSystemDifference& diff : aDiffs)
            m_out << Utf8(diff.strItem) << (diff.bInformation ? " (information)" : "") << ": "
                  << Utf8(diff.strLeft) << " | " << Utf8(diff.strRight) << "\n";
        // Example: a count of 1 prints "1 difference"; 0 or 2 print "0 differences" or "2
        // differences".
        m_out << nCount << (nCount == 1 ? " difference" : " differences") << "\n";
    }
    m_out << std::flush;
    return nCount > 0 ? kExitDifferences : kExitOk;
}
