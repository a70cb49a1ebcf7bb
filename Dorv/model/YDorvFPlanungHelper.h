#pragma once
#include <memory>

#include "Dorv/DorvExport.h"
#include "Dorv/model/YDorvFPlanung.h"

class Y_DorvFertigungsPosition;

// One cell of a grid row, for one planning column; working data of the order editor, never stored.
class DORV_EXPORT Y_DorvFPlanungHelper_Col : public IObject {
    Y_DECLARE_CLASSNAME(Y_DorvFPlanungHelper_Col)
public:
    int GetAnzahlFenster() const { return m_anzahlFenster; }
    void SetAnzahlFenster(int const& v) { m_anzahlFenster = v; }
    int GetAnzahlEinheiten() const { return m_anzahlEinheiten; }
    void SetAnzahlEinheiten(int const& v) { m_anzahlEinheiten = v; }
    int GetFPAnzahlJeStueck() const { return m_fpAnzahlJeStueck; }
    void SetFPAnzahlJeStueck(int const& v) { m_fpAnzahlJeStueck = v; }
    bool HasKonfliktFAMenge() const { return m_konfliktFA; }
    void SetKonfliktFAMenge(bool v) { m_konfliktFA = v; }
    bool HasKonfliktTEMenge() const { return m_konfliktTE; }
    void SetKonfliktTEMenge(bool v) { m_konfliktTE = v; }
    bool HasKonfliktHIMenge() const { return m_konfliktHI; }
    void SetKonfliktHIMenge(bool v) { m_konfliktHI = v; }

private:
    int m_anzahlFenster = 0;
    int m_anzahlEinheiten = 0;
    bool m_konfliktFA = false;
    bool m_konfliktTE = false;
    bool m_konfliktHI = false;
    int m_fpAnzahlJeStueck = 0;
};

// One planned piece in an overload check.
class DORV_EXPORT Y_DorvFPlanungHelper_Item : public IObject {
    Y_DECLARE_CLASSNAME(Y_DorvFPlanungHelper_Item)
public:
    Y_DorvFPlanungHelper_Item() = default;
    Y_DorvFPlanungHelper_Item(int const& rowIdx, int const& fpAnzahlJeStueck)
        : m_rowIdx(rowIdx), m_fpAnzahlJeStueck(fpAnzahlJeStueck) {}

    int GetRowIdx() const { return m_rowIdx; }
    void SetRowIdx(int const& v) { m_rowIdx = v; }
    int GetFPAnzahlJeStueck() const { return m_fpAnzahlJeStueck; }
    void SetFPAnzahlJeStueck(int const& v) { m_fpAnzahlJeStueck = v; }
    bool GetKonflikt_Marker() const { return m_marker; }
    void SetKonflikt_Marker(bool v) { m_marker = v; }

private:
    int m_rowIdx = -1;
    int m_fpAnzahlJeStueck = 0;
    bool m_marker = false;
};

// The owning lists of the grid. Indexes outside the list give null.
template <class T>
class Y_DorvFPlanungHelperListe : public Y_PtrArray<T> {
public:
    int Anzahl() const { return this->GetSize(); }
    T* GetElementByIdx(int const& index) const { return this->GetAt(index); }
    // Each takes the element over; a null element is not added.
    void AddTail(std::unique_ptr<T> element) { this->Add(std::move(element)); }
    void InsertAfter(Y_ListPos position, std::unique_ptr<T> element) { this->InsertAt(position + 1, std::move(element)); }
    void InsertBefore(Y_ListPos position, std::unique_ptr<T> element) { this->InsertAt(position, std::move(element)); }
    // Takes the element out without deleting it; the caller owns it.
    std::unique_ptr<T> ExtractAliveAt(Y_ListPos position) { return this->DetachAt(position); }
};

class DORV_EXPORT Y_DorvFPlanungHelperColListe : public Y_DorvFPlanungHelperListe<Y_DorvFPlanungHelper_Col> {
    DORV_DECLARE_LIST_CLASSNAME(Y_DorvFPlanungHelperColListe)
};

class DORV_EXPORT Y_DorvFPlanungHelperItemListe : public Y_DorvFPlanungHelperListe<Y_DorvFPlanungHelper_Item> {
    DORV_DECLARE_LIST_CLASSNAME(Y_DorvFPlanungHelperItemListe)
};

