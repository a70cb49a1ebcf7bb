// Second process of the number-range tests.
//   nummernkreis_helper draw DB COUNT GOFILE    draw COUNT numbers of the main production range
//   nummernkreis_helper store DB COUNT GOFILE   store COUNT orders in NKTEST_ORDERS, each numbered
//                                               by the upward search inside its storing transaction
// Both wait until GOFILE exists, so that two helpers start together, and print one number a line.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "YCS32U.h"
#include "ycs/YNummernkreisServer.h"

namespace {

Y_NKreisBelegung Taken(Y_DataBase& db, const Y_LStringW& number)
{
    Y_DbStatement st = db.Prepare("SELECT 1 FROM NKTEST_ORDERS WHERE NR = ?");
    if (!st.IsValid()) return Y_NKreisBelegung::Fehler;
    st.BindText(0, number.str());
    switch (st.Step()) {
    case Y_DbStatement::Row: return Y_NKreisBelegung::Belegt;
    case Y_DbStatement::Done: return Y_NKreisBelegung::Frei;
    default: return Y_NKreisBelegung::Fehler;
    }
}

bool StoreOrder(Y_DataBase& db, Y_UC_Nummernkreise& server, const Y_ID& range, Y_LStringW& number)
{
    if (!db.BeginTransaction()) return false;
    bool changed = false;
    Y_DbStatement st;
    const bool ok = server.SearchFreeNumber(range, [&](const Y_LStringW& n) { return Taken(db, n); }, false, number) &&
                    (st = db.Prepare("INSERT INTO NKTEST_ORDERS (NR, PID) VALUES (?, ?)")).IsValid();
    if (ok) {
        st.BindText(0, number.str());
        st.BindInt64(1, getpid());
    }
    if (!ok || st.Step() == Y_DbStatement::Error || !server.UpdateNummernKreisData(range, number, changed)) {
        db.RollbackTransaction();
        return false;
    }
    return db.CommitTransaction();
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 5) return 2;
    Y_CurrentUser::Set({"helper", "HE", Y_ID(5)});
    Y_DataBaseSettings settings;
    settings.synchronousFull = false;   // many small commits; durability is not what is tested
    Y_DataBase db;
    if (!db.Open(argv[2], settings)) return 3;
    const bool store = !std::strcmp(argv[1], "store");
    if (!store && std::strcmp(argv[1], "draw")) return 2;
    const int count = std::atoi(argv[3]);
    while (!std::filesystem::exists(argv[4])) usleep(1000);
    Y_UC_Nummernkreise* server = YGetNummernkreisServer();
    const Y_ID range = Y_StdNummernkreis::GetNKreisYidFertigungsAuftrag();
    if (!range.IsValid()) return 4;
    for (int i = 0; i < count; ++i) {
        Y_LStringW number;
        if (!(store ? StoreOrder(db, *server, range, number) : server->DrawNextNumber(range, number))) return 5;
        std::printf("%s\n", number.c_str());
    }
    return 0;
}
