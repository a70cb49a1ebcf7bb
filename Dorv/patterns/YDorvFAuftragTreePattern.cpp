/*
 * Holds what the chosen tree item asks for and turns it into at most two conditions, one on the
 * order status and one on the production start. Tree items write into the pattern through its
 * setters, and a Reset has to come before the next choice because a range already set blocks later
 * ones.
 */
#include "Dorv/patterns/YDorvFAuftragTreePattern.h"

namespace {
constexpr const char* SourceFile = "Dorv/patterns/YDorvFAuftragTreePattern.cpp";
using Auftrag = Y_DorvFertigungsAuftrag;
}  // namespace

// Needs no Reset: the member initialisers already make a grouping node without an active range. A
// change to one of the two places belongs in the other as well.
Y_DorvFAuftragTreePattern::Y_DorvFAuftragTreePattern(IDataBase* db) : ISqlSearchPattern(db) {}

Y_LStringW Y_DorvFAuftragTreePattern::GetModulname() const { return DorvPattern::ModulName; }

void Y_DorvFAuftragTreePattern::Reset()
{
    m_knoten = true;
    m_fAuftragStatus.SetNull();
    m_fertigungsBeginnAktiv = false;
    m_fertigungsBeginnVon.SetNull();
    m_fertigungsBeginnBis.SetNull();
}

// A day D is stored as D to D and raises the flag; a call for its week after that returns before
// it touches the dates.
void Y_DorvFAuftragTreePattern::SetFertigungsKW(const Y_Date& first, const Y_Date& last)
{
    if (m_fertigungsBeginnAktiv) return;
    m_fertigungsBeginnAktiv = true;
    m_fertigungsBeginnVon.Set(first);
    m_fertigungsBeginnBis.Set(last);
}

int Y_DorvFAuftragTreePattern::GetArchiveSize() const
{
    // The 2 counts the version byte and the Knoten flag.
    return ISqlSearchPattern::GetArchiveSize() + 2 + m_fAuftragStatus.GetArchiveSize() +
           m_fertigungsBeginnVon.GetArchiveSize() + m_fertigungsBeginnBis.GetArchiveSize();
}

bool Y_DorvFAuftragTreePattern::StoreToArchive(Y_Archive& ar, Y_ArchiveInfo* info) const
{
    ISqlSearchPattern::StoreToArchive(ar, info);
    ar.StoreUByte(Version);
    ar.StoreBool(m_knoten);
    m_fAuftragStatus.StoreToArchive(ar, info);
    m_fertigungsBeginnVon.StoreToArchive(ar, info);
    m_fertigungsBeginnBis.StoreToArchive(ar, info);
    return true;
}

bool Y_DorvFAuftragTreePattern::LoadFromArchive(Y_Archive& ar, Y_ArchiveInfo* info)
{
    if (!ISqlSearchPattern::LoadFromArchive(ar, info)) return false;
    std::uint8_t version = 0;
    if (!ar.LoadUByte(version)) return false;
    // The error names the framework's class because this pattern declares no class name of its
    // own.
    if (version != Version)
        Y_Archive::VersionError(ISqlSearchPattern::StaticClassString(), SourceFile, __LINE__, version, 1, Version);
    return ar.LoadBool(m_knoten) && m_fAuftragStatus.LoadFromArchive(ar, info) &&
           m_fertigungsBeginnVon.LoadFromArchive(ar, info) && m_fertigungsBeginnBis.LoadFromArchive(ar, info);
}

std::unique_ptr<IStorable> Y_DorvFAuftragTreePattern::CreateMuster() const { return std::make_unique<Auftrag>(); }

bool Y_DorvFAuftragTreePattern::EnumUsedTables(Y_String_List& tables) const
{
    tables.Add(Auftrag::GetLockTableName());
    return true;
}

// Knoten is not looked at here, so the caller has to check it before running a query. The status
// is kept as a text key but compared as a number, hence the translation to the database key.
bool Y_DorvFAuftragTreePattern::CreateWhereForColumn(Y_LStringW& condition, Y_LStringW column) const
{
    if (column == Auftrag::GetColNameAuftragStatus()) {
        if (m_fAuftragStatus.IsNull()) return false;
        return DorvPattern::NumberCondition(*this, condition, column, Y_AtDorvAuftragStatus::EnumValueToDBKey(m_fAuftragStatus));
    }
    if (column == Auftrag::GetColNameFertigungsBeginn()) {
        if (!m_fertigungsBeginnAktiv) return false;
        return DorvPattern::RangeCondition(*this, condition, column, m_fertigungsBeginnVon, m_fertigungsBeginnBis);
    }
    return false;
}

bool Y_DorvFAuftragTreePattern::CreateOrderPart(Y_LStringW& part) const
{
    return DorvPattern::OrderPartAsInMemory(*this, part, Auftrag::GetColNameID());
}
