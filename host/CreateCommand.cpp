/*
 * Makes production orders from one document, from a list of position ids, as a batch over
 * documents, or by splitting positions with rules. RunCreateCommand decides which way the options
 * ask for and turns down combinations that do not fit before a workspace is opened. All ways fill
 * the same creation use case, so each calls Reset before it sets its own inputs. The two that make
 * a single order meet in NumberAndStore, while batch and split start a run of the use case and
 * read the orders made from its lists.
 */
#include "CreateCommand.h"

#include <cstdio>
#include <vector>

#include "Dorv/orders/YUcDorvFAuftragNeuAnlegen.h"
#include "Dorv/orders/YUcDorvNummernkreis.h"
#include "Dorv/settings/YUcFAufteilEinstellungen.h"
#include "HostMessages.h"
#include "HostQueries.h"
#include "Workspace.h"

namespace {

// Starts a creation from empty inputs: no selection, the automatic date choice, a main production
// order.
void Reset(Y_Uc_DorvFAuftragNeuAnlegen& uc)
{
    uc.ResetBelegSelection();
    uc.Init();
    // Set after Init, so nothing Init does can replace it. NumberAndStore draws the order number
    // from the range of this kind.
    uc.SetFAuftragArt(Y_AtFAuftragArt::AVFertigung());
}

// Numbers the order from its kind's range, gives it the description (the current document's when
// none is given) and builds and stores it through build.
template <class Build>
bool NumberAndStore(IWorkSpace& ws, Y_Uc_DorvFAuftragNeuAnlegen& uc, const Y_LStringW& bezeichnung,
                    Y_LStringW& fAuftragNr, Build build)
{
    auto* numbers = HostUseCase<Y_Uc_DorvNummernkreis>();
    // A missing use case and a range that gives nothing both end as an empty number, so one check
    // covers the two.
    const Y_LStringW number = numbers ? numbers->ReturnOrGenerateNextNr(uc.GetFAuftragArt()) : Y_LStringW();
    if (number.IsEmpty()) {
        HostError("the number range of %s gives no order number", uc.GetFAuftragArt().GetT().c_str());
        return false;
    }
    uc.SetFAuftragNr(number);
    Y_LStringW text = bezeichnung;
    if (text.IsEmpty()) {
        // The prototype carries only the number and kind of the current document and serves as the
        // key of the search. When nothing is found the description stays empty and the order is
        // still built.
        const Y_DorvFertigungsBeleg prototype(uc.GetBelegNr(), uc.GetBelegArt());
        if (const auto* beleg = dynamic_cast<const Y_DorvFertigungsBeleg*>(ws.Find(&prototype)))
            text = beleg->GetBezeichnung().Get();
        // Only a warning, as the document's text is not the user's input. A description typed on
        // the command line is measured in RunCreateCommand and refused when too long.
        if (text.GetLength() > Y_DorvFertigungsAuftrag::GetBezeichnungLength())
            HostWarning("the document's description is longer than %d characters; the order's is cut",
                        Y_DorvFertigungsAuftrag::GetBezeichnungLength());
    }
    uc.SetBezeichnung(text);
    // Comes last because the build takes no arguments for number and description; it works from
    // what was set on the use case above.
    if (!build()) {
        HostError("no production order was created");
        return false;
    }
    fAuftragNr = uc.GetFAuftragNr();
    return true;
}

}  // namespace

