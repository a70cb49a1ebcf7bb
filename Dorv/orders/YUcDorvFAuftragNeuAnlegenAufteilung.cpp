// Split runs: the positions of documents split over new orders by the production split rules.
#include "Dorv/model/YDorvFAufteilEinstellungen.h"
#include "Dorv/model/YDorvFertigungsPosition.h"
#include "Dorv/model/YDorvPositionFields.h"
#include "Dorv/orders/YDorvFAufteilungWorkerThread.h"
#include "Dorv/orders/YUcDorvFAuftragNeuAnlegen.h"
#include "Dorv/orders/YUcDorvFPositionAuswaehlen.h"
#include "Dorv/orders/YUcDorvNummernkreis.h"
#include "Dorv/orders/YUcDorvNummernkreisFAufteilung.h"
#include "Dorv/settings/YUcFAufteilEinstellungen.h"

namespace {

// A position as the rules' filters and sort keys ask it, with the position to split.
class PositionFields : public Y_DorvPositionFields {
public:
    // The same pointer goes to the base, which answers the rules' field queries, and into
    // m_position, so that a group of fields can be turned back into positions to order.
    explicit PositionFields(Y_DorvFertigungsPosition* position) : Y_DorvPositionFields(position), m_position(position) {}
    Y_DorvFertigungsPosition* Position() const { return m_position; }

private:
    Y_DorvFertigungsPosition* m_position;
};

// Takes a resource key and resolves it before sending. Text that is already resolved, such as a
// PositionLine, goes straight to StepMessage instead.
void Step(const char* key, const Y_StringParam_List& params = {})
{
    YGetActiveErrorHandler()->StepMessage(YGetResource()->GetText(key, params));
}

// "kind document, position" of a position, as the hint lines name it.
Y_LStringW PositionLine(const Y_DorvFertigungsPosition& p)
{
    // The document kind is itself used as a resource key, so the line shows its translated name
    // rather than the stored value.
    return YGetResource()->GetText("DORV_HINT_FERTIGUNGSPOSITION",
                                   {YGetResource()->GetText(p.GetBelegArt().Get()), p.GetBelegNr().Get(), p.GetPosNr().Get()});
}

// The current client's regional scheme; null when there is no client or it has none.
const Y_LStringW* RegionalSchema()
{
    // The result points at the client's own string, not at a copy, so it is fetched again where it
    // is needed and not kept.
    const Y_Mandant* mandant = YGetMandantenServer()->GetMandant();
    return mandant && !mandant->GetRegionalSchema().IsEmpty() ? &mandant->GetRegionalSchema() : nullptr;
}

}  // namespace

bool Y_Uc_DorvFAuftragNeuAnlegen::StartFertigungsAufteilung(Y_Yid_Array positionIds)
{
    Y_ErrorLogList logs;
    // The selection steps in only for an empty list. The ids are copied because the run refills
    // m_posSelection for every group and would otherwise overwrite its own input.
    const Y_Yid_Array ids = positionIds.IsEmpty() && !m_posSelection.IsEmpty() ? m_posSelection : positionIds;
    // Declared after logs and ids, so it is destroyed before the objects it was given.
    Y_DorvFAufteilungWorkerThread thread(ids, &logs, this);
    // The caller learns whether the run succeeded, not only that it was started.
    return RunWithProgress("PROCESS_FERTIGUNGSAUFTEILUNG", thread);
}

