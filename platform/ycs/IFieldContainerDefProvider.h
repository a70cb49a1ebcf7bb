#pragma once
#include "YAF32U.h"

// What a module offers besides its services: the field definitions of its objects, so that another
// module can filter and sort those objects by field (the split rules of works-order positions, say).
// The service-call processor finds it on the module's provider.
class IFieldContainerDefProvider {
public:
    virtual ~IFieldContainerDefProvider() = default;
    // Adds the fields of the named object to the definition. False, with the reason in the error,
    // for an object the module does not know or a definition it cannot fill.
    virtual bool FillFieldContainerDef(const Y_LStringW& objectName, Y_FieldContainerDef& def,
                                       const Y_FieldContainerDefInfo& info, Y_Error& error) = 0;
};
