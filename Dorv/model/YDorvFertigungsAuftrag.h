#pragma once
#include <memory>

#include "Dorv/DorvExport.h"
#include "Dorv/model/IDorvFertigungsEntryVisitor.h"
#include "Dorv/model/YAtDorvAuftragDruckStatus.h"
#include "Dorv/model/YAtDorvAuftragStatus.h"
#include "Dorv/model/YAtFAuftragArt.h"
#include "Dorv/model/YDorvFPlanungHelper.h"
#include "YCS32U.h"

class Y_DorvFertigungsAuftragListe;

// A production order: the unit of work that the planner makes of positions of sales documents,
// numbers, prints, plans and closes; one row of FERTIGUNGSAUFTRAG. It carries the document's and
// the delivery address with their contacts, five dates with remarks, the modules its positions
// need (a bit mask), the ids of the positions selected for it (their order is the positions'
// rank) and its planning rows. Kind, status and print status are held as key texts; only the row
// carries their database keys.
class DORV_EXPORT Y_DorvFertigungsAuftrag : public IStorable, public IFieldValueSource {
    Y_DECLARE_CLASSNAME(Y_DorvFertigungsAuftrag)
public:
    // Samples for the workspace's lookups (every field null) ...
    Y_DorvFertigungsAuftrag() = default;
    explicit Y_DorvFertigungsAuftrag(const Y_LStringW& fAuftragNr) : m_fAuftragNr(fAuftragNr) {}
    explicit Y_DorvFertigungsAuftrag(const Y_ID& id) { SetYid(id); }
    // ... an empty order of a workspace ...
    explicit Y_DorvFertigungsAuftrag(IWorkSpace* workSpace) : IStorable(workSpace) {}
    // ... and a new order: cleared, so kind, status and print status start as "UNKNOWN".
    Y_DorvFertigungsAuftrag(const Y_ID& id, IWorkSpace* workSpace) : IStorable(id, workSpace) { SetEmpty(); }
    Y_DorvFertigungsAuftrag(const Y_DorvFertigungsAuftrag&) = default;
    Y_DorvFertigungsAuftrag& operator=(const Y_DorvFertigungsAuftrag&) = default;
    ~Y_DorvFertigungsAuftrag() override = default;

    static int GetAuftragNrLength() { return 8; }
    static int GetBezeichnungLength() { return 50; }
    static int GetStdFetchSize() { return 400; }

    // ---- fields ----
    Y_LStringW GetFAuftragNr() const { return m_fAuftragNr.Get(); }
    void SetFAuftragNr(const Y_LStringW& v) { m_fAuftragNr = v; }
    Y_LStringW GetBezeichnung() const { return m_bezeichnung.Get(); }
    // A text longer than GetBezeichnungLength() keeps its first 47 characters and "...".
    void SetBezeichnung(const Y_LStringW& v);
    Y_LStringW GetErfasser() const { return m_erfasser.Get(); }
    void SetErfasser(const Y_LStringW& v) { m_erfasser = v; }
    Y_LStringW GetFAuftragStatusUser() const { return m_statusUser.Get(); }
    void SetFAuftragStatusUser(const Y_LStringW& v) { m_statusUser = v; }
    Y_LStringW GetDruckStatusUser() const { return m_druckUser.Get(); }
    void SetDruckStatusUser(const Y_LStringW& v) { m_druckUser = v; }
    Y_LStringW GetBelegGPIdentNr() const { return m_gpIdentNr.Get(); }
    void SetBelegGPIdentNr(const Y_LStringW& v) { m_gpIdentNr = v; }