bool Y_Uc_DorvFAuftragNeuAnlegen::BelegeAufFertigungenAufteilen(const Y_Yid_Array& positionIds, Y_ErrorLogList* logs,
                                                                IWorkerThread* thread)
{
    // Emptied before the first check, so a refused run does not leave the orders of the previous
    // run in the list.
    m_aufteilungNrListe.RemoveAll();
    // Filters and sort keys compare values as the client's regional scheme formats them.
    if (!RegionalSchema()) {
        Y_Error error;
        error.AddTailErrKey("UXE_ERR_MANDANT_REGSCHEMA_MISSING_KEY");
        error.AddTailDetailError("no regionalschema");
        YGetActiveErrorHandler()->ReportError(error);
        return false;
    }
    Step("DORV_HINT_STARTEFAUFTEILUNG");
    std::vector<Y_DorvFertigungsPosition*> pool;
    bool headed = false;
    // Sorts the ids into the pool and the hint list. An id without a position is skipped silently.
    // With positions 1, 2 and 3, where only 2 lacks technical data, the pool becomes 1 and 3, and
    // the heading is followed by the line for 2.
    for (int i = 0; i < positionIds.GetSize(); ++i) {
        Y_DorvFertigungsPosition* p = GetFPosition(positionIds.GetAt(i));
        if (!p) continue;
        const Y_LStringW modul = p->GetTechnicKey().GetModulName();
        // An empty module name counts as the own module, and the comparison ignores case. The
        // technical data must be present as well.
        if ((modul.IsEmpty() || modul.EqualsNoCase("veltoro")) && !p->IstTechnikInfoNull()) {
            pool.push_back(p);
            continue;
        }
        if (!headed) Step("DORV_HINT_POSITIONEN_OHNE_TECHNIKINFO");
        headed = true;
        YGetActiveErrorHandler()->StepMessage(PositionLine(*p));
    }
    if (pool.empty()) {
        Y_Error error;
        error.AddTailErrKey("DORV_FAUFTEILUNG_ANZAHLPOS_NULL");
        YGetActiveErrorHandler()->ReportError(error);
        return false;
    }
    // The pool is passed by reference and comes back holding only what is left. The result is kept
    // until the leftovers are listed, because they are reported after a failed run too.
    const bool result = FertigungsAufteilung_Filtern(pool, logs, thread);
    if (!pool.empty()) {
        // What no rule took stays free; the planner is told which.
        Step("DORV_HINT_NICHT_AUFGETEILTE_POSITIONEN");
        for (const Y_DorvFertigungsPosition* p : pool) YGetActiveErrorHandler()->StepMessage(PositionLine(*p));
    }
    return result;
}

// Runs the rules in their order over one shared pool and creates an order for each group. On the
// early returns the positions stay untouched, so the caller lists all of them as not split.
bool Y_Uc_DorvFAuftragNeuAnlegen::FertigungsAufteilung_Filtern(std::vector<Y_DorvFertigungsPosition*>& positions,
                                                               Y_ErrorLogList*, IWorkerThread*)
{
    auto* settingsUc = FindUseCase<Y_Uc_FAufteilEinstellungen>();
    if (!settingsUc) return false;
    const Y_DorvFAufteilEinstellungen* settings = settingsUc->GibFAufteilEinstellungen(this);
    auto report = [](const char* key) {
        Y_Error error;
        error.AddTailErrKey(key);
        YGetActiveErrorHandler()->ReportError(error);
        return false;
    };
    if (!settings) return report("DORV_FAUFTEILUNG_NO_EINSTELLUNG");
    const Y_BelegAufteilungsVorschrift& vorschrift = settings->GetFAufteilungsVorschrift();
    if (vorschrift.GetCountRegeln() == 0) return report("DORV_FAUFTEILUNG_NO_AUFTEILUNG");

    std::vector<PositionFields> fields;
    fields.reserve(positions.size());
    for (Y_DorvFertigungsPosition* p : positions) fields.emplace_back(p);
    // Holds addresses of elements of fields, so fields must not grow or be reordered from here on.
    std::vector<PositionFields*> pool;
    for (PositionFields& f : fields) pool.push_back(&f);

    const Y_LStringW* schema = RegionalSchema();
    if (!schema) return false;
    const Y_SimpleFormatContext context(*schema);
    Y_FieldContainerInfo info = context.CreateFieldContainerInfo();
    // Lives outside the rule loop and is passed by reference, so the counter reset happens once
    // for the run and not once per rule.
    bool firstOfRun = true;
    bool ok = true;
    for (const Y_AufteilungsRegel& regel : vorschrift) {
        Step("DORV_HINT_FERTIGUNGSAUFTEILUNG", {regel.GetKey()});
        // Must be set before the groups are processed, since FertigungsAufteilung_Anlegen passes
        // it on when it draws a number from the rule set's range.
        m_fAufteilKennung = regel.GetKennung();
        std::vector<std::vector<PositionFields*>> groups;
        Y_Error why;
        // Each rule sees only what earlier rules left in the pool. If the first of five positions'
        // rules takes 1, 2 and 4 as groups {1, 4} and {2}, two orders follow and the next rule
        // chooses from 3 and 5.
        if (!regel.Aufteilen(pool, groups, GetWorkSpace() ? GetWorkSpace()->GetComparator() : nullptr, &why, &info)) {
            YGetActiveErrorHandler()->ReportError(why);
            ok = false;
            break;
        }
        for (const auto& group : groups) {
            // The selection is the input of ErzeugeFertigungsAuftrag, so it has to hold exactly
            // this group. A selection made before the run is lost.
            m_posSelection.RemoveAll();
            for (const PositionFields* f : group) m_posSelection.Add(f->Position()->GetYid().Get());
            if (!FertigungsAufteilung_Anlegen(settings, firstOfRun)) {
                ok = false;
                break;
            }
        }
        // The break above leaves only the group loop; this one stops the remaining rules.
        if (!ok) break;
    }
    positions.clear();
    for (const PositionFields* f : pool) positions.push_back(f->Position());
    return ok;
}

