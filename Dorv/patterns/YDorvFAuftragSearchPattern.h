#pragma once
#include "Dorv/DorvExport.h"
#include "Dorv/model/YAtDorvAuftragDruckStatus.h"
#include "Dorv/model/YAtDorvAuftragStatus.h"
#include "Dorv/model/YAtDorvFAuftragTerminArt.h"
#include "Dorv/patterns/YDorvPatternListe.h"
#include "Dorv/patterns/YDorvFAuftragSortBy.h"

// The criteria of the production-order selection: number, description, the address of the
// document's partner, order status, print status and a date range of a chosen date kind (the
// order's own entry, status and print dates among them), with one sorted column. Built like the
// document search pattern: the same text, status and date rules.
//
// Archive form (version 1), after the framework part: the version byte; FAuftragNr, Bezeichnung,
// BelegGPIdentNr, BelegVorname, BelegName, BelegStrasse, BelegPlz, BelegOrt, BelegLand as nullable
// texts; the order-status, print-status and date-kind keys as texts; DateFrom and DateTo.
class DORV_EXPORT Y_DorvFAuftragSearchPattern : public ISqlSearchPattern,
                                                public Y_DorvFAuftragSortBy<Y_DorvFAuftragSearchPattern> {
    Y_DECLARE_CLASSNAME(Y_DorvFAuftragSearchPattern)
public:
    static constexpr std::uint8_t Version = 1;

    explicit Y_DorvFAuftragSearchPattern(IDataBase* db);
    Y_DorvFAuftragSearchPattern(const Y_DorvFAuftragSearchPattern&) = default;
    Y_DorvFAuftragSearchPattern& operator=(const Y_DorvFAuftragSearchPattern&) = default;
    ~Y_DorvFAuftragSearchPattern() override = default;

    Y_LStringW GetModulname() const override;
    void Reset() override;
    int GetArchiveSize() const override;
    bool StoreToArchive(Y_Archive& ar, Y_ArchiveInfo* info = nullptr) const override;
    bool LoadFromArchive(Y_Archive& ar, Y_ArchiveInfo* info = nullptr) override;
    std::unique_ptr<IStorable> CreateMuster() const override;
    bool EnumUsedTables(Y_String_List& tables) const override;
    bool CreateWhereForColumn(Y_LStringW& condition, Y_LStringW column) const override;
    // Sorted as the order lists sort in memory (letter case folded, then by id).
    bool CreateOrderPart(Y_LStringW& part) const override;

    // An empty number stores "*" (any); the other texts are stored as given.
    void SetFAuftragNr(const Y_LStringW& v) { m_fAuftragNr = v.IsEmpty() ? Y_LStringW("*") : v; }
    void SetBezeichnung(const Y_LStringW& v) { m_bezeichnung = v; }
    void SetBelegGPIdentNr(const Y_LStringW& v) { m_belegGPIdentNr = v; }
    void SetBelegVorname(const Y_LStringW& v) { m_belegVorname = v; }
    void SetBelegName(const Y_LStringW& v) { m_belegName = v; }
    void SetBelegStrasse(const Y_LStringW& v) { m_belegStrasse = v; }
    void SetBelegPlz(const Y_LStringW& v) { m_belegPlz = v; }
    void SetBelegOrt(const Y_LStringW& v) { m_belegOrt = v; }
    void SetBelegLand(const Y_LStringW& v) { m_belegLand = v; }
    // The all-statuses text means any status; any other text is a status's display text.
    void SetFAuftragStatus(const Y_LStringW& text);
    void SetDruckStatus(const Y_LStringW& text);
    void SetTerminArt(const Y_LStringW& text) { m_terminArt.SetT(text); }
    // Ascending; for a week kind widened to whole weeks, Monday to Sunday.
    void SetDateFromTo(const Y_Date& first, const Y_Date& second);

    Y_LStringW GetFAuftragNr() const { return m_fAuftragNr.Get(); }
    Y_LStringW GetBezeichnung() const { return m_bezeichnung.Get(); }
    Y_LStringW GetBelegGPIdentNr() const { return m_belegGPIdentNr.Get(); }
    Y_LStringW GetBelegVorname() const { return m_belegVorname.Get(); }
    Y_LStringW GetBelegName() const { return m_belegName.Get(); }
    Y_LStringW GetBelegStrasse() const { return m_belegStrasse.Get(); }
    Y_LStringW GetBelegPlz() const { return m_belegPlz.Get(); }
    Y_LStringW GetBelegOrt() const { return m_belegOrt.Get(); }
    // The all-countries text while no country is set.
    Y_LStringW GetBelegLand() const;
    Y_LStringW GetFAuftragStatus() const;
    Y_LStringW GetDruckStatus() const;
    Y_LStringW GetTerminArt() const { return m_terminArt.GetT(); }
    // Today while the date is not set (the field stays unset).
    Y_Date GetDateFrom() const;
    Y_Date GetDateTo() const;
    bool IstTerminArtAktiv() const { return !m_terminArt.IstOhneDatum(); }
    bool IstTerminArtWoche() const { return m_terminArt.IstTerminArtWoche(); }

    const Y_AtDorvAuftragStatus& GetFAuftragStatusValue() const { return m_fAuftragStatus; }
    const Y_AtDorvAuftragDruckStatus& GetDruckStatusValue() const { return m_druckStatus; }
    const Y_AtDorvFAuftragTerminArt& GetTerminArtValue() const { return m_terminArt; }

protected:
    Y_DorvFAuftragSearchPattern() = default;

private:
    X_String m_fAuftragNr;
    X_String m_bezeichnung;
    X_String m_belegGPIdentNr;
    X_String m_belegVorname;
    X_String m_belegName;
    X_String m_belegStrasse;
    X_String m_belegPlz;
    X_String m_belegOrt;
    X_String m_belegLand;
    X_Date m_dateFrom;
    X_Date m_dateTo;
    Y_AtDorvFAuftragTerminArt m_terminArt;
    Y_AtDorvAuftragStatus m_fAuftragStatus;
    Y_AtDorvAuftragDruckStatus m_druckStatus;
};

// One user's saved order patterns of the module.
class DORV_EXPORT Y_DorvFAuftragSearchPatternListe : public Y_DorvPatternListe<Y_DorvFAuftragSearchPattern> {
    Y_DECLARE_CLASSNAME(Y_DorvFAuftragSearchPatternListe)
public:
    explicit Y_DorvFAuftragSearchPatternListe(IDataBase* db) : Y_DorvPatternListe(db) {}

protected:
    Y_DorvFAuftragSearchPatternListe() = default;
};