    Y_LStringW GetBelegTelefon1() const { return m_beleg.telefon1.Get(); }
    void SetBelegTelefon1(const Y_LStringW& v) { m_beleg.telefon1 = v; }
    Y_LStringW GetBelegTelText1() const { return m_beleg.telText1.Get(); }
    void SetBelegTelText1(const Y_LStringW& v) { m_beleg.telText1 = v; }
    Y_LStringW GetBelegTelefon2() const { return m_beleg.telefon2.Get(); }
    void SetBelegTelefon2(const Y_LStringW& v) { m_beleg.telefon2 = v; }
    Y_LStringW GetBelegTelText2() const { return m_beleg.telText2.Get(); }
    void SetBelegTelText2(const Y_LStringW& v) { m_beleg.telText2 = v; }
    Y_LStringW GetBelegEMail() const { return m_beleg.eMail.Get(); }
    void SetBelegEMail(const Y_LStringW& v) { m_beleg.eMail = v; }
    Y_LStringW GetBelegEMailText() const { return m_beleg.eMailText.Get(); }
    void SetBelegEMailText(const Y_LStringW& v) { m_beleg.eMailText = v; }
    Y_LStringW GetLieferTelefon1() const { return m_liefer.telefon1.Get(); }
    void SetLieferTelefon1(const Y_LStringW& v) { m_liefer.telefon1 = v; }
    Y_LStringW GetLieferTelText1() const { return m_liefer.telText1.Get(); }
    void SetLieferTelText1(const Y_LStringW& v) { m_liefer.telText1 = v; }
    Y_LStringW GetLieferTelefon2() const { return m_liefer.telefon2.Get(); }
    void SetLieferTelefon2(const Y_LStringW& v) { m_liefer.telefon2 = v; }
    Y_LStringW GetLieferTelText2() const { return m_liefer.telText2.Get(); }
    void SetLieferTelText2(const Y_LStringW& v) { m_liefer.telText2 = v; }
    Y_LStringW GetLieferEMail() const { return m_liefer.eMail.Get(); }
    void SetLieferEMail(const Y_LStringW& v) { m_liefer.eMail = v; }
    Y_LStringW GetLieferEMailText() const { return m_liefer.eMailText.Get(); }
    void SetLieferEMailText(const Y_LStringW& v) { m_liefer.eMailText = v; }

    // The remarks of the five dates; the empty text when null.
    Y_LStringW GetLieferText() const { return m_lieferText.Get(); }
    void SetLieferText(const Y_LStringW& v) { m_lieferText = v; }
    Y_LStringW GetGlasLieferText() const { return m_glasLieferText.Get(); }
    void SetGlasLieferText(const Y_LStringW& v) { m_glasLieferText = v; }
    Y_LStringW GetRolladenLieferText() const { return m_rolladenLieferText.Get(); }
    void SetRolladenLieferText(const Y_LStringW& v) { m_rolladenLieferText = v; }
    Y_LStringW GetFertigungsText() const { return m_fertigungsText.Get(); }
    void SetFertigungsText(const Y_LStringW& v) { m_fertigungsText = v; }
    Y_LStringW GetMontageText() const { return m_montageText.Get(); }
    void SetMontageText(const Y_LStringW& v) { m_montageText = v; }

    // Dates; an empty (invalid) date for a null field.
    Y_Date GetErfassungsDatum() const { return m_erfDatum.Get(); }
    void SetErfassungsDatum(const Y_Date& d) { m_erfDatum = d; }
    Y_Date GetFAuftragStatusDatum() const { return m_statusDatum.Get(); }
    void SetFAuftragStatusDatum(const Y_Date& d) { m_statusDatum = d; }
    Y_Date GetDruckStatusDatum() const { return m_druckDatum.Get(); }
    void SetDruckStatusDatum(const Y_Date& d) { m_druckDatum = d; }
    Y_Date GetLieferDatum() const { return m_lieferDatum.Get(); }
    void SetLieferDatum(const Y_Date& d) { m_lieferDatum = d; }
    Y_Date GetGlasLieferDatum() const { return m_glasLieferDatum.Get(); }
    void SetGlasLieferDatum(const Y_Date& d) { m_glasLieferDatum = d; }
    Y_Date GetRolladenLieferDatum() const { return m_rolladenLieferDatum.Get(); }
    void SetRolladenLieferDatum(const Y_Date& d) { m_rolladenLieferDatum = d; }
    Y_Date GetFertigungsBeginn() const { return m_fertigungsBeginn.Get(); }
    void SetFertigungsBeginn(const Y_Date& d) { m_fertigungsBeginn = d; }
    Y_Date GetMontageBeginn() const { return m_montageBeginn.Get(); }
    void SetMontageBeginn(const Y_Date& d) { m_montageBeginn = d; }
    void SetLieferDatumNull() { m_lieferDatum.SetNull(); }
    void SetGlasLieferDatumNull() { m_glasLieferDatum.SetNull(); }
    void SetRolladenLieferDatumNull() { m_rolladenLieferDatum.SetNull(); }
    void SetMontageBeginnNull() { m_montageBeginn.SetNull(); }
    bool IsLieferDatumNull() const { return m_lieferDatum.IsNull(); }
    bool IsGlasLieferDatumNull() const { return m_glasLieferDatum.IsNull(); }
    bool IsRolladenLieferDatumNull() const { return m_rolladenLieferDatum.IsNull(); }
    bool IsMontageBeginnNull() const { return m_montageBeginn.IsNull(); }

