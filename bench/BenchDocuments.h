// What the benchmarks of the component's use cases share: documents of a window maker in the
// sales-document stand-in, the component brought up on them as the host does it, and the raw side's
// rows (read from what the component wrote, replayed with cached prepared statements).
#pragma once
#include <sqlite3.h>
#include <stdlib.h>
#include <strings.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "Dorv/frame/YDorvForeignServiceAccess.h"
#include "Dorv/frame/YUcDorv.h"
#include "Dorv/model/YDorvFertigungsAuftrag.h"
#include "Dorv/model/YDorvFertigungsBeleg.h"
#include "Dorv/model/YDorvFertigungsPosition.h"
#include "Dorv/orders/YUcDorvBelegBearbeiten.h"
#include "Dorv/orders/YUcDorvFAuftragNeuAnlegen.h"
#include "Dorv/orders/YUcDorvFPositionBearbeiten.h"
#include "Dorv/orders/YUcDorvNummernkreis.h"
#include "YCS32U.h"
#include "siblings/CapacityPlanningStandIn.h"
#include "siblings/SalesDocumentStandIn.h"

namespace bench {

constexpr int kPositionen = 5;

template <class Uc>
Uc* GetUseCase()
{
    return dynamic_cast<Uc*>(YGetUcServer()->GetUseCase(Uc::StaticClassName()));
}


// A benchmark's run: its folder in /tmp with the component's database and the raw side's, the
// benchmark's user, and what the component reports kept so that a problem fails the run.
class BenchRun {
public:
    explicit BenchRun(const std::string& name) : m_dir(MakeFolder(name)), ours((m_dir / "ours.db").string()), raw((m_dir / "raw.db").string())
    {
        Y_CurrentUser::Set({"bench", "BE", Y_ID(7)});
        YGetResource();
        YGetActiveErrorHandler()->SetSink(&reports);
    }
    ~BenchRun()
    {
        if (m_ended) return;
        YGetActiveErrorHandler()->SetSink(nullptr);
        std::filesystem::remove_all(m_dir);
    }
    // The end of a run that went through: the folder removed, every singleton released.
    void End()
    {
        YGetActiveErrorHandler()->SetSink(nullptr);
        std::filesystem::remove_all(m_dir);
        Y_SingletonManager::ReleaseAll();
        m_ended = true;
    }
    BenchRun(const BenchRun&) = delete;
    BenchRun& operator=(const BenchRun&) = delete;

