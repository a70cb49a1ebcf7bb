#pragma once
#include "Dorv/DorvExport.h"
#include "YDI32U.h"

// Builds the free queries the component runs over its documents (FERTIGUNGSBELEG) and positions
// (FERTIGUNGSPOSITION): which orders a document or a process reached, which documents an order
// holds, and the pieces of a document's positions by status. It only builds texts; the caller runs
// them through the workspace. Every keyword and condition comes from the persistence library's SQL
// builder, and every value given here (a document or process number from another module, say) is
// bound to a placeholder of the statement, so it never becomes part of the text. The empty
// statement means none could be built.
//
// The counting statements sum the pieces of the positions (FAP_POS_STK) under the alias "STUECK";
// over no matching position the sum is NULL, which the callers read as zero pieces.
class DORV_EXPORT Y_DorvSqlCommandFactory {
public:
    explicit Y_DorvSqlCommandFactory(IWorkSpace* workSpace) : m_workSpace(workSpace) {}
    Y_DorvSqlCommandFactory(const Y_DorvSqlCommandFactory&) = default;
    Y_DorvSqlCommandFactory& operator=(const Y_DorvSqlCommandFactory&) = default;

    // The alias under which every counting statement answers.
    static Y_LStringW GetCountAlias() { return "STUECK"; }

    // Orders (FAP_FAUFTRAG_ID, FAP_FAUFTRAGNR) that positions of the document with this sales
    // document id are assigned to, by order number.
    Y_SqlQuery GetFAuftraegeForBeleg(const Y_ID& belegId) const;
    // FAB_ID_BELEG, FAP_ID_BELEG, FAP_FAUFTRAG_ID, FAP_FAUFTRAGNR of every document of the process
    // with positions in an order, by order number.
    Y_SqlQuery GetFAuftraegeForVorgang(const Y_LStringW& vorgangNr) const;
    // FAP_ID_BELEG, FAP_BELEGNR, FAP_IBELEGART of every document with positions in the order.
    Y_SqlQuery GetFAuftragsBelege(const Y_ID& fAuftragId) const;
    // Documents whose own number or originating-order number is the number.
    Y_SqlQuery GetFBelegeForUrAuftrag(const Y_LStringW& nummer) const;
    // Pieces of the document's positions (number and kind key text): all of them, finished ones,
    // available ones, available ones in an order, available ones in no order.
    Y_SqlQuery GetFPositionenGesamt(const Y_LStringW& belegNr, const Y_LStringW& belegArt) const;
    Y_SqlQuery GetFPositionenFertig(const Y_LStringW& belegNr, const Y_LStringW& belegArt) const;
    Y_SqlQuery GetFPositionenVerfuegbar(const Y_LStringW& belegNr, const Y_LStringW& belegArt) const;
    Y_SqlQuery GetFPositionenInProduktion(const Y_LStringW& belegNr, const Y_LStringW& belegArt) const;
    // The available, the available in an order and the finished pieces of the document's positions
    // in one row, under the aliases of the Alias... names (one reading for the document's rating).
    Y_SqlQuery GetFPositionenStueckNachStatus(const Y_LStringW& belegNr, const Y_LStringW& belegArt) const;
    static constexpr const char* AliasVerfuegbar = "VERFUEGBAR";
    static constexpr const char* AliasInProduktion = "INPRODUKTION";
    static constexpr const char* AliasFertig = "FERTIG";
    // The ids of the document's positions that are in an order of any kind, whatever their pieces.
    Y_SqlQuery GetFPositionenInFAuftraegen(const Y_LStringW& belegNr, const Y_LStringW& belegArt) const;
    Y_SqlQuery GetVerfuegbarForBeleg(const Y_LStringW& belegNr, const Y_LStringW& belegArt) const;
    // Available pieces in no order of the positions of an originating order.
    Y_SqlQuery GetVerfuegbarForUrAuftrag(const Y_LStringW& urAuftragNr) const;
    // FAP_FAUFTRAGNR, FAB_VORGANGNR, FAB_GPIDENTNR of every document with positions in the order, by process.
    Y_SqlQuery GetVorgaengeForFAuftrag(const Y_LStringW& fAuftragNr) const;

private:
    enum class Tables { Positionen, Belege, Beide };
    enum class Zuordnung { Egal, MitAuftrag, OhneAuftrag };
    struct Statement;
    Y_SqlQuery Build(const Statement& s) const;
    Y_SqlQuery CountPieces(const Y_LStringW& belegNr, const Y_LStringW& belegArt, const char* posStatus,
                           Zuordnung zuordnung) const;

    IWorkSpace* m_workSpace = nullptr;   // not owned
};