    Y_AtFAuftragArt GetFAuftragArt() const { return Y_AtFAuftragArt(m_art.Get()); }
    void SetFAuftragArt(const Y_AtFAuftragArt& v) { m_art = v.Get(); }
    Y_AtDorvAuftragStatus GetFAuftragStatus() const { return Y_AtDorvAuftragStatus(m_status.Get()); }
    void SetFAuftragStatus(const Y_AtDorvAuftragStatus& v) { m_status = v.Get(); }
    Y_AtDorvAuftragDruckStatus GetDruckStatus() const { return Y_AtDorvAuftragDruckStatus(m_druckStatus.Get()); }
    void SetDruckStatus(const Y_AtDorvAuftragDruckStatus& v) { m_druckStatus = v.Get(); }
    // The stored key texts (null when never set).
    const X_String& GetFAuftragArtKey() const { return m_art; }
    const X_String& GetFAuftragStatusKey() const { return m_status; }
    const X_String& GetDruckStatusKey() const { return m_druckStatus; }

    bool IsFAuftrag() const { return Y_AtFAuftragArt().IstAVFertigung(m_art.Get()); }
    bool IsGlasFAuftrag() const { return Y_AtFAuftragArt().IstGlasFertigung(m_art.Get()); }
    bool IsSonstFAuftrag() const { return Y_AtFAuftragArt().IstSonstigeFertigung(m_art.Get()); }

    const Y_Anschrift& GetBelegAnschrift() const { return m_belegAnschrift; }
    Y_Anschrift& GetBelegAnschriftForChange() { return m_belegAnschrift; }
    const Y_Anschrift& GetLieferAnschrift() const { return m_lieferAnschrift; }
    Y_Anschrift& GetLieferAnschriftForChange() { return m_lieferAnschrift; }

    // ---- modules: 1 "veltoro", 2 "veltomirl", 4 "veltoro3d" ----
    void SetIncludedModulKeys(const Y_String_Set& modulKeys);
    const X_Int32& GetTechnikModule() const { return m_technikModule; }
    // A null mask counts as the 2D module alone.
    bool IncludesModul_Y2D() const { return m_technikModule.IsNull() || (m_technikModule.Get() & 1) != 0; }
    bool IncludesModul_Y3D_Mirl() const { return !m_technikModule.IsNull() && (m_technikModule.Get() & 2) != 0; }
    bool IncludesModul_Y3D_Ro() const { return !m_technikModule.IsNull() && (m_technikModule.Get() & 4) != 0; }

    // ---- planning rows ----
    bool HasFPlanungListe() const { return !m_fPlanung.IsNull() && m_fPlanung.Get() != 0; }
    const X_Int32& GetFPlanung() const { return m_fPlanung; }
    const Y_DorvFPlanungHelperRowListe* GetFPlanungListe() const { return &m_fPlanungListe; }
    // Whoever changes the rows decides the plan: stored bytes that could not be read are given up.
    Y_DorvFPlanungHelperRowListe* GetFPlanungListeForChange()
    {
        m_unreadDetails = X_Blob();
        return &m_fPlanungListe;
    }
    // Replaces the rows by copies of the given ones (stored values only); the list stays the
    // caller's. A null list changes nothing: false.
    bool SetFPlanungListe(const Y_DorvFPlanungHelperRowListe* rows);
    void ResetFPlanungListe();
    bool IstDetailsNull() const { return m_detailsNull; }
    // The stored plan could not be read (a newer layout, damaged): the rows are empty, and a save
    // writes the stored bytes back as they were until the plan is set anew.
    bool HasUnreadDetails() const { return !m_unreadDetails.IsNull(); }

    // ---- selected positions, in the order they were added (repeats kept); a position's rank is
    // the index of its first entry, counted from 1 ----
    const Y_Yid_Array& GetPositionsSelectionList() const { return m_selection; }
    void SetPositionsSelectionList(const Y_Yid_Array& ids);
    void AddPositionsSelectionList(const Y_Yid_Array& ids);
    void ResetPositionsSelectionList() { m_selection.RemoveAll(); }

