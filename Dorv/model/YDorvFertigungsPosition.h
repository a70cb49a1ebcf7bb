#pragma once
#include <memory>
#include <mutex>

#include "Dorv/DorvExport.h"
#include "Dorv/model/IDorvFertigungsEntryVisitor.h"
#include "Dorv/model/YAtDorvPositionStatus.h"
#include "YUI32U.h"

class Y_DorvFertigungsPositionListe;
class Y_DorvFertigungsAuftrag;

// One position of a production document: a line of a sales order or works order, copied into the
// component when its document goes into production, stored in FERTIGUNGSPOSITION. Besides its
// identification, article data and texts it carries the technical information, the construction
// numbers, an optional picture (the image file bytes), its production status and references to up
// to three production orders at once (main, glass and other goods), each as id, number and rank.
// Kind and status are held as key texts; only the table row carries their database keys.
class DORV_EXPORT Y_DorvFertigungsPosition : public IStorable {
    Y_DECLARE_CLASSNAME(Y_DorvFertigungsPosition)
public:
    // The construction numbers, stored as their own versioned archive in FAP_ADDITIONAL.
    class DORV_EXPORT Y_AdditionalData {
    public:
        static constexpr int ArchiveVersion = 2;

        int ArchiveSize(Y_ArchiveInfo* info) const;
        int GetArchiveSize() const { return ArchiveSize(nullptr); }
        void StoreToArchive(Y_Archive& archive, Y_ArchiveInfo* info) const;
        // Replaces the numbers by those of the archive (version 1 holds none). A version outside
        // 1..2 is reported; version 0 is then read as holding nothing, a newer one in this layout.
        // False, reported and without numbers, for a short or corrupt archive.
        bool LoadFromArchive(Y_Archive& archive, Y_ArchiveInfo* info);
        Y_LStringW ClassName() const { return "Y_AdditionalData"; }
        Y_LStringW LowerClassName() const { return ClassName().ToLower(); }

        Y_String_Array BauNummern;
    };

    Y_DorvFertigungsPosition() = default;
    explicit Y_DorvFertigungsPosition(const Y_ID& id) : IStorable(id, nullptr) {}
    explicit Y_DorvFertigungsPosition(IWorkSpace* workSpace) : IStorable(workSpace) {}
    Y_DorvFertigungsPosition(Y_ID id, IWorkSpace* workSpace) : IStorable(id, workSpace) {}
    Y_DorvFertigungsPosition(const Y_DorvFertigungsPosition&) = default;
    Y_DorvFertigungsPosition& operator=(const Y_DorvFertigungsPosition&) = default;
    ~Y_DorvFertigungsPosition() override = default;

