#pragma once
#include <map>
#include <memory>
#include <mutex>

#include "yaf/YFieldContainer.h"

// The field-container definitions that several modules share (the printable fields of positions for
// the filters of split rules, say), kept under a registered name (case-insensitive) for the life of
// the process. Lookups never hand over ownership.
class Y_FieldContainerDefServer {
public:
    const Y_FieldContainerDef* GetFieldContainerDef(const Y_LStringW& name) const;
    // Keeps the definition under the name; a name that is taken keeps its definition (and false).
    bool RegisterFieldContainerDef(const Y_LStringW& name, std::unique_ptr<Y_FieldContainerDef> def);
    int GetCount() const;
    // Takes the definition of the name out of the server and hands it to the caller (null when there
    // is none); whoever still points at it must be done with it (test fixtures).
    std::unique_ptr<Y_FieldContainerDef> RemoveFieldContainerDef(const Y_LStringW& name);

private:
    mutable std::mutex m_mutex;
    std::map<Y_LStringW, std::unique_ptr<Y_FieldContainerDef>, Y_LessNoCase> m_defs;
};

Y_FieldContainerDefServer* YGetFieldContainerDefServer();
