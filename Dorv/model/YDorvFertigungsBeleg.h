#pragma once
#include <array>
#include <memory>

#include "Dorv/DorvExport.h"
#include "Dorv/model/IDorvFertigungsEntryVisitor.h"
#include "Dorv/model/YAtDorvBelegStatus.h"
#include "YCS32U.h"

class Y_DorvFertigungsBelegListe;

// The component's copy of a sales document (an order or a works order) from whose positions
// production orders are made, stored in FERTIGUNGSBELEG. It is found by its own id, by the sales
// document's id (BelegId) or by number and kind. Kind and status are held as key texts; only the
// table row carries their database keys.
class DORV_EXPORT Y_DorvFertigungsBeleg : public IStorable {
    Y_DECLARE_CLASSNAME(Y_DorvFertigungsBeleg)
public:
    Y_DorvFertigungsBeleg() = default;
    explicit Y_DorvFertigungsBeleg(IWorkSpace* workSpace);
    // A new document: cleared, so its status starts as "UNKNOWN".
    Y_DorvFertigungsBeleg(Y_ID id, IWorkSpace* workSpace);
    // Samples for the workspace's lookups: by the sales document's id (isBelegId) or by own id ...
    Y_DorvFertigungsBeleg(Y_ID id, bool isBelegId);
    // ... and by number and kind (kind as key text).
    Y_DorvFertigungsBeleg(const Y_LStringW& belegNr, const Y_LStringW& belegArt);
    Y_DorvFertigungsBeleg(const Y_DorvFertigungsBeleg&) = default;
    Y_DorvFertigungsBeleg& operator=(const Y_DorvFertigungsBeleg&) = default;
    ~Y_DorvFertigungsBeleg() override = default;

    // ---- fields ----
    const X_Id& GetLovBelegId() const { return m_lovBelegId; }
    void SetLovBelegId(const Y_ID& id) { m_lovBelegId = id; }
    const X_String& GetVorgangNr() const { return m_vorgangNr; }
    void SetVorgangNr(const Y_LStringW& v) { m_vorgangNr = v; }
    const X_Id& GetBelegId() const { return m_belegId; }
    void SetBelegId(const Y_ID& id) { m_belegId = id; }
    const X_String& GetBelegNr() const { return m_belegNr; }
    void SetBelegNr(const Y_LStringW& v) { m_belegNr = v; }
    // The kind as key text of Y_AtVKBelegArt.
    const X_String& GetBelegArt() const { return m_belegArt; }
    void SetBelegArt(const Y_LStringW& key) { m_belegArt = key; }
    const X_String& GetUrAuftragNr() const { return m_urAuftragNr; }
    void SetUrAuftragNr(const Y_LStringW& v) { m_urAuftragNr = v; }
    const X_String& GetBezeichnung() const { return m_bezeichnung; }
    void SetBezeichnung(const Y_LStringW& v) { m_bezeichnung = v; }
    Y_AtDorvBelegStatus GetFBelegStatus() const { return Y_AtDorvBelegStatus(m_fBelegStatus.Get()); }
    void SetFBelegStatus(const Y_AtDorvBelegStatus& status) { m_fBelegStatus = status.Get(); }
    void SetFBelegStatus_Verfuegbar() { m_fBelegStatus = Y_LStringW(Y_AtDorvBelegStatus::KeyVerfuegbar); }
    void SetFBelegStatus_InProduktion() { m_fBelegStatus = Y_LStringW(Y_AtDorvBelegStatus::KeyInProduktion); }
    void SetFBelegStatus_TeilFertig() { m_fBelegStatus = Y_LStringW(Y_AtDorvBelegStatus::KeyTeilFertig); }
    void SetFBelegStatus_Fertig() { m_fBelegStatus = Y_LStringW(Y_AtDorvBelegStatus::KeyFertig); }
    // The stored status text (null when never set).
    const X_String& GetFBelegStatusKey() const { return m_fBelegStatus; }
    const X_String& GetGPIdentNr() const { return m_gpIdentNr; }
    void SetGPIdentNr(const Y_LStringW& v) { m_gpIdentNr = v; }
    // The document's country text (not the address's country).
    const X_String& GetLand() const { return m_land; }
    void SetLand(const Y_LStringW& v) { m_land = v; }