// dorv create --batch NR,... | --batch-free: one order per document, "document | order" per document
// and a summary. Exit 0 when the batch ran to its end and made at least one order.
int CreateBatch(IWorkSpace& ws, const std::string* numbers)
{
    // A null has already been reported by GetCreationUseCase, so the exit code is all that is left
    // to give.
    Y_Uc_DorvFAuftragNeuAnlegen* uc = GetCreationUseCase();
    if (!uc) return 1;
    std::vector<Y_LStringW> belegNrs;
    Y_ExchangeItemClass request("service_data");
    Y_ExchangeItemSequence* liste = request.AddSequence("belegliste");
    // Puts a document into the request and its number into belegNrs, which keeps the order in
    // which the result lines are printed.
    auto add = [&](const Y_DorvFertigungsBeleg& beleg) {
        Y_ExchangeItemClass* item = liste->AddItem(std::make_unique<Y_ExchangeItemClass>("beleg"));
        item->AddStringValue("belegart", beleg.GetBelegArt().Get());
        item->AddStringValue("belegnr", beleg.GetBelegNr().Get());
        belegNrs.push_back(beleg.GetBelegNr().Get());
    };
    if (numbers) {
        std::size_t from = 0;
        // The comparison includes the end so that the last piece is taken too. For "A,B" the
        // pieces start at 0 and 2, then from becomes 4 and the loop ends. "A," gives a second,
        // empty piece, which is looked up like any other number.
        while (from <= numbers->size()) {
            // Without a further comma find returns npos, the largest value; the minimum turns it
            // into the end of the text.
            const std::size_t comma = std::min(numbers->find(',', from), numbers->size());
            const Y_LStringW nr(numbers->substr(from, comma - from));
            from = comma + 1;
            if (const Y_DorvFertigungsBeleg* beleg = FindBelegByNr(ws, nr)) add(*beleg);
            else HostWarning("there is no production document %s; it is left out", nr.c_str());
        }
    } else {
        for (const Y_DorvFertigungsBeleg* beleg : LoadBelege(ws))
            if (!FreePositionenOfBeleg(ws, beleg->GetBelegId().Get()).empty()) add(*beleg);
    }
    if (belegNrs.empty()) {
        HostError("no document to make orders of");
        return 1;
    }
    std::vector<Y_LStringW> withoutFree;
    // Asked before the batch runs, because afterwards the documents whose positions went into a
    // new order would look the same as those that had none to begin with.
    for (const Y_LStringW& nr : belegNrs)
        if (const Y_DorvFertigungsBeleg* beleg = FindBelegByNr(ws, nr);
            beleg && FreePositionenOfBeleg(ws, beleg->GetBelegId().Get()).empty())
            withoutFree.push_back(nr);
    Reset(*uc);
    const bool ran = uc->FAuftraegeStapelAnlegen(&request);
    Y_String_Array made;
    uc->GetFAuftragNrListe(made);
    HostFlushReports(false);
    int count = 0;
    for (const Y_LStringW& nr : belegNrs) {
        Y_LStringW order = "-";
        for (int i = 0; i < made.GetSize(); ++i) {
            const Y_LStringW entry = made.GetAt(i);
            // Entries have the form document|order. The bar is part of the compared prefix, so
            // document 47 does not match "4711|12", while 4711 does and gives "12". If several
            // entries match, the last one is printed.
            if (entry.str().rfind(nr.str() + "|", 0) == 0) order = Y_LStringW(entry.str().substr(nr.str().size() + 1));
        }
        if (order != "-") ++count;
        std::printf("%s | %s\n", nr.c_str(), order.c_str());
    }
    // The batch passes over a document without free positions without a word.
    for (const Y_LStringW& nr : withoutFree) HostWarning("the document %s has no free positions", nr.c_str());
    std::printf("%d of %d documents got an order%s\n", count, static_cast<int>(belegNrs.size()),
                ran ? "" : " (the batch stopped early)");
    return ran && count > 0 ? 0 : 1;
}

