/*
 * Hands out numbers from ranges kept in one database table and keeps each range's counter ahead of
 * the numbers used. Public calls first go through EnsureTable, which binds the services to the
 * open database, then take the database's lock and work on rows read through ReadRows. Definitions
 * are cached as objects in m_current. Drawing and searching meet in Search, which climbs from a
 * counter until a test accepts a candidate. Counters are moved by guarded UPDATE statements, so
 * the table and not the cache decides what is current.
 */
#include "ycs/YNummernkreisServer.h"

#include <algorithm>

#include "ydi/YDataBase.h"
#include "ydi/YWorkSpace.h"

namespace {

// Columns in the order of the table definition.
const char* const Columns =
    "NK_ID, NK_KEY, NK_BEZEICHNUNG, NK_DOKUMENTART, NK_FORMAT, NK_ZAEHLER, NK_MINZAEHLER, NK_MAXZAEHLER, NK_GENERIEREN";

// The detail goes in as a separate tail entry, and only when there is one. Callers return their
// own failure value afterwards, as reporting does not end the operation.
void ReportKey(const Y_LStringW& key, std::vector<Y_LStringW> params, const Y_LStringW& detail = {})
{
    Y_Error e;
    e.AddTailErrKey(key, std::move(params));
    if (!detail.IsEmpty()) e.AddTailDetailError(detail);
    YGetActiveErrorHandler()->ReportError(e);
}

// Binds the modification user and time at the two given parameters.
void BindModified(Y_DbStatement& st, int userIndex, int timeIndex)
{
    // The statement needs its user and time placeholders at exactly these zero-based positions.
    // They differ between the callers: 9 and 10 in the INSERT, 1 and 2 in the counter updates, 0
    // and 1 in the reset.
    st.BindInt64(userIndex, Y_CurrentUser::Get().id.GetValue());
    X_DateTime now;
    now.Set(Y_RuntimeClock::Now());
    st.BindValue(timeIndex, now, Y_ColumnType::Timestamp);
}

// Steps once, which suits statements that return no rows. Success means only that the statement
// ran. An UPDATE that matched nothing also returns true, so callers that care ask GetChanges
// afterwards.
bool StepDone(Y_DataBase* db, Y_DbStatement& st)
{
    if (st.Step() != Y_DbStatement::Error) return true;
    db->ReportSqlError("YCS_ERR_NKREIS_SQL", {Y_UC_Nummernkreise::TableName});
    return false;
}

bool SameDefinition(const Y_NummernkreisDaten& a, const Y_NummernkreisDaten& b)
{
    // Two readings of a range with counters 17 and 23 but otherwise equal values count as the same
    // definition. Without this, each drawn number would make the next reading replace the range's
    // object.
    Y_NummernkreisDaten x = a;
    x.zaehler = b.zaehler;   // the counter is read fresh whenever it counts
    return x == b;
}

// The inner writing transaction of one operation: rolled back unless committed.
class WriteScope {
public:
    // The constructor cannot report failure by itself, so callers test IsOpen before they write. A
    // scope that did not open has nothing to undo, and its destructor does nothing.
    explicit WriteScope(Y_DataBase* db) : m_db(db), m_open(db->BeginTransaction()) {}
    ~WriteScope()
    {
        if (m_open) m_db->RollbackTransaction();
    }
    WriteScope(const WriteScope&) = delete;
    WriteScope& operator=(const WriteScope&) = delete;
    bool IsOpen() const { return m_open; }
    bool Commit()
    {
        // Cleared before the commit, so the destructor does not roll back a second time, whatever
        // the commit returns.
        m_open = false;
        return m_db->CommitTransaction();
    }

private:
    Y_DataBase* m_db;
    bool m_open;
};

// The caller holds the database's lock and an open WriteScope, and has set d.id. Positions 0 to 8
// follow Columns, with user and time behind them. A change to Columns must be repeated here and in
// ReadRows.
bool InsertRow(Y_DataBase* db, const Y_NummernkreisDaten& d)
{
    Y_DbStatement st = db->Prepare(std::string("INSERT INTO ") + Y_UC_Nummernkreise::TableName + " (" + Columns +
                                   ", NK_MODUSER, NK_MODDATE) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    if (!st.IsValid()) return false;
    st.BindInt64(0, d.id.GetValue());
    st.BindText(1, d.key.str());
    st.BindText(2, d.bezeichnung.str());
    st.BindText(3, d.dokumentArt.str());
    st.BindText(4, d.format.str());
    st.BindInt64(5, d.zaehler);
    st.BindInt64(6, d.minZaehler);
    st.BindInt64(7, d.maxZaehler);
    st.BindInt64(8, d.generieren ? 1 : 0);
    BindModified(st, 9, 10);
    return StepDone(db, st);
}

// The order of the members matters: the server gets the address of workSpace, so workSpace is
// built before it and destroyed after it.
struct Holder {
    Y_WorkSpace workSpace;   // without a database: the services follow the process's database
    Y_UC_Nummernkreise server{&workSpace};
};

// Declared ahead because the slot needs the function's address and the function's body needs the
// slot.
void ReleaseServer(bool byManager);
constinit Y_SingletonSlot<Holder> s_server(&ReleaseServer, "YCS32U");
void ReleaseServer(bool byManager) { s_server.Release(byManager); }

// The counter a number of the range's form stands for, when it lies within the range.
bool CounterOf(const Y_NummernkreisDaten& d, const Y_LStringW& number, long long& counter)
{
    // The conditions run in this order on purpose: Match needs a parsed form, and the limits need
    // the counter that Match writes. For a range from 1 to 999, a matching number with counter
    // 1000 gives false although counter has been set, so callers use it only after true.
    Y_NKreisFormat format;
    return format.Parse(d.format) && format.HasCounter() && format.Match(number, &counter) && counter >= d.minZaehler &&
           counter <= d.maxZaehler;
}

}  // namespace

Y_UC_Nummernkreise* YGetNummernkreisServer() { return &s_server.Get()->server; }

Y_UC_Nummernkreise::Y_UC_Nummernkreise(IWorkSpace* workSpace) : Y_Uc_Basis(workSpace) {}

Y_UC_Nummernkreise::~Y_UC_Nummernkreise() = default;

std::unique_ptr<Y_DataContainerDef> Y_UC_Nummernkreise::CreateDataContainerDef()
{
    // The column names here have to agree with Columns and with the names written into the UPDATE
    // statements. The lengths are the ones CreateNummernkreis checks before it inserts, including
    // the 40 of the document kind.
    auto def = std::make_unique<Y_DataContainerDef>(TableName, "Nummernkreise");
    def->SetVersionNumber(TableVersion);
    def->AddYidColumnPrimaryKey("NK_ID");
    def->AddYidColumn("NK_MODUSER");
    def->AddTimestampColumn("NK_MODDATE");
    def->AddStringColumn("NK_KEY", MaxKeyLength);
    def->AddStringColumn("NK_BEZEICHNUNG", MaxBezeichnungLength);
    def->AddStringColumn("NK_DOKUMENTART", 40);
    def->AddStringColumn("NK_FORMAT", MaxFormatLength);
    def->AddIntColumn("NK_ZAEHLER");
    def->AddIntColumn("NK_MINZAEHLER");
    def->AddIntColumn("NK_MAXZAEHLER");
    def->AddIntColumn("NK_GENERIEREN");
    def->AddIndex(new Y_IndexDef("YCS_NUMMERNKREIS_KEY", "NK_KEY", true, true));
    return def;
}

bool Y_UC_Nummernkreise::EnumOwnedTables(Y_DataContainerDefList& definitions)
{
    // Only describes the table; no database is touched here.
    definitions.Add(CreateDataContainerDef());
    return true;
}

bool Y_UC_Nummernkreise::CreateSystemEntries()
{
    Y_DataBase* db = nullptr;
    return EnsureTable(db);
}

Y_DataBase* Y_UC_Nummernkreise::GetDb() const
{
    // A workspace with a database wins over the process's default. If that database is not a
    // Y_DataBase, the cast gives null and EnsureTable reports it as no database, rather than
    // falling back to the default.
    IWorkSpace* ws = GetWorkSpace();
    if (ws && ws->GetDataBase()) return dynamic_cast<Y_DataBase*>(ws->GetDataBase());
    return Y_DataBase::GetDefault();
}

// Runs at the start of the operations and returns at once when the binding still holds. It sets db
// for the caller but releases both locks on return, so the caller takes the database's lock again
// for its own work.
bool Y_UC_Nummernkreise::EnsureTable(Y_DataBase*& db)
{
    db = GetDb();
    if (!db || !db->IsOpen()) {
        ReportKey("YCS_ERR_NKREIS_KEINE_DB", {});
        return false;
    }
    // Always the database's lock before the services' own, so the two never wait for each other.
    std::lock_guard dbLock(db->GetMutex());
    std::lock_guard lock(m_mutex);
    // The path is compared as well as the pointer, since the same database object may meanwhile
    // have another file open.
    if (m_boundDb == db && m_boundPath == db->GetPath()) return true;
    m_current.clear();   // ranges of another database; the objects stay valid for their holders
    m_readMark = -1;
    // Stays null until everything below has succeeded, so a failed registration is tried again by
    // the next call.
    m_boundDb = nullptr;
    auto def = CreateDataContainerDef();
    if (db->TableExists(TableName)) {
        // The table is there: registering writes only what is missing, so reading the ranges of a
        // database in use waits for no writer.
        if (!db->RegisterDataContainerDef(def.get())) return false;
    } else {
        // Registration and the standard ranges in one transaction: of two processes opening a new
        // database together, only the first creates the standard ranges.
        WriteScope tx(db);
        if (!tx.IsOpen()) return false;
        // Asked again inside the transaction: another process may have created the table between
        // the first test and the start of this one. In that case its standard ranges are there
        // already and none are added.
        const bool existed = db->TableExists(TableName);
        if (!db->RegisterDataContainerDef(def.get())) return false;
        if (!existed) {
            for (Y_NummernkreisDaten d : Y_StdNummernkreis::GetStandardNummernkreise()) {
                d.id = Y_YidFactory::GetNewYid();
                if (!InsertRow(db, d)) return false;
            }
        }
        // An early return above leaves through the WriteScope, which takes back the table and any
        // ranges inserted so far, so a new table does not remain with half of its standard ranges.
        if (!tx.Commit()) return false;
    }
    m_boundDb = db;
    m_boundPath = db->GetPath();
    return true;
}

namespace {
std::string RowsSql(bool oneId)
{
    return std::string("SELECT ") + Columns + " FROM " + Y_UC_Nummernkreise::TableName +
           (oneId ? " WHERE NK_ID = ?" : " ORDER BY NK_KEY COLLATE NOCASE");
}
}  // namespace

// The caller holds the database's lock. True with empty rows means that nothing matched, while
// false means that the reading failed. After an error in the middle, rows may hold a part of the
// ranges and must not be used.
bool Y_UC_Nummernkreise::ReadRows(Y_DataBase* db, const Y_ID* onlyId, std::vector<Y_NummernkreisDaten>& rows)
{
    rows.clear();
    Y_DbStatement st = db->Prepare(RowsSql(onlyId != nullptr));
    if (!st.IsValid()) return false;
    if (onlyId) st.BindInt64(0, onlyId->GetValue());
    for (;;) {
        const Y_DbStatement::StepResult r = st.Step();
        if (r == Y_DbStatement::Done) return true;
        if (r == Y_DbStatement::Error) {
            db->ReportSqlError("YCS_ERR_NKREIS_SQL", {TableName});
            return false;
        }
        Y_NummernkreisDaten d;
        // The column numbers are the positions in Columns, counted from 0.
        d.id = Y_ID(st.ColumnInt64(0));
        d.key = st.ColumnText(1);
        d.bezeichnung = st.ColumnText(2);
        d.dokumentArt = st.ColumnText(3);
        d.format = st.ColumnText(4);
        d.zaehler = st.ColumnInt64(5);
        d.minZaehler = st.ColumnInt64(6);
        d.maxZaehler = st.ColumnInt64(7);
        d.generieren = st.ColumnInt64(8) != 0;
        rows.push_back(std::move(d));
    }
}

INummernkreis* Y_UC_Nummernkreise::Adopt(const Y_NummernkreisDaten& daten)
{
    // The caller holds m_mutex. Objects are held by pointer, so growth of the vector does not move
    // them, and a replaced range stays in m_all. That keeps pointers already handed out valid as
    // long as the services live.
    m_all.push_back(std::make_unique<Y_StdNummernkreis>(this, daten));
    return m_all.back().get();
}

bool Y_UC_Nummernkreise::ReloadData()
{
    Y_DataBase* db = nullptr;
    if (!EnsureTable(db)) return false;
    std::lock_guard dbLock(db->GetMutex());
    // The ranges as read last are still those of the table when nobody else has committed since and
    // this process changed none. Inside a transaction they are read anew: a roll-back could take
    // back what was read.
    const std::int64_t mark = db->IsInTransaction() ? -1 : db->GetForeignChangeMark();
    {
        std::lock_guard lock(m_mutex);
        // A mark of -1 never matches, so inside a transaction, or after CreateNummernkreis has
        // reset m_readMark, the rows are read.
        if (mark >= 0 && mark == m_readMark) return true;
    }
    std::vector<Y_NummernkreisDaten> rows;
    // The mark was taken before this reading. A foreign commit that falls between the two makes
    // the next call read once more, instead of being missed.
    if (!ReadRows(db, nullptr, rows)) return false;
    std::lock_guard lock(m_mutex);
    m_readMark = mark;
    std::map<std::int64_t, Y_StdNummernkreis*> fresh;
    for (const Y_NummernkreisDaten& d : rows) {
        auto it = m_current.find(d.id.GetValue());
        // A kept object still carries the counter from when it was adopted. Code that needs the
        // stored counter uses GetNummernkreisDaten or ReadNummernkreis.
        if (it != m_current.end() && SameDefinition(it->second->GetDaten(), d)) fresh[d.id.GetValue()] = it->second;
        else fresh[d.id.GetValue()] = static_cast<Y_StdNummernkreis*>(Adopt(d));
    }
    // The new map replaces the old one as a whole, so ranges deleted from the table drop out of
    // the lookup while their objects remain in m_all.
    m_current.swap(fresh);
    return true;
}

INummernkreis* Y_UC_Nummernkreise::Lookup(const std::function<bool(const Y_StdNummernkreis&)>& match)
{
    Y_DataBase* db = nullptr;
    if (!EnsureTable(db)) return nullptr;
    // The first pass looks in memory, a miss triggers ReloadData, and the second pass looks again.
    // A hit in the first pass is answered without reading the table. The match runs under m_mutex.
    for (int attempt = 0; attempt < 2; ++attempt) {
        {
            std::lock_guard lock(m_mutex);
            for (const auto& [id, nk] : m_current)
                if (match(*nk)) return nk;
        }
        // Another process may have made the range since the last reading.
        if (attempt == 0 && !ReloadData()) return nullptr;
    }
    return nullptr;
}

INummernkreis* Y_UC_Nummernkreise::GetNummernkreis(const Y_ID& id)
{
    if (!id.IsValid()) return nullptr;
    return Lookup([&](const Y_StdNummernkreis& nk) { return nk.GetId() == id; });
}

INummernkreis* Y_UC_Nummernkreise::GetNummernkreisByKey(const Y_LStringW& key)
{
    if (key.IsEmpty()) return nullptr;
    return Lookup([&](const Y_StdNummernkreis& nk) { return nk.GetKey().EqualsNoCase(key); });
}

bool Y_UC_Nummernkreise::GetNummernkreisDaten(const Y_ID& id, Y_NummernkreisDaten& daten)
{
    Y_DataBase* db = nullptr;
    if (!id.IsValid() || !EnsureTable(db)) return false;
    std::lock_guard dbLock(db->GetMutex());
    std::vector<Y_NummernkreisDaten> rows;
    // A missing range and a failed reading both give false, and daten is left untouched. A missing
    // range is not reported here; callers that want that use ReportMissing.
    if (!ReadRows(db, &id, rows) || rows.size() != 1) return false;
    daten = rows.front();
    return true;
}

void Y_UC_Nummernkreise::ReadNummernkreisAhead(const Y_ID& id)
{
    Y_DataBase* db = nullptr;
    if (!id.IsValid() || !EnsureTable(db) || !db->IsServer()) return;
    std::lock_guard dbLock(db->GetMutex());
    // Uses the same statement text and id as ReadRows does for a single range, since this is the
    // reading that ReadNummernkreis will ask for.
    Y_DbStatement st = db->Prepare(RowsSql(true));
    if (!st.IsValid()) return;
    st.BindInt64(0, id.GetValue());
    st.ReadAhead();
}

INummernkreis* Y_UC_Nummernkreise::ReadNummernkreis(const Y_ID& id, Y_NummernkreisDaten& daten)
{
    Y_DataBase* db = nullptr;
    if (!id.IsValid() || !EnsureTable(db)) return nullptr;
    std::lock_guard dbLock(db->GetMutex());
    std::vector<Y_NummernkreisDaten> rows;
    if (!ReadRows(db, &id, rows)) return nullptr;
    std::lock_guard lock(m_mutex);
    if (rows.size() != 1) {
        // The range is gone from the table, so lookups must no longer find it in memory. Its
        // object stays in m_all for those who hold it.
        m_current.erase(id.GetValue());
        return nullptr;
    }
    daten = rows.front();
    // As a full reading does: an unchanged definition keeps its object.
    Y_StdNummernkreis*& current = m_current[id.GetValue()];
    // current refers to the slot in the map. For an id not known before, the slot has just been
    // created with null and is filled here.
    if (!current || !SameDefinition(current->GetDaten(), daten)) current = static_cast<Y_StdNummernkreis*>(Adopt(daten));
    return current;
}

bool Y_UC_Nummernkreise::GetAllNummernkreise(std::vector<Y_NummernkreisDaten>& ranges)
{
    Y_DataBase* db = nullptr;
    if (!EnsureTable(db)) return false;
    std::lock_guard dbLock(db->GetMutex());
    return ReadRows(db, nullptr, ranges);
}

bool Y_UC_Nummernkreise::GetItemListItemsByDokumentArt(Y_ListItemList& list, const Y_LStringW& dokumentArt)
{
    if (!ReloadData()) return false;
    std::vector<const Y_StdNummernkreis*> found;
    {
        std::lock_guard lock(m_mutex);
        for (const auto& [id, nk] : m_current)
            if (nk->GetDokumentArt().EqualsNoCase(dokumentArt)) found.push_back(nk);
    }
    // m_current is ordered by id, so the order by key has to be made here. The pointers may be
    // used after the lock is released because m_all keeps the objects.
    std::sort(found.begin(), found.end(),
              [](const Y_StdNummernkreis* a, const Y_StdNummernkreis* b) { return a->GetKey().CompareNoCase(b->GetKey()) < 0; });
    for (const Y_StdNummernkreis* nk : found) {
        auto item = std::make_unique<Y_ListItem>(nk->GetKey());
        item->SetText(1, nk->GetBezeichnung());
        item->SetData(nk->GetId());
        item->SetKey(nk->GetKey());
        list.AddTail(std::move(item));
    }
    return true;
}

bool Y_UC_Nummernkreise::CreateNummernkreis(Y_NummernkreisDaten d, Y_ID& newId)
{
    // Set to 0 first and to the real id only after the commit, so a failed call does not leave an
    // id the table lacks.
    newId = Y_ID(0);
    Y_LStringW detail;
    if (Y_KeyValidator(MaxKeyLength).Check(d.key, detail) != Y_Validator::Valid) {
        ReportKey("YCS_ERR_NKREIS_KEY_UNGUELTIG", {d.key}, detail);
        return false;
    }
    if (d.bezeichnung.GetLength() > MaxBezeichnungLength) {
        ReportKey("YCS_ERR_NKREIS_BEZEICHNUNG_ZU_LANG", {d.key, Y_LStringW::FromInt(MaxBezeichnungLength)});
        return false;
    }
    Y_NKreisFormat format;
    if (d.format.GetLength() > MaxFormatLength) {
        ReportKey("YCS_ERR_NKREIS_FORMAT_UNGUELTIG", {d.format},
                  "the form is longer than " + Y_LStringW::FromInt(MaxFormatLength) + " characters");
        return false;
    }
    if (!format.Parse(d.format, &detail)) {
        ReportKey("YCS_ERR_NKREIS_FORMAT_UNGUELTIG", {d.format}, detail);
        return false;
    }
    if (d.dokumentArt.IsEmpty()) d.dokumentArt = Y_AtNummernkreisDokumentArt::KeyFertigungsAuftrag;
    if (d.dokumentArt.GetLength() > 40) {
        ReportKey("YCS_ERR_NKREIS_DOKUMENTART_UNGUELTIG", {d.dokumentArt});
        return false;
    }
    // With a form whose highest counter is 999, a maximum of 0 or 5000 becomes 999, while 500
    // stays. This comes before the next test, which then checks the counter against the corrected
    // maximum.
    if (d.maxZaehler <= 0 || d.maxZaehler > format.GetHighestCounter()) d.maxZaehler = format.GetHighestCounter();
    if (d.minZaehler < 0 || d.zaehler < d.minZaehler || d.zaehler > d.maxZaehler) {
        ReportKey("YCS_ERR_NKREIS_ZAEHLER_UNGUELTIG",
                  {d.key, Y_LStringW::FromInt(d.zaehler), Y_LStringW::FromInt(d.minZaehler), Y_LStringW::FromInt(d.maxZaehler)});
        return false;
    }
    Y_DataBase* db = nullptr;
    if (!EnsureTable(db)) return false;
    std::lock_guard dbLock(db->GetMutex());
    // The test for an existing key and the insert share this transaction, so another process
    // cannot add the same key between them.
    WriteScope tx(db);
    if (!tx.IsOpen()) return false;
    Y_DbStatement st = db->Prepare(std::string("SELECT 1 FROM ") + TableName + " WHERE NK_KEY = ? COLLATE NOCASE");
    if (!st.IsValid()) return false;
    st.BindText(0, d.key.str());
    if (st.Step() != Y_DbStatement::Done) {
        ReportKey("YCS_ERR_NKREIS_KEY_VORHANDEN", {d.key});
        return false;
    }
    d.id = Y_YidFactory::GetNewYid();
    {
        std::lock_guard lock(m_mutex);
        // The database's lock is held until after the commit, so no other thread's ReloadData can
        // set a new mark between this line and the insert.
        m_readMark = -1;   // a range of its own: the next reading sees it
    }
    if (!InsertRow(db, d) || !tx.Commit()) return false;
    newId = d.id;
    return true;
}

bool Y_UC_Nummernkreise::ReportMissing(const Y_ID& id)
{
    ReportKey("YCS_ERR_NKREIS_UNBEKANNT", {id.ToString()});
    return false;
}

bool Y_UC_Nummernkreise::DrawNextNumber(const Y_ID& id, Y_LStringW& number, const Y_LStringW& vorgangNr,
                                        const Y_LStringW& belegNr)
{
    // The test accepts every candidate, so the number at the counter is taken at once: with the
    // counter at 17, the caller gets the number for 17 and 18 is stored.
    return SearchFreeNumber(id, [](const Y_LStringW&) { return Y_NKreisBelegung::Frei; }, true, number, vorgangNr, belegNr);
}

bool Y_UC_Nummernkreise::SearchFreeNumber(const Y_ID& id, const BelegtTest& test, bool draw, Y_LStringW& number,
                                          const Y_LStringW& vorgangNr, const Y_LStringW& belegNr)
{
    number.Empty();
    Y_DataBase* db = nullptr;
    if (!test || !EnsureTable(db)) return false;
    // The database's lock keeps the other threads of this process out for the whole search; the
    // writing transaction keeps the other processes out, so the counter read is the counter moved.
    std::lock_guard dbLock(db->GetMutex());
    // Declared after dbLock and so destroyed before it: a roll-back still happens under the
    // database's lock. Without draw it stays null and no writing transaction is opened.
    std::unique_ptr<WriteScope> tx;
    if (draw) {
        tx = std::make_unique<WriteScope>(db);
        if (!tx->IsOpen()) return false;
    }
    std::vector<Y_NummernkreisDaten> rows;
    if (!ReadRows(db, &id, rows)) return false;
    if (rows.size() != 1) return ReportMissing(id);
    if (!Search(db, rows.front(), test, draw, number, vorgangNr, belegNr)) return false;
    if (tx && !tx->Commit()) {
        // Search has already filled number. It is emptied because the counter did not move, and
        // the same number would be given out again.
        number.Empty();
        return false;
    }
    return true;
}

bool Y_UC_Nummernkreise::SearchFreeNumber(const Y_NummernkreisDaten& asRead, const BelegtTest& test, Y_LStringW& number,
                                          const Y_LStringW& vorgangNr, const Y_LStringW& belegNr)
{
    number.Empty();
    Y_DataBase* db = nullptr;
    if (!test || !EnsureTable(db)) return false;
    std::lock_guard dbLock(db->GetMutex());
    // Nothing is reserved: the counter stays, so a second call with the same values and the same
    // test result finds the same number. A caller that must own the number uses the overload with
    // draw.
    return Search(db, asRead, test, false, number, vorgangNr, belegNr);
}

bool Y_UC_Nummernkreise::Search(Y_DataBase* db, const Y_NummernkreisDaten& d, const BelegtTest& test, bool draw,
                                Y_LStringW& number, const Y_LStringW& vorgangNr, const Y_LStringW& belegNr)
{
    if (!d.generieren) {
        ReportKey("YCS_ERR_NKREIS_GENERIERT_NICHT", {d.key});
        return false;
    }
    const Y_Nummernkreis nk(d);
    const bool counts = nk.GetFormat().HasCounter();
    Y_NKreisGenerator generator;
    generator.SetVorgangNr(vorgangNr);
    generator.SetBelegNr(belegNr);
    // Handed to the generator with each candidate. When it is true and the candidate is taken, the
    // search ends below instead of going on to the next counter.
    bool fest = false;
    // Bounded by the range's end; a form without counter has exactly one number to try.
    for (long long counter = d.zaehler;; ++counter) {
        if (counts && counter < d.minZaehler) {
            // Set below its range past the services (the search only climbs, so this is the start).
            ReportKey("YCS_ERR_NKREIS_UNTER_MIN",
                      {d.key, Y_LStringW::FromInt(counter), Y_LStringW::FromInt(d.minZaehler)});
            return false;
        }
        if (counts && counter > d.maxZaehler) {
            // With a maximum of 999, a stored counter of 1000 means the range was used up before
            // the search began. Starting at 998 with 998 and 999 both taken also arrives at 1000,
            // but is reported as full, since candidates were tried.
            ReportKey(counter == d.zaehler ? "YCS_ERR_NKREIS_ERSCHOEPFT" : "YCS_ERR_NKREIS_VOLL", {d.key});
            return false;
        }
        generator.SetAktWert(counter);
        const Y_LStringW candidate = generator.GenerateNKNummer(nk, fest);
        if (candidate.IsEmpty()) return false;   // the generator has reported why
        switch (test(candidate)) {
        case Y_NKreisBelegung::Frei:
            // A form without counter leaves the row as it is, so each draw gives the same number.
            if (draw && counts) {
                Y_DbStatement st = db->Prepare(std::string("UPDATE ") + TableName +
                                               " SET NK_ZAEHLER = ?, NK_MODUSER = ?, NK_MODDATE = ? WHERE NK_ID = ? AND NK_ZAEHLER = ?");
                if (!st.IsValid()) return false;
                // The counter goes past the number found, not just one step on. From 17, with 17
                // and 18 taken and 19 free, 20 is stored. The row must still hold the 17 read at
                // the start, otherwise no row changes and the draw fails.
                st.BindInt64(0, counter + 1);
                BindModified(st, 1, 2);
                st.BindInt64(3, d.id.GetValue());
                st.BindInt64(4, d.zaehler);
                if (!StepDone(db, st)) return false;
                if (db->GetChanges() != 1) {
                    ReportKey("YCS_ERR_NKREIS_SQL", {TableName}, "the counter moved during the search");
                    return false;
                }
            }
            number = candidate;
            return true;
        case Y_NKreisBelegung::Belegt:
            if (fest) {
                ReportKey("YCS_ERR_NKREIS_VOLL", {d.key});
                return false;
            }
            // Leaves only the switch; the loop goes on with the next counter.
            break;
        case Y_NKreisBelegung::Fehler:
            ReportKey("YCS_ERR_NKREIS_PRUEFUNG", {candidate, d.key});
            return false;
        }
    }
}

bool Y_UC_Nummernkreise::UpdateNummernKreisData(const Y_ID& id, const Y_LStringW& number, bool& changed)
{
    changed = false;
    Y_DataBase* db = nullptr;
    if (!id.IsValid() || !EnsureTable(db)) return false;
    std::lock_guard dbLock(db->GetMutex());
    // The cached definition is tried first, which saves a reading when it still fits. Only an
    // undecided result goes on to the fresh reading below.
    switch (UpdateAsRead(db, id, number)) {
    case AsRead::Moved: changed = true; return true;
    case AsRead::Failed: return false;
    case AsRead::Undecided: break;
    }
    Y_NummernkreisDaten d;
    // Takes the database's lock a second time in the same thread, so that mutex has to allow it.
    if (!GetNummernkreisDaten(id, d)) return ReportMissing(id);
    long long counter = -1;
    // A number of another form, or one outside the range, was not given out by it.
    if (!CounterOf(d, number, counter)) return true;
    // One statement: the counter only ever moves forward, whoever records at the same time.
    Y_DbStatement st = db->Prepare(std::string("UPDATE ") + TableName +
                                   " SET NK_ZAEHLER = ?, NK_MODUSER = ?, NK_MODDATE = ? WHERE NK_ID = ? AND NK_ZAEHLER <= ?");
    if (!st.IsValid()) return false;
    st.BindInt64(0, counter + 1);
    BindModified(st, 1, 2);
    st.BindInt64(3, id.GetValue());
    st.BindInt64(4, counter);
    if (!StepDone(db, st)) return false;
    // No changed row is still a success. Recording number 17 while the counter is at 20 leaves 20
    // and changed false; with the counter at 17 it becomes 18.
    changed = db->GetChanges() > 0;
    return true;
}

// The caller holds the database's lock. The cached values serve only to work out the number's
// counter, and nothing is reported when they do not fit.
Y_UC_Nummernkreise::AsRead Y_UC_Nummernkreise::UpdateAsRead(Y_DataBase* db, const Y_ID& id, const Y_LStringW& number)
{
    Y_NummernkreisDaten known;
    {
        std::lock_guard lock(m_mutex);
        const auto it = m_current.find(id.GetValue());
        if (it == m_current.end()) return AsRead::Undecided;
        // Copied under m_mutex, so the statement below can run without holding that lock.
        known = it->second->GetDaten();
    }
    long long counter = -1;
    if (!CounterOf(known, number, counter)) return AsRead::Undecided;
    // The stored form and limits are compared in the statement itself: when they are still those
    // the counter was worked out from, the update is the one a fresh reading would lead to. Anything
    // else (another form, a counter past the number, no such range) is decided on a fresh reading.
    Y_DbStatement st = db->Prepare(std::string("UPDATE ") + TableName +
                                   " SET NK_ZAEHLER = ?, NK_MODUSER = ?, NK_MODDATE = ? WHERE NK_ID = ? AND NK_ZAEHLER <= ?"
                                   " AND NK_FORMAT = ? AND NK_MINZAEHLER <= ? AND NK_MAXZAEHLER >= ?");
    if (!st.IsValid()) return AsRead::Failed;
    st.BindInt64(0, counter + 1);
    BindModified(st, 1, 2);
    st.BindInt64(3, id.GetValue());
    st.BindInt64(4, counter);
    st.BindText(5, known.format.str());
    st.BindInt64(6, counter);
    st.BindInt64(7, counter);
    if (!StepDone(db, st)) return AsRead::Failed;
    // Zero rows can have several causes, such as a changed form or a counter already past the
    // number, and the statement does not tell which. The caller finds out by reading.
    return db->GetChanges() == 1 ? AsRead::Moved : AsRead::Undecided;
}

bool Y_UC_Nummernkreise::ResetNummernKreisZaehler(const Y_ID& id)
{
    Y_DataBase* db = nullptr;
    if (!id.IsValid() || !EnsureTable(db)) return false;
    std::lock_guard dbLock(db->GetMutex());
    // The minimum is taken from the row inside the statement, so no reading is needed and a cached
    // limit plays no part. Numbers given out earlier come up again afterwards; DrawNextNumber does
    // not skip them, while SearchFreeNumber can through its test.
    Y_DbStatement st = db->Prepare(std::string("UPDATE ") + TableName +
                                   " SET NK_ZAEHLER = NK_MINZAEHLER, NK_MODUSER = ?, NK_MODDATE = ? WHERE NK_ID = ?");
    if (!st.IsValid()) return false;
    BindModified(st, 0, 1);
    st.BindInt64(2, id.GetValue());
    if (!StepDone(db, st)) return false;
    // The update has no condition but the id, so zero changed rows means that there is no such
    // range.
    if (db->GetChanges() == 0) return ReportMissing(id);
    return true;
}
