/*
 * Puts the export use case and the component's service provider to work for two callers. The
 * command resolves order numbers to ids, lets the use case build a selection from them and prints
 * what it took in; with --all it prints the counts of complete lists instead. The demo step sends
 * its requests through Ask, each under a module key, and carries data onward: the order's first
 * position supplies the document id, number and kind for the later requests.
 */
#include "ExportSelectionCommand.h"

#include <cstdio>

#include "Dorv/frame/YDorvForeignServiceAccess.h"
#include "Dorv/frame/YUcDorvExportieren.h"
#include "Dorv/model/YDorvFertigungsAuftrag.h"
#include "Dorv/model/YDorvFertigungsBeleg.h"
#include "Dorv/model/YDorvFertigungsPosition.h"
#include "HostMessages.h"
#include "HostQueries.h"
#include "HostTable.h"
#include "Workspace.h"

namespace {

using Uc = Y_Uc_DorvExportieren;

// The reply of the component to a request sent as the module would send it; null when it gave none.
std::unique_ptr<Y_ExchangeItemClass> Ask(HostWorkspace& host, const char* module, const char* service,
                                         const Y_ExchangeItemClass& request)
{
    // The processor lives only for this call, so its error text has to be written out before the
    // return, and the reply is taken out of it for the caller to own.
    Y_ServiceCallProcessor processor(&host.WorkSpace());
    processor.SetCallerModule(module);
    Y_ExchangeContainerInfo info(true);
    if (!processor.ProcessTechnikServiceCall(Y_DorvForeignServiceAccess::KeyDorv, service, request, &info)) {
        HostError("the component did not answer %s: %s", service, HostOneLine(processor.m_Error).c_str());
        return nullptr;
    }
    return processor.TakeReply();
}

int Count(const Y_ExchangeItemClass& item, const char* sequence)
{
    // A reply without the sequence counts as 0, so the caller cannot tell a missing list from an
    // empty one.
    const Y_ExchangeItemSequence* s = item.GetItemSequence(sequence);
    return s ? s->GetCount() : 0;
}

}  // namespace

// Prints one line per answered question and gives up at the first gap, so lines already printed
// stay on stdout when it returns false. A missing town or print status is shown as "-" and does
// not count as a failure.
bool DemoProductionData(HostWorkspace& host, const Y_LStringW& fAuftragNr)
{
    Y_ExchangeItemClass byNumber("service_data");
    byNumber.AddStringValue("fertigungsnummer", fAuftragNr);
    const auto info = Ask(host, "y2d", Uc::ServiceFertigungsInfo2D, byNumber);
    const auto nupa = Ask(host, "veltonupa", Uc::ServiceFertigungsInfoNupa, byNumber);
    const auto liste = Ask(host, "y2d", Uc::ServiceFertigungsPositionen, byNumber);
    // All three requests have gone out by now, so one that goes unanswered does not keep the
    // reasons of the others from being told.
    if (!info || !nupa || !liste) return false;
    const Y_ExchangeItemClass* anschrift = info->GetItemClass("lieferanschrift");
    const Y_ExchangeValue* ort = anschrift ? anschrift->GetItemValue("ort") : nullptr;
    std::printf("  2D production, header of %s: delivery to %s\n", fAuftragNr.c_str(),
                ort ? ort->GetStringValue().c_str() : "-");
    const Y_ExchangeValue* druck = nupa->GetItemValue("druckstatus");
    std::printf("  capacity planning, header of %s: print status %s\n", fAuftragNr.c_str(),
                druck ? druck->GetStringValue().c_str() : "-");
    Y_Yid_Array konstruktionen;
    konstruktionen.FromExchangeItem(liste->GetItemClass("ypm_info_positionen"));
    std::printf("  2D production, positions of %s: %d, of them %d constructions\n", fAuftragNr.c_str(),
                Count(*liste, "positionsliste"), konstruktionen.GetSize());

    // How far the production of the order's first document has come, as the sales module sees it.
    const Y_DorvFertigungsAuftrag* fAuftrag = FindFAuftragByNr(host.WorkSpace(), fAuftragNr);
    // An unknown order gives an empty list here instead of a null dereference. The check below
    // must stay ahead of the front() calls, which need at least one element.
    const std::vector<Y_DorvFertigungsPosition*> positionen =
        fAuftrag ? LoadPositionenOfFAuftrag(host.WorkSpace(), *fAuftrag) : std::vector<Y_DorvFertigungsPosition*>();
    if (positionen.empty()) return false;
    Y_ExchangeItemClass byBeleg("service_data");
    byBeleg.AddValue("belegid", positionen.front()->GetBelegId());
    const auto beleg = Ask(host, "ypm", Uc::ServiceBelegProzessInfo, byBeleg);
    Y_YpmPosProzessInfo progress;
    // The order of the tests matters: beleg is dereferenced in the second one.
    if (!beleg || !progress.FromExchangeItem(beleg->GetItemClass("process_data"))) return false;
    std::printf("  sales documents, progress of %s: %d to start, %d in work, %d finished, in %d order(s)\n",
                positionen.front()->GetBelegNr().Get().c_str(), progress.GetProgress().GetOffen(),
                progress.GetProgress().GetInArbeit(), progress.GetProgress().GetFertig(), progress.GetRefCount());

    // The process management's batch of that document and the order.
    Y_ExchangeItemClass batch("service_data");
    // The sequence takes over the new item; b only points to it for filling. The document goes in
    // as an item with number and kind, the order further down as a bare value.
    Y_ExchangeItemClass* b = batch.AddSequence("belegliste")->AddItem(std::make_unique<Y_ExchangeItemClass>("beleg"));
    b->AddValue("belegnr", positionen.front()->GetBelegNr());
    b->AddValue("belegart", positionen.front()->GetBelegArt());
    batch.AddSequence("fauftragliste")->AddItem(std::make_unique<Y_ExchangeValue>("fauftragnr", fAuftragNr));
    const auto stapel = Ask(host, "tamv", Uc::ServiceBelegStapelInfo, batch);
    const Y_ExchangeItemSequence* codes = stapel ? stapel->GetItemSequence("belegliste") : nullptr;
    const Y_ExchangeValue* druckbar = stapel ? stapel->GetItemValue("fauftrag_druckbar") : nullptr;
    // An empty code list ends the step here, before index 0 is dereferenced below. One document
    // went into the batch, so one code is read.
    if (!codes || !druckbar || !codes->GetItemValueByIdx(0)) return false;
    std::printf("  process management, batch: %s, orders printable: %s\n",
                codes->GetItemValueByIdx(0)->GetStringValue().c_str(), druckbar->GetBoolValue() ? "yes" : "no");
    return true;
}

