/*
 * Gives a search pattern its sort setters: the pattern inherits from this template and names
 * itself as the argument. Each setter picks a column name of Y_DorvFertigungsBeleg and passes it
 * with the direction to Sort, which calls SetSortedColumn on the pattern. The template has no
 * state of its own, so the sort lives entirely in the pattern, which must make SetSortedColumn
 * accessible from here.
 */
#pragma once
#include "Dorv/model/YDorvFertigungsBeleg.h"
#include "Dorv/patterns/YDorvPatternHelper.h"

// The sort setters of a pattern over production documents: each makes one column the sorted one (true ascending,
// false descending) and replaces the previous sort.
template <class Pattern>
class Y_DorvBelegSortBy {
public:
    // The search patterns compare kind and status as numbers, so sorting by either follows the
    // stored keys, not the displayed texts.
    void SetSortByBelegArt(bool ascending) { Sort(Y_DorvFertigungsBeleg::GetColNameBelegArt(), ascending); }
    void SetSortByBelegNr(bool ascending) { Sort(Y_DorvFertigungsBeleg::GetColNameBelegNr(), ascending); }
    void SetSortByBelegStatus(bool ascending) { Sort(Y_DorvFertigungsBeleg::GetColNameFBelegStatus(), ascending); }
    void SetSortByBezeichnung(bool ascending) { Sort(Y_DorvFertigungsBeleg::GetColNameBezeichnung(), ascending); }
    void SetSortByFertigungsBeginn(bool ascending) { Sort(Y_DorvFertigungsBeleg::GetColNameFertigungsBeginn(), ascending); }
    // The text setters sort by a column of their own, not by the date column of the similarly
    // named setter.
    void SetSortByFertigungsText(bool ascending) { Sort(Y_DorvFertigungsBeleg::GetColNameFertigungsText(), ascending); }
    void SetSortByGPIdentNr(bool ascending) { Sort(Y_DorvFertigungsBeleg::GetColNameGPIdentNr(), ascending); }
    void SetSortByGlasLieferDatum(bool ascending) { Sort(Y_DorvFertigungsBeleg::GetColNameGlasLieferDatum(), ascending); }
    void SetSortByGlasLieferText(bool ascending) { Sort(Y_DorvFertigungsBeleg::GetColNameGlasLieferText(), ascending); }
    // The partner's address setters drop the GP that their column names carry.
    void SetSortByLand(bool ascending) { Sort(Y_DorvFertigungsBeleg::GetColNameGPLand(), ascending); }
    void SetSortByLieferDatum(bool ascending) { Sort(Y_DorvFertigungsBeleg::GetColNameLieferDatum(), ascending); }
    void SetSortByLieferText(bool ascending) { Sort(Y_DorvFertigungsBeleg::GetColNameLieferText(), ascending); }
    void SetSortByMontageBeginn(bool ascending) { Sort(Y_DorvFertigungsBeleg::GetColNameMontageBeginn(), ascending); }
    void SetSortByMontageText(bool ascending) { Sort(Y_DorvFertigungsBeleg::GetColNameMontageText(), ascending); }
    void SetSortByName(bool ascending) { Sort(Y_DorvFertigungsBeleg::GetColNameGPName(), ascending); }
    void SetSortByOrt(bool ascending) { Sort(Y_DorvFertigungsBeleg::GetColNameGPOrt(), ascending); }
    void SetSortByPlz(bool ascending) { Sort(Y_DorvFertigungsBeleg::GetColNameGPPlz(), ascending); }
    void SetSortByRolladenLieferDatum(bool ascending) { Sort(Y_DorvFertigungsBeleg::GetColNameRolladenLieferDatum(), ascending); }
    void SetSortByRolladenLieferText(bool ascending) { Sort(Y_DorvFertigungsBeleg::GetColNameRolladenLieferText(), ascending); }
    void SetSortByStrasse(bool ascending) { Sort(Y_DorvFertigungsBeleg::GetColNameGPStrasse(), ascending); }
    void SetSortByTour(bool ascending) { Sort(Y_DorvFertigungsBeleg::GetColNameTour(), ascending); }
    void SetSortByVorname(bool ascending) { Sort(Y_DorvFertigungsBeleg::GetColNameGPVorname(), ascending); }

private:
    // The cast is valid only if the object really is a Pattern; a class that names a different
    // pattern as its argument could compile and still be undefined behaviour. static_cast also
    // adjusts the address, which matters where this template is not the first base.
    // SetSortByTour(false), for example, arrives as the tour column with SORTSTATE_DESCENDING.
    void Sort(const Y_LStringW& column, bool ascending)
    {
        static_cast<Pattern&>(*this).SetSortedColumn(
            column, ascending ? ISearchPattern::SORTSTATE_ASCENDING : ISearchPattern::SORTSTATE_DESCENDING);
    }
};