    // ---- countries of the two addresses, looked up once per load ----
    Y_LStringW GetBelegISOLand() const { return m_beleg.isoLand.Get(); }
    void SetBelegISOLand(const Y_LStringW& isoCode);
    void SetIdBelegLand(const Y_ID& landId);
    void LoadBelegLand() const;
    Y_LStringW GetBelegLand() const;
    Y_LStringW GetLieferISOLand() const { return m_liefer.isoLand.Get(); }
    void SetLieferISOLand(const Y_LStringW& isoCode);
    void SetIdLieferLand(const Y_ID& landId);
    void LoadLieferLand() const;
    Y_LStringW GetLieferLand() const;

    // The date of the last change; an empty date for an order never stored.
    Y_Date GetModDatum() const { return GetTimestamp().Get().GetDate(); }
    // ---- the user who changed the order last; empty when the user manager does not know him ----
    Y_LStringW GetModUserKey() const;
    Y_LStringW GetModUserName() const;
    Y_ID GetIdModUser() const;

    // Makes this order a working copy of the source: id, fields, addresses, module mask and
    // planning rows; not the change data, the sort mark or the selection. False for a null source.
    bool FillFertigungsAuftragKopie(const Y_DorvFertigungsAuftrag* source);

    // ---- table ----
    Y_LStringW GetStringKey() const override { return m_fAuftragNr.Get(); }
    Y_LStringW GetTableName() const override { return GetLockTableName(); }
    static Y_LStringW GetLockTableName() { return "FERTIGUNGSAUFTRAG"; }
    static std::unique_ptr<Y_DataContainerDef> CreateStaticDataContainerDef();
    // The definition kept in the process-wide definition map; never deleted by callers.
    static const Y_DataContainerDef* GetStaticDataContainerDef();
    void SetSortByAuftragNr(bool ascending) { m_sortInfo.SetSortColNbr(SortAuftragNr, ascending); }
    void SetSortByBezeichnung(bool ascending) { m_sortInfo.SetSortColNbr(SortBezeichnung, ascending); }

