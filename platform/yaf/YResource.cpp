/*
 * Keeps the display texts in one map behind a shared mutex and fills their numbered placeholders.
 * The first YGetResource call builds the process's object, loads its texts and registers
 * ErrorText, so from then on Y_Error looks its texts up here. Lookups take the lock shared and
 * changes take it exclusively; no lock is held while placeholders are filled. The parameter form
 * of GetText ends in the free EvaluateString, which works on its arguments alone.
 */
#include "yaf/YResource.h"

#include <fstream>
#include <mutex>

#ifndef DORV_RESOURCE_DIR
#define DORV_RESOURCE_DIR "resources"
#endif

namespace {

void ReleaseResource(bool byManager);
constinit Y_SingletonSlot<Y_Resource> s_resource(&ReleaseResource, "YAF32U");
void ReleaseResource(bool byManager) { s_resource.Release(byManager); }

// An unknown escape and a backslash at the very end are kept as written. A pair is consumed whole,
// so two backslashes followed by n give one backslash and the letter n, not a line break.
Y_LStringW Unescape(std::string_view s)
{
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) {
            char c = s[i + 1];
            if (c == 'n' || c == 't' || c == '\\') {
                out += c == 'n' ? '\n' : c == 't' ? '\t' : '\\';
                ++i;
                continue;
            }
        }
        out += s[i];
    }
    return Y_LStringW(std::move(out));
}

// Error texts: the resource text of the key with its parameters; a key without a text shows
// itself followed by its parameters, so nothing reported is lost.
Y_LStringW ErrorText(const Y_LStringW& key, const std::vector<Y_LStringW>& params)
{
    Y_Resource* res = YGetResource();
    // The two calls lock separately, but texts are only added or replaced, so a key found here
    // still has a text in GetText.
    if (res->HasText(key)) return res->GetText(key, params);
    Y_LStringW t = key;
    if (!params.empty()) {
        t += " (";
        for (std::size_t i = 0; i < params.size(); ++i) {
            if (i) t += ", ";
            t += params[i];
        }
        t += ")";
    }
    return t;
}

}  // namespace

std::string Y_Resource::GetResourceDirectory()
{
    const char* env = std::getenv("DORV_RESOURCES");
    // An environment variable that is set but empty counts as not set.
    return env && *env ? std::string(env) : std::string(DORV_RESOURCE_DIR);
}

Y_LStringW Y_Resource::GetText(const Y_LStringW& key) const
{
    std::shared_lock lock(m_mutex);
    auto it = m_texts.find(key);
    // Returned by value, so no reference into the map outlives the lock.
    return it == m_texts.end() ? key : it->second;
}

Y_LStringW Y_Resource::GetText(const Y_LStringW& key, const Y_StringParam_List& params) const
{
    return EvaluateString(GetText(key), params);
}

bool Y_Resource::HasText(const Y_LStringW& key) const
{
    std::shared_lock lock(m_mutex);
    return m_texts.count(key) > 0;
}

void Y_Resource::SetText(const Y_LStringW& key, const Y_LStringW& text)
{
    if (key.IsEmpty()) return;
    std::unique_lock lock(m_mutex);
    m_texts.insert_or_assign(key, text);
}

int Y_Resource::GetCount() const
{
    std::shared_lock lock(m_mutex);
    return static_cast<int>(m_texts.size());
}

bool Y_Resource::LoadFile(const std::string& path, Y_Error* error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) error->AddTailErrKey("YAF_ERR_RESOURCE_FILE", {Y_LStringW(path)});
        return false;
    }
    // Collected without the lock and merged at the end, so readers see none or all of the file's
    // texts. Of two lines with the same key the later one wins.
    std::map<Y_LStringW, Y_LStringW, Y_LessNoCase> read;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        std::size_t tab = line.find('\t');
        if (tab == std::string::npos || tab == 0) continue;
        Y_LStringW key(line.substr(0, tab));
        key.Trim();
        if (key.IsEmpty()) continue;
        read.insert_or_assign(key, Unescape(std::string_view(line).substr(tab + 1)));
    }
    std::unique_lock lock(m_mutex);
    for (auto& [k, v] : read) m_texts.insert_or_assign(k, std::move(v));
    return true;
}

Y_LStringW Y_Resource::EvaluateString(const Y_LStringW& text, const Y_StringParam_List& params) const
{
    Y_LStringW out;
    ::EvaluateString(out, text, params);
    return out;
}

Y_Resource* YGetResource()
{
    return s_resource.Get([] {
        auto res = std::make_unique<Y_Resource>();
        // A missing texts file is no failure: every key then shows itself.
        res->LoadFile(Y_Resource::GetResourceDirectory() + "/texts.tsv");
        // ErrorText calls YGetResource, so nothing in this lambda may have error texts resolved:
        // that would enter the slot again while it is being filled.
        Y_Error::SetTextResolver(&ErrorText);
        return res;
    });
}

bool EvaluateString(Y_LStringW& result, const Y_LStringW& text, const Y_StringParam_List& params, Y_Error* error)
{
    const std::string& s = text.str();
    std::string out;
    out.reserve(s.size());
    bool ok = true;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '%') {
            out += s[i];
            continue;
        }
        if (i + 1 < s.size() && s[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        std::size_t end = i + 1;
        while (end < s.size() && s[end] >= '0' && s[end] <= '9') ++end;
        if (end == i + 1) {
            out += '%';
            continue;
        }
        // The longest run of digits that names a given parameter.
        std::size_t len = end - (i + 1);
        std::size_t used = 0;
        std::size_t index = 0;
        // Nine digits at most keep the value within an unsigned long. With 30 parameters "%250"
        // tries 250, then 25, and takes two digits; the "0" follows as plain text.
        for (std::size_t n = std::min<std::size_t>(len, 9); n > 0; --n) {
            std::size_t v = std::stoul(s.substr(i + 1, n));
            if (v >= 1 && v <= params.size()) {
                used = n;
                index = v;
                break;
            }
        }
        if (used == 0) {
            ok = false;
            if (error) error->AddTailErrKey("YAF_ERR_EVALUATE_PARAM", {Y_LStringW(s.substr(i, end - i)), text});
            out.append(s, i, end - i);
            i = end - 1;
            continue;
        }
        out += params[index - 1].str();
        i += used;
    }
    // Assigned only at the end, so result may be the same object as text.
    result = Y_LStringW(std::move(out));
    return ok;
}
