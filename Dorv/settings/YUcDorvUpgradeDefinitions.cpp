// The tables as older builds left them: each definition is the next newer one with the later
// columns and indexes taken away and the older ones put back.
#include "Dorv/model/YDorvFertigungsAuftrag.h"
#include "Dorv/model/YDorvFertigungsBeleg.h"
#include "Dorv/model/YDorvFertigungsPosition.h"
#include "Dorv/model/YDorvStammdaten.h"
#include "Dorv/settings/YUcDorvUpgrade.h"

namespace {

using Def = std::unique_ptr<Y_DataContainerDef>;

// One pair serves both lists of Older, and the meaning of the second name depends on the list it
// stands in.
struct Placed {
    const char* name;
    const char* where;   // the preceding column of a column, the column of an index
};

// Columns removed, columns put back (texts of 30 that refuse NULL, as the older builds made
// them), indexes removed, indexes put back; in this order.
Def Older(Def def, int version, std::initializer_list<const char*> removeColumns, std::initializer_list<Placed> addColumns,
          std::initializer_list<const char*> removeIndexes, std::initializer_list<Placed> addIndexes)
{
    // A null definition is handed on, so a failure anywhere in a chain of older builds reaches the
    // caller as null instead of a half-built table.
    if (!def) return nullptr;
    for (const char* c : removeColumns) def->RemoveColumn(c);
    // Comes after the removals and before the indexes, because an index put back below may lie on
    // a column put back here. On failure def is freed on return.
    for (const Placed& c : addColumns)
        if (!Y_Uc_DorvUpgrade::InsertDataContDefColumn(def.get(), Y_ColumnDef(c.name, AT_DATATYPE_STRING, 30), c.where))
            return nullptr;
    for (const char* x : removeIndexes) def->RemoveIndex(x);
    for (const Placed& x : addIndexes)
        if (!def->AddIndex(new Y_IndexDef(x.name, x.where, false, true))) return nullptr;
    // Replaces the number taken over from the newer definition. Each build must pass its own, or
    // two different layouts would carry the same version.
    def->SetVersionNumber(version);
    return def;
}

}  // namespace

Def Y_Uc_DorvUpgrade::CreateDataContDefFAuftragBuild3551()
{
    // Start of the order table's chain: the current definition without the two roller shutter
    // columns and their indexes. All older order definitions build on this one, so a column added
    // to the current table later must be taken away here or in a newer step before it.
    return Older(Y_DorvFertigungsAuftrag::CreateStaticDataContainerDef(), 7, {"FAX_ROLLADENLIEFERDATUM", "FAX_ROLLADENLIEFERTEXT"},
                 {}, {"FAX_IDX_ON_ROLLADENLIEFERTERMIN", "FAX_IDX_ON_ROLLADENLIEFERTEEXT"}, {});
}

Def Y_Uc_DorvUpgrade::CreateDataContDefFAuftragBuild2304()
{
    // Calling an older build runs the whole chain again from the current definition, so the result
    // shares nothing with earlier calls.
    return Older(CreateDataContDefFAuftragBuild3551(), 6, {"FAX_FPLANUNG"}, {}, {"FAX_IDX_ON_FPLANUNG"}, {});
}

Def Y_Uc_DorvUpgrade::CreateDataContDefFAuftragBuild1905()
{
    return Older(CreateDataContDefFAuftragBuild2304(), 5, {"FAX_TECHNIKMODULE"}, {}, {}, {});
}

Def Y_Uc_DorvUpgrade::CreateDataContDefFAuftragBuild1711_4()
{
    // The state in the middle of the 1712 change: nothing is removed, so the text columns stand
    // beside their FAX_I counterparts and values can be carried from one to the other.
    return Older(CreateDataContDefFAuftragBuild1905(), 4, {},
                 {{"FAX_AUFTRAGART", "FAX_MODUSER"}, {"FAX_AUFTRAGSTATUS", "FAX_ERFASSER"}, {"FAX_DRUCKSTATUS", "FAX_AUFTRAGUSER"}}, {},
                 {{"FAX_IDX_ON_AUFTRAGART", "FAX_AUFTRAGART"},
                  {"FAX_IDX_ON_AUFTRAGSTATUS", "FAX_AUFTRAGSTATUS"},
                  {"FAX_IDX_ON_DRUCKSTATUS", "FAX_DRUCKSTATUS"}});
}