    // ---- fields ----
    const X_Id& GetLovPosId() const { return m_lovPosId; }
    void SetLovPosId(const Y_ID& v) { m_lovPosId = v; }
    const X_String& GetVorgangNr() const { return m_vorgangNr; }
    void SetVorgangNr(const Y_LStringW& v) { m_vorgangNr = v; }
    const X_Id& GetBelegId() const { return m_belegId; }
    void SetBelegId(const Y_ID& v) { m_belegId = v; }
    const X_String& GetBelegNr() const { return m_belegNr; }
    void SetBelegNr(const Y_LStringW& v) { m_belegNr = v; }
    // The document kind as key text of Y_AtVKBelegArt.
    const X_String& GetBelegArt() const { return m_belegArt; }
    void SetBelegArt(const Y_LStringW& v) { m_belegArt = v; }
    const X_String& GetUrAuftragNr() const { return m_urAuftragNr; }
    void SetUrAuftragNr(const Y_LStringW& v) { m_urAuftragNr = v; }
    const X_String& GetPosNr() const { return m_posNr; }
    void SetPosNr(const Y_LStringW& v) { m_posNr = v; }
    const X_String& GetPosNrArch() const { return m_posNrArch; }
    void SetPosNrArch(const Y_LStringW& v) { m_posNrArch = v; }
    // "konstruktion", "artikel", "freier_artikel", "technikartikel", "vermassungsartikel" or
    // "technikvermassungsartikel", as the sales module delivers it.
    const X_String& GetPosType() const { return m_posType; }
    void SetPosType(const Y_LStringW& v) { m_posType = v; }
    const X_Int32& GetPosRang() const { return m_posRang; }
    void SetPosRang(const int& v) { m_posRang = v; }
    const X_Int32& GetStueck() const { return m_stueck; }
    void SetStueck(const int& v) { m_stueck = v; }
    const X_String& GetMenge() const { return m_menge; }
    void SetMenge(const Y_LStringW& v) { m_menge = v; }
    const X_String& GetArtikelNr() const { return m_artikelNr; }
    void SetArtikelNr(const Y_LStringW& v) { m_artikelNr = v; }
    const X_String& GetArtikelNrIntern() const { return m_artikelNrIntern; }
    void SetArtikelNrIntern(const Y_LStringW& v) { m_artikelNrIntern = v; }
    const X_String& GetKurzBez() const { return m_kurzBez; }
    void SetKurzBez(const Y_LStringW& v) { m_kurzBez = v; }
    const X_String& GetLangText() const { return m_langText; }
    void SetLangText(const Y_LStringW& v) { m_langText = v; }
    const X_String& GetSortKz() const { return m_sortKz; }
    void SetSortKz(const Y_LStringW& v) { m_sortKz = v; }
    const X_String& GetWarenGruppe() const { return m_warenGruppe; }
    void SetWarenGruppe(const Y_LStringW& v) { m_warenGruppe = v; }
    const X_String& GetTTechnikKey() const { return m_tTechnikKey; }
    void SetTTechnikKey(const Y_LStringW& v) { m_tTechnikKey = v; }
    Y_AtDorvPositionStatus GetFPosStatus() const { return Y_AtDorvPositionStatus(m_fPosStatus.Get()); }
    void SetFPosStatus(const Y_AtDorvPositionStatus& status) { m_fPosStatus = status.Get(); }
    // The stored status text (null when never set).
    const X_String& GetFPosStatusKey() const { return m_fPosStatus; }

    const X_Id& GetFAuftragId() const { return m_fAuftragId; }
    void SetFAuftragId(const Y_ID& v) { m_fAuftragId = v; }
    const X_String& GetFAuftragNr() const { return m_fAuftragNr; }
    void SetFAuftragNr(const Y_LStringW& v) { m_fAuftragNr = v; }
    const X_Int32& GetFAuftragRang() const { return m_fAuftragRang; }
    void SetFAuftragRang(const int& v) { m_fAuftragRang = v; }
    const X_Id& GetGlasFAuftragId() const { return m_glasFAuftragId; }
    void SetGlasFAuftragId(const Y_ID& v) { m_glasFAuftragId = v; }
    const X_String& GetGlasFAuftragNr() const { return m_glasFAuftragNr; }
    void SetGlasFAuftragNr(const Y_LStringW& v) { m_glasFAuftragNr = v; }
    const X_Int32& GetGlasFAuftragRang() const { return m_glasFAuftragRang; }
    void SetGlasFAuftragRang(const int& v) { m_glasFAuftragRang = v; }
    const X_Id& GetSonstFAuftragId() const { return m_sonstFAuftragId; }
    void SetSonstFAuftragId(const Y_ID& v) { m_sonstFAuftragId = v; }
    const X_String& GetSonstFAuftragNr() const { return m_sonstFAuftragNr; }
    void SetSonstFAuftragNr(const Y_LStringW& v) { m_sonstFAuftragNr = v; }
    const X_Int32& GetSonstFAuftragRang() const { return m_sonstFAuftragRang; }
    void SetSonstFAuftragRang(const int& v) { m_sonstFAuftragRang = v; }