    // The raw side starts from a copy of the component's database as it is now.
    void CopyForRaw() const
    {
        sqlite3* copy = RawOpen(ours);
        RawExec(copy, "VACUUM INTO '" + raw + "'");
        sqlite3_close(copy);
    }
    // False (told) when the component reported an error on the way.
    bool Clean(const char* program) const
    {
        if (reports.Errors().empty()) return true;
        std::fprintf(stderr, "%s: %s\n", program, reports.Errors().front().ToText().c_str());
        return false;
    }

private:
    static std::filesystem::path MakeFolder(const std::string& name)
    {
        std::string tmpl = "/tmp/" + name + "-XXXXXX";
        Check(mkdtemp(tmpl.data()) != nullptr, "mkdtemp");
        return tmpl;
    }
    std::filesystem::path m_dir;
    bool m_ended = false;

public:
    const std::string ours, raw;
    Y_RecordingErrorHandler reports;
};

// One stored value as SQLite gives it back.
struct Value {
    int type = SQLITE_NULL;
    std::int64_t integer = 0;
    std::string bytes;   // text or blob
};

// A row of a table: the column names and their values; the first column is the key.
struct Row {
    std::string table;
    std::vector<std::string> columns;
    std::vector<Value> values;
};

// The value of a column of the statement's current row.
inline Value ColumnValue(sqlite3_stmt* st, int c)
{
    Value v;
    v.type = sqlite3_column_type(st, c);
    if (v.type == SQLITE_INTEGER) v.integer = sqlite3_column_int64(st, c);
    else if (v.type != SQLITE_NULL)
        v.bytes.assign(static_cast<const char*>(sqlite3_column_blob(st, c)), static_cast<std::size_t>(sqlite3_column_bytes(st, c)));
    return v;
}

// The rows of a table that the condition names, read by the raw side before its clock runs.
inline std::vector<Row> ReadRows(sqlite3* db, const std::string& table, const std::string& where, std::int64_t key)
{
    sqlite3_stmt* st = nullptr;
    const std::string sql = "SELECT * FROM " + table + " WHERE " + where + " = ?";
    Check(sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK, sql);
    sqlite3_bind_int64(st, 1, key);
    std::vector<Row> rows;
    while (sqlite3_step(st) == SQLITE_ROW) {
        Row row{table, {}, {}};
        for (int c = 0; c < sqlite3_column_count(st); ++c) {
            row.columns.emplace_back(sqlite3_column_name(st, c));
            row.values.push_back(ColumnValue(st, c));
        }
        rows.push_back(std::move(row));
    }
    sqlite3_finalize(st);
    return rows;
}

inline const Value& Field(const Row& row, const std::string& column)
{
    for (std::size_t c = 0; c < row.columns.size(); ++c)
        if (strcasecmp(row.columns[c].c_str(), column.c_str()) == 0) return row.values[c];
    Check(false, "the column " + column);
    return row.values.front();
}

inline void Bind(sqlite3_stmt* st, int i, const Value& v)
{
    switch (v.type) {
    case SQLITE_INTEGER: sqlite3_bind_int64(st, i, v.integer); break;
    case SQLITE_TEXT: sqlite3_bind_text(st, i, v.bytes.data(), static_cast<int>(v.bytes.size()), SQLITE_STATIC); break;
    case SQLITE_BLOB: sqlite3_bind_blob(st, i, v.bytes.data(), static_cast<int>(v.bytes.size()), SQLITE_STATIC); break;
    default: sqlite3_bind_null(st, i); break;
    }
}

// Prepared statements by their text, made once: the raw side does what a careful hand-written
// writer would.
class Statements {
public:
    explicit Statements(sqlite3* db) : m_db(db) {}
    ~Statements()
    {
        for (auto& [sql, st] : m_cache) sqlite3_finalize(st);
    }
    sqlite3_stmt* Get(const std::string& sql)
    {
        for (auto& [text, st] : m_cache)
            if (text == sql) return st;
        sqlite3_stmt* st = nullptr;
        Check(sqlite3_prepare_v2(m_db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK, sql);
        m_cache.emplace_back(sql, st);
        return st;
    }

private:
    sqlite3* m_db;
    std::vector<std::pair<std::string, sqlite3_stmt*>> m_cache;
};

inline void Run(sqlite3_stmt* st, const std::string& what)
{
    Check(sqlite3_step(st) == SQLITE_DONE, what);
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
}

// The n-th parameter (from 1) of a statement in the engine's form.
using ParameterMark = std::string (*)(int n);

inline std::string InsertSql(const Row& row, ParameterMark mark)
{
    std::string sql = "INSERT INTO " + row.table + " (";
    std::string marks;
    for (std::size_t c = 0; c < row.columns.size(); ++c) {
        sql += (c ? ", " : "") + row.columns[c];
        marks += (c ? ", " : "") + mark(static_cast<int>(c + 1));
    }
    return sql + ") VALUES (" + marks + ")";
}

// Every column but the key set, the key (the first column) last.
inline std::string UpdateSql(const Row& row, ParameterMark mark)
{
    std::string sql = "UPDATE " + row.table + " SET ";
    for (std::size_t c = 1; c < row.columns.size(); ++c)
        sql += (c > 1 ? ", " : "") + row.columns[c] + " = " + mark(static_cast<int>(c));
    return sql + " WHERE " + row.columns[0] + " = " + mark(static_cast<int>(row.columns.size()));
}

inline std::string SqliteMark(int) { return "?"; }

inline void Insert(Statements& statements, const Row& row)
{
    sqlite3_stmt* st = statements.Get(InsertSql(row, SqliteMark));
    for (std::size_t c = 0; c < row.values.size(); ++c) Bind(st, static_cast<int>(c + 1), row.values[c]);
    Run(st, "raw insert into " + row.table);
}

inline void Update(Statements& statements, const Row& row)
{
    sqlite3_stmt* st = statements.Get(UpdateSql(row, SqliteMark));
    for (std::size_t c = 1; c < row.values.size(); ++c) Bind(st, static_cast<int>(c), row.values[c]);
    Bind(st, static_cast<int>(row.values.size()), row.values[0]);
    Run(st, "raw update of " + row.table);
}

// The component brought up as the host does it, on its own database, with the stand-ins.
class Component {
public:
    explicit Component(const std::string& path)
    {
        Check(m_db.Open(path), "open");
        m_ws.SetDataBase(&m_db);
        m_sales = std::make_unique<Y_SalesDocumentStandIn>(&m_db);
        Y_Error error;
        Check(m_sales->Init(error) && m_sales->RegisterWithRegistry() && m_nupa.RegisterWithRegistry(), "stand-ins");
        auto root = std::unique_ptr<Y_Uc_Basis>(Y_Uc_Dorv::Create(&m_ws));
        Y_Uc_Basis* started = root.get();
        Check(YGetUcServer()->AddUseCase(Y_Uc_Dorv::GetClassNameW(), std::move(root)) && started->Start(), "start");
    }
    ~Component()
    {
        YGetUcServer()->RemoveAll();
        Y_DynamicForeignServiceRegistry::GetInstance()->UnRegisterService(Y_DorvForeignServiceAccess::KeyDorv);
        m_nupa.UnregisterFromRegistry();
        m_sales->UnregisterFromRegistry();
        m_sales.reset();
        m_ws.SetDataBase(nullptr);
        m_db.Close();
    }
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    // Documents of a window maker in the sales-document module, not yet taken over.
    std::vector<Ypm_Beleg> AddDocuments(int count)
    {
        std::vector<Ypm_Beleg> belege;
        for (int i = 0; i < count; ++i) {
            Ypm_Beleg b;
            b.belegNr = Y_LStringW("A-") + Y_LStringW::FromInt(100000 + i);
            b.belegArt = Y_AtVKBelegArt::KeyAuftrag;
            b.bezeichnung = Y_LStringW("Neubau Wohnanlage, Haus ") + Y_LStringW::FromInt(i);
            b.gpNummer = Y_LStringW("K-") + Y_LStringW::FromInt(10000 + i % 300);
            b.anschrift = {"Herr", "Jürgen", "Weiß", "Schloßstraße 12", "80331", "München", "DE", "+49 89 1234567",
                           "j.weiss@example.de"};
            b.lieferAnschrift = b.anschrift;
            std::vector<Ypm_Position> pos(kPositionen);
            for (int p = 0; p < kPositionen; ++p) {
                pos[p].posNummer = pos[p].posNrArchitekt = Y_LStringW::FromInt(p + 1);
                pos[p].posType = "DORV_POSTYPE_ARTIKEL";
                pos[p].stueck = 1 + p;
                pos[p].menge = Y_LStringW::FromInt(1 + p) + " Stk";
                pos[p].nummer = Y_LStringW("ART-") + Y_LStringW::FromInt(p);
                pos[p].kurzBez = "Kunststofffenster 1-flügelig";
            }
            Y_Error error;
            Check(m_sales->AddBeleg(b, pos, error), "sales document");
            belege.push_back(std::move(b));
        }
        // The ranges are set up on first use; a copy of the database is to have them.
        auto* numbers = GetUseCase<Y_Uc_DorvNummernkreis>();
        Check(numbers && !numbers->ReturnOrGenerateNextNr(Y_AtFAuftragArt::AVFertigung()).IsEmpty(), "order range");
        return belege;
    }