int RunExportSelectionCommand(const HostContext& ctx)
{
    HostArgs args;
    // A result of -1 means go on; 0 (help shown) and 2 (usage error) leave before the database is
    // opened.
    if (const int rc = ParseCommandArgs(ctx, {{"--all"}}, args); rc >= 0) return rc;
    const bool all = args.Has("--all");
    // Equal sides mean a wrong call: --all together with numbers gives true == true, neither of
    // them gives false == false. Exactly one of the two gets past.
    if (all == !args.Operands().empty()) return HostUsageError(ctx, "give the order numbers, or --all");

    HostWorkspace host;
    if (!host.OpenAndStart(ctx.db)) return 1;
    auto* uc = HostUseCase<Uc>();
    if (!uc) {
        HostError("the export use case is not registered");
        return 1;
    }
    if (all) {
        std::unique_ptr<Y_DorvFertigungsAuftragListe> auftraege;
        std::unique_ptr<Y_DorvFertigungsBelegListe> belege;
        std::unique_ptr<Y_DorvFertigungsPositionListe> positionen;
        // The lists are filled by reference. The first failure ends the chain, and the counts are
        // read only after all three calls succeeded.
        if (!uc->CreateObjectListe(auftraege) || !uc->CreateObjectListe(belege) || !uc->CreateObjectListe(positionen)) {
            HostError("the objects could not be read");
            return 1;
        }
        HostTable table({{HostHeading("HOST_ART")}, {HostHeading("HOST_ZEILEN"), true}});
        table.AddRow({HostHeading("HOST_EXPORT_FAUFTRAG"), Y_LStringW::FromInt(auftraege->GetAnzahl())});
        table.AddRow({HostHeading("HOST_EXPORT_FBELEG"), Y_LStringW::FromInt(belege->GetAnzahl())});
        table.AddRow({HostHeading("HOST_EXPORT_FPOSITION"), Y_LStringW::FromInt(positionen->GetAnzahl())});
        table.Print(stdout);
        return 0;
    }

    // The numbers are all turned into ids before the selection is made, so a single unknown one
    // ends the command with exit 1 and without a table.
    Y_Yid_Array ids;
    for (const std::string& nr : args.Operands()) {
        const Y_DorvFertigungsAuftrag* fAuftrag = FindFAuftragByNr(host.WorkSpace(), Y_LStringW(nr));
        if (!fAuftrag) {
            HostError("there is no production order %s", nr.c_str());
            return 1;
        }
        ids.Add(fAuftrag->GetYid().Get());
    }
    if (!uc->CreateFAuftragExportSelection(ids)) {
        HostError("the export selection could not be made");
        return 1;
    }
    // Documents and positions are looked up through the workspace the use case hands out, not
    // through host.WorkSpace().
    IWorkSpace* ws = uc->GetExportWorkSpace();
    HostTable table({{HostHeading("HOST_ART")}, {HostHeading("HOST_ID"), true}, {HostHeading("HOST_NR")}});
    for (const Y_ID& id : uc->GetFAuftragExportSelection()) {
        const Y_DorvFertigungsAuftrag* a = uc->GetFAuftragByID(id);
        table.AddRow({HostHeading("HOST_EXPORT_FAUFTRAG"), id.ToString(), a ? a->GetFAuftragNr() : Y_LStringW()});
    }
    for (const Y_ID& id : uc->GetFBelegExportSelection()) {
        // The prototype carries the id as the search key. A selected id whose object is not found
        // still gets its row, with an empty last cell.
        const Y_DorvFertigungsBeleg prototype(id, false);
        const auto* b = dynamic_cast<const Y_DorvFertigungsBeleg*>(ws->Find(&prototype));
        table.AddRow({HostHeading("HOST_EXPORT_FBELEG"), id.ToString(), b ? b->GetBelegNr().Get() : Y_LStringW()});
    }
    for (const Y_ID& id : uc->GetFPositionExportSelection()) {
        const Y_DorvFertigungsPosition prototype(id);
        const auto* p = dynamic_cast<const Y_DorvFertigungsPosition*>(ws->Find(&prototype));
        // A position is named by its document and its own number: position 30 of document 4711
        // reads "4711 30".
        table.AddRow({HostHeading("HOST_EXPORT_FPOSITION"), id.ToString(),
                      p ? p->GetBelegNr().Get() + " " + p->GetPosNr().Get() : Y_LStringW()});
    }
    table.Print(stdout);
    return 0;
}
