/*
 * Looks up an order's status change in a table of triggers. Each concrete constructor fills
 * m_triggers for one order kind; a check then packs the order's current kind and status, plus the
 * print statuses or the function, into a probe. Apply puts the probe to the list and, on a match,
 * writes the result status and date into the order.
 */
#include "Dorv/model/YFAuftragStatusControler.h"

namespace {

Y_LStringW Erfasst() { return Y_AtDorvAuftragStatus::Erfasst().Get(); }
Y_LStringW Fertig() { return Y_AtDorvAuftragStatus::Fertig().Get(); }
Y_LStringW Ohne() { return Y_AtDorvAuftragDruckStatus::Ohne().Get(); }
Y_LStringW Gedruckt() { return Y_AtDorvAuftragDruckStatus::Gedruckt().Get(); }

}  // namespace

Y_FAuftragStatusControler::Y_FAuftragStatusControler() : m_triggers(std::make_unique<Y_BelegStatusTriggerListe>()) {}

Y_FAuftragStatusControler::~Y_FAuftragStatusControler() = default;

bool Y_FAuftragStatusControler::IsAVFertigung(const Y_LStringW& fAuftragArt) const
{
    return fAuftragArt.Compare(Y_AtFAuftragArt::AVFertigung().Get()) == 0;
}

bool Y_FAuftragStatusControler::Apply(Y_DorvFertigungsAuftrag& fAuftrag, Y_BelegStatusTrigger& probe) const
{
    // The probe's result status is read only after the list has reported a change, so without a
    // match the order keeps both its status and its status date.
    if (!m_triggers->HasBelegStatusChanged(probe)) return false;
    fAuftrag.SetFAuftragStatus(Y_AtDorvAuftragStatus(probe.GetResultStatus()));
    fAuftrag.SetFAuftragStatusDatum(Y_Date::GetCurrentDate());
    return true;
}

// ---- by print status ----

Y_FAuftragStatusControler_ByDruckStatus::Y_FAuftragStatusControler_ByDruckStatus(const Y_LStringW& fAuftragArt)
{
    // A virtual call made during construction does not reach a class derived further, so the call
    // names this version outright. The base constructor could not make it, since the method is
    // pure there.
    Y_FAuftragStatusControler_ByDruckStatus::InitTriggerList(fAuftragArt);
}

bool Y_FAuftragStatusControler_ByDruckStatus::InitTriggerList(const Y_LStringW& fAuftragArt)
{
    // Another kind leaves the list empty and still returns true, so the result does not tell
    // whether triggers were added.
    if (!IsAVFertigung(fAuftragArt)) return true;
    // Read as kind, current status, print status before, print status after, new status: an
    // Erfasst order going from Ohne to Gedruckt becomes Fertig. The second trigger is the mirror
    // image. Calling this again on the same object would append both a second time.
    m_triggers->AddTrigger(
        std::make_unique<Y_BelegStatusTrigger_ByStatus>(fAuftragArt, Erfasst(), Ohne(), Gedruckt(), Fertig()));
    m_triggers->AddTrigger(
        std::make_unique<Y_BelegStatusTrigger_ByStatus>(fAuftragArt, Fertig(), Gedruckt(), Ohne(), Erfasst()));
    return true;
}

bool Y_FAuftragStatusControler_ByDruckStatus::CheckFAuftragStatusChange(Y_DorvFertigungsAuftrag& fAuftrag,
                                                                        const Y_LStringW& druckStatusVorher) const
{
    // The order status must still be the old one here, because it is the state the triggers start
    // from. The empty last argument is the result, which is not known yet.
    Y_BelegStatusTrigger_ByStatus probe(fAuftrag.GetFAuftragArtKey().Get(), fAuftrag.GetFAuftragStatusKey().Get(),
                                        druckStatusVorher, fAuftrag.GetDruckStatusKey().Get(), Y_LStringW());
    return Apply(fAuftrag, probe);
}

// ---- by function ----

Y_FAuftragStatusControler_ByFunction::Y_FAuftragStatusControler_ByFunction(const Y_LStringW& fAuftragArt)
{
    Y_FAuftragStatusControler_ByFunction::InitTriggerList(fAuftragArt);
}

bool Y_FAuftragStatusControler_ByFunction::InitTriggerList(const Y_LStringW& fAuftragArt)
{
    if (!IsAVFertigung(fAuftragArt)) return true;
    // The print status plays no part in these triggers: FS_ABSCHLIESSEN takes Erfasst to Fertig
    // and FS_REAKTIVIEREN takes Fertig back to Erfasst.
    m_triggers->AddTrigger(std::make_unique<Y_BelegStatusTrigger_ByFunction>(
        fAuftragArt, Erfasst(), Y_BelegStatusTrigger::FS_ABSCHLIESSEN, Fertig()));
    m_triggers->AddTrigger(std::make_unique<Y_BelegStatusTrigger_ByFunction>(
        fAuftragArt, Fertig(), Y_BelegStatusTrigger::FS_REAKTIVIEREN, Erfasst()));
    return true;
}

bool Y_FAuftragStatusControler_ByFunction::CheckFAuftragStatusChange(Y_DorvFertigungsAuftrag& fAuftrag,
                                                                     Y_BelegStatusTrigger::AT_FunctionState function) const
{
    Y_BelegStatusTrigger_ByFunction probe(fAuftrag.GetFAuftragArtKey().Get(), fAuftrag.GetFAuftragStatusKey().Get(),
                                          function, Y_LStringW());
    return Apply(fAuftrag, probe);
}