    // Documents in the sales-document module, taken over as production documents; the seconds it
    // took are told on stderr.
    std::vector<Ypm_Beleg> AddAndTakeOver(int count)
    {
        std::vector<Ypm_Beleg> belege;
        const double setup = Seconds([&] {
            belege = AddDocuments(count);
            TakeOver(belege, CompleteData(belege));
        });
        std::fprintf(stderr, "documents taken over in %.1f s\n", setup);
        return belege;
    }

    // What the sales-document module answers "#$fert_get_complete_belegdata" with, for each document.
    std::vector<std::unique_ptr<Y_ExchangeItemClass>> CompleteData(const std::vector<Ypm_Beleg>& belege) const
    {
        std::vector<std::unique_ptr<Y_ExchangeItemClass>> items;
        for (const Ypm_Beleg& b : belege) items.push_back(m_sales->CreateBelegData(b, true));
        return items;
    }

    // Takes the documents over as production documents with their positions, as the host does.
    void TakeOver(const std::vector<Ypm_Beleg>& belege, const std::vector<std::unique_ptr<Y_ExchangeItemClass>>& items)
    {
        auto* edit = GetUseCase<Y_Uc_DorvBelegBearbeiten>();
        Check(edit != nullptr, "the document edit use case");
        for (std::size_t i = 0; i < belege.size(); ++i)
            Check(edit->UebernehmeBelegFromYPM(items[i].get(), belege[i].belegArt, belege[i].belegNr),
                  "taking " + belege[i].belegNr.str() + " over");
    }

