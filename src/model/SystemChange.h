#pragma once

#include "model/SystemSnapshot.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// What one undo step changed, kept as the other side's values of the parts
// that differ: a module (its channels' equations, flags, labels and
// reserved values, its label and type), the timers, and the rest (sleep
// mode, high speed pairs, system labels, file path, modified flag), which
// every change keeps so the file's name and the flag always follow the
// steps. Applying a change swaps its values with a snapshot's, so the same
// change undoes and, applied again, redoes; it never holds more than one
// snapshot's worth of values.
class CSystemChange {
public:
    // The change that takes after back to before.
    CSystemChange(const CSystemSnapshot& before, const CSystemSnapshot& after);
    CSystemChange(CSystemChange&&) noexcept;
    CSystemChange& operator=(CSystemChange&&) noexcept;
    ~CSystemChange();

    void SwapWith(CSystemSnapshot& snapshot);
    // The bytes of values held, for the figures of the benchmark.
    std::size_t HeldBytes() const;
    int ModuleCount() const;
    bool HoldsTimers() const { return m_pTimers != nullptr; }

    // Whether two snapshots hold the same system. An empty channel label
    // equals the default label, which is what reading it stores.
    static bool Same(const CSystemSnapshot& a, const CSystemSnapshot& b);
    // The first part that differs, in words ("module Blue_Modul_A",
    // "timers", "system settings"); "" when they are the same.
    static std::string FirstDifference(const CSystemSnapshot& a, const CSystemSnapshot& b);

    struct CModuleValues;
    struct CTimerValues;
    struct CHeadValues;

private:
    std::vector<CModuleValues> m_aModules;
    std::unique_ptr<CTimerValues> m_pTimers;
    std::unique_ptr<CHeadValues> m_pHead;
};
