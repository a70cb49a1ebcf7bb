#pragma once
#include <memory>

#include "Dorv/DorvExport.h"
#include "Dorv/model/YAtFPlanungsEinheiten.h"
#include "YAF32U.h"

// The naming members of the component's owning lists (the runtime list is no IObject).
#define DORV_DECLARE_LIST_CLASSNAME(Name)                                                 \
public:                                                                                   \
    static Y_LStringW StaticClassName() { return Y_LStringW(#Name); }                     \
    static const char* StaticClassString() { return #Name; }                              \
    static Y_LStringW StaticLowerClassName() { return StaticClassName().ToLower(); }      \
    virtual Y_LStringW ClassName() const { return StaticClassName(); }                    \
    virtual Y_LStringW LowerClassName() const { return StaticLowerClassName(); }

// One column of the planning grid: which positions it counts (a filter), in which unit, which
// entries of the positions' list-valued technical attributes (the enumeration filter, kept as
// match tokens), the quantities it allows and the colours in which overloads are shown.
class DORV_EXPORT Y_DorvFPlanung : public IObject {
    Y_DECLARE_CLASSNAME(Y_DorvFPlanung)
public:
    Y_DorvFPlanung() : Y_DorvFPlanung(Y_ID()) {}
    explicit Y_DorvFPlanung(Y_ID id);
    ~Y_DorvFPlanung() override = default;

    // Clears everything but the id and the colours; the unit becomes pieces per position.
    void SetEmpty();
    // Takes everything but the id from the source; a null source changes nothing.
    void CopyData(const Y_DorvFPlanung* source);
    // A new definition with the same id and content; the caller owns it.
    std::unique_ptr<Y_DorvFPlanung> CreateCopy() const;

    Y_ID GetYid() const { return m_id; }
    Y_ID GetKid() const { return m_id; }
    Y_LStringW GetKey() const { return m_key; }
    void SetKey(const Y_LStringW& key) { m_key = key; }
    Y_LStringW GetBezeichnung() const { return m_bezeichnung; }
    void SetBezeichnung(const Y_LStringW& text) { m_bezeichnung = text; }
    const Y_QueryObject& GetFilter() const { return m_filter; }
    Y_QueryObject& GetFilterForChange() { return m_filter; }

    // The unit by its display text, and its database key.
    Y_LStringW GetPlanungsEinheit() const { return m_einheit.GetT(); }
    void SetPlanungsEinheit(const Y_LStringW& text) { m_einheit.SetT(text); }
    // 0 when the unit is none of the table.
    int GetPEinheitBDKey() const { return m_einheit.GetDBKey().Get(); }
    const Y_AtFPlanungsEinheiten& GetPlanungsEinheitValue() const { return m_einheit; }
    // Appends the display texts of all units in table order.
    bool GetPlanungsEinheitenListe(Y_String_Array& list) const;

    // Terms separated by ";", each an entry name with an optional "*" at its start or end.
    Y_LStringW GetAufzaehlungFilter() const { return m_aufzFilter; }
    // Stores the filter; a non-empty filter rebuilds the match tokens ("|" name "#", an open end
    // where the term has a "*"). An empty one leaves the tokens as they are.
    void SetAufzaehlungFilter(const Y_LStringW& text);
    Y_String_Array& GetAufzFilterListe() { return m_aufzFilterListe; }
    const Y_String_Array& GetAufzFilterListe() const { return m_aufzFilterListe; }

    // Below 1 (FA) or 0 and below (TE, part quantity, HI): no limit.
    int GetMaxFAMenge() const { return m_maxFAMenge; }
    void SetMaxFAMenge(const int& v) { m_maxFAMenge = v; }
    int GetMaxTEMenge() const { return m_maxTEMenge; }
    void SetMaxTEMenge(const int& v) { m_maxTEMenge = v; }
    int GetTeilMenge() const { return m_teilMenge; }
    void SetTeilMenge(const int& v) { m_teilMenge = v; }
    int GetMaxHIMenge() const { return m_maxHIMenge; }
    void SetMaxHIMenge(const int& v) { m_maxHIMenge = v; }

    const Y_RGBA_Value& GetRGB_FarbeFAMenge() const { return m_farbeFA; }
    const Y_RGBA_Value& GetRGB_FarbeTEMenge() const { return m_farbeTE; }
    const Y_RGBA_Value& GetRGB_FarbeHIMenge() const { return m_farbeHI; }
    void SetRGB_FarbeFAMenge(const Y_RGBA_Value& c) { m_farbeFA = c; }
    void SetRGB_FarbeTEMenge(const Y_RGBA_Value& c) { m_farbeTE = c; }
    void SetRGB_FarbeHIMenge(const Y_RGBA_Value& c) { m_farbeHI = c; }

    // Archive (version 2; version 1 has no tokens). A version outside 1..2 is reported and read
    // on in the nearest layout. A short or corrupt archive is reported, false, and changes nothing.
    bool StoreToArchive(Y_Archive& ar, Y_ArchiveInfo* info) const;
    bool LoadFromArchive(Y_Archive& ar, Y_ArchiveInfo* info);
    int ArchiveSize(Y_ArchiveInfo* info) const;

    // Exchange form (version 1) into a class item, without the id; the colours and tokens travel
    // in the blob "farben".
    bool ToExchangeItem(Y_ExchangeItem* item, Y_ExchangeContainerInfo* info) const;
    bool FromExchangeItem(const Y_ExchangeItem* item, Y_ExchangeContainerInfo* info);

    // The token of one term of an enumeration filter.
    static Y_LStringW ParseAufzaehlFilter(const Y_LStringW& term);

private:
    void BuildAufzaehlungFilterListe();

    Y_ID m_id;
    Y_LStringW m_key;
    Y_LStringW m_bezeichnung;
    Y_QueryObject m_filter;
    Y_AtFPlanungsEinheiten m_einheit;
    Y_LStringW m_aufzFilter;
    Y_String_Array m_aufzFilterListe;
    int m_maxFAMenge = 0;
    int m_maxTEMenge = 0;
    int m_teilMenge = 0;
    int m_maxHIMenge = 0;
    Y_RGBA_Value m_farbeFA;
    Y_RGBA_Value m_farbeTE;
    Y_RGBA_Value m_farbeHI;
};

// The planning columns in their order; cell i of every grid row belongs to definition i. Owns
// its definitions.
class DORV_EXPORT Y_DorvFPlanungListe : public Y_PtrArray<Y_DorvFPlanung> {
    DORV_DECLARE_LIST_CLASSNAME(Y_DorvFPlanungListe)
public:
    Y_DorvFPlanungListe() = default;

    int Anzahl() const { return GetSize(); }
    Y_DorvFPlanung* GetElementByIdx(int const& index) const { return GetAt(index); }
    // Takes the definition over; a null one is not added.
    void AddTail(std::unique_ptr<Y_DorvFPlanung> def) { Add(std::move(def)); }

    // A new definition with a new id, not added; the caller owns it.
    std::unique_ptr<Y_DorvFPlanung> CreateFPlanung() const;
    // Copies of every definition, ids kept; the caller owns the list.
    std::unique_ptr<Y_DorvFPlanungListe> CreateCopy() const;
    // The first definition with the id and its position; null and -1 when none has it.
    Y_DorvFPlanung* pFindKey(Y_ID const& id, Y_ListPos& position) const;
    virtual void SwapElements(int first, int second) { Swap(first, second); }

    // Archive (version 1): count, then the definitions. The old definitions are dropped first. A
    // version other than 1 is reported and read on; a short archive is reported and false, with
    // the definitions read before it kept.
    virtual int ArchiveSize(Y_ArchiveInfo* info) const;
    virtual bool StoreToArchive(Y_Archive& ar, Y_ArchiveInfo* info) const;
    virtual bool LoadFromArchive(Y_Archive& ar, Y_ArchiveInfo* info);

    // A sequence "fplanungliste" of class items "fplanung" in the given class item.
    bool ToExchangeItem(Y_ExchangeItem* item, Y_ExchangeContainerInfo* info) const;
    // Definitions read from an item get new ids. Those read before a failure stay.
    bool FromExchangeItem(const Y_ExchangeItem* item, Y_ExchangeContainerInfo* info);
};
