/*
 * Gives a pattern class its sort setters through a base template that takes the pattern itself as
 * argument. Each setter passes a fixed column name of the production order to the private Sort,
 * which calls SetSortedColumn on the derived pattern. The template holds no data: the sorted
 * column and its direction live in the pattern's framework part.
 */
#pragma once
#include "Dorv/model/YDorvFertigungsAuftrag.h"
#include "Dorv/patterns/YDorvPatternHelper.h"

// The sort setters of a pattern over production orders: each makes one column the sorted one (true ascending,
// false descending) and replaces the previous sort.
// The country sorts by the ISO code, the postal code by the street's, the status date by the order date.
template <class Pattern>
class Y_DorvFAuftragSortBy {
public:
    void SetSortByBelegGPIdentNr(bool ascending) { Sort(Y_DorvFertigungsAuftrag::GetColNameGPIdentNr(), ascending); }
    // The search pattern filters the country on another column, GetColNameGPLand, so filter and
    // sort do not share a column here.
    void SetSortByBelegLand(bool ascending) { Sort(Y_DorvFertigungsAuftrag::GetColNameGPISOLand(), ascending); }
    void SetSortByBelegName(bool ascending) { Sort(Y_DorvFertigungsAuftrag::GetColNameGPName(), ascending); }
    void SetSortByBelegOrt(bool ascending) { Sort(Y_DorvFertigungsAuftrag::GetColNameGPOrt(), ascending); }
    void SetSortByBelegPlz(bool ascending) { Sort(Y_DorvFertigungsAuftrag::GetColNameGPPlzStrasse(), ascending); }
    void SetSortByBelegStrasse(bool ascending) { Sort(Y_DorvFertigungsAuftrag::GetColNameGPStrasse(), ascending); }
    void SetSortByBelegVorname(bool ascending) { Sort(Y_DorvFertigungsAuftrag::GetColNameGPVorname(), ascending); }
    void SetSortByBezeichnung(bool ascending) { Sort(Y_DorvFertigungsAuftrag::GetColNameBezeichnung(), ascending); }
    void SetSortByDruckDatum(bool ascending) { Sort(Y_DorvFertigungsAuftrag::GetColNameDruckDatum(), ascending); }
    void SetSortByDruckStatus(bool ascending) { Sort(Y_DorvFertigungsAuftrag::GetColNameDruckStatus(), ascending); }
    void SetSortByErfassungsDatum(bool ascending) { Sort(Y_DorvFertigungsAuftrag::GetColNameErfDatum(), ascending); }
    void SetSortByFAuftragNr(bool ascending) { Sort(Y_DorvFertigungsAuftrag::GetColNameFAuftragNr(), ascending); }
    void SetSortByFAuftragStatus(bool ascending) { Sort(Y_DorvFertigungsAuftrag::GetColNameAuftragStatus(), ascending); }
    void SetSortByFPlanung(bool ascending) { Sort(Y_DorvFertigungsAuftrag::GetColNameFPlanung(), ascending); }
    void SetSortByFertigungsBeginn(bool ascending) { Sort(Y_DorvFertigungsAuftrag::GetColNameFertigungsBeginn(), ascending); }
    // The text columns sort apart from their dates: this one by the production text,
    // SetSortByFertigungsBeginn by the date itself. The same holds for the delivery and assembly
    // pairs below.
    void SetSortByFertigungsText(bool ascending) { Sort(Y_DorvFertigungsAuftrag::GetColNameFertigungsText(), ascending); }
    void SetSortByGlasLieferDatum(bool ascending) { Sort(Y_DorvFertigungsAuftrag::GetColNameGlasLieferDatum(), ascending); }
    void SetSortByGlasLieferText(bool ascending) { Sort(Y_DorvFertigungsAuftrag::GetColNameGlasLieferText(), ascending); }
    void SetSortByLieferDatum(bool ascending) { Sort(Y_DorvFertigungsAuftrag::GetColNameLieferDatum(), ascending); }
    void SetSortByLieferText(bool ascending) { Sort(Y_DorvFertigungsAuftrag::GetColNameLieferText(), ascending); }
    void SetSortByMontageBeginn(bool ascending) { Sort(Y_DorvFertigungsAuftrag::GetColNameMontageBeginn(), ascending); }
    void SetSortByMontageText(bool ascending) { Sort(Y_DorvFertigungsAuftrag::GetColNameMontageText(), ascending); }
    void SetSortByRolladenLieferDatum(bool ascending) { Sort(Y_DorvFertigungsAuftrag::GetColNameRolladenLieferDatum(), ascending); }
    void SetSortByRolladenLieferText(bool ascending) { Sort(Y_DorvFertigungsAuftrag::GetColNameRolladenLieferText(), ascending); }
    // This is the column that the search pattern's date table links with the status date kind, so
    // range and sort work on the same date.
    void SetSortByStatusDatum(bool ascending) { Sort(Y_DorvFertigungsAuftrag::GetColNameAuftragDatum(), ascending); }

private:
    // The cast needs no virtual call but holds only when Pattern derives from
    // Y_DorvFAuftragSortBy<Pattern>, as both order patterns do. Naming another class as the
    // argument would either fail to compile or treat the object as a type it is not. The bool
    // knows two directions, so an unsorted state cannot be set from here.
    void Sort(const Y_LStringW& column, bool ascending)
    {
        static_cast<Pattern&>(*this).SetSortedColumn(
            column, ascending ? ISearchPattern::SORTSTATE_ASCENDING : ISearchPattern::SORTSTATE_DESCENDING);
    }
};
