#pragma once
#include <cstddef>

// The platform's allocator. Classes route their operator new/delete through it by deriving from Y_MemBase.
void* GetMemory(std::size_t size);
void ReleaseMemory(void* p) noexcept;

class Y_MemBase {
public:
    static void* operator new(std::size_t size) { return GetMemory(size); }
    static void operator delete(void* p) noexcept { ReleaseMemory(p); }
    static void* operator new[](std::size_t size) { return GetMemory(size); }
    static void operator delete[](void* p) noexcept { ReleaseMemory(p); }
};