Def Y_Uc_DorvUpgrade::CreateDataContDefFAuftragBuild1711_3()
{
    // Starts from build 1905 as well, not from 1711_4, and swaps the FAX_I columns for the text
    // ones. Version 4 is thus a side branch, and older builds continue from this version 3.
    return Older(CreateDataContDefFAuftragBuild1905(), 3, {"FAX_IAUFTRAGART", "FAX_IAUFTRAGSTATUS", "FAX_IDRUCKSTATUS"},
                 {{"FAX_AUFTRAGART", "FAX_MODUSER"}, {"FAX_AUFTRAGSTATUS", "FAX_ERFASSER"}, {"FAX_DRUCKSTATUS", "FAX_AUFTRAGUSER"}},
                 {"FAX_IDX_ON_IAUFTRAGART", "FAX_IDX_ON_IAUFTRAGSTATUS", "FAX_IDX_ON_IDRUCKSTATUS"},
                 {{"FAX_IDX_ON_AUFTRAGART", "FAX_AUFTRAGART"},
                  {"FAX_IDX_ON_AUFTRAGSTATUS", "FAX_AUFTRAGSTATUS"},
                  {"FAX_IDX_ON_DRUCKSTATUS", "FAX_DRUCKSTATUS"}});
}

Def Y_Uc_DorvUpgrade::CreateDataContDefFAuftragBuild829()
{
    return Older(CreateDataContDefFAuftragBuild1711_3(), 2, {"FAX_BELEG_LAND", "FAX_LIEFER_LAND"}, {}, {}, {});
}

Def Y_Uc_DorvUpgrade::CreateDataContDefFAuftragBuild531()
{
    return Older(CreateDataContDefFAuftragBuild829(), 1, {"FAX_DETAILS"}, {}, {}, {});
}

Def Y_Uc_DorvUpgrade::CreateDataContDefFAuftragBuild416()
{
    // Removes the text column that the 1711_3 step put back, along with its index; the status
    // columns stay. A call passes through versions 7, 6, 5, 3, 2, 1 and 0.
    return Older(CreateDataContDefFAuftragBuild531(), 0, {"FAX_AUFTRAGART"}, {}, {"FAX_IDX_ON_AUFTRAGART"}, {});
}

Def Y_Uc_DorvUpgrade::CreateDataContDefFBelegBuild3551()
{
    return Older(Y_DorvFertigungsBeleg::CreateStaticDataContainerDef(), 5, {"FAB_ROLLADENLIEFERDATUM", "FAB_ROLLADENLIEFERTEXT"},
                 {}, {"INDEX_FAB_ROLLADENLIEFERTERMIN", "INDEX_FAB_ROLLADENLIEFERTEEXT"}, {});
}

Def Y_Uc_DorvUpgrade::CreateDataContDefFBelegBuild1711_4()
{
    return Older(CreateDataContDefFBelegBuild3551(), 4, {}, {{"FAB_BELEGART", "FAB_BELEGNR"}, {"FAB_FBELEGSTATUS", "FAB_BEZEICHNUNG"}},
                 {}, {{"INDEX_FAB_BELEGART_ASC", "FAB_BELEGART"}, {"INDEX_FAB_FSTATUS_ASC", "FAB_FBELEGSTATUS"}});
}

Def Y_Uc_DorvUpgrade::CreateDataContDefFBelegBuild1711_3()
{
    // Branches from build 3551 too, so the text columns are added once; starting from 1711_4 would
    // add them a second time.
    return Older(CreateDataContDefFBelegBuild3551(), 3, {"FAB_IBELEGART", "FAB_IFBELEGSTATUS"},
                 {{"FAB_BELEGART", "FAB_BELEGNR"}, {"FAB_FBELEGSTATUS", "FAB_BEZEICHNUNG"}},
                 {"INDEX_FAB_IBELEGART_ASC", "INDEX_FAB_IFSTATUS_ASC"},
                 {{"INDEX_FAB_BELEGART_ASC", "FAB_BELEGART"}, {"INDEX_FAB_FSTATUS_ASC", "FAB_FBELEGSTATUS"}});
}

