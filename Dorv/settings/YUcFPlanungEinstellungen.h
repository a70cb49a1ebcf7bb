#pragma once
#include <memory>

#include "Dorv/DorvExport.h"
#include "Dorv/model/YDorvFPlanungEinstellungen.h"
#include "Dorv/settings/YDorvStammdatenZugriff.h"
#include "YCS32U.h"

class Y_Pac_Model_FPlanungEinstellungen;

// The planning columns of the planning grid (row 32912 of DorvEinstellungen): loaded, created with
// its start values when missing, stored in one transaction and announced
// ("aFPlanungEinstellungenChanged") to the callers and the list model's views. A caller that names
// itself always gets a freshly loaded record. The use case keeps every record it hands out.
class DORV_EXPORT Y_Uc_FPlanungEinstellungen : public Y_Uc_Basis {
    Y_DECLARE_USECASE(Y_Uc_FPlanungEinstellungen)
public:
    static constexpr const char* MsgChanged = "aFPlanungEinstellungenChanged";

    explicit Y_Uc_FPlanungEinstellungen(IWorkSpace* workSpace);
    ~Y_Uc_FPlanungEinstellungen() override;
    Y_Uc_FPlanungEinstellungen(const Y_Uc_FPlanungEinstellungen&) = delete;
    Y_Uc_FPlanungEinstellungen& operator=(const Y_Uc_FPlanungEinstellungen&) = delete;
    static Y_Uc_Basis* Create(IWorkSpace* workSpace) { return new Y_Uc_FPlanungEinstellungen(workSpace); }

    bool Init();
    void Destroy();
    Y_Pac_Model_FPlanungEinstellungen* GetModel() const { return m_model.get(); }

    Y_DorvFPlanungEinstellungen* GibFPlanungEinstellungen(Y_Uc_Basis* caller);
    Y_DorvFPlanungEinstellungen* PrepaireDefaultFPlanungEinstellungen();
    // False (no notice) when it is not stored; the record then holds what the database holds.
    bool SpeichereFPlanungEinstellungen(Y_DorvFPlanungEinstellungen* record);
    bool AktualisiereFPlanungEinstellungen();
    bool LockFPlanungEinstellungen();
    bool UnlockFPlanungEinstellungen();
    // The planning-column rows of the settings table; the caller owns the list.
    std::unique_ptr<Y_DorvFPlanungEinstellungenListe> CreateObjectListe();
    bool FromExchangeItem(const Y_ExchangeItem* item, Y_DorvFPlanungEinstellungen* record, Y_ExchangeContainerInfo* info);
    bool ToExchangeItem(Y_ExchangeItem* item, const Y_DorvFPlanungEinstellungen* record,
                        Y_ExchangeContainerInfo* info) const;

    bool IsInValid() const override;
    Y_LStringW GetUseCaseName() const override { return StaticClassName(); }
    bool ReloadData() override { return true; }
    bool RefreshData() override { return true; }
    void Update(Y_Uc_Basis*, const Y_UcMsg&) override {}
    bool Start() override { return !IsInValid(); }
    bool Stop() override { return true; }
    bool CheckReferences(const IStorable*, Y_Error&) override { return true; }
    bool EnumPossibleReferencedClasses(Y_String_Array&) override { return true; }
    bool EnumOwnedTables(Y_DataContainerDefList& definitions) override;
    bool CreateSystemEntries() override;
    std::unique_ptr<Y_Uc_Basis> Clone() const override;

private:
    std::unique_ptr<Y_DorvStammdaten> LoadFPlanungEinstellungen() const;
    void Announce();

    Y_DorvStammdatenCache<Y_DorvFPlanungEinstellungen> m_cache;
    std::unique_ptr<Y_Pac_Model_FPlanungEinstellungen> m_model;
};
