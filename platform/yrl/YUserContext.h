#pragma once
#include "yrl/YId.h"
#include "yrl/YLStringW.h"

// The one place the current user comes from (login name, display short name, user id).
// The host sets it at start; tests set it as they need.
struct Y_CurrentUser {
    Y_LStringW login;      // e.g. "planer"
    Y_LStringW kuerzel;    // short name stored in records (at most 10 characters)
    Y_ID id;               // stored as modification user

    static Y_CurrentUser Get();
    static void Set(const Y_CurrentUser& user);
};
