#include "ydi/YLock.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "ydi/YDataBase.h"
#include "ydi/YPgConnection.h"
#include "yrl/YDate.h"
#include "yrl/YUserContext.h"

namespace {

struct ProcessIdentity {
    std::string host;
    long long pid = 0;
    long long start = 0;   // start time of the process (clock ticks after boot): tells a reused pid apart
};

long long ProcessStart(long long pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    if (!in) return -1;
    std::string line;
    std::getline(in, line);
    // "pid (comm) state ..." — the name may hold blanks and parentheses, so count from the last ')'.
    std::size_t close = line.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream rest(line.substr(close + 1));
    std::string field;
    for (int i = 3; i <= 22; ++i) {
        if (!(rest >> field)) return -1;
        // A process killed and not yet reaped by its parent (a zombie) holds nothing any more.
        if (i == 3 && (field == "Z" || field == "X")) return -1;
    }
    return std::atoll(field.c_str());
}

const ProcessIdentity& Self()
{
    static const ProcessIdentity self = [] {
        ProcessIdentity p;
        char host[256] = {};
        if (gethostname(host, sizeof host - 1) != 0 || !host[0]) std::snprintf(host, sizeof host, "localhost");
        p.host = host;
        p.pid = static_cast<long long>(getpid());
        p.start = ProcessStart(p.pid);
        if (p.start < 0) p.start = 0;
        return p;
    }();
    return self;
}

// A lock row of a process on this host that no longer runs (or whose pid now belongs to another
// process) is stale. Rows of other hosts are taken as alive: we cannot look there.
bool IsAlive(const std::string& host, long long pid, long long start)
{
    if (host != Self().host) return true;
    long long now = ProcessStart(pid);
    if (now < 0) return false;
    return start == 0 || now == start;
}

std::string Norm(const Y_LStringW& s) { return s.ToUpper().str(); }

std::string ObjectOf(const Y_Lock& l) { return l.GetKind() == Y_Lock::Kind::Table ? std::string("*") : Norm(l.GetObject()); }

// Rows of others that stand against the lock. The object's rows and the table's are two searches of
// the key: written as one with OR, SQLite builds a temporary table of the two values on every run.
const char* ConflictSql(const Y_Lock& l)
{
    if (l.GetKind() == Y_Lock::Kind::Table)
        return "SELECT OWNER, HOST, PID, PSTART FROM YDI_LOCKS WHERE RESOURCE = ?1";
    return "SELECT OWNER, HOST, PID, PSTART FROM YDI_LOCKS WHERE RESOURCE = ?1 AND OBJECT = ?2"
           " UNION ALL SELECT OWNER, HOST, PID, PSTART FROM YDI_LOCKS WHERE RESOURCE = ?1 AND OBJECT = '*'";
}

}  // namespace

// ---- Y_Lock, Y_LockList, Y_LockFactory

Y_LStringW Y_Lock::GetText() const
{
    switch (m_kind) {
    case Kind::Object: return m_resource + " " + m_object;
    case Kind::Named: return m_object;
    case Kind::Table: return "table " + m_resource + (m_key.IsEmpty() ? Y_LStringW() : " (" + m_key + ")");
    }
    return m_object;
}

Y_LockList::Y_LockList(const Y_LockList& other) { *this = other; }

Y_LockList& Y_LockList::operator=(const Y_LockList& other)
{
    if (this == &other) return *this;
    m_locks.clear();
    for (const auto& l : other.m_locks) m_locks.push_back(std::make_unique<Y_Lock>(*l));
    return *this;
}

std::unique_ptr<Y_Lock> Y_LockFactory::CreateLock(const Y_ID& id, const Y_LStringW& resourceKey, bool exclusive) const
{
    return std::make_unique<Y_Lock>(Y_Lock::Kind::Object, resourceKey, id.ToString(), exclusive);
}

std::unique_ptr<Y_Lock> Y_LockFactory::CreateLock(const Y_LStringW& name, bool exclusive) const
{
    return std::make_unique<Y_Lock>(Y_Lock::Kind::Named, Y_LStringW(), name, exclusive);
}

