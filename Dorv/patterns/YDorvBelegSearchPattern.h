#pragma once
#include "Dorv/DorvExport.h"
#include "Dorv/model/YAtDorvBelegStatus.h"
#include "Dorv/model/YAtDorvFAuftragTerminArt.h"
#include "Dorv/patterns/YDorvPatternListe.h"
#include "Dorv/patterns/YDorvBelegSortBy.h"

// The criteria of the document selection: number, kind, description, the partner's number and
// address, tour, status and a date range of a chosen date kind, with one sorted column. The
// framework asks it column by column of FERTIGUNGSBELEG for the conditions; search texts are data,
// matched with "*" as the only wildcard.
//
// Archive form (version 2), after the framework part: the version byte; BelegNr, BelegArt,
// Bezeichnung, GPIdentNr, Vorname, Nachname, Strasse, Plz, Ort, Land as nullable texts; the status
// key and the date-kind key as texts; DateFrom and DateTo as nullable dates; Tour (added with
// version 2).
class DORV_EXPORT Y_DorvBelegSearchPattern : public ISqlSearchPattern,
                                             public Y_DorvBelegSortBy<Y_DorvBelegSearchPattern> {
    Y_DECLARE_CLASSNAME(Y_DorvBelegSearchPattern)
public:
    static constexpr std::uint8_t Version = 2;

    explicit Y_DorvBelegSearchPattern(IDataBase* db);
    Y_DorvBelegSearchPattern(const Y_DorvBelegSearchPattern&) = default;
    Y_DorvBelegSearchPattern& operator=(const Y_DorvBelegSearchPattern&) = default;
    ~Y_DorvBelegSearchPattern() override = default;

    Y_LStringW GetModulname() const override;
    void Reset() override;
    int GetArchiveSize() const override;
    bool StoreToArchive(Y_Archive& ar, Y_ArchiveInfo* info = nullptr) const override;
    bool LoadFromArchive(Y_Archive& ar, Y_ArchiveInfo* info = nullptr) override;
    std::unique_ptr<IStorable> CreateMuster() const override;
    bool EnumUsedTables(Y_String_List& tables) const override;
    bool CreateWhereForColumn(Y_LStringW& condition, Y_LStringW column) const override;

    // An empty number or kind stores "*" (any); the other texts are stored as given.
    void SetBelegNr(const Y_LStringW& v) { m_belegNr = v.IsEmpty() ? Y_LStringW("*") : v; }
    // The kind's key text.
    void SetBelegArt(const Y_LStringW& v) { m_belegArt = v.IsEmpty() ? Y_LStringW("*") : v; }
    void SetBezeichnung(const Y_LStringW& v) { m_bezeichnung = v; }
    void SetGPIdentNr(const Y_LStringW& v) { m_gpIdentNr = v; }
    void SetVorname(const Y_LStringW& v) { m_vorname = v; }
    void SetNachname(const Y_LStringW& v) { m_nachname = v; }
    void SetStrasse(const Y_LStringW& v) { m_strasse = v; }
    void SetPlz(const Y_LStringW& v) { m_plz = v; }
    void SetOrt(const Y_LStringW& v) { m_ort = v; }
    void SetLand(const Y_LStringW& v) { m_land = v; }
    void SetTour(const Y_LStringW& v) { m_tour = v; }
    // The all-statuses text means any status; any other text is a status's display text.
    void SetBelegStatus(const Y_LStringW& text);
    void SetTerminArt(const Y_LStringW& text) { m_terminArt.SetT(text); }
    // Ascending; for a week kind widened to whole weeks, Monday to Sunday.
    void SetDateFromTo(const Y_Date& first, const Y_Date& second);

    Y_LStringW GetBelegNr() const { return m_belegNr.Get(); }
    Y_LStringW GetBezeichnung() const { return m_bezeichnung.Get(); }
    Y_LStringW GetGPIdentNr() const { return m_gpIdentNr.Get(); }
    Y_LStringW GetVorname() const { return m_vorname.Get(); }
    Y_LStringW GetNachname() const { return m_nachname.Get(); }
    Y_LStringW GetStrasse() const { return m_strasse.Get(); }
    Y_LStringW GetPlz() const { return m_plz.Get(); }
    Y_LStringW GetOrt() const { return m_ort.Get(); }
    // The all-countries text while no country is set.
    Y_LStringW GetLand() const;
    Y_LStringW GetTour() const { return m_tour.Get(); }
    Y_LStringW GetBelegStatus() const;
    Y_LStringW GetTerminArt() const { return m_terminArt.GetT(); }
    // Today while the date is not set (the field stays unset).
    Y_Date GetDateFrom() const;
    Y_Date GetDateTo() const;
    bool IstTerminArtAktiv() const { return !m_terminArt.IstOhneDatum(); }
    bool IstTerminArtWoche() const { return m_terminArt.IstTerminArtWoche(); }

    // The stored keys, for the window's choosers and for tests.
    const Y_AtDorvBelegStatus& GetBelegStatusValue() const { return m_belegStatus; }
    const Y_AtDorvFAuftragTerminArt& GetTerminArtValue() const { return m_terminArt; }
    const X_String& GetBelegArtKey() const { return m_belegArt; }

protected:
    Y_DorvBelegSearchPattern() = default;

private:
    X_String m_belegNr;
    X_String m_belegArt;
    X_String m_bezeichnung;
    X_String m_gpIdentNr;
    X_String m_vorname;
    X_String m_nachname;
    X_String m_strasse;
    X_String m_plz;
    X_String m_ort;
    X_String m_land;
    X_String m_tour;
    X_Date m_dateFrom;
    X_Date m_dateTo;
    Y_AtDorvFAuftragTerminArt m_terminArt;
    Y_AtDorvBelegStatus m_belegStatus;
};

// One user's saved document patterns of the module.
class DORV_EXPORT Y_DorvBelegSearchPatternListe : public Y_DorvPatternListe<Y_DorvBelegSearchPattern> {
    Y_DECLARE_CLASSNAME(Y_DorvBelegSearchPatternListe)
public:
    explicit Y_DorvBelegSearchPatternListe(IDataBase* db) : Y_DorvPatternListe(db) {}

protected:
    Y_DorvBelegSearchPatternListe() = default;
};
