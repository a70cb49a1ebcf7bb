/*
 * Keeps named pairs of a query object and a search pattern in the pattern store, and moves the
 * same pairs through archives for export and import. Both paths go through one entry type that
 * holds the query object decoded but the pattern only as its class name and raw bytes. Those bytes
 * are decoded when a caller supplies a pattern of the same class. Loading fills locals or takes a
 * snapshot first, and the caller's query object is written only once the pattern has loaded, so a
 * refused entry does not leave a half-changed pair.
 */
#include "yaf/YQueryObjectListe.h"

#include "yrl/YError.h"

namespace {

constexpr const char* SourceFile = "platform/yaf/YQueryObjectListe.cpp";

// Goes to whichever handler is active at the call, so a report made while a Y_ErrorHandlerCookie
// is in scope is collected by it.
void Report(const Y_LStringW& key, std::vector<Y_LStringW> params = {})
{
    Y_Error e;
    e.AddTailErrKey(key, std::move(params));
    YGetActiveErrorHandler()->ReportError(e);
}

}  // namespace

// One saved entry as the pattern store keeps it: the query object and the pattern's archive.
class Y_QueryObjectListe::Stored : public ISearchPattern {
    Y_DECLARE_CLASSNAME(Y_QueryObjectListeEntry)
public:
    Y_LStringW GetModulname() const override { return {}; }
    void Reset() override
    {
        query.RemoveAllEntries();
        query.SetName({});
        listName.Empty();
        patternClass.Empty();
        patternBytes.clear();
    }
    int GetArchiveSize() const override
    {
        // The sum has to follow StoreToArchive field by field; a field added there must be counted
        // here too. The pattern part is 4 plus its bytes, so 10 bytes count as 14.
        return 1 + Y_Archive::StringSize(listName) + Y_Archive::StringSize(GetName()) + query.ArchiveSize() +
               Y_Archive::StringSize(patternClass) + 4 + static_cast<int>(patternBytes.size());
    }
    bool StoreToArchive(Y_Archive& ar, Y_ArchiveInfo* info = nullptr) const override
    {
        ar.StoreUByte(Version);
        ar.StoreString(listName);
        ar.StoreString(GetName());
        if (!query.StoreToArchive(ar, info)) return false;
        ar.StoreString(patternClass);
        ar.StoreBytes(patternBytes);
        return true;
    }
    bool LoadFromArchive(Y_Archive& ar, Y_ArchiveInfo* info = nullptr) override
    {
        std::uint8_t version = 0;
        if (!ar.LoadUByte(version)) return Failed(ar);
        if (version != Version) {
            Report(KeyVersion, {Y_LStringW::FromInt(version), Y_LStringW::FromInt(Version)});
            ar.SetFailed();
            return false;
        }
        // Everything is read into locals and assigned only after the last read succeeded, so a
        // short archive leaves this entry as it was.
        Y_LStringW list, name, cls;
        Y_QueryObject q;
        std::vector<std::uint8_t> bytes;
        if (!ar.LoadString(list) || !ar.LoadString(name) || !q.LoadFromArchive(ar, info) || !ar.LoadString(cls) ||
            !ar.LoadBytes(bytes) || ar.HasFailed())
            return Failed(ar);
        listName = list;
        SetName(name);
        query.CopyFrom(q);
        patternClass = cls;
        patternBytes = std::move(bytes);
        return true;
    }

    Y_QueryObject query;
    Y_LStringW listName;
    Y_LStringW patternClass;
    // Kept undecoded, because the entry has no pattern object of its own to load them into.
    std::vector<std::uint8_t> patternBytes;

private:
    static bool Failed(Y_Archive& ar)
    {
        ar.SetFailed();
        Y_Archive::ReportLoadError(StaticClassName(), SourceFile, __LINE__);
        return false;
    }
};

// The entries in the store of saved patterns, under a key of their own.
class Y_QueryObjectListe::Store : public ISqlSearchPatternListe {
    Y_DECLARE_CLASSNAME(Y_QueryObjectListeStore)
public:
    // The list name is part of the key, so lists do not mix: "FA" gives "queryobjects:FA".
    Store(IDataBase* db, const Y_LStringW& listName) : ISqlSearchPatternListe(db), m_key("queryobjects:" + listName) {}
    Y_LStringW GetModulname() const override { return m_modul; }
    Y_LStringW GetUserDataKey() const override { return m_key; }
    std::unique_ptr<ISearchPattern> CreatePattern() const override { return std::make_unique<Stored>(); }
    // Null when GetAt yields nothing or an object that is not a Stored.
    const Stored* Find(const Y_LStringW& name) const { return dynamic_cast<const Stored*>(GetAt(name)); }

    Y_LStringW m_modul;

private:
    Y_LStringW m_key;
};

// m_store is declared before m_listName and therefore initialised first, so the store is built
// from the parameter, not from the member.
Y_QueryObjectListe::Y_QueryObjectListe(IDataBase* db, const Y_LStringW& listName)
    : m_store(std::make_unique<Store>(db, listName)), m_listName(listName)
{
}

// Defined here because unique_ptr needs the complete Store type to delete it.
Y_QueryObjectListe::~Y_QueryObjectListe() = default;

void Y_QueryObjectListe::SetModulName(const Y_LStringW& modulName)
{
    // The module must be set before Reload, since the store answers GetModulname from this member.
    m_store->m_modul = modulName;
    m_store->Reload();
}

Y_LStringW Y_QueryObjectListe::GetModulName() const { return m_store->m_modul; }