    const Y_TechnikInfos& GetFPosMerkmale() const { return m_fPosMerkmale; }
    // New technical information replaces what the position held, also what could not be read.
    void SetFPosMerkmale(const Y_TechnikInfos& infos)
    {
        m_fPosMerkmale = infos;
        m_technikInfoNull = infos.IsEmpty();
        m_unreadTechnikInfo = X_Blob();
    }
    // True when the position holds no technical information (FAP_TECHNIKINFO is written as NULL).
    bool IstTechnikInfoNull() const { return m_technikInfoNull; }
    // The stored technical information could not be read: the position holds none, and a save
    // writes the stored bytes back as they were until the information is set anew.
    bool HasUnreadTechnikInfo() const { return !m_unreadTechnikInfo.IsNull(); }
    bool IstAdditionalDataNull() const { return m_additionalDataNull; }
    const X_Blob& GetPictureData() const { return m_pictureData; }
    // New image bytes: the cached picture is decoded again on the next GetPicture.
    void SetPictureData(const X_Blob& data);
    const Y_TechnikModulKey& GetTechnicKey() const { return m_technicKey; }
    void SetTechnicKey(const Y_TechnikModulKey& key) { m_technicKey = key; }
    Y_String_Array GetBauNummern() const { return m_additionalData.BauNummern; }

    // ---- kinds and naming ----
    // The display text of the document kind: works order for a works order, order otherwise.
    Y_LStringW GetBelegArtT() const;
    // Kind text, "/", document number, ", " and position number.
    Y_LStringW GetStringKey() const override;
    // The type tests compare the type text exactly; a null type answers false.
    bool IsArtikelPosition() const;
    bool IsKonstruktionsPosition() const;
    bool IsTechnikArtikelPosition() const;
    // True when the position is linked to a main production order (glass and other orders aside).
    bool HasFertAuftragRef() const { return !m_fAuftragId.IsNull(); }

    Y_LStringW GetTableName() const override { return GetLockTableName(); }
    static Y_LStringW GetLockTableName() { return "FERTIGUNGSPOSITION"; }
    static int GetStdFetchSize() { return 100; }

    // Mark a column as the sort column of a lookup by sample (the flag is the direction).
    void SetSortByPosNr(bool ascending) { m_sortInfo.SetSortColNbr(SortPosNr, ascending); }
    void SetSortByPosNrArch(bool ascending) { m_sortInfo.SetSortColNbr(SortPosNrArch, ascending); }
    void SetSortByPosRang(bool ascending) { m_sortInfo.SetSortColNbr(SortPosRang, ascending); }
    void SetSortByFAuftragRang(bool ascending) { m_sortInfo.SetSortColNbr(SortFAuftragRang, ascending); }
    void SetSortByGlasFAuftragRang(bool ascending) { m_sortInfo.SetSortColNbr(SortGlasFAuftragRang, ascending); }
    void SetSortBySonstFAuftragRang(bool ascending) { m_sortInfo.SetSortColNbr(SortSonstFAuftragRang, ascending); }

