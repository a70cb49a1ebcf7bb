/*
 * Turns search patterns into SQL select statements and keeps named patterns in memory and in a
 * database table. A pattern builds its statement from a select, from, where and order part, and if
 * one of them fails there is no statement. Patterns are copied and saved through their archive
 * form. The list reads its entries on first use and calls ReadStoredPatterns, WriteStoredPattern
 * and RemoveStoredPattern for the lasting copy; the SQL list implements these with one record per
 * user, module, list key and name.
 */
#include "yaf/YSearchPattern.h"

#include <algorithm>
#include <typeinfo>

#include "yaf/YSettings.h"

namespace {

constexpr const char* SourceFile = "yaf/YSearchPattern.cpp";
constexpr std::uint8_t PartVersion = 1;
constexpr std::uint8_t ListVersion = 1;

void Report(const Y_LStringW& key, std::vector<Y_LStringW> params)
{
    Y_Error e;
    e.AddTailErrKey(key, std::move(params));
    YGetActiveErrorHandler()->ReportError(e);
}

// The database's own definition comes first; the global map is the fallback and also serves
// patterns without a database. Null when neither knows the table.
const Y_DataContainerDef* FindDef(IDataBase* db, const Y_LStringW& table)
{
    const Y_DataContainerDef* def = db ? db->GetDataContDef(table) : nullptr;
    return def ? def : GetGlobalDataContainerDefMap().GetDataContDef(table);
}

// Joins the non-empty parts of a statement with one blank.
void AppendPart(Y_LStringW& statement, Y_LStringW part)
{
    part.Trim();
    if (part.IsEmpty()) return;
    if (!statement.IsEmpty()) statement += " ";
    statement += part;
}

}  // namespace

// ---- ISearchPattern ----

bool ISearchPattern::CopyFrom(const ISearchPattern* source)
{
    // Copies by storing the source and loading the result, so a subclass needs no copy code of its
    // own, but a field missing from its archive form is not copied.
    if (!source) return false;
    if (source == this) return true;
    // The archive form is the class's own; tree patterns share the base's class name, so the
    // type itself decides.
    if (typeid(*source) != typeid(*this)) return false;
    Y_Archive ar(source->GetArchiveSize());
    if (!source->StoreToArchive(ar, nullptr)) return false;
    ar.Reset();
    // A load can return true and still leave the archive marked as failed, so both are asked.
    return LoadFromArchive(ar, nullptr) && !ar.HasFailed();
}

// ---- ISqlSearchPattern: sort and archive ----

void ISqlSearchPattern::SetSortedColumn(const Y_LStringW& column, AT_SortState state)
{
    m_sortedColumn = column;
    // Any other value becomes "not sorted". The column text is taken unchecked, since
    // CreateOrderPart checks it against the table when the statement is built.
    m_sortState = (state == SORTSTATE_ASCENDING || state == SORTSTATE_DESCENDING) ? state : SORTSTATE_NONE;
}

namespace {
int PartBodySize(const Y_LStringW& name, const Y_LStringW& column)
{
    // The final 1 is the byte of the sort state. The sum must match what StoreToArchive writes
    // after the length, because it is stored as that length.
    return Y_Archive::StringSize(name) + Y_Archive::StringSize(column) + 1;
}
}  // namespace

int ISqlSearchPattern::GetArchiveSize() const { return 1 + 4 + PartBodySize(GetName(), m_sortedColumn); }

bool ISqlSearchPattern::StoreToArchive(Y_Archive& ar, Y_ArchiveInfo*) const
{
    ar.StoreUByte(PartVersion);
    // The length counts only the body, not the version byte or itself. It lets the loader cut out
    // this part, so a subclass can store its own fields behind it.
    ar.StoreUInt32(static_cast<std::uint32_t>(PartBodySize(GetName(), m_sortedColumn)));
    ar.StoreString(GetName());
    ar.StoreString(m_sortedColumn);
    ar.StoreUByte(static_cast<std::uint8_t>(m_sortState));
    return true;
}