void Y_QueryObjectListe::SetDataBase(IDataBase* db)
{
    // A new store starts with an empty module, so the present one is carried across the exchange.
    const Y_LStringW modul = m_store->m_modul;
    m_store = std::make_unique<Store>(db, m_listName);
    m_store->m_modul = modul;
}

namespace {

// Loads the pattern's archive into the pattern; on failure the pattern gets its old form back.
bool LoadPattern(const Y_LStringW& className, const std::vector<std::uint8_t>& bytes, ISearchPattern& pattern)
{
    // Checked before anything is touched: bytes written by another class must not be fed to this
    // pattern.
    if (className.Compare(pattern.ClassName()) != 0) {
        Report(Y_QueryObjectListe::KeyOtherPattern, {className, pattern.ClassName()});
        return false;
    }
    // Snapshot for the way back, since a failing load may already have altered part of the
    // pattern.
    Y_Archive before(pattern.GetArchiveSize());
    if (!pattern.StoreToArchive(before, nullptr)) return false;
    Y_Archive ar(bytes);
    Y_Error reasons;
    bool ok = false;
    {
        // A version report means the pattern is not what was saved.
        Y_ErrorHandlerCookie cookie(reasons);
        // A true result alone is not enough: a single byte left over after the load, or any error
        // reported during it, also refuses the pattern.
        ok = pattern.LoadFromArchive(ar, nullptr) && !ar.HasFailed() && ar.AtEnd() && reasons.IsEmpty();
    }
    if (ok) return true;
    before.Reset();
    pattern.LoadFromArchive(before, nullptr);
    // Passed on only after the cookie's scope has ended, so that the reasons reach the outer
    // handler; during an import that is the import's own collector.
    if (!reasons.IsEmpty()) YGetActiveErrorHandler()->ReportError(reasons);
    Y_Archive::ReportLoadError(className, SourceFile, __LINE__);
    return false;
}

}  // namespace

bool Y_QueryObjectListe::GetAt(const Y_LStringW& name, Y_QueryObject& queryObject, ISearchPattern& pattern)
{
    const Stored* stored = m_store->Find(name);
    if (!stored) return false;
    // The pattern goes first because it is the step that can fail; the query object is still
    // untouched if it does.
    if (!LoadPattern(stored->patternClass, stored->patternBytes, pattern)) return false;
    queryObject.CopyFrom(stored->query);
    queryObject.SetName(stored->GetName());
    return true;
}

bool Y_QueryObjectListe::SaveAt(const Y_LStringW& name, const Y_QueryObject& queryObject, const ISearchPattern& pattern)
{
    Stored entry;
    entry.listName = m_listName;
    entry.query.CopyFrom(queryObject);
    entry.query.SetName(name);
    entry.patternClass = pattern.ClassName();
    Y_Archive ar(pattern.GetArchiveSize());
    // Returning here leaves the store alone, so an entry already saved under the name survives.
    if (!pattern.StoreToArchive(ar, nullptr)) return false;
    entry.patternBytes = ar.GetBytes();
    return m_store->SaveAt(name, &entry);
}

bool Y_QueryObjectListe::RemoveAt(const Y_LStringW& name) { return m_store->RemoveAt(name); }

bool Y_QueryObjectListe::Reload() { return m_store->Reload(); }

bool Y_QueryObjectListe::EnumAvailableNames(Y_String_Array& names) const { return m_store->EnumAvailableNames(names); }

bool Y_QueryObjectListe::ExportQueryObject(const Y_LStringW& name, const Y_QueryObject& queryObject,
                                           const ISearchPattern& pattern, Y_Archive& ar) const
{
    Stored entry;
    entry.listName = m_listName;
    // An empty name falls back to the query object's own; the next lines give the copy inside the
    // entry the same name, so the two names in the archive agree.
    entry.SetName(name.IsEmpty() ? queryObject.GetName() : name);
    entry.query.CopyFrom(queryObject);
    entry.query.SetName(entry.GetName());
    entry.patternClass = pattern.ClassName();
    Y_Archive patternAr(pattern.GetArchiveSize());
    if (!pattern.StoreToArchive(patternAr, nullptr)) return false;
    entry.patternBytes = patternAr.GetBytes();
    // The first write to the caller's archive; a pattern that could not be stored has already
    // returned above.
    return entry.StoreToArchive(ar, nullptr);
}

bool Y_QueryObjectListe::ImportQueryObject(const Y_LStringW& name, Y_Archive& ar, Y_QueryObject& queryObject,
                                           ISearchPattern& pattern) const
{
    Stored entry;
    Y_Error reasons;
    bool ok = false;
    {
        Y_ErrorHandlerCookie cookie(reasons);
        ok = entry.LoadFromArchive(ar, nullptr);
        // Case is ignored, so an entry exported from "fa" is accepted by the list "FA".
        if (ok && entry.listName.CompareNoCase(m_listName) != 0) {
            Report(KeyOtherList, {entry.listName, m_listName});
            ok = false;
        }
        // Last of the checks, because it is the first step that changes an object of the caller.
        ok = ok && LoadPattern(entry.patternClass, entry.patternBytes, pattern);
    }
    if (!ok) {
        Y_Error e;
        // The import error comes first and the collected reasons follow it, so the user gets one
        // report instead of several.
        e.AddTailErrKey(KeyImportFailed, {m_listName});
        e.AddTailError(reasons);
        YGetActiveErrorHandler()->ReportError(e);
        return false;
    }
    queryObject.CopyFrom(entry.query);
    queryObject.SetName(name.IsEmpty() ? entry.GetName() : name);
    return true;
}
