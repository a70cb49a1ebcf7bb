#pragma once
#include <memory>

#include "YAF32U.h"

// Small services of the common services for the modules; all static.
class Y_YCSModulHelper : public Y_YAFModulHelper {
public:
    // The text by which a production order is named to the person and to other modules: the
    // resource text "YCS_FERT_IDENTIFICATION" with the order number as its first parameter.
    static Y_LStringW GetFertIdentification(const Y_LStringW& fAuftragNr);

    // Result data of an answered service: a new "service_data" whose "call_return" is true (the call
    // was understood) and whose "return" says whether the work was done. OK: "return" true; cancel:
    // "return" false and "abbruch" true (the person or the module stopped it; not a failure).
    static std::unique_ptr<Y_ExchangeItemClass> CreateResultDataForOK();
    static std::unique_ptr<Y_ExchangeItemClass> CreateResultDataForAbbruch();
    // Appends "call_return" true and "return" with the flag to a reply that carries data of its own.
    static void AppendResultDataForReturn(Y_ExchangeItemClass& reply, bool returnValue);

    // Module key of the capacity-planning module.
    static constexpr const char* ModuleNupa = "veltonupa";
    // True when the capacity-planning module can be reached: its provider is registered, or its
    // module registered a factory for it.
    static bool IsNupaAvailable();

    // The language code of the current client: the system setting "MandantenSprache", "de" unless
    // the installation sets another.
    static Y_LStringW GetMandantenSprache();
    static constexpr const char* SettingMandantenSprache = "MandantenSprache";
};
