#pragma once
#include "Dorv/DorvExport.h"
#include "Dorv/model/YDorvFertigungsPosition.h"
#include "Dorv/patterns/YDorvPatternListe.h"
#include "YCS32U.h"

// The positions still free for a production order of the kind being made: available positions
// without an order of that kind, optionally only those of chosen documents, filtered by position
// and LV number, document number, article, technique keys, goods group and document kind. Sorted by
// document number, the positions of a document stay in rank order.
//
// Besides, a pattern can take in the positions that are in an order already, or no longer
// available (a look at all positions rather than a choice for a new order).
//
// The order kind, the document restriction and the choice of free positions belong to the task at
// hand: they are neither saved nor copied. Archive form (version 5), after the framework part: the version byte; ArtikelNr,
// PositionNr, PositionLvNr, BelegNr, TechnikKey, Description, WarenGruppe as nullable texts; the
// document-kind key as a text; ArtikelText. Versions 1 to 4 are read as well.
class DORV_EXPORT Y_DorvFPositionQueryPattern : public ISqlSearchPattern {
    Y_DECLARE_CLASSNAME(Y_DorvFPositionQueryPattern)
public:
    static constexpr std::uint8_t Version = 5;
    // The goods-group filter texts for all groups and for positions without one (any case).
    static constexpr const char* WarenGruppeAlle = "ALLE";
    static constexpr const char* WarenGruppeKeinEintrag = "KEINEINTRAG";

    explicit Y_DorvFPositionQueryPattern(IDataBase* db);
    // A copy starts without a document restriction and for a main order.
    Y_DorvFPositionQueryPattern(const Y_DorvFPositionQueryPattern& other);
    // Takes the name, the sort and the filters; keeps its own document restriction and order kind.
    Y_DorvFPositionQueryPattern& operator=(const Y_DorvFPositionQueryPattern& other);
    ~Y_DorvFPositionQueryPattern() override = default;

    Y_LStringW GetModulname() const override;
    Y_LStringW GetClassname() const { return ClassName(); }
    // Clears the filters and returns to the main order; the document restriction stays.
    void Reset() override;
    int GetArchiveSize() const override;
    bool StoreToArchive(Y_Archive& ar, Y_ArchiveInfo* info = nullptr) const override;
    bool LoadFromArchive(Y_Archive& ar, Y_ArchiveInfo* info = nullptr) override;
    std::unique_ptr<IStorable> CreateMuster() const override;
    bool EnumUsedTables(Y_String_List& tables) const override;
    bool CreateWhereForColumn(Y_LStringW& condition, Y_LStringW column) const override;
    bool CreateOrderPart(Y_LStringW& part) const override;

    // An empty text clears the filter.
    void SetPositionNr(const Y_LStringW& v) { SetFilter(m_positionNr, v); }
    void SetPositionLvNr(const Y_LStringW& v) { SetFilter(m_positionLvNr, v); }
    void SetBelegNr(const Y_LStringW& v) { SetFilter(m_belegNr, v); }
    void SetArtikelNr(const Y_LStringW& v) { SetFilter(m_artikelNr, v); }
    void SetArtikelText(const Y_LStringW& v) { SetFilter(m_artikelText, v); }
    void SetTechnikKey(const Y_LStringW& v) { SetFilter(m_technikKey, v); }
    void SetDescription(const Y_LStringW& v) { SetFilter(m_description, v); }
    // "ALLE" is every goods group, "KEINEINTRAG" the positions without one.
    void SetWarenGruppe(const Y_LStringW& v) { SetFilter(m_warenGruppe, v); }
    // Kept and handed back; it selects nothing.
    void SetUrAuftragNr(const Y_LStringW& v) { SetFilter(m_urAuftragNr, v); }
    // By display text.
    void SetBelegArt(const Y_LStringW& text) { m_belegArt.SetT(text); }

