// Second process of the persistence tests.
//   ydi_helper hold DB KIND NAME   take the lock (KIND: named | object | table), print "HELD", wait to be killed
//   ydi_helper hold DB object ID,ID,... KEY   the same for the objects' locks under the resource key KEY
//   ydi_helper write DB            begin a write transaction, print "WRITING", wait to be killed in it
//   ydi_helper ids DB COUNT BLOCK  draw COUNT ids with the given block size, print one per line
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "YDI32U.h"

int main(int argc, char** argv)
{
    if (argc < 3) return 2;
    Y_CurrentUser::Set({"helper", "HE", Y_ID(5)});
    Y_DataBaseSettings settings;
    if (!std::strcmp(argv[1], "ids") && argc >= 5) settings.idBlockSize = std::atoi(argv[4]);
    Y_DataBase db;
    if (!db.Open(argv[2], settings)) return 3;
    if (!std::strcmp(argv[1], "hold") && argc >= 5) {
        Y_LockList list;
        if (!std::strcmp(argv[3], "named")) {
            list.AddTail(YGetLockFactory()->CreateLock(Y_LStringW(argv[4]), true));
        } else if (!std::strcmp(argv[3], "object")) {
            const char* key = argc >= 6 ? argv[5] : "YDITEST";
            for (const char* id = argv[4]; id; id = std::strchr(id, ',') ? std::strchr(id, ',') + 1 : nullptr)
                list.AddTail(YGetLockFactory()->CreateLock(Y_ID(std::atoll(id)), key, true));
        } else {
            list.AddTail(YGetLockFactory()->CreateTableLock(argv[4], "KEY"));
        }
        if (!YGetLockCtrl()->ApplyLockList(list)) {
            std::printf("REFUSED\n");
            return 1;
        }
        std::printf("HELD\n");
        std::fflush(stdout);
        for (;;) pause();
    }
    if (!std::strcmp(argv[1], "write")) {
        if (!db.BeginTransaction()) return 1;
        std::printf("WRITING\n");
        std::fflush(stdout);
        for (;;) pause();
    }
    if (!std::strcmp(argv[1], "ids") && argc >= 5) {
        const int n = std::atoi(argv[3]);
        for (int i = 0; i < n; ++i) std::printf("%lld\n", static_cast<long long>(Y_YidFactory::GetNewYid().GetValue()));
        return 0;
    }
    return 2;
}
