// The order window's work-preparation lists (AV lists) and its service entries: the lists are
// printed by the production module through the external document-entry module; the component
// picks the printable orders, sends them and marks the orders the reply names as printed.
#include <set>

#include "Dorv/frame/YDorvReporter.h"
#include "Dorv/frame/YDorvServiceCallProcessor.h"
#include "Dorv/model/YAtFAuftragArt.h"
#include "Dorv/model/YDorvFertigungsPosition.h"
#include "Dorv/orders/YUcDorvFAuftragAuswaehlen.h"
#include "Dorv/orders/YUcDorvFAuftragBearbeiten.h"

namespace {

// These names are compared with the caller's module and, when positions are counted, with the
// module name of a position's technic key, so the spelling must match exactly.
constexpr const char* ModulVeltoro = "veltoro";
constexpr const char* ModulVeltoMirl = "veltomirl";
constexpr const char* ModulVeltoro3d = "veltoro3d";

std::unique_ptr<Y_DorvFertigungsPositionListe> AsPositionListe(std::unique_ptr<IStorableSequenz> found)
{
    // Tested before release, so a sequence of another type, or none at all, gives null and is
    // still cleaned up by found.
    if (!dynamic_cast<Y_DorvFertigungsPositionListe*>(found.get())) return nullptr;
    return std::unique_ptr<Y_DorvFertigungsPositionListe>(static_cast<Y_DorvFertigungsPositionListe*>(found.release()));
}

// The report in the blob of "error_report": a 32-bit integer, then the stored report. False when the
// blob does not hold one whole report.
bool ReadReportBlob(const Y_ExchangeValue& value, Y_Report& report)
{
    const Y_RefBasis_SC<Y_Archive> blob = value.GetBlobValue();
    if (!blob) return false;
    Y_Archive archive(blob->GetBytes());
    archive.Reset();
    // The number is read only to move past it; the report starts behind it, so leaving out this
    // read would shift everything that follows.
    std::int32_t unused = 0;
    if (!archive.LoadInt32(unused)) return false;
    // Both tests are needed: the load has to report success and the archive must not have run into
    // an error on the way.
    return report.LoadFromArchive(archive) && !archive.HasFailed();
}

}  // namespace

bool Y_Uc_DorvFAuftragAuswaehlen::FitsAVListenModul(const Y_DorvFertigungsAuftrag& order, const Y_LStringW& modul)
{
    if (modul == ModulVeltoro) return order.IncludesModul_Y2D();
    if (modul == ModulVeltoMirl) return order.IncludesModul_Y3D_Mirl();
    if (modul == ModulVeltoro3d) return order.IncludesModul_Y3D_Ro();
    // An unknown module fits no order, so a print request for it ends up with an empty list and is
    // not sent.
    return false;
}

