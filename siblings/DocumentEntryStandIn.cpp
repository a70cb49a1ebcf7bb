/*
 * Answers two commands, each checked for the values it needs; a missing one fails with an error
 * that names its key. The position command gets a plain acknowledgement, while the list command
 * goes to AnswerAvList, which collects the order numbers and hands them to CreateAvListReply. That
 * builder composes the reply and puts the stored report into it through CreateReportBlob.
 */
#include "siblings/DocumentEntryStandIn.h"

bool Y_DocumentEntryStandIn::Answer(const Y_LStringW& service, const Y_ExchangeItemClass& request,
                                    std::unique_ptr<Y_ExchangeItemClass>& reply, Y_Error& error)
{
    if (service.EqualsNoCase(ServiceProcessAvListCmd)) return AnswerAvList(request, reply, error);
    if (!service.EqualsNoCase(ServiceProcessPosCmd)) return RefuseUnknown(service, error);
    // A command without the construction's module cannot be opened.
    if (!request.GetItemValue("modulname") || !request.GetItemValue("id")) {
        // When both values are missing the error names "id", because that one is tested here
        // first.
        error.AddTailErrKey("YAF_ERR_MISSING_XVALUE", {request.GetItemValue("id") ? "modulname" : "id"});
        return false;
    }
    reply = CreateOkReply();
    return true;
}

bool Y_DocumentEntryStandIn::AnswerAvList(const Y_ExchangeItemClass& request, std::unique_ptr<Y_ExchangeItemClass>& reply,
                                          Y_Error& error)
{
    const Y_ExchangeValue* modul = request.GetItemValueNotNull("modulname");
    const Y_ExchangeItemSequence* belege = request.GetItemSequence("belegliste");
    if (!modul || !belege) {
        error.AddTailErrKey("YAF_ERR_MISSING_XVALUE", {modul ? "belegliste" : "modulname"});
        return false;
    }
    std::vector<Y_LStringW> printed;
    for (int i = 0; i < belege->GetCount(); ++i) {
        const Y_ExchangeItemClass* beleg = belege->GetItemClassByIdx(i);
        // An entry that is no item or has no key is passed over, so the reply can list fewer
        // orders than were sent; an empty list still succeeds.
        const Y_ExchangeValue* key = beleg ? beleg->GetItemValueNotNull("key") : nullptr;
        if (key) printed.push_back(key->GetStringValue());
    }
    reply = CreateAvListReply(printed, modul->GetStringValue());
    return true;
}

X_Blob Y_DocumentEntryStandIn::CreateReportBlob(const Y_Report& report)
{
    auto archive = std::make_shared<Y_Archive>();
    archive->StoreInt32(1);
    report.SaveToArchive(*archive);
    return X_Blob(archive);
}

std::unique_ptr<Y_ExchangeItemClass> Y_DocumentEntryStandIn::CreateAvListReply(const std::vector<Y_LStringW>& printed,
                                                                               const Y_LStringW& modul)
{
    auto reply = CreateServiceData();
    Y_ExchangeItemSequence* list = reply->AddSequence("belegliste");
    Y_Report report;
    report.AddFormat(Y_Report::FormatTitle, true);
    report.AddString("AV-Listen " + modul);
    report.AddFormat(Y_Report::FormatTitle, false);
    // One pass fills both the sequence and the report, so they name the same orders in the same
    // order.
    for (const Y_LStringW& number : printed) {
        auto beleg = std::make_unique<Y_ExchangeItemClass>("beleg");
        beleg->AddStringValue("key", number);
        list->AddItem(std::move(beleg));
        report.AddString("gedruckt: " + number + "\n");
    }
    reply->AddBoolValue("with_error_report", true);
    reply->AddValue("error_report", CreateReportBlob(report));
    AppendReturn(*reply, true);
    return reply;
}
