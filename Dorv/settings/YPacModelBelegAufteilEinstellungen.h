#pragma once
#include "Dorv/DorvExport.h"
#include "Dorv/frame/YPacModelDorvBasis.h"
#include "YCAS32U.h"

class Y_Uc_BelegAufteilEinstellungen;

// The dialog model of a split rule set: it edits a working copy of the rule set (its rules, their
// order, the number range and the counter-reset flag) and hands it to the use case for saving.
// Rules are checked before they enter the copy: every field their filter, grouping and sort name
// must be a field of the objects the rules split.
class DORV_EXPORT Y_Pac_Model_BelegAufteilEinstellungen : public Y_Pac_Model_DorvBasis {
    Y_DECLARE_CLASSNAME(Y_Pac_Model_BelegAufteilEinstellungen)
public:
    static constexpr const char* KeyUnknownField = "DORV_ERR_AUFTEILUNGSREGEL_FELD";

    explicit Y_Pac_Model_BelegAufteilEinstellungen(Y_Uc_BelegAufteilEinstellungen* useCase);
    ~Y_Pac_Model_BelegAufteilEinstellungen() override;

    // The fields of the objects that the rules filter, group and sort.
    virtual const Y_FieldContainerDef* GetFieldContainerDefAufteilung() const = 0;

    bool SetAufteilungsVorschrift(const Y_BelegAufteilungsVorschrift& vorschrift);
    const Y_BelegAufteilungsVorschrift& GetAufteilungsVorschrift() const { return m_vorschrift; }

    void GetAufteilungsRegelDisplayables(Y_ListViewColumnDefArray& columns) const;
    bool GetAufteilungsRegelListe(Y_ListItemList& list) const;
    int GetCountAufteilungsRegeln() const { return m_vorschrift.GetCountRegeln(); }
    const Y_AufteilungsRegel* GetAufteilungsRegel(const Y_ID& id) const { return m_vorschrift.GetAufteilungsRegel(id); }
    Y_AufteilungsRegel* GetAufteilungsRegel(const Y_ID& id) { return m_vorschrift.GetAufteilungsRegel(id); }

    // Each takes a copy of the rule; false (reported) for a rule that names a field the objects do
    // not have, and whatever the rule set answers otherwise.
    bool InsertAufteilungsRegel(const Y_AufteilungsRegel& regel);
    bool UpdateAufteilungsRegel(const Y_AufteilungsRegel& regel);
    bool DeleteAufteilungsRegel(const Y_ID& id);
    // Swap the rule at the index with its neighbour; false (nothing moved) when there is none or the
    // index names no rule. The index is not changed.
    bool MoveUpAufteilungsRegel(int& index);
    bool MoveDownAufteilungsRegel(int& index);

    Y_ID GetNummernkreisID() const { return m_vorschrift.GetNummernkreisID(); }
    void SetNummernkreisID(const Y_ID& id) { m_vorschrift.SetNummernkreisID(id); }
    bool GetZaehlerReset() const { return m_vorschrift.GetZaehlerReset(); }
    void SetZaehlerReset(bool reset) { m_vorschrift.SetZaehlerReset(reset); }
    // The number ranges of the split's document kind, headed by the entry for the order kind's own
    // numbers (id 0); false without use case or when the ranges cannot be read.
    bool GetNummernkreisListe(Y_ListItemList& list) const;

    // Hands the working copy to the use case for storing.
    bool SaveBelegAufteilEinstellungen();
    bool ReloadData() { return true; }
    bool RefreshData() { return true; }

    // False (reported) when the rule names a field that GetFieldContainerDefAufteilung lacks, or an
    // empty one.
    bool CheckAufteilungsRegel(const Y_AufteilungsRegel& regel) const;

protected:
    Y_Uc_BelegAufteilEinstellungen* GetUc() const { return m_uc; }

private:
    Y_Uc_BelegAufteilEinstellungen* m_uc;   // not owned
    Y_BelegAufteilungsVorschrift m_vorschrift;
};

// The production split's model: its rules work on production positions.
class DORV_EXPORT Y_Pac_Model_FAufteilEinstellungen : public Y_Pac_Model_BelegAufteilEinstellungen {
    Y_DECLARE_CLASSNAME(Y_Pac_Model_FAufteilEinstellungen)
public:
    using Y_Pac_Model_BelegAufteilEinstellungen::Y_Pac_Model_BelegAufteilEinstellungen;
    const Y_FieldContainerDef* GetFieldContainerDefAufteilung() const override { return GetFieldContainerDefFertPos(); }
};

// The works-order split's model: its rules work on works-order positions.
class DORV_EXPORT Y_Pac_Model_BaAufteilEinstellungen : public Y_Pac_Model_BelegAufteilEinstellungen {
    Y_DECLARE_CLASSNAME(Y_Pac_Model_BaAufteilEinstellungen)
public:
    using Y_Pac_Model_BelegAufteilEinstellungen::Y_Pac_Model_BelegAufteilEinstellungen;
    const Y_FieldContainerDef* GetFieldContainerDefAufteilung() const override { return GetFieldContainerDefBaPos(); }
};