    // ---- column names ----
    static Y_LStringW GetColNameId() { return "FAP_ID"; }
    static Y_LStringW GetColNameModDate() { return "FAP_MODDATE"; }
    static Y_LStringW GetColNameModUser() { return "FAP_MODUSER"; }
    static Y_LStringW GetColNameLovPosId() { return "FAP_ID_LOVPOS"; }
    static Y_LStringW GetColNameVorgangNr() { return "FAP_VORGANGNR"; }
    static Y_LStringW GetColNameBelegId() { return "FAP_ID_BELEG"; }
    static Y_LStringW GetColNameBelegNr() { return "FAP_BELEGNR"; }
    static Y_LStringW GetColNameBelegArt() { return "FAP_IBELEGART"; }
    static Y_LStringW GetColNameUrAuftragNr() { return "FAP_URAUFTRAGNR"; }
    static Y_LStringW GetColNamePosNr() { return "FAP_POSNR"; }
    static Y_LStringW GetColNamePosNrArch() { return "FAP_POSNRARCH"; }
    static Y_LStringW GetColNamePosType() { return "FAP_POSTYPE"; }
    static Y_LStringW GetColNamePosRang() { return "FAP_POSRANG"; }
    static Y_LStringW GetColNameStueck() { return "FAP_POS_STK"; }
    static Y_LStringW GetColNameMenge() { return "FAP_POS_MENGE"; }
    static Y_LStringW GetColNameArtNr() { return "FAP_POS_ARTNR"; }
    static Y_LStringW GetColNameArtNrIntern() { return "FAP_POS_ARTNR_INT"; }
    static Y_LStringW GetColNameKurzBez() { return "FAP_POS_KURZBEZ"; }
    static Y_LStringW GetColNameLangText() { return "FAP_POS_LANGTEXT"; }
    static Y_LStringW GetColNameSortKz() { return "FAP_POS_SORTKZ"; }
    static Y_LStringW GetColNameWarengruppe() { return "FAP_POS_WARENGRP"; }
    static Y_LStringW GetColNameTechnikKey() { return "FAP_POS_TECKEY"; }
    static Y_LStringW GetColNameTTechnikKey() { return "FAP_POS_TTECKEY"; }
    static Y_LStringW GetColNameFPosStatus() { return "FAP_IFPOSSTATUS"; }
    static Y_LStringW GetColNameFAuftragID() { return "FAP_FAUFTRAG_ID"; }
    static Y_LStringW GetColNameFAuftragNR() { return "FAP_FAUFTRAGNR"; }
    static Y_LStringW GetColNameFAuftragRang() { return "FAP_FAUFTRAGRANG"; }
    static Y_LStringW GetColNameGlasFAuftragID() { return "FAP_GLASFAUFTRAG_ID"; }
    static Y_LStringW GetColNameGlasFAuftragNR() { return "FAP_GLASFAUFTRAGNR"; }
    static Y_LStringW GetColNameGlasFAuftragRang() { return "FAP_GLASFAUFTRAGRANG"; }
    static Y_LStringW GetColNameSonstFAuftragID() { return "FAP_SONSTFAUFTRAG_ID"; }
    static Y_LStringW GetColNameSonstFAuftragNR() { return "FAP_SONSTFAUFTRAGNR"; }
    static Y_LStringW GetColNameSonstFAuftragRang() { return "FAP_SONSTFAUFTRAGRANG"; }
    static Y_LStringW GetColNamePicture() { return "FAP_PICTURE"; }
    static Y_LStringW GetColNameTechnikInfo() { return "FAP_TECHNIKINFO"; }
    static Y_LStringW GetColNameAdditionalData() { return "FAP_ADDITIONAL"; }

    // ---- table ----
    static std::unique_ptr<Y_DataContainerDef> CreateStaticDataContainerDef();
    // The definition kept in the process-wide definition map; never deleted by callers.
    static const Y_DataContainerDef* GetStaticDataContainerDef();

    // ---- the persistence library's record interface ----
    // Clears the values but keeps the object id, the sales position and document ids, the three
    // order ids, the picture, the construction numbers, the module key and the sort mark.
    void SetEmpty() override;
    void ToDataContainer(Y_DataContainer* container) const override;
    void FromDataContainer(Y_DataContainer* container) override;
    bool CheckDataCont(Y_DataContainer* container) const override;
    bool SaveData(IStorable* backup) override;
    bool RejectData(IStorable* backup) override;
    std::unique_ptr<IStorable> Clone(IWorkSpace* workSpace) const override;
    std::unique_ptr<IStorableSequenz> CloneList(IWorkSpace* workSpace) const override;
    void Resolve(Y_DataContainer&) override {}
    bool DeleteDependencies() override { return true; }
    bool CreateDependencies() override { return true; }
    bool ReloadDependencies() override { return true; }

