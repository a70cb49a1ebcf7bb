/*
 * Keeps the module settings in one cached record that callers share, and covers reading, creating,
 * storing, import and export. GibDorvEinstellungen fills the cache on demand, while
 * AktualisiereDorvEinstellungen, IstModulDoNotCare and ResetDoNotCare read the row afresh and
 * replace the cached record. A successful store or AktualisiereDorvEinstellungen ends in Announce.
 * ResetDoNotCare shows the order of calls for a change: read, lock, set, store, unlock.
 */
#include "Dorv/settings/YUcDorvEinstellungen.h"

#include "Dorv/settings/YPacModelDorvEinstellungen.h"
#include "YUI32U.h"

Y_Uc_DorvEinstellungen::Y_Uc_DorvEinstellungen(IWorkSpace* workSpace) : Y_Uc_Basis(workSpace) { Init(); }

Y_Uc_DorvEinstellungen::~Y_Uc_DorvEinstellungen() { Destroy(); }

std::unique_ptr<Y_Uc_Basis> Y_Uc_DorvEinstellungen::Clone() const
{
    return std::make_unique<Y_Uc_DorvEinstellungen>(GetWorkSpace());
}

bool Y_Uc_DorvEinstellungen::Init()
{
    // The model gets a pointer to this use case, so the destructor resets it before the object
    // goes.
    m_model = std::make_unique<Y_Pac_Model_DorvEinstellungen>(nullptr, this);
    Y_DorvStammdatenZugriff::RegisterTable(GetWorkSpace());
    return true;
}

void Y_Uc_DorvEinstellungen::Destroy() { m_model.reset(); }

bool Y_Uc_DorvEinstellungen::IsInValid() const { return Y_Uc_Basis::IsInValid() || !m_model; }

bool Y_Uc_DorvEinstellungen::EnumOwnedTables(Y_DataContainerDefList& definitions)
{
    return Y_DorvStammdatenZugriff::EnumOwnedTables(definitions);
}

std::unique_ptr<Y_DorvStammdaten> Y_Uc_DorvEinstellungen::LoadDorvEinstellungen() const
{
    Y_DorvEinstellungen prototype(GetWorkSpace());
    prototype.SetYid(Y_DorvEinstellungen::GetBasicYid());
    return Y_DorvStammdatenZugriff::Load(GetWorkSpace(), prototype);
}

Y_DorvEinstellungen* Y_Uc_DorvEinstellungen::GibDorvEinstellungen(Y_Uc_Basis* caller)
{
    // Three sources in turn: the cached record, the row, a new row with start values. Put gives
    // null for a missing row, which is what starts the creation.
    if (m_cache.IsEmpty() && !m_cache.Put(LoadDorvEinstellungen())) PrepaireDefaultDorvEinstellungen();
    AddToNotifierList(caller);
    return m_cache.Get();
}

Y_DorvEinstellungen* Y_Uc_DorvEinstellungen::PrepaireDefaultDorvEinstellungen()
{
    auto record = std::make_unique<Y_DorvEinstellungen>(Y_DorvEinstellungen::GetBasicYid(), GetWorkSpace());
    record->SetzeDorvEinstellungenStartWerte();
    std::unique_ptr<Y_DorvStammdaten> stored =
        Y_DorvStammdatenZugriff::InsertDefault(*this, Y_DorvStammdaten::GetLockTableName(), std::move(record));
    if (!stored) return nullptr;
    return m_cache.Put(std::move(stored));
}

bool Y_Uc_DorvEinstellungen::SpeichereDorvEinstellungen(Y_DorvEinstellungen* record, const Y_DorvEinstellungen* backup)
{
    // A null record and a failed store both return before Announce, so listeners hear of stored
    // values only.
    if (!record || !Y_DorvStammdatenZugriff::Store(GetWorkSpace(), *record, backup)) return false;
    Announce();
    return true;
}

