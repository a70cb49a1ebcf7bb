#pragma once
#include <cstdint>

#include "yrl/YMemory.h"

// A word of independent option flags. Setting ORs flags in; a flag is asked for by its bit.
class Y_MultiState : public Y_MemBase {
public:
    Y_MultiState() = default;
    explicit Y_MultiState(std::uint32_t flags) : m_flags(flags) {}

    void Set(std::uint32_t flags) { m_flags |= flags; }
    void Reset(std::uint32_t flags) { m_flags &= ~flags; }
    void Clear() { m_flags = 0; }
    // True when every bit of the flags is set (an empty mask is always set).
    bool IsSet(std::uint32_t flags) const { return (m_flags & flags) == flags; }
    std::uint32_t Get() const { return m_flags; }

    friend bool operator==(const Y_MultiState&, const Y_MultiState&) = default;

private:
    std::uint32_t m_flags = 0;
};
