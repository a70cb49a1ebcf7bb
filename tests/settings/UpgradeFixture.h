#pragma once
// Databases as older builds of the component left them, made from the historic table definitions:
// the four tables with rows in each, their versions and the build recorded, and the older sales
// tables with rows to import. Written at test time into the test's temporary folder.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "YAF32U.h"

struct UpgradeFixture {
    // The build the database is written as; `orders` production orders (and as many positions,
    // two documents and two settings rows, three rows of each older sales table).
    static bool Write(const std::string& path, int build, int orders = 3);

    // The definition each table had at the build, and the version recorded for it.
    static std::unique_ptr<Y_DataContainerDef> DefinitionAt(const std::string& table, int build);
    // The definition of a table at a recorded version (null for a version no build left behind).
    static std::unique_ptr<Y_DataContainerDef> DefinitionOfVersion(const std::string& table, int version);

    static constexpr const char* Tables[] = {"FERTIGUNGSAUFTRAG", "FERTIGUNGSBELEG", "FERTIGUNGSPOSITION", "DorvEinstellungen"};
};

// Reading a database file directly (SQLite, no component), for the checks of the tests.
class RawDb {
public:
    explicit RawDb(const std::string& path);
    ~RawDb();
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;
    // The first column of every row, as text ("NULL" for NULL).
    std::vector<std::string> Column(const std::string& sql);
    std::string Value(const std::string& sql);
    long long Count(const std::string& table);
    bool Exec(const std::string& sql);
    // Every row of the table, ordered by its first column, as "c1|c2|..." with "NULL" for NULL.
    std::vector<std::string> Rows(const std::string& table, const std::vector<std::string>& columns);
    // type, name and statement of the table and its indexes, sorted by name.
    std::vector<std::string> Schema(const std::string& table);
private:
    struct sqlite3* m_db = nullptr;
};