Def Y_Uc_DorvUpgrade::CreateDataContDefFBelegBuild1708()
{
    return Older(CreateDataContDefFBelegBuild1711_3(), 2, {"FAB_TOUR"}, {}, {"INDEX_FAB_TOUR_ASC"}, {});
}

Def Y_Uc_DorvUpgrade::CreateDataContDefFBelegBuild1001()
{
    // Oldest document definition, reached through versions 5, 3, 2 and 1. The index goes together
    // with its column, as it would otherwise refer to a column the table lacks.
    return Older(CreateDataContDefFBelegBuild1708(), 1, {"FAB_URAUFTRAGNR"}, {}, {"INDEX_FAB_URAUFTRAGNR_ASC"}, {});
}

Def Y_Uc_DorvUpgrade::CreateDataContDefFPositionBuild4000()
{
    // Start of the position table's chain. The column had no index, so the index list stays empty.
    return Older(Y_DorvFertigungsPosition::CreateStaticDataContainerDef(), 6, {"FAP_ADDITIONAL"}, {}, {}, {});
}

Def Y_Uc_DorvUpgrade::CreateDataContDefFPositionBuild3401()
{
    return Older(CreateDataContDefFPositionBuild4000(), 5, {"FAP_POSNRARCH"}, {}, {"INDEX_FAP_POSNRARCH_ASC"}, {});
}

Def Y_Uc_DorvUpgrade::CreateDataContDefFPositionBuild1902()
{
    return Older(CreateDataContDefFPositionBuild3401(), 4, {"FAP_TECHNIKINFO"}, {}, {}, {});
}

Def Y_Uc_DorvUpgrade::CreateDataContDefFPositionBuild1711_3()
{
    return Older(CreateDataContDefFPositionBuild1902(), 3, {}, {{"FAP_BELEGART", "FAP_BELEGNR"}, {"FAP_FPOSSTATUS", "FAP_POS_TTECKEY"}},
                 {}, {{"INDEX_FAP_BELEGART_ASC", "FAP_BELEGART"}, {"INDEX_FAP_FSTATUS_ASC", "FAP_FPOSSTATUS"}});
}

Def Y_Uc_DorvUpgrade::CreateDataContDefFPositionBuild1711_2()
{
    // Version 2, with the text columns alone, again taken from build 1902 and not from version 3.
    return Older(CreateDataContDefFPositionBuild1902(), 2, {"FAP_IBELEGART", "FAP_IFPOSSTATUS"},
                 {{"FAP_BELEGART", "FAP_BELEGNR"}, {"FAP_FPOSSTATUS", "FAP_POS_TTECKEY"}},
                 {"INDEX_FAP_IBELEGART_ASC", "INDEX_FAP_IFSTATUS_ASC"},
                 {{"INDEX_FAP_BELEGART_ASC", "FAP_BELEGART"}, {"INDEX_FAP_FSTATUS_ASC", "FAP_FPOSSTATUS"}});
}

Def Y_Uc_DorvUpgrade::CreateDataContDefFPositionBuild1000()
{
    // Continues from 1711_2, so it keeps the text columns; the chain runs through versions 6, 5,
    // 4, 2 and 1.
    return Older(CreateDataContDefFPositionBuild1711_2(), 1, {"FAP_URAUFTRAGNR"}, {}, {"INDEX_FAP_URAUFTRAGNR_ASC"}, {});
}

Def Y_Uc_DorvUpgrade::CreateDataContDefEinstellungenBuild1900()
{
    // A single step back from the current definition: the settings table without the class name
    // that the data step for 1901 fills in.
    return Older(Y_DorvStammdaten::CreateStaticDataContainerDef(), 0, {"DVE_CLASSNAME"}, {}, {}, {});
}
