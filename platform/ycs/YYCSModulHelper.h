#pragma once
#include "YAF32U.h"

// Small services of the common services for the modules; all static.
class Y_YCSModulHelper : public Y_YAFModulHelper {
public:
    // The text by which a production order is named to the person and to other modules: the
    // resource text "YCS_FERT_IDENTIFICATION" with the order number as its first parameter.
    static Y_LStringW GetFertIdentification(const Y_LStringW& fAuftragNr);
};