bool ISqlSearchPattern::LoadFromArchive(Y_Archive& ar, Y_ArchiveInfo*)
{
    std::uint8_t version = 0;
    std::uint32_t length = 0;
    // The length is compared with what is left before a buffer of that size is allocated.
    if (!ar.LoadUByte(version) || !ar.LoadUInt32(length) || length > ar.Remaining()) {
        Y_Archive::ReportLoadError(StaticClassString(), SourceFile, __LINE__);
        ar.SetFailed();
        return false;
    }
    // A different version is reported, but reading goes on. A caller that needs the pattern
    // exactly as saved has to look at the reports too, as Restore does.
    if (version != PartVersion) Y_Archive::VersionError(StaticClassString(), SourceFile, __LINE__, version, 1, PartVersion);
    std::vector<std::uint8_t> bytes(length);
    ar.LoadRaw(bytes.data(), bytes.size());
    // Reading from an archive of its own keeps a damaged string length from running into the data
    // behind this part.
    Y_Archive body(std::move(bytes));
    Y_LStringW name, column;
    std::uint8_t state = 0;
    bool ok = body.LoadString(name) && body.LoadString(column) && body.LoadUByte(state) && state <= SORTSTATE_DESCENDING;
    // A later version may add to the part; of version 1 the part is exactly these fields.
    if (ok && version <= PartVersion && !body.AtEnd()) ok = false;
    if (!ok) {
        Y_Archive::ReportLoadError(StaticClassString(), SourceFile, __LINE__);
        ar.SetFailed();
        return false;
    }
    // The members change only after all fields have been read and checked, so a failed load leaves
    // them as they were.
    SetName(name);
    m_sortedColumn = column;
    m_sortState = static_cast<AT_SortState>(state);
    return true;
}

// ---- ISqlSearchPattern: the statement ----

const Y_DataContainerDef* ISqlSearchPattern::GetDataDef() const
{
    // The sample record only supplies the table name and is destroyed on return. Null means that
    // there is no sample or that its table is unknown.
    std::unique_ptr<IStorable> muster = CreateMuster();
    return muster ? FindDef(m_db, muster->GetTableName()) : nullptr;
}

bool ISqlSearchPattern::CreateSelectPart(Y_LStringW& part) const
{
    const Y_DataContainerDef* def = GetDataDef();
    if (!def) {
        Report("YAF_ERR_SEARCHPATTERN_NO_TABLE", {ClassName()});
        return false;
    }
    Y_SqlCommand cmd(m_db);
    part = cmd.CreateSelectKeyword();
    if (UseDistinctStatement()) part += cmd.CreateDistinctKeyword();
    // The columns are named one by one, so their order in the result follows the definition and
    // not the physical table.
    for (int i = 0; i < def->GetColumnCount(); ++i) {
        if (i) part += ", ";
        part += def->GetColumn(i)->GetName();
    }
    return true;
}

bool ISqlSearchPattern::CreateFromPart(Y_LStringW& part) const
{
    Y_String_List tables;
    const Y_DataContainerDef* def = GetDataDef();
    // One or two tables are possible, matching the two forms of CreateFrom used below.
    if (!def || !EnumUsedTables(tables) || tables.IsEmpty() || tables.GetSize() > 2) {
        Report("YAF_ERR_SEARCHPATTERN_NO_TABLE", {ClassName()});
        return false;
    }
    std::vector<const Y_DataContainerDef*> defs;
    bool hasOwnTable = false;
    for (const Y_LStringW& table : tables) {
        const Y_DataContainerDef* d = FindDef(m_db, table);
        if (!d) {
            Report("YAF_ERR_SEARCHPATTERN_UNKNOWN_TABLE", {table, ClassName()});
            return false;
        }
        // Compares pointers, which relies on FindDef giving the same object each time it is asked
        // for the same table.
        hasOwnTable = hasOwnTable || d == def;
        defs.push_back(d);
    }
    // The select list is the sample record's table: that table must be read.
    if (!hasOwnTable) {
        Report("YAF_ERR_SEARCHPATTERN_UNKNOWN_TABLE", {def->GetTableName(), ClassName()});
        return false;
    }
    Y_SqlCommand cmd(m_db);
    part = defs.size() == 1 ? cmd.CreateFrom(defs[0]) : cmd.CreateFrom(defs[0], defs[1]);
    return !part.IsEmpty();
}