// Builds the request from the selection, locks the orders in it, calls the service, marks what the
// reply names as printed and finally shows an attached report. Once the lock is held, each way out
// goes through EndDataAccess. The result is the reply's own answer, or true when the call was
// handed on.
bool Y_Uc_DorvFAuftragAuswaehlen::AusgewaehlteAVListenDrucken(const Y_LStringW& modul, bool byfplanung)
{
    Y_ErrorLog log;
    auto request = std::make_unique<Y_ExchangeItemClass>("service_data");
    request->AddStringValue("modulname", modul);
    request->AddBoolValue("byfplanung", byfplanung);
    std::vector<Y_DorvFertigungsAuftrag*> sent;
    const bool printable = GetSelectedFAuftragForAVDruck(request.get(), modul, log, &sent);
    // Shown before the test below, so the reasons also appear when some orders are left out and
    // the rest are printed.
    if (!log.IsEmpty()) ReportErrorLog(KeyAVListenDrucken, log);
    if (!printable) return false;

    // The orders sent stay locked until their print status is written, so nobody changes them
    // between the print and the marking.
    Y_Yid_Array ids;
    std::vector<Y_LStringW> numbers;
    for (const Y_DorvFertigungsAuftrag* order : sent) {
        ids.Add(order->GetYid().Get());
        numbers.push_back(order->GetFAuftragNr());
    }
    // One call asks for all orders under the key that editing uses too. If it fails, nothing has
    // been sent yet and nothing needs undoing.
    if (!StartDataAccess(ids, Y_Uc_DorvFAuftragBearbeiten::LockKey, true, RetryReport)) return false;

    Y_DorvServiceCallProcessor processor(GetWorkSpace());
    Y_ExchangeContainerInfo info(true);
    bool handedOn = false;
    if (!processor.ProcessExtUxeServiceCall(ServiceAVListenDruck, *request, &info, handedOn)) {
        Y_Error error;
        error.AddTailErrKey(KeyAVListenDruckFehler);
        // The processor's own error is appended, so the message gives the cause behind the general
        // key.
        error.AddTailError(processor.m_Error);
        YGetActiveErrorHandler()->ReportError(error);
        EndDataAccess();
        return false;
    }
    const std::unique_ptr<Y_ExchangeItemClass> reply = processor.TakeReply();
    // A call that was handed on brings no print result to evaluate here, so no order is marked and
    // the method reports success.
    if (handedOn) {
        EndDataAccess();
        return true;
    }
    const Y_ExchangeValue* returnValue = reply ? reply->GetItemValueNotNull("return") : nullptr;
    X_Bool result;
    // Three cases end here: no value, a value that is not a bool, and a bool that is null. None of
    // them may pass for a plain false.
    if (!returnValue || !returnValue->GetBoolValue(result) || result.IsNull()) {
        Y_Error error;
        error.AddTailErrKey("YAF_ERR_MISSING_XVALUE", {"return"});
        YGetActiveErrorHandler()->ReportError(error);
        EndDataAccess();
        return false;
    }
    // Marking happens only on a true answer and before EndDataAccess, while the orders are still
    // locked.
    if (result.Get()) SetAVListenDruckStatusFromRO(reply.get(), numbers);
    EndDataAccess();

    // reply cannot be null any more, because returnValue was found in it. The lock is already
    // released, so an open report window blocks nobody.
    const Y_ExchangeValue* withReport = reply->GetItemValueNotNull("with_error_report");
    const Y_ExchangeValue* reportValue = reply->GetItemValueNotNull("error_report");
    if (withReport && withReport->GetBoolValue() && reportValue) {
        Y_Report report;
        if (!ReadReportBlob(*reportValue, report)) {
            // A damaged report is told, and the print stands as the reply says.
            Y_Error error;
            error.AddTailErrKey(KeyAVListenReportDefekt, {modul});
            YGetActiveErrorHandler()->ReportError(error);
        } else if (!report.IsEmpty()) {
            // Two modules have a title of their own; all others, veltoro3d among them, get the
            // general one.
            const char* title = modul == ModulVeltoro ? "TAMV_MENGENLISTEN_DRUCKEN_2D"
                                : modul == ModulVeltoMirl ? "TAMV_MENGENLISTEN_DRUCKEN_3D"
                                                          : "FEHLERPROTOKOLL";
            Y_ReportViewer::ViewReport(report, YGetResource()->GetText(title), nullptr, 2, nullptr, nullptr);
        }
    }
    return result.Get();
}

// Fills belegliste and sent side by side, so both name the same orders in the same sequence; the
// caller locks and later marks by sent. False means that no order was left to print.
bool Y_Uc_DorvFAuftragAuswaehlen::GetSelectedFAuftragForAVDruck(Y_ExchangeItemClass* request, const Y_LStringW& modul,
                                                                Y_ErrorLog& log, std::vector<Y_DorvFertigungsAuftrag*>* sent)
{
    if (!request) return false;
    Y_WaitIndicator wait(0);
    Y_ExchangeItemSequence* belege = request->AddSequence("belegliste");
    IStorableListe* selected = GetSelectedFAuftragListe();
    for (int i = 0; selected && i < selected->GetCount(); ++i) {
        auto* order = dynamic_cast<Y_DorvFertigungsAuftrag*>(selected->GetAt(i));
        // An order that does not belong to the module is passed over without a log entry, since a
        // mixed selection is normal.
        if (!order || !FitsAVListenModul(*order, modul)) continue;
        int count = 0;
        if (!CheckIfFAuftragIsPrintable(order, count, modul, log)) continue;
        auto beleg = std::make_unique<Y_ExchangeItemClass>("beleg");
        order->FillSelectedFAuftragForRO(beleg.get(), nullptr);
        beleg->AddInt32Value("anzahlpos", count);
        belege->AddItem(std::move(beleg));
        if (sent) sent->push_back(order);
    }
    return belege->GetCount() > 0;
}

