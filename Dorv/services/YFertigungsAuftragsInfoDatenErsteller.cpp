/*
 * Turns one production order into header values of a reply item, with two shapes chosen by an
 * option flag. CreateServiceData hands the creator to the base's common run as visitor, and the
 * order's visit comes back in VisitFertigungsAuftrag, where the writing happens. Identity, editor,
 * dates and production start come first for both shapes; then the flagged requester gets status
 * values, while others get addresses, contacts and the planned dates that are set.
 */
#include "Dorv/services/YFertigungsAuftragsInfoDatenErsteller.h"

#include "Dorv/model/YDorvFertigungsAuftrag.h"

Y_FertigungsAuftragsInfoDatenErsteller::Y_FertigungsAuftragsInfoDatenErsteller(const int& options,
                                                                               Y_ExchangeItemClass* target,
                                                                               IWorkerThread* thread)
    : Y_DorvServiceDatenErstellerBasis(options, target, thread)
{
    AddVersionEntry();
}

Y_FertigungsAuftragsInfoDatenErsteller::Y_FertigungsAuftragsInfoDatenErsteller(const int& options,
                                                                               IWorkerThread* thread)
    : Y_DorvServiceDatenErstellerBasis(options, thread)
{
    // The order matters: AddVersionEntry writes nothing while the target is still null.
    SetOwnedTarget(std::make_unique<Y_ExchangeItemClass>(TargetName));
    AddVersionEntry();
}

bool Y_FertigungsAuftragsInfoDatenErsteller::CreateServiceData(const Y_DorvFertigungsAuftrag* fAuftrag)
{
    return RunServiceData(fAuftrag, this, DataName, LogKey);
}

bool Y_FertigungsAuftragsInfoDatenErsteller::IsNupaRequester() const
{
    // The flag is one bit among others: options 17 (16 + 1) still count as this requester, options
    // 1 do not.
    return GetOptions().IsSet(OptionNupaRequester);
}

// This creator writes orders only; the other two visits answer true so that they do not count as
// failures.
bool Y_FertigungsAuftragsInfoDatenErsteller::VisitFertigungsBeleg(const Y_DorvFertigungsBeleg*) { return true; }

bool Y_FertigungsAuftragsInfoDatenErsteller::VisitFertigungsPosition(const Y_DorvFertigungsPosition*) { return true; }

bool Y_FertigungsAuftragsInfoDatenErsteller::VisitFertigungsAuftrag(const Y_DorvFertigungsAuftrag* fAuftrag)
{
    Y_ExchangeItemClass* target = GetTarget();
    if (!fAuftrag || !target) return false;
    target->AddValue("belegid", fAuftrag->GetYid());
    target->AddStringValue("fertigungsnummer", fAuftrag->GetFAuftragNr());
    target->AddStringValue("bezeichnung", fAuftrag->GetBezeichnung());
    target->AddStringValue("gp_nr", fAuftrag->GetBelegGPIdentNr());
    target->AddStringValue("lastbearbeiter_shortname", fAuftrag->GetModUserKey());
    target->AddStringValue("lastbearbeiter_name", fAuftrag->GetModUserName());
    // Only the day of the last change is passed on. The null test comes first so that Get is
    // called only on a timestamp that is set.
    target->AddValue("aenderungsdatum",
                     fAuftrag->GetTimestamp().IsNull() ? X_Date() : X_Date(fAuftrag->GetTimestamp().Get().GetDate()));
    target->AddValue("erfassungsdatum", X_Date(fAuftrag->GetErfassungsDatum()));

    // A date item for one date of the order with the text that belongs to it.
    auto termin = [this, target](const Y_Date& datum, const Y_LStringW& text, const char* name) {
        // The record lives only for this call and carries date and text into CreateTerminItem,
        // which adds no item and still answers true when the record has no date.
        Y_Termin record(datum);
        record.SetBemerkung(text);
        return CreateTerminItem(record, name, target);
    };
    const bool beginn = termin(fAuftrag->GetFertigungsBeginn(), fAuftrag->GetFertigungsText(), "fertigungsbeginn");

    // The short reply ends here, so addresses, contacts and the delivery and assembly dates are
    // not even read for this requester.
    if (IsNupaRequester()) {
        target->AddValue("druckdatum", X_Date(fAuftrag->GetDruckStatusDatum()));
        target->AddStringValue("druckstatus", fAuftrag->GetDruckStatus().GetT());
        target->AddValue("belegdatum", X_Date(fAuftrag->GetFAuftragStatusDatum()));
        target->AddStringValue("belegstatus", fAuftrag->GetFAuftragStatus().GetT());
        return true;
    }

    // Makes a fresh sequence per call, because CreateAnschriftItem takes ownership of it. Both
    // sequences bear the same name without clashing, as each goes into its own address item.
    auto kontakte = [fAuftrag](bool beleg) {
        auto sequence = std::make_unique<Y_ExchangeItemSequence>("itkontaktliste");
        if (beleg) fAuftrag->GetBelegItKontaktSequence(sequence.get(), nullptr);
        else fAuftrag->GetLieferItKontaktSequence(sequence.get(), nullptr);
        return sequence;
    };
    bool ok = beginn;
    // The call stands left of "&& ok" so that it runs even after an earlier failure. If the
    // production start gave false, both addresses are still written and the result stays false;
    // with the operands swapped, the rest of the reply would be skipped.
    ok = CreateAnschriftItem(fAuftrag->GetBelegAnschrift(), "beleganschrift", kontakte(true), target) && ok;
    ok = CreateAnschriftItem(fAuftrag->GetLieferAnschrift(), "lieferanschrift", kontakte(false), target) && ok;
    // A date that is not set is left out of the reply and leaves ok as it is; the same holds for
    // the three dates below.
    if (!fAuftrag->IsLieferDatumNull())
        ok = termin(fAuftrag->GetLieferDatum(), fAuftrag->GetLieferText(), "liefertermin") && ok;
    if (!fAuftrag->IsMontageBeginnNull())
        ok = termin(fAuftrag->GetMontageBeginn(), fAuftrag->GetMontageText(), "montagetermin") && ok;
    if (!fAuftrag->IsGlasLieferDatumNull())
        ok = termin(fAuftrag->GetGlasLieferDatum(), fAuftrag->GetGlasLieferText(), "liefertermin_glas") && ok;
    if (!fAuftrag->IsRolladenLieferDatumNull())
        ok = termin(fAuftrag->GetRolladenLieferDatum(), fAuftrag->GetRolladenLieferText(), "liefertermin_rolladen") && ok;
    return ok;
}