std::unique_ptr<Y_Lock> Y_LockFactory::CreateTableLock(const Y_LStringW& tableName, const Y_LStringW& key) const
{
    return std::make_unique<Y_Lock>(Y_Lock::Kind::Table, tableName, Y_LStringW("*"), true, key);
}

Y_LockFactory* YGetLockFactory()
{
    static Y_LockFactory factory;
    return &factory;
}

// ---- lock rows in the database

namespace {

const char* KindText(const Y_Lock& l)
{
    return l.GetKind() == Y_Lock::Kind::Object ? "O" : (l.GetKind() == Y_Lock::Kind::Named ? "N" : "T");
}

}  // namespace

// Who holds a lock row: on a file this process (host, pid and start), on a server the database
// session (its process id and start on the server), which every workstation can see alive or gone.
Y_DataBase::LockHolder Y_DataBase::OwnLockHolder() const
{
    const ProcessIdentity& self = Self();
    if (const auto* pg = dynamic_cast<const Y_PgConnection*>(m_db.get())) return {self.host, pg->SessionPid(), pg->SessionStart()};
    return {self.host, self.pid, self.start};
}

bool Y_DataBase::IsOwnLock(const std::string& host, long long pid, long long start) const
{
    const LockHolder self = OwnLockHolder();
    return host == self.host && pid == self.pid && start == self.start;
}

bool Y_DataBase::IsLockHolderAlive(const std::string& host, long long pid, long long start)
{
    if (!m_server) return IsAlive(host, pid, start);
    // The server's list of sessions; another role's session shows its start only to members of
    // pg_read_all_stats: then its process id alone tells.
    Y_DbStatement st = Prepare("SELECT (extract(epoch FROM backend_start) * 1000000)::bigint FROM pg_stat_activity WHERE pid = ?");
    if (!st.IsValid()) return true;
    st.BindInt64(0, pid);
    const Y_DbStatement::StepResult r = st.Step();
    if (r == Y_DbStatement::Error) return true;
    if (r == Y_DbStatement::Done) return false;
    return st.ColumnIsNull(0) || st.ColumnInt64(0) == start;
}

// Checks every lock of the list against the rows of others. A row of a process that is gone is
// deleted when deleteStale is set, else only noted in foundStale.
namespace {

// A text array as the server reads it from a parameter: every element quoted.
std::string ArrayLiteral(const std::vector<std::string>& items)
{
    std::string out = "{";
    for (std::size_t i = 0; i < items.size(); ++i) {
        out += i ? ",\"" : "\"";
        for (char c : items[i]) {
            if (c == '"' || c == '\\') out += '\\';
            out += c;
        }
        out += '"';
    }
    return out + "}";
}

}  // namespace

// A lock table that could not be read grants nothing.
bool Y_DataBase::LockTableUnread() const
{
    ReportSqlError("YDI_ERR_QUERY", {Y_LStringW(LockTable)});
    return false;
}

// On a server each search is a round trip: the rows that may stand against any lock of the list are
// read at once (the own among them), then taken lock by lock as one search per lock would.
bool Y_DataBase::SearchesLocksAtOnce(const Y_LockList& list) const { return m_server && list.GetCount() >= 2; }

// The search for the rows that may stand against one lock.
Y_DbStatement Y_DataBase::LockSearch(const Y_Lock& l)
{
    Y_DbStatement st = Prepare(ConflictSql(l));
    if (!st.IsValid()) return st;
    st.BindText(0, Norm(l.GetResource()));
    if (l.GetKind() != Y_Lock::Kind::Table) st.BindText(1, ObjectOf(l));
    return st;
}

