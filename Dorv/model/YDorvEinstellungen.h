#pragma once
#include "Dorv/model/YDorvStammdaten.h"

// The general module settings (row 32900): the folder of external production files and how many
// calendar weeks after and before the current one the order tree shows.
class DORV_EXPORT Y_DorvEinstellungen : public Y_DorvStammdaten {
    Y_DECLARE_CLASSNAME(Y_DorvEinstellungen)
public:
    static constexpr int BlobVersion = 2;

    Y_DorvEinstellungen() = default;
    explicit Y_DorvEinstellungen(IWorkSpace* workSpace) : Y_DorvStammdaten(workSpace) {}
    // A new record: empty, with its class-name key.
    Y_DorvEinstellungen(const Y_ID& id, IWorkSpace* workSpace);

    static Y_ID GetBasicYid() { return Y_ID(32900); }
    static Y_LStringW ClassNameKey() { return "Y_DorvEinstellungen"; }
    Y_LStringW GetOwnClassNameKey() const override { return ClassNameKey(); }

    Y_LStringW GetExtFertigungPfad() const { return m_extFertigungPfad.Get(); }
    void SetExtFertigungPfad(const Y_LStringW& path) { m_extFertigungPfad = path; }
    int GetTreeAnzKwAC() const { return m_treeAnzKwAC; }
    void SetTreeAnzKwAC(int weeks) { m_treeAnzKwAC = weeks; }
    int GetTreeAnzKwBC() const { return m_treeAnzKwBC; }
    void SetTreeAnzKwBC(int weeks) { m_treeAnzKwBC = weeks; }

    // Class-name key, key "STD", description, one week either way, no path, do-not-care off; full.
    void SetzeDorvEinstellungenStartWerte();
    // True when the week counts differ from the other record's (the tree is built at start-up, so
    // they take effect after a restart); false for none.
    bool HasToShowRestartHint(const Y_DorvEinstellungen* other) const;

    std::unique_ptr<IStorable> Clone(IWorkSpace* workSpace) const override;
    std::unique_ptr<IStorableSequenz> CloneList(IWorkSpace* workSpace) const override;

    // Item (version 1): "yid_einstellungen", "einstellungen_key", the two week counts, "bezeichnung",
    // "exteingangpfad", "donotcare". Reading starts from the start values and takes what is present.
    bool ToExchangeItem(Y_ExchangeItem* item, Y_ExchangeContainerInfo* info) const override;
    bool FromExchangeItem(const Y_ExchangeItem* item, Y_ExchangeContainerInfo* info) override;

protected:
    // [UByte 2][path][Int32 weeks after][Int32 weeks before]; versions 0 and 1 hold the path only.
    void StoreDataToBlob(X_Blob& blob) const override;
    bool LoadDataFromBlob(const X_Blob& blob) override;
    int GetArchiveSizeBlob(Y_ArchiveInfo* info) const override;

private:
    X_String m_extFertigungPfad;
    int m_treeAnzKwAC = 1;
    int m_treeAnzKwBC = 1;
};

class DORV_EXPORT Y_DorvEinstellungenListe : public Y_DorvStammdatenListeOf<Y_DorvEinstellungen> {
    Y_DECLARE_CLASSNAME(Y_DorvEinstellungenListe)
public:
    explicit Y_DorvEinstellungenListe(IWorkSpace* workSpace = nullptr) : Y_DorvStammdatenListeOf(workSpace) {}
};
