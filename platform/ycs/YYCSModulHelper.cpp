/*
 * Builds the standard service replies and answers small questions from the resource texts, the
 * service registry and the system settings, holding no state of its own.
 */
#include "ycs/YYCSModulHelper.h"

#include "yaf/YDynamicForeignServiceRegistry.h"

Y_LStringW Y_YCSModulHelper::GetFertIdentification(const Y_LStringW& fAuftragNr)
{
    return YGetResource()->GetText("YCS_FERT_IDENTIFICATION", {fAuftragNr});
}

std::unique_ptr<Y_ExchangeItemClass> Y_YCSModulHelper::CreateResultDataForOK()
{
    auto reply = std::make_unique<Y_ExchangeItemClass>("service_data");
    AppendResultDataForReturn(*reply, true);
    return reply;
}

std::unique_ptr<Y_ExchangeItemClass> Y_YCSModulHelper::CreateResultDataForAbbruch()
{
    auto reply = std::make_unique<Y_ExchangeItemClass>("service_data");
    AppendResultDataForReturn(*reply, false);
    // Tells a cancel from work that was merely not done: both replies have "return" false, and
    // only this one carries "abbruch".
    reply->AddBoolValue("abbruch", true);
    return reply;
}

void Y_YCSModulHelper::AppendResultDataForReturn(Y_ExchangeItemClass& reply, bool returnValue)
{
    reply.AddBoolValue("call_return", true);
    reply.AddBoolValue("return", returnValue);
}

bool Y_YCSModulHelper::IsNupaAvailable()
{
    const Y_DynamicForeignServiceRegistry* registry = Y_DynamicForeignServiceRegistry::GetInstance();
    return registry->IsServiceRegistered(ModuleNupa) || registry->HasServiceFactory(ModuleNupa);
}

Y_LStringW Y_YCSModulHelper::GetMandantenSprache()
{
    const ISystemSettings* settings = YGetSettings()->GetSystemSetting();
    // The system settings may be null, which gives the default just as a missing value does. A
    // value that is present is returned unchecked.
    if (settings && settings->HasValue(SettingMandantenSprache)) return settings->GetValue(SettingMandantenSprache);
    return "de";
}