// The search for the rows that may stand against any lock of the list (see SearchesLocksAtOnce).
Y_DbStatement Y_DataBase::LockSearch(const Y_LockList& list)
{
    std::vector<std::string> resources, objects, tables;
    for (int i = 0; i < list.GetCount(); ++i) {
        const Y_Lock& l = *list.GetAt(i);
        if (l.GetKind() == Y_Lock::Kind::Table) {
            tables.push_back(Norm(l.GetResource()));
        } else {
            resources.push_back(Norm(l.GetResource()));
            objects.push_back(ObjectOf(l));
        }
    }
    Y_DbStatement st = Prepare("SELECT OWNER, HOST, PID, PSTART, RESOURCE, OBJECT FROM YDI_LOCKS"
                               " WHERE (RESOURCE, OBJECT) IN (SELECT * FROM unnest(?1::text[], ?2::text[]))"
                               " OR (OBJECT = '*' AND RESOURCE = ANY (?1::text[])) OR RESOURCE = ANY (?3::text[])");
    if (!st.IsValid()) return st;
    st.BindText(0, ArrayLiteral(resources));
    st.BindText(1, ArrayLiteral(objects));
    st.BindText(2, ArrayLiteral(tables));
    return st;
}

bool Y_DataBase::ReadLockRows(const Y_LockList& list, std::vector<LockRowList>& rows)
{
    rows.assign(static_cast<std::size_t>(list.GetCount()), {});
    if (!SearchesLocksAtOnce(list)) {
        for (int i = 0; i < list.GetCount(); ++i) {
            Y_DbStatement st = LockSearch(*list.GetAt(i));
            if (!st.IsValid()) return false;
            Y_DbStatement::StepResult r;
            while ((r = st.Step()) == Y_DbStatement::Row)
                rows[static_cast<std::size_t>(i)].push_back({st.ColumnText(0), st.ColumnText(1), {}, {}, st.ColumnInt64(2), st.ColumnInt64(3)});
            if (r == Y_DbStatement::Error) return LockTableUnread();
        }
        return true;
    }
    Y_DbStatement st = LockSearch(list);
    if (!st.IsValid()) return false;
    std::vector<LockRow> found;
    Y_DbStatement::StepResult r;
    while ((r = st.Step()) == Y_DbStatement::Row)
        found.push_back({st.ColumnText(0), st.ColumnText(1), st.ColumnText(4), st.ColumnText(5), st.ColumnInt64(2), st.ColumnInt64(3)});
    if (r == Y_DbStatement::Error) return LockTableUnread();
    for (int i = 0; i < list.GetCount(); ++i) {
        const Y_Lock& l = *list.GetAt(i);
        for (const LockRow& row : found)
            if (row.resource == Norm(l.GetResource()) &&
                (l.GetKind() == Y_Lock::Kind::Table || row.object == "*" || row.object == ObjectOf(l)))
                rows[static_cast<std::size_t>(i)].push_back(row);
    }
    return true;
}

void Y_DataBase::ReadLocksAhead(const Y_LockList& list)
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    if (!m_db || !m_server || m_depth == 0 || list.IsEmpty()) return;
    if (SearchesLocksAtOnce(list)) {
        LockSearch(list).ReadAhead();
        return;
    }
    for (int i = 0; i < list.GetCount(); ++i) LockSearch(*list.GetAt(i)).ReadAhead();
}

bool Y_DataBase::CheckLocks(const Y_LockList& list, Y_Error* refused, bool deleteStale, bool& foundStale)
{
    std::vector<LockRowList> rows;
    if (!ReadLockRows(list, rows)) return false;
    std::vector<std::tuple<std::string, long long, long long>> deleted;
    for (int i = 0; i < list.GetCount(); ++i) {
        const Y_Lock& l = *list.GetAt(i);
        std::vector<std::tuple<std::string, long long, long long>> stale;
        for (const LockRow& row : rows[static_cast<std::size_t>(i)]) {
            const std::string& owner = row.owner;
            const std::string& host = row.host;
            const long long pid = row.pid, start = row.start;
            if (IsOwnLock(host, pid, start)) continue;
            if (std::find(deleted.begin(), deleted.end(), std::make_tuple(host, pid, start)) != deleted.end()) continue;
            if (!IsLockHolderAlive(host, pid, start)) {
                stale.emplace_back(host, pid, start);
                continue;
            }
            if (refused) refused->AddTailErrKey("YDI_ERR_LOCKED", {l.GetText(), Y_LStringW(owner)});
            return false;
        }
        if (!stale.empty()) foundStale = true;
        if (!deleteStale) continue;
        for (auto& [host, pid, start] : stale) {
            if (std::find(deleted.begin(), deleted.end(), std::make_tuple(host, pid, start)) != deleted.end()) continue;
            deleted.emplace_back(host, pid, start);
            // The holder is gone: its locks are taken over.
            Y_DbStatement del = Prepare("DELETE FROM YDI_LOCKS WHERE HOST = ? AND PID = ? AND PSTART = ?");
            if (!del.IsValid()) return false;
            del.BindText(0, host);
            del.BindInt64(1, pid);
            del.BindInt64(2, start);
            if (del.Step() == Y_DbStatement::Error) {
                ReportSqlError("YDI_ERR_LOCK_TABLE");
                return false;
            }
        }
    }
    return true;
}