bool Y_Uc_DorvEinstellungen::AktualisiereDorvEinstellungen()
{
    m_cache.Put(LoadDorvEinstellungen());
    Announce();
    return true;
}

void Y_Uc_DorvEinstellungen::Announce()
{
    InformNotifiers(Y_UcMsg(MsgChanged));
    if (m_model) m_model->SetChanged(MsgChanged);
}

bool Y_Uc_DorvEinstellungen::IstModulDoNotCare() const
{
    // The row is read on each call, so a change made elsewhere in the database is seen. The cache
    // is mutable because this const method replaces its record. Without a row the answer is false,
    // and no row is created.
    const Y_DorvEinstellungen* record = m_cache.Put(LoadDorvEinstellungen());
    return record && record->IstModulDoNotCare();
}

bool Y_Uc_DorvEinstellungen::ResetDoNotCare()
{
    Y_DorvEinstellungen* record = m_cache.Put(LoadDorvEinstellungen());
    if (!record || !LockDorvEinstellungen()) return false;
    record->SetModulDoNotCare(false);
    // The result is kept so that the unlock runs whether or not the store worked.
    const bool stored = SpeichereDorvEinstellungen(record);
    UnlockDorvEinstellungen();
    return stored;
}

bool Y_Uc_DorvEinstellungen::LockDorvEinstellungen()
{
    return Y_DorvStammdatenZugriff::Lock(*this, Y_DorvStammdaten::GetLockTableName());
}

bool Y_Uc_DorvEinstellungen::UnlockDorvEinstellungen()
{
    return Y_DorvStammdatenZugriff::Unlock(*this, Y_DorvStammdaten::GetLockTableName());
}

bool Y_Uc_DorvEinstellungen::CreateSystemEntries()
{
    // The row is only looked at here; the cache is filled on first demand.
    if (LoadDorvEinstellungen()) return true;
    return PrepaireDefaultDorvEinstellungen() != nullptr;
}

std::unique_ptr<Y_DorvStammdatenListe> Y_Uc_DorvEinstellungen::CreateObjectListe()
{
    IWorkSpace* ws = GetWorkSpace();
    if (!ws) return nullptr;
    Y_WaitIndicator wait(0);
    Y_DorvStammdaten prototype(ws);
    std::unique_ptr<IStorableSequenz> found = ws->MultiFind(&prototype, 10, false);
    // The cast comes before the release: if the sequence is of another class, found still owns it
    // and frees it on return. On success the ownership moves to the returned pointer.
    auto* list = dynamic_cast<Y_DorvStammdatenListe*>(found.get());
    if (!list) return nullptr;
    (void)found.release();
    return std::unique_ptr<Y_DorvStammdatenListe>(list);
}

bool Y_Uc_DorvEinstellungen::FromExchangeItem(const Y_ExchangeItem* item, Y_DorvEinstellungen* record,
                                              Y_ExchangeContainerInfo* info)
{
    if (!item || !record || !item->GetExchangeItemClass()) return false;
    // Read into a copy first: the record takes the import only when its key passes.
    Y_DorvEinstellungen imported(record->GetYid().Get(), record->GetWorkSpace());
    if (!imported.FromExchangeItem(item, info)) return false;
    // Without a validator the key check falls away and the import goes on. The item is then read a
    // second time, now into the real record, which was untouched until then.
    if (std::unique_ptr<Y_Validator> validator = CreateKeyValidator(Y_DorvStammdaten::GetKeyLength()))
        if (!Y_ImportErrorHelper::CheckIsValidPrimaryKey(imported, *validator)) return false;
    return record->FromExchangeItem(item, info);
}

bool Y_Uc_DorvEinstellungen::ToExchangeItem(Y_ExchangeItem* item, const Y_DorvEinstellungen* record,
                                            Y_ExchangeContainerInfo* info) const
{
    if (!item || !record || !item->GetExchangeItemClass()) return false;
    return record->ToExchangeItem(item, info);
}
