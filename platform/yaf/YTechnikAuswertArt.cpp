/*
 * Maps module names of older data to evaluation keys, ignoring case, keeps any other text as the
 * key, and writes the key to an exchange item.
 */
#include "yaf/YTechnikAuswertArt.h"

void Y_TechnikAuswertArt::FromOldStringKey(const Y_LStringW& oldKey)
{
    if (oldKey.EqualsNoCase("veltoro")) m_key = Key2D;
    else if (oldKey.EqualsNoCase("veltomirl")) m_key = Key3DMirl;
    else if (oldKey.EqualsNoCase("veltoro3d")) m_key = Key3DRo;
    else m_key = oldKey;
}

bool Y_TechnikAuswertArt::ToExchangeItem(Y_ExchangeItemClass* item, Y_ExchangeContainerInfo*) const
{
    if (!item) return false;
    item->AddVersionEntry(1, "y_technikauswertart");
    item->AddStringValue("auswertart", m_key);
    return true;
}
