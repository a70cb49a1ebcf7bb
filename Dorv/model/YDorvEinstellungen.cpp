/*
 * Holds two week counts and a path, and carries them through a blob and an exchange item. The
 * start values are the common fallback: a blob that cannot be read ends with them, and an import
 * begins with them and replaces what the item provides. HasToShowRestartHint compares the week
 * counts of two records.
 */
#include "Dorv/model/YDorvEinstellungen.h"

Y_DorvEinstellungen::Y_DorvEinstellungen(const Y_ID& id, IWorkSpace* workSpace) : Y_DorvStammdaten(id, workSpace)
{
    SetEmpty();
    SetClassNameKey(ClassNameKey());
}

void Y_DorvEinstellungen::SetzeDorvEinstellungenStartWerte()
{
    // Set here as well as in the id constructor, so that a record built from a workspace alone, as
    // in Clone, has the key too.
    SetClassNameKey(ClassNameKey());
    SetItemKey("STD");
    SetLangBezeichnung("DorvEinstellungen");
    ResetDoNotCare();
    m_treeAnzKwBC = 1;
    m_treeAnzKwAC = 1;
    m_extFertigungPfad.SetNull();
    SetFilled();
}

bool Y_DorvEinstellungen::HasToShowRestartHint(const Y_DorvEinstellungen* other) const
{
    // False for a null record. Counts of 1 and 1 against 1 and 2 give true, while a different path
    // alone does not.
    return other && (other->m_treeAnzKwAC != m_treeAnzKwAC || other->m_treeAnzKwBC != m_treeAnzKwBC);
}

std::unique_ptr<IStorable> Y_DorvEinstellungen::Clone(IWorkSpace* workSpace) const
{
    return std::make_unique<Y_DorvEinstellungen>(workSpace);
}

std::unique_ptr<IStorableSequenz> Y_DorvEinstellungen::CloneList(IWorkSpace* workSpace) const
{
    return std::make_unique<Y_DorvEinstellungenListe>(workSpace);
}

// ---- blob ----

int Y_DorvEinstellungen::GetArchiveSizeBlob(Y_ArchiveInfo*) const { return m_extFertigungPfad.GetArchiveSize() + 9; }

void Y_DorvEinstellungen::StoreDataToBlob(X_Blob& blob) const
{
    Y_Archive* ar = blob.GetArchive().get();
    if (!ar) return;
    // The version byte and the two 32-bit counts make up the 9 bytes that GetArchiveSizeBlob adds
    // to the size of the path.
    ar->StoreUByte(BlobVersion);
    m_extFertigungPfad.StoreToArchive(*ar);
    // The AC count goes before the BC count; LoadDataFromBlob relies on this order.
    ar->StoreInt32(m_treeAnzKwAC);
    ar->StoreInt32(m_treeAnzKwBC);
}

bool Y_DorvEinstellungen::LoadDataFromBlob(const X_Blob& blob)
{
    X_String path;
    // These defaults stay in force for payloads below version 2 and match the start values.
    std::int32_t after = 1, before = 1;
    const BlobRead r = ReadBlob(blob, StaticClassName(), __LINE__, 0, BlobVersion, [&](Y_Archive& ar, int version) {
        if (!path.LoadFromArchive(ar)) return false;
        // Older payloads carry no week counts.
        return version < 2 || (ar.LoadInt32(after) && ar.LoadInt32(before));
    });
    if (r != BlobRead::Read) {
        // Nothing readable: the record works with its start values.
        SetzeDorvEinstellungenStartWerte();
        // An absent blob is a success with start values. Other failures return false, but the
        // record has been given the start values as well.
        return r == BlobRead::Absent;
    }
    // Members are assigned only after the whole payload has been read, so a payload that breaks
    // off cannot leave a mixture.
    m_extFertigungPfad = path;
    m_treeAnzKwAC = after;
    m_treeAnzKwBC = before;
    SetFilled();
    return true;
}

// ---- exchange ----

bool Y_DorvEinstellungen::ToExchangeItem(Y_ExchangeItem* item, Y_ExchangeContainerInfo*) const
{
    Y_ExchangeItemClass* node = ExchangeClassOf(item, "ExchangeClass invalid!");
    if (!node) return false;
    // FromExchangeItem accepts versions 0 to 1, so raising this number means widening that range
    // too.
    node->AddVersionEntry(1);
    WriteExchangeHead(*node);
    node->AddInt32Value("einstellungen_tree_anz_kw_ac", m_treeAnzKwAC);
    node->AddInt32Value("einstellungen_tree_anz_kw_bc", m_treeAnzKwBC);
    node->AddStringValue("bezeichnung", GetLangBezeichnung());
    node->AddValue("exteingangpfad", m_extFertigungPfad);
    node->AddBoolValue("donotcare", IstModulDoNotCare());
    return true;
}

bool Y_DorvEinstellungen::FromExchangeItem(const Y_ExchangeItem* item, Y_ExchangeContainerInfo*)
{
    const Y_ExchangeItemClass* node = ExchangeClassOf(item, "ExchangeSequence invalid!");
    // A missing node or an unsuitable version returns before anything is changed, so the record
    // keeps its contents.
    if (!node || node->CheckVersionRange(0, 1, SourceFile(), __LINE__) < 0) return false;
    // Must precede the reads below: a value that is missing, null or of another kind then leaves
    // its start value, 1 for a week count and null for the path. It also marks the record as
    // filled.
    SetzeDorvEinstellungenStartWerte();
    ReadExchangeTexts(*node);
    if (const Y_ExchangeValue* v = node->GetItemValueNotNull("einstellungen_tree_anz_kw_ac"); v && v->HasKind(X_TypeKind::Int32))
        m_treeAnzKwAC = v->GetInt32Value();
    if (const Y_ExchangeValue* v = node->GetItemValueNotNull("einstellungen_tree_anz_kw_bc"); v && v->HasKind(X_TypeKind::Int32))
        m_treeAnzKwBC = v->GetInt32Value();
    if (const Y_ExchangeValue* v = node->GetItemValueNotNull("exteingangpfad"); v && v->HasKind(X_TypeKind::String))
        m_extFertigungPfad = v->GetStringValue();
    if (const Y_ExchangeValue* v = node->GetItemValueNotNull("donotcare"); v && v->HasKind(X_TypeKind::Bool))
        SetModulDoNotCare(v->GetBoolValue());
    return true;
}
