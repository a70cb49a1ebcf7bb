#pragma once
#include <memory>

#include "Dorv/DorvExport.h"
#include "YCS32U.h"

class Y_Uc_DorvBasis;

// Base of the component's presentation models. It keeps the use case that owns the model (may be
// null, not owned) and offers the views what several windows share: the module activation state and
// the choice lists of document kinds and countries.
class DORV_EXPORT Y_Pac_Model_DorvBasis : public Y_Model_Basis {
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

    // The printable fields of production positions, built on first use and shared under
    // "Fertigungspositionen" in the field-container server; null when they cannot be built.
    const Y_FieldContainerDef* GetFieldContainerDefFertPos() const;

    // The document kinds offered for queries (all documents first); the list is emptied first.
    bool GetBelegArtListe(Y_ListItemList& list) const;
    // The countries with the code in column 0 and the name in column 1, headed by the entry for all
    // countries (the all-entries id); false when there are no countries.
    bool GetLaenderListe(Y_ListItemList& list) const;

    static constexpr const char* FertPosDefName = "Fertigungspositionen";

protected:
    std::unique_ptr<Y_FieldContainerDef> CreateFieldContainerDefFertPos() const;

private:
    Y_Uc_DorvBasis* m_useCase;   // not owned
};
