/*
 * Moves a settings record between its object, its database row and its exchange item. The table
 * definition, ToDataContainer, FromDataContainer and ClassNameColumn share one column order, so a
 * change to one has to be made in all. For a stored row, CreateObjectForRow reads the class-name
 * key and CreateObject picks the record class from it. The payload is left to derived classes
 * through the three virtual blob methods, with ReadBlob, WritePayloadItem and ReadPayloadItem as
 * the common frame around it, and the empty flag tells whether the record holds one.
 */
#include "Dorv/model/YDorvStammdaten.h"

#include "Dorv/model/YDorvBaAufteilEinstellungen.h"
#include "Dorv/model/YDorvEinstellungen.h"
#include "Dorv/model/YDorvFAufteilEinstellungen.h"
#include "Dorv/model/YDorvFPlanungEinstellungen.h"

namespace {

// Id, modification date and modifying user take positions 0 to 2, so the key is at 3. Inserting a
// column before it would make CreateObjectForRow look at the wrong value.
constexpr int ClassNameColumn = 3;   // DVE_CLASSNAME, counting from 0

void AllowNull(Y_ColumnDef* column)
{
    if (column) column->SetAllowsNull(true);
}

}  // namespace

// ---- table ----

std::unique_ptr<Y_DataContainerDef> Y_DorvStammdaten::CreateStaticDataContainerDef()
{
    auto def = std::make_unique<Y_DataContainerDef>(GetLockTableName(), Y_LStringW());
    def->SetVersionNumber(1);
    def->AddYidColumnPrimaryKey(GetColNameID());
    def->AddTimestampColumn(GetColNameModDate());
    def->AddYidColumn(GetColNameModUser());
    // The data columns take NULL: an empty record stores no payload, and rows of older databases
    // have no class-name key until the upgrade writes it.
    AllowNull(def->AddStringColumn(GetColNameClassName(), 20));
    AllowNull(def->AddStringColumn(GetColNameKey(), GetKeyLength()));
    AllowNull(def->AddStringColumn(GetColNameBezeichnung(), 50));
    AllowNull(def->AddIntColumn(GetColNameDoNotCare()));
    AllowNull(def->AddBlobColumn(GetColNameEinstellungBlob()));
    return def;
}

const Y_DataContainerDef* Y_DorvStammdaten::GetStaticDataContainerDef()
{
    // The definition is built on the first call and handed to the map, which owns it; later calls
    // find it there by table name.
    Y_DataContainerDefMap& map = GetGlobalDataContainerDefMap();
    if (const Y_DataContainerDef* def = map.GetDataContDef(GetLockTableName())) return def;
    return map.AddDataContDef(CreateStaticDataContainerDef());
}

// ---- rows ----

void Y_DorvStammdaten::ToDataContainer(Y_DataContainer* c) const
{
    if (!c) return;
    // CheckDataCont compares this name when the row is read back, so a row without it would be
    // ignored.
    c->SetTableName(GetLockTableName());
    // Values are added by position, without column names, so their order has to be that of the
    // table definition.
    c->Add(GetYid());
    c->Add(GetTimestamp());
    c->Add(GetModUser());
    c->Add(m_classNameKey);
    c->Add(m_key);
    c->Add(m_bezeichnung);
    c->Add(m_doNotCare);
    if (m_empty) {
        c->Add(X_Blob());
        return;
    }
    // The archive is created with the size the record class reports for its payload, then filled
    // by the same class; both calls are virtual.
    X_Blob blob(std::make_shared<Y_Archive>(GetArchiveSizeBlob(nullptr)));
    StoreDataToBlob(blob);
    c->Add(blob);
}

void Y_DorvStammdaten::FromDataContainer(Y_DataContainer* c)
{
    // A null container or a row of another table leaves the record as it was.
    if (!CheckDataCont(c)) return;
    // The values are taken one after another from the read position, which an earlier reader may
    // have moved.
    c->ResetReadPosition();
    X_Id id, modUser;
    X_DateTime modDate;
    X_Blob blob;
    c->Get(id);
    c->Get(modDate);
    c->Get(modUser);
    c->Get(m_classNameKey);
    c->Get(m_key);
    c->Get(m_bezeichnung);
    c->Get(m_doNotCare);
    c->Get(blob);
    SetYid(id);
    SetTimestamp(modDate);
    SetModUser(modUser);
    // Only the flag changes for a NULL blob. LoadDataFromBlob is not called, so payload values
    // held by a derived class stay as they were.
    if (blob.IsNull()) {
        m_empty = true;
        return;
    }
    // Cleared before the load, so that a SetEmpty made by an override while loading is not
    // overwritten.
    m_empty = false;
    LoadDataFromBlob(blob);
}