// Decides in two stages: the order must have positions, and the service must answer that they can
// be edited. Each refusal leaves an entry in log, while count returns the positions that belong to
// the module.
bool Y_Uc_DorvFAuftragAuswaehlen::CheckIfFAuftragIsPrintable(Y_DorvFertigungsAuftrag* order, int& count,
                                                             const Y_LStringW& modul, Y_ErrorLog& log)
{
    if (!order) return false;
    Y_DorvFertigungsPosition prototype;
    // Only the order id is set on the prototype, so the search brings the positions of this one
    // order.
    prototype.SetFAuftragId(order->GetYid().Get());
    std::unique_ptr<Y_DorvFertigungsPositionListe> positionen =
        AsPositionListe(GetWorkSpace()->MultiFind(&prototype, Y_DorvFertigungsPosition::GetStdFetchSize(), false));
    if (!positionen) {
        log.AddError("QTEL_ERR_REF_POSDATEN_NULL_KEY");
        return false;
    }
    count = 0;
    if (positionen->GetAnzahl() == 0) {
        log.AddHint(KeyNichtLeerDruckbar, {order->GetFAuftragNr()});
        return false;
    }
    Y_Yid_Array lovPosIds;
    for (int i = 0; i < positionen->GetAnzahl(); ++i) {
        const Y_DorvFertigungsPosition* position = positionen->GetElement(i);
        if (!position) continue;
        // Ids are gathered for all positions, whatever their module, because the service is asked
        // about the order as a whole.
        lovPosIds.Add(position->GetLovPosId().Get());
        const Y_LStringW& technik = position->GetTechnicKey().GetModulName();
        // A position without a module name counts for veltoro. With the names veltoro, empty and
        // veltomirl, the module veltoro counts 2 and veltomirl counts 1.
        if (technik == modul || (modul == ModulVeltoro && technik.IsEmpty())) ++count;
    }
    // The list is no longer needed, as the ids and the count are already taken, so it is freed
    // before the service call.
    positionen.reset();

    Y_DorvServiceCallProcessor processor(GetWorkSpace());
    Y_Error collected;
    bool asked = false;
    {
        // Keeps errors of the call away from the user's handler; their text goes into the hint for
        // this order instead.
        Y_ErrorHandlerCookie cookie(collected);
        asked = GetPositionsInfoFromYPM(processor, ServiceCanEditPositions, order->GetFAuftragNr(), lovPosIds);
    }
    if (!asked) {
        log.AddHint(KeyNichtAVDruckbar, {order->GetFAuftragNr(), collected.ToText()});
        return false;
    }
    const std::unique_ptr<Y_ExchangeItemClass> reply = processor.TakeReply();
    const Y_ExchangeValue* returnValue = reply ? reply->GetItemValueNotNull("return") : nullptr;
    X_Bool editable;
    if (!returnValue || !returnValue->GetBoolValue(editable) || editable.IsNull()) {
        log.AddError("YAF_ERR_MISSING_XVALUE", {"return"});
        return false;
    }
    if (!editable.Get()) {
        // Same hint as for a failed call, but with an empty reason, because the service answered
        // and simply said no.
        log.AddHint(KeyNichtAVDruckbar, {order->GetFAuftragNr(), Y_LStringW()});
        return false;
    }
    return true;
}

void Y_Uc_DorvFAuftragAuswaehlen::SetAVListenDruckStatusFromRO(const Y_ExchangeItemClass* reply,
                                                               const std::vector<Y_LStringW>& sent)
{
    Y_WaitIndicator wait(0);
    Y_ErrorLog log;
    const Y_ExchangeItemSequence* belege = reply ? reply->GetItemSequence("belegliste") : nullptr;
    if (!belege) return;
    Y_Uc_DorvFAuftragBearbeiten* edit = FindUseCase<Y_Uc_DorvFAuftragBearbeiten>();
    if (!edit) return;
    // Sets make the lookup direct. If A and B were sent and the reply names A, C and A, then A is
    // marked, C gets a warning and the second A is skipped.
    const std::set<Y_LStringW> wasSent(sent.begin(), sent.end());
    std::set<Y_LStringW> marked;
    for (int i = 0; i < belege->GetCount(); ++i) {
        const Y_ExchangeItemClass* beleg = belege->GetItemClassByIdx(i);
        // An item that is not a class ends the loop, whereas an entry without a key is only
        // skipped.
        if (!beleg) break;
        const Y_ExchangeValue* key = beleg->GetItemValueNotNull("key");
        if (!key) continue;
        const Y_LStringW number = key->GetStringValue();
        // Only what this print sent can have been printed by it; each order is marked once.
        if (!wasSent.count(number)) {
            log.AddWarning(KeyNichtGesendet, {number});
            continue;
        }
        if (!marked.insert(number).second) continue;
        edit->SetFAuftragGedruckt(number, log);
    }
    if (!log.IsEmpty()) ReportErrorLog(KeyDruckStatusFromRO, log);
}

