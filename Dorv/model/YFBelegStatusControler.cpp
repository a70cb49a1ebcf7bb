/*
 * Rates a production document by piece counts that the database sums up. A member pointer picks
 * the factory statement, StatementFor fills in the document's number and kind, Run executes it and
 * reports a failure, and PiecesOf turns the first row into a number. The status check reads its
 * three counts from one row, while the single getters and the yes/no questions run one statement
 * each. A failed count is kept apart from zero all the way up, as an unset value or as false.
 */
#include "Dorv/model/YFBelegStatusControler.h"

#include "Dorv/model/YDorvSqlCommandFactory.h"

#include <algorithm>
#include <cstdint>

namespace {

using Factory = Y_DorvSqlCommandFactory;
using Statement = Y_SqlQuery (Factory::*)(const Y_LStringW&, const Y_LStringW&) const;

// Callers check the workspace and the document for null before they come here. Taking the
// statement as a member pointer lets all counts share one path.
Y_SqlQuery StatementFor(const Y_DorvFertigungsBeleg& beleg, IWorkSpace* workSpace, Statement statement)
{
    return (Factory(workSpace).*statement)(beleg.GetBelegNr().Get(), beleg.GetBelegArt().Get());
}

// The pieces under the count alias of the first row. A sum over no position is NULL, and that is
// zero pieces, as is a result without row.
int PiecesOf(const Y_DynamicDataObjectSequence& rows, const Y_LStringW& alias = Factory::GetCountAlias())
{
    X_Int64 sum;
    if (rows.GetEstimatedAnzahl() != 0 && rows.GetAnzahl() > 0)
        if (const Y_DynamicDataObject* row = rows.GetElement(0)) row->GetInt64(alias, sum);
    if (sum.IsNull()) return 0;
    // The 64-bit sum is clamped, not cut off: 3,000,000,000 pieces become 2,147,483,647, where a
    // plain cast could turn negative and fail the tests for more than zero.
    return static_cast<int>(std::clamp<std::int64_t>(sum.Get(), INT32_MIN, INT32_MAX));
}

// The document may be null, as when GetAnzFPositionen runs a bare statement; the message then
// carries empty texts for kind and number.
void ReportCountFailure(const Y_DorvFertigungsBeleg* beleg)
{
    Y_Error error;
    error.AddTailErrKey("DORV_ERR_FBELEG_STATUS_COUNT",
                        {beleg ? beleg->GetBelegArtT() : Y_LStringW(), beleg ? beleg->GetBelegNr().Get() : Y_LStringW()});
    YGetActiveErrorHandler()->ReportError(error);
}

// Runs the statement; null (reported) when no statement could be built or the database failed.
std::unique_ptr<Y_DynamicDataObjectSequence> Run(const Y_DorvFertigungsBeleg* beleg, const Y_SqlQuery& sql,
                                                 IWorkSpace& workSpace, int sizeHint)
{
    std::unique_ptr<Y_DynamicDataObjectSequence> rows;
    // An empty statement is never sent; rows stays null and so takes the same reporting path as a
    // database failure.
    if (!sql.IsEmpty()) rows = workSpace.DynamicSQLFind(sql, sizeHint);
    if (!rows) ReportCountFailure(beleg);
    return rows;
}

X_Int32 CountOf(const Y_DorvFertigungsBeleg* beleg, IWorkSpace* workSpace, Statement statement)
{
    // A null argument gives an unset value without a report, whereas a failed count gives an unset
    // value that Run has reported.
    if (!beleg || !workSpace) return X_Int32();
    const std::unique_ptr<Y_DynamicDataObjectSequence> rows =
        Run(beleg, StatementFor(*beleg, workSpace, statement), *workSpace, 2);
    return rows ? X_Int32(PiecesOf(*rows)) : X_Int32();
}

}  // namespace

X_Int32 Y_FBelegStatusControler::GetAnzFPositionen(const Y_SqlQuery& sql, IWorkSpace* workSpace)
{
    if (!workSpace) return X_Int32();
    const std::unique_ptr<Y_DynamicDataObjectSequence> rows = Run(nullptr, sql, *workSpace, 2);
    return rows ? X_Int32(PiecesOf(*rows)) : X_Int32();
}

bool Y_FBelegStatusControler::Count(const Y_DorvFertigungsBeleg& beleg, const Y_SqlQuery& sql, IWorkSpace& workSpace,
                                    int sizeHint, int& count)
{
    const std::unique_ptr<Y_DynamicDataObjectSequence> rows = Run(&beleg, sql, workSpace, sizeHint);
    // On failure count is left as the caller set it, so the return value must be tested first.
    if (!rows) return false;
    count = PiecesOf(*rows);
    return true;
}

X_Int32 Y_FBelegStatusControler::GetFPositionenGesamt(const Y_DorvFertigungsBeleg* beleg, IWorkSpace* workSpace)
{
    return CountOf(beleg, workSpace, &Factory::GetFPositionenGesamt);
}