bool ISqlSearchPattern::CreateWherePart(Y_LStringW& part) const
{
    const Y_DataContainerDef* def = GetDataDef();
    if (!def) {
        Report("YAF_ERR_SEARCHPATTERN_NO_TABLE", {ClassName()});
        return false;
    }
    Y_SqlCommand cmd(m_db);
    Y_LStringW conditions;
    for (int i = 0; i < def->GetColumnCount(); ++i) {
        const Y_LStringW& column = def->GetColumn(i)->GetName();
        Y_LStringW condition;
        // False means that the pattern does not restrict this column. True with an empty condition
        // is an error and stops the whole statement.
        if (!CreateWhereForColumn(condition, column)) continue;
        condition.Trim();
        // A condition that could not be built must not widen the result silently.
        if (condition.IsEmpty()) {
            Report("YAF_ERR_SEARCHPATTERN_CONDITION", {column, ClassName()});
            return false;
        }
        if (!conditions.IsEmpty()) conditions += cmd.CreateAND();
        // The brackets are needed because AND binds tighter than OR. Without them "A = 1" and "B =
        // 2 OR B = 3" would also find rows with B = 3 and any other A.
        conditions += "(" + condition + ")";
    }
    // Without conditions the part stays empty, AppendPart drops it and the statement reads all
    // rows.
    part = conditions.IsEmpty() ? conditions : cmd.CreateWhereKeyword() + conditions;
    return true;
}

bool ISqlSearchPattern::CreateOrderPart(Y_LStringW& part) const
{
    Y_LStringW columns = m_sortedColumn;
    columns.Trim();
    if (m_sortState == SORTSTATE_NONE || columns.IsEmpty()) {
        part.Empty();
        return true;
    }
    const Y_DataContainerDef* def = GetDataDef();
    if (!def) {
        Report("YAF_ERR_SEARCHPATTERN_NO_TABLE", {ClassName()});
        return false;
    }
    const char* direction = m_sortState == SORTSTATE_ASCENDING ? " ASC" : " DESC";
    Y_LStringW order;
    // The direction is repeated for each column: "NAME, CITY" sorted descending gives "ORDER BY
    // NAME DESC, CITY DESC". With a single DESC at the end, SQL would sort NAME ascending.
    for (Y_LStringW column : columns.Split(U',')) {
        column.Trim();
        const int index = Y_DataContainerDef::IsValidName(column) ? def->FindColumn(column) : -1;
        if (index < 0) {
            Report("YAF_ERR_SEARCHPATTERN_SORTCOLUMN", {column, def->GetTableName()});
            return false;
        }
        order += order.IsEmpty() ? "ORDER BY " : ", ";
        // The name comes from the definition, not from the sort text, so only known column names
        // reach the statement.
        order += def->GetColumn(index)->GetName() + direction;
    }
    part = order;
    return true;
}

bool ISqlSearchPattern::GetSQLStatement(Y_LStringW& statement) const
{
    Y_LStringW select, from, where, order;
    // Stops at the first part that fails. The caller's statement is assigned only when all four
    // were built and otherwise keeps its old content.
    if (!CreateSelectPart(select) || !CreateFromPart(from) || !CreateWherePart(where) || !CreateOrderPart(order))
        return false;
    Y_LStringW sql;
    AppendPart(sql, select);
    AppendPart(sql, from);
    AppendPart(sql, where);
    AppendPart(sql, order);
    statement = sql;
    return true;
}

Y_LStringW ISqlSearchPattern::GetSQLStatement() const
{
    Y_LStringW statement;
    return GetSQLStatement(statement) ? statement : Y_LStringW();
}

std::unique_ptr<IStorableSequenz> ISqlSearchPattern::FindObjects(IWorkSpace* workSpace, int fetchSize) const
{
    if (!workSpace) return nullptr;
    Y_LStringW sql;
    std::unique_ptr<IStorable> muster = CreateMuster();
    if (!muster || !GetSQLStatement(sql)) return nullptr;
    return workSpace->MultiFindWhere(muster.get(), sql, fetchSize, false);
}