// Adds the lock to this process's row (HOLDCOUNT counts how often it is held).
bool Y_DataBase::InsertLockRow(const std::string& resource, const std::string& object, const std::string& key,
                               const char* kind, int count)
{
    const LockHolder self = OwnLockHolder();
    Y_DbStatement ins = Prepare(
        "INSERT INTO YDI_LOCKS (RESOURCE, OBJECT, LOCKKEY, KIND, OWNER, HOST, PID, PSTART, HOLDCOUNT, LOCKTIME)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"
        " ON CONFLICT (RESOURCE, OBJECT, LOCKKEY, HOST, PID, PSTART) DO UPDATE SET HOLDCOUNT = YDI_LOCKS.HOLDCOUNT + excluded.HOLDCOUNT");
    if (!ins.IsValid()) return false;
    ins.BindText(0, resource);
    ins.BindText(1, object);
    ins.BindText(2, key);
    ins.BindText(3, kind);
    ins.BindText(4, Y_LockCtrl::GetOwnText().str());
    ins.BindText(5, self.host);
    ins.BindInt64(6, self.pid);
    ins.BindInt64(7, self.start);
    ins.BindInt64(8, count);
    ins.BindText(9, Y_RuntimeClock::Now().ToISO().str());
    if (ins.Step() == Y_DbStatement::Error) {
        ReportSqlError("YDI_ERR_LOCK_TABLE");
        return false;
    }
    return true;
}

bool Y_DataBase::WriteHeldInTransaction(const std::vector<HeldLock>& held)
{
    for (const HeldLock& h : held)
        if (!InsertLockRow(h.resource, h.object, h.key, h.kind, h.count)) return false;
    return true;
}

bool Y_DataBase::ApplyLocks(const Y_LockList& list, Y_Error& refusal)
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    if (!m_db) {
        refusal.AddTailErrKey("YDI_ERR_NO_DATABASE");
        return false;
    }
    bool stale = false;
    if (m_depth > 0) {
        // Inside a transaction no other process writes, and none would see a row before the commit:
        // the locks are checked now and held in memory; those still held when the transaction ends
        // get their rows with its commit (or with what a roll-back keeps), so the grant costs no
        // writes of its own. A stale row deleted here may come back with a roll-back: it is stale again.
        // A list held already in this transaction was checked when it was taken, and no other
        // process has written a row since: it is only counted once more.
        std::vector<HeldLock> keys;
        keys.reserve(static_cast<std::size_t>(list.GetCount()));
        bool allHeld = true;
        // A shared lock on what it holds exclusively is granted as well: nobody else holds it.
        for (int i = 0; i < list.GetCount(); ++i) {
            const Y_Lock& l = *list.GetAt(i);
            HeldLock key{Norm(l.GetResource()), ObjectOf(l), Norm(l.GetKey()), KindText(l), 0};
            allHeld = allHeld && std::any_of(m_heldInTx.begin(), m_heldInTx.end(),
                                             [&](const HeldLock& h) { return h.SameAs(key); });
            if (l.IsExclusive()) keys.push_back(std::move(key));
        }
        if (!allHeld && !CheckLocks(list, &refusal, true, stale)) return false;
        for (HeldLock& key : keys) {
            auto it = std::find_if(m_heldInTx.begin(), m_heldInTx.end(), [&](const HeldLock& h) { return h.SameAs(key); });
            if (it == m_heldInTx.end()) it = m_heldInTx.insert(m_heldInTx.end(), std::move(key));
            ++it->count;
        }
        return true;
    }
    bool exclusive = false;
    for (int i = 0; i < list.GetCount(); ++i) exclusive = exclusive || list.GetAt(i)->IsExclusive();
    if (!exclusive) {
        // Only a check: one read of the lock table, unless a row of a process that is gone must go.
        const bool began = Control("BEGIN");
        const bool free = CheckLocks(list, &refusal, false, stale);
        if (began) Control("COMMIT");
        if (!free) return false;
        if (!stale) return true;
    }
    auto list_copy = std::make_shared<Y_LockList>(list);
    auto apply = [this, list_copy](Y_Error* refused) {
        bool foundStale = false;
        // First every check, then the rows: a refused list leaves nothing behind.
        if (!CheckLocks(*list_copy, refused, true, foundStale)) return false;
        for (int i = 0; i < list_copy->GetCount(); ++i) {
            const Y_Lock& l = *list_copy->GetAt(i);
            if (l.IsExclusive() && !InsertLockRow(Norm(l.GetResource()), ObjectOf(l), Norm(l.GetKey()), KindText(l), 1))
                return false;
        }
        return true;
    };
    // Lock rows die with their holders: no disk flush for them (the data commits flush them along).
    return RunInOwnTransaction([&] { return apply(&refusal); }, false);
}

