#pragma once
#include "Dorv/DorvExport.h"
#include "Dorv/model/YAtDorvBelegStatus.h"
#include "Dorv/patterns/YDorvBelegSortBy.h"

// The query behind the document tree: the documents of one status. Knoten tells that the chosen
// item only groups others: the window then runs no query. It answers to the framework's class name;
// GetClassname gives its own.
//
// Archive form (version 1), after the framework part: the version byte, Knoten, the status key as a
// nullable text. It serves copying; tree patterns are not saved.
class DORV_EXPORT Y_DorvBelegTreePattern : public ISqlSearchPattern, public Y_DorvBelegSortBy<Y_DorvBelegTreePattern> {
public:
    static constexpr std::uint8_t Version = 1;

    explicit Y_DorvBelegTreePattern(IDataBase* db);
    Y_DorvBelegTreePattern(const Y_DorvBelegTreePattern&) = default;
    Y_DorvBelegTreePattern& operator=(const Y_DorvBelegTreePattern&) = default;
    ~Y_DorvBelegTreePattern() override = default;

    Y_LStringW GetModulname() const override;
    Y_LStringW GetClassname() const { return "Y_DorvBelegTreePattern"; }
    // A grouping node without a status; the name and the sort stay.
    void Reset() override;
    int GetArchiveSize() const override;
    bool StoreToArchive(Y_Archive& ar, Y_ArchiveInfo* info = nullptr) const override;
    bool LoadFromArchive(Y_Archive& ar, Y_ArchiveInfo* info = nullptr) override;
    std::unique_ptr<IStorable> CreateMuster() const override;
    bool EnumUsedTables(Y_String_List& tables) const override;
    bool CreateWhereForColumn(Y_LStringW& condition, Y_LStringW column) const override;

    // A document status key.
    void SetBelegStatus(const Y_LStringW& key) { m_belegStatus = key; }
    const X_String& GetBelegStatus() const { return m_belegStatus; }
    bool IstKnoten() const { return m_knoten; }
    void SetKnoten(bool knoten) { m_knoten = knoten; }

protected:
    Y_DorvBelegTreePattern() = default;

private:
    bool m_knoten = true;
    X_String m_belegStatus;
};
