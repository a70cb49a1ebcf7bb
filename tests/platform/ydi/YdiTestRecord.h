#pragma once
// A record with a column of every kind, on a table of its own, for the persistence tests.
#include <memory>

#include "YDI32U.h"

class Y_TestRecord : public IStorable {
    Y_DECLARE_CLASSNAME(Y_TestRecord)
public:
    Y_TestRecord() = default;
    explicit Y_TestRecord(IWorkSpace* ws) : IStorable(ws) {}
    Y_TestRecord(Y_ID id, IWorkSpace* ws) : IStorable(id, ws) {}

    static constexpr const char* Table = "YDITEST";

    X_String name;      // NOT NULL, at most 10 characters
    X_String note;      // nullable, unlimited
    X_Int32 count;      // nullable
    X_Date day;         // nullable
    X_Id ref;           // nullable
    X_Blob data;        // nullable
    Y_SortInfo sort;    // 1: name, 2: count

    static std::unique_ptr<Y_DataContainerDef> CreateDef()
    {
        auto def = std::make_unique<Y_DataContainerDef>(Table);
        def->SetVersionNumber(3);
        def->AddYidColumnPrimaryKey("T_ID");
        def->AddYidColumn("T_MODUSER");
        def->AddTimestampColumn("T_MODDATE");
        def->AddStringColumn("T_NAME", 10);
        def->AddStringColumn("T_NOTE", 0)->SetAllowsNull(true);
        def->AddIntColumn("T_COUNT")->SetAllowsNull(true);
        def->AddDateColumn("T_DAY")->SetAllowsNull(true);
        def->AddYidColumn("T_REF")->SetAllowsNull(true);
        def->AddBlobColumn("T_DATA")->SetAllowsNull(true);
        def->AddIndex(new Y_IndexDef("YDITEST_NAME", "T_NAME", false, true));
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
        c->Add(name, Context(1));
        c->Add(note);
        c->Add(count, Context(2));
        c->Add(day);
        c->Add(ref);
        c->Add(data);
    }
    void FromDataContainer(Y_DataContainer* c) override
    {
        if (!CheckDataCont(c)) return;
        X_Id id, user;
        X_DateTime time;
        c->ResetReadPosition();
        c->Get(id);
        c->Get(user);
        c->Get(time);
        SetYid(id);
        SetModUser(user);
        SetTimestamp(time);
        c->Get(name);
        c->Get(note);
        c->Get(count);
        c->Get(day);
        c->Get(ref);
        c->Get(data);
    }
    std::unique_ptr<IStorable> Clone(IWorkSpace* ws) const override { return std::make_unique<Y_TestRecord>(ws); }

private:
    std::unique_ptr<Y_Context> Context(int n) const
    {
        return sort.IsSortCol(n) ? std::make_unique<Y_Context>(Y_Flag(true), sort.GetSortOrder()) : std::make_unique<Y_Context>();
    }
};
