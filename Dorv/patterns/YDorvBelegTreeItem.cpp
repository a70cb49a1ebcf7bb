/*
 * Builds the root and status items of the document tree; a status key serves both as the label's
 * text key and as the search criterion.
 */
#include "Dorv/patterns/YDorvBelegTreeItem.h"

Y_DorvBelegRootTreeItem::Y_DorvBelegRootTreeItem(const Y_ID& id) : Y_DorvBelegTreeItem(id, true, true)
{
    SetTreeText(DorvPattern::Text("DORV_ROOTITEM_BELEG"));
}

Y_DorvBelegStatusTreeItem::Y_DorvBelegStatusTreeItem(const Y_ID& id, const Y_LStringW& statusKey, bool knoten, bool systemItem)
    : Y_DorvBelegTreeItem(id, knoten, systemItem), m_statusKey(statusKey)
{
    SetTreeText(DorvPattern::Text(statusKey));
}
