/*
 * Implements the rows of an order's planning grid: creating and copying them, finding one by its
 * id, and writing them to an archive. A list writes its own version and count and then lets each
 * row write itself, and loading runs the same path backwards. Rows refer to each other by row id,
 * not by pointer, so the links survive copying and storing.
 */
#include "Dorv/model/YDorvFPlanungHelper.h"

#include "Dorv/model/YDorvFertigungsPosition.h"

Y_DorvFPlanungHelper_Row::Y_DorvFPlanungHelper_Row() = default;

Y_DorvFPlanungHelper_Row::Y_DorvFPlanungHelper_Row(const Y_DorvFertigungsPosition* position, int const& count)
    : m_id(Y_YidFactory::GetNewYid()), m_fpAnzahl(count)
{
    SetFPosition(position);
}

void Y_DorvFPlanungHelper_Row::SetFPosition(const Y_DorvFertigungsPosition* position)
{
    if (!position) return;
    m_position = position;
    m_idFPosition = position->GetYid().Get();
}

Y_DorvFPlanungHelper_Col* Y_DorvFPlanungHelper_Row::AddNewPlanungCol()
{
    auto col = std::make_unique<Y_DorvFPlanungHelper_Col>();
    Y_DorvFPlanungHelper_Col* p = col.get();
    m_cols.AddTail(std::move(col));
    return p;
}

std::unique_ptr<Y_DorvFPlanungHelper_Row> Y_DorvFPlanungHelper_Row::CreateCopy() const
{
    // Starts from the empty constructor because the other one draws a new row id. Keeping the old
    // id lets split links in a copied list still find their partner.
    auto copy = std::make_unique<Y_DorvFPlanungHelper_Row>();
    copy->m_id = m_id;
    copy->m_idFPosition = m_idFPosition;
    copy->m_fpAnzahl = m_fpAnzahl;
    copy->m_idSplitParent = m_idSplitParent;
    copy->m_idSplitChild = m_idSplitChild;
    return copy;
}

int Y_DorvFPlanungHelper_Row::GetArchiveSize(Y_ArchiveInfo*) const { return StoredSize; }

bool Y_DorvFPlanungHelper_Row::StoreToArchive(Y_Archive& ar, Y_ArchiveInfo*) const
{
    // One version byte, a 4-byte count and four 8-byte ids make 1 + 4 + 32 = 37 bytes, which is
    // StoredSize. A new field must be added there as well.
    ar.StoreUByte(0);
    ar.StoreId(m_id);
    ar.StoreId(m_idFPosition);
    ar.StoreInt32(m_fpAnzahl);
    ar.StoreId(m_idSplitParent);
    ar.StoreId(m_idSplitChild);
    return true;
}

bool Y_DorvFPlanungHelper_Row::LoadFromArchive(Y_Archive& ar, Y_ArchiveInfo*)
{
    std::uint8_t version = 0;
    // Everything is read into locals first, so an archive that ends early leaves the row as it
    // was.
    Y_ID id, position, parent, child;
    std::int32_t count = 0;
    if (!ar.LoadUByte(version)) {
        Y_Archive::ReportLoadError(ClassName(), __FILE__, __LINE__);
        return false;
    }
    if (version > 0) Y_Archive::VersionError(ClassName(), __FILE__, __LINE__, version, 0, 0);
    if (!(ar.LoadId(id) && ar.LoadId(position) && ar.LoadInt32(count) && ar.LoadId(parent) && ar.LoadId(child))) {
        Y_Archive::ReportLoadError(ClassName(), __FILE__, __LINE__);
        return false;
    }
    m_id = id;
    m_idFPosition = position;
    m_fpAnzahl = count;
    m_idSplitParent = parent;
    m_idSplitChild = child;
    return true;
}

Y_DorvFPlanungHelper_Row* Y_DorvFPlanungHelperRowListe::GetElementByYid(Y_ID const& id) const
{
    for (const auto& row : *this)
        if (row && row->GetYid() == id) return row.get();
    return nullptr;
}

int Y_DorvFPlanungHelperRowListe::GetArchiveSize(Y_ArchiveInfo* info) const
{
    // The 5 is the version byte plus the 4-byte row count. Two rows therefore need 5 + 2 * 37 = 79
    // bytes.
    int size = 5;
    for (const auto& row : *this) size += row->GetArchiveSize(info);
    return size;
}

bool Y_DorvFPlanungHelperRowListe::StoreToArchive(Y_Archive& ar, Y_ArchiveInfo* info) const
{
    ar.StoreUByte(0);
    ar.StoreInt32(Anzahl());
    for (const auto& row : *this) row->StoreToArchive(ar, info);
    return true;
}

bool Y_DorvFPlanungHelperRowListe::LoadFromArchive(Y_Archive& ar, Y_ArchiveInfo* info)
{
    RemoveAll();
    // Versions 0 and 1 share one layout. A newer one is not guessed at: rows read in the wrong
    // layout would plan pieces of positions that do not exist.
    std::uint8_t version = 0;
    // Stricter than the row, which reports a newer version and reads on: here loading stops and
    // the list stays empty.
    if (!ar.LoadVersionInRange(version, ClassName(), __FILE__, __LINE__, 0, 1)) return false;
    std::int32_t count = 0;
    if (!ar.LoadCount(count, Y_DorvFPlanungHelper_Row::StoredSize)) {
        Y_Archive::ReportLoadError(ClassName(), __FILE__, __LINE__);
        return false;
    }
    for (std::int32_t i = 0; i < count; ++i) {
        auto row = std::make_unique<Y_DorvFPlanungHelper_Row>();
        if (!row->LoadFromArchive(ar, info)) {
            // Half a plan is no plan: the rows read so far go as well.
            RemoveAll();
            return false;
        }
        AddTail(std::move(row));
    }
    return true;
}
