#pragma once
#include "Dorv/model/YDorvFertigungsPosition.h"
#include "YAF32U.h"

// A position as filters and sort keys ask it: by its print fields.
class Y_DorvPositionFields : public IFieldValueSource {
public:
    explicit Y_DorvPositionFields(const Y_DorvFertigungsPosition* position) : m_position(position) {}
    bool FillFieldContainer(const Y_LStringW& key, Y_FieldContainerItem& item, Y_FieldContainerInfo* info) const override
    {
        return m_position->FillFieldContainer(key, item, info);
    }

private:
    const Y_DorvFertigungsPosition* m_position;
};