    static Y_LStringW GetColNameID() { return "FAX_ID"; }
    static Y_LStringW GetColNameModDate() { return "FAX_MODDATE"; }
    static Y_LStringW GetColNameModUser() { return "FAX_MODUSER"; }
    static Y_LStringW GetColNameFAuftragArt() { return "FAX_IAUFTRAGART"; }
    static Y_LStringW GetColNameFAuftragNr() { return "FAX_AUFTRAGNR"; }
    static Y_LStringW GetColNameBezeichnung() { return "FAX_BEZEICHNUNG"; }
    static Y_LStringW GetColNameErfDatum() { return "FAX_ERFDATUM"; }
    static Y_LStringW GetColNameErfasser() { return "FAX_ERFASSER"; }
    static Y_LStringW GetColNameAuftragStatus() { return "FAX_IAUFTRAGSTATUS"; }
    static Y_LStringW GetColNameAuftragDatum() { return "FAX_AUFTRAGDATUM"; }
    static Y_LStringW GetColNameAuftragUser() { return "FAX_AUFTRAGUSER"; }
    static Y_LStringW GetColNameDruckStatus() { return "FAX_IDRUCKSTATUS"; }
    static Y_LStringW GetColNameDruckDatum() { return "FAX_DRUCKDATUM"; }
    static Y_LStringW GetColNameDruckUser() { return "FAX_DRUCKUSER"; }
    static Y_LStringW GetColNameGPIdentNr() { return "FAX_BELEG_GPIDENTNR"; }
    static Y_LStringW GetColNameGPAnrede() { return "FAX_BELEG_ANREDE"; }
    static Y_LStringW GetColNameGPVorname() { return "FAX_BELEG_VORNAME"; }
    static Y_LStringW GetColNameGPName() { return "FAX_BELEG_NAME"; }
    static Y_LStringW GetColNameGPZusatz() { return "FAX_BELEG_ZUSATZ"; }
    static Y_LStringW GetColNameGPZusatz2() { return "FAX_BELEG_ZUSATZ2"; }
    static Y_LStringW GetColNameGPStrasse() { return "FAX_BELEG_STRASSE"; }
    static Y_LStringW GetColNameGPPlzStrasse() { return "FAX_BELEG_PLZSTRASSE"; }
    static Y_LStringW GetColNameGPPostfach() { return "FAX_BELEG_POSTFACH"; }
    static Y_LStringW GetColNameGPPlzPostfach() { return "FAX_BELEG_PLZPOSTFACH"; }
    static Y_LStringW GetColNameGPOrt() { return "FAX_BELEG_ORT"; }
    static Y_LStringW GetColNameGPISOLand() { return "FAX_BELEG_ISOLAND"; }
    static Y_LStringW GetColNameGPLand() { return "FAX_BELEG_LAND"; }
    static Y_LStringW GetColNameGPTelefon1() { return "FAX_BELEG_TELEFON1"; }
    static Y_LStringW GetColNameGPTelText1() { return "FAX_BELEG_TELTEXT1"; }
    static Y_LStringW GetColNameGPTelefon2() { return "FAX_BELEG_TELEFON2"; }
    static Y_LStringW GetColNameGPTelText2() { return "FAX_BELEG_TELTEXT2"; }
    static Y_LStringW GetColNameGPEMail() { return "FAX_BELEG_EMAIL"; }
    static Y_LStringW GetColNameGPEMailText() { return "FAX_BELEG_EMAILTEXT"; }
    static Y_LStringW GetColNameLIAnrede() { return "FAX_LIEFER_ANREDE"; }
    static Y_LStringW GetColNameLIVorname() { return "FAX_LIEFER_VORNAME"; }
    static Y_LStringW GetColNameLIName() { return "FAX_LIEFER_NAME"; }
    static Y_LStringW GetColNameLIZusatz() { return "FAX_LIEFER_ZUSATZ"; }
    static Y_LStringW GetColNameLIZusatz2() { return "FAX_LIEFER_ZUSATZ2"; }
    static Y_LStringW GetColNameLIStrasse() { return "FAX_LIEFER_STRASSE"; }
    static Y_LStringW GetColNameLIPlzStrasse() { return "FAX_LIEFER_PLZSTRASSE"; }
    static Y_LStringW GetColNameLIPostfach() { return "FAX_LIEFER_POSTFACH"; }
    static Y_LStringW GetColNameLIPlzPostfach() { return "FAX_LIEFER_PLZPOSTFACH"; }
    static Y_LStringW GetColNameLIOrt() { return "FAX_LIEFER_ORT"; }
    static Y_LStringW GetColNameLIISOLand() { return "FAX_LIEFER_ISOLAND"; }
    static Y_LStringW GetColNameLILand() { return "FAX_LIEFER_LAND"; }
    static Y_LStringW GetColNameLITelefon1() { return "FAX_LIEFER_TELEFON1"; }
    static Y_LStringW GetColNameLITelText1() { return "FAX_LIEFER_TELTEXT1"; }
    static Y_LStringW GetColNameLITelefon2() { return "FAX_LIEFER_TELEFON2"; }
    static Y_LStringW GetColNameLITelText2() { return "FAX_LIEFER_TELTEXT2"; }
    static Y_LStringW GetColNameLIEMail() { return "FAX_LIEFER_EMAIL"; }
    static Y_LStringW GetColNameLIEMailText() { return "FAX_LIEFER_EMAILTEXT"; }
    static Y_LStringW GetColNameLieferDatum() { return "FAX_LIEFERDATUM"; }
    static Y_LStringW GetColNameLieferText() { return "FAX_LIEFERTEXT"; }
    static Y_LStringW GetColNameGlasLieferDatum() { return "FAX_GLASLIEFERDATUM"; }
    static Y_LStringW GetColNameGlasLieferText() { return "FAX_GLASLIEFERTEXT"; }
    static Y_LStringW GetColNameRolladenLieferDatum() { return "FAX_ROLLADENLIEFERDATUM"; }
    static Y_LStringW GetColNameRolladenLieferText() { return "FAX_ROLLADENLIEFERTEXT"; }
    static Y_LStringW GetColNameFertigungsBeginn() { return "FAX_FERTIGUNGBEGINN"; }
    static Y_LStringW GetColNameFertigungsText() { return "FAX_FERTIGUNGTEXT"; }
    static Y_LStringW GetColNameMontageBeginn() { return "FAX_MONTAGEBEGINN"; }
    static Y_LStringW GetColNameMontageText() { return "FAX_MONTAGETEXT"; }
    static Y_LStringW GetColNameTechnikModule() { return "FAX_TECHNIKMODULE"; }
    static Y_LStringW GetColNameFPlanung() { return "FAX_FPLANUNG"; }
    static Y_LStringW GetColNameDetails() { return "FAX_DETAILS"; }

