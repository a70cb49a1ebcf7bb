/*
 * Declares a use case that fills in the base class's hooks for one settings record: its row id,
 * how it is created and given start values, and the message for a change. Outside callers use the
 * typed getter, while the methods that load or create the record stay protected.
 */
#pragma once
#include "Dorv/model/YDorvFAufteilEinstellungen.h"
#include "Dorv/settings/YUcBelegAufteilEinstellungen.h"

// Enough for a pointer return type; the cast in GetModel needs the full type.
class Y_Pac_Model_FAufteilEinstellungen;

// The rule set by which the positions of sales orders are split over production orders (row 32911).
class DORV_EXPORT Y_Uc_FAufteilEinstellungen : public Y_Uc_BelegAufteilEinstellungen {
    Y_DECLARE_USECASE(Y_Uc_FAufteilEinstellungen)
public:
    static constexpr const char* MsgChanged = "aFAufteilEinstellungenChanged";

    explicit Y_Uc_FAufteilEinstellungen(IWorkSpace* workSpace);
    ~Y_Uc_FAufteilEinstellungen() override;
    static Y_Uc_Basis* Create(IWorkSpace* workSpace) { return new Y_Uc_FAufteilEinstellungen(workSpace); }

    bool Init();
    Y_DorvFAufteilEinstellungen* GibFAufteilEinstellungen(Y_Uc_Basis* caller);
    Y_Pac_Model_FAufteilEinstellungen* GetModel() const;

    Y_LStringW GetBelegArtForAufteilung() const override;
    Y_LStringW GetUseCaseName() const override { return StaticClassName(); }
    std::unique_ptr<Y_Uc_Basis> Clone() const override;

protected:
    std::unique_ptr<Y_DorvFAufteilEinstellungen> LoadFAufteilEinstellungen() const;
    Y_DorvFAufteilEinstellungen* CreateDefaultFAufteilEinstellungen();

    // CreateRecord builds its record with this same id, so a new record and this getter name one
    // row.
    Y_ID GetRecordYid() const override { return Y_DorvFAufteilEinstellungen::GetBasicYid(); }
    std::unique_ptr<Y_DorvAufteilEinstellungenBasis> CreateRecord() const override;
    void SetzeStartWerte(Y_DorvAufteilEinstellungenBasis& record) const override;
    const char* GetChangedMsg() const override { return MsgChanged; }
};
