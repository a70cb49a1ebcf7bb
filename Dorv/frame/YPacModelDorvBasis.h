#pragma once
#include <memory>

#include "Dorv/DorvExport.h"
#include "YCS32U.h"

class Y_Pac_Basis;
class Y_Uc_DorvBasis;

// Base of the component's presentation models. It keeps the use case that owns the model (may be
// null, not owned) and offers the views what several windows share: the module activation state,
// the chooser of customers, the field definitions of positions for the filters of split rules and
// the choice lists of document kinds and countries.
class DORV_EXPORT Y_Pac_Model_DorvBasis : public Y_YCSModel_Basis {
    Y_DECLARE_CLASSNAME(Y_Pac_Model_DorvBasis)
public:
    explicit Y_Pac_Model_DorvBasis(Y_Uc_DorvBasis* useCase);
    ~Y_Pac_Model_DorvBasis() override;
    Y_Pac_Model_DorvBasis(const Y_Pac_Model_DorvBasis&) = delete;
    Y_Pac_Model_DorvBasis& operator=(const Y_Pac_Model_DorvBasis&) = delete;

    Y_Uc_DorvBasis* GetDorvUseCase() const { return m_useCase; }

    // Forwarded to the use case; false without one.
    bool ActivateModul();
    bool HasToActivateModule();

    // Lets the person choose a customer in the business-partner module's chooser. True when one was
    // chosen; the key then holds the customer's key when the chooser gave one. Without use case,
    // chooser or choice: false, the key unchanged.
    bool ChooseGPService(Y_LStringW& key, Y_Pac_Basis* parent);

    // The fields of works-order positions, as the position-table module gives them, built on first
    // use and shared under "Betriebsauftragspositionen" in the field-container server.
    const Y_FieldContainerDef* GetFieldContainerDefBaPos() const;
    // The printable fields of production positions, built on first use and shared under
    // "Fertigungspositionen" in the field-container server; null when they cannot be built.
    const Y_FieldContainerDef* GetFieldContainerDefFertPos() const;

    // The document kinds offered for queries (all documents first); the list is emptied first.
    bool GetBelegArtListe(Y_ListItemList& list) const;
    // The countries with the code in column 0 and the name in column 1, headed by the entry for all
    // countries (the all-entries id); false when there are no countries.
    bool GetLaenderListe(Y_ListItemList& list) const;

    static constexpr const char* FertPosDefName = "Fertigungspositionen";
    static constexpr const char* BaPosDefName = "Betriebsauftragspositionen";
    // The position-table module's object whose fields the works-order split rules use.
    static constexpr const char* BaPosObjectName = "ba_aufteilung_obj";
    static constexpr const char* RoleKunde = "KUNDE";

protected:
    // What the position-table module gives; an empty definition when it gives nothing (the reason is
    // reported).
    std::unique_ptr<Y_FieldContainerDef> CreateFieldContainerDefBaPos() const;
    std::unique_ptr<Y_FieldContainerDef> CreateFieldContainerDefFertPos() const;

private:
    using DefBuilder = std::unique_ptr<Y_FieldContainerDef> (Y_Pac_Model_DorvBasis::*)() const;
    // The definition registered under the name; built with the builder and registered when missing.
    const Y_FieldContainerDef* GetSharedFieldContainerDef(const Y_LStringW& name, DefBuilder build) const;

    Y_Uc_DorvBasis* m_useCase;   // not owned
};
