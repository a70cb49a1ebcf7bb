/*
 * Holds one optional text for the whole process behind a mutex; a text that was set counts as
 * present, even an empty one, until it is cleared.
 */
#include "yui/YClipboard.h"

#include <mutex>
#include <optional>

namespace {
std::mutex g_mutex;
std::optional<Y_LStringW> g_data;
}  // namespace

void Y_Clipboard::SetData(const Y_LStringW& data)
{
    std::lock_guard lock(g_mutex);
    g_data = data;
}

bool Y_Clipboard::GetData(Y_LStringW& data)
{
    std::lock_guard lock(g_mutex);
    if (!g_data) return false;
    data = *g_data;
    return true;
}

bool Y_Clipboard::HasData()
{
    std::lock_guard lock(g_mutex);
    return g_data.has_value();
}

void Y_Clipboard::Clear()
{
    std::lock_guard lock(g_mutex);
    g_data.reset();
}
