#pragma once
#include "Dorv/model/YDorvFertigungsBeleg.h"

// Derives a production document's status from the pieces of its positions, which the database
// counts (one statement each, no position is loaded):
//   finished pieces and available ones     -> TEILFERTIG
//   finished pieces only                   -> FERTIG
//   no finished piece, some in an order    -> INPRODUKTION
//   otherwise                              -> VERFUEGBAR
// Pieces produced elsewhere (INFREMDPRODUKTION) count in none of these. The rule sets the status
// in memory only; the caller stores the document.
//
// A count the database cannot answer is an error, not zero pieces: the status stays as it was and
// the problem goes to the active error handler ("DORV_ERR_FBELEG_STATUS_COUNT"). A document without
// matching positions has a count of zero.
class DORV_EXPORT Y_FBelegStatusControler : public IObject {
    Y_DECLARE_CLASSNAME(Y_FBelegStatusControler)
public:
    Y_FBelegStatusControler() = default;
    Y_FBelegStatusControler(const Y_FBelegStatusControler&) = default;
    Y_FBelegStatusControler& operator=(const Y_FBelegStatusControler&) = default;
    ~Y_FBelegStatusControler() override = default;

    // Sets the derived status; true when the document went into FERTIG or out of it (the sales
    // module must then hear of it). False, the document unchanged, for a null argument or a count
    // that failed.
    static bool CheckFBelegStatusChange(Y_DorvFertigungsBeleg* beleg, IWorkSpace* workSpace);
    // The same; counted tells whether the counts could be read (false also for a null argument),
    // so a caller can tell a status that stays from one that could not be rated.
    static bool CheckFBelegStatusChange(Y_DorvFertigungsBeleg* beleg, IWorkSpace* workSpace, bool& counted);
    // The counts CheckFBelegStatusChange reads for the document of that number and kind, read ahead
    // (see IWorkSpace::ReadAhead).
    static void ReadStatusChangeAhead(const Y_LStringW& belegNr, const Y_LStringW& belegArt, IWorkSpace* workSpace);

    // Pieces of the document's positions; unset for a null document or workspace, or when the
    // count failed (reported). Zero when no position matches.
    static X_Int32 GetFPositionenGesamt(const Y_DorvFertigungsBeleg* beleg, IWorkSpace* workSpace);
    static X_Int32 GetFPositionenFertig(const Y_DorvFertigungsBeleg* beleg, IWorkSpace* workSpace);
    static X_Int32 GetFPositionenVerfuegbar(const Y_DorvFertigungsBeleg* beleg, IWorkSpace* workSpace);
    static X_Int32 GetFPositionenInProduktion(const Y_DorvFertigungsBeleg* beleg, IWorkSpace* workSpace);

    // No piece of the document is still available (a document without positions is finished).
    // False for a null argument or a failed count.
    static bool IsFBelegFertig(const Y_DorvFertigungsBeleg* beleg, IWorkSpace* workSpace);
    // Some available piece is assigned to an order. False for a null argument or a failed count.
    static bool IsFBelegInProduction(const Y_DorvFertigungsBeleg* beleg, IWorkSpace* workSpace);

protected:
    // The count a statement yields (0 for a sum over no position); unset when it failed (reported).
    static X_Int32 GetAnzFPositionen(const Y_SqlQuery& sql, IWorkSpace* workSpace);

private:
    // Runs a counting statement: false (reported) when the database gave no result; otherwise
    // count holds the pieces, 0 for a row without value.
    static bool Count(const Y_DorvFertigungsBeleg& beleg, const Y_SqlQuery& sql, IWorkSpace& workSpace, int sizeHint,
                      int& count);
};