    // The stand-ins, for a benchmark that watches their calls.
    Y_SalesDocumentStandIn& Sales() { return *m_sales; }
    Y_CapacityPlanningStandIn& CapacityPlanning() { return m_nupa; }

    // The range that numbers main production orders.
    std::int64_t RangeId() const
    {
        auto* numbers = GetUseCase<Y_Uc_DorvNummernkreis>();
        Check(numbers && numbers->GetNummernkreisIds().GetSize() > 0, "the order range");
        return numbers->GetNummernkreisIds().GetAt(0).GetValue();
    }

private:
    Y_DataBase m_db;
    Y_WorkSpace m_ws;
    std::unique_ptr<Y_SalesDocumentStandIn> m_sales;
    Y_CapacityPlanningStandIn m_nupa;
};

inline std::int64_t ScalarInt(sqlite3* db, const std::string& sql)
{
    sqlite3_stmt* st = nullptr;
    Check(sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK, sql);
    Check(sqlite3_step(st) == SQLITE_ROW, sql);
    const std::int64_t v = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return v;
}

// One order from the free positions of each document, as the host's create command makes it; the
// orders' ids in order of creation.
inline std::vector<std::int64_t> CreateOrders(const std::vector<Ypm_Beleg>& belege)
{
    auto* uc = GetUseCase<Y_Uc_DorvFAuftragNeuAnlegen>();
    auto* numbers = GetUseCase<Y_Uc_DorvNummernkreis>();
    Check(uc && numbers, "creation use cases");
    std::vector<std::int64_t> ids;
    for (const Ypm_Beleg& b : belege) {
        uc->ResetBelegSelection();
        uc->Init();
        uc->SetFAuftragArt(Y_AtFAuftragArt::AVFertigung());
        uc->SetBelegForAuftragAusBeleg(b.belegArt, b.belegNr);
        uc->GetInitialFertigungsAuftragsData();
        const Y_LStringW number = numbers->ReturnOrGenerateNextNr(uc->GetFAuftragArt());
        Check(!number.IsEmpty(), "order number");
        uc->SetFAuftragNr(number);
        uc->SetBezeichnung(b.bezeichnung);
        Check(uc->ErzeugeFertigungsAuftragAusBeleg(), "creating the order of " + b.belegNr.str());
        Check(!uc->GetLastFAuftragId().IsNull(), "the stored order's id");
        ids.push_back(uc->GetLastFAuftragId().Get().GetValue());
    }
    return ids;
}

// What storing one order wrote: the order, its positions, its document, the range's counter.
struct OrderRows {
    Row fAuftrag;
    std::vector<Row> positionen;
    std::vector<Row> belege;
    std::int64_t counter = 0;
};

// The raw sides read and write through an engine's own calls; what they do with the rows is the
// same. A Source answers Rows(table, column, key) (the rows whose column holds the key) and
// Scalar(sql); a Writer has Begin(), Insert(row), Update(row), Counter(value, rangeId), Commit().

// The range's counter, its modification time and the range's id.
inline std::string CounterSql(ParameterMark mark)
{
    return std::string("UPDATE ") + Y_UC_Nummernkreise::TableName + " SET NK_ZAEHLER = " + mark(1) +
           ", NK_MODDATE = " + mark(2) + " WHERE NK_ID = " + mark(3);
}
constexpr const char* kCounterModDate = "2024-03-05T10:30:00";

// The rows the component wrote for each of the orders (ids in order of creation), read before the
// raw clock runs; the range's counter as each order left it.
template <class Source>
std::vector<OrderRows> CollectOrderRows(Source& db, const std::vector<std::int64_t>& orderIds, std::int64_t rangeId)
{
    std::vector<OrderRows> written;
    const std::int64_t counter0 = db.Scalar(std::string("SELECT NK_ZAEHLER FROM ") + Y_UC_Nummernkreise::TableName +
                                            " WHERE NK_ID = " + std::to_string(rangeId)) -
                                  static_cast<std::int64_t>(orderIds.size());
    for (std::size_t i = 0; i < orderIds.size(); ++i) {
        OrderRows o;
        auto orders = db.Rows(Y_DorvFertigungsAuftrag::GetLockTableName().str(), "FAX_ID", orderIds[i]);
        Check(orders.size() == 1, "the stored order");
        o.fAuftrag = std::move(orders.front());
        o.positionen = db.Rows(Y_DorvFertigungsPosition::GetLockTableName().str(), "FAP_FAUFTRAG_ID", orderIds[i]);
        Check(o.positionen.size() == static_cast<std::size_t>(kPositionen), "the order's positions");
        o.belege = db.Rows(Y_DorvFertigungsBeleg::GetLockTableName().str(), "FAB_ID_BELEG",
                           Field(o.positionen.front(), "FAP_ID_BELEG").integer);
        Check(o.belege.size() == 1, "the order's document");
        o.counter = counter0 + static_cast<std::int64_t>(i) + 1;
        written.push_back(std::move(o));
    }
    return written;
}

// The same rows written with one transaction per order, checked afterwards (with the orders
// written before them); the seconds the writing took.
template <class Writer, class Source>
double WriteOrders(Writer& writer, Source& db, const std::vector<OrderRows>& written, std::int64_t rangeId,
                   std::int64_t before = 0)
{
    const double seconds = Seconds([&] {
        for (const OrderRows& o : written) {
            writer.Begin();
            writer.Insert(o.fAuftrag);
            for (const Row& p : o.positionen) writer.Update(p);
            for (const Row& b : o.belege) writer.Update(b);
            writer.Counter(o.counter, rangeId);
            writer.Commit();
        }
    });
    const auto count = before + static_cast<std::int64_t>(written.size());
    Check(db.Scalar("SELECT COUNT(*) FROM FERTIGUNGSAUFTRAG") == count, "raw orders");
    Check(db.Scalar("SELECT COUNT(*) FROM FERTIGUNGSPOSITION WHERE FAP_FAUFTRAG_ID IS NOT NULL") == count * kPositionen,
          "raw positions");
    return seconds;
}

// SQLite's side of the raw work.
class SqliteSource {
public:
    explicit SqliteSource(sqlite3* db) : m_db(db) {}
    std::vector<Row> Rows(const std::string& table, const std::string& column, std::int64_t key)
    {
        return ReadRows(m_db, table, column, key);
    }
    std::int64_t Scalar(const std::string& sql) { return ScalarInt(m_db, sql); }

private:
    sqlite3* m_db;
};

// Writes with BEGIN IMMEDIATE, as the platform's database does.
class SqliteWriter {
public:
    explicit SqliteWriter(sqlite3* db) : m_db(db), m_statements(db) {}
    void Begin() { RawExec(m_db, "BEGIN IMMEDIATE"); }
    void Commit() { RawExec(m_db, "COMMIT"); }
    void Insert(const Row& row) { bench::Insert(m_statements, row); }
    void Update(const Row& row) { bench::Update(m_statements, row); }
    void Counter(std::int64_t value, std::int64_t rangeId)
    {
        sqlite3_stmt* st = m_statements.Get(CounterSql(SqliteMark));
        sqlite3_bind_int64(st, 1, value);
        sqlite3_bind_text(st, 2, kCounterModDate, -1, SQLITE_STATIC);
        sqlite3_bind_int64(st, 3, rangeId);
        Run(st, "raw counter");
    }

private:
    sqlite3* m_db;
    Statements m_statements;
};

// The rows the component wrote for each of the orders, read from its database file.
inline std::vector<OrderRows> ReadOrderRows(const std::string& path, const std::vector<std::int64_t>& orderIds,
                                            std::int64_t rangeId)
{
    sqlite3* db = RawOpen(path);
    SqliteSource source(db);
    std::vector<OrderRows> written = CollectOrderRows(source, orderIds, rangeId);
    sqlite3_close(db);
    return written;
}

// The raw side on SQLite; the seconds the writing took.
inline double ReplayOrders(const std::string& path, const std::vector<OrderRows>& written, std::int64_t rangeId)
{
    sqlite3* db = RawOpen(path);
    double seconds = 0;
    {
        SqliteWriter writer(db);
        SqliteSource source(db);
        seconds = WriteOrders(writer, source, written, rangeId);
    }
    sqlite3_close(db);
    return seconds;
}

}  // namespace bench
