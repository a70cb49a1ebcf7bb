/*
 * Builds the items of the order tree and gives each its display text once, at construction. The
 * root is fixed as a grouping node and a day as a leaf, while the other items take both flags from
 * the caller. What an item adds to the query comes from the values kept here.
 */
#include "Dorv/patterns/YDorvFAuftragTreeItem.h"

Y_DorvFAuftragRootTreeItem::Y_DorvFAuftragRootTreeItem(const Y_ID& id) : Y_DorvFAuftragTreeItem(id, true, true)
{
    SetTreeText(DorvPattern::Text("DORV_ROOTITEM_FAUFTRAG"));
}

Y_DorvFAuftragStatusTreeItem::Y_DorvFAuftragStatusTreeItem(const Y_ID& id, const Y_LStringW& statusKey, bool knoten,
                                                           bool systemItem)
    : Y_DorvFAuftragTreeItem(id, knoten, systemItem), m_statusKey(statusKey)
{
    SetTreeText(DorvPattern::Text(statusKey));
}

Y_DorvFertigungsTreeItem::Y_DorvFertigungsTreeItem(const Y_ID& id, bool knoten, bool systemItem)
    : Y_DorvFAuftragTreeItem(id, knoten, systemItem)
{
    SetTreeText(DorvPattern::Text("DORV_FERTIGUNGSBEGINN"));
}

Y_DorvFertigungsKWTreeItem::Y_DorvFertigungsKWTreeItem(const Y_ID& id, int kw, Y_Date ersterTag, Y_Date letzterTag,
                                                       bool knoten, bool systemItem)
    : Y_DorvFAuftragTreeItem(id, knoten, systemItem), m_ersterTag(ersterTag), m_letzterTag(letzterTag)
{
    SetTreeText(Y_LStringW::FromInt(kw) + ". " + DorvPattern::Text("KW"));
}

// The mark is decided by the current date at construction, so it does not move on while the item
// lives.
Y_DorvFertigungsTagTreeItem::Y_DorvFertigungsTagTreeItem(const Y_ID& id, Y_Date tag)
    : Y_DorvFAuftragTreeItem(id, false, tag == Y_Date::GetCurrentDate()), m_tag(tag)
{
    SetTreeText(Y_Date::GetNameOfDay(tag.GetDayOfWeek(), false));
}