// Prints for a caller that names orders by number. Numbers that find no order are collected and
// reported, and the others are still printed.
std::unique_ptr<Y_ExchangeItemClass> Y_Uc_DorvFAuftragAuswaehlen::StapelAVListenDrucken(const Y_ExchangeItemClass& request,
                                                                                       Y_ExchangeContainerInfo* /*info*/)
{
    auto reply = std::make_unique<Y_ExchangeItemClass>("service_data");
    bool printed = false;
    Y_Error collector;
    Y_Yid_Array ids;
    if (const Y_ExchangeItemSequence* numbers = request.GetItemSequence("fauftragliste")) {
        for (int i = 0; i < numbers->GetCount(); ++i) {
            const Y_ExchangeValue* value = numbers->GetItemValueByIdx(i);
            if (!value || value->IsNull()) continue;
            const Y_LStringW number = value->GetStringValue();
            if (Y_DorvFertigungsAuftrag* order = GetFertigungsAuftragByKey(number, true)) ids.Add(order->GetYid().Get());
            else collector.AddTailErrKey(KeyStapelNotFound, {number});
        }
    }
    if (ids.GetSize() == 0) {
        collector.AddHeadErrKey(KeyNoFAuftragForAVDruck);
        YGetActiveErrorHandler()->ReportError(collector);
    } else {
        // AusgewaehlteAVListenDrucken works on the selection, so the orders found replace the
        // current one and stay selected afterwards.
        SetSelectedFAuftrag(ids);
        if (!collector.IsEmpty()) {
            collector.AddHeadErrKey(KeyMissingFAuftragForAVDruck);
            YGetActiveErrorHandler()->ReportError(collector);
        }
        const Y_ExchangeValue* modul = request.GetItemValueNotNull("modulname");
        // Without a module name nothing is printed, and printed keeps its false.
        if (modul) printed = AusgewaehlteAVListenDrucken(modul->GetStringValue(), false);
    }
    // The two values differ on purpose: return is true whenever this point is reached, call_return
    // tells whether the lists were printed.
    reply->AddBoolValue("return", true);
    reply->AddBoolValue("call_return", printed);
    return reply;
}

bool Y_Uc_DorvFAuftragAuswaehlen::IsTestEntryEnabled()
{
    const Y_LStringW value = YGetSettings()->GetSystemSetting()->GetValue(SettingTestEntries).ToLower();
    // Case does not matter, so On and TRUE switch the entry on; any other text, such as 2, leaves
    // it off.
    return value == "1" || value == "true" || value == "yes" || value == "on";
}