bool Y_DorvStammdaten::CheckDataCont(Y_DataContainer* c) const
{
    return c && c->GetTableName().Compare(GetLockTableName()) == 0;
}

// The copy goes through a row, so the backup takes just what would be stored: the columns and the
// payload. The result tells only whether a backup was given.
bool Y_DorvStammdaten::SaveData(IStorable* backup)
{
    if (!backup) return false;
    Y_DataContainer row;
    ToDataContainer(&row);
    backup->FromDataContainer(&row);
    return true;
}

// The reverse of SaveData: the backup's row overwrites this record's columns and its payload or
// empty flag.
bool Y_DorvStammdaten::RejectData(IStorable* backup)
{
    if (!backup) return false;
    Y_DataContainer row;
    backup->ToDataContainer(&row);
    FromDataContainer(&row);
    return true;
}

bool Y_DorvStammdaten::Reload()
{
    // Needs a workspace; the changed flag is required by the call but not passed on.
    IWorkSpace* ws = GetWorkSpace();
    bool changed = false;
    return ws && ws->ReloadObject(this, changed);
}

// ---- classes ----

std::unique_ptr<IStorable> Y_DorvStammdaten::Clone(IWorkSpace* workSpace) const
{
    // Gives a new, empty record in the workspace; none of this record's values are copied.
    return std::make_unique<Y_DorvStammdaten>(workSpace);
}

std::unique_ptr<IStorableSequenz> Y_DorvStammdaten::CloneList(IWorkSpace* workSpace) const
{
    return std::make_unique<Y_DorvStammdatenListe>(workSpace);
}

// Each record class needs its own branch here. A key without one is reported and gives null, so
// its rows yield no object.
std::unique_ptr<IStorable> Y_DorvStammdaten::CreateObject(IWorkSpace* workSpace, const Y_LStringW& key) const
{
    if (key.Compare(Y_DorvEinstellungen::ClassNameKey()) == 0) return std::make_unique<Y_DorvEinstellungen>(workSpace);
    if (key.Compare(Y_DorvFAufteilEinstellungen::ClassNameKey()) == 0)
        return std::make_unique<Y_DorvFAufteilEinstellungen>(workSpace);
    if (key.Compare(Y_DorvBaAufteilEinstellungen::ClassNameKey()) == 0)
        return std::make_unique<Y_DorvBaAufteilEinstellungen>(workSpace);
    if (key.Compare(Y_DorvFPlanungEinstellungen::ClassNameKey()) == 0)
        return std::make_unique<Y_DorvFPlanungEinstellungen>(workSpace);
    YGetActiveErrorHandler()->ReportText("CreateObject: unbekannter Objekttyp " + key);
    return nullptr;
}

std::unique_ptr<IStorable> Y_DorvStammdaten::CreateObjectForRow(IWorkSpace* workSpace, const Y_DataContainer& row) const
{
    // A row without class-name key (written before the column existed) becomes this record's class.
    const X_DataType* key = row.GetAt(ClassNameColumn);
    // Clone is virtual, so a derived class that overrides it decides what such a row becomes. A
    // key that is present but names no class does not end up here; CreateObject reports it.
    if (!key || key->IsNull() || key->GetKind() != X_TypeKind::String) return Clone(workSpace);
    return CreateObject(workSpace, key->ToString());
}

// ---- payload ----

void Y_DorvStammdaten::StoreDataToBlob(X_Blob&) const {}

// True because there is nothing to refuse; false is kept for a payload that was rejected.
bool Y_DorvStammdaten::LoadDataFromBlob(const X_Blob&) { return true; }

int Y_DorvStammdaten::GetArchiveSizeBlob(Y_ArchiveInfo*) const { return 0; }

