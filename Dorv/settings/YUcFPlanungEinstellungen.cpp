/*
 * Serves one settings record, identified by a fixed id, from a cache backed by the database. A
 * request loads the row when needed and falls back to inserting a default; storing or refreshing
 * ends in Announce, which tells the registered callers first and then the model. Locking, loading
 * and storing are delegated to the shared table access, and the exchange methods only guard their
 * arguments before the record converts itself.
 */
#include "Dorv/settings/YUcFPlanungEinstellungen.h"

#include "Dorv/settings/YPacModelFPlanungEinstellungen.h"
#include "YUI32U.h"

Y_Uc_FPlanungEinstellungen::Y_Uc_FPlanungEinstellungen(IWorkSpace* workSpace) : Y_Uc_Basis(workSpace) { Init(); }

Y_Uc_FPlanungEinstellungen::~Y_Uc_FPlanungEinstellungen() { Destroy(); }

std::unique_ptr<Y_Uc_Basis> Y_Uc_FPlanungEinstellungen::Clone() const
{
    return std::make_unique<Y_Uc_FPlanungEinstellungen>(GetWorkSpace());
}

bool Y_Uc_FPlanungEinstellungen::Init()
{
    // The model gets a pointer back to this use case, which owns it and releases it in Destroy.
    m_model = std::make_unique<Y_Pac_Model_FPlanungEinstellungen>(this);
    Y_DorvStammdatenZugriff::RegisterTable(GetWorkSpace());
    return true;
}

void Y_Uc_FPlanungEinstellungen::Destroy() { m_model.reset(); }

// After Destroy the model is gone, so the use case counts as invalid and Start returns false.
bool Y_Uc_FPlanungEinstellungen::IsInValid() const { return Y_Uc_Basis::IsInValid() || !m_model; }

bool Y_Uc_FPlanungEinstellungen::EnumOwnedTables(Y_DataContainerDefList& definitions)
{
    return Y_DorvStammdatenZugriff::EnumOwnedTables(definitions);
}

std::unique_ptr<Y_DorvStammdaten> Y_Uc_FPlanungEinstellungen::LoadFPlanungEinstellungen() const
{
    // The prototype carries only the workspace and the id that selects the row.
    Y_DorvFPlanungEinstellungen prototype(GetWorkSpace());
    prototype.SetYid(Y_DorvFPlanungEinstellungen::GetBasicYid());
    return Y_DorvStammdatenZugriff::Load(GetWorkSpace(), prototype);
}

// With a null caller, a filled cache answers without a database read. Otherwise the row is loaded,
// and a null result from Put leads to the default being created.
Y_DorvFPlanungEinstellungen* Y_Uc_FPlanungEinstellungen::GibFPlanungEinstellungen(Y_Uc_Basis* caller)
{
    // A caller that names itself gets the row as it is stored now.
    if ((m_cache.IsEmpty() || caller) && !m_cache.Put(LoadFPlanungEinstellungen())) PrepaireDefaultFPlanungEinstellungen();
    AddToNotifierList(caller);
    return m_cache.Get();
}

Y_DorvFPlanungEinstellungen* Y_Uc_FPlanungEinstellungen::PrepaireDefaultFPlanungEinstellungen()
{
    auto record = std::make_unique<Y_DorvFPlanungEinstellungen>(Y_DorvFPlanungEinstellungen::GetBasicYid(), GetWorkSpace());
    // The start values must be set before the insert, since the record is moved away there.
    record->SetzeFPlanungEinstellungenStartWerte();
    return m_cache.Put(
        Y_DorvStammdatenZugriff::InsertDefault(*this, Y_DorvStammdaten::GetLockTableName(), std::move(record)));
}

bool Y_Uc_FPlanungEinstellungen::SpeichereFPlanungEinstellungen(Y_DorvFPlanungEinstellungen* record)
{
    // The null test comes first because Store takes the record by reference.
    if (!record || !Y_DorvStammdatenZugriff::Store(GetWorkSpace(), *record)) return false;
    Announce();
    return true;
}

bool Y_Uc_FPlanungEinstellungen::AktualisiereFPlanungEinstellungen()
{
    // The cache is replaced before the notice goes out, so a listener that asks again meets the
    // new state.
    m_cache.Put(LoadFPlanungEinstellungen());
    Announce();
    return true;
}

void Y_Uc_FPlanungEinstellungen::Announce()
{
    InformNotifiers(Y_UcMsg(MsgChanged));
    if (m_model) m_model->SetChanged(MsgChanged);
}

bool Y_Uc_FPlanungEinstellungen::LockFPlanungEinstellungen()
{
    return Y_DorvStammdatenZugriff::Lock(*this, Y_DorvStammdaten::GetLockTableName());
}

bool Y_Uc_FPlanungEinstellungen::UnlockFPlanungEinstellungen()
{
    return Y_DorvStammdatenZugriff::Unlock(*this, Y_DorvStammdaten::GetLockTableName());
}

bool Y_Uc_FPlanungEinstellungen::CreateSystemEntries()
{
    // An existing row is left as it is, so repeated calls do not reset stored settings to the
    // start values.
    if (LoadFPlanungEinstellungen()) return true;
    return PrepaireDefaultFPlanungEinstellungen() != nullptr;
}

std::unique_ptr<Y_DorvFPlanungEinstellungenListe> Y_Uc_FPlanungEinstellungen::CreateObjectListe()
{
    IWorkSpace* ws = GetWorkSpace();
    if (!ws) return nullptr;
    Y_WaitIndicator wait(0);
    Y_DorvFPlanungEinstellungen prototype(Y_DorvFPlanungEinstellungen::GetBasicYid(), ws);
    std::unique_ptr<IStorableSequenz> found = ws->MultiFind(&prototype, 1, false);
    // Ownership is released only after the cast succeeds; on a mismatch the found sequence is
    // still freed by its own pointer.
    auto* list = dynamic_cast<Y_DorvFPlanungEinstellungenListe*>(found.get());
    if (!list) return nullptr;
    (void)found.release();
    return std::unique_ptr<Y_DorvFPlanungEinstellungenListe>(list);
}

bool Y_Uc_FPlanungEinstellungen::FromExchangeItem(const Y_ExchangeItem* item, Y_DorvFPlanungEinstellungen* record,
                                                  Y_ExchangeContainerInfo* info)
{
    // The tests run left to right, so neither pointer is used before it is checked; info is passed
    // on unchecked.
    return item && record && item->GetExchangeItemClass() && record->FromExchangeItem(item, info);
}

bool Y_Uc_FPlanungEinstellungen::ToExchangeItem(Y_ExchangeItem* item, const Y_DorvFPlanungEinstellungen* record,
                                                Y_ExchangeContainerInfo* info) const
{
    return item && record && item->GetExchangeItemClass() && record->ToExchangeItem(item, info);
}
