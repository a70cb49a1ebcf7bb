#include "ycs/YYCSModulHelper.h"

Y_LStringW Y_YCSModulHelper::GetFertIdentification(const Y_LStringW& fAuftragNr)
{
    return YGetResource()->GetText("YCS_FERT_IDENTIFICATION", {fAuftragNr});
}
