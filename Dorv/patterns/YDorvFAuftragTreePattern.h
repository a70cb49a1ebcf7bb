#pragma once
#include "Dorv/DorvExport.h"
#include "Dorv/model/YAtDorvAuftragStatus.h"
#include "Dorv/patterns/YDorvFAuftragSortBy.h"

// The query behind the order tree: the orders of a status, of a range of production starts, or
// both. The first range filled in after a reset holds until the next reset, so a day chosen below
// a week lists that day only. Knoten tells that the chosen item only groups others: the window
// then runs no query. It answers to the framework's class name; GetClassname gives its own.
//
// Archive form (version 1), after the framework part: the version byte, Knoten, the status key as a
// nullable text, the first and the last day as nullable dates. Whether a range was set is not kept.
class DORV_EXPORT Y_DorvFAuftragTreePattern : public ISqlSearchPattern,
                                              public Y_DorvFAuftragSortBy<Y_DorvFAuftragTreePattern> {
public:
    static constexpr std::uint8_t Version = 1;

    explicit Y_DorvFAuftragTreePattern(IDataBase* db);
    Y_DorvFAuftragTreePattern(const Y_DorvFAuftragTreePattern&) = default;
    Y_DorvFAuftragTreePattern& operator=(const Y_DorvFAuftragTreePattern&) = default;
    ~Y_DorvFAuftragTreePattern() override = default;

    Y_LStringW GetModulname() const override;
    Y_LStringW GetClassname() const { return "Y_DorvFAuftragTreePattern"; }
    // A grouping node without status and range; the name and the sort stay.
    void Reset() override;
    int GetArchiveSize() const override;
    bool StoreToArchive(Y_Archive& ar, Y_ArchiveInfo* info = nullptr) const override;
    bool LoadFromArchive(Y_Archive& ar, Y_ArchiveInfo* info = nullptr) override;
    std::unique_ptr<IStorable> CreateMuster() const override;
    bool EnumUsedTables(Y_String_List& tables) const override;
    bool CreateWhereForColumn(Y_LStringW& condition, Y_LStringW column) const override;
    // Sorted as the order lists sort in memory (letter case folded, then by id).
    bool CreateOrderPart(Y_LStringW& part) const override;

    // An order status key; the last one set counts.
    void SetFAuftragStatus(const Y_LStringW& key) { m_fAuftragStatus = key; }
    // The production starts of a week, or of one day: only while no range is set since the reset.
    void SetFertigungsKW(const Y_Date& first, const Y_Date& last);
    void SetFertigungsTag(const Y_Date& day) { SetFertigungsKW(day, day); }
    bool IstKnoten() const { return m_knoten; }
    void SetKnoten(bool knoten) { m_knoten = knoten; }

    const X_String& GetFAuftragStatus() const { return m_fAuftragStatus; }
    bool IsFertigungsBeginnAktiv() const { return m_fertigungsBeginnAktiv; }
    const X_Date& GetFertigungsBeginnVon() const { return m_fertigungsBeginnVon; }
    const X_Date& GetFertigungsBeginnBis() const { return m_fertigungsBeginnBis; }

protected:
    Y_DorvFAuftragTreePattern() = default;

private:
    bool m_knoten = true;
    X_String m_fAuftragStatus;
    bool m_fertigungsBeginnAktiv = false;
    X_Date m_fertigungsBeginnVon;
    X_Date m_fertigungsBeginnBis;
};
