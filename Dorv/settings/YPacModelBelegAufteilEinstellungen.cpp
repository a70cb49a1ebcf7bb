/*
 * Edits a private copy of a rule set for a dialog and hands it on only when a save is asked for.
 * SetAufteilungsVorschrift fills the copy; the list rows, edits and moves then work on that one
 * member. Insert and update let a rule in only after its field keys have been found in the
 * definition that the derived class supplies. The use case receives the result through
 * SaveBelegAufteilEinstellungen.
 */
#include "Dorv/settings/YPacModelBelegAufteilEinstellungen.h"

#include "Dorv/settings/YUcBelegAufteilEinstellungen.h"

Y_Pac_Model_BelegAufteilEinstellungen::Y_Pac_Model_BelegAufteilEinstellungen(Y_Uc_BelegAufteilEinstellungen* useCase)
    : Y_Pac_Model_DorvBasis(useCase), m_uc(useCase)
{
}

Y_Pac_Model_BelegAufteilEinstellungen::~Y_Pac_Model_BelegAufteilEinstellungen() = default;

bool Y_Pac_Model_BelegAufteilEinstellungen::SetAufteilungsVorschrift(const Y_BelegAufteilungsVorschrift& vorschrift)
{
    // Assigning replaces the whole working copy, number range and reset flag included, so edits
    // not yet saved are lost.
    m_vorschrift = vorschrift;
    return true;
}

void Y_Pac_Model_BelegAufteilEinstellungen::GetAufteilungsRegelDisplayables(Y_ListViewColumnDefArray& columns) const
{
    columns.Add("KURZBEZEICHNUNG", 100, 0);
    columns.Add("BEZEICHNUNG", 220, 0);
    columns.Add("KENNUNG", 60, 0);
}

bool Y_Pac_Model_BelegAufteilEinstellungen::GetAufteilungsRegelListe(Y_ListItemList& list) const
{
    list.RemoveAll();
    for (const Y_AufteilungsRegel& regel : m_vorschrift) {
        // The key stands for the first column; texts 1 and 2 follow the column order set in
        // GetAufteilungsRegelDisplayables, so both must change together.
        auto item = std::make_unique<Y_ListItem>(regel.GetKey());
        item->SetData(regel.GetYid());
        item->SetText(1, regel.GetBezeichnung());
        item->SetText(2, regel.GetKennung());
        list.AddTail(std::move(item));
    }
    return true;
}

bool Y_Pac_Model_BelegAufteilEinstellungen::CheckAufteilungsRegel(const Y_AufteilungsRegel& regel) const
{
    std::vector<Y_LStringW> keys;
    const Y_QueryObject& filter = regel.GetFilterQueryObject();
    for (int i = 0; i < filter.GetEntryCount(); ++i) keys.push_back(filter.GetEntry(i)->GetFieldKey());
    for (const Y_SortObject* sort : {&regel.GetGruppierungSortObject(), &regel.GetSortObject()})
        for (const Y_SortEntry& entry : sort->GetEntries()) keys.push_back(entry.fieldKey);
    // The definition is asked for only when the rule names a field, so a rule without filter,
    // grouping and sort passes even where there is no definition. With keys but no definition, the
    // first key is refused.
    const Y_FieldContainerDef* def = keys.empty() ? nullptr : GetFieldContainerDefAufteilung();
    for (const Y_LStringW& key : keys) {
        // A rule that names a field the objects lack would fail every split run that reaches it.
        if (!key.IsEmpty() && def && def->FindFieldByPath(key)) continue;
        Y_Error error;
        error.AddTailErrKey(KeyUnknownField, {regel.GetKey(), key});
        YGetActiveErrorHandler()->ReportError(error);
        return false;
    }
    return true;
}

bool Y_Pac_Model_BelegAufteilEinstellungen::InsertAufteilungsRegel(const Y_AufteilungsRegel& regel)
{
    return CheckAufteilungsRegel(regel) && m_vorschrift.InsertAufteilungsRegel(regel);
}

bool Y_Pac_Model_BelegAufteilEinstellungen::UpdateAufteilungsRegel(const Y_AufteilungsRegel& regel)
{
    return CheckAufteilungsRegel(regel) && m_vorschrift.UpdateAufteilungsRegel(regel);
}

bool Y_Pac_Model_BelegAufteilEinstellungen::DeleteAufteilungsRegel(const Y_ID& id)
{
    return m_vorschrift.DeleteAufteilungsRegel(id);
}

bool Y_Pac_Model_BelegAufteilEinstellungen::MoveUpAufteilungsRegel(int& index)
{
    const int count = m_vorschrift.GetCountRegeln();
    // With three rules, index 2 swaps with 1, while index 0 has no upper neighbour and is refused.
    if (count < 2 || index < 1 || index >= count) return false;
    return m_vorschrift.SwapElements(index - 1, index);
}

bool Y_Pac_Model_BelegAufteilEinstellungen::MoveDownAufteilungsRegel(int& index)
{
    const int count = m_vorschrift.GetCountRegeln();
    // An empty set gives a limit of -1, so index 0 is refused there as well.
    if (index < 0 || index >= count - 1) return false;
    return m_vorschrift.SwapElements(index, index + 1);
}

bool Y_Pac_Model_BelegAufteilEinstellungen::GetNummernkreisListe(Y_ListItemList& list) const
{
    if (!m_uc) return false;
    list.RemoveAll();
    const Y_AtNummernkreisDokumentArt kind(m_uc->GetBelegArtForAufteilung());
    // On failure the list comes back without the head entry, its former entries already removed.
    if (!YGetNummernkreisServer()->GetItemListItemsByDokumentArt(list, kind.Get())) return false;
    const char* own = kind.IstBaFertigungsAufteilung() ? "BETRIEBSAUFTRAG" : "DORV_FERTIGUNGSAUFTRAG";
    auto head = std::make_unique<Y_ListItem>("<" + YGetResource()->GetText(own) + ">");
    head->SetData(Y_ID(0));
    list.AddHead(std::move(head));
    return true;
}

bool Y_Pac_Model_BelegAufteilEinstellungen::SaveBelegAufteilEinstellungen()
{
    return m_uc && m_uc->SpeichereBelegAufteilEinstellungen(m_vorschrift);
}
