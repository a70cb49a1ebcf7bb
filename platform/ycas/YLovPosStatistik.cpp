/*
 * Clears the size and technical information of a sales position and carries them to and from an
 * exchange item. Writer and reader share the value keys and the class name of the version entry,
 * which must stay in step.
 */
#include "ycas/YLovPosStatistik.h"

namespace {
constexpr const char* SourceFile = "platform/ycas/YLovPosStatistik.cpp";
}

void Y_LovPosStatistik::Clear()
{
    m_breite.SetNull();
    m_hoehe.SetNull();
    m_technikInfos.Clear();
}

bool Y_LovPosStatistik::ToExchangeItem(Y_ExchangeItemClass* item, Y_ExchangeContainerInfo* info) const
{
    if (!item) return false;
    item->AddVersionEntry(ExchangeVersion, ClassName());
    item->AddValue("breite", m_breite);
    item->AddValue("hoehe", m_hoehe);
    m_technikInfos.ToExchangeItem(item->AddSequence("technikinfos"), info);
    return true;
}

bool Y_LovPosStatistik::FromExchangeItem(const Y_ExchangeItemClass* item, Y_ExchangeContainerInfo* info)
{
    // Clearing comes first, so a refused item also leaves the statistics empty and values absent
    // from the item cannot survive from an earlier read.
    Clear();
    if (!item) return false;
    if (item->CheckVersionRange(1, ExchangeVersion, ClassName(), SourceFile, __LINE__) < 1) return false;
    if (const Y_ExchangeValue* v = item->GetItemValue("breite")) v->GetInt32Value(m_breite);
    if (const Y_ExchangeValue* v = item->GetItemValue("hoehe")) v->GetInt32Value(m_hoehe);
    if (const Y_ExchangeItemSequence* seq = item->GetItemSequence("technikinfos")) m_technikInfos.FromExchangeItem(seq, info);
    return true;
}
