#pragma once
#include "Dorv/model/YDorvStammdaten.h"
#include "YCAS32U.h"

// What the two split settings records share: one split rule set as payload, its blob and its
// exchange item. The blob is [UByte version][rule set archive]; versions below the one written
// are the older layout [UByte version][number-range id][counter-reset flag][rule set archive].
class DORV_EXPORT Y_DorvAufteilEinstellungenBasis : public Y_DorvStammdaten {
public:
    const Y_BelegAufteilungsVorschrift& GetVorschrift() const { return m_vorschrift; }
    // Takes a copy of the rule set; the record is full afterwards.
    bool SetVorschrift(const Y_BelegAufteilungsVorschrift& vorschrift);

    // Item (version 1): "yid_einstellungen", "einstellungen_key", "bezeichnung" and the rule set's
    // own values in the same class node.
    bool ToExchangeItem(Y_ExchangeItem* item, Y_ExchangeContainerInfo* info) const override;
    bool FromExchangeItem(const Y_ExchangeItem* item, Y_ExchangeContainerInfo* info) override;

protected:
    using Y_DorvStammdaten::Y_DorvStammdaten;

    // The version written; the lowest version read.
    virtual int GetBlobVersion() const = 0;
    virtual int GetLowestBlobVersion() const = 0;
    // The class name the item's version entry is kept under (empty: the item's own).
    virtual Y_LStringW GetExchangeVersionClass() const { return Y_LStringW(); }

    void StoreDataToBlob(X_Blob& blob) const override;
    bool LoadDataFromBlob(const X_Blob& blob) override;
    int GetArchiveSizeBlob(Y_ArchiveInfo* info) const override;

private:
    Y_BelegAufteilungsVorschrift m_vorschrift;
};