// dorv create --split RULESET --documents NR,...: the free positions of the documents split over
// orders by the production split rules; each order with its positions, then what stayed free.
int CreateSplit(IWorkSpace& ws, const std::string& ruleSet, const std::string& numbers)
{
    Y_Uc_DorvFAuftragNeuAnlegen* uc = GetCreationUseCase();
    auto* settings = HostUseCase<Y_Uc_FAufteilEinstellungen>();
    const Y_DorvFAufteilEinstellungen* record = settings ? settings->GibFAufteilEinstellungen(nullptr) : nullptr;
    if (!uc || !record) {
        HostError("the split rules cannot be read");
        return 1;
    }
    // The word "production" is taken exactly as written, whatever the key of the record is; the
    // key itself is compared without regard to case. A wrong name gives 2, as a wrong argument,
    // and not 1.
    if (ruleSet != "production" && !record->GetItemKey().EqualsNoCase(ruleSet)) {
        HostError("there is no split rule set '%s' for production orders (it is %s, or: production)", ruleSet.c_str(),
                  record->GetItemKey().c_str());
        return 2;
    }
    Y_Yid_Array ids;
    // The ids go to the use case, while the records themselves are kept to see after the split
    // which of them still have no order.
    std::vector<Y_DorvFertigungsPosition*> chosen;
    std::size_t from = 0;
    while (from <= numbers.size()) {
        const std::size_t comma = std::min(numbers.find(',', from), numbers.size());
        const Y_LStringW nr(numbers.substr(from, comma - from));
        from = comma + 1;
        const Y_DorvFertigungsBeleg* beleg = FindBelegByNr(ws, nr);
        // Unlike the batch, which leaves an unknown document out, the split stops here, before
        // anything has been set or stored.
        if (!beleg) return 1;
        for (Y_DorvFertigungsPosition* p : FreePositionenOfBeleg(ws, beleg->GetBelegId().Get())) {
            ids.Add(p->GetYid().Get());
            chosen.push_back(p);
        }
    }
    // Also guards the access to the first chosen position below, since both lists are filled
    // together.
    if (ids.IsEmpty()) {
        HostError("the documents have no free positions");
        return 1;
    }
    Reset(*uc);
    // As the creation dialog does: the orders take the first document's data and description.
    const Y_DorvFertigungsPosition* first = chosen.front();
    // The document has to be set first, because the call after it takes no arguments and depends
    // on what the use case holds.
    uc->SetBelegForAuftragAusBeleg(first->GetBelegArt().Get(), first->GetBelegNr().Get());
    uc->GetInitialFertigungsAuftragsData();
    if (const Y_DorvFertigungsBeleg* beleg = FindBelegByNr(ws, first->GetBelegNr().Get()))
        uc->SetBezeichnung(beleg->GetBezeichnung().Get());
    const bool ok = uc->StartFertigungsAufteilung(ids);
    HostFlushReports(!ok);
    const Y_String_Array& made = uc->GetAufteilungNrListe();
    for (int i = 0; i < made.GetSize(); ++i) {
        const std::string entry = made.GetAt(i).str();
        // Takes what follows the bar, so "4711|12" gives "12". Without a bar npos plus 1 wraps to
        // 0 and the whole entry is used.
        const Y_LStringW nr(entry.substr(entry.find('|') + 1));
        std::printf("%s\n", nr.c_str());
        if (const Y_DorvFertigungsAuftrag* order = FindFAuftragByNr(ws, nr))
            for (const Y_DorvFertigungsPosition* p : LoadPositionenOfFAuftrag(ws, *order))
                std::printf("  %s %s  %s\n", p->GetBelegNr().Get().c_str(), p->GetPosNr().Get().c_str(),
                            p->GetKurzBez().Get().c_str());
    }
    int free = 0;
    for (const Y_DorvFertigungsPosition* p : chosen)
        if (!p->HasFertAuftragRef()) {
            // The counter is tested before it is raised, so the heading appears once, ahead of the
            // first position left over, and not at all when every position got an order.
            if (free++ == 0) std::printf("not split (no rule took them):\n");
            std::printf("  %s %s\n", p->GetBelegNr().Get().c_str(), p->GetPosNr().Get().c_str());
        }
    std::printf("%d orders\n", made.GetSize());
    // Positions left over do not change the exit code; only the result of the split does.
    return ok ? 0 : 1;
}


// Reports the missing use case itself, so callers need only test for null and return.
Y_Uc_DorvFAuftragNeuAnlegen* GetCreationUseCase()
{
    auto* uc = HostUseCase<Y_Uc_DorvFAuftragNeuAnlegen>();
    if (!uc) HostError("the order creation is not available");
    return uc;
}

bool CreateOrderFromDocument(IWorkSpace& ws, const Y_LStringW& belegNr, const Y_LStringW& belegArt,
                             const Y_LStringW& bezeichnung, Y_LStringW& fAuftragNr)
{
    Y_Uc_DorvFAuftragNeuAnlegen* uc = GetCreationUseCase();
    const Y_DorvFertigungsBeleg* beleg = uc ? FindBelegByNr(ws, belegNr, belegArt) : nullptr;
    if (!beleg) return false;
    // The use case stores an order without positions when asked to; from the command line that is
    // nearly always a document taken twice, so nothing is stored and no number is used up.
    if (FreePositionenOfBeleg(ws, beleg->GetBelegId().Get()).empty()) {
        HostError("the document %s (%s) has no free positions; no order was created", belegNr.c_str(),
                  beleg->GetBelegArtT().c_str());
        return false;
    }
    Reset(*uc);
    uc->SetBelegForAuftragAusBeleg(beleg->GetBelegArt().Get(), beleg->GetBelegNr().Get());
    // Without the sales-document module's data the order is still made, without partner and
    // addresses; what went wrong has been reported.
    uc->GetInitialFertigungsAuftragsData();
    // The lambda is called inside NumberAndStore, once number and description are set; that is why
    // the build is handed over and not run here.
    return NumberAndStore(ws, *uc, bezeichnung, fAuftragNr, [uc] { return uc->ErzeugeFertigungsAuftragAusBeleg(); });
}