std::unique_ptr<Y_DynamicDataObjectSequence> ISqlSearchPattern::FindRows(IWorkSpace* workSpace, int sizeHint) const
{
    Y_LStringW sql;
    // The rows need no sample record, but CreateMuster must still supply one, because GetDataDef
    // takes the table from it.
    if (!workSpace || !GetSQLStatement(sql)) return nullptr;
    return workSpace->DynamicSQLFind(sql, sizeHint);
}

// An empty text finds rows without a value or with an empty one, a text without a star is compared
// as a whole, and a text with a star becomes a GLOB pattern. "50[a]?*" turns into "50[[]a][?]*",
// where only the last star is a wildcard. An empty result means that the column was refused, and
// CreateWherePart then fails.
Y_LStringW ISqlSearchPattern::CreateWhereSearchText(const Y_LStringW& column, const Y_LStringW& text) const
{
    Y_SqlCommand cmd(m_db);
    if (text.IsEmpty()) {
        Y_LStringW isNull = cmd.CreateWhereNULL(column);
        // Bracketed here because the condition contains an OR and a caller may join it with
        // others.
        return isNull.IsEmpty() ? isNull : "(" + isNull + " OR " + cmd.CreateWhere(column, text, true) + ")";
    }
    if (text.Find("*") < 0) return cmd.CreateWhere(column, text, true);
    if (text.str().find_first_not_of('*') == std::string::npos) {
        // Stars alone (a cleared number becomes "*") restrict nothing, rows without a value included.
        const Y_LStringW known = cmd.CreateWhereNotNULL(column);   // reports an unknown column
        // Only the column check of CreateWhereNotNULL is used, not its condition. A condition that
        // is always true is returned because an empty one would count as an error.
        return known.IsEmpty() ? known : Y_LStringW("1 = 1");
    }
    // GLOB keeps the case as "=" does; its own special characters are put in brackets so that only
    // the star is a wildcard.
    std::string pattern;
    for (char c : text.str()) {
        if (c == '?') pattern += "[?]";
        else if (c == '[') pattern += "[[]";
        else pattern += c;
    }
    Y_LStringW known = cmd.CreateWhereNotNULL(column);   // checks and reports the column as every condition does
    if (known.IsEmpty()) return known;
    // The column name goes into the statement unquoted, so the check above must come first.
    return column + " GLOB " + Y_SqlCommand::Quote(Y_LStringW(pattern));
}

Y_LStringW ISqlSearchPattern::CreateWhereIdList(const Y_LStringW& column, const Y_Yid_Array& ids)
{
    // Empty ids give an empty condition, which CreateWherePart treats as an error, not as "find
    // nothing" or "no restriction". CreateWhereForColumn has to decide that case before it calls
    // this.
    if (ids.IsEmpty() || !Y_DataContainerDef::IsValidName(column)) return Y_LStringW();
    // An IN list, not a chain of OR terms: the database refuses expressions nested deeper than a
    // thousand levels, and a chain of n terms nests n deep.
    std::string s = column.str() + " IN (";
    bool first = true;
    for (const Y_ID& id : ids) {
        if (!first) s += ", ";
        s += id.ToString().str();
        first = false;
    }
    s += ")";
    return Y_LStringW(std::move(s));
}

// ---- ISearchPatternListe ----

ISearchPatternListe& ISearchPatternListe::operator=(const ISearchPatternListe& other)
{
    // Copies no entries. The list drops its own and reads them again on next use.
    if (this != &other) Invalidate();
    return *this;
}

void ISearchPatternListe::Invalidate()
{
    // Destroys the patterns, so pointers obtained from GetAt are no longer valid.
    m_entries.clear();
    m_loaded = false;
}

// Names are compared without regard to case, which fits the lower-case name in the database key.
std::vector<ISearchPatternListe::Entry>::iterator ISearchPatternListe::FindEntry(const Y_LStringW& name) const
{
    return std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.name.EqualsNoCase(name); });
}

bool ISearchPatternListe::EnsureLoaded() const
{
    return m_loaded || const_cast<ISearchPatternListe*>(this)->Reload();
}

