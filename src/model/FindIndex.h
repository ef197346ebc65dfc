#pragma once

#include "model/FindRanking.h"

#include <string>
#include <vector>

class CModuleTypeTexts;
class CSystem;

// Everything of a system a technician names, read once, and searched as
// each key is typed: channels by designation ("blue a3", "a3", "tmrdone
// b7") and custom label, modules by designation, custom label and type
// name, timers by name ("timer a1"), Timer setup row ("FAST 1") and reload,
// the system labels a technician sets, and with "uses" first, the
// equations with a term on the channels the rest names. Default labels
// are never matched: "a1" would otherwise find every Blue_Chl_A1.
//
// Every word must match, in any order; a word matches a word of a name
// exactly, as its start, or (from three letters, in a label or a type
// name) by its letters in order.
// Exact and start matches rank above letters in order; a query that names
// a thing whole (its designation or its whole label) ranks first.
class CFindIndex {
public:
    static constexpr const char* kUsesWord = "uses";

    // Equation texts are built as the listing builds them, so an empty
    // label there gets its default label. The module type names are read
    // when a library is given.
    CFindIndex(CSystem& system, const CModuleTypeTexts* pTypes);
    ~CFindIndex();

    // Best first; nothing for a query without a word.
    std::vector<CFindResult> Search(const std::string& strQuery) const;

private:
    void AddChannels(CSystem& system);
    void AddTimers(CSystem& system);
    void AddModules(const CSystem& system, const CModuleTypeTexts* pTypes);
    void AddSystemLabels(const CSystem& system);
    void FindUsers(const CSystem& system);
    std::vector<CFindResult> SearchEquations(const CFindQuery& target) const;

    // The 960 channels come first, at their channel index.
    std::vector<CFindEntry> m_aEntries;
    // Per channel: the equation channels with a term on it.
    std::vector<std::vector<short>> m_aanUsers;
};