    // ---- the persistence library's record interface ----
    // Clears the values (kind, status and print status "UNKNOWN") and the planning rows; keeps the
    // id, the change data, the sort mark and the selection.
    void SetEmpty() override;
    void ToDataContainer(Y_DataContainer* container) const override;
    void FromDataContainer(Y_DataContainer* container) override;
    bool CheckDataCont(Y_DataContainer* container) const override;
    std::unique_ptr<IStorable> Clone(IWorkSpace* workSpace) const override;
    std::unique_ptr<IStorableSequenz> CloneList(IWorkSpace* workSpace) const override;
    std::unique_ptr<IStorable> CreateObject(IWorkSpace* workSpace, const Y_LStringW& key) const override;
    void Resolve(Y_DataContainer&) override {}
    bool DeleteDependencies() override { return true; }
    bool CreateDependencies() override { return true; }
    bool ReloadDependencies() override { return true; }
    // Reads the order again from its workspace; false without workspace or when it is gone.
    virtual bool Reload();
    virtual bool Visit(IDorvFertigungsEntryVisitor* visitor) const;

    // ---- exchange ----
    using IStorable::FromExchangeItem;
    using IStorable::ToExchangeItem;
    // The order item (version 2).
    bool ToExchangeItem(Y_ExchangeItemClass* item, Y_ExchangeContainerInfo* info) const;
    // Clears the order, then reads an order item of version 1 or 2.
    bool FromExchangeItem(const Y_ExchangeItemClass* item, Y_ExchangeContainerInfo* info);
    // Appends one "itkontakt" item per phone and e-mail that is set (ranks 0, 1, 2).
    bool GetBelegItKontaktSequence(Y_ExchangeItemSequence* sequence, Y_ExchangeContainerInfo* info) const;
    bool GetLieferItKontaktSequence(Y_ExchangeItemSequence* sequence, Y_ExchangeContainerInfo* info) const;
    // The hand-over forms of a selected order.
    bool FillSelectedFAuftrag(Y_ExchangeItemClass* item, Y_ExchangeContainerInfo* info) const;
    bool FillSelectedFAuftragForRO(Y_ExchangeItemClass* item, Y_ExchangeContainerInfo* info) const;

    // ---- print fields ----
    static bool CreateFieldContainerDef(Y_FieldContainerDef* def, Y_FieldContainerDefInfo* info);
    bool FillFieldContainer(const Y_LStringW& key, Y_FieldContainerItem& item, Y_FieldContainerInfo* info) const override;

    // ---- comparators of order lists (sort columns 1 to 25) ----
    static AT_Ordnung CompareByAuftragNr(IStorable* a, IStorable* b);
    static AT_Ordnung CompareByBezeichnung(IStorable* a, IStorable* b);
    static AT_Ordnung CompareByFertigungsBeginn(IStorable* a, IStorable* b);
    static AT_Ordnung CompareByFertigungsText(IStorable* a, IStorable* b);
    static AT_Ordnung CompareByAuftragStatus(IStorable* a, IStorable* b);
    static AT_Ordnung CompareByAuftragStatusDatum(IStorable* a, IStorable* b);
    static AT_Ordnung CompareByBelegGPIdentNr(IStorable* a, IStorable* b);
    static AT_Ordnung CompareByBelegVorname(IStorable* a, IStorable* b);
    static AT_Ordnung CompareByBelegName(IStorable* a, IStorable* b);
    static AT_Ordnung CompareByBelegStrasse(IStorable* a, IStorable* b);
    static AT_Ordnung CompareByBelegPlz(IStorable* a, IStorable* b);
    static AT_Ordnung CompareByBelegOrt(IStorable* a, IStorable* b);
    static AT_Ordnung CompareByBelegLand(IStorable* a, IStorable* b);
    static AT_Ordnung CompareByLieferDatum(IStorable* a, IStorable* b);
    static AT_Ordnung CompareByLieferText(IStorable* a, IStorable* b);
    static AT_Ordnung CompareByGlasLieferDatum(IStorable* a, IStorable* b);
    static AT_Ordnung CompareByGlasLieferText(IStorable* a, IStorable* b);
    static AT_Ordnung CompareByMontageBeginn(IStorable* a, IStorable* b);
    static AT_Ordnung CompareByMontageText(IStorable* a, IStorable* b);
    static AT_Ordnung CompareByErfassungsDatum(IStorable* a, IStorable* b);
    static AT_Ordnung CompareByDruckStatus(IStorable* a, IStorable* b);
    static AT_Ordnung CompareByDruckStatusDatum(IStorable* a, IStorable* b);
    static AT_Ordnung CompareByFPlanung(IStorable* a, IStorable* b);
    static AT_Ordnung CompareByRolladenLieferDatum(IStorable* a, IStorable* b);
    static AT_Ordnung CompareByRolladenLieferText(IStorable* a, IStorable* b);

