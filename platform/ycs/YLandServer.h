#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "YAF32U.h"
#include "yaf/YListItem.h"

// A country. Its id is the numeric ISO 3166-1 code, so ids are the same in every installation;
// its key is the alpha-3 code, its ISO code the alpha-2 code, its name the German short name.
class ILand {
public:
    virtual ~ILand() = default;
    virtual Y_ID GetId() const = 0;
    virtual Y_LStringW GetKey() const = 0;
    virtual Y_LStringW GetIsoCode() const = 0;
    virtual Y_LStringW GetName() const = 0;
};

class Y_Land final : public ILand, public Y_MemBase {
public:
    Y_Land(int numeric, Y_LStringW iso2, Y_LStringW iso3, Y_LStringW name)
        : m_numeric(numeric), m_iso2(std::move(iso2)), m_iso3(std::move(iso3)), m_name(std::move(name)) {}

    Y_ID GetId() const override { return Y_ID(m_numeric); }
    Y_LStringW GetKey() const override { return m_iso3; }
    Y_LStringW GetIsoCode() const override { return m_iso2; }
    Y_LStringW GetName() const override { return m_name; }
    int GetNumericCode() const { return m_numeric; }

private:
    int m_numeric;
    Y_LStringW m_iso2;
    Y_LStringW m_iso3;
    Y_LStringW m_name;
};

// The countries of the installation, read once from countries.tsv in the resource directory
// ("alpha-2<TAB>alpha-3<TAB>numeric<TAB>name" per line, "#" starts a comment). Lookups never
// hand over ownership; the countries live as long as the server.
class Y_LandServer {
public:
    Y_LandServer() = default;
    // Reads a countries file; false (and nothing added) when it cannot be read. Malformed lines
    // and repeated codes are skipped.
    bool LoadFile(const std::string& path);

    // By alpha-2 or alpha-3 code, letter case ignored; null when unknown.
    const ILand* GetLandByIsoCode(const Y_LStringW& isoCode) const;
    const ILand* GetLandById(const Y_ID& id) const;
    int GetCount() const { return static_cast<int>(m_laender.size()); }
    const ILand* GetAt(int index) const;

    // Appends one row per country in order of the names: column 0 the name, column 1 the ISO
    // code, the id as data, the key as key. False when there are no countries.
    bool FillListItems(Y_ListItemList& list) const;

private:
    std::vector<std::unique_ptr<Y_Land>> m_laender;   // in order of the names
    // Every country under its alpha-2 and its alpha-3 code (the two never collide: their lengths
    // differ), letter case ignored.
    std::map<Y_LStringW, const Y_Land*, Y_LessNoCase> m_byCode;
};

// The process's country server, loaded on first use (once, also when threads ask together).
Y_LandServer* YGetLandServer();
