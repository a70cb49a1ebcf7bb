/*
 * Keeps a detached copy of the settings record for a dialog and writes it back through the use
 * case. GetDorvEinstellungen must succeed before anything can be edited; the setters then change
 * only that copy, and SpeichereDorvEinstellungen checks it, transfers it into the use case's
 * record and has that stored. A successful save drops the copy, so further edits need a new
 * GetDorvEinstellungen. Locking and reloading go straight to the use case and leave the copy
 * alone.
 */
#include "Dorv/settings/YPacModelDorvEinstellungen.h"

#include "Dorv/settings/YUcDorvEinstellungen.h"

Y_Pac_Model_DorvEinstellungen::Y_Pac_Model_DorvEinstellungen(Y_Pac_Basis*, Y_Uc_DorvEinstellungen* useCase)
    : Y_YCSModel_Basis(useCase), m_useCase(useCase)
{
}

Y_Pac_Model_DorvEinstellungen::~Y_Pac_Model_DorvEinstellungen() = default;

bool Y_Pac_Model_DorvEinstellungen::GetDorvEinstellungen()
{
    Y_DorvEinstellungen* record = m_useCase ? m_useCase->GibDorvEinstellungen(nullptr) : nullptr;
    if (!record) return false;
    // A copy already held is replaced together with its unsaved edits; when no record was
    // available, the return above has left the old copy in place.
    m_copy = YDorvOwnedAs<Y_DorvEinstellungen>(Y_DorvStammdatenZugriff::CreateCopy(*record));
    return m_copy != nullptr;
}

bool Y_Pac_Model_DorvEinstellungen::SpeichereDorvEinstellungen(bool& restartHint)
{
    restartHint = false;
    Y_DorvEinstellungen* copy = Copy();
    Y_DorvEinstellungen* record = copy && m_useCase ? m_useCase->GibDorvEinstellungen(nullptr) : nullptr;
    if (!record || !CheckTreeAnzKw(*copy)) return false;
    // Must be asked before SaveData: afterwards the record holds the copy's values and no
    // difference would be left to find. The answer reaches the caller only after a successful
    // store, so restartHint stays false on each refusal.
    const bool hint = record->HasToShowRestartHint(copy);
    // The record's values before, in case the store is refused.
    std::unique_ptr<Y_DorvStammdaten> before = Y_DorvStammdatenZugriff::CreateCopy(*record);
    if (!copy->SaveData(record)) return false;
    if (!m_useCase->SpeichereDorvEinstellungen(record, dynamic_cast<const Y_DorvEinstellungen*>(before.get())))
        return false;
    m_copy.reset();
    restartHint = hint;
    return true;
}

bool Y_Pac_Model_DorvEinstellungen::LockDorvEinstellungen() { return m_useCase && m_useCase->LockDorvEinstellungen(); }

bool Y_Pac_Model_DorvEinstellungen::UnlockDorvEinstellungen() { return m_useCase && m_useCase->UnlockDorvEinstellungen(); }

bool Y_Pac_Model_DorvEinstellungen::ReloadData()
{
    if (m_useCase) m_useCase->ReloadData();
    return true;
}

bool Y_Pac_Model_DorvEinstellungen::RefreshData()
{
    if (m_useCase) m_useCase->RefreshData();
    return true;
}

std::unique_ptr<Y_Validator> Y_Pac_Model_DorvEinstellungen::CreateTreeAnzKwValidator() const
{
    return CreateIntegerValidator(Y_Uc_DorvEinstellungen::MinTreeAnzKw, Y_Uc_DorvEinstellungen::MaxTreeAnzKw);
}

bool Y_Pac_Model_DorvEinstellungen::CheckTreeAnzKw(const Y_DorvEinstellungen& copy) const
{
    std::unique_ptr<Y_Validator> validator = CreateTreeAnzKwValidator();
    // Without a validator the week counts pass unchecked.
    if (!validator) return true;
    // The first bad count ends the check: with 60 for AC and 0 for BC, only 60 is reported.
    for (int weeks : {copy.GetTreeAnzKwAC(), copy.GetTreeAnzKwBC()}) {
        Y_LStringW why;
        if (validator->Check(Y_LStringW::FromInt(weeks), why) == Y_Validator::Valid) continue;
        Y_Error error;
        error.AddTailErrKey(KeyTreeAnzKw, {Y_LStringW::FromInt(weeks)});
        error.AddTailDetailError(why);
        YGetActiveErrorHandler()->ReportError(error);
        return false;
    }
    return true;
}

Y_DorvEinstellungen* Y_Pac_Model_DorvEinstellungen::Copy() const
{
    // Reports an error when there is no copy, so it serves edits and saves; the getters test
    // m_copy themselves and stay silent.
    if (m_copy) return m_copy.get();
    Y_Error error;
    error.AddTailErrKey(KeyNoWorkingCopy);
    YGetActiveErrorHandler()->ReportError(error);
    return nullptr;
}

// ---- fields of the working copy ----

Y_LStringW Y_Pac_Model_DorvEinstellungen::GetBezeichnung() const { return m_copy ? m_copy->GetLangBezeichnung() : Y_LStringW(); }
Y_LStringW Y_Pac_Model_DorvEinstellungen::GetEinstellungKey() const { return m_copy ? m_copy->GetItemKey() : Y_LStringW(); }
bool Y_Pac_Model_DorvEinstellungen::IstModulDoNotCare() const { return m_copy && m_copy->IstModulDoNotCare(); }
Y_LStringW Y_Pac_Model_DorvEinstellungen::GetExtFertigungPfad() const { return m_copy ? m_copy->GetExtFertigungPfad() : Y_LStringW(); }
// Without a copy this answers 0, which lies outside the 1 to 52 that a save accepts.
int Y_Pac_Model_DorvEinstellungen::GetTreeAnzKwAC() const { return m_copy ? m_copy->GetTreeAnzKwAC() : 0; }
int Y_Pac_Model_DorvEinstellungen::GetTreeAnzKwBC() const { return m_copy ? m_copy->GetTreeAnzKwBC() : 0; }

bool Y_Pac_Model_DorvEinstellungen::SetBezeichnung(const Y_LStringW& text)
{
    return Edit([&](Y_DorvEinstellungen& c) { c.SetLangBezeichnung(text); });
}

bool Y_Pac_Model_DorvEinstellungen::SetEinstellungKey(const Y_LStringW& key)
{
    return Edit([&](Y_DorvEinstellungen& c) { c.SetItemKey(key); });
}

bool Y_Pac_Model_DorvEinstellungen::SetModulDoNotCare(bool doNotCare)
{
    return Edit([&](Y_DorvEinstellungen& c) { c.SetModulDoNotCare(doNotCare); });
}

bool Y_Pac_Model_DorvEinstellungen::SetExtFertigungPfad(const Y_LStringW& path)
{
    return Edit([&](Y_DorvEinstellungen& c) { c.SetExtFertigungPfad(path); });
}

// The range is not checked here but when the copy is saved.
bool Y_Pac_Model_DorvEinstellungen::SetTreeAnzKwAC(int weeks)
{
    return Edit([&](Y_DorvEinstellungen& c) { c.SetTreeAnzKwAC(weeks); });
}

bool Y_Pac_Model_DorvEinstellungen::SetTreeAnzKwBC(int weeks)
{
    return Edit([&](Y_DorvEinstellungen& c) { c.SetTreeAnzKwBC(weeks); });
}