std::unique_ptr<Y_ExchangeItemClass> Y_Uc_DorvFAuftragAuswaehlen::GetAllFAuftragForTest(const Y_ExchangeItemClass& request,
                                                                                       Y_ExchangeContainerInfo* /*info*/)
{
    // The entry lists every order of the installation: a test driver's, off unless switched on.
    if (!IsTestEntryEnabled()) {
        Y_Error error;
        error.AddTailErrKey(KeyTestEntryOff, {SettingTestEntries});
        YGetActiveErrorHandler()->ReportError(error);
        return nullptr;
    }
    Y_WaitIndicator wait(0);
    // The key has to be in the request, but its value may be empty, which then means all orders of
    // the kind set below.
    if (!Y_YAFModulHelper::CheckXKeyPresence(&request, "odt_liste_fertigungen")) return nullptr;
    const Y_ExchangeValue* value = request.GetItemValue("odt_liste_fertigungen");
    const Y_LStringW numbers = value ? value->GetStringValue() : Y_LStringW();

    Y_WorkSpace local;
    InitLokalWorkSpace(local);
    Y_DorvFertigungsAuftrag prototype;
    prototype.SetFAuftragArt(Y_AtFAuftragArt::AVFertigung());
    std::vector<Y_DorvFertigungsAuftrag*> orders;
    // Declared outside the branch, because orders holds pointers to elements of this sequence,
    // which are still used after the branch ends.
    std::unique_ptr<IStorableSequenz> all;
    if (numbers.IsEmpty()) {
        all = local.MultiFind(&prototype, Y_DorvFertigungsAuftrag::GetStdFetchSize(), false);
        auto* liste = dynamic_cast<Y_DorvFertigungsAuftragListe*>(all.get());
        if (!liste) return nullptr;
        for (int i = 0; i < liste->GetAnzahl(); ++i)
            if (Y_DorvFertigungsAuftrag* order = liste->GetElement(i)) orders.push_back(order);
    } else {
        // Blank parts are skipped: "17; ;18" gives three parts and two lookups. A number that
        // finds nothing is left out without a message.
        for (Y_LStringW number : numbers.Split(U';')) {
            number.Trim();
            if (number.IsEmpty()) continue;
            // The one prototype is reused, and each number overwrites the last, while the order
            // kind set above stays in force.
            prototype.SetFAuftragNr(number);
            if (auto* order = dynamic_cast<Y_DorvFertigungsAuftrag*>(local.Find(&prototype))) orders.push_back(order);
        }
    }
    if (orders.empty()) {
        YGetActiveErrorHandler()->ReportText("Keine Fertigungsaufträge vorhanden!");
        return nullptr;
    }
    auto reply = std::make_unique<Y_ExchangeItemClass>("service_data");
    auto belege = std::make_unique<Y_ExchangeItemSequence>("belegliste");
    Y_ErrorLog log;
    for (Y_DorvFertigungsAuftrag* order : orders) {
        int count = 0;
        // Refused orders are only logged, so the reply can carry an empty belegliste when none of
        // them passes.
        if (!CheckIfFAuftragIsPrintable(order, count, ModulVeltoro, log)) continue;
        auto beleg = std::make_unique<Y_ExchangeItemClass>("beleg");
        beleg->AddInt32Value("anzahlpos", count);
        order->FillSelectedFAuftragForRO(beleg.get(), nullptr);
        belege->AddItem(std::move(beleg));
    }
    reply->AddItem(std::move(belege));
    if (!log.IsEmpty()) ReportErrorLog(KeyAVListenDrucken, log);
    return reply;
}

bool Y_Uc_DorvFAuftragAuswaehlen::GetBelegReportFromExtern(const Y_LStringW& /*name*/, const Y_ExchangeItemClass& request,
                                                           Y_Report& report) const
{
    // Both keys are checked first, because the next two lines use the values without a null test.
    if (!Y_YAFModulHelper::CheckXKeyPresence(&request, Y_String_Array{"id", "key"})) return false;
    const Y_ID id = request.GetItemValue("id")->GetYidValue();
    const Y_LStringW key = request.GetItemValue("key")->GetStringValue();
    // The id alone finds the order; key serves only to name it in the error message.
    Y_DorvFertigungsAuftrag* order = id.IsValid() ? GetFertigungsAuftragByID(id, true) : nullptr;
    if (!order) {
        Y_Error error;
        error.AddTailErrKey("ERR_DORVSERVICE_FAUFTRAG_NOT_FOUND", {key});
        YGetActiveErrorHandler()->ReportError(error);
        return false;
    }
    Y_DorvFertigungsPosition prototype;
    prototype.SetFAuftragId(id);
    // The report is built from the list as loaded, so the order by position rank has to be
    // requested here.
    prototype.SetSortByPosRang(true);
    const std::unique_ptr<Y_DorvFertigungsPositionListe> positionen =
        AsPositionListe(GetWorkSpace()->MultiFind(&prototype, Y_DorvFertigungsPosition::GetStdFetchSize(), false));
    // Only a failed search stops the report; an order with no positions still goes to the reporter
    // with an empty list.
    if (!positionen) {
        Y_Error error;
        error.AddTailErrKey("DORV_ERR_FPOSITIONLISTE_IS_NULL");
        YGetActiveErrorHandler()->ReportError(error);
        return false;
    }
    Y_WaitIndicator wait(0);
    Y_DorvReporter reporter(nullptr);
    return reporter.BuildFAuftragReport(order, positionen.get(), report);
}