    virtual bool Visit(IDorvFertigungsEntryVisitor* visitor) const;

    // ---- exchange ----
    using IStorable::FromExchangeItem;
    using IStorable::ToExchangeItem;
    // The position item (version 1).
    virtual bool ToExchangeItem(Y_ExchangeItemClass* item, Y_ExchangeContainerInfo* info) const;
    // Clears the position, then reads a position item; "lovposid", "belegart" and "fposstatus" are required.
    virtual bool FromExchangeItem(const Y_ExchangeItemClass* item, Y_ExchangeContainerInfo* info);
    // Fills or refreshes the position from the position item of a sales document; rank is its
    // place in the document. A missing required value goes into error as "YAF_ERR_MISSING_XVALUE"
    // with its key and ends the update.
    virtual bool InitFromExchangeData(const Y_ExchangeItem* item, int rank, Y_Error& error);
    virtual bool UpdateFromExchangeData(const Y_ExchangeItem* item, int rank, Y_Error& error);
    // Reads the position again from its workspace; false without workspace or when it is gone.
    virtual bool Reload();

    // ---- picture ----
    // The picture decoded from the picture data, decoded on first request and kept until the data
    // change; null when there are no data. Data that cannot be decoded give no picture and are
    // reported through the active error handler once, not on every call. Threads may ask at once.
    Y_PictureRef GetPicture() const;

    // ---- print fields ----
    static bool CreateFieldContainerDef(Y_FieldContainerDef* def, Y_FieldContainerDefInfo* info);
    virtual bool FillFieldContainer(const Y_LStringW& key, Y_FieldContainerItem& item, Y_FieldContainerInfo* info) const;

    // ---- comparators of position lists (texts, letter case ignored) ----
    static AT_Ordnung CompareByArtNr(IStorable* a, IStorable* b);
    static AT_Ordnung CompareByArtNrIntern(IStorable* a, IStorable* b);
    static AT_Ordnung CompareByBelegNr(IStorable* a, IStorable* b);
    static AT_Ordnung CompareByFPosStatus(IStorable* a, IStorable* b);
    static AT_Ordnung CompareByKurzBez(IStorable* a, IStorable* b);
    static AT_Ordnung CompareByLangText(IStorable* a, IStorable* b);
    static AT_Ordnung CompareByPosNr(IStorable* a, IStorable* b);
    static AT_Ordnung CompareByPosNrArch(IStorable* a, IStorable* b);
    static AT_Ordnung CompareByTTechnikKey(IStorable* a, IStorable* b);
    static AT_Ordnung CompareByUrAuftragNr(IStorable* a, IStorable* b);
    static AT_Ordnung CompareByWarengruppe(IStorable* a, IStorable* b);

    // ---- links to production orders ----
    // The main order, loaded through the position's workspace; null without main order, without
    // workspace or when it is not found. The order belongs to the workspace.
    Y_DorvFertigungsAuftrag* GetFAuftrag() const;
    // The order's kind picks the reference: other goods, else glass, else the main order. Add sets
    // id, number and rank; Update recomputes the rank only; Remove clears all three. None stores
    // the position. A null order changes nothing: false.
    bool AddRefToFertigungsAuftrag(Y_DorvFertigungsAuftrag* fAuftrag);
    bool UpdateRefToFertigungsAuftrag(Y_DorvFertigungsAuftrag* fAuftrag);
    bool RemoveRefToFertigungsAuftrag(Y_DorvFertigungsAuftrag* fAuftrag);