// One row of an order's planning grid: how many pieces of a position it plans and, when a split
// made it, the rows it is linked to (parent and child, by row id; the no-entry id without link).
// Only these five values are stored; the position and the cells are attached for editing.
class DORV_EXPORT Y_DorvFPlanungHelper_Row : public IObject {
    Y_DECLARE_CLASSNAME(Y_DorvFPlanungHelper_Row)
public:
    // An empty row: the empty row id, no position, no links.
    Y_DorvFPlanungHelper_Row();
    // A row for the position with a new row id. Without a position the row plans nothing
    // (position id "no entry").
    Y_DorvFPlanungHelper_Row(const Y_DorvFertigungsPosition* position, int const& count);
    ~Y_DorvFPlanungHelper_Row() override = default;

    Y_ID GetYid() const { return m_id; }
    Y_ID GetKid() const { return m_id; }
    Y_ID GetIdFPosition() const { return m_idFPosition; }
    Y_ID GetIdSplitParent() const { return m_idSplitParent; }
    Y_ID GetIdSplitChild() const { return m_idSplitChild; }
    void SetIdSplitParent(Y_ID const& id) { m_idSplitParent = id; }
    void SetIdSplitChild(Y_ID const& id) { m_idSplitChild = id; }
    bool HasSplitParent() const { return m_idSplitParent.IsValid(); }
    bool HasSplitChild() const { return m_idSplitChild.IsValid(); }
    int GetFPAnzahl() const { return m_fpAnzahl; }
    void SetFPAnzahl(int const& count) { m_fpAnzahl = count; }

    const Y_DorvFertigungsPosition* GetFPosition() const { return m_position; }
    // Attaches the position (not owned) and takes its id; a null position changes nothing.
    void SetFPosition(const Y_DorvFertigungsPosition* position);

    int GetAnzahlCol() const { return m_cols.Anzahl(); }
    const Y_DorvFPlanungHelper_Col* GetPlanungCol(int const& index) const { return m_cols.GetAt(index); }
    Y_DorvFPlanungHelper_Col* GetPlanungColForChange(int const& index) { return m_cols.GetAt(index); }
    Y_DorvFPlanungHelper_Col* AddNewPlanungCol();
    // Room for n cells, when the row is to get that many.
    void ReservePlanungCols(int n) { m_cols.Reserve(n); }

    // The stored values only: no position, no cells. The caller owns the copy.
    std::unique_ptr<Y_DorvFPlanungHelper_Row> CreateCopy() const;

    // Archive (version 0): row id, position id, count, parent, child. A newer version is reported
    // and read in this layout; a short archive is reported, false, and changes nothing.
    bool StoreToArchive(Y_Archive& ar, Y_ArchiveInfo* info) const;
    bool LoadFromArchive(Y_Archive& ar, Y_ArchiveInfo* info);
    int GetArchiveSize(Y_ArchiveInfo* info) const;
    static constexpr int StoredSize = 5 + 4 * 8;

private:
    Y_ID m_id;
    Y_ID m_idFPosition = Y_YidFactory::GetYidKeinenEintrag();
    int m_fpAnzahl = 0;
    Y_ID m_idSplitParent = Y_YidFactory::GetYidKeinenEintrag();
    Y_ID m_idSplitChild = Y_YidFactory::GetYidKeinenEintrag();
    const Y_DorvFertigungsPosition* m_position = nullptr;   // not owned
    Y_DorvFPlanungHelperColListe m_cols;
};

// The planning rows of an order, in plan order.
class DORV_EXPORT Y_DorvFPlanungHelperRowListe : public Y_DorvFPlanungHelperListe<Y_DorvFPlanungHelper_Row> {
    DORV_DECLARE_LIST_CLASSNAME(Y_DorvFPlanungHelperRowListe)
public:
    Y_DorvFPlanungHelperRowListe() = default;

    // The first row with the row id; null when none has it.
    Y_DorvFPlanungHelper_Row* GetElementByYid(Y_ID const& id) const;
    Y_DorvFPlanungHelper_Row* GetElementByKid(Y_ID const& id) const { return GetElementByYid(id); }

    // Archive (version 0): row count, then the rows. The old rows are dropped first. An archive
    // that cannot be read whole (short, corrupt, or of a version above 1) is reported and leaves
    // the list empty: false.
    virtual bool StoreToArchive(Y_Archive& ar, Y_ArchiveInfo* info) const;
    virtual bool LoadFromArchive(Y_Archive& ar, Y_ArchiveInfo* info);
    int GetArchiveSize(Y_ArchiveInfo* info) const;
};
