#pragma once
#include "YRL32U.h"

// Small services of the framework for the modules.
class Y_YAFModulHelper {
public:
    // A hook to attach a debugger at a module's start: when the environment variable
    // DORV_STOP_FOR_DEBUGGER names the module key (case-insensitive), the process reports its id
    // and waits until a debugger (or kill -CONT) continues it. Otherwise nothing happens.
    static void StopForDebugger(const Y_LStringW& moduleKey);
};
