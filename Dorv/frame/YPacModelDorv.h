#pragma once
#include "Dorv/DorvExport.h"
#include "Dorv/frame/YPacModelDorvBasis.h"

class Y_Uc_Dorv;

// The root use case's model; the host shows the component's main window on it.
class DORV_EXPORT Y_Pac_Model_Dorv : public Y_Pac_Model_DorvBasis {
    Y_DECLARE_CLASSNAME(Y_Pac_Model_Dorv)
public:
    explicit Y_Pac_Model_Dorv(Y_Uc_Dorv* useCase);
    ~Y_Pac_Model_Dorv() override = default;
};