bool Y_DataBase::ReleaseLocks(const Y_LockList& list)
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    if (!m_db) return false;
    auto rows = std::make_shared<Y_LockList>();
    for (int i = 0; i < list.GetCount(); ++i) {
        const Y_Lock& l = *list.GetAt(i);
        if (!l.IsExclusive()) continue;
        // A lock taken in this transaction has no row yet: releasing it forgets it.
        const HeldLock key{Norm(l.GetResource()), ObjectOf(l), Norm(l.GetKey()), KindText(l), 0};
        auto it = std::find_if(m_heldInTx.begin(), m_heldInTx.end(), [&](const HeldLock& h) { return h.SameAs(key); });
        if (it != m_heldInTx.end()) {
            if (--it->count == 0) m_heldInTx.erase(it);
            continue;
        }
        rows->AddTail(std::make_unique<Y_Lock>(l));
    }
    if (rows->IsEmpty()) return true;
    auto release = [this, rows] {
        const LockHolder self = OwnLockHolder();
        for (int i = 0; i < rows->GetCount(); ++i) {
            const Y_Lock& l = *rows->GetAt(i);
            for (const char* sql : {"UPDATE YDI_LOCKS SET HOLDCOUNT = HOLDCOUNT - 1 WHERE RESOURCE = ? AND OBJECT = ? AND LOCKKEY = ?"
                                    " AND HOST = ? AND PID = ? AND PSTART = ?",
                                    "DELETE FROM YDI_LOCKS WHERE RESOURCE = ? AND OBJECT = ? AND LOCKKEY = ?"
                                    " AND HOST = ? AND PID = ? AND PSTART = ? AND HOLDCOUNT <= 0"}) {
                Y_DbStatement st = Prepare(sql);
                if (!st.IsValid()) return false;
                st.BindText(0, Norm(l.GetResource()));
                st.BindText(1, ObjectOf(l));
                st.BindText(2, Norm(l.GetKey()));
                st.BindText(3, self.host);
                st.BindInt64(4, self.pid);
                st.BindInt64(5, self.start);
                if (st.Step() == Y_DbStatement::Error) {
                    ReportSqlError("YDI_ERR_LOCK_TABLE");
                    return false;
                }
            }
        }
        return true;
    };
    return RunDurable(release, release, false);
}

