#pragma once
// The refusals a fuzz target provokes are expected: their reports are kept off stderr.
#include "YRL32U.h"

inline void InstallQuietSink()
{
    class QuietSink : public IErrorHandler {
    public:
        void ReportError(const Y_Error&) override {}
        void ReportText(const Y_LStringW&) override {}
    };
    static QuietSink sink;
    static const bool installed = (YGetActiveErrorHandler()->SetSink(&sink), true);
    (void)installed;
}
