#include "siblings/DocumentEntryStandIn.h"

bool Y_DocumentEntryStandIn::Answer(const Y_LStringW& service, const Y_ExchangeItemClass& request,
                                    std::unique_ptr<Y_ExchangeItemClass>& reply, Y_Error& error)
{
    if (!service.EqualsNoCase(ServiceProcessPosCmd)) return RefuseUnknown(service, error);
    // A command without the construction's module cannot be opened.
    if (!request.GetItemValue("modulname") || !request.GetItemValue("id")) {
        error.AddTailErrKey("YAF_ERR_MISSING_XVALUE", {request.GetItemValue("id") ? "modulname" : "id"});
        return false;
    }
    reply = CreateOkReply();
    return true;
}
