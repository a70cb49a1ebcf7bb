/*
 * Writes the infos into the exchange sequence in list order; a failing info ends the export, with
 * earlier items already added.
 */
#include "ycs/YVeltoObjInfoListe.h"

bool Y_VeltoObjInfoListe::ToExchangeItem(Y_ExchangeItemSequence* sequence, Y_ExchangeContainerInfo* info) const
{
    if (!sequence) return false;
    for (const Y_VeltoObjInfo& objInfo : m_items) {
        auto item = std::make_unique<Y_ExchangeItemClass>("objinfo");
        if (!objInfo.ToExchangeItem(item.get(), info)) return false;
        sequence->AddItem(std::move(item));
    }
    return true;
}