Y_LStringW Y_DataBase::GetLockOwner(const Y_Lock& lock)
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    if (!m_db) return {};
    Y_DbStatement st = Prepare(ConflictSql(lock));
    if (!st.IsValid()) return {};
    st.BindText(0, Norm(lock.GetResource()));
    if (lock.GetKind() != Y_Lock::Kind::Table) st.BindText(1, ObjectOf(lock));
    Y_LStringW mine;
    while (st.Step() == Y_DbStatement::Row) {
        std::string owner = st.ColumnText(0), host = st.ColumnText(1);
        long long pid = st.ColumnInt64(2), start = st.ColumnInt64(3);
        if (IsOwnLock(host, pid, start)) {
            mine = Y_LStringW(owner);
            continue;
        }
        if (IsLockHolderAlive(host, pid, start)) return Y_LStringW(owner);
    }
    if (mine.IsEmpty()) {
        const std::string resource = Norm(lock.GetResource()), object = ObjectOf(lock);
        for (const HeldLock& h : m_heldInTx)
            if (h.resource == resource && (h.object == object || h.object == "*" || lock.GetKind() == Y_Lock::Kind::Table))
                return Y_LockCtrl::GetOwnText();
    }
    return mine;
}

// ---- Y_LockCtrl

Y_LStringW Y_LockCtrl::GetOwnText()
{
    Y_LStringW login = Y_CurrentUser::Get().login;
    if (login.IsEmpty()) {
        const char* u = std::getenv("USER");
        login = (u && *u) ? Y_LStringW(u) : Y_LStringW("unknown");
    }
    return login + "@" + Y_LStringW(Self().host) + ":" + Y_LStringW::FromInt(Self().pid);
}

void Y_LockCtrl::SetDataBase(IDataBase* db)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_db = db;
}

IDataBase* Y_LockCtrl::GetDataBase() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_db ? m_db : Y_DataBase::GetDefault();
}

void Y_LockCtrl::SetLastError(const Y_Error& e)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lastError = e;
}

Y_Error Y_LockCtrl::GetLastError() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lastError;
}

Y_LStringW Y_LockCtrl::RefusalOwner(const Y_Error& refusal)
{
    for (int i = 0; i < refusal.GetCount(); ++i) {
        const Y_ErrorEntry* e = refusal.GetAt(i);
        if (e && e->kind == Y_ErrorEntry::Kind::Key && e->text.EqualsNoCase("YDI_ERR_LOCKED") && e->params.size() >= 2)
            return e->params[1];
    }
    return {};
}

bool Y_LockCtrl::ApplyLockList(const Y_LockList& list)
{
    Y_Error e;
    auto* db = dynamic_cast<Y_DataBase*>(GetDataBase());
    bool ok = false;
    if (!db) e.AddTailErrKey("YDI_ERR_NO_DATABASE");
    else ok = list.IsEmpty() || db->ApplyLocks(list, e);
    if (!ok && e.IsEmpty()) e.AddTailErrKey("YDI_ERR_LOCK_FAILED");
    SetLastError(ok ? Y_Error() : e);
    return ok;
}

void Y_LockCtrl::ReadLockListAhead(const Y_LockList& list)
{
    if (auto* db = dynamic_cast<Y_DataBase*>(GetDataBase())) db->ReadLocksAhead(list);
}

bool Y_LockCtrl::ReleaseLockList(const Y_LockList& list)
{
    if (list.IsEmpty()) return true;
    auto* db = dynamic_cast<Y_DataBase*>(GetDataBase());
    return db && db->ReleaseLocks(list);
}

Y_LStringW Y_LockCtrl::GetLockOwner(const Y_Lock& lock)
{
    auto* db = dynamic_cast<Y_DataBase*>(GetDataBase());
    return db ? db->GetLockOwner(lock) : Y_LStringW();
}

bool Y_LockCtrl::LockTable(const Y_LStringW& tableName, const Y_LStringW& key)
{
    Y_LockList list;
    list.AddTail(YGetLockFactory()->CreateTableLock(tableName, key));
    return ApplyLockList(list);
}

bool Y_LockCtrl::UnLockTable(const Y_LStringW& tableName, const Y_LStringW& key)
{
    Y_LockList list;
    list.AddTail(YGetLockFactory()->CreateTableLock(tableName, key));
    return ReleaseLockList(list);
}

Y_LockCtrl* YGetLockCtrl()
{
    static Y_LockCtrl ctrl;
    return &ctrl;
}
