/*
 * Accepts one service, needs a string under "key" and looks it up in the sales documents, which
 * are held by reference and must outlive this object. An unknown number is a success too, only
 * without "id".
 */
#include "siblings/ProcessStandIn.h"

#include "siblings/SalesDocumentStandIn.h"

bool Y_ProcessStandIn::Answer(const Y_LStringW& service, const Y_ExchangeItemClass& request,
                              std::unique_ptr<Y_ExchangeItemClass>& reply, Y_Error& error)
{
    if (!service.EqualsNoCase(ServiceVorgangExists)) return RefuseUnknown(service, error);
    const Y_ExchangeValue* key = request.GetItemValueNotNull("key");
    if (!key || !key->HasKind(X_TypeKind::String)) {
        error.AddTailErrKey("YAF_ERR_MISSING_XVALUE", {"key"});
        return false;
    }
    reply = CreateServiceData();
    const Y_ID id = m_sales.FindVorgangId(key->GetStringValue());
    if (id.IsValid()) reply->AddYidValue("id", id);
    AppendReturn(*reply, true);
    return true;
}
