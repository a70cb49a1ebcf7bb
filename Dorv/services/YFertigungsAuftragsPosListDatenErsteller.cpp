/*
 * Lists the positions of one production order in a sequence of the target, either one entry per
 * position or one per planning row. The order's visit reads the positions once, picks the way to
 * walk them and passes each to TreatPosition, which notes construction ids and lets the position
 * visit this creator again to write its entry. The two visits share member state: the sequence to
 * append to, whether planning rows are followed, and the count of the current row. These must be
 * set before a position is visited. After the walk the collected ids are added as two further
 * items.
 */
#include "Dorv/services/YFertigungsAuftragsPosListDatenErsteller.h"

#include "Dorv/model/YDorvFPlanungHelper.h"
#include "Dorv/model/YDorvFertigungsAuftrag.h"
#include "Dorv/model/YDorvFertigungsPosition.h"

namespace {
constexpr int NoOptions = 0;
constexpr const char* PositionsListe = "positionsliste";
constexpr int MaxPositionValues = 12;   // what a construction position writes
}  // namespace

Y_FertigungsAuftragsPosListDatenErsteller::Y_FertigungsAuftragsPosListDatenErsteller(Y_ExchangeItemClass* target,
                                                                                     IWorkerThread* thread)
    : Y_DorvServiceDatenErstellerBasis(NoOptions, target, thread)
{
    AddVersionEntry();
}

Y_FertigungsAuftragsPosListDatenErsteller::Y_FertigungsAuftragsPosListDatenErsteller(IWorkerThread* thread)
    : Y_DorvServiceDatenErstellerBasis(NoOptions, thread)
{
    SetOwnedTarget(std::make_unique<Y_ExchangeItemClass>(TargetName));
    AddVersionEntry();
}

bool Y_FertigungsAuftragsPosListDatenErsteller::CreateServiceData(const Y_DorvFertigungsAuftrag* fAuftrag)
{
    return RunServiceData(fAuftrag, this, DataName, LogKey);
}

bool Y_FertigungsAuftragsPosListDatenErsteller::VisitFertigungsBeleg(const Y_DorvFertigungsBeleg*) { return true; }

// The pointer kept by the order's visit comes first. Before that, the target is searched by name,
// so a position visited on its own can still be written if the target already carries the
// sequence.
Y_ExchangeItemSequence* Y_FertigungsAuftragsPosListDatenErsteller::GetPositionsListeItem() const
{
    if (m_positionsListe) return m_positionsListe;
    Y_ExchangeItem* item = GetTarget() ? GetTarget()->GetItem(PositionsListe) : nullptr;
    return item ? item->GetExchangeItemSequence() : nullptr;
}

// Searches from the front, once for each planning row: 20 rows over 50 positions cost at most 1000
// comparisons. Empty elements are passed over.
const Y_DorvFertigungsPosition* Y_FertigungsAuftragsPosListDatenErsteller::FindPositionById(
    const Y_DorvFertigungsPositionListe& liste, const Y_ID& id)
{
    for (int i = 0; i < liste.GetAnzahl(); ++i) {
        const Y_DorvFertigungsPosition* p = liste.GetElement(i);
        if (p && p->GetYid().Get() == id) return p;
    }
    return nullptr;
}

