// Synchronising 1,000 production documents with the sales-document module, of which every tenth
// was changed there and every hundredth deleted, as the synchronisation runs it (on its worker
// thread: each document's sales data fetched and compared with it, a changed one refreshed in a
// transaction of its own once its lock is found free, all of them rated again at the end), beside
// raw SQLite doing the same: for each document, in one transaction, reading its sales data and its
// stored row and writing the production row where it changed, then one transaction summing each
// document's pieces by status for the rating. Ends with "RATIO sync <ours/raw>".
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "BenchDocuments.h"

namespace {

using namespace bench;

int kBelege = 1000;   // a first argument may ask for fewer, for a quick look

bool Same(const Row& a, const Row& b)
{
    if (a.values.size() != b.values.size()) return false;
    for (std::size_t c = 0; c < a.values.size(); ++c)
        if (a.values[c].type != b.values[c].type || a.values[c].integer != b.values[c].integer ||
            a.values[c].bytes != b.values[c].bytes)
            return false;
    return true;
}

// Reads every column of every row the statement gives, as a program that compares them would; the
// values of the last row.
std::vector<Value> ReadAll(sqlite3_stmt* st)
{
    std::vector<Value> values;
    while (sqlite3_step(st) == SQLITE_ROW) {
        values.clear();
        for (int c = 0; c < sqlite3_column_count(st); ++c) values.push_back(ColumnValue(st, c));
    }
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    return values;
}

// Every production document, by id (the whole table: the condition always holds).
std::vector<Row> AllBelege(const std::string& path)
{
    sqlite3* db = RawOpen(path);
    std::vector<Row> rows = ReadRows(db, "(SELECT * FROM FERTIGUNGSBELEG ORDER BY FAB_ID)", "1", 1);
    sqlite3_close(db);
    for (Row& r : rows) r.table = "FERTIGUNGSBELEG";
    return rows;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 1) kBelege = std::max(1, std::atoi(argv[1]));
    BenchRun run("dorv-sync-bench");
    double oursSeconds = 0;
    int changed = 0, deleted = 0;
    {
        Component component(run.ours);
        std::vector<Ypm_Beleg> belege = component.AddAndTakeOver(kBelege);
        Y_Error error;
        for (std::size_t i = 0; i < belege.size(); ++i) {
            Ypm_Beleg& b = belege[i];
            if (i % 100 == 99) {
                Check(component.Sales().DeleteBeleg(b.id, error), "deleting a sales document");
                ++deleted;
            } else if (i % 10 == 0) {
                b.bezeichnung += ", geändert";
                b.tour = "Tour Nord 3";
                Check(component.Sales().UpdateBeleg(b, error), "changing a sales document");
                ++changed;
            }
        }
        run.CopyForRaw();
        auto* edit = GetUseCase<Y_Uc_DorvBelegBearbeiten>();
        Check(edit != nullptr, "the document edit use case");
        bool ok = false;
        const std::uint64_t flushes = Y_DataBase::GetDiskFlushCount();
        oursSeconds = Seconds([&] { ok = edit->SynchronisierenAuftraegeMitYPM(nullptr); });
        Check(ok, "the synchronisation");
        std::fprintf(stderr, "disk flushes per document: %.2f\n",
                     static_cast<double>(Y_DataBase::GetDiskFlushCount() - flushes) / kBelege);
    }

    // What the synchronisation wrote: the documents whose row differs from the copy.
    const std::vector<Row> before = AllBelege(run.raw), after = AllBelege(run.ours);
    Check(before.size() == after.size(), "the same documents on both sides");
    std::vector<const Row*> written(before.size(), nullptr);
    int rewritten = 0;
    for (std::size_t i = 0; i < before.size(); ++i)
        if (!Same(before[i], after[i])) {
            written[i] = &after[i];
            ++rewritten;
        }

    sqlite3* db = RawOpen(run.raw);
    double rawSeconds = 0;
    {
        Statements statements(db);
        rawSeconds = Seconds([&] {
            // Whether a document changed is known from the values read (which rows differ is taken
            // from our side: the same rows are written).
            for (std::size_t i = 0; i < after.size(); ++i) {
                RawExec(db, "BEGIN IMMEDIATE");
                sqlite3_stmt* st = statements.Get("SELECT * FROM YPM_BELEG WHERE YPB_BELEGNR = ? AND YPB_BELEGART = ?");
                Bind(st, 1, Field(after[i], "FAB_BELEGNR"));
                sqlite3_bind_text(st, 2, Y_AtVKBelegArt::KeyAuftrag, -1, SQLITE_STATIC);   // the bench's documents are orders
                const std::vector<Value> sales = ReadAll(st);
                const std::int64_t salesId = sales.empty() ? 0 : sales.front().integer;
                sqlite3_stmt* dates = statements.Get("SELECT * FROM YPM_TERMIN WHERE YPT_BELEG_ID = ?");
                sqlite3_bind_int64(dates, 1, salesId);
                ReadAll(dates);
                if (salesId != 0) {
                    sqlite3_stmt* stored = statements.Get("SELECT * FROM FERTIGUNGSBELEG WHERE FAB_ID = ?");
                    Bind(stored, 1, Field(after[i], "FAB_ID"));
                    ReadAll(stored);
                    if (written[i]) Update(statements, *written[i]);
                }
                RawExec(db, "COMMIT");
            }
            // The rating sums every document's pieces by status once more.
            RawExec(db, "BEGIN IMMEDIATE");
            sqlite3_stmt* st = statements.Get(
                "SELECT FAP_IFPOSSTATUS, FAP_FAUFTRAG_ID, FAP_POS_STK FROM FERTIGUNGSPOSITION WHERE FAP_ID_BELEG = ?");
            std::int64_t total = 0;
            for (const Row& b : after) {
                // Pieces by position status, apart for those in an order.
                std::int64_t sums[16][2] = {};
                Bind(st, 1, Field(b, "FAB_ID_BELEG"));
                while (sqlite3_step(st) == SQLITE_ROW)
                    sums[sqlite3_column_int64(st, 0) & 15][sqlite3_column_type(st, 1) != SQLITE_NULL ? 1 : 0] +=
                        sqlite3_column_int64(st, 2);
                sqlite3_reset(st);
                for (const auto& byStatus : sums) total += byStatus[0] + byStatus[1];
            }
            RawExec(db, "COMMIT");
            Check(total > 0, "the rating's sums");
        });
    }
    sqlite3_close(db);
    if (!run.Clean(program_invocation_short_name)) return 1;

    std::printf("sync: %d documents of %d positions, %d changed and %d deleted in the sales-document module;"
                " %d production rows rewritten, one transaction per document on the raw side (WAL, synchronous FULL)\n",
                kBelege, kPositionen, changed, deleted, rewritten);
    std::printf("  ours %.3f s   raw %.3f s\n", oursSeconds, rawSeconds);
    std::printf("RATIO sync %.2f\n", oursSeconds / rawSeconds);
    run.End();
    return 0;
}
