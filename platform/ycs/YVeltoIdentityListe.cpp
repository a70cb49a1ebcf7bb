/*
 * Finds identities in a message's reference list and converts the list to and from exchange items
 * and XML text. The XML functions wrap the sequence functions, so both forms share one shape.
 */
#include "ycs/YVeltoIdentityListe.h"

const Y_VeltoIdentity* Y_VeltoIdentityListe::Find(const Y_AtVeltoIdentity& kind) const
{
    // A linear search in insertion order, so with several identities of one kind the one added
    // first wins.
    for (const Y_VeltoIdentity& i : m_items)
        if (i.GetKind() == kind) return &i;
    return nullptr;
}

bool Y_VeltoIdentityListe::ToExchangeItem(Y_ExchangeItemSequence* sequence) const
{
    if (!sequence) return false;
    for (const Y_VeltoIdentity& i : m_items) {
        auto item = std::make_unique<Y_ExchangeItemClass>("objidentity");
        if (!i.ToExchangeItem(item.get())) return false;
        sequence->AddItem(std::move(item));
    }
    return true;
}

bool Y_VeltoIdentityListe::FromExchangeItem(const Y_ExchangeItemSequence* sequence)
{
    m_items.clear();
    if (!sequence) return false;
    // Collected apart and moved in at the end: one unreadable entry leaves the list empty, not
    // half filled.
    std::vector<Y_VeltoIdentity> read;
    for (int i = 0; i < sequence->GetCount(); ++i) {
        Y_VeltoIdentity identity;
        if (!identity.FromExchangeItem(sequence->GetItemClassByIdx(i))) return false;
        read.push_back(std::move(identity));
    }
    m_items = std::move(read);
    return true;
}

Y_LStringW Y_VeltoIdentityListe::ToXml() const
{
    Y_ExchangeItemSequence sequence("objidentities");
    ToExchangeItem(&sequence);
    Y_LStringW xml;
    Y_Error error;
    Y_ExchangeItemXMLWriter::WriteToXMLString(sequence, xml, error);
    return xml;
}

bool Y_VeltoIdentityListe::FromXml(const Y_LStringW& xml)
{
    // Cleared here as well, because text that yields no item never reaches FromExchangeItem.
    m_items.clear();
    Y_Error error;
    std::unique_ptr<Y_ExchangeItem> item = Y_ExchangeItemDOMLoader::CreateFromXMLString(xml, error);
    return item && FromExchangeItem(item->GetExchangeItemSequence());
}