std::unique_ptr<ISearchPattern> ISearchPatternListe::Restore(const StoredPattern& stored) const
{
    std::unique_ptr<ISearchPattern> pattern = CreatePattern();
    if (!pattern) return nullptr;
    // Collects why the pattern could not be restored, so that one report can name the pattern and
    // list the reasons below it.
    Y_Error reasons;
    bool ok = false;
    if (stored.className.Compare(pattern->ClassName()) != 0) {
        reasons.AddTailErrKey("YAF_ERR_SEARCHPATTERN_CLASS", {stored.className, pattern->ClassName()});
    } else {
        Y_Archive ar(stored.bytes);
        // What the load reports decides: after a version report the pattern is not what was saved.
        Y_ErrorHandlerCookie cookie(reasons);
        // Bytes left over count as a failure too: the pattern's class must have read exactly what
        // was stored.
        ok = pattern->LoadFromArchive(ar, nullptr) && !ar.HasFailed() && ar.AtEnd() && reasons.IsEmpty();
        if (!ok && reasons.IsEmpty()) Y_Archive::ReportLoadError(pattern->ClassName(), SourceFile, __LINE__);
        // The name kept beside the pattern wins over the one inside its archive.
        if (ok) pattern->SetName(stored.name);
    }
    if (ok) return pattern;
    // Built after the cookie's scope has ended, so this report goes to the handler that was active
    // before and not into the reasons.
    Y_Error e;
    e.AddTailErrKey("YAF_ERR_SEARCHPATTERN_NOT_LOADED", {stored.name, stored.className});
    e.AddTailError(reasons);
    YGetActiveErrorHandler()->ReportError(e);
    return nullptr;
}

void ISearchPatternListe::TakeStored(const std::vector<StoredPattern>& stored)
{
    m_entries.clear();
    // Set whatever the read gave, so a failed read is not repeated at each access. Reload or
    // Invalidate makes the list try again.
    m_loaded = true;
    for (const StoredPattern& s : stored) {
        // Of several entries whose names differ only in case, the first that can be restored is
        // kept.
        if (FindEntry(s.name) != m_entries.end()) continue;
        if (std::unique_ptr<ISearchPattern> p = Restore(s)) m_entries.push_back({s.name, std::move(p)});
    }
}

bool ISearchPatternListe::Reload()
{
    std::vector<StoredPattern> stored;
    const bool ok = ReadStoredPatterns(stored);
    // Taken over even when the read failed: after false the list no longer holds its earlier
    // patterns.
    TakeStored(stored);
    return ok;
}

ISearchPattern* ISearchPatternListe::GetAt(const Y_LStringW& name)
{
    EnsureLoaded();
    auto it = FindEntry(name);
    // The list keeps ownership. The pointer is valid until this name is saved again or removed, or
    // the list is reloaded, invalidated or loaded from an archive.
    return it == m_entries.end() ? nullptr : it->pattern.get();
}

const ISearchPattern* ISearchPatternListe::GetAt(const Y_LStringW& name) const
{
    return const_cast<ISearchPatternListe*>(this)->GetAt(name);
}

bool ISearchPatternListe::SaveAt(const Y_LStringW& name, const ISearchPattern* pattern)
{
    Y_LStringW trimmed = name;
    trimmed.Trim();
    if (trimmed.IsEmpty() || !pattern) {
        Report("YAF_ERR_SEARCHPATTERN_NAME", {name});
        return false;
    }
    EnsureLoaded();
    // The list stores a copy in its own pattern class, so the caller's object stays independent.
    // CopyFrom refuses a pattern of another type.
    std::unique_ptr<ISearchPattern> copy = CreatePattern();
    if (!copy || !copy->CopyFrom(pattern)) {
        Report("YAF_ERR_SEARCHPATTERN_CLASS", {pattern->ClassName(), copy ? copy->ClassName() : ClassName()});
        return false;
    }
    copy->SetName(trimmed);
    Y_Archive ar(copy->GetArchiveSize());
    if (!copy->StoreToArchive(ar, nullptr)) return false;
    // The store is written before the memory, so when writing fails the list still shows what is
    // really saved.
    if (!WriteStoredPattern({trimmed, copy->ClassName(), ar.GetBytes()})) return false;
    auto it = FindEntry(trimmed);
    // Replacing an entry destroys its old pattern. Pointers to other patterns survive even when
    // the vector grows, because only the owning pointers move.
    if (it != m_entries.end()) *it = {trimmed, std::move(copy)};
    else m_entries.push_back({trimmed, std::move(copy)});
    return true;
}

