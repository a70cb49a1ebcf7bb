#pragma once
#include "YAF32U.h"

// Base of the presentation models of modules that build on the common services.
class Y_YCSModel_Basis : public Y_Model_Basis {
    Y_DECLARE_CLASSNAME(Y_YCSModel_Basis)
public:
    using Y_Model_Basis::Y_Model_Basis;
    ~Y_YCSModel_Basis() override = default;
};