bool CreateOrderFromPositions(IWorkSpace& ws, const Y_Yid_Array& positionIds, const Y_LStringW& bezeichnung,
                              Y_LStringW& fAuftragNr)
{
    Y_Uc_DorvFAuftragNeuAnlegen* uc = GetCreationUseCase();
    if (!uc) return false;
    Reset(*uc);
    // Comes after Reset, which clears the selection and would drop these positions again.
    uc->AddSelectedPositionen(positionIds);
    return NumberAndStore(ws, *uc, bezeichnung, fAuftragNr, [uc] { return uc->ErzeugeFertigungsAuftrag(Y_ID(0)); });
}

int RunCreateCommand(const HostContext& ctx)
{
    HostArgs args;
    if (const int rc = ParseCommandArgs(ctx, {{"--document", "NR"}, {"--kind", "KIND"}, {"--positions", "ID,ID,..."},
                                              {"--description", "TEXT"}, {"--batch", "NR,NR,..."}, {"--batch-free"},
                                              {"--split", "RULESET"}, {"--documents", "NR,NR,..."}},
                                        args, 0, 0);
        rc >= 0)
        return rc;
    const std::string* document = args.Value("--document");
    const std::string* positions = args.Value("--positions");
    // Either option alone leads in here, so that one without the other is answered with the usage
    // error instead of being ignored.
    if (args.Has("--split") || args.Has("--documents")) {
        if (!args.Has("--split") || !args.Has("--documents") || document || positions || args.Has("--batch") ||
            args.Has("--batch-free"))
            return HostUsageError(ctx, "--split RULESET goes with --documents NR,... alone");
        HostWorkspace host;
        if (!host.OpenAndStart(ctx.db)) return 1;
        return CreateSplit(host.WorkSpace(), *args.Value("--split"), *args.Value("--documents"));
    }
    if (args.Has("--batch") || args.Has("--batch-free")) {
        if (document || positions || args.Has("--kind") || args.Has("--description") ||
            (args.Has("--batch") && args.Has("--batch-free")))
            return HostUsageError(ctx, "--batch and --batch-free go alone");
        HostWorkspace host;
        if (!host.OpenAndStart(ctx.db)) return 1;
        // With --batch-free there is no value, and the null pointer tells CreateBatch to pick the
        // documents that have free positions.
        return CreateBatch(host.WorkSpace(), args.Value("--batch"));
    }
    // True when both are given and when neither is, so exactly one of them remains below.
    if (!document == !positions) return HostUsageError(ctx, "give either --document or --positions");
    if (document && document->empty()) return HostUsageError(ctx, "--document needs a document number");
    if (positions && args.Has("--kind")) return HostUsageError(ctx, "--kind goes with --document");
    Y_Yid_Array positionIds;
    if (positions && !ParseIds(*positions, positionIds))
        return HostUsageError(ctx, "'" + *positions + "' is no list of position ids");
    const Y_LStringW bezeichnung = args.Has("--description") ? Y_LStringW(*args.Value("--description")) : Y_LStringW();
    if (bezeichnung.GetLength() > Y_DorvFertigungsAuftrag::GetBezeichnungLength()) {
        HostError("the description has %d characters; an order's takes at most %d", bezeichnung.GetLength(),
                  Y_DorvFertigungsAuftrag::GetBezeichnungLength());
        return 2;
    }
    // Opened only now, so faulty arguments end the command without touching the database.
    HostWorkspace host;
    if (!host.OpenAndStart(ctx.db)) return 1;
    Y_LStringW fAuftragNr;
    const Y_LStringW kind = args.Has("--kind") ? Y_LStringW(*args.Value("--kind")) : Y_LStringW();
    const bool created = document ? CreateOrderFromDocument(host.WorkSpace(), *document, kind, bezeichnung, fAuftragNr)
                                  : CreateOrderFromPositions(host.WorkSpace(), positionIds, bezeichnung, fAuftragNr);
    if (!created) return 1;
    std::printf("%s\n", fAuftragNr.c_str());
    return 0;
}

// Reads ids separated by commas and stops at the first piece that is not one. Ids read before that
// stay in the list, so on false the caller must not use it. An empty text still makes one pass
// with an empty piece.
bool ParseIds(const std::string& text, Y_Yid_Array& ids)
{
    std::size_t from = 0;
    while (from <= text.size()) {
        const std::size_t comma = std::min(text.find(',', from), text.size());
        Y_ID id;
        if (!Y_ID::FromString(Y_LStringW(text.substr(from, comma - from)), id)) return false;
        ids.Add(id);
        from = comma + 1;
    }
    return ids.GetSize() > 0;
}