bool ISearchPatternListe::RemoveAt(const Y_LStringW& name)
{
    EnsureLoaded();
    auto it = FindEntry(name);
    // The stored record goes first. If that fails, the entry stays in the list.
    if (it == m_entries.end() || !RemoveStoredPattern(it->name)) return false;
    m_entries.erase(it);
    return true;
}

bool ISearchPatternListe::EnumAvailableNames(Y_String_Array& names) const
{
    names.RemoveAll();
    const bool ok = EnsureLoaded();
    std::vector<Y_LStringW> sorted;
    for (const Entry& e : m_entries) sorted.push_back(e.name);
    // Sorted without regard to case, so the order shown does not depend on the order in which
    // patterns were saved.
    std::sort(sorted.begin(), sorted.end(), Y_LessNoCase());
    for (const Y_LStringW& n : sorted) names.Add(n);
    return ok;
}

int ISearchPatternListe::GetCount() const
{
    EnsureLoaded();
    return static_cast<int>(m_entries.size());
}

int ISearchPatternListe::GetArchiveSize() const
{
    EnsureLoaded();
    // One byte for the version and four for the count. The 4 added for each entry is the length in
    // front of the pattern's bytes.
    int size = 1 + 4;
    for (const Entry& e : m_entries)
        size += Y_Archive::StringSize(e.name) + Y_Archive::StringSize(e.pattern->ClassName()) + 4 + e.pattern->GetArchiveSize();
    return size;
}

bool ISearchPatternListe::StoreToArchive(Y_Archive& ar, Y_ArchiveInfo* info) const
{
    EnsureLoaded();
    ar.StoreUByte(ListVersion);
    ar.StoreInt32(static_cast<std::int32_t>(m_entries.size()));
    for (const Entry& e : m_entries) {
        // Each pattern is written to an archive of its own first, so its bytes get a length and
        // can be read back without the pattern's class.
        Y_Archive one(e.pattern->GetArchiveSize());
        if (!e.pattern->StoreToArchive(one, info)) return false;
        ar.StoreString(e.name);
        ar.StoreString(e.pattern->ClassName());
        ar.StoreBytes(one.GetBytes());
    }
    return true;
}

bool ISearchPatternListe::LoadFromArchive(Y_Archive& ar, Y_ArchiveInfo*)
{
    std::uint8_t version = 0;
    std::int32_t count = 0;
    if (!ar.LoadUByte(version) || !ar.LoadCount(count, 12)) {
        Y_Archive::ReportLoadError(ClassName(), SourceFile, __LINE__);
        return false;
    }
    // Unlike the part of a single pattern, the list has no overall length with which to step over
    // unknown fields, so another version ends the load.
    if (version != ListVersion) {
        Y_Archive::VersionError(ClassName(), SourceFile, __LINE__, version, 1, ListVersion);
        ar.SetFailed();
        return false;
    }
    std::vector<StoredPattern> stored(static_cast<std::size_t>(count));
    for (StoredPattern& s : stored) {
        if (!ar.LoadString(s.name) || !ar.LoadString(s.className) || !ar.LoadBytes(s.bytes)) {
            Y_Archive::ReportLoadError(ClassName(), SourceFile, __LINE__);
            return false;
        }
    }
    // All read: only now the list's patterns are replaced.
    TakeStored(stored);
    // A pattern that could not be restored is reported and left out, but does not make the load
    // fail. Only the memory changes; nothing is written to the store.
    return true;
}

// ---- ISqlSearchPatternListe: the table of saved patterns ----

namespace {

// One saved pattern. KEY joins user, module, list key and name (each lower case), so the unique index
// on it keeps one pattern per name even when two processes save at once.
class Y_SearchPatternRecord : public IStorable {
    Y_DECLARE_CLASSNAME(Y_SearchPatternRecord)
public:
    Y_SearchPatternRecord() = default;
    explicit Y_SearchPatternRecord(IWorkSpace* ws) : IStorable(ws) {}