Y_DorvStammdaten::BlobRead Y_DorvStammdaten::ReadBlob(const X_Blob& blob, const Y_LStringW& className, int line,
                                                      int lowest, int highest,
                                                      const std::function<bool(Y_Archive&, int)>& read)
{
    // Nothing is reported for a missing payload, so the caller can tell it from a refused one.
    if (blob.IsNull() || !blob.GetArchive() || blob.GetArchive()->GetSize() == 0) return BlobRead::Absent;
    // A copy of the bytes: the blob's archive is shared with the row it came from.
    Y_Archive archive(blob.GetBytes());
    Y_Error problems;
    bool ok = false;
    {
        // Whatever the readers report (a nested version they would read on from, say) refuses the payload.
        Y_ErrorHandlerCookie cookie(problems);
        std::uint8_t version = 0;
        // A payload not read to its end is not the one that was written.
        ok = archive.LoadVersionInRange(version, className, SourceFile(), line, lowest, highest) &&
             read(archive, version) && !archive.HasFailed() && archive.AtEnd();
    }
    // The cookie's scope has ended, so reports below go to the handler that was active before. A
    // read that succeeded but reported something still counts as refused.
    if (ok && problems.IsEmpty()) return BlobRead::Read;
    // A failure that reported nothing gets a general load error, so no refusal stays silent.
    if (problems.IsEmpty()) Y_Archive::ReportLoadError(className, SourceFile(), line);
    else YGetActiveErrorHandler()->ReportError(problems);
    return BlobRead::Refused;
}

// ---- exchange ----

Y_ExchangeItemClass* Y_DorvStammdaten::ExchangeClassOf(Y_ExchangeItem* item, const char* text)
{
    Y_ExchangeItemClass* node = item ? item->GetExchangeItemClass() : nullptr;
    if (!node) YGetActiveErrorHandler()->ReportText(text);
    return node;
}

const Y_ExchangeItemClass* Y_DorvStammdaten::ExchangeClassOf(const Y_ExchangeItem* item, const char* text)
{
    const Y_ExchangeItemClass* node = item ? item->GetExchangeItemClass() : nullptr;
    if (!node) YGetActiveErrorHandler()->ReportText(text);
    return node;
}

void Y_DorvStammdaten::WriteExchangeHead(Y_ExchangeItemClass& node) const
{
    node.AddValue("yid_einstellungen", GetYid());
    node.AddValue("einstellungen_key", m_key);
}

void Y_DorvStammdaten::ReadExchangeTexts(const Y_ExchangeItemClass& node)
{
    // A value that is absent, null or not a string leaves the member unchanged. The id written by
    // WriteExchangeHead is not taken over here.
    if (const Y_ExchangeValue* v = node.GetItemValueNotNull("einstellungen_key"); v && v->HasKind(X_TypeKind::String))
        m_key = v->GetStringValue();
    if (const Y_ExchangeValue* v = node.GetItemValueNotNull("bezeichnung"); v && v->HasKind(X_TypeKind::String))
        m_bezeichnung = v->GetStringValue();
}

bool Y_DorvStammdaten::WritePayloadItem(Y_ExchangeItem* item, const Y_LStringW& versionClass,
                                        const std::function<bool(Y_ExchangeItemClass&)>& write) const
{
    Y_ExchangeItemClass* node = ExchangeClassOf(item, "ExchangeClass invalid!");
    if (!node) return false;
    // Has to lie within the range that ReadPayloadItem accepts, which is 1 to 1.
    node->AddVersionEntry(1, versionClass);
    WriteExchangeHead(*node);
    node->AddValue("bezeichnung", m_bezeichnung);
    // When write fails, the version, id, key and description are already in the node, so the
    // caller should drop the item on false.
    return write(*node);
}

bool Y_DorvStammdaten::ReadPayloadItem(const Y_ExchangeItem* item, const Y_LStringW& versionClass, int line,
                                       const std::function<bool(const Y_ExchangeItemClass&)>& read,
                                       const std::function<void()>& adopt)
{
    const Y_ExchangeItemClass* node = ExchangeClassOf(item, "ExchangeSequence invalid!");
    if (!node) return false;
    const int version = versionClass.IsEmpty() ? node->CheckVersionRange(1, 1, SourceFile(), line)
                                               : node->CheckVersionRange(1, 1, versionClass, SourceFile(), line);
    // Both tests come before the first change to the record, and read gets no chance to run on a
    // version that was not accepted.
    if (version < 1 || !read(*node)) return false;
    SetEmpty();
    ResetDoNotCare();
    // The key comes from the virtual method, so the stored row later leads CreateObject back to
    // the derived class.
    SetClassNameKey(GetOwnClassNameKey());
    ReadExchangeTexts(*node);
    adopt();
    // Comes last, after adopt has moved the payload in, so the record counts as empty until it is
    // complete.
    SetFilled();
    return true;
}

// ---- lists ----

Y_DorvStammdatenListe::Y_DorvStammdatenListe(IWorkSpace* workSpace) : IStorableSequenz(workSpace)
{
    // The prototype gets no class-name key, unlike the one in Y_DorvStammdatenListeOf, so the list
    // is not tied to a single record class.
    SetPrototype(std::make_unique<Y_DorvStammdaten>(workSpace));
}