bool Y_FertigungsAuftragsPosListDatenErsteller::VisitFertigungsAuftrag(const Y_DorvFertigungsAuftrag* fAuftrag)
{
    Y_ExchangeItemClass* target = GetTarget();
    // The workspace is needed for the search below; testing it here means that a refused order
    // leaves no values in the target.
    if (!fAuftrag || !target || !fAuftrag->GetWorkSpace()) return false;
    target->AddValue("belegid", fAuftrag->GetYid());
    target->AddStringValue("fertigungsnummer", fAuftrag->GetFAuftragNr());
    // Added before the read, so a failed read leaves an empty sequence in the target. The target
    // owns it; the member only points to it for the visits that follow.
    m_positionsListe = target->AddSequence(PositionsListe);

    // All positions of the order in one read, by their rank in it.
    Y_DorvFertigungsPosition prototype(fAuftrag->GetWorkSpace());
    prototype.SetFAuftragId(fAuftrag->GetYid().Get());
    prototype.SetSortByFAuftragRang(true);
    std::unique_ptr<IStorableSequenz> found =
        fAuftrag->GetWorkSpace()->MultiFind(&prototype, Y_DorvFertigungsPosition::GetStdFetchSize(), false);
    // The list stays owned by found and ends with this method, so only ids are kept in members.
    // The cast gives null both for a missing result and for one of another type, and both end in
    // the same error.
    const auto* liste = dynamic_cast<const Y_DorvFertigungsPositionListe*>(found.get());
    if (!liste) {
        Error().AddTailErrKey(KeyPositionenNotRead);
        return false;
    }

    m_positionsListe->Reserve(liste->GetEstimatedAnzahl());
    // State of an earlier run is cleared, so its ids do not show up in this order's items.
    m_konstruktionBelegIds.RemoveAll();
    m_konstruktionPositionIds.RemoveAll();
    m_currentCount = 0;
    bool result = true;
    const Y_DorvFPlanungHelperRowListe* rows = fAuftrag->HasFPlanungListe() ? fAuftrag->GetFPlanungListe() : nullptr;
    // Without planning rows the order is listed as without the option.
    m_followsRows = m_byFPlanung && rows && rows->Anzahl() > 0;
    if (m_followsRows) {
        for (int i = 0; i < rows->Anzahl(); ++i) {
            if (HasToAbort()) {
                result = false;
                break;
            }
            const Y_DorvFPlanungHelper_Row* row = rows->GetElementByIdx(i);
            // A row whose position has left the order is not listed.
            const Y_DorvFertigungsPosition* position = row ? FindPositionById(*liste, row->GetIdFPosition()) : nullptr;
            if (!position) continue;
            // Must be set before TreatPosition, whose visit reads it. A position of 5 pieces
            // planned in two rows of 3 and 2 gives two entries, with 3 and 2, and not one with 5.
            m_currentCount = row->GetFPAnzahl();
            if (!TreatPosition(*position)) {
                result = false;
                break;
            }
        }
    } else {
        for (int i = 0; i < liste->GetEstimatedAnzahl(); ++i) {
            const Y_DorvFertigungsPosition* position = liste->GetElement(i);
            // An index without a position is skipped and is no failure.
            if (!position) continue;
            if (HasToAbort()) {
                result = false;
                break;
            }
            // The first position that cannot be written ends the walk; entries written before it
            // stay in the sequence.
            if (!TreatPosition(*position)) {
                result = false;
                break;
            }
        }
    }

    // Also reached after an abort or a failed position, so both id items are present once the
    // positions were read, holding what was noted up to the stop.
    auto belege = std::make_unique<Y_ExchangeItemClass>("ypm_info_belege");
    m_konstruktionBelegIds.ToExchangeItem(belege.get());
    target->AddItem(std::move(belege));
    auto positionen = std::make_unique<Y_ExchangeItemClass>("ypm_info_positionen");
    m_konstruktionPositionIds.ToExchangeItem(positionen.get());
    target->AddItem(std::move(positionen));
    return result;
}

bool Y_FertigungsAuftragsPosListDatenErsteller::TreatPosition(const Y_DorvFertigungsPosition& position)
{
    // Noted before the visit, so a position that then fails to write itself is still named. Null
    // ids are left out.
    if (position.IsKonstruktionsPosition()) {
        if (!position.GetBelegId().IsNull()) m_konstruktionBelegIds.Add(position.GetBelegId().Get());
        if (!position.GetLovPosId().IsNull()) m_konstruktionPositionIds.Add(position.GetLovPosId().Get());
    }
    // Leads back into VisitFertigungsPosition of this creator, which appends the entry.
    if (position.Visit(this)) return true;
    // The detail names the position by document number, document type and position number: 4711,
    // AB and 3 give "4711|AB|3".
    Error().AddTailErrKey(KeyPositionNotWritten, {position.GetBelegNr().Get() + "|" + position.GetBelegArt().Get() + "|" +
                                                  position.GetPosNr().Get()});
    return false;
}

bool Y_FertigungsAuftragsPosListDatenErsteller::VisitFertigungsPosition(const Y_DorvFertigungsPosition* position)
{
    Y_ExchangeItemSequence* liste = GetPositionsListeItem();
    if (!position || !liste) return false;
    auto item = std::make_unique<Y_ExchangeItemClass>("position");
    // Eight values up to "anzahl" and three for module and type make 11; "modulname" is the
    // twelfth, for construction positions only. Adjust the constant when a value is added.
    item->Reserve(MaxPositionValues);
    // This is the id that also goes into "ypm_info_positionen"; planning rows are matched by
    // GetYid instead.
    item->AddValue("posid", position->GetLovPosId());
    // Here "belegnr" is the production order's number; the number of the position's own document
    // follows as "urbelegnr".
    item->AddValue("belegnr", position->GetFAuftragNr());
    item->AddValue("posnummer", position->GetPosNr());
    item->AddValue("urbelegnr", position->GetBelegNr());
    item->AddValue("auftragnr", position->GetUrAuftragNr());
    item->AddValue("belegart", position->GetBelegArt());
    item->AddValue("lfdnr", position->GetFAuftragRang());
    // The planned count of the row when rows are followed, otherwise the position's own piece
    // count. The wrapper gives both branches a common type.
    item->AddValue("anzahl", m_followsRows ? X_Int32(m_currentCount) : position->GetStueck());
    const Y_TechnikModulKey& key = position->GetTechnicKey();
    item->AddStringValue("modulsektion", key.GetSection());
    item->AddStringValue("modulclass", key.GetClass());
    item->AddValue("postype", position->GetPosType());
    if (position->IsKonstruktionsPosition()) item->AddStringValue("modulname", key.GetModulName());
    liste->AddItem(std::move(item));
    return true;
}
