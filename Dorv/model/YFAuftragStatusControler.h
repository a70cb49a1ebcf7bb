#pragma once
#include <memory>

#include "Dorv/model/YDorvFertigungsAuftrag.h"

// When an event moves a production order's status: for orders of the main production kind
// (FAUFTRAGART_00_AV) printing finishes the order and taking the print back reopens it, and the
// user's close and reactivate do the same by hand. Other kinds have no triggers, so the rules never
// move their status. A rule object is filled for one order kind and then asked per event; it sets
// the status and the status date in memory, the caller stores the order.
class DORV_EXPORT Y_FAuftragStatusControler : public IObject {
public:
    Y_FAuftragStatusControler();
    Y_FAuftragStatusControler(const Y_FAuftragStatusControler&) = delete;
    Y_FAuftragStatusControler& operator=(const Y_FAuftragStatusControler&) = delete;
    ~Y_FAuftragStatusControler() override;

    static Y_LStringW StaticClassName() { return "Y_FAuftragStatusControler"; }
    static const char* StaticClassString() { return "Y_FAuftragStatusControler"; }
    static Y_LStringW StaticLowerClassName() { return StaticClassName().ToLower(); }
    Y_LStringW ClassName() const override { return StaticClassName(); }

    // Appends the triggers of the kind (key text); always true.
    virtual bool InitTriggerList(const Y_LStringW& fAuftragArt) = 0;

    const Y_BelegStatusTriggerListe& GetTriggerListe() const { return *m_triggers; }

protected:
    // Asks the list with the probe; when a trigger fires the order takes its result status and
    // today as status date.
    bool Apply(Y_DorvFertigungsAuftrag& fAuftrag, Y_BelegStatusTrigger& probe) const;
    bool IsAVFertigung(const Y_LStringW& fAuftragArt) const;

    std::unique_ptr<Y_BelegStatusTriggerListe> m_triggers;
};

// Printing an AV order finishes it; resetting its print status reopens it.
class DORV_EXPORT Y_FAuftragStatusControler_ByDruckStatus : public Y_FAuftragStatusControler {
    Y_DECLARE_CLASSNAME(Y_FAuftragStatusControler_ByDruckStatus)
public:
    explicit Y_FAuftragStatusControler_ByDruckStatus(const Y_LStringW& fAuftragArt);

    bool InitTriggerList(const Y_LStringW& fAuftragArt) override;
    // The order carries its new print status already; druckStatusVorher is the one it had before.
    // True when a trigger fired.
    bool CheckFAuftragStatusChange(Y_DorvFertigungsAuftrag& fAuftrag, const Y_LStringW& druckStatusVorher) const;
};

// Closing an AV order finishes it; reactivating reopens it.
class DORV_EXPORT Y_FAuftragStatusControler_ByFunction : public Y_FAuftragStatusControler {
    Y_DECLARE_CLASSNAME(Y_FAuftragStatusControler_ByFunction)
public:
    explicit Y_FAuftragStatusControler_ByFunction(const Y_LStringW& fAuftragArt);

    bool InitTriggerList(const Y_LStringW& fAuftragArt) override;
    // True when a trigger fired.
    bool CheckFAuftragStatusChange(Y_DorvFertigungsAuftrag& fAuftrag, Y_BelegStatusTrigger::AT_FunctionState function) const;
};
