#include "yrl/YUserContext.h"

#include <cstdlib>
#include <mutex>

namespace {
std::mutex g_userMutex;
bool g_userSet = false;
Y_CurrentUser g_user;
}  // namespace

Y_CurrentUser Y_CurrentUser::Get()
{
    std::lock_guard lock(g_userMutex);
    if (!g_userSet) {
        // Until a host or test says otherwise, the operating-system user works on the database.
        const char* u = std::getenv("USER");
        g_user.login = Y_LStringW(u && *u ? u : "user");
        g_user.kuerzel = g_user.login.Left(10);
        g_user.id = Y_ID(1);
        g_userSet = true;
    }
    return g_user;
}

void Y_CurrentUser::Set(const Y_CurrentUser& user)
{
    std::lock_guard lock(g_userMutex);
    g_user = user;
    g_userSet = true;
}
