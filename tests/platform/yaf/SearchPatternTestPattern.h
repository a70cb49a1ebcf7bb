/*
 * Supplies a record, a search pattern over its table and a list of such patterns. The record moves
 * its fields to and from a data container by position, the pattern turns a criterion that is set
 * into a condition for its column, and the list creates new patterns of this class. The pattern
 * can also be written to an archive, framework part first, then a version byte and its own
 * criteria.
 */
#pragma once
// A small search pattern over a table of its own, for the search-pattern tests: two text criteria,
// a status, a day range and a ready-made id condition.
#include <memory>

#include "YAF32U.h"

class Y_SpTestRecord : public IStorable {
    Y_DECLARE_CLASSNAME(Y_SpTestRecord)
public:
    Y_SpTestRecord() = default;
    explicit Y_SpTestRecord(IWorkSpace* ws) : IStorable(ws) {}

    static constexpr const char* Table = "SPTEST";
    X_String nr;      // NOT NULL
    X_String text;    // nullable
    X_Int32 status;   // nullable
    X_Date day;       // nullable

    // The columns stand in the same order in which ToDataContainer adds and FromDataContainer
    // reads the values. Nothing but the position links a value to its column there, so a new
    // column goes into all three at the same place.
    static std::unique_ptr<Y_DataContainerDef> CreateDef()
    {
        auto def = std::make_unique<Y_DataContainerDef>(Table);
        def->SetVersionNumber(1);
        def->AddYidColumnPrimaryKey("SPT_ID");
        def->AddYidColumn("SPT_MODUSER")->SetAllowsNull(true);
        def->AddTimestampColumn("SPT_MODDATE")->SetAllowsNull(true);
        def->AddStringColumn("SPT_NR", 20);
        def->AddStringColumn("SPT_TEXT", 0)->SetAllowsNull(true);
        def->AddIntColumn("SPT_STATUS")->SetAllowsNull(true);
        def->AddDateColumn("SPT_DAY")->SetAllowsNull(true);
        return def;
    }

    Y_LStringW GetTableName() const override { return Table; }
    void ToDataContainer(Y_DataContainer* c) const override
    {
        if (!c) return;
        c->SetTableName(Table);
        c->Add(GetYid());
        c->Add(GetModUser());
        c->Add(GetTimestamp());
        c->Add(nr);
        c->Add(text);
        c->Add(status);
        c->Add(day);
    }
    void FromDataContainer(Y_DataContainer* c) override
    {
        // A container that fails the check leaves the record as it was, because the return comes
        // before the first read.
        if (!CheckDataCont(c)) return;
        X_Id id, user;
        X_DateTime time;
        c->ResetReadPosition();
        c->Get(id);
        c->Get(user);
        c->Get(time);
        // Id, user and time go through locals because the base class takes them by setters; the
        // record's own fields are read in place.
        SetYid(id);
        SetModUser(user);
        SetTimestamp(time);
        c->Get(nr);
        c->Get(text);
        c->Get(status);
        c->Get(day);
    }
    std::unique_ptr<IStorable> Clone(IWorkSpace* ws) const override { return std::make_unique<Y_SpTestRecord>(ws); }
};

class Y_SpTestPattern : public ISqlSearchPattern {
    Y_DECLARE_CLASSNAME(Y_SpTestPattern)
public:
    static constexpr std::uint8_t Version = 1;

    explicit Y_SpTestPattern(IDataBase* db) : ISqlSearchPattern(db) {}

    X_String nr, text;
    X_Int32 status;
    X_Date from, to;
    X_String idList;            // not archived: set for the task at hand
    bool brokenColumn = false;  // answers a condition on a column no table has

    Y_LStringW GetModulname() const override { return "Dorv"; }
    // Clears the five criteria that are archived; idList and brokenColumn keep their values.
    void Reset() override
    {
        nr.SetNull();
        text.SetNull();
        status.SetNull();
        from.SetNull();
        to.SetNull();
    }
    int GetArchiveSize() const override
    {
        // The 1 is the version byte. The sum has to follow StoreToArchive field by field, since a
        // test compares it with the bytes actually written.
        return ISqlSearchPattern::GetArchiveSize() + 1 + nr.GetArchiveSize() + text.GetArchiveSize() +
               status.GetArchiveSize() + from.GetArchiveSize() + to.GetArchiveSize();
    }
    bool StoreToArchive(Y_Archive& ar, Y_ArchiveInfo* info = nullptr) const override
    {
        ISqlSearchPattern::StoreToArchive(ar, info);
        ar.StoreUByte(Version);
        nr.StoreToArchive(ar, info);
        text.StoreToArchive(ar, info);
        status.StoreToArchive(ar, info);
        from.StoreToArchive(ar, info);
        to.StoreToArchive(ar, info);
        return true;
    }
    bool LoadFromArchive(Y_Archive& ar, Y_ArchiveInfo* info = nullptr) override
    {
        ISqlSearchPattern::LoadFromArchive(ar, info);
        std::uint8_t v = 0;
        ar.LoadUByte(v);
        if (v != Version) Y_Archive::VersionError(StaticClassString(), "SearchPatternTestPattern.h", __LINE__, v, 1, Version);
        // The chain stops at the first field that fails and leaves the earlier ones already
        // loaded, so after false the pattern must not be used.
        return nr.LoadFromArchive(ar, info) && text.LoadFromArchive(ar, info) && status.LoadFromArchive(ar, info) &&
               from.LoadFromArchive(ar, info) && to.LoadFromArchive(ar, info);
    }

    std::unique_ptr<IStorable> CreateMuster() const override { return std::make_unique<Y_SpTestRecord>(); }
    bool EnumUsedTables(Y_String_List& tables) const override
    {
        tables.Add(Y_SpTestRecord::Table);
        return true;
    }
    // Returns false when the column has no criterion, otherwise true with the condition that was
    // built. idList goes in unchanged, so it has to be finished SQL such as CreateWhereIdList
    // makes. One of from and to is enough for a day condition; the null side leaves that end open.
    bool CreateWhereForColumn(Y_LStringW& condition, Y_LStringW column) const override
    {
        Y_SqlCommand cmd(GetDataBase());
        if (column == "SPT_ID" && !idList.IsNull()) condition = idList.Get();
        else if (column == "SPT_NR" && !nr.IsNull()) condition = CreateWhereSearchText(column, nr.Get());
        else if (column == "SPT_TEXT" && !text.IsNull()) condition = CreateWhereSearchText(column, text.Get());
        else if (column == "SPT_STATUS" && !status.IsNull()) condition = cmd.CreateWhere(column, Y_LStringW::FromInt(status.Get()), true);
        else if (column == "SPT_DAY" && (!from.IsNull() || !to.IsNull())) condition = cmd.CreateWhere(column, from.Get(), to.Get());
        else if (column == "SPT_MODDATE" && brokenColumn) condition = cmd.CreateWhere("SPT_NO_SUCH_COLUMN", "x", true);
        else return false;
        return true;
    }
};

class Y_SpTestPatternListe : public ISqlSearchPatternListe {
    Y_DECLARE_CLASSNAME(Y_SpTestPatternListe)
public:
    explicit Y_SpTestPatternListe(IDataBase* db) : ISqlSearchPatternListe(db) {}
    Y_LStringW GetModulname() const override { return "Dorv"; }
    std::unique_ptr<ISearchPattern> CreatePattern() const override { return std::make_unique<Y_SpTestPattern>(GetDataBase()); }
};
