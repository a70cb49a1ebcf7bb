#include "yaf/YYAFModulHelper.h"

#include <csignal>
#include <cstdlib>
#include <unistd.h>

void Y_YAFModulHelper::StopForDebugger(const Y_LStringW& moduleKey)
{
    const char* wanted = std::getenv("DORV_STOP_FOR_DEBUGGER");
    if (!wanted || !*wanted || !moduleKey.EqualsNoCase(wanted)) return;
    YGetActiveErrorHandler()->ReportText("module " + moduleKey + " waits for a debugger, process " +
                                         Y_LStringW::FromInt(static_cast<long long>(::getpid())));
    std::raise(SIGSTOP);
}
