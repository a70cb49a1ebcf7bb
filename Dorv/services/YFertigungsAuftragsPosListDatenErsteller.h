#pragma once
#include "Dorv/DorvExport.h"
#include "Dorv/services/YDorvServiceDatenErstellerBasis.h"

class Y_DorvFertigungsPositionListe;
class Y_DorvFertigungsPosition;

// Writes the positions of one production order for the 2D production module: by their rank in the
// order with their piece counts, or, with the planning-order option, one entry per planning row of
// the order with the row's planned count. Beside the list it names the documents and the positions
// of construction type ("ypm_info_belege", "ypm_info_positionen").
class DORV_EXPORT Y_FertigungsAuftragsPosListDatenErsteller : public Y_DorvServiceDatenErstellerBasis,
                                                              public IDorvFertigungsEntryVisitor {
    Y_DECLARE_CLASSNAME(Y_FertigungsAuftragsPosListDatenErsteller)
public:
    static constexpr const char* DataName = "FertigungsAuftragsPosListData";
    static constexpr const char* LogKey = "LOG_FERTIGUNGSAUFTRAGSPOSLISTDATA";
    static constexpr const char* KeyPositionenNotRead = "QTEL_ERR_REF_POSDATEN_NULL_KEY";
    static constexpr const char* KeyPositionNotWritten = "DORV_ERR_VISITOR_POS";

    // The target is not owned.
    Y_FertigungsAuftragsPosListDatenErsteller(Y_ExchangeItemClass* target, IWorkerThread* thread);
    // Makes and owns its own "service_data" target.
    explicit Y_FertigungsAuftragsPosListDatenErsteller(IWorkerThread* thread);

    // Follow the order's planning rows instead of its positions.
    void SetByFPlanung(bool byFPlanung) { m_byFPlanung = byFPlanung; }
    bool IsByFPlanung() const { return m_byFPlanung; }

    bool CreateServiceData(const Y_DorvFertigungsAuftrag* fAuftrag);

    bool VisitFertigungsBeleg(const Y_DorvFertigungsBeleg* beleg) override;
    bool VisitFertigungsAuftrag(const Y_DorvFertigungsAuftrag* fAuftrag) override;
    bool VisitFertigungsPosition(const Y_DorvFertigungsPosition* position) override;

    // The target's sequence "positionsliste"; null before the order is written.
    Y_ExchangeItemSequence* GetPositionsListeItem() const;
    // The first position of the list with that own id; null when none has it.
    static const Y_DorvFertigungsPosition* FindPositionById(const Y_DorvFertigungsPositionListe& liste, const Y_ID& id);

private:
    // Notes a construction position and lets it write itself; false (with the detail in the error)
    // when it could not.
    bool TreatPosition(const Y_DorvFertigungsPosition& position);

    Y_Yid_Set m_konstruktionBelegIds;
    Y_Yid_Set m_konstruktionPositionIds;
    bool m_byFPlanung = false;
    bool m_followsRows = false;        // the run walks the planning rows
    std::int32_t m_currentCount = 0;   // the planned count of the row being written
    Y_ExchangeItemSequence* m_positionsListe = nullptr;   // in the target, once the order is written
};