    X_Date GetLieferDatum() const { return m_lieferDatum; }
    void SetLieferDatum(const Y_Date& d) { m_lieferDatum = d; }
    X_String GetLieferText() const { return m_lieferText; }
    void SetLieferText(const Y_LStringW& v) { m_lieferText = v; }
    X_Date GetGlasLieferDatum() const { return m_glasLieferDatum; }
    void SetGlasLieferDatum(const Y_Date& d) { m_glasLieferDatum = d; }
    X_String GetGlasLieferText() const { return m_glasLieferText; }
    void SetGlasLieferText(const Y_LStringW& v) { m_glasLieferText = v; }
    X_Date GetRolladenLieferDatum() const { return m_rolladenLieferDatum; }
    void SetRolladenLieferDatum(const Y_Date& d) { m_rolladenLieferDatum = d; }
    X_String GetRolladenLieferText() const { return m_rolladenLieferText; }
    void SetRolladenLieferText(const Y_LStringW& v) { m_rolladenLieferText = v; }
    X_Date GetFertigungsBeginn() const { return m_fertigungsBeginn; }
    void SetFertigungsBeginn(const Y_Date& d) { m_fertigungsBeginn = d; }
    X_String GetFertigungsText() const { return m_fertigungsText; }
    void SetFertigungsText(const Y_LStringW& v) { m_fertigungsText = v; }
    X_Date GetMontageBeginn() const { return m_montageBeginn; }
    void SetMontageBeginn(const Y_Date& d) { m_montageBeginn = d; }
    X_String GetMontageText() const { return m_montageText; }
    void SetMontageText(const Y_LStringW& v) { m_montageText = v; }
    bool IsLieferDatumNull() const { return m_lieferDatum.IsNull(); }
    bool IsGlasLieferDatumNull() const { return m_glasLieferDatum.IsNull(); }
    bool IsRolladenLieferDatumNull() const { return m_rolladenLieferDatum.IsNull(); }
    bool IsFertigungsDatumNull() const { return m_fertigungsBeginn.IsNull(); }
    bool IsMontageBeginnNull() const { return m_montageBeginn.IsNull(); }

    const X_String& GetTour() const { return m_tour; }
    void SetTour(const Y_LStringW& v) { m_tour = v; }
    // The business partner's address; of it the table keeps first name, name, street, street postcode and town.
    const Y_Anschrift& GetAnschrift() const { return m_anschrift; }
    Y_Anschrift& GetAnschriftForChange() { return m_anschrift; }

    // ---- identity, naming ----
    // The display text of the kind: works order for a works order, order for anything else.
    Y_LStringW GetBelegArtT() const;
    // Kind text, "/" and the number.
    Y_LStringW GetStringKey() const override;
    Y_LStringW GetTableName() const override { return GetLockTableName(); }
    static Y_LStringW GetLockTableName() { return "FERTIGUNGSBELEG"; }
    static int GetStdFetchSize() { return 400; }

    // Marks FAB_BELEGNR (column 7) as the sort column of a lookup by sample, or unmarks it.
    void SetSortByBelegNr(bool sort);