bool Y_Uc_DorvFAuftragNeuAnlegen::FertigungsAufteilung_Anlegen(const Y_DorvFAufteilEinstellungen* settings, bool& firstOfRun)
{
    if (!settings) return false;
    const Y_BelegAufteilungsVorschrift& vorschrift = settings->GetFAufteilungsVorschrift();
    // The id serves twice: it selects where the number is drawn, and ErzeugeFertigungsAuftrag
    // advances the range it names. Y_ID(0) stands for the order kind's range.
    const Y_ID rangeId = vorschrift.HasNummernKreis() ? vorschrift.GetNummernkreisID() : Y_ID(0);
    if (vorschrift.HasNummernKreis()) {
        auto* nk = FindUseCase<Y_Uc_DorvNummernkreis_FAufteilung>();
        if (!nk) return false;
        if (nk->SollNKNummerHochzaehlen(rangeId)) {
            // The reset comes before the draw, so the first order already gets a number from the
            // reset counter and later orders count on from there.
            if (firstOfRun && vorschrift.GetZaehlerReset()) nk->ResetNummernKreisZaehler(rangeId);
            m_fAuftragNr = nk->ReturnOrGenerateNextNr(rangeId, m_fAufteilKey, m_fAufteilKennung);
            firstOfRun = false;
        }
    } else {
        auto* nk = FindUseCase<Y_Uc_DorvNummernkreis>();
        // A kind whose range does not count up ends the run here, before an order is built.
        if (!nk || !nk->SollNKNummerHochzaehlen(m_fAuftragArt)) return false;
        m_fAuftragNr = nk->ReturnOrGenerateNextNr(m_fAuftragArt);
    }
    if (m_fAuftragNr.IsEmpty() || !ErzeugeFertigungsAuftrag(rangeId)) {
        firstOfRun = false;
        return false;
    }
    // Only the first position names the document. A group with positions of documents A10 and A11,
    // in that order, stored as F7, is listed as "A10|F7".
    Y_LStringW belegNr;
    if (const Y_DorvFertigungsPosition* first = m_posSelection.IsEmpty() ? nullptr : GetFPosition(m_posSelection.GetAt(0)))
        belegNr = first->GetBelegNr().Get();
    m_aufteilungNrListe.Add(belegNr + "|" + m_fAuftragNr);
    // The position chooser names the new order's positions as it lists them, in their ranks.
    auto* chooser = FindUseCase<Y_Uc_DorvFPositionAuswaehlen>();
    // The order is already stored at this point, so a missing chooser, or one that returns no
    // lines, only shortens the message and the result stays true.
    if (!chooser) {
        Step("DORV_HINT_FAUFTRAGANGELEGT", {m_fAuftragNr});
        return true;
    }
    Step("DORV_HINT_FAUFTRAGANGELEGT_POSITIONEN", {m_fAuftragNr});
    Y_String_Array lines;
    if (chooser->GetFAuftragPositionsStringArray(m_fAuftragNr, lines))
        for (int i = 0; i < lines.GetSize(); ++i) YGetActiveErrorHandler()->StepMessage(lines.GetAt(i));
    return true;
}