    Y_LStringW GetPositionNr() const { return m_positionNr.Get(); }
    Y_LStringW GetPositionLvNr() const { return m_positionLvNr.Get(); }
    Y_LStringW GetBelegNr() const { return m_belegNr.Get(); }
    Y_LStringW GetArtikelNr() const { return m_artikelNr.Get(); }
    Y_LStringW GetArtikelText() const { return m_artikelText.Get(); }
    Y_LStringW GetTechnikKey() const { return m_technikKey.Get(); }
    Y_LStringW GetDescription() const { return m_description.Get(); }
    Y_LStringW GetWarenGruppe() const { return m_warenGruppe.Get(); }
    Y_LStringW GetUrAuftragNr() const { return m_urAuftragNr.Get(); }
    // The kind's display text; a kind not chosen becomes all documents first.
    Y_LStringW GetBelegArt();
    // Makes the kind all documents and gives its display text.
    Y_LStringW GetBelegArtAlle();
    const Y_AtQueryDorvBelegArt& GetBelegArtValue() const { return m_belegArt; }

    // Restricts the positions to those of the documents (sales-side ids); an empty list lifts the
    // restriction. Any number of ids makes one condition.
    void SetBelegIdListe(const Y_Yid_Array& ids);
    void ResetBelegIdListe() { m_belegIdListe.SetNull(); }
    bool IsBelegIdListeActive() const { return !m_belegIdListe.IsNull(); }

    // The order kind the positions are chosen for; exactly one is active.
    void SetFAuftragActive() { SetKind(true, false, false); }
    void SetGlasFAuftragActive() { SetKind(false, true, false); }
    void SetSonstFAuftragActive() { SetKind(false, false, true); }
    bool IsFAuftragActive() const { return m_fAuftragActive; }
    bool IsGlasFAuftragActive() const { return m_glasFAuftragActive; }
    bool IsSonstFAuftragActive() const { return m_sonstFAuftragActive; }
    // Only the positions free for an order of the active kind (the start, and what a choice for a
    // new order needs), or every position the filters find.
    void SetNurFreiePositionen(bool nurFreie) { m_nurFreie = nurFreie; }
    bool IsNurFreiePositionen() const { return m_nurFreie; }

    void SetSortByAnzahl(bool ascending);
    void SetSortByArtikelNr(bool ascending);
    void SetSortByArtikelText(bool ascending);
    void SetSortByBelegArt(bool ascending);
    // Document number in the direction given, then rank ascending.
    void SetSortByBelegNr(bool ascending);
    void SetSortByDescription(bool ascending);
    void SetSortByPositionLvNr(bool ascending);
    void SetSortByPositionNr(bool ascending);
    void SetSortByTechnikKey(bool ascending);
    void SetSortByUrAuftragNr(bool ascending);
    void SetSortByWarengruppe(bool ascending);
    bool IsSortedByAnzahl() const;
    bool IsSortedByArtikelNr() const;
    bool IsSortedByArtikelText() const;
    bool IsSortedByBelegArt() const;
    bool IsSortedByBelegNr() const;
    bool IsSortedByDescription() const;
    bool IsSortedByPositionLvNr() const;
    bool IsSortedByPositionNr() const;
    bool IsSortedByTechnikKey() const;
    bool IsSortedByUrAuftragNr() const;
    bool IsSortedByWarengruppe() const;

protected:
    Y_DorvFPositionQueryPattern() = default;

private:
    static void SetFilter(X_String& field, const Y_LStringW& v);
    void SetKind(bool main, bool glas, bool sonst);
    void CopyFilters(const Y_DorvFPositionQueryPattern& other);
    bool IsSortedBy(const Y_LStringW& column) const;
    static Y_LStringW BelegNrSortColumns();

    X_String m_positionNr;
    X_String m_positionLvNr;
    X_String m_belegNr;
    X_String m_artikelNr;
    X_String m_artikelText;
    X_String m_technikKey;
    X_String m_description;
    X_String m_warenGruppe;
    X_String m_urAuftragNr;
    X_String m_belegIdListe;
    Y_AtQueryDorvBelegArt m_belegArt;
    bool m_fAuftragActive = true;
    bool m_glasFAuftragActive = false;
    bool m_sonstFAuftragActive = false;
    bool m_nurFreie = true;
};

// One user's saved position queries of the module.
class DORV_EXPORT Y_DorvFPositionQueryPatternListe : public Y_DorvPatternListe<Y_DorvFPositionQueryPattern> {
    Y_DECLARE_CLASSNAME(Y_DorvFPositionQueryPatternListe)
public:
    explicit Y_DorvFPositionQueryPatternListe(IDataBase* db) : Y_DorvPatternListe(db) {}

protected:
    Y_DorvFPositionQueryPatternListe() = default;
};
