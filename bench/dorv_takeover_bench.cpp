// Taking 2,000 documents of 5 positions over from the sales-document module as production
// documents with their positions, through the document edit use case as the host's take-over drives
// it (positions brought in line, the document created and rated on them, in one transaction), beside
// raw SQLite writing the same rows with one transaction per document. Both sides start from a copy
// of the same database with the same journal and synchronous settings; the sales-document module's
// answers are made before either clock runs. Ends with "RATIO takeover <ours/raw>".
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchDocuments.h"

namespace {

using namespace bench;

int kBelege = 2000;   // a first argument may ask for fewer, for a quick look

// What taking one document over wrote: its positions and the document.
struct DocumentRows {
    std::vector<Row> positionen;
    std::vector<Row> beleg;
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 1) kBelege = std::max(1, std::atoi(argv[1]));
    BenchRun run("dorv-takeover-bench");
    const std::string& ours = run.ours;
    const std::string& raw = run.raw;

    std::vector<std::int64_t> belegIds;
    double oursSeconds = 0;
    {
        Component component(ours);
        const std::vector<Ypm_Beleg> belege = component.AddDocuments(kBelege);
        const auto items = component.CompleteData(belege);
        run.CopyForRaw();
        const std::uint64_t flushes = Y_DataBase::GetDiskFlushCount();
        oursSeconds = Seconds([&] { component.TakeOver(belege, items); });
        std::fprintf(stderr, "disk flushes per document: %.2f\n",
                     static_cast<double>(Y_DataBase::GetDiskFlushCount() - flushes) / kBelege);
        for (const auto& item : items) {
            X_Id id;
            const Y_ExchangeValue* v = item->GetItemValueNotNull("belegid");
            Check(v && v->GetYidValue(id) && !id.IsNull(), "the document id of the answer");
            belegIds.push_back(id.Get().GetValue());
        }
    }
    if (!run.Clean(program_invocation_short_name)) return 1;

    std::vector<DocumentRows> written;
    {
        sqlite3* db = RawOpen(ours);
        for (std::int64_t id : belegIds) {
            DocumentRows d;
            d.positionen = ReadRows(db, Y_DorvFertigungsPosition::GetLockTableName().str(), "FAP_ID_BELEG", id);
            Check(d.positionen.size() == static_cast<std::size_t>(kPositionen), "the document's positions");
            d.beleg = ReadRows(db, Y_DorvFertigungsBeleg::GetLockTableName().str(), "FAB_ID_BELEG", id);
            Check(d.beleg.size() == 1, "the document");
            written.push_back(std::move(d));
        }
        sqlite3_close(db);
    }

    sqlite3* db = RawOpen(raw);
    double rawSeconds = 0;
    {
        Statements statements(db);
        rawSeconds = Seconds([&] {
            for (const DocumentRows& d : written) {
                RawExec(db, "BEGIN IMMEDIATE");
                for (const Row& p : d.positionen) Insert(statements, p);
                Insert(statements, d.beleg.front());
                RawExec(db, "COMMIT");
            }
        });
    }
    Check(ScalarInt(db, "SELECT COUNT(*) FROM FERTIGUNGSBELEG") == kBelege, "raw documents");
    Check(ScalarInt(db, "SELECT COUNT(*) FROM FERTIGUNGSPOSITION") == kBelege * kPositionen, "raw positions");
    sqlite3_close(db);

    std::printf("takeover: %d documents of %d positions, one transaction per document on the raw side"
                " (WAL, synchronous FULL)\n",
                kBelege, kPositionen);
    std::printf("  ours %.3f s   raw %.3f s\n", oursSeconds, rawSeconds);
    std::printf("RATIO takeover %.2f\n", oursSeconds / rawSeconds);
    run.End();
    return 0;
}