    // ---- description for other modules ----
    // Bit 0 of flags adds the document address as additional data "anschrift".
    bool GetObjInfo(Y_VeltoObjInfo& info, int flags) const;
    std::unique_ptr<Y_VeltoObjInfo> CreateObjInfo(int flags) const;
    bool GetVeltoIdentity(Y_VeltoIdentity& identity, int flags) const;
    std::unique_ptr<Y_VeltoIdentity> CreateVeltoIdentity(int flags) const;

private:
    static constexpr int SortAuftragNr = 4;
    static constexpr int SortBezeichnung = 5;
    static constexpr std::uint8_t DetailsVersion = 2;

    // What each of the two addresses carries beside the address itself.
    struct Kontakte {
        X_String isoLand;
        mutable X_String land;   // the country's name, looked up from the ISO code
        X_String telefon1, telText1, telefon2, telText2, eMail, eMailText;
        mutable bool landLoaded = false;
        void Clear();
    };

    std::unique_ptr<Y_Context> GetColContext(int number) const;
    void SetEmptyDetails(bool isNull) { m_detailsNull = isNull; }
    void LoadDetails(const X_Blob& blob);
    static void LoadLand(const Kontakte& k, Y_Anschrift& address);
    static void SetIdLand(Kontakte& k, Y_Anschrift& address, const Y_ID& landId);
    static void AddressToDataContainer(Y_DataContainer& c, const Y_Anschrift& address, const Kontakte& k);
    static void AddressFromDataContainer(Y_DataContainer& c, Y_Anschrift& address, Kontakte& k);
    static bool KontaktSequence(const Kontakte& k, const Y_AtVerbindungsArt& phone, const Y_AtVerbindungsArt& eMail,
                                Y_ExchangeItemSequence* sequence);

    X_String m_art;
    X_String m_fAuftragNr;
    X_String m_bezeichnung;
    X_Date m_erfDatum;
    X_String m_erfasser;
    X_String m_status;
    X_Date m_statusDatum;
    X_String m_statusUser;
    X_String m_druckStatus;
    X_Date m_druckDatum;
    X_String m_druckUser;
    X_String m_gpIdentNr;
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
    X_Int32 m_technikModule;
    X_Int32 m_fPlanung;
    // The country lookup sets the addresses' country ids, also through const members.
    mutable Y_Anschrift m_belegAnschrift;
    Kontakte m_beleg;
    mutable Y_Anschrift m_lieferAnschrift;
    Kontakte m_liefer;
    Y_SortInfo m_sortInfo;
    Y_Yid_Array m_selection;
    Y_DorvFPlanungHelperRowListe m_fPlanungListe;
    bool m_detailsNull = true;
    X_Blob m_unreadDetails;
};

// Orders loaded from a workspace.
class DORV_EXPORT Y_DorvFertigungsAuftragListe : public IStorableSequenz {
    Y_DECLARE_CLASSNAME(Y_DorvFertigungsAuftragListe)
public:
    explicit Y_DorvFertigungsAuftragListe(IWorkSpace* workSpace = nullptr);
    Y_DorvFertigungsAuftragListe(const Y_DorvFertigungsAuftragListe&) = default;
    Y_DorvFertigungsAuftragListe& operator=(const Y_DorvFertigungsAuftragListe&) = default;
    ~Y_DorvFertigungsAuftragListe() override = default;

    // Null for an index out of range or an element that is no order.
    Y_DorvFertigungsAuftrag* GetElement(int index) const;
    int GetMinMapSize() const override { return 500; }
};
