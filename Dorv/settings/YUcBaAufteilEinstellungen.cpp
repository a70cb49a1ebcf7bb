/*
 * Serves the rule set by which works orders are split, supplying what the base class asks for: the
 * record class, its start values and the document kind. The constructor runs Init, which sets the
 * model and registers the settings table, so the object is complete once built. A service request
 * goes from FillExchangeContainer through GetBaAufteilungsData to GibRecord in the base, and the
 * cached record's rule set is then written into the reply.
 */
#include "Dorv/settings/YUcBaAufteilEinstellungen.h"

#include "Dorv/settings/YPacModelBelegAufteilEinstellungen.h"

Y_Uc_BaAufteilEinstellungen::Y_Uc_BaAufteilEinstellungen(IWorkSpace* workSpace) : Y_Uc_BelegAufteilEinstellungen(workSpace)
{
    Init();
}

// Drops the model while this object is still whole, because the model was given a pointer to it.
// The base destructor calls Destroy again and finds nothing left to drop.
Y_Uc_BaAufteilEinstellungen::~Y_Uc_BaAufteilEinstellungen() { Destroy(); }

std::unique_ptr<Y_Uc_Basis> Y_Uc_BaAufteilEinstellungen::Clone() const
{
    return std::make_unique<Y_Uc_BaAufteilEinstellungen>(GetWorkSpace());
}

bool Y_Uc_BaAufteilEinstellungen::Init()
{
    SetModel(std::make_unique<Y_Pac_Model_BaAufteilEinstellungen>(this));
    RegisterSettingsTable();
    return true;
}

Y_Pac_Model_BaAufteilEinstellungen* Y_Uc_BaAufteilEinstellungen::GetModel() const
{
    return dynamic_cast<Y_Pac_Model_BaAufteilEinstellungen*>(GetBaseModel());
}

Y_LStringW Y_Uc_BaAufteilEinstellungen::GetBelegArtForAufteilung() const
{
    return Y_AtNummernkreisDokumentArt::BaFertigungsAufteilung().Get();
}

std::unique_ptr<Y_DorvAufteilEinstellungenBasis> Y_Uc_BaAufteilEinstellungen::CreateRecord() const
{
    return std::make_unique<Y_DorvBaAufteilEinstellungen>(GetRecordYid(), GetWorkSpace());
}

void Y_Uc_BaAufteilEinstellungen::SetzeStartWerte(Y_DorvAufteilEinstellungenBasis& record) const
{
    // A record of another class fails the cast and is left as it is.
    if (auto* own = dynamic_cast<Y_DorvBaAufteilEinstellungen*>(&record)) own->SetzeStartWerte();
}

Y_DorvBaAufteilEinstellungen* Y_Uc_BaAufteilEinstellungen::GibBaAufteilEinstellungen(Y_Uc_Basis* caller)
{
    return dynamic_cast<Y_DorvBaAufteilEinstellungen*>(GibRecord(caller));
}

std::unique_ptr<Y_DorvBaAufteilEinstellungen> Y_Uc_BaAufteilEinstellungen::LoadBaAufteilEinstellungen() const
{
    return YDorvOwnedAs<Y_DorvBaAufteilEinstellungen>(LoadRecord());
}

Y_DorvBaAufteilEinstellungen* Y_Uc_BaAufteilEinstellungen::CreateDefaultBaAufteilEinstellungen()
{
    return dynamic_cast<Y_DorvBaAufteilEinstellungen*>(CreateDefaultRecord());
}

// ---- the service ----

std::unique_ptr<Y_ExchangeItemClass> Y_Uc_BaAufteilEinstellungen::FillExchangeContainer(const Y_LStringW& service,
                                                                                       const Y_ExchangeItemClass* request,
                                                                                       Y_ExchangeContainerInfo* info)
{
    Y_Error collected;
    collected.MitSammelModus();
    // The name is checked before the try block, so a foreign service name gives null without an
    // error report.
    if (!service.EqualsNoCase(ServiceSplitRuleset)) return nullptr;
    try {
        return GetBaAufteilungsData(request, info);
    } catch (int) {
    } catch (const Y_InfoException& e) {
        YRL_ReportInfoException(collected, e, __FILE__, __LINE__);
    } catch (const std::exception& e) {
        YRL_ReportUncaughtException(collected, e.what(), __FILE__, __LINE__);
    } catch (...) {
        YRL_ReportUncaughtException(collected, nullptr, __FILE__, __LINE__);
    }
    // Reached after an exception: the service name goes into the message and the collected text
    // becomes its detail. A thrown int adds no text of its own.
    Y_Error error;
    error.AddTailErrKey(KeyFillFailed, {service});
    error.AddTailDetailError(collected.ToText());
    YGetActiveErrorHandler()->ReportError(error);
    return nullptr;
}

std::unique_ptr<Y_ExchangeItemClass> Y_Uc_BaAufteilEinstellungen::GetBaAufteilungsData(const Y_ExchangeItemClass*,
                                                                                      Y_ExchangeContainerInfo* info)
{
    // The first request may load the row or even create it with its start values, so a read
    // through the service can write to the database.
    Y_DorvBaAufteilEinstellungen* record = GibBaAufteilEinstellungen(nullptr);
    if (!record) return nullptr;
    auto reply = std::make_unique<Y_ExchangeItemClass>("service_data");
    if (!record->GetAufteilungsVorschrift().ToExchangeItem(reply.get(), info)) return nullptr;
    return reply;
}
