// Writing 100,000 rows through a data store in one transaction, and reading them back by a query through
// the workspace, each beside raw SQLite prepared statements doing the same rows in the same run with the
// same journal and synchronous settings. Each comparison ends with "RATIO <name> <ours/raw>".
#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "YDI32U.h"
#include "BenchSupport.h"

namespace {

constexpr int kRows = 100000;
constexpr int kRounds = 3;
constexpr const char* kTable = "BENCHROW";

// A record for the benchmark with three bookkeeping columns, the id, the user and the time, and
// five of its own. Columns are matched by position alone, so CreateDef, ToDataContainer and
// FromDataContainer must keep one order, and the table and statements on the raw side follow it
// too. A field added here has to be added in all of these places.
class Y_BenchRow : public IStorable {
    Y_DECLARE_CLASSNAME(Y_BenchRow)
public:
    explicit Y_BenchRow(IWorkSpace* ws = nullptr) : IStorable(ws) {}
    X_String nr, name;
    X_Int32 count;
    X_Date day;
    X_Id ref;

    static std::unique_ptr<Y_DataContainerDef> CreateDef()
    {
        auto def = std::make_unique<Y_DataContainerDef>(kTable);
        def->AddYidColumnPrimaryKey("B_ID");
        def->AddYidColumn("B_MODUSER");
        def->AddTimestampColumn("B_MODDATE");
        def->AddStringColumn("B_NR", 20);
        def->AddStringColumn("B_NAME", 60);
        def->AddIntColumn("B_COUNT");
        // The day and the reference may be null because the test rows leave them out at times: the
        // day when i divides by 3, the reference when i is even.
        def->AddDateColumn("B_DAY")->SetAllowsNull(true);
        def->AddYidColumn("B_REF")->SetAllowsNull(true);
        // RawOpen creates the same index, so both sides pay for keeping it up on every insert.
        def->AddIndex(new Y_IndexDef("BENCHROW_NR", "B_NR", false, true));
        return def;
    }
    Y_LStringW GetTableName() const override { return kTable; }
    void ToDataContainer(Y_DataContainer* c) const override
    {
        c->SetTableName(kTable);
        c->Add(GetYid());
        c->Add(GetModUser());
        c->Add(GetTimestamp());
        c->Add(nr);
        c->Add(name);
        c->Add(count);
        c->Add(day);
        c->Add(ref);
    }
    void FromDataContainer(Y_DataContainer* c) override
    {
        // A container that fails the check leaves the record as it was. The Get calls below carry
        // no column names, so each takes the next value and the order is the one ToDataContainer
        // wrote.
        if (!CheckDataCont(c)) return;
        X_Id id, user;
        X_DateTime time;
        c->Get(id);
        c->Get(user);
        c->Get(time);
        SetYid(id);
        SetModUser(user);
        SetTimestamp(time);
        c->Get(nr);
        c->Get(name);
        c->Get(count);
        c->Get(day);
        c->Get(ref);
    }
    // Gives an empty record on the workspace passed in; the field values are not copied.
    std::unique_ptr<IStorable> Clone(IWorkSpace* ws) const override { return std::make_unique<Y_BenchRow>(ws); }
};

// The same row as the raw side keeps it.
struct RawRow {
    std::int64_t id = 0, user = 0, ref = 0;
    std::string time, nr, name, day;
    int count = 0;
    // The plain types of this struct have no null of their own, so these flags carry it: day and
    // ref count only where their flag is set.
    bool hasDay = false, hasRef = false;
};

using bench::Check;
using bench::RawExec;
using bench::Seconds;

// Has the name of the helper in bench and calls it by its qualified name; without the qualifier it
// would call itself. That is also why RawOpen is missing from the using lines above.
sqlite3* RawOpen(const std::string& path)
{
    sqlite3* db = bench::RawOpen(path);
    // The same table as the definition makes.
    RawExec(db, "CREATE TABLE BENCHROW (B_ID INTEGER PRIMARY KEY NOT NULL, B_MODUSER INTEGER NOT NULL, B_MODDATE TEXT NOT NULL,"
                " B_NR TEXT NOT NULL CHECK (length(B_NR) <= 20), B_NAME TEXT NOT NULL CHECK (length(B_NAME) <= 60),"
                " B_COUNT INTEGER NOT NULL, B_DAY TEXT, B_REF INTEGER)");
    RawExec(db, "CREATE INDEX BENCHROW_NR ON BENCHROW (B_NR ASC)");
    return db;
}

// SQLITE_STATIC makes SQLite keep the pointer instead of copying the text, so the string must stay
// alive and unchanged until the statement has been stepped. RawStore meets this by binding strings
// of a vector its caller holds.
void BindText(sqlite3_stmt* st, int i, const std::string& s) { sqlite3_bind_text(st, i, s.data(), static_cast<int>(s.size()), SQLITE_STATIC); }

// Prepares one statement and reuses it for all the rows. Preparing it, the inserts and the commit
// all fall inside the measured time, as the begin, store and commit do on our side.
double RawStore(sqlite3* db, const std::vector<RawRow>& rows)
{
    return Seconds([&] {
        RawExec(db, "BEGIN IMMEDIATE");
        sqlite3_stmt* st = nullptr;
        Check(sqlite3_prepare_v2(db, "INSERT INTO BENCHROW (B_ID, B_MODUSER, B_MODDATE, B_NR, B_NAME, B_COUNT, B_DAY, B_REF)"
                                     " VALUES (?, ?, ?, ?, ?, ?, ?, ?)", -1, &st, nullptr) == SQLITE_OK, "raw prepare");
        for (const RawRow& r : rows) {
            sqlite3_bind_int64(st, 1, r.id);
            sqlite3_bind_int64(st, 2, r.user);
            BindText(st, 3, r.time);
            BindText(st, 4, r.nr);
            BindText(st, 5, r.name);
            sqlite3_bind_int(st, 6, r.count);
            // A reset does not clear bound values, so a missing day or reference must be bound as
            // null. Row 3 has no day; without the else it would be stored with the day of row 2,
            // 2024-03-03.
            if (r.hasDay) BindText(st, 7, r.day);
            else sqlite3_bind_null(st, 7);
            if (r.hasRef) sqlite3_bind_int64(st, 8, r.ref);
            else sqlite3_bind_null(st, 8);
            Check(sqlite3_step(st) == SQLITE_DONE, "raw insert");
            // A statement that has been stepped takes new bindings only after a reset.
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        RawExec(db, "COMMIT");
    });
}

double RawQuery(sqlite3* db, std::vector<RawRow>& out)
{
    return Seconds([&] {
        sqlite3_stmt* st = nullptr;
        Check(sqlite3_prepare_v2(db, "SELECT B_ID, B_MODUSER, B_MODDATE, B_NR, B_NAME, B_COUNT, B_DAY, B_REF FROM BENCHROW ORDER BY B_ID",
                                 -1, &st, nullptr) == SQLITE_OK, "raw prepare");
        // The text is fetched before its byte count, so the count belongs to the UTF-8 form just
        // returned. It is copied at once because the pointer holds only until the next step; a
        // null column gives an empty string.
        auto text = [&](int i) {
            const unsigned char* t = sqlite3_column_text(st, i);
            return t ? std::string(reinterpret_cast<const char*>(t), static_cast<std::size_t>(sqlite3_column_bytes(st, i))) : std::string();
        };
        while (sqlite3_step(st) == SQLITE_ROW) {
            RawRow r;
            r.id = sqlite3_column_int64(st, 0);
            r.user = sqlite3_column_int64(st, 1);
            r.time = text(2);
            r.nr = text(3);
            r.name = text(4);
            r.count = sqlite3_column_int(st, 5);
            // The type is asked before the value is read, since SQLite leaves the type undefined
            // once a read has converted the value. For the reference a null reads as 0, so only
            // hasRef tells it from a stored 0.
            r.hasDay = sqlite3_column_type(st, 6) != SQLITE_NULL;
            r.day = text(6);
            r.hasRef = sqlite3_column_type(st, 7) != SQLITE_NULL;
            r.ref = sqlite3_column_int64(st, 7);
            out.push_back(std::move(r));
        }
        sqlite3_finalize(st);
    });
}

// The seconds one round took for each side and each task. The summary in main picks the fields
// through member pointers.
struct Round {
    double oursStore, rawStore, oursQuery, rawQuery;
};

// Runs both comparisons once on a fresh pair of database files named after the round, so no round
// inserts into a table an earlier one has filled. Rows, tables and raw values are made outside the
// clocks.
Round RunRound(const std::filesystem::path& dir, int round)
{
    Round t{};
    // The rows, built before the clocks run: ids drawn, values made.
    const std::string ourPath = (dir / ("ours" + std::to_string(round) + ".db")).string();
    Y_DataBase db;
    Check(db.Open(ourPath), "open");
    Check(db.RegisterDataContainerDef(Y_BenchRow::CreateDef().get()), "register");
    std::vector<std::unique_ptr<Y_BenchRow>> records;
    std::vector<RawRow> raw;
    records.reserve(kRows);
    raw.reserve(kRows);
    {
        // The workspace lives in an inner block, so it is gone before the database it works on.
        Y_WorkSpace ws(&db);
        for (int i = 0; i < kRows; ++i) {
            auto r = std::make_unique<Y_BenchRow>(&ws);
            r->SetYid(Y_YidFactory::GetNewYid());
            r->nr = Y_LStringW("FA-" + std::to_string(100000 + i));
            r->name = Y_LStringW("Fenster Kunststoff weiss " + std::to_string(i % 977));
            r->count = i % 50;
            // The month runs from 1 to 12 and the day from 1 to 28, so each date exists. Row 5,
            // for example, gets number FA-100005, count 5, day 2024-06-06 and reference 1005,
            // while row 6 has neither day nor reference.
            if (i % 3) r->day = Y_Date(2024, 1 + i % 12, 1 + i % 28);
            if (i % 2) r->ref = Y_ID(1000 + i);
            RawRow w;
            w.id = r->GetYid().Get().GetValue();
            // The user and the time repeat what main sets as current user and fixed clock; a
            // change there belongs here too, or the two sides no longer write the same rows.
            w.user = 7;
            w.time = "2024-03-05T10:30:00";
            w.nr = r->nr.Get().str();
            w.name = r->name.Get().str();
            w.count = r->count.Get();
            w.hasDay = !r->day.IsNull();
            w.day = r->day.Get().ToISO().str();
            w.hasRef = !r->ref.IsNull();
            w.ref = r->ref.Get().GetValue();
            raw.push_back(std::move(w));
            records.push_back(std::move(r));
        }

        sqlite3* rdb = RawOpen((dir / ("raw" + std::to_string(round) + ".db")).string());
        // Filling the data store counts as our time too, since the raw side binds its values
        // inside its own clock.
        auto ours = [&] {
            return Seconds([&] {
                Y_DataStore store;
                for (auto& r : records) store.Insert(r.get());
                Check(ws.BeginTransaction(Y_LockList()), "begin");
                Check(ws.Store(store), "store");
                Check(ws.CommitTransaction(), "commit");
            });
        };
        // Alternate which side goes first, so neither always meets a warm cache.
        if (round % 2) {
            t.rawStore = RawStore(rdb, raw);
            t.oursStore = ours();
        } else {
            t.oursStore = ours();
            t.rawStore = RawStore(rdb, raw);
        }
        // The vector outlives the workspace, so records it still owned would be deleted a second
        // time at the end of the function.
        for (auto& r : records) (void)r.release();   // the workspace holds them now

        std::vector<RawRow> back;
        // Reserved up front so that growing the vector does not count against the raw query.
        back.reserve(kRows);
        // Reads through a workspace of its own, since ws already holds the records just stored.
        // The list is declared outside the clock, so neither counting it nor destroying it is
        // measured, and it goes before the reader.
        auto query = [&] {
            Y_WorkSpace reader(&db);
            std::unique_ptr<IStorableSequenz> list;
            double s = Seconds([&] {
                Y_BenchRow proto(&reader);
                list = reader.MultiFind(&proto, 400, false);
            });
            Check(list && list->GetAnzahl() == kRows, "query");
            return s;
        };
        if (round % 2) {
            t.rawQuery = RawQuery(rdb, back);
            t.oursQuery = query();
        } else {
            t.oursQuery = query();
            t.rawQuery = RawQuery(rdb, back);
        }
        Check(back.size() == static_cast<std::size_t>(kRows), "raw query");
        // SQLite refuses to close a connection with open statements; RawStore and RawQuery have
        // each finalized theirs by now.
        sqlite3_close(rdb);
    }
    return t;
}

}  // namespace

int main()
{
    // mkdtemp writes the final name over the X characters, so this has to be a writable array and
    // not a pointer to a literal.
    char tmpl[] = "/tmp/ydi-bench-XXXXXX";
    Check(mkdtemp(tmpl) != nullptr, "mkdtemp");
    const std::filesystem::path dir(tmpl);
    // Both are set before the first round, because the rows of the raw side are written with the
    // same user 7 and the same time.
    Y_CurrentUser::Set({"bench", "BE", Y_ID(7)});
    Y_RuntimeClock::SetFixedNow(Y_DateTime(Y_Date(2024, 3, 5), 10, 30, 0));

    std::vector<Round> rounds;
    for (int i = 0; i < kRounds; ++i) rounds.push_back(RunRound(dir, i));
    std::filesystem::remove_all(dir);

    // Takes the smallest value of one field over the rounds, each field for itself, so the two
    // times of a ratio may come from different rounds. It needs at least one round.
    auto best = [&](double Round::*field) {
        double b = rounds.front().*field;
        for (const Round& r : rounds) b = std::min(b, r.*field);
        return b;
    };
    std::printf("store: %d rows through a data store in one transaction (WAL, synchronous FULL), best of %d\n", kRows, kRounds);
    std::printf("  ours %.3f s   raw %.3f s\n", best(&Round::oursStore), best(&Round::rawStore));
    // Above 1 our side is the slower one: 0.9 s against 0.6 s prints 1.50.
    std::printf("RATIO store %.2f\n", best(&Round::oursStore) / best(&Round::rawStore));
    std::printf("query: %d rows read back by a query through the workspace, best of %d\n", kRows, kRounds);
    std::printf("  ours %.3f s   raw %.3f s\n", best(&Round::oursQuery), best(&Round::rawQuery));
    std::printf("RATIO query %.2f\n", best(&Round::oursQuery) / best(&Round::rawQuery));
    return 0;
}
