#pragma once
#include <memory>

#include "Dorv/DorvExport.h"
#include "Dorv/frame/YUcDorvBasis.h"
#include "Dorv/model/YDorvFertigungsPosition.h"

class Y_DorvFPositionQueryPattern;
class Y_Pac_Model_DorvFPositionAuswaehlen;

// The use case of the position chooser: it runs the queries of the chooser's pattern and owns the
// result list, keeps the chosen positions (as own ids, for other use cases to read), can list the
// positions document by document in the order of a document list given by the capacity-planning
// module, and writes the positions of one order as hint lines for order creation. It works as a
// navigator, not as a chooser.
//
// Queries take the pattern itself, not a statement text: what reaches the database is always what
// the pattern built from its criteria.
class DORV_EXPORT Y_Uc_DorvFPositionAuswaehlen : public Y_Uc_DorvBasis {
    Y_DECLARE_USECASE(Y_Uc_DorvFPositionAuswaehlen)
public:
    static constexpr int ProgressThreshold = 500;
    static constexpr const char* KeyHint = "DORV_HINT_FERTIGUNGSPOSITION";

    explicit Y_Uc_DorvFPositionAuswaehlen(IWorkSpace* workSpace);
    // A copy shares nothing of the list or the model: it builds its own, empty.
    Y_Uc_DorvFPositionAuswaehlen(const Y_Uc_DorvFPositionAuswaehlen& other);
    Y_Uc_DorvFPositionAuswaehlen& operator=(const Y_Uc_DorvFPositionAuswaehlen&) = delete;
    ~Y_Uc_DorvFPositionAuswaehlen() override;

    static Y_Uc_Basis* Create(IWorkSpace* workSpace);
    Y_LStringW GetUseCaseName() const override { return StaticClassName(); }
    std::unique_ptr<Y_Uc_Basis> Clone() const override;
    bool ReloadData() override { return true; }
    bool RefreshData() override { return true; }
    void Update(Y_Uc_Basis*, const Y_UcMsg&) override {}
    bool Start() override { return !IsInValid(); }
    bool Stop() override { return true; }
    virtual bool ActAsChooser() const { return false; }
    virtual bool ActAsNavigator() const { return true; }

    Y_Pac_Model_DorvFPositionAuswaehlen* GetModel() const { return m_model.get(); }

    // ---- queries ----
    // One query; its result becomes the query list and goes to the model. False when the pattern's
    // statement is refused or the search fails (the lists stay as they were).
    bool ChooseDorvFPositionByQuery(const Y_DorvFPositionQueryPattern& pattern);
    // One query of a series: the first replaces the query list, later ones append to it, the last
    // hands it to the model. A query without result adds nothing; the series goes on.
    bool ChooseOrdertFPositionByQuery(const Y_DorvFPositionQueryPattern& pattern, bool first, bool last);
    bool SetQueryListAsActive();
    bool ResetActiveList();
    const Y_DorvFertigungsPositionListe* GetQueryListe() const { return m_queryListe.get(); }
    const Y_DorvFertigungsPositionListe* GetActiveListe() const { return m_activeListe; }

    // ---- selection ----
    bool DorvFPositionAuswaehlen(const Y_Yid_Array& ids);
    bool KeineDorvFPositionAuswaehlen();
    bool GetSelectedDorvFPositions(Y_Yid_Array& ids) const;
    int GetCountSelectedDorvFPosition() const { return m_selected.GetSize(); }
    // The position of the own id (find: as loaded, else read anew); the workspace's, or null.
    Y_DorvFertigungsPosition* GibGesuchtenDorvFPosition(const Y_ID& id, bool find);

    // One line per position of the order (by its rank in the order), appended to the array: the
    // document kind, document number and position number in the hint text. False when the search
    // fails.
    bool GetFAuftragPositionsStringArray(const Y_LStringW& fAuftragNr, Y_String_Array& lines);

    // ---- configuration ----
    void SetChooserBelegStapelSortierung(bool on) { m_stapelSortierung = on; }
    bool MitBelegStapelSortierung() const { return m_stapelSortierung; }
    bool SetChooserConfiguration(const X_Id& id, int flags, const Y_String_Array& texts);
    bool ResetChooserConfiguration();
    bool SetChooserConfigurationForNupa(const Y_Yid_Array& belegIds);
    bool ResetChooserConfigurationForNupa();

protected:
    bool IsInValid() const override;
    bool ResetDorvFPositionDetailListe();
    bool ResetDorvFPositionQueryListe();
    bool RemoveDorvFPositionFromQueryLists(const Y_ID& id);
    void SetSelectedDorvFPosition(const Y_ID& id);
    void SetSelectedDorvFPosition(const Y_Yid_Array& ids) { m_selected = ids; }
    void SetSelectedDorvFPosition() { m_selected.RemoveAll(); }
    bool LoadSelectedDorvFPosition(const Y_Yid_Array& ids, IStorableListe& liste, bool find);
    void Destroy();

private:
    std::unique_ptr<Y_DorvFertigungsPositionListe> Search(const Y_DorvFPositionQueryPattern& pattern);
    // Hands the query list to the model and tells the views.
    void Announce();

    std::unique_ptr<Y_Pac_Model_DorvFPositionAuswaehlen> m_model;
    std::unique_ptr<Y_DorvFertigungsPositionListe> m_queryListe;
    Y_DorvFertigungsPositionListe* m_activeListe = nullptr;   // the query list, once made active
    Y_Yid_Array m_selected;
    bool m_stapelSortierung = false;
};