    // ---- table ----
    static std::unique_ptr<Y_DataContainerDef> CreateStaticDataContainerDef();
    // The definition kept in the process-wide definition map; never deleted by callers.
    static const Y_DataContainerDef* GetStaticDataContainerDef();
    static Y_LStringW GetColNameID() { return "FAB_ID"; }
    static Y_LStringW GetColNameModDate() { return "FAB_MODDATE"; }
    static Y_LStringW GetColNameModUser() { return "FAB_MODUSER"; }
    static Y_LStringW GetColNameLovBelegID() { return "FAB_ID_LOVBELEG"; }
    static Y_LStringW GetColNameVorgangNr() { return "FAB_VORGANGNR"; }
    static Y_LStringW GetColNameBelegID() { return "FAB_ID_BELEG"; }
    static Y_LStringW GetColNameBelegNr() { return "FAB_BELEGNR"; }
    static Y_LStringW GetColNameBelegArt() { return "FAB_IBELEGART"; }
    static Y_LStringW GetColNameUrAuftragNr() { return "FAB_URAUFTRAGNR"; }
    static Y_LStringW GetColNameBezeichnung() { return "FAB_BEZEICHNUNG"; }
    static Y_LStringW GetColNameFBelegStatus() { return "FAB_IFBELEGSTATUS"; }
    static Y_LStringW GetColNameGPIdentNr() { return "FAB_GPIDENTNR"; }
    static Y_LStringW GetColNameGPVorname() { return "FAB_VORNAME"; }
    static Y_LStringW GetColNameGPName() { return "FAB_NAME"; }
    static Y_LStringW GetColNameGPStrasse() { return "FAB_STRASSE"; }
    static Y_LStringW GetColNameGPPlz() { return "FAB_PLZ"; }
    static Y_LStringW GetColNameGPOrt() { return "FAB_ORT"; }
    static Y_LStringW GetColNameGPLand() { return "FAB_LAND"; }
    static Y_LStringW GetColNameLieferDatum() { return "FAB_LIEFERDATUM"; }
    static Y_LStringW GetColNameLieferText() { return "FAB_LIEFERTEXT"; }
    static Y_LStringW GetColNameGlasLieferDatum() { return "FAB_GLASLIEFERDATUM"; }
    static Y_LStringW GetColNameGlasLieferText() { return "FAB_GLASLIEFERTEXT"; }
    static Y_LStringW GetColNameRolladenLieferDatum() { return "FAB_ROLLADENLIEFERDATUM"; }
    static Y_LStringW GetColNameRolladenLieferText() { return "FAB_ROLLADENLIEFERTEXT"; }
    static Y_LStringW GetColNameFertigungsBeginn() { return "FAB_FERTIGUNGBEGINN"; }
    static Y_LStringW GetColNameFertigungsText() { return "FAB_FERTIGUNGTEXT"; }
    static Y_LStringW GetColNameMontageBeginn() { return "FAB_MONTAGEBEGINN"; }
    static Y_LStringW GetColNameMontageText() { return "FAB_MONTAGETEXT"; }
    static Y_LStringW GetColNameTour() { return "FAB_TOUR"; }

    // ---- the persistence library's record interface ----
    // Clears every value but the ids, the modification data, the sort mark and the workspace.
    void SetEmpty() override;
    void ToDataContainer(Y_DataContainer* container) const override;
    void FromDataContainer(Y_DataContainer* container) override;
    bool SaveData(IStorable* backup) override;
    bool RejectData(IStorable* backup) override;
    std::unique_ptr<IStorable> Clone(IWorkSpace* workSpace) const override;
    std::unique_ptr<IStorableSequenz> CloneList(IWorkSpace* workSpace) const override;
    std::unique_ptr<IStorable> CreateObject(IWorkSpace* workSpace, const Y_LStringW& className) const override;
    void Resolve(Y_DataContainer&) override {}
    bool DeleteDependencies() override { return true; }
    bool CreateDependencies() override { return true; }
    bool ReloadDependencies() override { return true; }
    // Reads the document again from its workspace; false without workspace or when it is gone.
    virtual bool Reload();

    virtual bool Visit(IDorvFertigungsEntryVisitor* visitor) const;

    // ---- description for other modules ----
    // Bit 0 of flags adds the address as additional data "anschrift".
    bool GetObjInfo(Y_VeltoObjInfo& info, int flags) const;
    std::unique_ptr<Y_VeltoObjInfo> CreateObjInfo(int flags) const;
    bool GetVeltoIdentity(Y_VeltoIdentity& identity, int flags) const;
    std::unique_ptr<Y_VeltoIdentity> CreateVeltoIdentity(int flags) const;

    // ---- exchange ----
    using IStorable::FromExchangeItem;
    using IStorable::ToExchangeItem;
    // The document item (version 1).
    bool ToExchangeItem(Y_ExchangeItemClass* item, Y_ExchangeContainerInfo* info) const;
    // Clears the document, then reads a document item.
    bool FromExchangeItem(const Y_ExchangeItemClass* item, Y_ExchangeContainerInfo* info);
    // Fills or refreshes the document from the sales module's document data; a missing required
    // value goes into error as "YAF_ERR_MISSING_XVALUE" with its key and ends the update.
    virtual bool InitFromExchangeData(const Y_ExchangeItem* item, Y_Error& error);
    virtual bool UpdateFromExchangeData(const Y_ExchangeItem* item, Y_Error& error);
    // Takes the five dates and remarks from a date list; a planning module's date wins when it is set.
    bool UpdateBelegTermine(const Y_BelegTerminListe& dates);

