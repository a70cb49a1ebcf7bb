/*
 * Keeps one split rule set and moves it to and from a blob and an exchange item. Both ways in read
 * into a local rule set first and copy it to the member only after success. The derived class
 * supplies the version bounds and, if needed, the class name for the exchange version.
 */
#include "Dorv/model/YDorvAufteilEinstellungenBasis.h"

bool Y_DorvAufteilEinstellungenBasis::SetVorschrift(const Y_BelegAufteilungsVorschrift& vorschrift)
{
    m_vorschrift = vorschrift;
    SetFilled();
    return true;
}

int Y_DorvAufteilEinstellungenBasis::GetArchiveSizeBlob(Y_ArchiveInfo* info) const
{
    // The extra 1 is the version byte that StoreDataToBlob writes ahead of the rule set.
    return m_vorschrift.ArchiveSize(info) + 1;
}

void Y_DorvAufteilEinstellungenBasis::StoreDataToBlob(X_Blob& blob) const
{
    Y_Archive* ar = blob.GetArchive().get();
    // Without an archive nothing is written, and the caller gets no sign of it.
    if (!ar) return;
    ar->StoreUByte(static_cast<std::uint8_t>(GetBlobVersion()));
    m_vorschrift.StoreToArchive(*ar);
}

bool Y_DorvAufteilEinstellungenBasis::LoadDataFromBlob(const X_Blob& blob)
{
    SetEmpty();
    Y_BelegAufteilungsVorschrift vorschrift;
    const BlobRead r = ReadBlob(blob, ClassName(), __LINE__, GetLowestBlobVersion(), GetBlobVersion(),
                                [&](Y_Archive& ar, int version) {
                                    // The older layout kept the number range and the reset flag beside the rules.
                                    const bool older = version < GetBlobVersion();
                                    Y_ID nummernkreis;
                                    bool reset = false;
                                    // These two fields precede the rule set in the older layout,
                                    // so they must be read first and in this order.
                                    if (older && (!ar.LoadId(nummernkreis) || !ar.LoadBool(reset))) return false;
                                    if (!vorschrift.LoadFromArchive(ar)) return false;
                                    if (older) {
                                        // Set after the rule set has been loaded, so that loading
                                        // cannot overwrite the values from the older layout.
                                        vorschrift.SetNummernkreisID(nummernkreis);
                                        vorschrift.SetZaehlerReset(reset);
                                    }
                                    return true;
                                });
    // An absent blob counts as success but leaves the record empty; any other outcome except Read
    // returns false.
    if (r != BlobRead::Read) return r == BlobRead::Absent;
    m_vorschrift = vorschrift;
    SetFilled();
    return true;
}

bool Y_DorvAufteilEinstellungenBasis::ToExchangeItem(Y_ExchangeItem* item, Y_ExchangeContainerInfo* info) const
{
    return WritePayloadItem(item, GetExchangeVersionClass(),
                            [&](Y_ExchangeItemClass& node) { return m_vorschrift.ToExchangeItem(&node, info); });
}

bool Y_DorvAufteilEinstellungenBasis::FromExchangeItem(const Y_ExchangeItem* item, Y_ExchangeContainerInfo* info)
{
    Y_BelegAufteilungsVorschrift vorschrift;
    return ReadPayloadItem(
        item, GetExchangeVersionClass(), __LINE__,
        [&](const Y_ExchangeItemClass& node) { return vorschrift.FromExchangeItem(&node, info); },
        [&] { m_vorschrift = vorschrift; });
}
