#pragma once
#include "Dorv/DorvExport.h"
#include "YCS32U.h"

class Y_DorvFertigungsAuftrag;

// The checks of a production-order number: a valid key, and no other order holding it. The checks
// are static; the use case is registered only so that the uniqueness check finds a workspace.
//
// The error argument: null shows the messages through the active error handler; otherwise they are
// appended to it and nothing is shown.
class DORV_EXPORT Y_Uc_DorvFAuftragValidieren : public Y_Uc_Basis {
    Y_DECLARE_USECASE(Y_Uc_DorvFAuftragValidieren)
public:
    static constexpr int KeyLength = 8;
    static constexpr int SearchSize = 50;
    static constexpr const char* KeyInvalid = "DORV_MELDUNG_KEYISINVALID";
    static constexpr const char* KeyNotUnique = "DORV_MELDUNG_FAUFTRAGNRISNOTUNIQUE";
    static constexpr const char* KeySearchFailed = "DORV_MELDUNG_FAUFTRAGNR_SUCHE_FEHLER";
    static constexpr const char* DetailEmpty = "FAuftrag-No. is empty !";

    explicit Y_Uc_DorvFAuftragValidieren(IWorkSpace* workSpace);
    static Y_Uc_Basis* Create(IWorkSpace* workSpace) { return new Y_Uc_DorvFAuftragValidieren(workSpace); }

    bool Init() { return true; }

    Y_LStringW GetUseCaseName() const override { return StaticClassName(); }
    bool Stop() override { return true; }
    std::unique_ptr<Y_Uc_Basis> Clone() const override;

    static bool IsValidFAuftragNr(const Y_LStringW& number, Y_Error* error);
    // No order other than the one of the id has the number; Y_ID(0) makes every holder a clash. A
    // search that cannot be run is an error, never "unique". Searches the workspace of the registered
    // use case; false without a message when it is not registered.
    static bool IsUniqueFAuftragNr(const Y_LStringW& number, const Y_ID& fAuftragId, Y_Error* error);
    // The same in the given workspace. Called inside the transaction that stores the order, the
    // writing transaction holds the database, so no other workstation can store the number between
    // the check and the insert.
    // IsUniqueFAuftragNr's search, ahead (see IWorkSpace::ReadAhead).
    static void ReadAheadFAuftragNr(IWorkSpace* workSpace, const Y_LStringW& number);
    static bool IsUniqueFAuftragNr(IWorkSpace* workSpace, const Y_LStringW& number, const Y_ID& fAuftragId,
                                   Y_Error* error);
    // Validity first; an invalid number is never searched for.
    static bool IsUniqueAndValidFAuftragNr(const Y_LStringW& number, const Y_ID& fAuftragId, Y_Error* error);
    // Whether the number is free, held by another order, or could not be searched for; the clashes
    // and a failed search are added to the error.
    static Y_NKreisBelegung SearchFAuftragNr(IWorkSpace* workSpace, const Y_LStringW& number,
                                             const Y_ID& fAuftragId, Y_Error& error);

    static bool IsValidFAuftrag(const Y_DorvFertigungsAuftrag& auftrag);
    static bool IsValidNewFAuftrag(const Y_DorvFertigungsAuftrag& auftrag);
    static bool IsValidImportFAuftrag(const Y_DorvFertigungsAuftrag& auftrag);

protected:
    static bool IsValidFAuftragData(const Y_DorvFertigungsAuftrag& auftrag, Y_Error* error);
};
