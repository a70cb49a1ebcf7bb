/*
 * Supplies the start values, number-range key and empty clones of the rule set record for
 * splitting production orders.
 */
#include "Dorv/model/YDorvFAufteilEinstellungen.h"

Y_DorvFAufteilEinstellungen::Y_DorvFAufteilEinstellungen(const Y_ID& id, IWorkSpace* workSpace)
    : Y_DorvAufteilEinstellungenBasis(id, workSpace)
{
    SetEmpty();
    // Set after SetEmpty, so the key stands whatever the clearing resets.
    SetClassNameKey(ClassNameKey());
}

void Y_DorvFAufteilEinstellungen::SetzeFAufteilEinstellungenStartWerte()
{
    SetItemKey("FAT");
    SetLangBezeichnung("Fertigungsaufteilungen");
    ResetDoNotCare();
    SetFilled();
}

Y_LStringW Y_DorvFAufteilEinstellungen::GetNKreisKey(const Y_ID&) const { return GetVorschrift().GetKeyNummernKreis(); }

std::unique_ptr<IStorable> Y_DorvFAufteilEinstellungen::Clone(IWorkSpace* workSpace) const
{
    // Only the workspace is handed on; id, keys and rule set of this record are not.
    return std::make_unique<Y_DorvFAufteilEinstellungen>(workSpace);
}

std::unique_ptr<IStorableSequenz> Y_DorvFAufteilEinstellungen::CloneList(IWorkSpace* workSpace) const
{
    return std::make_unique<Y_DorvFAufteilEinstellungenListe>(workSpace);
}