    X_String key, user, modul, listKey, name, className;
    X_Blob data;

    Y_LStringW GetTableName() const override { return ISqlSearchPatternListe::TableName; }
    void ToDataContainer(Y_DataContainer* c) const override
    {
        if (!c) return;
        c->SetTableName(GetTableName());
        // Values go by position. The order here, in FromDataContainer and in
        // CreateSearchPatternDef must stay the same, or values end up in the wrong columns.
        c->Add(GetYid());
        c->Add(GetModUser());
        c->Add(GetTimestamp());
        c->Add(key);
        c->Add(user);
        c->Add(modul);
        c->Add(listKey);
        c->Add(name);
        c->Add(className);
        c->Add(data);
    }
    void FromDataContainer(Y_DataContainer* c) override
    {
        if (!CheckDataCont(c)) return;
        X_Id id, modUser;
        X_DateTime time;
        c->ResetReadPosition();
        c->Get(id);
        c->Get(modUser);
        c->Get(time);
        SetYid(id);
        SetModUser(modUser);
        SetTimestamp(time);
        c->Get(key);
        c->Get(user);
        c->Get(modul);
        c->Get(listKey);
        c->Get(name);
        c->Get(className);
        c->Get(data);
    }
    // Gives an empty record for the workspace passed in; no field is copied.
    std::unique_ptr<IStorable> Clone(IWorkSpace* ws) const override { return std::make_unique<Y_SearchPatternRecord>(ws); }
};

std::unique_ptr<Y_DataContainerDef> CreateSearchPatternDef()
{
    auto def = std::make_unique<Y_DataContainerDef>(ISqlSearchPatternListe::TableName);
    def->SetVersionNumber(1);
    def->AddYidColumnPrimaryKey("YSP_ID");
    def->AddYidColumn("YSP_MODUSER")->SetAllowsNull(true);
    def->AddTimestampColumn("YSP_MODDATE")->SetAllowsNull(true);
    def->AddStringColumn("YSP_KEY", 0);
    def->AddStringColumn("YSP_USER", 64);
    def->AddStringColumn("YSP_MODUL", 32);
    def->AddStringColumn("YSP_LISTKEY", 80);
    def->AddStringColumn("YSP_NAME", 80);
    def->AddStringColumn("YSP_CLASS", 80);
    def->AddBlobColumn("YSP_DATA");
    // Unique, while the index on the user below is not, since one user can save many patterns.
    def->AddIndex(new Y_IndexDef("YAF_SEARCHPATTERN_KEY", "YSP_KEY", true, true));
    def->AddIndex(new Y_IndexDef("YAF_SEARCHPATTERN_USER", "YSP_USER", false, true));
    return def;
}

Y_LStringW RecordKey(const Y_LStringW& user, const Y_LStringW& modul, const Y_LStringW& listKey, const Y_LStringW& name)
{
    // The separator keeps the parts apart: without it "ab" and "c" would give the same key as "a"
    // and "bc". The user is expected in lower case already, as WorkSpace returns it. Saved records
    // are found by this text, so changing its form would lose them.
    return user + "\x1f" + modul.ToLower() + "\x1f" + listKey.ToLower() + "\x1f" + name.ToLower();
}

}  // namespace

const Y_DataContainerDef* ISqlSearchPatternListe::GetStaticDataContainerDef()
{
    // Built on the first call and kept until the process ends, so databases can go on holding the
    // pointer.
    static const std::unique_ptr<Y_DataContainerDef> def = CreateSearchPatternDef();
    return def.get();
}

// The workspace is not copied; the new list makes its own on first use.
ISqlSearchPatternListe::ISqlSearchPatternListe(const ISqlSearchPatternListe& other)
    : ISearchPatternListe(other), m_db(other.m_db)
{
}

ISqlSearchPatternListe& ISqlSearchPatternListe::operator=(const ISqlSearchPatternListe& other)
{
    if (this == &other) return *this;
    ISearchPatternListe::operator=(other);
    m_db = other.m_db;
    // The workspace was made for the previous database. The next access creates one for the new
    // database.
    m_ws.reset();
    return *this;
}

ISqlSearchPatternListe::~ISqlSearchPatternListe() = default;

