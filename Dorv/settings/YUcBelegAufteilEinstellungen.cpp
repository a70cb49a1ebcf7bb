/*
 * Manages one settings record from first read to announcement and leaves its class, id and start
 * values to the subclass. GibRecord is the way in: the cache first, then the database, then a
 * newly created row. Storing works on the cached record, so GibRecord must have filled the cache
 * before. A successful store or a reload ends in Announce, which tells the notifiers and then the
 * model. The subclass has to call SetModel; without a model IsInValid stays true and Start
 * refuses.
 */
#include "Dorv/settings/YUcBelegAufteilEinstellungen.h"

#include "Dorv/settings/YPacModelBelegAufteilEinstellungen.h"

Y_Uc_BelegAufteilEinstellungen::Y_Uc_BelegAufteilEinstellungen(IWorkSpace* workSpace) : Y_Uc_DorvBasis(workSpace) {}

Y_Uc_BelegAufteilEinstellungen::~Y_Uc_BelegAufteilEinstellungen() { Destroy(); }

void Y_Uc_BelegAufteilEinstellungen::Destroy() { m_model.reset(); }

void Y_Uc_BelegAufteilEinstellungen::SetModel(std::unique_ptr<Y_Pac_Model_BelegAufteilEinstellungen> model)
{
    m_model = std::move(model);
}

void Y_Uc_BelegAufteilEinstellungen::RegisterSettingsTable()
{
    Y_DorvStammdatenZugriff::RegisterTable(GetWorkSpace());
}

bool Y_Uc_BelegAufteilEinstellungen::IsInValid() const { return Y_Uc_DorvBasis::IsInValid() || !m_model; }

bool Y_Uc_BelegAufteilEinstellungen::LockBelegAufteilEinstellungen()
{
    return Y_DorvStammdatenZugriff::Lock(*this, LockTableName);
}

bool Y_Uc_BelegAufteilEinstellungen::UnlockBelegAufteilEinstellungen()
{
    return Y_DorvStammdatenZugriff::Unlock(*this, LockTableName);
}

bool Y_Uc_BelegAufteilEinstellungen::EnumOwnedTables(Y_DataContainerDefList& definitions)
{
    return Y_DorvStammdatenZugriff::EnumOwnedTables(definitions);
}

std::unique_ptr<Y_DorvStammdaten> Y_Uc_BelegAufteilEinstellungen::LoadRecord() const
{
    // The empty record carries the class and row id into Load and is dropped afterwards.
    std::unique_ptr<Y_DorvAufteilEinstellungenBasis> prototype = CreateRecord();
    return prototype ? Y_DorvStammdatenZugriff::Load(GetWorkSpace(), *prototype) : nullptr;
}

Y_DorvAufteilEinstellungenBasis* Y_Uc_BelegAufteilEinstellungen::CreateDefaultRecord()
{
    std::unique_ptr<Y_DorvAufteilEinstellungenBasis> record = CreateRecord();
    if (!record) return nullptr;
    // The start values must be in place before InsertDefault, which takes the record over.
    SetzeStartWerte(*record);
    return m_cache.Put(Y_DorvStammdatenZugriff::InsertDefault(*this, LockTableName, std::move(record)));
}

Y_DorvAufteilEinstellungenBasis* Y_Uc_BelegAufteilEinstellungen::GibRecord(Y_Uc_Basis* caller)
{
    // A missing row makes Put give null, and that starts the creation. The result is read from the
    // cache at the end, so a failed creation comes out as null there.
    if (m_cache.IsEmpty() && !m_cache.Put(LoadRecord())) CreateDefaultRecord();
    AddToNotifierList(caller);
    return m_cache.Get();
}

bool Y_Uc_BelegAufteilEinstellungen::SpeichereBelegAufteilEinstellungen(const Y_BelegAufteilungsVorschrift& vorschrift)
{
    Y_DorvAufteilEinstellungenBasis* record = m_cache.Get();
    if (!record) return false;
    record->SetVorschrift(vorschrift);
    if (!Y_DorvStammdatenZugriff::Store(GetWorkSpace(), *record)) return false;
    Announce();
    return true;
}

bool Y_Uc_BelegAufteilEinstellungen::AktualisiereBelegAufteilEinstellungen()
{
    m_cache.Put(LoadRecord());
    Announce();
    return true;
}

void Y_Uc_BelegAufteilEinstellungen::Announce()
{
    InformNotifiers(Y_UcMsg(GetChangedMsg()));
    if (m_model) m_model->SetChanged(GetChangedMsg());
}

bool Y_Uc_BelegAufteilEinstellungen::Start()
{
    if (IsInValid()) return false;
    // IsInValid has ruled out a missing model, so m_model can be used below without a check.
    Y_DorvAufteilEinstellungenBasis* record = GibRecord(nullptr);
    return record && m_model->SetAufteilungsVorschrift(record->GetVorschrift());
}

bool Y_Uc_BelegAufteilEinstellungen::CreateSystemEntries()
{
    // Looks at the row without filling the cache; the loaded record is dropped at once.
    if (LoadRecord()) return true;
    return CreateDefaultRecord() != nullptr;
}
