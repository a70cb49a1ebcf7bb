/*
 * Writes the head data of one production order into the target in a single pass, without branching
 * on options. CreateServiceData goes through the base's common run, and the order's visit returns
 * to VisitFertigungsAuftrag, which fills the item. The target may already hold values from the
 * caller, which matters for the order number.
 */
#include "Dorv/services/YFertigungsRueckMeldungDatenErsteller.h"

#include "Dorv/model/YDorvFertigungsAuftrag.h"

namespace {
// The content is the same for each requester, so there is no option to pass on.
constexpr int NoOptions = 0;
}

Y_FertigungsRueckMeldungDatenErsteller::Y_FertigungsRueckMeldungDatenErsteller(Y_ExchangeItemClass* target,
                                                                               IWorkerThread* thread)
    : Y_DorvServiceDatenErstellerBasis(NoOptions, target, thread)
{
    AddVersionEntry();
}

Y_FertigungsRueckMeldungDatenErsteller::Y_FertigungsRueckMeldungDatenErsteller(IWorkerThread* thread)
    : Y_DorvServiceDatenErstellerBasis(NoOptions, thread)
{
    // Has to precede the version entry, which needs a target to go into.
    SetOwnedTarget(std::make_unique<Y_ExchangeItemClass>(TargetName));
    AddVersionEntry();
}

bool Y_FertigungsRueckMeldungDatenErsteller::CreateServiceData(const Y_DorvFertigungsAuftrag* fAuftrag)
{
    return RunServiceData(fAuftrag, this, DataName, LogKey);
}

bool Y_FertigungsRueckMeldungDatenErsteller::VisitFertigungsBeleg(const Y_DorvFertigungsBeleg*) { return true; }

bool Y_FertigungsRueckMeldungDatenErsteller::VisitFertigungsPosition(const Y_DorvFertigungsPosition*) { return true; }

bool Y_FertigungsRueckMeldungDatenErsteller::VisitFertigungsAuftrag(const Y_DorvFertigungsAuftrag* fAuftrag)
{
    Y_ExchangeItemClass* target = GetTarget();
    if (!fAuftrag || !target) return false;
    target->AddValue("belegid", fAuftrag->GetYid());
    target->AddStringValue("gp_nr", fAuftrag->GetBelegGPIdentNr());
    // A caller that names the order itself (a deletion) keeps its number.
    target->AddItemIfNew(std::make_unique<Y_ExchangeValue>("fertigungsnummer", fAuftrag->GetFAuftragNr()));
    target->AddStringValue("bezeichnung", fAuftrag->GetBezeichnung());
    // Built by hand and not with CreateTerminItem, which would leave the item out when there is no
    // date. Here "fertigungsbeginn" is present in each reply, and it has no "end_datum".
    auto beginn = std::make_unique<Y_ExchangeItemClass>("fertigungsbeginn");
    beginn->AddValue("start_datum", X_Date(fAuftrag->GetFertigungsBeginn()));
    beginn->AddStringValue("termin_bemerkung", fAuftrag->GetFertigungsText());
    target->AddItem(std::move(beginn));
    target->AddStringValue("druckstatus", fAuftrag->GetDruckStatus().GetT());
    target->AddValue("druckdatum", X_Date(fAuftrag->GetDruckStatusDatum()));
    target->AddValue("erfassungsdatum", X_Date(fAuftrag->GetErfassungsDatum()));
    // None of the steps above reports a failure, so a run fails only for a missing order or target
    // or a requested stop.
    return true;
}
