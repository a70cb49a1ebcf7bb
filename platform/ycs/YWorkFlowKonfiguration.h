#pragma once
#include <memory>
#include <vector>

#include "YAF32U.h"

class Y_DataBase;

// One configured task: when the event is raised in the module, the task of the kind runs with the
// parameters, the condition (no conditions: always) and the recipients (an archive of a recipient
// list, or null).
struct Y_WorkFlowKonfigEintrag {
    Y_ID id;
    int nr = 0;   // the number a person names the entry by; unique, in the order entries were added
    Y_LStringW modul;
    Y_LStringW event;
    Y_LStringW task;
    Y_String_Array params;
    Y_QueryObject condition;
    X_Blob recipients;
};

// The workflow configuration: the table YCS_WORKFLOW of a database, registered on first use. Every
// failure is reported to the active error handler ("YCS_ERR_WF_..." keys) and returns false.
class Y_WorkFlowKonfiguration {
public:
    static constexpr const char* TableName = "YCS_WORKFLOW";
    static constexpr int TableVersion = 1;
    static constexpr int MaxKeyLength = 60;

    static std::unique_ptr<Y_DataContainerDef> CreateDataContainerDef();

    // Adds the entry (its id and number are given to it); module, event and task must be given.
    static bool Add(Y_DataBase* db, Y_WorkFlowKonfigEintrag& entry);
    // Removes the entry of the number; found tells whether there was one.
    static bool Remove(Y_DataBase* db, int nr, bool& found);
    // The entries in the order of their numbers: all, or those of a module and event (both
    // compared without case). A database without the table has none.
    static bool Read(Y_DataBase* db, std::vector<Y_WorkFlowKonfigEintrag>& entries);
    static bool Read(Y_DataBase* db, const Y_LStringW& modul, const Y_LStringW& event,
                     std::vector<Y_WorkFlowKonfigEintrag>& entries);
    static bool HasEntries(Y_DataBase* db, const Y_LStringW& modul, const Y_LStringW& event);

    static bool EnsureTable(Y_DataBase* db);
};
