#pragma once
// The component's classes are hidden unless marked: only what the host and the sibling modules use is exported.
#if defined(DORV_BP_BUILDING)
#define DORV_EXPORT __attribute__((visibility("default")))
#else
#define DORV_EXPORT __attribute__((visibility("default")))
#endif
