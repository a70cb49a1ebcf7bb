#pragma once
#include "Dorv/model/YDorvFPlanung.h"
#include "Dorv/model/YDorvStammdaten.h"

// The planning columns of the planning grid (row 32912).
class DORV_EXPORT Y_DorvFPlanungEinstellungen : public Y_DorvStammdaten {
    Y_DECLARE_CLASSNAME(Y_DorvFPlanungEinstellungen)
public:
    static constexpr int BlobVersion = 1;

    Y_DorvFPlanungEinstellungen() = default;
    explicit Y_DorvFPlanungEinstellungen(IWorkSpace* workSpace) : Y_DorvStammdaten(workSpace) {}
    // A new record: empty, with its class-name key.
    Y_DorvFPlanungEinstellungen(const Y_ID& id, IWorkSpace* workSpace);

    static Y_ID GetBasicYid() { return Y_ID(32912); }
    // The class-name key is the class name of a planning column.
    static Y_LStringW ClassNameKey() { return Y_DorvFPlanung::StaticClassName(); }
    Y_LStringW GetOwnClassNameKey() const override { return ClassNameKey(); }

    // The record's own list.
    Y_DorvFPlanungListe* GetFPlanungListe() { return &m_liste; }
    const Y_DorvFPlanungListe* GetFPlanungListe() const { return &m_liste; }
    // Replaces the columns by copies of the given ones (ids kept); the record is full afterwards.
    // The given list stays the caller's; a null list changes nothing.
    void SetFPlanungListe(const Y_DorvFPlanungListe* liste);
    // Key "FPL", description, do-not-care off; full. Class-name key and columns stay.
    void SetzeFPlanungEinstellungenStartWerte();

    std::unique_ptr<IStorable> Clone(IWorkSpace* workSpace) const override;
    std::unique_ptr<IStorableSequenz> CloneList(IWorkSpace* workSpace) const override;

    // Item (version 1): "yid_einstellungen", "einstellungen_key", "bezeichnung" and the columns'
    // sequence in the same class node.
    bool ToExchangeItem(Y_ExchangeItem* item, Y_ExchangeContainerInfo* info) const override;
    bool FromExchangeItem(const Y_ExchangeItem* item, Y_ExchangeContainerInfo* info) override;

protected:
    // [UByte 1][column list archive]
    void StoreDataToBlob(X_Blob& blob) const override;
    bool LoadDataFromBlob(const X_Blob& blob) override;
    int GetArchiveSizeBlob(Y_ArchiveInfo* info) const override;

private:
    Y_DorvFPlanungListe m_liste;
};

class DORV_EXPORT Y_DorvFPlanungEinstellungenListe : public Y_DorvStammdatenListeOf<Y_DorvFPlanungEinstellungen> {
    Y_DECLARE_CLASSNAME(Y_DorvFPlanungEinstellungenListe)
public:
    explicit Y_DorvFPlanungEinstellungenListe(IWorkSpace* workSpace = nullptr) : Y_DorvStammdatenListeOf(workSpace) {}
};
