/*
 * Wraps malloc and free; a zero size allocates one byte, failure throws.
 */
#include "yrl/YMemory.h"

#include <cstdlib>
#include <new>

void* GetMemory(std::size_t size)
{
    void* p = std::malloc(size == 0 ? 1 : size);
    if (!p) throw std::bad_alloc();
    return p;
}

void ReleaseMemory(void* p) noexcept { std::free(p); }