X_Int32 Y_FBelegStatusControler::GetFPositionenFertig(const Y_DorvFertigungsBeleg* beleg, IWorkSpace* workSpace)
{
    return CountOf(beleg, workSpace, &Factory::GetFPositionenFertig);
}

X_Int32 Y_FBelegStatusControler::GetFPositionenVerfuegbar(const Y_DorvFertigungsBeleg* beleg, IWorkSpace* workSpace)
{
    return CountOf(beleg, workSpace, &Factory::GetFPositionenVerfuegbar);
}

X_Int32 Y_FBelegStatusControler::GetFPositionenInProduktion(const Y_DorvFertigungsBeleg* beleg, IWorkSpace* workSpace)
{
    return CountOf(beleg, workSpace, &Factory::GetFPositionenInProduktion);
}

bool Y_FBelegStatusControler::CheckFBelegStatusChange(Y_DorvFertigungsBeleg* beleg, IWorkSpace* workSpace)
{
    bool counted = false;
    return CheckFBelegStatusChange(beleg, workSpace, counted);
}

bool Y_FBelegStatusControler::CheckFBelegStatusChange(Y_DorvFertigungsBeleg* beleg, IWorkSpace* workSpace,
                                                      bool& counted)
{
    // Cleared before the null check so that an early return never leaves the caller's old value
    // standing.
    counted = false;
    if (!beleg || !workSpace) return false;
    // Must be read before the setters below run, as the return value compares the state before
    // with the state after.
    const bool warFertig = beleg->GetFBelegStatus().IstFertig();
    // All three counts must be known before the status moves: a guess would turn the document
    // available or finished and send a wrong notice to the sales module. They are read together.
    const std::unique_ptr<Y_DynamicDataObjectSequence> rows =
        Run(beleg, StatementFor(*beleg, workSpace, &Factory::GetFPositionenStueckNachStatus), *workSpace, 2);
    if (!rows) return false;
    // The three aliases name columns of the same row, so the counts come from one result and
    // cannot disagree through a change between separate reads.
    const int verfuegbar = PiecesOf(*rows, Factory::AliasVerfuegbar);
    const int inProduktion = PiecesOf(*rows, Factory::AliasInProduktion);
    const int fertig = PiecesOf(*rows, Factory::AliasFertig);
    counted = true;

    // The available pieces include those in an order.
    const bool nochVerfuegbar = verfuegbar + inProduktion > 0;
    // The order of the tests matters, as finished pieces outrank those in production. With 3
    // finished and 2 available the document becomes TeilFertig, with 3 finished and none available
    // Fertig, and with none finished and 2 in production InProduktion.
    if (fertig > 0 && nochVerfuegbar) beleg->SetFBelegStatus_TeilFertig();
    else if (fertig > 0) beleg->SetFBelegStatus_Fertig();
    else if (inProduktion > 0) beleg->SetFBelegStatus_InProduktion();
    else beleg->SetFBelegStatus_Verfuegbar();
    // Only crossing the Fertig border counts: TeilFertig to Fertig gives true, while Verfuegbar to
    // InProduktion gives false although the status was set anew.
    return warFertig != beleg->GetFBelegStatus().IstFertig();
}

void Y_FBelegStatusControler::ReadStatusChangeAhead(const Y_LStringW& belegNr, const Y_LStringW& belegArt,
                                                    IWorkSpace* workSpace)
{
    if (!workSpace) return;
    // This has to stay the statement that CheckFBelegStatusChange runs, or the rows read ahead
    // would be of no use to it. An empty statement is passed over silently here.
    const Y_SqlQuery sql = Factory(workSpace).GetFPositionenStueckNachStatus(belegNr, belegArt);
    if (!sql.IsEmpty()) workSpace->ReadAhead(sql);
}

bool Y_FBelegStatusControler::IsFBelegFertig(const Y_DorvFertigungsBeleg* beleg, IWorkSpace* workSpace)
{
    if (!beleg || !workSpace) return false;
    int verfuegbar = 0;
    // The count is tested first, so a failed one gives false and the starting 0 is not mistaken
    // for a finished document.
    return Count(*beleg, StatementFor(*beleg, workSpace, &Factory::GetFPositionenVerfuegbar), *workSpace, 10, verfuegbar) &&
           verfuegbar <= 0;
}

bool Y_FBelegStatusControler::IsFBelegInProduction(const Y_DorvFertigungsBeleg* beleg, IWorkSpace* workSpace)
{
    if (!beleg || !workSpace) return false;
    int inProduktion = 0;
    return Count(*beleg, StatementFor(*beleg, workSpace, &Factory::GetFPositionenInProduktion), *workSpace, 10,
                 inProduktion) &&
           inProduktion > 0;
}
