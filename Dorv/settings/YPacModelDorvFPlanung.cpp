/*
 * Holds one planning column and a separate copy of its filter for a dialog. SetDorvPlanung fills
 * both, the field setters change the column directly, and filter edits reach it only through
 * SaveDorvPlanung.
 */
#include "Dorv/settings/YPacModelDorvFPlanung.h"

Y_Pac_Model_DorvFPlanung::Y_Pac_Model_DorvFPlanung(Y_Pac_Basis*) : Y_Pac_Model_DorvBasis(nullptr) {}

Y_Pac_Model_DorvFPlanung::~Y_Pac_Model_DorvFPlanung() { m_filter.RemoveAllEntries(); }

Y_RGBA_Value Y_Pac_Model_DorvFPlanung::NoColour() { return Y_RGBA_Value(0, 0, 0, 255); }

void Y_Pac_Model_DorvFPlanung::SetDorvPlanung(std::unique_ptr<Y_DorvFPlanung> column)
{
    m_column = std::move(column);
    if (m_column) m_filter.CopyFrom(m_column->GetFilter());
}

bool Y_Pac_Model_DorvFPlanung::GetDorvPlanung(Y_DorvFPlanung* target) const
{
    if (!m_column || !target) return false;
    // The target is filled from the column, not from m_filter, so filter edits are missing until
    // SaveDorvPlanung has run.
    target->CopyData(m_column.get());
    return true;
}

bool Y_Pac_Model_DorvFPlanung::SaveDorvPlanung()
{
    if (!m_column) return false;
    m_column->GetFilterForChange().CopyFrom(m_filter);
    return true;
}

void Y_Pac_Model_DorvFPlanung::ResetDorvPlanung() { m_column.reset(); }

void Y_Pac_Model_DorvFPlanung::GetFilterDisplayables(Y_ListViewColumnDefArray& columns) const
{
    if (m_column) m_column->GetFilter().GetDisplayables(columns);
}

void Y_Pac_Model_DorvFPlanung::GetFilterItemListe(Y_ListItemList& list) const { m_filter.GetListItemList(list, nullptr); }

bool Y_Pac_Model_DorvFPlanung::GetPlanungsEinheitenListe(Y_String_Array& list) const
{
    // Emptied first, so that a call without a column leaves no old entries behind.
    list.RemoveAll();
    return m_column && m_column->GetPlanungsEinheitenListe(list);
}
