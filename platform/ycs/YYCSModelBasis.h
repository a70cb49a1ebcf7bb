#pragma once
#include <memory>

#include "YAF32U.h"

// Base of the presentation models of modules that build on the common services.
class Y_YCSModel_Basis : public Y_Model_Basis {
    Y_DECLARE_CLASSNAME(Y_YCSModel_Basis)
public:
    using Y_Model_Basis::Y_Model_Basis;
    ~Y_YCSModel_Basis() override = default;

    // The installation's validator of whole numbers between the limits (both included); null when
    // the installation gives none.
    static std::unique_ptr<Y_Validator> CreateIntegerValidator(long long bottom, long long top)
    {
        return YGetSettings()->GetStdValidatorFactory()->CreateIntegerValidator(bottom, top);
    }
};
