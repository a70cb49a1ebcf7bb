#pragma once
#include <memory>

#include "Dorv/DorvExport.h"
#include "Dorv/frame/IDorvModulAktivierung.h"
#include "Dorv/model/YDorvEinstellungen.h"
#include "Dorv/settings/YDorvStammdatenZugriff.h"
#include "YCS32U.h"

class Y_Pac_Model_DorvEinstellungen;

// The module settings (row 32900 of DorvEinstellungen): the only way the component reads and
// writes them. The record is loaded once and the same record is handed to every caller; a database
// without the row gets it with its start values. Every successful store and every reload is
// announced to the callers ("aDorvEinstellungenChanged") and to the model's views.
//
// The use case keeps every record it hands out; callers never destroy one. A reload puts a new
// record in the cache, and a record handed out before keeps its values until the use case ends.
class DORV_EXPORT Y_Uc_DorvEinstellungen : public Y_Uc_Basis, public IDorvModulAktivierung {
    Y_DECLARE_USECASE(Y_Uc_DorvEinstellungen)
public:
    static constexpr const char* MsgChanged = "aDorvEinstellungenChanged";
    static constexpr int MinTreeAnzKw = 1;
    static constexpr int MaxTreeAnzKw = 52;

    explicit Y_Uc_DorvEinstellungen(IWorkSpace* workSpace);
    ~Y_Uc_DorvEinstellungen() override;
    Y_Uc_DorvEinstellungen(const Y_Uc_DorvEinstellungen&) = delete;
    Y_Uc_DorvEinstellungen& operator=(const Y_Uc_DorvEinstellungen&) = delete;
    static Y_Uc_Basis* Create(IWorkSpace* workSpace) { return new Y_Uc_DorvEinstellungen(workSpace); }

    bool Init();
    void Destroy();
    Y_Pac_Model_DorvEinstellungen* GetModel() const { return m_model.get(); }

    // The cached record, loaded or created on first demand; the caller goes on the notifier list.
    // Null only when the row can be neither read nor created (the next call tries again).
    Y_DorvEinstellungen* GibDorvEinstellungen(Y_Uc_Basis* caller);
    // Creates and stores row 32900 with its start values under the table lock; null on failure.
    Y_DorvEinstellungen* PrepaireDefaultDorvEinstellungen();
    // Stores the record in one transaction and announces it; false (no notice) when it is not
    // stored, and the record then holds what the database holds.
    bool SpeichereDorvEinstellungen(Y_DorvEinstellungen* record, const Y_DorvEinstellungen* backup = nullptr);
    // Reads the row again into a new cached record and announces it.
    bool AktualisiereDorvEinstellungen();

    bool IstModulDoNotCare() const override;
    bool ResetDoNotCare() override;

    bool LockDorvEinstellungen();
    bool UnlockDorvEinstellungen();

    // Every row of the settings table, whatever its class; the caller owns the list.
    std::unique_ptr<Y_DorvStammdatenListe> CreateObjectListe();

    // Import and export of a record. An import is taken over only when the record's key passes the
    // installation's key check; otherwise the record stays as it was.
    bool FromExchangeItem(const Y_ExchangeItem* item, Y_DorvEinstellungen* record, Y_ExchangeContainerInfo* info);
    bool ToExchangeItem(Y_ExchangeItem* item, const Y_DorvEinstellungen* record, Y_ExchangeContainerInfo* info) const;

    bool IsInValid() const override;
    Y_LStringW GetUseCaseName() const override { return StaticClassName(); }
    bool ReloadData() override { return true; }
    bool RefreshData() override { return true; }
    void Update(Y_Uc_Basis*, const Y_UcMsg&) override {}
    bool Start() override { return !IsInValid(); }
    bool CheckReferences(const IStorable*, Y_Error&) override { return true; }
    bool EnumPossibleReferencedClasses(Y_String_Array&) override { return true; }
    bool EnumOwnedTables(Y_DataContainerDefList& definitions) override;
    bool CreateSystemEntries() override;
    std::unique_ptr<Y_Uc_Basis> Clone() const override;

private:
    // A fresh record of row 32900, or null when the row is missing.
    std::unique_ptr<Y_DorvStammdaten> LoadDorvEinstellungen() const;
    void Announce();

    mutable Y_DorvStammdatenCache<Y_DorvEinstellungen> m_cache;
    std::unique_ptr<Y_Pac_Model_DorvEinstellungen> m_model;
};
