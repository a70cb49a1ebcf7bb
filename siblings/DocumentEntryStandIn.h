#pragma once
#include "siblings/ScriptedServiceProvider.h"

// Stand-in of the external document-entry module ("extuxe"), which opens constructions in the
// construction program. It takes the command and acknowledges it; it starts no program. What it was
// sent stays readable through the recorded calls.
class Y_DocumentEntryStandIn : public Y_ScriptedServiceProvider {
public:
    static constexpr const char* ModuleKey = "extuxe";
    static constexpr const char* ServiceProcessPosCmd = "process_dorv_pos_cmd";

    Y_DocumentEntryStandIn() : Y_ScriptedServiceProvider(ModuleKey) {}

protected:
    bool Answer(const Y_LStringW& service, const Y_ExchangeItemClass& request,
                std::unique_ptr<Y_ExchangeItemClass>& reply, Y_Error& error) override;
};
