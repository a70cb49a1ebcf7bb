// The order window's commands of the work-preparation lists; the use case does the work.
#include "Dorv/orders/YPacModelDorvFAuftragAuswaehlen.h"
#include "Dorv/orders/YUcDorvFAuftragAuswaehlen.h"

// Passes the order window's print commands to the use case and decides whether they are enabled.
// The two print methods differ only in the string they hand over, and both return false without a
// use case. The two checks need no use case: they resolve the row to an order and put it to a
// static module test.
bool Y_Pac_Model_DorvFAuftragAuswaehlen::AusgewaehlteAVListen2DDrucken(bool byFPlanung)
{
    return m_useCase && m_useCase->AusgewaehlteAVListenDrucken("veltoro", byFPlanung);
}

bool Y_Pac_Model_DorvFAuftragAuswaehlen::AusgewaehlteAVListen3DDrucken(bool byFPlanung)
{
    return m_useCase && m_useCase->AusgewaehlteAVListenDrucken("veltomirl", byFPlanung);
}

bool Y_Pac_Model_DorvFAuftragAuswaehlen::CanEnableAVListenDrucken(int row, AT_CallingController controller,
                                                                 const Y_LStringW& modul) const
{
    const Y_DorvFertigungsAuftrag* order = GetCurSelectedFAuftrag(row, controller);
    return order && Y_Uc_DorvFAuftragAuswaehlen::FitsAVListenModul(*order, modul);
}

bool Y_Pac_Model_DorvFAuftragAuswaehlen::CanEnableFPlanungAVListenDrucken(int row, AT_CallingController controller,
                                                                         const Y_LStringW& modul) const
{
    // A row without an order gives false. The planning list is tested before the module.
    const Y_DorvFertigungsAuftrag* order = GetCurSelectedFAuftrag(row, controller);
    return order && order->HasFPlanungListe() && Y_Uc_DorvFAuftragAuswaehlen::FitsAVListenModul(*order, modul);
}
