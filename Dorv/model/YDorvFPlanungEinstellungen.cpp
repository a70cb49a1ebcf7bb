/*
 * Holds a list of planning columns in one stored record and carries it in and out of the database
 * blob and the exchange item. Both readers fill a list of their own first and move it into the
 * record at the end, so a failed read does not leave half a list behind.
 */
#include "Dorv/model/YDorvFPlanungEinstellungen.h"

Y_DorvFPlanungEinstellungen::Y_DorvFPlanungEinstellungen(const Y_ID& id, IWorkSpace* workSpace)
    : Y_DorvStammdaten(id, workSpace)
{
    SetEmpty();
    SetClassNameKey(ClassNameKey());
}

void Y_DorvFPlanungEinstellungen::SetFPlanungListe(const Y_DorvFPlanungListe* liste)
{
    if (!liste) return;
    m_liste.RemoveAll();
    for (int i = 0; i < liste->Anzahl(); ++i)
        if (const Y_DorvFPlanung* def = liste->GetElementByIdx(i)) m_liste.AddTail(def->CreateCopy());
    SetFilled();
}

void Y_DorvFPlanungEinstellungen::SetzeFPlanungEinstellungenStartWerte()
{
    SetItemKey("FPL");
    SetLangBezeichnung("Fertigungsplanung");
    ResetDoNotCare();
    SetFilled();
}

std::unique_ptr<IStorable> Y_DorvFPlanungEinstellungen::Clone(IWorkSpace* workSpace) const
{
    // The new record shares the type, not the content: this record's columns are not passed on.
    return std::make_unique<Y_DorvFPlanungEinstellungen>(workSpace);
}

std::unique_ptr<IStorableSequenz> Y_DorvFPlanungEinstellungen::CloneList(IWorkSpace* workSpace) const
{
    return std::make_unique<Y_DorvFPlanungEinstellungenListe>(workSpace);
}

// ---- blob ----

int Y_DorvFPlanungEinstellungen::GetArchiveSizeBlob(Y_ArchiveInfo* info) const { return m_liste.ArchiveSize(info) + 1; }

// The version byte goes ahead of the list and is the + 1 in GetArchiveSizeBlob, so a change to
// this layout has to be made in both places.
void Y_DorvFPlanungEinstellungen::StoreDataToBlob(X_Blob& blob) const
{
    Y_Archive* ar = blob.GetArchive().get();
    if (!ar) return;
    ar->StoreUByte(BlobVersion);
    m_liste.StoreToArchive(*ar, nullptr);
}

bool Y_DorvFPlanungEinstellungen::LoadDataFromBlob(const X_Blob& blob)
{
    SetEmpty();
    Y_DorvFPlanungListe liste;
    const BlobRead r = ReadBlob(blob, StaticClassName(), __LINE__, BlobVersion, BlobVersion,
                                [&](Y_Archive& ar, int) { return liste.LoadFromArchive(ar, nullptr); });
    // An absent blob counts as success with nothing loaded, while a blob that is there but cannot
    // be read gives false. Neither case reaches SetFilled.
    if (r != BlobRead::Read) return r == BlobRead::Absent;
    m_liste = std::move(liste);
    SetFilled();
    return true;
}

// ---- exchange ----

bool Y_DorvFPlanungEinstellungen::ToExchangeItem(Y_ExchangeItem* item, Y_ExchangeContainerInfo* info) const
{
    return WritePayloadItem(item, Y_LStringW(),
                            [&](Y_ExchangeItemClass& node) { return m_liste.ToExchangeItem(&node, info); });
}

bool Y_DorvFPlanungEinstellungen::FromExchangeItem(const Y_ExchangeItem* item, Y_ExchangeContainerInfo* info)
{
    Y_DorvFPlanungListe liste;
    return ReadPayloadItem(
        item, Y_LStringW(), __LINE__, [&](const Y_ExchangeItemClass& node) { return liste.FromExchangeItem(&node, info); },
        [&] { m_liste = std::move(liste); });
}