    // ---- description for other modules (the flags are not used) ----
    bool GetObjInfo(Y_VeltoObjInfo& info, int flags) const;
    bool GetVeltoIdentity(Y_VeltoIdentity& identity, int flags) const;

protected:
    // The position's rank in the order: the index of the first entry of its id in the order's
    // selection, counted from 1; -1 when it is not selected; 0 without order.
    int ErmittleFAuftragRang(const Y_DorvFertigungsAuftrag* fAuftrag) const;

protected:
    void SetEmptyTechnikInfo(bool isNull) { m_technikInfoNull = isNull; }
    std::unique_ptr<Y_Context> GetColContext(int number) const;
    void StoreTechnikInfoToArchive(Y_Archive& archive, Y_ArchiveInfo* info) const;
    bool LoadTechnikInfoFromArchive(Y_Archive& archive, Y_ArchiveInfo* info);
    int TechnikInfoArchiveSize(Y_ArchiveInfo* info) const;
    // A new pixmap decoded from the picture data (the caller owns it), or null.
    std::unique_ptr<Y_Pixmap> LoadPicture() const;

private:
    // Sort numbers of the SetSortBy operations.
    static constexpr int SortPosNr = 9;
    static constexpr int SortPosNrArch = 10;
    static constexpr int SortPosRang = 12;
    static constexpr int SortFAuftragRang = 25;
    static constexpr int SortGlasFAuftragRang = 28;
    static constexpr int SortSonstFAuftragRang = 31;
    static constexpr int TechnikInfoArchiveVersion = 1;

    X_Id m_lovPosId;
    X_String m_vorgangNr;
    X_Id m_belegId;
    X_String m_belegNr;
    X_String m_belegArt;
    X_String m_urAuftragNr;
    X_String m_posNr;
    X_String m_posNrArch;
    X_String m_posType;
    X_Int32 m_posRang;
    X_Int32 m_stueck;
    X_String m_menge;
    X_String m_artikelNr;
    X_String m_artikelNrIntern;
    X_String m_kurzBez;
    X_String m_langText;
    X_String m_sortKz;
    X_String m_warenGruppe;
    X_String m_tTechnikKey;
    X_String m_fPosStatus;
    X_Id m_fAuftragId;
    X_String m_fAuftragNr;
    X_Int32 m_fAuftragRang;
    X_Id m_glasFAuftragId;
    X_String m_glasFAuftragNr;
    X_Int32 m_glasFAuftragRang;
    X_Id m_sonstFAuftragId;
    X_String m_sonstFAuftragNr;
    X_Int32 m_sonstFAuftragRang;
    Y_TechnikInfos m_fPosMerkmale;
    X_Blob m_unreadTechnikInfo;
    bool m_technikInfoNull = true;
    X_Blob m_pictureData;
    Y_AdditionalData m_additionalData;
    bool m_additionalDataNull = true;
    Y_TechnikModulKey m_technicKey;
    Y_SortInfo m_sortInfo;
    // The decoded picture: filled inside the const GetPicture, so it carries its own lock; a copy
    // of the position copies what is decoded.
    struct PictureCache {
        PictureCache() = default;
        PictureCache(const PictureCache& other);
        PictureCache& operator=(const PictureCache& other);
        mutable std::mutex mutex;
        Y_PictureRef picture;
        bool reload = true;
    };
    mutable PictureCache m_pictureCache;
};

// Positions loaded from a workspace.
class DORV_EXPORT Y_DorvFertigungsPositionListe : public IStorableSequenz {
    Y_DECLARE_CLASSNAME(Y_DorvFertigungsPositionListe)
public:
    explicit Y_DorvFertigungsPositionListe(IWorkSpace* workSpace = nullptr);
    Y_DorvFertigungsPositionListe(const Y_DorvFertigungsPositionListe&) = default;
    Y_DorvFertigungsPositionListe& operator=(const Y_DorvFertigungsPositionListe&) = default;
    ~Y_DorvFertigungsPositionListe() override = default;

    // Null for an index out of range or an element that is no position.
    Y_DorvFertigungsPosition* GetElement(int index) const;
    int GetMinMapSize() const override { return 25; }
};
