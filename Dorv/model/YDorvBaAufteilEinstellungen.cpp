/*
 * Supplies the start values and the factory methods for the works order split settings; blob and
 * exchange handling come from the base class.
 */
#include "Dorv/model/YDorvBaAufteilEinstellungen.h"

Y_DorvBaAufteilEinstellungen::Y_DorvBaAufteilEinstellungen(const Y_ID& id, IWorkSpace* workSpace)
    : Y_DorvAufteilEinstellungenBasis(id, workSpace)
{
    SetEmpty();
    SetClassNameKey(ClassNameKey());
}

void Y_DorvBaAufteilEinstellungen::SetzeStartWerte()
{
    SetItemKey("BAAT");
    SetLangBezeichnung("Betriebsauftragsaufteilungen");
    ResetDoNotCare();
    SetFilled();
}

std::unique_ptr<IStorable> Y_DorvBaAufteilEinstellungen::Clone(IWorkSpace* workSpace) const
{
    // Creates a new record in the given workspace; key, texts and rule set are not copied from
    // this one.
    return std::make_unique<Y_DorvBaAufteilEinstellungen>(workSpace);
}

std::unique_ptr<IStorableSequenz> Y_DorvBaAufteilEinstellungen::CloneList(IWorkSpace* workSpace) const
{
    return std::make_unique<Y_DorvBaAufteilEinstellungenListe>(workSpace);
}
