#pragma once
#include <memory>

#include "Dorv/DorvExport.h"
#include "Dorv/frame/YUcDorvBasis.h"
#include "Dorv/model/YDorvAufteilEinstellungenBasis.h"
#include "Dorv/settings/YDorvStammdatenZugriff.h"
#include "YCAS32U.h"

class Y_Pac_Model_BelegAufteilEinstellungen;

// What the use cases of the two split rule sets (production orders, works orders) share: one row
// of DorvEinstellungen holding a rule set, loaded once and handed to every caller, created with its
// start values when missing, stored in one transaction and announced to the callers and the model's
// views. The use case keeps every record it hands out; a reload puts a new one in the cache.
class DORV_EXPORT Y_Uc_BelegAufteilEinstellungen : public Y_Uc_DorvBasis {
public:
    static constexpr const char* LockTableName = "DORVEINSTELLUNGEN";

    explicit Y_Uc_BelegAufteilEinstellungen(IWorkSpace* workSpace);
    ~Y_Uc_BelegAufteilEinstellungen() override;
    Y_Uc_BelegAufteilEinstellungen(const Y_Uc_BelegAufteilEinstellungen&) = delete;
    Y_Uc_BelegAufteilEinstellungen& operator=(const Y_Uc_BelegAufteilEinstellungen&) = delete;

    bool LockBelegAufteilEinstellungen();
    bool UnlockBelegAufteilEinstellungen();
    Y_Pac_Model_BelegAufteilEinstellungen* GetBaseModel() const { return m_model.get(); }

    // The number-range document kind of the split (its key text).
    virtual Y_LStringW GetBelegArtForAufteilung() const = 0;
    // The cached record takes a copy of the rule set, which is then stored and announced. False
    // without a cached record or when the store fails; the record then holds what is stored.
    virtual bool SpeichereBelegAufteilEinstellungen(const Y_BelegAufteilungsVorschrift& vorschrift);
    // Reads the row again into a new cached record (none when the row has gone) and announces it.
    virtual bool AktualisiereBelegAufteilEinstellungen();

    bool ReloadData() override { return true; }
    bool RefreshData() override { return true; }
    void Update(Y_Uc_Basis*, const Y_UcMsg&) override {}
    // Takes the record (loaded or created) and gives its rule set to the model.
    bool Start() override;
    bool EnumOwnedTables(Y_DataContainerDefList& definitions) override;
    // True when the row is there or could be created.
    bool CreateSystemEntries() override;

protected:
    bool IsInValid() const override;
    void Destroy();
    void SetModel(std::unique_ptr<Y_Pac_Model_BelegAufteilEinstellungen> model);
    // Registers the settings table with the workspace's database.
    void RegisterSettingsTable();

    // The record the subclass keeps: its row id, a new empty record of its class with that id, its
    // start values and its notice.
    virtual Y_ID GetRecordYid() const = 0;
    virtual std::unique_ptr<Y_DorvAufteilEinstellungenBasis> CreateRecord() const = 0;
    virtual void SetzeStartWerte(Y_DorvAufteilEinstellungenBasis& record) const = 0;
    virtual const char* GetChangedMsg() const = 0;

    // The cached record, loaded or created on first demand; the caller goes on the notifier list.
    Y_DorvAufteilEinstellungenBasis* GibRecord(Y_Uc_Basis* caller);
    // A fresh record of the row, or null when it is missing.
    std::unique_ptr<Y_DorvStammdaten> LoadRecord() const;
    // Creates and stores the row with its start values under the table lock; null on failure.
    Y_DorvAufteilEinstellungenBasis* CreateDefaultRecord();

private:
    void Announce();

    Y_DorvStammdatenCache<Y_DorvAufteilEinstellungenBasis> m_cache;
    std::unique_ptr<Y_Pac_Model_BelegAufteilEinstellungen> m_model;
};