IWorkSpace* ISqlSearchPatternListe::WorkSpace(Y_LStringW& user)
{
    if (!m_db) {
        Report("YAF_ERR_NO_WORKSPACE", {});
        return nullptr;
    }
    // Asked on each call and not kept, so a change of user takes effect with the next access to
    // the store.
    const Y_User* u = YGetSettings()->GetUserPtr();
    if (!u || u->GetKey().IsEmpty()) {
        Report("YAF_ERR_SEARCHPATTERN_NO_USER", {});
        return nullptr;
    }
    user = u->GetKey().ToLower();
    if (!m_ws) {
        // The table must be known to the database before the workspace uses it. If registering
        // fails, no workspace is kept and the next call tries again.
        if (!m_db->RegisterDataContainerDef(GetStaticDataContainerDef())) return nullptr;
        m_ws = std::make_unique<Y_WorkSpace>(m_db);
    }
    return m_ws.get();
}

IStorable* ISqlSearchPatternListe::FindStored(IWorkSpace* ws, const Y_LStringW& key)
{
    Y_SearchPatternRecord sample;
    // Only the key is set, and the unique index on it allows at most one match.
    sample.key = key;
    return ws->FindAndReload(&sample);
}

bool ISqlSearchPatternListe::ReadStoredPatterns(std::vector<StoredPattern>& patterns)
{
    Y_LStringW user;
    IWorkSpace* ws = WorkSpace(user);
    if (!ws) return false;
    Y_SearchPatternRecord sample;
    // These three must be lower case exactly as WriteStoredPattern saves them, or the saved
    // patterns are not found.
    sample.user = user;
    sample.modul = GetModulname().ToLower();
    sample.listKey = GetUserDataKey().ToLower();
    std::unique_ptr<IStorableSequenz> found = ws->MultiFind(&sample, 0, false);
    // Null means that the search failed. A user without patterns gets an empty sequence and true.
    if (!found) return false;
    for (int i = 0; i < found->GetAnzahl(); ++i) {
        const auto* r = dynamic_cast<const Y_SearchPatternRecord*>(found->GetElement(i));
        if (r) patterns.push_back({r->name.Get(), r->className.Get(), r->data.GetBytes()});
    }
    // The bytes are copied out; the records need not stay in memory.
    found.reset();
    ws->DiscardLoadedObjects();
    return true;
}

bool ISqlSearchPatternListe::WriteStoredPattern(const StoredPattern& pattern)
{
    Y_LStringW user;
    IWorkSpace* ws = WorkSpace(user);
    if (!ws) return false;
    const Y_LStringW key = RecordKey(user, GetModulname(), GetUserDataKey(), pattern.name);
    // A record with this key is updated and keeps its id; otherwise a new one is inserted. If
    // another process inserts the same key in between, the unique index makes the insert fail.
    auto* stored = dynamic_cast<Y_SearchPatternRecord*>(FindStored(ws, key));
    std::unique_ptr<Y_SearchPatternRecord> created;
    if (!stored) {
        created = std::make_unique<Y_SearchPatternRecord>(ws);
        created->SetYid(Y_YidFactory::GetNewYid());
        created->key = key;
        created->user = user;
        created->modul = GetModulname().ToLower();
        created->listKey = GetUserDataKey().ToLower();
        stored = created.get();
    }
    // Written on an update too, because the key ignores case: saving "ORDERS" over "Orders" finds
    // the same record and changes the name shown.
    stored->name = pattern.name;
    stored->className = pattern.className;
    stored->data = X_Blob(pattern.bytes);
    if (!created) return ws->UpdateObject(stored);
    // On failure the record is still owned here and is destroyed on return.
    if (!ws->InsertObject(created.get())) return false;
    created.release();   // the workspace's now
    return true;
}

bool ISqlSearchPatternListe::RemoveStoredPattern(const Y_LStringW& name)
{
    Y_LStringW user;
    IWorkSpace* ws = WorkSpace(user);
    if (!ws) return false;
    IStorable* stored = FindStored(ws, RecordKey(user, GetModulname(), GetUserDataKey(), name));
    // False also when there is no such record, for example because another process has already
    // removed it.
    return stored && ws->DeleteObject(stored);
}
