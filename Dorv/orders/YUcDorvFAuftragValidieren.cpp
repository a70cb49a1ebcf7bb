/*
 * Decides whether a production-order number may be used: it must be a well-formed key, and no
 * other order may hold it. Every check that can report gathers its messages first and hands them
 * over once, on failure, so nested checks give one report instead of several. Uniqueness rests on
 * SearchFAuftragNr, which tells a free number from a taken one and from a search that failed.
 * Callers either pass their own workspace or let the registered use case supply one. The checks
 * that take a whole order look at its number but do not search for duplicates.
 */
#include "Dorv/orders/YUcDorvFAuftragValidieren.h"

#include "Dorv/model/YDorvFertigungsAuftrag.h"

namespace {

// Shows the gathered messages, or hands them on to the caller's collector.
void Deliver(Y_Error& gathered, Y_Error* error)
{
    if (error)
        error->AddTailError(gathered);
    else
        gathered.HandleErrors();
}

}  // namespace

Y_Uc_DorvFAuftragValidieren::Y_Uc_DorvFAuftragValidieren(IWorkSpace* workSpace) : Y_Uc_Basis(workSpace) {}

std::unique_ptr<Y_Uc_Basis> Y_Uc_DorvFAuftragValidieren::Clone() const
{
    return std::make_unique<Y_Uc_DorvFAuftragValidieren>(GetWorkSpace());
}

// A string refused by IsValidKeyString is reported with the fixed detail text; any other goes to
// the validator for KeyLength, whose own detail is passed on. On success the caller's error is
// left untouched.
bool Y_Uc_DorvFAuftragValidieren::IsValidFAuftragNr(const Y_LStringW& number, Y_Error* error)
{
    Y_Error gathered;
    gathered.SetSammelModus(true);
    bool valid = true;
    if (!Y_Uc_Basis::IsValidKeyString(number)) {
        gathered.AddTailErrKey(KeyInvalid);
        gathered.AddTailDetailError(DetailEmpty);
        valid = false;
    } else if (auto validator = Y_Uc_Basis::CreateKeyValidator(KeyLength)) {
        Y_LStringW detail;
        if (validator->Check(number, detail) != Y_Validator::Valid) {
            gathered.AddTailErrKey(KeyInvalid);
            gathered.AddTailDetailError(detail);
            valid = false;
        }
    }
    if (!valid) Deliver(gathered, error);
    return valid;
}

// The order with the given id may hold the number itself: if only order 7 has it, the answer is
// Frei for id 7 and Belegt for id 8. This lets an existing order be checked against its own
// number.
Y_NKreisBelegung Y_Uc_DorvFAuftragValidieren::SearchFAuftragNr(IWorkSpace* workSpace, const Y_LStringW& number,
                                                                const Y_ID& fAuftragId, Y_Error& error)
{
    if (!workSpace) {
        error.AddTailErrKey(KeySearchFailed, {number});
        return Y_NKreisBelegung::Fehler;
    }
    Y_DorvFertigungsAuftrag prototype(number);
    std::unique_ptr<IStorableSequenz> found = workSpace->MultiFind(&prototype, SearchSize, false);
    // No sequence at all means the search failed. An empty sequence is a valid result: the loop
    // does not run and the number is free.
    if (!found) {
        error.AddTailErrKey(KeySearchFailed, {number});
        return Y_NKreisBelegung::Fehler;
    }
    bool clash = false;
    for (int i = 0; i < found->GetAnzahl(); ++i) {
        const IStorable* other = found->GetElement(i);
        // A found order without an id cannot be shown to be the caller's own, so it counts as a
        // clash. Each clash adds its own message; two other holders give two.
        if (!other || (!other->GetYid().IsNull() && other->GetYid().Get() == fAuftragId)) continue;
        error.AddTailErrKey(KeyNotUnique, {number});
        clash = true;
    }
    return clash ? Y_NKreisBelegung::Belegt : Y_NKreisBelegung::Frei;
}

// The prototype must be built like the one in SearchFAuftragNr, or the read-ahead would prepare a
// different search. A missing workspace is passed over silently here; the check itself reports it.
void Y_Uc_DorvFAuftragValidieren::ReadAheadFAuftragNr(IWorkSpace* workSpace, const Y_LStringW& number)
{
    if (!workSpace) return;
    const Y_DorvFertigungsAuftrag prototype(number);
    workSpace->ReadAhead(&prototype, nullptr);
}

bool Y_Uc_DorvFAuftragValidieren::IsUniqueFAuftragNr(IWorkSpace* workSpace, const Y_LStringW& number,
                                                     const Y_ID& fAuftragId, Y_Error* error)
{
    Y_Error gathered;
    gathered.SetSammelModus(true);
    // Taken and failed both give false; only the gathered message tells them apart.
    if (SearchFAuftragNr(workSpace, number, fAuftragId, gathered) == Y_NKreisBelegung::Frei) return true;
    Deliver(gathered, error);
    return false;
}

bool Y_Uc_DorvFAuftragValidieren::IsUniqueFAuftragNr(const Y_LStringW& number, const Y_ID& fAuftragId,
                                                     Y_Error* error)
{
    Y_Uc_Basis* self = YGetUcServer()->GetUseCase(StaticClassName());
    if (!self) return false;
    return IsUniqueFAuftragNr(self->GetWorkSpace(), number, fAuftragId, error);
}

bool Y_Uc_DorvFAuftragValidieren::IsUniqueAndValidFAuftragNr(const Y_LStringW& number, const Y_ID& fAuftragId,
                                                             Y_Error* error)
{
    Y_Error gathered;
    gathered.SetSammelModus(true);
    // Both checks write into gathered, so neither shows anything itself, and the caller gets the
    // messages through a single Deliver.
    if (IsValidFAuftragNr(number, &gathered) && IsUniqueFAuftragNr(number, fAuftragId, &gathered)) return true;
    Deliver(gathered, error);
    return false;
}

// Passing null means a bad number is shown at once, so callers need not report it again.
bool Y_Uc_DorvFAuftragValidieren::IsValidFAuftrag(const Y_DorvFertigungsAuftrag& auftrag)
{
    return IsValidFAuftragNr(auftrag.GetFAuftragNr(), nullptr);
}

bool Y_Uc_DorvFAuftragValidieren::IsValidNewFAuftrag(const Y_DorvFertigungsAuftrag& auftrag)
{
    return IsValidFAuftrag(auftrag);
}

bool Y_Uc_DorvFAuftragValidieren::IsValidImportFAuftrag(const Y_DorvFertigungsAuftrag& auftrag)
{
    Y_Error gathered;
    gathered.SetSammelModus(true);
    // The data check runs only when the number is valid. Both write into gathered, which is shown
    // once below.
    const bool valid = IsValidFAuftragNr(auftrag.GetFAuftragNr(), &gathered) && IsValidFAuftragData(auftrag, &gathered);
    if (!valid) gathered.HandleErrors();
    return valid;
}

bool Y_Uc_DorvFAuftragValidieren::IsValidFAuftragData(const Y_DorvFertigungsAuftrag& /*auftrag*/, Y_Error* /*error*/)
{
    return true;
}