    // ---- print fields ----
    static bool CreateFieldContainerDef(Y_FieldContainerDef* def, Y_FieldContainerDefInfo* info);
    virtual bool FillFieldContainer(const Y_LStringW& key, Y_FieldContainerItem& item, Y_FieldContainerInfo* info) const;

    // ---- comparators of document lists (a foreign element counts as an empty document) ----
    static AT_Ordnung CompareByBelegNr(IStorable* a, IStorable* b);
    static AT_Ordnung CompareByBelegStatus(IStorable* a, IStorable* b);
    static AT_Ordnung CompareByBezeichnung(IStorable* a, IStorable* b);
    static AT_Ordnung CompareByGPIdentNr(IStorable* a, IStorable* b);
    static AT_Ordnung CompareByLand(IStorable* a, IStorable* b);
    static AT_Ordnung CompareByTour(IStorable* a, IStorable* b);
    static AT_Ordnung CompareByVorname(IStorable* a, IStorable* b);
    static AT_Ordnung CompareByName(IStorable* a, IStorable* b);
    static AT_Ordnung CompareByStrasse(IStorable* a, IStorable* b);
    static AT_Ordnung CompareByPlz(IStorable* a, IStorable* b);
    static AT_Ordnung CompareByOrt(IStorable* a, IStorable* b);
    static AT_Ordnung CompareByLieferDatum(IStorable* a, IStorable* b);
    static AT_Ordnung CompareByLieferText(IStorable* a, IStorable* b);
    static AT_Ordnung CompareByGlasLieferDatum(IStorable* a, IStorable* b);
    static AT_Ordnung CompareByGlasLieferText(IStorable* a, IStorable* b);
    static AT_Ordnung CompareByRolladenLieferDatum(IStorable* a, IStorable* b);
    static AT_Ordnung CompareByRolladenLieferText(IStorable* a, IStorable* b);
    static AT_Ordnung CompareByFertigungsBeginn(IStorable* a, IStorable* b);
    static AT_Ordnung CompareByFertigungsText(IStorable* a, IStorable* b);
    static AT_Ordnung CompareByMontageBeginn(IStorable* a, IStorable* b);
    static AT_Ordnung CompareByMontageText(IStorable* a, IStorable* b);

private:
    bool CheckDataCont(Y_DataContainer* container) const override;
    std::unique_ptr<Y_Context> GetColContext(int column) const;

    // One of the five date and remark pairs with the date kinds that fill it and its print key.
    struct DatePair {
        X_Date Y_DorvFertigungsBeleg::*date;
        X_String Y_DorvFertigungsBeleg::*text;
        Y_TerminArt planned;   // kept by a planning module; wins when it is set
        Y_TerminArt plain;
        const char* printKey;
    };
    // In table order: delivery, glass delivery, roller-shutter delivery, production start, assembly.
    static const std::array<DatePair, 5>& DatePairs();

    X_Id m_lovBelegId;
    X_String m_vorgangNr;
    X_Id m_belegId;
    X_String m_belegNr;
    X_String m_belegArt;
    X_String m_urAuftragNr;
    X_String m_bezeichnung;
    X_String m_fBelegStatus;
    X_String m_gpIdentNr;
    X_String m_land;
    X_Date m_lieferDatum;
    X_String m_lieferText;
    X_Date m_glasLieferDatum;
    X_String m_glasLieferText;
    X_Date m_rolladenLieferDatum;
    X_String m_rolladenLieferText;
    X_Date m_fertigungsBeginn;
    X_String m_fertigungsText;
    X_Date m_montageBeginn;
    X_String m_montageText;
    X_String m_tour;
    Y_Anschrift m_anschrift;
    Y_SortInfo m_sortInfo;
};

// Documents loaded from a workspace.
class DORV_EXPORT Y_DorvFertigungsBelegListe : public IStorableSequenz {
    Y_DECLARE_CLASSNAME(Y_DorvFertigungsBelegListe)
public:
    explicit Y_DorvFertigungsBelegListe(IWorkSpace* workSpace = nullptr);
    Y_DorvFertigungsBelegListe(const Y_DorvFertigungsBelegListe&) = default;
    Y_DorvFertigungsBelegListe& operator=(const Y_DorvFertigungsBelegListe&) = default;
    ~Y_DorvFertigungsBelegListe() override = default;

    // Null for an index out of range or an element that is no document.
    Y_DorvFertigungsBeleg* GetElement(int index) const;
    int GetMinMapSize() const override { return 500; }
};
