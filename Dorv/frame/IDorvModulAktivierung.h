#pragma once
#include "Dorv/DorvExport.h"

// What the module-settings use case answers about the module's activation: the do-not-care flag of
// the module settings record. The base use case and the base model reach it by class name
// ("Y_Uc_DorvEinstellungen") through the use-case server.
class DORV_EXPORT IDorvModulAktivierung {
public:
    virtual ~IDorvModulAktivierung() = default;
    // Clears the flag and stores the record; true when it is stored.
    virtual bool ResetDoNotCare() = 0;
    virtual bool IstModulDoNotCare() const = 0;
};
