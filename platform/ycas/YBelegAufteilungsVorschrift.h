#pragma once
#include <vector>

#include "ycas/YAufteilungsRegel.h"

// A split rule set: the ordered rules by which the positions of a document are split over several
// orders, and the number range the orders draw their numbers from. The number range is kept as a
// reference only (its id and key text); the counter-reset flag says whether a split run starts the
// range's counter anew. Rules are addressed by their id, which is unique within the set.
class Y_BelegAufteilungsVorschrift : public IExportable {
    Y_DECLARE_CLASSNAME(Y_BelegAufteilungsVorschrift)
public:
    using const_iterator = std::vector<Y_AufteilungsRegel>::const_iterator;

    Y_BelegAufteilungsVorschrift() = default;

    const Y_LStringW& GetKey() const { return m_key; }
    void SetKey(const Y_LStringW& key) { m_key = key; }
    const Y_LStringW& GetBezeichnung() const { return m_bezeichnung; }
    void SetBezeichnung(const Y_LStringW& text) { m_bezeichnung = text; }

    Y_ID GetNummernkreisID() const { return m_nummernkreisId; }
    void SetNummernkreisID(Y_ID id) { m_nummernkreisId = id; }
    const Y_LStringW& GetKeyNummernKreis() const { return m_keyNummernKreis; }
    void SetKeyNummernKreis(const Y_LStringW& key) { m_keyNummernKreis = key; }
    // True when the set names a number range of its own (else the orders are numbered by their kind).
    bool HasNummernKreis() const { return m_nummernkreisId.IsValid(); }
    bool GetZaehlerReset() const { return m_zaehlerReset; }
    void SetZaehlerReset(bool reset) { m_zaehlerReset = reset; }

    int GetCountRegeln() const { return static_cast<int>(m_regeln.size()); }
    const_iterator begin() const { return m_regeln.begin(); }
    const_iterator end() const { return m_regeln.end(); }
    const Y_AufteilungsRegel* GetRegelAt(int index) const;
    // The rule with that id, or null.
    const Y_AufteilungsRegel* GetAufteilungsRegel(Y_ID id) const;
    Y_AufteilungsRegel* GetAufteilungsRegel(Y_ID id);

    // Appends a copy of the rule. A rule without id gets a new one. False when the id is taken.
    bool InsertAufteilungsRegel(const Y_AufteilungsRegel& regel);
    // Replaces the rule of the same id by a copy; false when there is none.
    bool UpdateAufteilungsRegel(const Y_AufteilungsRegel& regel);
    bool DeleteAufteilungsRegel(Y_ID id);
    // Exchanges two rules; false when an index is out of range.
    bool SwapElements(int first, int second);
    void RemoveAllRegeln() { m_regeln.clear(); }

    // Archive form: [UByte version 1][key][description][number-range id][number-range key]
    // [bool counter reset][Int32 count][rules]. A version outside 1 to 1 is reported and refused; a
    // short or corrupt archive fails the load. Either way the set is left unchanged.
    bool StoreToArchive(Y_Archive& ar, Y_ArchiveInfo* info = nullptr) const override;
    bool LoadFromArchive(Y_Archive& ar, Y_ArchiveInfo* info = nullptr) override;
    int ArchiveSize(Y_ArchiveInfo* info = nullptr) const override;
    int GetArchiveSize() const override { return ArchiveSize(nullptr); }
    // Exchange form, written into the given class item beside what its owner writes there: a
    // version entry under the lower-case class name, "aufteilung_key", "aufteilung_bezeichnung",
    // "nummernkreis_id", "nummernkreis_key", "zaehler_reset" and a sequence "aufteilungsregeln" of
    // "aufteilungsregel" items. Reading is all or nothing.
    bool ToExchangeItem(Y_ExchangeItem* item, Y_ExchangeContainerInfo* info = nullptr) const override;
    bool FromExchangeItem(const Y_ExchangeItem* item, Y_ExchangeContainerInfo* info = nullptr) override;

    friend bool operator==(const Y_BelegAufteilungsVorschrift& a, const Y_BelegAufteilungsVorschrift& b)
    {
        return a.m_key == b.m_key && a.m_bezeichnung == b.m_bezeichnung && a.m_nummernkreisId == b.m_nummernkreisId &&
               a.m_keyNummernKreis == b.m_keyNummernKreis && a.m_zaehlerReset == b.m_zaehlerReset &&
               a.m_regeln == b.m_regeln;
    }

private:
    int IndexOf(Y_ID id) const;
    // Gives rules without id a new one; false when two rules share an id.
    static bool AdoptIds(std::vector<Y_AufteilungsRegel>& regeln);

    Y_LStringW m_key;
    Y_LStringW m_bezeichnung;
    Y_ID m_nummernkreisId;
    Y_LStringW m_keyNummernKreis;
    bool m_zaehlerReset = false;
    std::vector<Y_AufteilungsRegel> m_regeln;
};
