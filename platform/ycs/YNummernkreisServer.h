#pragma once
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "ycs/YNummernkreis.h"

class Y_DataBase;

// What a test of a candidate number found.
enum class Y_NKreisBelegung { Frei, Belegt, Fehler };

// The number-range services: the ranges of the table YCS_NUMMERNKREIS in the database of the
// workspace (without one: the process's database, the one opened last).
//
// The table is registered on first use; a table that did not exist before gets the standard ranges
// of the three production-order kinds in the same transaction. Drawing a number moves the counter
// inside the writing transaction of the database (the caller's, when one is open: a roll-back of it
// gives the number back), so two processes never draw the same number. Every failure is reported
// to the active error handler ("YCS_ERR_NKREIS_..." keys) and returns false or an empty number.
class Y_UC_Nummernkreise : public Y_Uc_Basis {
    Y_DECLARE_USECASE(Y_UC_Nummernkreise)
public:
    static constexpr const char* TableName = "YCS_NUMMERNKREIS";
    static constexpr int TableVersion = 1;
    static constexpr int MaxKeyLength = 20;
    static constexpr int MaxBezeichnungLength = 80;
    static constexpr int MaxFormatLength = 40;

    explicit Y_UC_Nummernkreise(IWorkSpace* workSpace);
    ~Y_UC_Nummernkreise() override;

    static std::unique_ptr<Y_DataContainerDef> CreateDataContainerDef();
    bool EnumOwnedTables(Y_DataContainerDefList& definitions) override;
    // Registers the table (creating the standard ranges with a new table); true when it is there.
    bool CreateSystemEntries() override;

    // Reads every range anew.
    bool ReloadData() override;
    bool RefreshData() override { return ReloadData(); }

    // The range of the id or key; null when there is none (looked for once more in the database
    // before giving up). The services keep the range.
    INummernkreis* GetNummernkreis(const Y_ID& id);
    INummernkreis* GetNummernkreisByKey(const Y_LStringW& key);
    // The stored values as they are now, counter included; false when there is no such range.
    bool GetNummernkreisDaten(const Y_ID& id, Y_NummernkreisDaten& daten);
    // The range of the id read from the database now, with its stored values (counter included) in
    // daten, for a caller that goes on with what it read; the services keep the range as the
    // current one of its id. Null when there is no such range.
    INummernkreis* ReadNummernkreis(const Y_ID& id, Y_NummernkreisDaten& daten);
    // On a server the reading of ReadNummernkreis goes with the next command sent (see
    // IWorkSpace::ReadAhead); elsewhere nothing.
    void ReadNummernkreisAhead(const Y_ID& id);
    // Every range with its current values, in order of the keys.
    bool GetAllNummernkreise(std::vector<Y_NummernkreisDaten>& ranges);
    // Appends one row per range of the document kind (key text), in order of the keys: column 0
    // the key, column 1 the description, the id as data, the key as key.
    bool GetItemListItemsByDokumentArt(Y_ListItemList& list, const Y_LStringW& dokumentArt);

    // Creates a range; its id goes to newId. The key (at most 20 characters) must be new, the
    // form must parse, the counter must lie between the lowest and highest counter; the highest
    // counter is cut to what the form can show.
    bool CreateNummernkreis(Y_NummernkreisDaten daten, Y_ID& newId);

    // Draws the next number: the number of the counter, and the counter moves on, in one statement
    // inside the writing transaction. False for a used-up range, one that makes no numbers, or an
    // unknown one.
    bool DrawNextNumber(const Y_ID& id, Y_LStringW& number, const Y_LStringW& vorgangNr = {},
                        const Y_LStringW& belegNr = {});
    // The first number from the counter upwards that the test finds free. With draw, the counter
    // moves past it in the same writing transaction; without, it stays. The search ends at the
    // range's end with "YCS_ERR_NKREIS_VOLL" (every number taken) or "YCS_ERR_NKREIS_ERSCHOEPFT"
    // (nothing left), with "YCS_ERR_NKREIS_UNTER_MIN" for a counter below the lowest number, and
    // with "YCS_ERR_NKREIS_PRUEFUNG" when the test fails: a number that could not be tested is never
    // taken for free.
    using BelegtTest = std::function<Y_NKreisBelegung(const Y_LStringW& number)>;
    bool SearchFreeNumber(const Y_ID& id, const BelegtTest& test, bool draw, Y_LStringW& number,
                          const Y_LStringW& vorgangNr = {}, const Y_LStringW& belegNr = {});
    // The same search without drawing, from the values of the range as the caller has just read
    // them (ReadNummernkreis): the range is not read again.
    bool SearchFreeNumber(const Y_NummernkreisDaten& asRead, const BelegtTest& test, Y_LStringW& number,
                          const Y_LStringW& vorgangNr = {}, const Y_LStringW& belegNr = {});

    // Records a number as used: the counter moves past the number's counter when it is not there
    // yet (never back). A number without the range's form moves nothing (changed false, true).
    bool UpdateNummernKreisData(const Y_ID& id, const Y_LStringW& number, bool& changed);
    // The counter goes back to the range's lowest counter.
    bool ResetNummernKreisZaehler(const Y_ID& id);

    // The database the services work on now (null when none is open).
    Y_DataBase* GetDb() const;

private:
    bool EnsureTable(Y_DataBase*& db);
    bool ReadRows(Y_DataBase* db, const Y_ID* onlyId, std::vector<Y_NummernkreisDaten>& rows);
    // The upward search from the counter of d; with draw, inside the caller's writing transaction.
    bool Search(Y_DataBase* db, const Y_NummernkreisDaten& d, const BelegtTest& test, bool draw, Y_LStringW& number,
                const Y_LStringW& vorgangNr, const Y_LStringW& belegNr);
    // Moves the counter past the number's counter in one guarded statement, when the range as last
    // read still has the stored form and limits: Moved; Undecided when that could not be decided so,
    // Failed (reported) when the statement failed.
    enum class AsRead { Moved, Undecided, Failed };
    AsRead UpdateAsRead(Y_DataBase* db, const Y_ID& id, const Y_LStringW& number);
    INummernkreis* Adopt(const Y_NummernkreisDaten& daten);
    INummernkreis* Lookup(const std::function<bool(const Y_StdNummernkreis&)>& match);
    bool ReportMissing(const Y_ID& id);

    mutable std::recursive_mutex m_mutex;
    const void* m_boundDb = nullptr;   // the database the table was registered in
    Y_LStringW m_boundPath;
    std::map<std::int64_t, Y_StdNummernkreis*> m_current;        // by id
    // The database's foreign change mark when m_current was read; -1 when it must be read again.
    std::int64_t m_readMark = -1;
    std::vector<std::unique_ptr<Y_StdNummernkreis>> m_all;       // current and replaced ones
};

// The process's number-range services (on the process's database).
Y_UC_Nummernkreise* YGetNummernkreisServer();
