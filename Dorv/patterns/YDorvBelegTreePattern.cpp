/*
 * Selects documents for the document tree by status alone. A tree item puts its status into the
 * pattern, and CreateWhereForColumn makes the single condition from it. The archive carries the
 * node flag and the status behind the framework part.
 */
#include "Dorv/patterns/YDorvBelegTreePattern.h"

namespace {
constexpr const char* SourceFile = "Dorv/patterns/YDorvBelegTreePattern.cpp";
using Beleg = Y_DorvFertigungsBeleg;
}  // namespace

Y_DorvBelegTreePattern::Y_DorvBelegTreePattern(IDataBase* db) : ISqlSearchPattern(db) {}

Y_LStringW Y_DorvBelegTreePattern::GetModulname() const { return DorvPattern::ModulName; }

void Y_DorvBelegTreePattern::Reset()
{
    m_knoten = true;
    m_belegStatus.SetNull();
}

// The 2 covers the version byte and the node flag.
int Y_DorvBelegTreePattern::GetArchiveSize() const { return ISqlSearchPattern::GetArchiveSize() + 2 + m_belegStatus.GetArchiveSize(); }

bool Y_DorvBelegTreePattern::StoreToArchive(Y_Archive& ar, Y_ArchiveInfo* info) const
{
    ISqlSearchPattern::StoreToArchive(ar, info);
    ar.StoreUByte(Version);
    ar.StoreBool(m_knoten);
    m_belegStatus.StoreToArchive(ar, info);
    return true;
}

bool Y_DorvBelegTreePattern::LoadFromArchive(Y_Archive& ar, Y_ArchiveInfo* info)
{
    if (!ISqlSearchPattern::LoadFromArchive(ar, info)) return false;
    std::uint8_t version = 0;
    if (!ar.LoadUByte(version)) return false;
    // Only the current version is accepted, so raising Version needs a branch here if older
    // archives are to stay readable.
    if (version != Version)
        Y_Archive::VersionError(ISqlSearchPattern::StaticClassString(), SourceFile, __LINE__, version, 1, Version);
    // The status is read only if the flag was, since it starts right after it.
    return ar.LoadBool(m_knoten) && m_belegStatus.LoadFromArchive(ar, info);
}

std::unique_ptr<IStorable> Y_DorvBelegTreePattern::CreateMuster() const { return std::make_unique<Beleg>(); }

bool Y_DorvBelegTreePattern::EnumUsedTables(Y_String_List& tables) const
{
    tables.Add(Beleg::GetLockTableName());
    return true;
}

bool Y_DorvBelegTreePattern::CreateWhereForColumn(Y_LStringW& condition, Y_LStringW column) const
{
    // A null status gives no condition, so documents of every status match.
    if (column != Beleg::GetColNameFBelegStatus() || m_belegStatus.IsNull()) return false;
    return DorvPattern::NumberCondition(*this, condition, column, Y_AtDorvBelegStatus::EnumValueToDBKey(m_belegStatus));
}
