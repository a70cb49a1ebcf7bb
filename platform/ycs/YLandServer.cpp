/*
 * Loads the country table from a tab-separated file and answers lookups by code, id or position.
 * Loading checks each line, stores the country, enters it in the code index under both codes, and
 * finally sorts by name. The index holds plain pointers to countries the list owns. The
 * process-wide server is filled on first use, from a directory chosen at run time or build time.
 */
#include "ycs/YLandServer.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>

namespace {

// A non-empty environment variable wins over the directory set at build time; with neither, a path
// relative to the working directory is used.
std::string ResourceDirectory()
{
    if (const char* env = std::getenv("DORV_RESOURCES"); env && *env) return env;
#ifdef DORV_RESOURCE_DIR
    return DORV_RESOURCE_DIR;
#else
    return "resources";
#endif
}

void ReleaseLandServer(bool byManager);
constinit Y_SingletonSlot<Y_LandServer> s_landServer(&ReleaseLandServer, "YCS32U");
void ReleaseLandServer(bool byManager) { s_landServer.Release(byManager); }

}  // namespace

bool Y_LandServer::LoadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
        // The file is opened in binary mode, so lines ending in CR LF still carry the CR here;
        // left in, it would become part of the name.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        std::vector<Y_LStringW> parts = Y_LStringW(line).Split(U'\t');
        if (parts.size() != 4) continue;
        long long numeric = 0;
        // A line such as "DE", "DEU", "276", "Deutschland" passes; a three-letter first field or a
        // number of 0 drops the line.
        if (parts[0].GetLength() != 2 || parts[1].GetLength() != 3 || !parts[2].ToInt64(numeric) || numeric <= 0 ||
            parts[3].IsEmpty())
            continue;
        // The first line with a code or number wins. The check also sees countries from an earlier
        // LoadFile call.
        if (GetLandByIsoCode(parts[0]) || GetLandByIsoCode(parts[1]) || GetLandById(Y_ID(numeric))) continue;
        m_laender.push_back(std::make_unique<Y_Land>(static_cast<int>(numeric), parts[0].ToUpper(), parts[1].ToUpper(),
                                                     parts[3]));
        // The pointer outlasts growth and sorting of the list, since both move the owning pointers
        // and not the countries.
        const Y_Land* land = m_laender.back().get();
        m_byCode.emplace(land->GetIsoCode(), land);
        m_byCode.emplace(land->GetKey(), land);
    }
    std::stable_sort(m_laender.begin(), m_laender.end(),
                     [](const auto& a, const auto& b) { return a->GetName().CompareNoCase(b->GetName()) < 0; });
    return true;
}

const ILand* Y_LandServer::GetLandByIsoCode(const Y_LStringW& isoCode) const
{
    Y_LStringW code(isoCode);
    code.Trim();
    if (code.IsEmpty()) return nullptr;
    const auto it = m_byCode.find(code);
    return it == m_byCode.end() ? nullptr : it->second;
}

const ILand* Y_LandServer::GetLandById(const Y_ID& id) const
{
    for (const auto& l : m_laender)
        if (l->GetId() == id) return l.get();
    return nullptr;
}

const ILand* Y_LandServer::GetAt(int index) const
{
    return index >= 0 && index < GetCount() ? m_laender[static_cast<std::size_t>(index)].get() : nullptr;
}

bool Y_LandServer::FillListItems(Y_ListItemList& list) const
{
    for (const auto& l : m_laender) {
        auto item = std::make_unique<Y_ListItem>(l->GetName());
        item->SetText(1, l->GetIsoCode());
        item->SetData(l->GetId());
        item->SetKey(l->GetKey());
        list.AddTail(std::move(item));
    }
    return !m_laender.empty();
}

Y_LandServer* YGetLandServer()
{
    // The result of loading is not looked at: without a readable file the server exists but has no
    // countries.
    return s_landServer.Get([] {
        auto server = std::make_unique<Y_LandServer>();
        server->LoadFile(ResourceDirectory() + "/countries.tsv");
        return server;
    });
}
